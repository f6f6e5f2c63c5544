// The text colours placeholders inherit across layout changes: a body added to
// a layout of a master without one and a body moved onto a shaded layout, on
// slides with a dark colour map of their own, and a title bound to no
// placeholder: the saved package must read back the colours the session shows.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::take;
using roundtrip::snapshot_deck;
using layout_reopen::kTitleBox;
using layout_reopen::kBodyBox;
using layout_reopen::text_body;
using layout_reopen::deck_of;
using layout_reopen::open;
using layout_reopen::saved_deck;
using layout_reopen::layout_id;
using layout_reopen::field;
using layout_reopen::expect_same_fields;
using layout_reopen::kContentTree;
using layout_reopen::open_on_dark_slide;

// A body placeholder added to a layout whose master has none shows on a slide
// with its own dark colour map the text colour that map gives, in the
// session as in the saved deck: with no placeholder to pass a look on, the
// master's text style and its text colour tx1 reach it through the slide's
// map, as they reach a placeholder bound to nothing.
TEST(LayoutSaveReopen, ABodyAddedToALayoutOfAMasterWithoutOneTakesTheSlidesColourMap) {
  const std::string master_tree = placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox);
  const std::string title = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Dark"));
  const std::string title_only = placeholder_sp("2", R"(<p:ph type="title"/>)");
  Session session = open_on_dark_slide(deck_of({{"Title Only", title_only}, {"Other", title_only}}, title,
                                                "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", master_tree));
  const json::Value before = snapshot_deck(session);
  const std::string other = layout_id(before, 1);
  take(session, "placeholder_insert",
       R"({"layoutId":")" + other +
           R"(","kind":"body","transform":{"x":838200,"y":1825625,"width":10515600,"height":4351338,"rotation":0}})");
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + other + R"("})");
  const json::Value shown = snapshot_deck(session);
  ASSERT_EQ(field(shown, 0, 1, "placeholder"), R"("body")");
  EXPECT_NE(field(shown, 0, 1, "style").find(R"("color":"#FFFFFF")"), std::string::npos) << field(shown, 0, 1, "style");
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(field(saved, 0, 1, "style"), field(shown, 0, 1, "style"));
  expect_save_keeps_deck(session, "a body added to a layout of a master without one");
}

// A body that shows its layout's colour through the slide's own dark map,
// moved onto a layout whose body passes on a shade of tx1, shows that shade
// through the map (of lt1 there), as the saved slide reads back; the body set
// a colour of its own keeps it.
TEST(LayoutSaveReopen, ABodyOnADarkSlideTakesTheNewLayoutsShadeThroughTheSlidesMap) {
  const std::string shade =
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="tx1"><a:lumMod val="50000"/>)"
      R"(</a:schemeClr></a:solidFill></a:defRPr></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr lang="en-US"/></a:p>)";
  const std::string shaded = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                             placeholder_sp("3", R"(<p:ph idx="1"/>)", shade, kBodyBox);
  const std::string own = R"(<a:rPr lang="en-US"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:rPr>)";
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Red", own)) +
                            placeholder_sp("3", R"(<p:ph idx="1"/>)", text_body("Body"));
  const std::string styles =
      R"(<p:titleStyle/><p:bodyStyle><a:lvl1pPr><a:defRPr sz="1800"><a:solidFill><a:schemeClr val="tx1"/>)"
      R"(</a:solidFill></a:defRPr></a:lvl1pPr></p:bodyStyle><p:otherStyle/>)";
  Session session = open_on_dark_slide(deck_of({{"Plain", kContentTree}, {"Shaded", shaded}}, slide, styles));
  const json::Value before = snapshot_deck(session);
  ASSERT_NE(field(before, 0, 1, "style").find(R"("color":"#FFFFFF")"), std::string::npos);
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 1) + R"("})");
  const json::Value shown = snapshot_deck(session);
  EXPECT_NE(field(shown, 0, 1, "style").find(R"("color":"#7F7F7F")"), std::string::npos) << field(shown, 0, 1, "style");
  EXPECT_NE(field(shown, 0, 0, "style").find(R"("color":"#FF0000")"), std::string::npos) << field(shown, 0, 0, "style");
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  expect_same_fields(shown, saved, {0, 1}, {"style", "runs"});
  expect_save_keeps_deck(session, "a body on a dark slide moved onto a shaded layout");
}

// A master without a title placeholder whose title style names lt1: a slide
// title left bound to no placeholder, by the removal of its layout's title or
// on a layout without one, shows the title style's colour, as the file draws it.
TEST(LayoutSaveReopen, ATitleBoundToNoPlaceholderShowsTheMastersTitleStyle) {
  const std::string master_tree = placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox);
  const std::string text_styles =
      R"(<p:titleStyle><a:lvl1pPr><a:defRPr sz="4400"><a:solidFill><a:schemeClr val="lt1"/></a:solidFill></a:defRPr></a:lvl1pPr></p:titleStyle>)"
      R"(<p:bodyStyle/><p:otherStyle/>)";
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title"), kTitleBox);
  const std::string with_title = placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox);
  const std::pair<std::string, std::string> edits[] = {
      {"placeholder_remove", R"({"layoutId":"slideLayout1","kind":"title"})"},
      {"slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})"},
  };
  for (const auto& [op, request_params] : edits) {
    Session session = open(deck_of({{"Title Only", with_title}, {"Blank", ""}}, slide, text_styles, master_tree));
    take(session, op, request_params);
    const std::string style = field(snapshot_deck(session), 0, 0, "style");
    EXPECT_NE(style.find(R"("color":"#FFFFFF")"), std::string::npos) << op << " " << style;
    expect_save_keeps_deck(session, op + " onto the master's title style");
  }
  // After a theme edit, the title style's theme colour is the new theme's.
  const std::string accent_styles =
      R"(<p:titleStyle><a:lvl1pPr><a:defRPr sz="4400"><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></a:defRPr></a:lvl1pPr></p:titleStyle>)"
      R"(<p:bodyStyle/><p:otherStyle/>)";
  std::string styles[2];
  for (int edited = 0; edited < 2; ++edited) {
    Session session = open(deck_of({{"Title Only", with_title}, {"Blank", ""}}, slide, accent_styles, master_tree));
    if (edited == 1) take(session, "theme_colors", R"({"colorsId":"green"})");
    take(session, "placeholder_remove", R"({"layoutId":"slideLayout1","kind":"title"})");
    styles[edited] = field(snapshot_deck(session), 0, 0, "style");
    expect_save_keeps_deck(session, edited == 1 ? "a theme edit, then the title bound to none" : "the title bound to none");
  }
  EXPECT_NE(styles[0], styles[1]);
}

// A title on a slide with a dark colour map of its own that shows a colour its
// layout's title states outright, the layout's title removed: it shows the
// master's title colour tx1 through the slide's map, as the saved slide
// reads back, not through the master's.
TEST(LayoutSaveReopen, ATitleOnADarkSlideLeftToTheMastersTitleShowsItThroughTheSlidesMap) {
  const std::string own_colour =
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:srgbClr val="2A1A00"/></a:solidFill></a:defRPr>)"
      R"(</a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr lang="en-US"/></a:p>)";
  const std::string layout = placeholder_sp("2", R"(<p:ph type="title"/>)", own_colour, kTitleBox);
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title"));
  const std::string styles =
      R"(<p:titleStyle><a:lvl1pPr><a:defRPr sz="4400"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill>)"
      R"(</a:defRPr></a:lvl1pPr></p:titleStyle><p:bodyStyle/><p:otherStyle/>)";
  Session session = open_on_dark_slide(deck_of({{"Title Only", layout}, {"Blank", ""}}, slide, styles));
  ASSERT_NE(field(snapshot_deck(session), 0, 0, "style").find(R"("color":"#2A1A00")"), std::string::npos);
  take(session, "placeholder_remove", R"({"layoutId":"slideLayout1","kind":"title"})");
  const std::string style = field(snapshot_deck(session), 0, 0, "style");
  EXPECT_NE(style.find(R"("color":"#FFFFFF")"), std::string::npos) << style;
  expect_save_keeps_deck(session, "a title on a dark slide left to the master's title");
}

}  // namespace
}  // namespace slides::cli
