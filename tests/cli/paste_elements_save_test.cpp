// Every element a session shows pastes: element_paste onto a slide of its own
// deck or of another, and slide_paste of its slide into another deck, take it
// as the snapshot gives it, and the saved decks read back as the sessions show
// them. The elements are those a read of a file gives and a new element may
// not be: runs in the language "x-none" (an empty slide number among them),
// flat boxes and connectors whose ends meet, a connector with a fill, a line
// with text, a connector the shape gallery does not offer, a picture
// placeholder, and pictures shown from metafiles and PDFs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/base64.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"
#include "support/media_bytes.h"
#include "support/test_support.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::ok;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::saved_package;
using roundtrip::session_of;
using roundtrip::snapshot_deck;
using roundtrip::take;

const std::string kPdf = "%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";

std::string box(std::string_view x, std::string_view y, std::string_view cx, std::string_view cy) {
  return R"(<a:xfrm><a:off x=")" + std::string(x) + R"(" y=")" + std::string(y) + R"("/><a:ext cx=")" +
         std::string(cx) + R"(" cy=")" + std::string(cy) + R"("/></a:xfrm>)";
}

std::string preset(std::string_view name) { return R"(<a:prstGeom prst=")" + std::string(name) + R"("><a:avLst/></a:prstGeom>)"; }

const std::string kRedLine = R"(<a:ln w="12700"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln>)";

std::string shape(std::string_view id, std::string_view geometry, std::string_view xfrm, std::string_view more = "",
                  std::string_view body = "") {
  return R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + std::string(id) + R"(" name="Shape )" + std::string(id) +
         R"("/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>)" + std::string(xfrm) + std::string(geometry) +
         std::string(more) + kRedLine + "</p:spPr>" + std::string(body) + "</p:sp>";
}

std::string connector(std::string_view id, std::string_view geometry, std::string_view xfrm, std::string_view more = "") {
  return R"(<p:cxnSp><p:nvCxnSpPr><p:cNvPr id=")" + std::string(id) + R"(" name="Connector )" + std::string(id) +
         R"("/><p:cNvCxnSpPr/><p:nvPr/></p:nvCxnSpPr><p:spPr>)" + std::string(xfrm) + std::string(geometry) +
         std::string(more) + kRedLine + "</p:spPr></p:cxnSp>";
}

std::string picture(std::string_view id, std::string_view relationship, std::string_view x) {
  return R"(<p:pic><p:nvPicPr><p:cNvPr id=")" + std::string(id) + R"(" name="Picture )" + std::string(id) +
         R"("/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed=")" + std::string(relationship) +
         R"("/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>)" + box(x, "4000000", "1000000", "1000000") +
         preset("rect") + "</p:spPr></p:pic>";
}

// One slide of every such element, on a layout with a picture placeholder.
DeckFixture read_only_kinds_deck() {
  DeckFixture fixture;
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml(
      "Picture", pptx::testing::placeholder_sp("2", R"(<p:ph type="pic" idx="13"/>)", "",
                                               "<p:spPr>" + box("5000000", "100000", "3000000", "2000000") + "</p:spPr>"));
  const std::string x_none_runs =
      R"(<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="x-none" b="1"/><a:t>Words</a:t></a:r></a:p>)"
      R"(</p:txBody>)";
  const std::string empty_number =
      R"(<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:fld id="{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}" )"
      R"(type="slidenum"><a:rPr lang="x-none"/><a:t></a:t></a:fld></a:p></p:txBody>)";
  const std::string line_text =
      R"(<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>On a line</a:t></a:r></a:p></p:txBody>)";
  const std::string flat_path =
      R"(<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:rect l="0" t="0" r="r" b="b"/><a:pathLst>)"
      R"(<a:path w="2000000" h="0"><a:moveTo><a:pt x="0" y="0"/></a:moveTo><a:lnTo><a:pt x="2000000" y="0"/>)"
      R"(</a:lnTo></a:path></a:pathLst></a:custGeom>)";
  const std::string green = R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)";
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      shape("2", preset("rect"), box("100000", "100000", "3000000", "500000"), "", x_none_runs) +
      shape("3", preset("rect"), box("100000", "700000", "3000000", "500000"), "", empty_number) +
      shape("4", preset("line"), box("100000", "1300000", "3000000", "0")) +
      shape("5", preset("rect"), box("100000", "1500000", "3000000", "0")) +
      shape("6", flat_path, box("100000", "1700000", "2000000", "0")) +
      connector("7", preset("bentConnector3"), box("100000", "1900000", "0", "0")) +
      connector("8", preset("straightConnector1"), box("100000", "2100000", "3000000", "0"), green) +
      shape("9", preset("line"), box("100000", "2300000", "2000000", "0"), "", line_text) +
      connector("10", preset("bentConnector4"), box("100000", "2500000", "0", "600000")) +
      R"(<p:sp><p:nvSpPr><p:cNvPr id="11" name="Picture Placeholder 10"/><p:cNvSpPr><a:spLocks noGrp="1"/>)"
      R"(</p:cNvSpPr><p:nvPr><p:ph type="pic" idx="13"/></p:nvPr></p:nvSpPr><p:spPr>)" +
      box("5000000", "100000", "3000000", "2000000") + "</p:spPr></p:sp>" + picture("20", "rId20", "100000") +
      picture("21", "rId21", "1200000") + picture("22", "rId22", "2400000") + picture("23", "rId23", "3600000"));
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId20", "image", "../media/image20.emf"},
                                                          {"rId21", "image", "../media/image21.wmf"},
                                                          {"rId22", "image", "../media/image22.pdf"},
                                                          {"rId23", "image", "../embeddings/document23.pdf"}});
  fixture.parts["/ppt/media/image20.emf"] = slides::testing::emf_bytes(0, 0, 99, 49, 0, 0, 2000, 1000);
  fixture.parts["/ppt/media/image21.wmf"] = slides::testing::wmf_bytes(0, 0, 1440, 720, 1440);
  fixture.parts["/ppt/media/image22.pdf"] = kPdf;
  fixture.parts["/ppt/embeddings/document23.pdf"] = kPdf;
  fixture.replace("/[Content_Types].xml", "<Default Extension=\"png\"",
                  R"(<Default Extension="emf" ContentType="image/x-emf"/><Default Extension="wmf" )"
                  R"(ContentType="image/x-wmf"/><Default Extension="pdf" ContentType="application/pdf"/>)"
                  R"(<Default Extension="png")");
  return fixture;
}

// The element as pasted: its own id and group left out.
json::Value pasted_form(json::Value element) {
  element.as_object().erase("id");
  element.as_object().erase("groupId");
  return element;
}

// The "media" of a paste: the bytes of every part the snapshots name.
json::Value media_of(const DeckFixture& fixture, const json::Value& elements) {
  json::Array media;
  for (const auto& [name, bytes] : fixture.parts) {
    if (json::to_compact(elements).find("\"" + name + "\"") == std::string::npos) continue;
    media.emplace_back(json::Object{{"mediaId", json::Value(name)}, {"data", json::Value(base64::encode(bytes))}});
  }
  return json::Value(std::move(media));
}

json::Value layouts_of(const json::Value& deck) {
  json::Array layouts;
  for (const json::Value& layout : deck.get("layouts")->as_array()) {
    json::Object descriptor{{"id", *layout.get("id")}, {"name", *layout.get("name")}};
    if (const json::Value* type = layout.get("layoutType")) descriptor.insert_or_assign("layoutType", *type);
    layouts.emplace_back(std::move(descriptor));
  }
  return json::Value(std::move(layouts));
}

Session blank_deck() {
  Session session = new_session();
  EXPECT_TRUE(ok(reply(session, request("deck_new", {}))));
  return session;
}

// Pastes each element onto a new slide of the session's deck, with the media
// when given; the session must answer each as it was given.
void paste_each(Session& session, const json::Array& elements, const json::Value* media, const std::string& trail) {
  for (const json::Value& element : elements) {
    const std::string slide = take(session, "slide_add", "{}").get("slide")->get("id")->as_string();
    json::Object params{{"slideId", json::Value(slide)}, {"elements", json::Value(json::Array{element})}};
    if (media != nullptr) params.insert_or_assign("media", *media);
    const json::Value pasted = reply(session, request("element_paste", std::move(params)));
    ASSERT_TRUE(ok(pasted)) << trail << " " << json::to_compact(element).substr(0, 300) << " "
                            << json::to_compact(pasted).substr(0, 300);
    json::Value answered = pasted_form(pasted.get("elements")->as_array().front());
    json::Value given = pasted_form(element);
    // An uploaded picture goes to the deck's media under a name of its own.
    if (media != nullptr && given.get("mediaId") != nullptr) {
      EXPECT_TRUE(answered.get("mediaId")->as_string().starts_with("/ppt/media/")) << json::to_compact(answered);
      answered.as_object().erase("mediaId");
      given.as_object().erase("mediaId");
    }
    // A pasted placeholder becomes a text box of the look it showed.
    if (given.get("placeholder") != nullptr && !given.get("placeholder")->is_null()) continue;
    EXPECT_EQ(json::to_compact(answered), json::to_compact(given)) << trail;
  }
}

TEST(PasteElements, EveryElementASnapshotGivesPastesAndReadsBackAsShown) {
  const DeckFixture fixture = read_only_kinds_deck();
  Session source = session_of(fixture);
  const json::Value deck = snapshot_deck(source);
  const json::Value& slide = deck.get("slides")->as_array().front();
  const json::Array& elements = slide.get("elements")->as_array();
  ASSERT_EQ(elements.size(), 14u) << json::to_compact(slide).substr(0, 600);
  // The kinds the deck is made for, as the read gives them.
  const std::string form = json::to_compact(slide);
  for (std::string_view seen : {R"("lang":"x-none")", R"("field":"slidenum")", R"("placeholder":"picture")",
                                R"("preset":"bentConnector4")", R"("fill":"#00FF00")", "/ppt/embeddings/document23.pdf"}) {
    EXPECT_NE(form.find(seen), std::string::npos) << seen;
  }

  paste_each(source, elements, nullptr, "onto its own deck");
  expect_save_keeps_deck(source, "every element pasted onto its own deck");

  const json::Value media = media_of(fixture, slide.get("elements") != nullptr ? *slide.get("elements") : json::Value());
  Session elsewhere = blank_deck();
  paste_each(elsewhere, elements, &media, "into another deck");
  expect_save_keeps_deck(elsewhere, "every element pasted into another deck");

  Session whole = blank_deck();
  json::Object params{{"slides", json::Value(json::Array{slide})}, {"media", media}, {"layouts", layouts_of(deck)}};
  const json::Value pasted = reply(whole, request("slide_paste", std::move(params)));
  ASSERT_TRUE(ok(pasted)) << json::to_compact(pasted).substr(0, 400);
  const json::Array& answered = pasted.get("slides")->as_array().front().get("elements")->as_array();
  ASSERT_EQ(answered.size(), elements.size());
  expect_save_keeps_deck(whole, "the slide pasted into another deck");
}

// A text box whose second-level paragraph states no margin and no indent
// (marL="0" indent="0"), on a master whose second level hangs its text: pasted
// into another deck, or onto another slide of its own, it keeps them, as the
// session shows it.
TEST(PasteElements, StatedZeroMarginsOfADeeperLevelStayPasted) {
  DeckFixture fixture;
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:otherStyle/>",
                  R"(<p:otherStyle><a:lvl2pPr marL="742950" indent="-285750"><a:defRPr sz="1800"/></a:lvl2pPr>)"
                  R"(</p:otherStyle>)");
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="TextBox 1"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)" +
      box("100000", "100000", "4000000", "1000000") + preset("rect") +
      R"(</p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>First</a:t></a:r></a:p>)"
      R"(<a:p><a:pPr lvl="1" marL="0" indent="0"/><a:r><a:rPr lang="en-US"/><a:t>Second</a:t></a:r></a:p>)"
      R"(</p:txBody></p:sp>)");
  Session source = session_of(fixture);
  const json::Value deck = snapshot_deck(source);
  const json::Value& slide = deck.get("slides")->as_array().front();
  const json::Array& elements = slide.get("elements")->as_array();
  ASSERT_EQ(elements.size(), 1u);
  ASSERT_NE(json::to_compact(elements[0]).find(R"("marginLeft":0)"), std::string::npos) << json::to_compact(elements[0]);

  Session elsewhere = blank_deck();
  paste_each(elsewhere, elements, nullptr, "into another deck");
  expect_save_keeps_deck(elsewhere, "a text box of zero margins pasted into another deck");

  Session whole = blank_deck();
  json::Object params{{"slides", json::Value(json::Array{slide})}, {"layouts", layouts_of(deck)}};
  ASSERT_TRUE(ok(reply(whole, request("slide_paste", std::move(params)))));
  expect_save_keeps_deck(whole, "a slide of a text box of zero margins pasted into another deck");

  paste_each(source, elements, nullptr, "onto its own deck");
  expect_save_keeps_deck(source, "a text box of zero margins pasted onto its own deck");
}

// A new element keeps the checks of its own: a rectangle needs a box, a
// connector no fill, and a new text's runs the text properties a format sets.
TEST(PasteElements, ANewElementKeepsItsChecks) {
  Session session = blank_deck();
  const std::string slide = take(session, "slide_add", "{}").get("slide")->get("id")->as_string();
  struct Case {
    std::string element;
    std::string code;
  };
  const Case cases[] = {
      {R"({"kind":"shape","preset":"rect","fill":null,"text":"","transform":{"x":0,"y":0,"width":100,"height":0,"rotation":0}})",
       "invalid-element"},
      {R"({"kind":"shape","preset":"straightConnector1","fill":"#00FF00","text":"","transform":{"x":0,"y":0,"width":100,"height":0,"rotation":0}})",
       "fill-not-applicable"},
  };
  for (const Case& c : cases) {
    const json::Value answer =
        reply(session, request("element_insert", roundtrip::params(R"({"slideId":")" + slide + R"(","element":)" +
                                                                   c.element + "}")));
    EXPECT_FALSE(ok(answer)) << c.element;
    ASSERT_NE(answer.get("code"), nullptr) << c.element;
    EXPECT_EQ(answer.get("code")->as_string(), c.code) << json::to_compact(answer);
  }
}

// A slide keeps a plain theme colour of a text by the slot's name where its
// text is filled with a gradient (the style's colour is its first stop, as a
// read gives it). Such a text box pasted into another deck draws that theme
// colour of the deck's theme: its runs state the colour, linked to the slot,
// and the saved runs the theme colour (not the slot's name as a colour by
// value, which is no colour); a colour by value stays the colour it is.
TEST(PasteElements, AStyleColourKeptByItsThemeSlotPastesAsThatThemeColour) {
  struct Case {
    std::string name;
    std::string placeholder;
    std::string color;
    std::string run_color;
    std::string markup;
  };
  const Case cases[] = {
      {"a text box", "null", "accent1", "#4472C4", R"(<a:schemeClr val="accent1"/>)"},
      {"a text box in a light slot", "null", "lt2", "#E7E6E6", R"(<a:schemeClr val="lt2"/>)"},
      {"a text box by value", "null", "#123456", "#123456", R"(<a:srgbClr val="123456"/>)"},
  };
  for (const Case& c : cases) {
    Session session = blank_deck();
    const std::string slide = take(session, "slide_add", "{}").get("slide")->get("id")->as_string();
    const json::Value element = json::parse(
        R"({"kind":"text","text":"Warped words","placeholder":)" + c.placeholder +
        R"(,"style":{"color":")" + c.color + R"(","fontFamily":"Arial","fontSize":36.0,"bold":true},)"
        R"("runs":[{"text":"Warped words","bold":true}],)"
        R"("transform":{"x":914400,"y":914400,"width":6400800,"height":1371600,"rotation":0}})")
                                    .value();
    json::Object params{{"slideId", json::Value(slide)}, {"elements", json::Value(json::Array{element})}};
    const json::Value pasted = reply(session, request("element_paste", std::move(params)));
    ASSERT_TRUE(ok(pasted)) << c.name << " " << json::to_compact(pasted).substr(0, 300);
    const json::Value& run = pasted.get("elements")->as_array().front().get("runs")->as_array().front();
    EXPECT_EQ(run.get("color")->as_string(), c.run_color) << c.name << " " << json::to_compact(run);
    const json::Value* link = run.get("colorTheme");
    EXPECT_EQ(link != nullptr && link->is_object() ? json::to_compact(*link->get("slot")) : std::string("none"),
              c.color.starts_with("#") ? std::string("none") : "\"" + c.color + "\"")
        << c.name << " " << json::to_compact(run);
    const opc::Package package = saved_package(session);
    std::string markup;
    for (const auto& [name, bytes] : package.parts) {
      if (name.starts_with("/ppt/slides/slide") && name.ends_with(".xml")) markup += std::string(bytes);
    }
    EXPECT_NE(markup.find(c.markup), std::string::npos) << c.name << "\n" << markup;
    EXPECT_EQ(markup.find(R"(srgbClr val="ACCENT)"), std::string::npos) << c.name << "\n" << markup;
    expect_save_keeps_deck(session, c.name + " pasted in a theme colour kept by its slot");
  }
}

}  // namespace
}  // namespace slides::cli
