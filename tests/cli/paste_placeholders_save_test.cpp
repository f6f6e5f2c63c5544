// Placeholders of slides pasted from a deck of another page size and other
// layouts: the session shows them in the boxes and looks they had where they
// were copied, and the saved deck draws them there. Pasted back into their own
// deck they take their layout's boxes and looks, and the file states nothing
// of its own for them.
#include <gtest/gtest.h>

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
using roundtrip::ok;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::saved_package;
using roundtrip::session_of;
using roundtrip::snapshot_deck;
using roundtrip::take;

constexpr std::string_view kPasteTitleBox =
    R"(<a:xfrm><a:off x="457200" y="274638"/><a:ext cx="8229600" cy="1143000"/></a:xfrm>)";
constexpr std::string_view kPasteBodyBox =
    R"(<a:xfrm><a:off x="457200" y="1600200"/><a:ext cx="8229600" cy="4525963"/></a:xfrm>)";

// A 4:3 deck whose master places a title and a body and whose title style is
// bold 40 pt, body 28 pt; its one layout (Title and Content) places nothing
// itself; its slide has a title and a body placed by the master.
DeckFixture four_by_three_deck() {
  DeckFixture fixture;
  fixture.replace("/ppt/presentation.xml", R"(<p:sldSz cx="12192000" cy="6858000"/>)",
                  R"(<p:sldSz cx="9144000" cy="6858000" type="screen4x3"/>)");
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] =
      pptx::testing::master_xml(pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "",
                                                              "<p:spPr>" + std::string(kPasteTitleBox) + "</p:spPr>") +
                                pptx::testing::placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "",
                                                              "<p:spPr>" + std::string(kPasteBodyBox) + "</p:spPr>"));
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:titleStyle/>",
                  R"(<p:titleStyle><a:lvl1pPr><a:defRPr sz="4000" b="1"/></a:lvl1pPr></p:titleStyle>)");
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:bodyStyle/>",
                  R"(<p:bodyStyle><a:lvl1pPr><a:defRPr sz="2800"/></a:lvl1pPr></p:bodyStyle>)");
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] =
      pptx::testing::layout_xml("Title and Content", pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)") +
                                                         pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)"));
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"( type="title")", R"( type="obj")");
  const std::string text = R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>)";
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", text + "Pasted title</a:t></a:r></a:p>") +
      pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", text + "Pasted body</a:t></a:r></a:p>"));
  return fixture;
}

Session blank_placeholder_deck() {
  Session session = new_session();
  EXPECT_TRUE(ok(reply(session, request("deck_new", {}))));
  return session;
}

json::Value slide_paste(Session& session, const json::Value& slide, const json::Value* layouts) {
  json::Array descriptors;
  if (layouts != nullptr) {
    for (const json::Value& layout : layouts->as_array()) {
      json::Object d{{"id", *layout.get("id")}, {"name", *layout.get("name")}};
      if (const json::Value* type = layout.get("layoutType")) d.insert_or_assign("layoutType", *type);
      descriptors.emplace_back(std::move(d));
    }
  }
  json::Object params{{"slides", json::Value(json::Array{slide})}};
  if (layouts != nullptr) params.insert_or_assign("layouts", json::Value(std::move(descriptors)));
  const json::Value pasted = reply(session, request("slide_paste", std::move(params)));
  EXPECT_TRUE(ok(pasted)) << json::to_compact(pasted).substr(0, 600);
  return pasted;
}

// The placeholders of a slide of the deck: kind, box and the title's look.
struct Shown {
  std::string kind;
  std::string transform;
  std::string bold;
  std::string size;
};

std::vector<Shown> placeholders_of(const json::Value& deck, const std::string& slide_id) {
  std::vector<Shown> out;
  for (const json::Value& slide : deck.get("slides")->as_array()) {
    if (slide.get("id")->as_string() != slide_id) continue;
    for (const json::Value& element : slide.get("elements")->as_array()) {
      const json::Value* kind = element.get("placeholder");
      if (kind == nullptr || !kind->is_string()) continue;
      const json::Value* style = element.get("style");
      const auto look = [style](std::string_view key) {
        const json::Value* v = style != nullptr ? style->get(key) : nullptr;
        return v != nullptr ? json::to_compact(*v) : std::string("null");
      };
      out.push_back({kind->as_string(), json::to_compact(*element.get("transform")), look("bold"), look("fontSize")});
    }
  }
  return out;
}

// The part of the saved package that holds the text.
std::string part_holding(const opc::Package& package, std::string_view text) {
  for (const auto& [name, part] : package.parts) {
    const std::string bytes(part);
    if (name.starts_with("/ppt/slides/slide") && bytes.find(text) != std::string::npos) return bytes;
  }
  return "<none>";
}

json::Value reopened_placeholder_deck(const opc::Package& package) {
  auto zip = opc::package_to_zip(package);
  EXPECT_TRUE(zip.ok());
  auto session = open_session(zip.value(), "reopened", std::nullopt);
  EXPECT_TRUE(session.ok());
  return session.ok() ? snapshot_deck(session.value()) : json::Value(nullptr);
}

// The geometry and fill a clip art placeholder draws; none for others.
std::string fill_of(const std::string& ph) {
  if (ph.find("clipArt") == std::string::npos) return "";
  return R"(<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="EBF1DE"/></a:solidFill>)";
}

// A 4:3 slide pasted into a 16:9 deck of other layouts keeps the master's
// 4:3 boxes and its bold 40 pt title and 28 pt body; the saved deck draws them
// so and reads back as the session shows it.
TEST(PastePlaceholders, ASlideOfAnotherPageSizeDrawsItsBoxesAndLooks) {
  Session source = session_of(four_by_three_deck());
  const json::Value from = snapshot_deck(source);
  const json::Value& slide = from.get("slides")->as_array().front();
  const std::vector<Shown> copied = placeholders_of(from, slide.get("id")->as_string());
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_EQ(copied[0].bold, "true");
  EXPECT_EQ(copied[0].size, "40.0");

  Session session = blank_placeholder_deck();
  const json::Value pasted = slide_paste(session, slide, from.get("layouts"));
  const std::string id = pasted.get("slides")->as_array().front().get("id")->as_string();
  const std::vector<Shown> shown = placeholders_of(snapshot_deck(session), id);
  ASSERT_EQ(shown.size(), copied.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].transform, copied[i].transform) << shown[i].kind;
    EXPECT_EQ(shown[i].bold, copied[i].bold) << shown[i].kind;
    EXPECT_EQ(shown[i].size, copied[i].size) << shown[i].kind;
  }

  const opc::Package package = saved_package(session);
  const std::string part = part_holding(package, "Pasted title");
  EXPECT_NE(part.find(kPasteTitleBox), std::string::npos) << part;
  EXPECT_NE(part.find(kPasteBodyBox), std::string::npos) << part;
  const json::Value reopened = reopened_placeholder_deck(package);
  ASSERT_NE(reopened.get("slides"), nullptr);
  std::vector<Shown> read;
  for (const json::Value& s : reopened.get("slides")->as_array()) {
    for (const json::Value& e : s.get("elements")->as_array()) {
      if (e.get("text") != nullptr && e.get("text")->is_string() && e.get("text")->as_string().starts_with("Pasted")) {
        read = placeholders_of(reopened, s.get("id")->as_string());
        break;
      }
    }
    if (!read.empty()) break;
  }
  ASSERT_EQ(read.size(), shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(read[i].transform, shown[i].transform) << shown[i].kind;
    EXPECT_EQ(read[i].bold, shown[i].bold) << shown[i].kind;
    EXPECT_EQ(read[i].size, shown[i].size) << shown[i].kind;
  }
  expect_save_keeps_deck(session, "a 4:3 slide pasted into a 16:9 deck");
}

// A deck of one slide on a title-only layout, its title stating nothing.
DeckFixture plain_title_deck() {
  DeckFixture plain;
  plain.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml(
      "Title Only", pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "",
                                                  "<p:spPr>" + std::string(kPasteTitleBox) + "</p:spPr>"));
  plain.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "2", R"(<p:ph type="title"/>)", R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>Plain title</a:t></a:r></a:p>)"));
  return plain;
}

// A slide whose title is not bold, pasted into a deck whose title style is
// bold: the title shows regular where it was copied, and the saved deck draws
// it regular too (its runs state bold off), not bold as the deck's title style
// would have it.
TEST(PastePlaceholders, ARegularTitleStaysRegularUnderABoldTitleStyle) {
  Session source = session_of(plain_title_deck());
  const json::Value from = snapshot_deck(source);
  const json::Value& slide = from.get("slides")->as_array().front();
  ASSERT_EQ(placeholders_of(from, slide.get("id")->as_string()).at(0).bold, "null");

  Session session = session_of(four_by_three_deck());
  slide_paste(session, slide, from.get("layouts"));
  const opc::Package package = saved_package(session);
  const std::string part = part_holding(package, "Plain title");
  EXPECT_NE(part.find(R"(b="0")"), std::string::npos) << part;
  expect_save_keeps_deck(session, "a regular title pasted under a bold title style");
}

// A slide mapping light text on dark itself, whose title states black, pasted
// into another deck keeps its map: the title's runs state the black there,
// which the map would otherwise turn into the light text colour.
TEST(PastePlaceholders, ATitleStatingTheDarkTextColourOnASlideMappingLightTextKeepsIt) {
  const std::string dark_map =
      R"(<p:clrMapOvr><a:overrideClrMapping bg1="dk1" tx1="lt1" bg2="dk2" tx2="lt2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/></p:clrMapOvr>)";
  DeckFixture dark;
  dark.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml(
      "Title Only", pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "",
                                                  "<p:spPr>" + std::string(kPasteTitleBox) + "</p:spPr>"));
  dark.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:rPr><a:t>Black title</a:t></a:r></a:p>)"));
  dark.replace("/ppt/slides/slide1.xml", "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>", dark_map);
  Session source = session_of(dark);
  const json::Value from = snapshot_deck(source);
  const json::Value& slide = from.get("slides")->as_array().front();
  ASSERT_NE(json::to_compact(slide).find(R"("color":"#000000")"), std::string::npos) << json::to_compact(slide);

  Session session = session_of(four_by_three_deck());
  slide_paste(session, slide, from.get("layouts"));
  const json::Value pasted = snapshot_deck(session).get("slides")->as_array().back();
  ASSERT_NE(json::to_compact(pasted).find(R"("bg1":"dk1")"), std::string::npos) << json::to_compact(pasted);
  expect_save_keeps_deck(session, "a black title pasted on a slide mapping light text on dark");
}

// Pasted into its own deck the slide takes its layout's boxes and sizes: the
// file states no box and no size for its placeholders, as for the slide it
// was copied from.
TEST(PastePlaceholders, ASlidePastedIntoItsOwnDeckStatesNothingOfItsOwn) {
  Session session = session_of(four_by_three_deck());
  const json::Value deck = snapshot_deck(session);
  json::Value slide = deck.get("slides")->as_array().front();
  slide_paste(session, slide, nullptr);
  slide_paste(session, slide, deck.get("layouts"));
  const opc::Package package = saved_package(session);
  size_t pasted = 0;
  for (const auto& [name, part] : package.parts) {
    const std::string bytes(part);
    if (!name.starts_with("/ppt/slides/slide") || name == "/ppt/slides/slide1.xml" ||
        bytes.find("Pasted title") == std::string::npos) {
      continue;
    }
    ++pasted;
    const std::string shapes = bytes.substr(bytes.find("<p:sp>"));
    EXPECT_EQ(shapes.find("<a:xfrm"), std::string::npos) << name << "\n" << bytes;
    EXPECT_EQ(shapes.find(" sz=\""), std::string::npos) << name << "\n" << bytes;
  }
  EXPECT_EQ(pasted, 2u);
  expect_save_keeps_deck(session, "a slide pasted into its own deck");
}

// A deck with a plain slide on a Title and Content layout: the title, and a
// body of a first-level and a second-level paragraph ("First", "Second").
DeckFixture plain_deck(const std::string& title) {
  DeckFixture plain;
  plain.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml(
      "Title and Content", pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "",
                                                         "<p:spPr>" + std::string(kPasteTitleBox) + "</p:spPr>") +
                               pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", "",
                                                             "<p:spPr>" + std::string(kPasteBodyBox) + "</p:spPr>"));
  plain.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)",
                                    R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>)" + title +
                                        "</a:t></a:r></a:p>") +
      pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)",
                                    R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>First</a:t></a:r></a:p>)"
                                    R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/><a:t>Second</a:t></a:r></a:p>)"));
  return plain;
}

// The 4:3 deck whose title style's first level and body style's first two
// levels have the run properties given.
DeckFixture restyled_deck(const std::string& title, const std::string& first, const std::string& second) {
  DeckFixture fixture = four_by_three_deck();
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", R"(<a:defRPr sz="4000" b="1"/>)", title);
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", R"(<a:lvl1pPr><a:defRPr sz="2800"/></a:lvl1pPr>)",
                  "<a:lvl1pPr>" + first + "</a:lvl1pPr><a:lvl2pPr>" + second + "</a:lvl2pPr>");
  return fixture;
}

// A plain slide pasted into a deck whose title style draws an outline and
// whose body style underlines its first two levels, the second bold and
// italic too: the pasted title and body show none of it, and the saved deck
// draws them so (their list styles state the outline, bold, italic and
// underline off). A new slide's empty body states nothing off: what is typed
// there takes the style's underline.
TEST(PastePlaceholders, PlainTextStaysPlainUnderOutlinedAndUnderlinedStyles) {
  Session source = session_of(plain_deck("Plain title"));
  const json::Value from = snapshot_deck(source);
  const json::Value& slide = from.get("slides")->as_array().front();

  const DeckFixture styled = restyled_deck(
      R"(<a:defRPr sz="4000" b="1"><a:ln w="12700"><a:solidFill><a:srgbClr val="C00000"/></a:solidFill></a:ln></a:defRPr>)",
      R"(<a:defRPr sz="2800" u="sng"/>)", R"(<a:defRPr sz="2400" b="1" i="1" u="sng"/>)");
  Session session = session_of(styled);
  slide_paste(session, slide, from.get("layouts"));
  const json::Value shown = snapshot_deck(session);
  const std::string pasted = json::to_compact(shown.get("slides")->as_array().back());
  EXPECT_EQ(pasted.find(R"("underline":true)"), std::string::npos) << pasted;
  EXPECT_EQ(pasted.find(R"("bold":true)"), std::string::npos) << pasted;
  EXPECT_EQ(pasted.find(R"("outline")"), std::string::npos) << pasted;
  const opc::Package package = saved_package(session);
  const std::string title = part_holding(package, "Plain title");
  EXPECT_NE(title.find("<a:ln><a:noFill/></a:ln>"), std::string::npos) << title;
  EXPECT_NE(title.find(R"(u="none")"), std::string::npos) << title;
  expect_save_keeps_deck(session, "a plain slide pasted under outlined and underlined styles");

  Session added = session_of(styled);
  take(added, "slide_add", R"({"layoutId":"slideLayout1"})");
  const std::string new_slide = saved_package(added).parts.at("/ppt/slides/slide2.xml");
  EXPECT_EQ(new_slide.find("u=\"none\""), std::string::npos) << new_slide;
}

// An empty title pasted into a deck whose title style underlines it: its
// paragraph end shows the underline, of the kind the style names, as the
// saved deck reads back (a plain underline, or another kind this system
// draws).
TEST(PastePlaceholders, AnEmptyTitleShowsTheUnderlineItsStyleGives) {
  Session source = session_of(plain_deck(""));
  const json::Value from = snapshot_deck(source);
  const json::Value& slide = from.get("slides")->as_array().front();
  for (const std::string kind : {"sng", "dbl", "wavy"}) {
    const std::string trail = "title style u=" + kind;
    const DeckFixture styled =
        restyled_deck(R"(<a:defRPr sz="4000" b="1" u=")" + kind + R"("/>)", R"(<a:defRPr sz="2800"/>)",
                      R"(<a:defRPr sz="2400"/>)");
    Session session = session_of(styled);
    slide_paste(session, slide, from.get("layouts"));
    const json::Value shown = snapshot_deck(session);
    const json::Value* title = nullptr;
    for (const json::Value& element : shown.get("slides")->as_array().back().get("elements")->as_array()) {
      if (const json::Value* ph = element.get("placeholder"); ph != nullptr && ph->is_string() &&
                                                               ph->as_string() == "title") {
        title = &element;
      }
    }
    ASSERT_NE(title, nullptr) << trail;
    const json::Value* runs = title->get("runs");
    ASSERT_TRUE(runs != nullptr && runs->is_array() && !runs->as_array().empty()) << trail;
    const json::Value& end = runs->as_array().front();
    ASSERT_NE(end.get("underline"), nullptr) << trail << " " << json::to_compact(end);
    EXPECT_TRUE(end.get("underline")->as_bool()) << trail;
    const json::Value* line = end.get("underlineStyle");
    if (kind == "sng") {
      EXPECT_TRUE(line == nullptr || line->as_string() == "sng") << trail << " " << json::to_compact(end);
    } else {
      ASSERT_NE(line, nullptr) << trail << " " << json::to_compact(end);
      EXPECT_EQ(line->as_string(), kind) << trail;
    }
    expect_save_keeps_deck(session, trail);
  }
}

// A slide in mixed case pasted into a deck whose title style and whose body's
// second level are in capitals: the title and body show no capitals, and the
// saved deck draws none (their list styles state capitals off at the levels
// that give them), as the session shows them.
TEST(PastePlaceholders, MixedCaseStaysMixedUnderStylesInCapitals) {
  Session source = session_of(plain_deck("Centered Title"));
  const json::Value from = snapshot_deck(source);
  const json::Value& slide = from.get("slides")->as_array().front();

  const DeckFixture capitals = restyled_deck(R"(<a:defRPr sz="4000" b="1" cap="all"/>)", R"(<a:defRPr sz="2800"/>)",
                                             R"(<a:defRPr sz="2400" cap="all"/>)");
  for (const bool whole_slide : {true, false}) {
    const std::string trail = whole_slide ? "slide_paste" : "element_paste";
    Session session = session_of(capitals);
    if (whole_slide) {
      slide_paste(session, slide, from.get("layouts"));
    } else {
      const std::string added = take(session, "slide_add", "{}").get("slide")->get("id")->as_string();
      json::Object params{{"slideId", json::Value(added)}, {"elements", *slide.get("elements")}};
      ASSERT_TRUE(ok(reply(session, request("element_paste", std::move(params))))) << trail;
    }
    const json::Value shown_deck = snapshot_deck(session);
    for (const json::Value& element : shown_deck.get("slides")->as_array().back().get("elements")->as_array()) {
      const std::string text = element.get("text") != nullptr ? element.get("text")->as_string() : std::string();
      if (text != "Centered Title" && text != "First\nSecond") continue;
      const std::string shown = json::to_compact(element);
      EXPECT_EQ(shown.find(R"("cap":"all")"), std::string::npos) << trail << " " << shown;
      EXPECT_EQ(shown.find(R"("caps":true)"), std::string::npos) << trail << " " << shown;
    }
    const opc::Package package = saved_package(session);
    if (whole_slide) {
      const std::string title = part_holding(package, "Centered Title");
      EXPECT_NE(title.find(R"(cap="none")"), std::string::npos) << trail << " " << title;
    }
    expect_save_keeps_deck(session, "a slide in mixed case pasted under styles in capitals (" + trail + ")");
  }
}

// A body of idx 5 pasted onto a layout of the same name whose idx 5 is a clip
// art placeholder drawn as a filled rounded box: a read binds the body there,
// while the session shows it bound to none; the saved deck draws it without
// that shape's geometry and fill, as the session shows it.
TEST(PastePlaceholders, ABodyLandingOnAnUnlistedPlaceholderDrawsNoneOfItsLook) {
  const auto deck = [](const std::string& fifth) {
    DeckFixture fixture;
    fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml(
        "Kinds", pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "",
                                               "<p:spPr>" + std::string(kPasteTitleBox) + "</p:spPr>") +
                     pptx::testing::placeholder_sp(
                         "3", fifth, "", "<p:spPr>" + std::string(kPasteBodyBox) + fill_of(fifth) + "</p:spPr>"));
    return fixture;
  };
  DeckFixture source = deck(R"(<p:ph type="body" idx="5"/>)");
  source.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "3", R"(<p:ph idx="5"/>)", R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>Fifth body</a:t></a:r></a:p>)"));
  Session from_session = session_of(source);
  const json::Value from = snapshot_deck(from_session);
  Session session = session_of(deck(R"(<p:ph type="clipArt" idx="5"/>)"));
  slide_paste(session, from.get("slides")->as_array().front(), from.get("layouts"));
  expect_save_keeps_deck(session, "a body pasted onto a clip art placeholder's idx");
}

// The shape of a saved slide part that holds the text, from its <p:sp> on.
std::string shape_holding(const std::string& part, std::string_view text) {
  const size_t at = part.find(text);
  if (at == std::string::npos) return "<none>";
  const size_t from = part.rfind("<p:sp>", at);
  const size_t to = part.find("</p:sp>", at);
  return part.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// A slide number and a footer pasted onto a layout whose placeholder shape of
// their index is of another kind (a body, or an object the layout's list
// leaves out), in a deck whose body style underlines and bolds its first
// level: readers that draw such a shape's texts from the master's body style
// would underline them, while the session shows them plain as they were. The
// saved slide number states the underline and bold off; the footer, whose run
// states its own underline, keeps it.
TEST(PastePlaceholders, ASlideNumberOnAShapeOfAnotherKindKeepsItsPlainLetters) {
  const auto layout_of = [](const std::string& number_ph, const std::string& footer_ph) {
    const std::string body_box = "<p:spPr>" + std::string(kPasteBodyBox) + "</p:spPr>";
    return pptx::testing::layout_xml(
        "Numbered", pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "",
                                                  "<p:spPr>" + std::string(kPasteTitleBox) + "</p:spPr>") +
                        pptx::testing::placeholder_sp("3", footer_ph, "", body_box) +
                        pptx::testing::placeholder_sp("4", number_ph, "", body_box));
  };
  DeckFixture source;
  source.parts["/ppt/slideLayouts/slideLayout1.xml"] =
      layout_of(R"(<p:ph type="sldNum" idx="12"/>)", R"(<p:ph type="ftr" idx="11"/>)");
  source.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      pptx::testing::placeholder_sp(
          "3", R"(<p:ph type="ftr" idx="11"/>)",
          R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US" u="sng"/><a:t>Underlined footer</a:t></a:r></a:p>)") +
      pptx::testing::placeholder_sp("4", R"(<p:ph type="sldNum" idx="12"/>)",
                                    R"(<a:lstStyle/><a:p><a:fld id="{6D2F1B0A-2C1E-4C3B-9A57-3B8E2E1D4F10}")"
                                    R"( type="slidenum"><a:rPr lang="en-US"/><a:t>7</a:t></a:fld></a:p>)"));
  Session from_session = session_of(source);
  const json::Value from = snapshot_deck(from_session);
  const json::Value& slide = from.get("slides")->as_array().front();

  struct NumberedLayoutCase {
    std::string trail;
    std::string number_ph;
    std::string footer_ph;
  };
  const std::vector<NumberedLayoutCase> cases = {
      {"a body of the index", R"(<p:ph type="body" idx="12"/>)", R"(<p:ph type="body" idx="11"/>)"},
      {"an object the list leaves out", R"(<p:ph idx="12"/>)", R"(<p:ph idx="11"/>)"},
  };
  for (const NumberedLayoutCase& c : cases) {
    DeckFixture target;
    target.parts["/ppt/slideLayouts/slideLayout1.xml"] = layout_of(c.number_ph, c.footer_ph);
    target.replace("/ppt/slideMasters/slideMaster1.xml", "<p:bodyStyle/>",
                   R"(<p:bodyStyle><a:lvl1pPr><a:defRPr sz="2800" b="1" u="wavy"/></a:lvl1pPr></p:bodyStyle>)");
    Session session = session_of(target);
    slide_paste(session, slide, from.get("layouts"));
    const json::Value shown = snapshot_deck(session);
    for (const json::Value& element : shown.get("slides")->as_array().back().get("elements")->as_array()) {
      const std::string text = element.get("text") != nullptr ? element.get("text")->as_string() : std::string();
      const std::string look = json::to_compact(element);
      if (text == "7") {
        EXPECT_EQ(look.find(R"("underline":true)"), std::string::npos) << c.trail << " " << look;
        EXPECT_EQ(look.find(R"("bold":true)"), std::string::npos) << c.trail << " " << look;
      }
      if (text == "Underlined footer") {
        EXPECT_NE(look.find(R"("underline":true)"), std::string::npos) << c.trail << " " << look;
      }
    }
    const std::string part = part_holding(saved_package(session), "Underlined footer");
    const std::string number = shape_holding(part, R"(type="slidenum")");
    EXPECT_NE(number.find(R"(u="none")"), std::string::npos) << c.trail << " " << number;
    EXPECT_NE(number.find(R"(b="0")"), std::string::npos) << c.trail << " " << number;
    const std::string footer = shape_holding(part, "Underlined footer");
    EXPECT_NE(footer.find(R"(u="sng")"), std::string::npos) << c.trail << " " << footer;
    expect_save_keeps_deck(session, "a slide number pasted onto " + c.trail);
  }
}

// The run properties of the run that holds the text in a saved slide part.
std::string run_properties_before(const std::string& part, std::string_view text) {
  const size_t at = part.find(text);
  if (at == std::string::npos) return "<none>";
  const size_t open = part.rfind("<a:rPr", at);
  return open == std::string::npos ? "<none>" : part.substr(open, at - open);
}

// A body pasted onto a layout that holds no placeholder of its index or kind,
// only a chart's and a table's that state their own first levels bold and
// italic: a read binds the body to the master's, another reader to the
// chart's, which would draw it bold. Its runs state the upright, regular
// letters it showed where it was copied, on or off as they were.
TEST(PastePlaceholders, ABodyOnALayoutReadersBindApartStatesItsBoldAndItalic) {
  DeckFixture held;
  held.parts["/ppt/slideMasters/slideMaster1.xml"] =
      pptx::testing::master_xml(pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "",
                                                              "<p:spPr>" + std::string(kPasteTitleBox) + "</p:spPr>") +
                                pptx::testing::placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "",
                                                              "<p:spPr>" + std::string(kPasteBodyBox) + "</p:spPr>"));
  const std::string flagged = R"(<a:lstStyle><a:lvl1pPr><a:defRPr b="1" i="1"/></a:lvl1pPr></a:lstStyle><a:p/>)";
  held.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml(
      "Held Chart", pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)") +
                        pptx::testing::placeholder_sp("3", R"(<p:ph type="chart" idx="10"/>)", flagged,
                                                      "<p:spPr>" + std::string(kPasteBodyBox) + "</p:spPr>") +
                        pptx::testing::placeholder_sp("4", R"(<p:ph type="tbl" idx="11"/>)", flagged,
                                                      "<p:spPr>" + std::string(kPasteBodyBox) + "</p:spPr>"));
  held.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "2", R"(<p:ph type="title"/>)", R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>Held</a:t></a:r></a:p>)"));

  Session source = session_of(four_by_three_deck());
  const json::Value from = snapshot_deck(source);
  const json::Value& slide = from.get("slides")->as_array().front();
  Session session = session_of(held);
  slide_paste(session, slide, from.get("layouts"));
  const std::string runs = run_properties_before(part_holding(saved_package(session), "Pasted body"), "Pasted body");
  EXPECT_NE(runs.find(R"(b="0")"), std::string::npos) << runs;
  EXPECT_NE(runs.find(R"(i="0")"), std::string::npos) << runs;
  expect_save_keeps_deck(session, "a body pasted onto a layout readers bind apart");
}

// A plain title pasted onto a layout whose title placeholder shape refers its
// text to a theme font and a colour (a style reference): the session shows
// the title as it was copied, and its runs state that colour and typeface,
// which a package read would otherwise draw from the reference. A reference
// naming no font leaves the typeface to the levels; none, both.
TEST(PastePlaceholders, ATitleOnAStyleReferencedPlaceholderStatesItsColourAndTypeface) {
  struct StyleReferenceCase {
    const char* name;
    std::string style;
    bool color;
    bool font;
  };
  const std::string lines =
      R"(<a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="0"><a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef>)";
  const std::vector<StyleReferenceCase> cases = {
      {"colour and font", "<p:style>" + lines + R"(<a:fontRef idx="minor"><a:schemeClr val="accent2"/></a:fontRef></p:style>)",
       true, true},
      {"colour alone", "<p:style>" + lines + R"(<a:fontRef idx="none"><a:schemeClr val="accent2"/></a:fontRef></p:style>)",
       true, false},
      {"font alone", "<p:style>" + lines + R"(<a:fontRef idx="minor"/></p:style>)", false, true},
      {"no reference", "", false, false},
  };
  Session source = session_of(plain_title_deck());
  const json::Value from = snapshot_deck(source);
  const json::Value& slide = from.get("slides")->as_array().front();
  for (const StyleReferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    DeckFixture referenced = plain_title_deck();
    referenced.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml(
        "Title Only", pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "",
                                                    "<p:spPr>" + std::string(kPasteTitleBox) + "</p:spPr>" + c.style));
    referenced.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml();
    Session session = session_of(referenced);
    slide_paste(session, slide, from.get("layouts"));
    const json::Value pasted = snapshot_deck(session).get("slides")->as_array().back();
    const std::string shown = json::to_compact(pasted);
    ASSERT_EQ(shown.find("#ED7D31"), std::string::npos) << shown;
    const opc::Package package = saved_package(session);
    const std::string part = part_holding(package, "Plain title");
    const std::string runs = run_properties_before(part, "Plain title");
    EXPECT_EQ(runs.find("<a:solidFill>") != std::string::npos, c.color) << part;
    EXPECT_EQ(runs.find("<a:latin ") != std::string::npos, c.font) << part;
    expect_save_keeps_deck(session, c.name);
  }
}

}  // namespace
}  // namespace slides::cli
