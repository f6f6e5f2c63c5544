// Texts pasted from another deck keep what their snapshot holds, and the
// paste names, look by look, what they may draw otherwise here: the
// direction their paragraphs draw (stated where this deck's levels draw
// another, not named), letters drawn by their outline alone, a margin their
// paragraphs state, a picture bullet (named, its picture not carried), and
// bullets left to list levels (a text stating its own is not named for them).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::paste_first_slide_across;
using roundtrip::ok;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::saved_package;
using roundtrip::session_of;
using roundtrip::snapshot_deck;

// A text box of the slide, its paragraphs the inside of p:txBody after
// a:bodyPr and a:lstStyle.
std::string kept_looks_text_box(const std::string& id, const std::string& paragraphs) {
  return R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + id + R"(" name="TextBox )" + id +
         R"("/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x="457200" y="457200"/>)"
         R"(<a:ext cx="4572000" cy="914400"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr>)"
         R"(<p:txBody><a:bodyPr/><a:lstStyle/>)" +
         paragraphs + "</p:txBody></p:sp>";
}

// A drawn shape (an ellipse) holding the paragraphs.
std::string kept_looks_drawn_shape(const std::string& id, const std::string& paragraphs) {
  return R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + id + R"(" name="Oval )" + id +
         R"("/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="914400" cy="914400"/>)"
         R"(</a:xfrm><a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/>)" +
         paragraphs + "</p:txBody></p:sp>";
}

// A paragraph of one run: its a:pPr, its text and the inside of its a:rPr.
std::string kept_looks_paragraph(const std::string& properties, const std::string& text, const std::string& run = "") {
  return "<a:p>" + properties + R"(<a:r><a:rPr lang="en-US")" + (run.empty() ? "/>" : ">" + run + "</a:rPr>") +
         "<a:t>" + text + "</a:t></a:r></a:p>";
}

// A deck of one slide holding `tree`, whose presentation's default text
// style is `levels` (the inside of p:defaultTextStyle; none when empty).
DeckFixture kept_looks_deck(const std::string& tree, const std::string& levels = "") {
  DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(tree);
  if (!levels.empty()) {
    fixture.parts["/ppt/presentation.xml"] = pptx::testing::presentation_xml(
        R"(<p:sldId id="256" r:id="rId2"/>)", "<p:defaultTextStyle>" + levels + "</p:defaultTextStyle>");
  }
  return fixture;
}


// The looks the answer's "level-looks" warning names of the element of the
// pasted slide whose text begins with `text` ("-" where there is no warning,
// "<all>" where it names none, which declares them all).
std::string kept_looks_named(const json::Value& answer, const std::string& text) {
  if (!ok(answer)) return "<refused>";
  const json::Value& slide = answer.get("slides")->as_array().front();
  std::string id;
  for (const json::Value& element : slide.get("elements")->as_array()) {
    const json::Value* t = element.get("text");
    if (t != nullptr && t->is_string() && t->as_string().starts_with(text)) id = element.get("id")->as_string();
  }
  if (id.empty()) return "<no element>";
  const std::string head = "unsaved " + slide.get("id")->as_string() + ": level-looks " + id;
  if (const json::Value* warnings = answer.get("warnings"); warnings != nullptr && warnings->is_array()) {
    for (const json::Value& warning : warnings->as_array()) {
      const std::string& said = warning.as_string();
      if (said == head) return "<all>";
      if (said.starts_with(head + " ")) return said.substr(head.size() + 1);
    }
  }
  return "-";
}

// Whether the answer's warning of that element declares the look.
bool kept_looks_declares(const json::Value& answer, const std::string& text, const std::string& look) {
  const std::string looks = kept_looks_named(answer, text);
  if (looks == "<all>") return true;
  size_t start = 0;
  while (start <= looks.size()) {
    const size_t end = std::min(looks.find(',', start), looks.size());
    if (looks.substr(start, end - start) == look) return true;
    start = end + 1;
  }
  return false;
}

// The markup of the saved deck's last slide.
std::string kept_looks_last_slide(Session& session) {
  const opc::Package package = saved_package(session);
  std::string markup;
  for (const auto& [name, part] : package.parts) {
    if (name.starts_with("/ppt/slides/slide") && name.ends_with(".xml") && name > "/ppt/slides/slide1.xml") {
      markup = std::string(part);
    }
  }
  return markup;
}

constexpr std::string_view kKeptLooksRightToLeft = R"(<a:lvl1pPr marL="0" algn="r" rtl="1"/>)";
constexpr std::string_view kKeptLooksLeftToRight = R"(<a:lvl1pPr marL="0" algn="l" rtl="0"/>)";

// A paragraph stating right to left keeps it, in the save too, and is not
// named for its direction; one leaving its direction to its level keeps the
// one it drew too: where this deck's default text style draws right to left
// its save states left to right, and neither is named.
TEST(PasteKeptLooks, AStatedDirectionStaysAndALeftOneKeepsTheOneItDrew) {
  const std::string tree = kept_looks_text_box("4", kept_looks_paragraph(R"(<a:pPr algn="r" rtl="1"/>)", "Shalom")) +
                           kept_looks_text_box("5", kept_looks_paragraph("", "Hello"));
  Session source = session_of(kept_looks_deck(tree, std::string(kKeptLooksLeftToRight)));
  const json::Value from = snapshot_deck(source);
  {
    Session target = session_of(kept_looks_deck("", std::string(kKeptLooksLeftToRight)));
    const json::Value pasted = paste_first_slide_across(target, from);
    EXPECT_FALSE(kept_looks_declares(pasted, "Shalom", "direction")) << kept_looks_named(pasted, "Shalom");
    EXPECT_FALSE(kept_looks_declares(pasted, "Hello", "direction")) << kept_looks_named(pasted, "Hello");
    const std::string markup = kept_looks_last_slide(target);
    const size_t at = markup.find(">Shalom<");
    ASSERT_NE(at, std::string::npos) << markup;
    EXPECT_NE(markup.rfind(R"(rtl="1")", at), std::string::npos) << markup;
    expect_save_keeps_deck(target, "a right-to-left paragraph pasted into a left-to-right deck");
  }
  {
    Session target = session_of(kept_looks_deck("", std::string(kKeptLooksRightToLeft)));
    const json::Value pasted = paste_first_slide_across(target, from);
    EXPECT_FALSE(kept_looks_declares(pasted, "Shalom", "direction")) << kept_looks_named(pasted, "Shalom");
    EXPECT_FALSE(kept_looks_declares(pasted, "Hello", "direction")) << kept_looks_named(pasted, "Hello");
    const std::string markup = kept_looks_last_slide(target);
    const size_t at = markup.find(">Hello<");
    ASSERT_NE(at, std::string::npos) << markup;
    EXPECT_NE(markup.substr(markup.rfind("<a:p>", at), at - markup.rfind("<a:p>", at)).find(R"(rtl="0")"),
              std::string::npos)
        << markup;
    expect_save_keeps_deck(target, "a left-to-right paragraph pasted into a right-to-left deck");
  }
}

// Letters without fill drawn by their outline alone: a text box's outline is
// its style's, which element_paste and slide_paste keep, so the saved letters
// stay outlined (and visible); a drawn shape's runs show no outline, and the
// paste names it.
TEST(PasteKeptLooks, LettersWithoutFillKeepTheirOutline) {
  const std::string outlined =
      R"(<a:ln w="18000"><a:solidFill><a:srgbClr val="FF0079"/></a:solidFill></a:ln><a:noFill/>)";
  Session source = session_of(kept_looks_deck(kept_looks_text_box("4", kept_looks_paragraph("", "Score", outlined)) +
                                      kept_looks_drawn_shape("5", kept_looks_paragraph("", "Points", outlined))));
  const json::Value from = snapshot_deck(source);
  const json::Value& slide = from.get("slides")->as_array().front();

  Session by_slide = session_of(kept_looks_deck(""));
  const json::Value pasted = paste_first_slide_across(by_slide, from);
  EXPECT_TRUE(kept_looks_declares(pasted, "Points", "outline")) << kept_looks_named(pasted, "Points");
  EXPECT_FALSE(kept_looks_declares(pasted, "Score", "outline")) << kept_looks_named(pasted, "Score");

  Session by_element = session_of(kept_looks_deck(""));
  json::Array elements;
  for (const json::Value& element : slide.get("elements")->as_array()) {
    if (element.get("text")->as_string() == "Score") elements.push_back(element);
  }
  ASSERT_EQ(elements.size(), 1u);
  const json::Value added = reply(by_element, request("element_paste", json::Object{
                                                                       {"slideId", json::Value("slide1")},
                                                                       {"elements", json::Value(elements)}}));
  ASSERT_TRUE(ok(added)) << json::to_compact(added).substr(0, 600);
  for (Session* session : {&by_slide, &by_element}) {
    const opc::Package package = saved_package(*session);
    std::string markup;
    for (const auto& [name, part] : package.parts) {
      const std::string text(part);
      if (name.starts_with("/ppt/slides/slide") && text.find(">Score<") != std::string::npos) markup = text;
    }
    const size_t at = markup.rfind(">Score<");
    ASSERT_NE(at, std::string::npos);
    const std::string run = markup.substr(markup.rfind("<a:rPr", at), at - markup.rfind("<a:rPr", at));
    EXPECT_NE(run.find(R"(<a:ln w="18000">)"), std::string::npos) << run;
    EXPECT_NE(run.find("<a:noFill/>"), std::string::npos) << run;
    expect_save_keeps_deck(*session, "letters without fill, outlined, pasted");
  }
}

// A body paragraph stating a margin and indent of 0 (its level's default in
// the model's reckoning once), pasted onto a deck whose body level draws a
// hanging indent: the snapshot shows the margin, and the saved paragraph
// states it, where it drew this deck's before.
TEST(PasteKeptLooks, AStatedMarginStays) {
  const auto deck = [](const std::string& body_level, const std::string& body) {
    DeckFixture fixture;
    fixture.parts["/ppt/slideMasters/slideMaster1.xml"] = pptx::testing::master_xml(
        pptx::testing::placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "",
                                      R"(<p:spPr><a:xfrm><a:off x="457200" y="1600200"/><a:ext cx="8229600" )"
                                      R"(cy="4525963"/></a:xfrm></p:spPr>)"));
    fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:bodyStyle/>",
                    "<p:bodyStyle>" + body_level + "</p:bodyStyle>");
    fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] =
        pptx::testing::layout_xml("Title and Content", pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)"));
    fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"( type="title")", R"( type="obj")");
    fixture.parts["/ppt/slides/slide1.xml"] =
        pptx::testing::slide_xml(pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", body));
    return fixture;
  };
  const std::string body =
      "<a:lstStyle/>" + kept_looks_paragraph(R"(<a:pPr marL="0" indent="0"><a:buNone/></a:pPr>)", "Flush");
  Session source = session_of(deck(R"(<a:lvl1pPr marL="0" indent="0"/>)", body));
  const json::Value from = snapshot_deck(source);
  Session target = session_of(deck(R"(<a:lvl1pPr marL="342900" indent="-342900"/>)", "<a:lstStyle/><a:p/>"));
  const json::Value pasted = paste_first_slide_across(target, from);
  EXPECT_FALSE(kept_looks_declares(pasted, "Flush", "margins")) << kept_looks_named(pasted, "Flush");
  const std::string markup = kept_looks_last_slide(target);
  EXPECT_NE(markup.find(R"(marL="0")"), std::string::npos) << markup;
  EXPECT_NE(markup.find(R"(indent="0")"), std::string::npos) << markup;
  expect_save_keeps_deck(target, "a body stating a flush margin pasted onto a hanging one");
}

// A picture bullet shows in the snapshot as one; its picture is not, so a
// paste into another deck names it by its own name. In its own deck the
// paragraph keeps the picture its markup names through an edit of the text.
TEST(PasteKeptLooks, APictureBulletIsNamed) {
  const std::string bulleted = R"(<a:pPr marL="285750" indent="-285750"><a:buBlip><a:blip r:embed="rId9"/>)"
                               R"(</a:buBlip></a:pPr>)";
  DeckFixture fixture = kept_looks_deck(kept_looks_text_box(
      "4", kept_looks_paragraph(bulleted, "Pictured") + kept_looks_paragraph(bulleted, "Again")));
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId9", "image", "../media/image1.png"}});
  fixture.parts["/ppt/media/image1.png"] = std::string("\x89PNG\r\n\x1a\n", 8);
  Session source = session_of(fixture);
  const json::Value from = snapshot_deck(source);
  const json::Value& box = from.get("slides")->as_array().front().get("elements")->as_array().front();
  ASSERT_NE(box.get("paragraphs"), nullptr) << json::to_compact(box);
  EXPECT_EQ(json::to_compact(*box.get("paragraphs")->as_array().front().get("bullet")), R"({"kind":"picture"})");

  Session target = session_of(kept_looks_deck(""));
  const json::Value pasted = paste_first_slide_across(target, from);
  EXPECT_TRUE(kept_looks_declares(pasted, "Pictured", "picture-bullets")) << kept_looks_named(pasted, "Pictured");
  EXPECT_NE(kept_looks_named(pasted, "Pictured"), "<all>");
  // Written anew without its picture, the paragraph shows the bullet its
  // level gives here, as the save draws it.
  expect_save_keeps_deck(target, "a text with picture bullets pasted into another deck");

  const json::Value spliced =
      reply(source, request("text_splice", json::Object{{"slideId", *from.get("slides")->as_array().front().get("id")},
                                                        {"elementId", *box.get("id")},
                                                        {"at", json::Value(0)},
                                                        {"insert", json::Value("Still ")}}));
  ASSERT_TRUE(ok(spliced)) << json::to_compact(spliced).substr(0, 600);
  const opc::Package package = saved_package(source);
  const std::string markup(package.parts.at("/ppt/slides/slide1.xml"));
  size_t blips = 0;
  for (size_t at = markup.find("<a:buBlip>"); at != std::string::npos; at = markup.find("<a:buBlip>", at + 1)) ++blips;
  EXPECT_EQ(blips, 2u) << markup;
  expect_save_keeps_deck(source, "a text with picture bullets, edited");
}

// Bullets the paste names only where a paragraph leaves them to its list
// level, which draws them here: a text box stating none is not named for
// them (nor for the margins, spacing and alignment it states too), one
// stating nothing is, and its save draws this deck's bullet.
TEST(PasteKeptLooks, BulletsAreNamedOnlyWhereLeftToALevel) {
  const std::string stated = R"(<a:pPr marL="0" indent="0" algn="l"><a:lnSpc><a:spcPct val="100000"/></a:lnSpc>)"
                             R"(<a:spcBef><a:spcPts val="0"/></a:spcBef><a:spcAft><a:spcPts val="0"/></a:spcAft>)"
                             R"(<a:buNone/></a:pPr>)";
  const std::string tree = kept_looks_text_box("4", kept_looks_paragraph(stated, "Stated")) +
                           kept_looks_text_box("5", kept_looks_paragraph("", "Left"));
  const std::string plain = R"(<a:lvl1pPr marL="0" algn="l"/>)";
  const std::string bulleted =
      R"(<a:lvl1pPr marL="0" algn="l"><a:buFont typeface="Arial"/><a:buChar char="&#8226;"/></a:lvl1pPr>)";
  Session source = session_of(kept_looks_deck(tree, plain));
  const json::Value from = snapshot_deck(source);
  Session target = session_of(kept_looks_deck("", bulleted));
  const json::Value pasted = paste_first_slide_across(target, from);
  EXPECT_EQ(kept_looks_named(pasted, "Stated"), "-");
  EXPECT_TRUE(kept_looks_declares(pasted, "Left", "bullets")) << kept_looks_named(pasted, "Left");
  EXPECT_NE(kept_looks_named(pasted, "Left"), "<all>");
  const std::string markup = kept_looks_last_slide(target);
  const size_t at = markup.find(">Stated<");
  ASSERT_NE(at, std::string::npos) << markup;
  EXPECT_NE(markup.rfind("<a:buNone/>", at), std::string::npos) << markup;
  expect_save_keeps_deck(target, "a text stating no bullet beside one leaving it, pasted onto a bulleted deck");
}

}  // namespace
}  // namespace slides::cli
