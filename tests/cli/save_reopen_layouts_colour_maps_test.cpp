// Colour maps across layout changes: a slide moved onto a layout that
// overrides the colour map, a duplicated slide that keeps its own map, and a
// layout fill that follows the theme's colours: the saved package must read
// back the colours the session shows. Each deck is made here for the case it
// shows (layout_reopen_fixtures.h).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/json/write.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::take;
using roundtrip::snapshot_deck;
using layout_reopen::box;
using layout_reopen::kTitleBox;
using layout_reopen::kBodyBox;
using layout_reopen::text_body;
using layout_reopen::deck_of;
using layout_reopen::open;
using layout_reopen::saved_deck;
using layout_reopen::layout_id;
using layout_reopen::field;
using layout_reopen::elements_of;
using layout_reopen::kDarkMap;
using layout_reopen::kContentTree;
using layout_reopen::open_on_dark_slide;
using layout_reopen::placeholder_with_body_pr;

// A slide moved onto a layout whose colour map swaps light and dark keeps
// every colour it shows: fills and outlines given as bg1, bg2, tx1, tx2, the
// text of a text box and of a title that names tx2, and its background.
TEST(LayoutSaveReopen, AColourMapOverrideKeepsTheColoursTheSlideShows) {
  const std::string text_box =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="TextBox 3"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)"
      R"(<a:xfrm><a:off x="1000000" y="2000000"/><a:ext cx="4000000" cy="800000"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="bg1"/></a:solidFill>)"
      R"(<a:ln w="12700"><a:solidFill><a:schemeClr val="tx2"/></a:solidFill></a:ln></p:spPr><p:txBody>)"
      R"(<a:bodyPr wrap="square"/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"><a:solidFill><a:schemeClr val="tx1"/>)"
      R"(</a:solidFill></a:rPr><a:t>Hello</a:t></a:r></a:p></p:txBody></p:sp>)";
  const std::string shape =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="5" name="Rect 4"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>)"
      R"(<a:xfrm><a:off x="5000000" y="2000000"/><a:ext cx="3000000" cy="1000000"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="bg2"/></a:solidFill>)"
      R"(<a:ln><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:ln></p:spPr></p:sp>)";
  const std::string title = placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      text_body("Title", R"(<a:rPr lang="en-US"><a:solidFill><a:schemeClr val="tx2"/></a:solidFill></a:rPr>)"));
  std::string bytes = deck_of({{"Light", kContentTree}, {"Dark", kContentTree, kDarkMap}}, title + text_box + shape);
  const std::string background = R"(<p:bg><p:bgPr><a:solidFill><a:schemeClr val="bg2"/></a:solidFill><a:effectLst/></p:bgPr></p:bg>)";
  {
    auto package = opc::open_package(bytes);
    ASSERT_TRUE(package.ok());
    std::string slide = package.value().parts.at("/ppt/slides/slide1.xml");
    slide.replace(slide.find("<p:cSld>"), 8, "<p:cSld>" + background);
    opc::put_part(package.value(), "/ppt/slides/slide1.xml", slide);
    bytes = opc::package_to_zip(package.value()).value();
  }
  Session session = open(bytes);
  const json::Value before = snapshot_deck(session);
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 1) + R"("})");
  const json::Value shown = snapshot_deck(session);
  // The text box's fill of bg1 follows the new map, as the file's does; the
  // shape keeps its fill of bg2 and outline of tx1, as the session shows them.
  EXPECT_EQ(field(shown, 0, 1, "fill"), R"("dk1")");
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  for (size_t element = 0; element < 3; ++element) {
    for (std::string_view key : {"fill", "line", "style", "runs"}) {
      EXPECT_EQ(field(shown, 0, element, key), field(saved, 0, element, key)) << element << " " << key;
    }
  }
  const json::Value& slide = shown.get("slides")->as_array().at(0);
  EXPECT_EQ(json::to_compact(*slide.get("background")),
            json::to_compact(*saved.get("slides")->as_array().at(0).get("background")));
  expect_save_keeps_deck(session, "colour map override");
}

// A title moved onto a layout that holds no title and swaps light and dark
// binds to the master's title alone: the text outline and the colour the
// master's title style names by tx1 are what the layout's map gives, in the
// session as in the saved file.
TEST(LayoutSaveReopen, ATitleBoundToTheMastersAloneTakesItsLooksThroughTheLayoutsMap) {
  const std::string styles =
      R"(<p:titleStyle><a:lvl1pPr><a:defRPr sz="4000"><a:ln w="19050"><a:solidFill><a:schemeClr val="tx1"/>)"
      R"(</a:solidFill></a:ln><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:defRPr></a:lvl1pPr>)"
      R"(</p:titleStyle><p:bodyStyle/><p:otherStyle/>)";
  const std::string body_only = placeholder_sp("3", R"(<p:ph idx="1"/>)");
  Session session = open(deck_of({{"Light", kContentTree}, {"Dark", body_only, kDarkMap}},
                                 placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")), styles));
  const json::Value before = snapshot_deck(session);
  ASSERT_EQ(field(before, 0, 0, "kind"), R"("text")");
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 1) + R"("})");
  const json::Value shown = snapshot_deck(session);
  const json::Value& style = *elements_of(shown, 0).at(0).get("style");
  ASSERT_NE(style.get("outline"), nullptr) << json::to_compact(style);
  EXPECT_EQ(json::to_compact(*style.get("outline")->get("color")), R"("lt1")") << json::to_compact(style);
  EXPECT_EQ(json::to_compact(*style.get("color")), R"("#FFFFFF")") << json::to_compact(style);
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  for (std::string_view key : {"style", "runs"}) EXPECT_EQ(field(shown, 0, 0, key), field(saved, 0, 0, key)) << key;
  expect_save_keeps_deck(session, "a title bound to the master's alone on a dark layout");
  // Back on the first layout, it shows what it showed there: it states none
  // of these looks.
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 0) + R"("})");
  for (std::string_view key : {"style", "runs"}) {
    EXPECT_EQ(field(snapshot_deck(session), 0, 0, key), field(before, 0, 0, key)) << key;
  }
  expect_save_keeps_deck(session, "a title back on its first layout");
}

// A change of the theme's colours reaches the fill that a body placeholder
// shows of its layout's, on a slide read and on a new one, as the file draws
// it from the layout.
TEST(LayoutSaveReopen, ALayoutFillAPlaceholderShowsFollowsTheThemeColours) {
  const std::string filled_layout =
      placeholder_sp("2", R"(<p:ph type="title"/>)") +
      placeholder_sp("3", R"(<p:ph idx="1"/>)", "<a:lstStyle/><a:p><a:endParaRPr/></a:p>",
                     R"(<p:spPr><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom>)"
                     R"(<a:solidFill><a:schemeClr val="accent1"/></a:solidFill></p:spPr>)");
  Session session = open(deck_of({{"Filled", filled_layout}},
                                 placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                                     placeholder_sp("3", R"(<p:ph idx="1"/>)", text_body("Body"))));
  take(session, "slide_add", R"({"layoutId":")" + layout_id(snapshot_deck(session), 0) + R"("})");
  const json::Value before = snapshot_deck(session);
  take(session, "theme_colors", R"({"colorsId":"blue"})");
  const json::Value after = snapshot_deck(session);
  const std::string accent1 = json::to_compact(*after.get("theme")->get("colors")->get("accent1"));
  ASSERT_NE(accent1, json::to_compact(*before.get("theme")->get("colors")->get("accent1")));
  for (size_t slide = 0; slide < 2; ++slide) {
    EXPECT_EQ(field(before, slide, 1, "preset"), R"("roundRect")") << slide;
    EXPECT_EQ(field(after, slide, 1, "fill"), accent1) << slide;
  }
  expect_save_keeps_deck(session, "theme colours over a layout's fill");
}

// A duplicated slide keeps its title's top anchor and no autofit where the
// master's title is centred and shrinks its text, and its own colour map.
TEST(LayoutSaveReopen, ADuplicateKeepsItsAnchorAutofitAndColourMap) {
  const std::string master_tree =
      placeholder_with_body_pr("2", R"(<p:ph type="title"/>)", R"(<a:bodyPr anchor="ctr"><a:normAutofit/></a:bodyPr>)",
                               "<a:lstStyle/><a:p><a:endParaRPr/></a:p>", kTitleBox) +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox);
  const std::string title = placeholder_with_body_pr("2", R"(<p:ph type="title"/>)",
                                                     R"(<a:bodyPr anchor="t"><a:noAutofit/></a:bodyPr>)",
                                                     text_body("Top"));
  Session session = open_on_dark_slide(
      deck_of({{"Title and Content", kContentTree}}, title, "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", master_tree));
  take(session, "slide_duplicate", R"({"slideId":"slide1"})");
  const json::Value shown = snapshot_deck(session);
  for (std::string_view key : {"anchor", "body", "style"}) {
    EXPECT_EQ(field(shown, 1, 0, key), field(shown, 0, 0, key)) << key;
  }
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  for (std::string_view key : {"anchor", "body", "style"}) {
    EXPECT_EQ(field(saved, 1, 0, key), field(shown, 1, 0, key)) << key;
  }
  EXPECT_EQ(json::to_compact(*saved.get("slides")->as_array().at(1).get("colorMap")),
            json::to_compact(*shown.get("slides")->as_array().at(1).get("colorMap")));
  expect_save_keeps_deck(session, "duplicate");
}


// A title on a slide with a dark colour map of its own, whose runs state
// black by value: moved onto a layout without a title, it keeps black, which
// the save states as it was (no theme colour the map would turn white).
TEST(LayoutSaveReopen, AColourStatedByValueStaysOnAnotherLayoutUnderTheSlidesMap) {
  const std::string black = R"(<a:rPr lang="en-US"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:rPr>)";
  const std::string body_only = placeholder_sp("3", R"(<p:ph idx="1"/>)");
  Session session = open_on_dark_slide(
      deck_of({{"Light", kContentTree}, {"Body", body_only}}, placeholder_sp("2", R"(<p:ph type="title"/>)",
                                                                           text_body("Title", black))));
  const json::Value before = snapshot_deck(session);
  ASSERT_EQ(field(before, 0, 0, "kind"), R"("text")");
  EXPECT_EQ(json::to_compact(*elements_of(before, 0).at(0).get("style")->get("color")), R"("#000000")");
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 1) + R"("})");
  const json::Value shown = snapshot_deck(session);
  EXPECT_EQ(json::to_compact(*elements_of(shown, 0).at(0).get("style")->get("color")), R"("#000000")")
      << json::to_compact(elements_of(shown, 0).at(0));
  expect_save_keeps_deck(session, "a title stated black on a layout without a title");
}

}  // namespace
}  // namespace slides::cli
