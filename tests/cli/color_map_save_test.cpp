// Colour maps of layouts and slides through edits that change what a slide
// inherits or add a layout: the session shows a slide's or layout's own map
// only where it is not what it inherits anyway, as a read of its part does,
// and the saved deck reads back as the session showed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "model/deck.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using pptx::testing::rels;
using roundtrip::expect_save_keeps_deck;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::snapshot_deck;
using roundtrip::saved_package;
using roundtrip::session_of;
using roundtrip::take;

const std::string kSlideDarkOverride =
    R"(<p:clrMapOvr><a:overrideClrMapping bg1="dk1" tx1="lt1" bg2="dk2" tx2="lt2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/></p:clrMapOvr>)";
const std::string kMasterMap = "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>";
const model::ColorMapping kDark{"dk1", "lt1", "dk2", "lt2"};

// One master on the light map with two layouts: "Dark", whose part states the
// dark map (and no type, like a layout made here), and "Light", a title
// layout that states none. The one slide sits on "Light" and states the dark
// map itself.
DeckFixture two_layout_deck() {
  DeckFixture fixture;
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml("Dark");
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", kMasterMap, kSlideDarkOverride);
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"( type="title")", "");
  fixture.add_layout(2, pptx::testing::layout_xml("Light"));
  fixture.replace("/ppt/slides/slide1.xml", kMasterMap, kSlideDarkOverride);
  fixture.parts["/ppt/slides/_rels/slide1.xml.rels"] =
      rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout2.xml"}});
  return fixture;
}

const model::Slide& only_slide(const Session& session) { return session.document.deck->slides.front(); }

// A slide stating the dark map, put on the layout that gives that map, shows
// none; put back on the light layout, it shows its own map again. Each state
// saves and reads back as shown.
TEST(ColorMapSave, ASlidesOwnMapFollowsWhatItsLayoutGives) {
  Session session = session_of(two_layout_deck());
  ASSERT_EQ(only_slide(session).layoutId, "slideLayout2");
  ASSERT_EQ(only_slide(session).colorMap, kDark);
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout1"})");
  EXPECT_EQ(only_slide(session).colorMap, std::nullopt);
  expect_save_keeps_deck(session, "onto the dark layout");
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})");
  EXPECT_EQ(only_slide(session).colorMap, kDark);
  expect_save_keeps_deck(session, "back onto the light layout");
  take(session, "history_undo", "{}");
  take(session, "history_undo", "{}");
  EXPECT_EQ(only_slide(session).colorMap, kDark);
  EXPECT_EQ(only_slide(session).layoutId, "slideLayout2");
}

// A slide pasted onto the layout that gives the map it states shows none.
TEST(ColorMapSave, ASlidePastedOntoALayoutGivingItsMapShowsNone) {
  Session session = session_of(two_layout_deck());
  json::Value slide = (*snapshot_deck(session).get("slides")).as_array().front();
  slide.as_object().insert_or_assign("layoutId", json::Value("slideLayout1"));
  json::Array slides;
  slides.push_back(std::move(slide));
  json::Object params;
  params.insert_or_assign("slides", json::Value(std::move(slides)));
  const json::Value answer = reply(session, request("slide_paste", std::move(params)));
  ASSERT_TRUE(roundtrip::ok(answer)) << json::to_compact(answer);
  const model::Slide& pasted = session.document.deck->slides.back();
  EXPECT_EQ(pasted.layoutId, "slideLayout1");
  EXPECT_EQ(pasted.colorMap, std::nullopt);
  expect_save_keeps_deck(session, "slide pasted");
}

// A date, body, title, subtitle or picture placeholder added to the dark layout, whose master
// has none, and shown on a slide of that layout: it takes the colour of the
// master's text style of its kind (tx1) through the layout's map, as the saved
// slide reads. A style naming the theme's dk1 itself, as other programs write
// it, shows dk1 whatever the map, with its link to the theme.
TEST(ColorMapSave, APlaceholderAddedToTheDarkLayoutShowsThroughItsMap) {
  struct Case {
    std::string kind;
    model::PlaceholderKind placeholder;
    std::string style;  // the master's text style of the kind
    std::string show;   // the operation that puts it on the slide
    std::string params;
    std::string scheme = "tx1";  // the colour the style names
  };
  const Case cases[] = {
      {"date", model::PlaceholderKind::Date, "otherStyle", "header_footer_set",
       R"({"slideIds":["slide1"],"date":{"text":"","field":"datetime1"}})"},
      {"body", model::PlaceholderKind::Body, "bodyStyle", "slide_apply_layout",
       R"({"slideId":"slide1","layoutId":"slideLayout1"})"},
      {"title", model::PlaceholderKind::Title, "titleStyle", "slide_reset", R"({"slideIds":["slide1"]})"},
      {"subtitle", model::PlaceholderKind::Subtitle, "bodyStyle", "slide_reset", R"({"slideIds":["slide1"]})"},
      {"picture", model::PlaceholderKind::Picture, "otherStyle", "slide_reset", R"({"slideIds":["slide1"]})"},
      {"body", model::PlaceholderKind::Body, "bodyStyle", "slide_apply_layout",
       R"({"slideId":"slide1","layoutId":"slideLayout1"})", "dk1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + " in " + c.scheme);
    DeckFixture fixture = two_layout_deck();
    fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:" + c.style + "/>",
                    "<p:" + c.style + R"(><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val=")" + c.scheme +
                        R"("/></a:solidFill></a:defRPr></a:lvl1pPr></p:)" + c.style + ">");
    Session session = session_of(fixture);
    take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout1"})");
    take(session, "placeholder_insert",
         R"({"layoutId":"slideLayout1","kind":")" + c.kind +
             R"(","transform":{"x":100000,"y":100000,"width":2000000,"height":400000,"rotation":0}})");
    take(session, c.show, c.params);
    const model::Deck& deck = *session.document.deck;
    const model::TextElement* shown = roundtrip::placeholder_text(deck.slides.front(), c.placeholder);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->style.color, c.scheme == "tx1" ? deck.theme.colors.lt1 : deck.theme.colors.dk1);
    expect_save_keeps_deck(session, c.kind + " on the dark layout");
  }
}

// A title or subtitle added to the dark layout, after a design or not, and
// shown on a new slide there: the design's ink, as the layout's list style
// states it, names a theme colour by its scheme name, which reads through the
// layout's map, in the session as in the saved slide.
TEST(ColorMapSave, APlaceholderAddedToTheDarkLayoutAfterADesignShowsTheInkThroughItsMap) {
  for (const std::string design : {"", "harbor", "archway"}) {
    for (const std::string kind : {"subtitle", "title"}) {
      const std::string trail = kind + (design.empty() ? " on the package's theme" : " after " + design);
      SCOPED_TRACE(trail);
      Session session = session_of(two_layout_deck());
      if (!design.empty()) take(session, "theme_apply", R"({"themeId":")" + design + R"("})");
      take(session, "placeholder_insert", R"({"layoutId":"slideLayout1","kind":")" + kind + R"("})");
      take(session, "slide_add", R"({"layoutId":"slideLayout1"})");
      expect_save_keeps_deck(session, trail);
    }
  }
}

// An empty title on the slide that states the dark map, given a gallery style
// whose text colour is what the light layout's title gives (black, which the
// slide's map shows white), then duplicated: the new slide's title states
// black, as the styled one does, and both read back black.
TEST(ColorMapSave, AnEmptyTitleStyledBlackOnTheDarkSlideKeepsItWhenDuplicated) {
  DeckFixture fixture = two_layout_deck();
  fixture.parts["/ppt/slideLayouts/slideLayout2.xml"] = pptx::testing::layout_xml(
      "Light", pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:lstStyle/><a:p><a:endParaRPr/></a:p>",
                                             R"(<p:spPr><a:xfrm><a:off x="100" y="100"/><a:ext cx="4000000" cy="900000"/></a:xfrm></p:spPr>)"));
  fixture.replace("/ppt/slides/slide1.xml", "</p:spTree>",
                  pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:lstStyle/><a:p><a:endParaRPr/></a:p>") +
                      "</p:spTree>");
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:titleStyle/>",
                  R"(<p:titleStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="tx1"/></a:solidFill>)"
                  R"(</a:defRPr></a:lvl1pPr></p:titleStyle>)");
  Session session = session_of(fixture);
  const auto title_color = [&](size_t slide) {
    return std::get<model::TextElement>(session.document.deck->slides.at(slide).elements.front()).style.color;
  };
  ASSERT_EQ(title_color(0), session.document.deck->theme.colors.lt1);
  take(session, "shape_style", R"({"slideId":"slide1","elementIds":["slide1-2"],"style":2})");
  ASSERT_EQ(title_color(0), session.document.deck->theme.colors.dk1);
  take(session, "slide_duplicate", R"({"slideId":"slide1"})");
  ASSERT_EQ(title_color(1), session.document.deck->theme.colors.dk1);
  expect_save_keeps_deck(session, "styled title duplicated");
}

// An empty text box whose own first list level colours its text tx1, moved
// from the light layout onto the dark one (tx1 now shows white), then given a
// gallery style whose text colour is black: the style's black is what it
// shows, as the saved box reads back, not the white the dark map gives tx1,
// nor a colour compared with the level as it read under the light map.
TEST(ColorMapSave, AnEmptyTextBoxStyledAfterARelayoutOntoTheDarkMapShowsTheStylesColour) {
  DeckFixture fixture = two_layout_deck();
  fixture.replace("/ppt/slides/slide1.xml", kSlideDarkOverride, kMasterMap);
  fixture.replace(
      "/ppt/slides/slide1.xml", "</p:spTree>",
      R"(<p:sp><p:nvSpPr><p:cNvPr id="5" name="Box"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
      R"(<p:spPr><a:xfrm><a:off x="100" y="100"/><a:ext cx="4000000" cy="900000"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:lstStyle>)"
      R"(<a:lvl1pPr><a:defRPr sz="1800"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:defRPr></a:lvl1pPr>)"
      R"(</a:lstStyle><a:p><a:endParaRPr lang="en-US"/></a:p></p:txBody></p:sp></p:spTree>)");
  Session session = session_of(fixture);
  const model::ThemeColors& colors = session.document.deck->theme.colors;
  const auto box_color = [&] { return std::get<model::TextElement>(only_slide(session).elements.back()).style.color; };
  ASSERT_EQ(box_color(), colors.dk1);
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout1"})");
  ASSERT_EQ(box_color(), colors.lt1);
  take(session, "shape_style", R"({"slideId":"slide1","elementIds":["slide1-5"],"style":2})");
  EXPECT_EQ(box_color(), colors.dk1);
  // Its list level's tx1, which the dark map shows white, gives way to the
  // style's colour by value.
  const opc::Package package = saved_package(session);
  const std::string part(opc::part_text(package, "/ppt/slides/slide1.xml").value());
  const std::string box = part.substr(part.find(R"(name="Box")"));
  EXPECT_EQ(box.find(R"(<a:schemeClr val="tx1"/>)"), std::string::npos) << box;
  EXPECT_NE(box.find(R"(<a:srgbClr val=")" + colors.dk1.substr(1) + R"("/>)"), std::string::npos) << box;
  expect_save_keeps_deck(session, "empty text box styled on the dark layout");
}

// A title layout stating the light map over its master's dark one, given a
// design whose title slides take a dark map of their own with their
// background: the master takes the design's light map, and the layout keeps
// its light map as its own (the design's title look would give it the dark
// one). Its part states it, so that it reads back as its own and not as the
// design's: one stating its master's would read back dark.
TEST(ColorMapSave, ATitleLayoutsOwnMapEqualToItsNewMastersIsStatedWhereTheDesignsTitleLookGivesAnother) {
  DeckFixture fixture;
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", R"(bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2")",
                  R"(bg1="dk1" tx1="lt1" bg2="dk2" tx2="lt2")");
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", kMasterMap,
                  R"(<p:clrMapOvr><a:overrideClrMapping bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" )"
                  R"(accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" )"
                  R"(hlink="hlink" folHlink="folHlink"/></p:clrMapOvr>)");
  Session session = session_of(fixture);
  take(session, "theme_apply", R"({"themeId":"dune"})");
  const model::Layout& layout = session.document.deck->layouts.front();
  ASSERT_EQ(layout.colorMap, model::ColorMapping{}) << "the light map, shown as the layout's own";
  const opc::Package package = saved_package(session);
  EXPECT_NE(opc::part_text(package, "/ppt/slideLayouts/slideLayout1.xml").value().find("overrideClrMapping"),
            std::string::npos);
  expect_save_keeps_deck(session, "title layout's own map under the design");
}

// A layout inserted beside one that states the dark map states none: its part
// is a copy of a layout like it, which must not keep that layout's map.
TEST(ColorMapSave, AnInsertedLayoutStatesNoMapOfTheLayoutItIsCopiedFrom) {
  Session session = session_of(two_layout_deck());
  take(session, "layout_insert", R"({"after":"slideLayout1","name":"Inserted"})");
  const model::Deck& deck = *session.document.deck;
  const auto inserted = std::find_if(deck.layouts.begin(), deck.layouts.end(),
                                     [](const model::Layout& layout) { return layout.name == "Inserted"; });
  ASSERT_NE(inserted, deck.layouts.end());
  EXPECT_EQ(inserted->colorMap, std::nullopt);
  expect_save_keeps_deck(session, "layout inserted");
  const opc::Package package = saved_package(session);
  bool found = false;
  for (const auto& [name, part] : package.parts) {
    const std::string text = part.str();
    if (name.rfind("/ppt/slideLayouts/", 0) != 0 || text.find(R"(name="Inserted")") == std::string::npos) continue;
    found = true;
    EXPECT_NE(text.find("<a:masterClrMapping/>"), std::string::npos) << text;
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace slides::cli
