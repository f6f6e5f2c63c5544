// Text and shape outlines through edits, on small decks built here
// (theme_edit_fixtures.h), each saved and opened again: outlines cleared or
// rewritten read back as shown and keep what the model does not hold, and an
// outline without colour is read and kept through a font replacement.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "cli/theme_edit_fixtures.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::take;
using roundtrip::saved_package;
using roundtrip::session_of;
using theme_edits::text_box;
using theme_edits::one_theme_deck;
using theme_edits::outline_deck;
using theme_edits::Edit;

// Outlines: one cleared where the master's title style gives one reads back
// as none; one rewritten keeps what the model does not hold of it (the
// compound line, cap and join), on a text and on a shape.
TEST(ThemeEditsSave, OutlinesReadBackAsShownAndKeepWhatTheModelDoesNotHold) {
  const Edit edits[] = {
      {"text_outline", R"({"slideId":"slide1","elementId":"slide1-2","line":null})"},
      {"text_outline", R"({"slideId":"slide1","elementId":"slide1-4","line":null})"},
      {"text_outline", R"({"slideId":"slide1","elementId":"slide1-4","line":{"width":12700}})"},
      {"text_outline", R"({"slideId":"slide1","elementId":"slide1-4","line":{"color":null}})"},
      {"element_update", R"({"slideId":"slide1","elementId":"slide1-5","line":{"width":12700}})"},
  };
  for (const Edit& edit : edits) {
    const std::string trail = edit.op + " " + edit.params;
    Session session = session_of(outline_deck());
    take(session, edit.op, edit.params);
    expect_save_keeps_deck(session, trail);
  }
  for (const Edit& edit : {edits[2], edits[4]}) {
    SCOPED_TRACE(edit.params);
    Session session = session_of(outline_deck());
    take(session, edit.op, edit.params);
    const std::string slide = saved_package(session).parts.at("/ppt/slides/slide1.xml");
    EXPECT_NE(slide.find(R"(<a:ln w="12700" cap="rnd" cmpd="dbl">)"), std::string::npos) << slide;
    EXPECT_NE(slide.find(R"(<a:prstDash val="dash"/><a:round/></a:ln>)"), std::string::npos) << slide;
  }
}

// A run outline without a colour is an outline 9525 EMU wide that draws
// nothing: a text reads it as its outline, and a fonts_replace that rewrites
// the run keeps it as written.
TEST(ThemeEditsSave, AnOutlineWithoutColourIsReadAndKept) {
  for (const std::string outline : {"<a:ln><a:noFill/></a:ln>", R"(<a:ln w="9525"><a:noFill/></a:ln>)"}) {
    SCOPED_TRACE(outline);
    DeckFixture fixture = one_theme_deck();
    fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
        text_box(4, "Outlined", outline + R"(<a:latin typeface="Calibri"/>)"));
    Session session = session_of(fixture);
    const auto style = [&] { return std::get<model::TextElement>(session.document.deck->slides[0].elements[0]).style; };
    EXPECT_EQ(style().outline, (model::ShapeLine{std::nullopt, 9525, "solid"}));
    take(session, "fonts_replace", R"({"from":"Calibri","to":"Tahoma"})");
    EXPECT_EQ(style().fontFamily, "Tahoma");
    EXPECT_EQ(style().outline, (model::ShapeLine{std::nullopt, 9525, "solid"}));
    const std::string slide = saved_package(session).parts.at("/ppt/slides/slide1.xml");
    const size_t kept = slide.find(outline);
    ASSERT_NE(kept, std::string::npos) << slide;
    EXPECT_LT(kept, slide.find(R"(<a:latin typeface="Tahoma"/>)")) << slide;
    EXPECT_EQ(slide.find("Calibri"), std::string::npos) << slide;
    expect_save_keeps_deck(session, outline);
  }
}

// After a design, on a master without placeholders, a new layout whose title
// is removed and inserted again, and a slide added on it: the master's title
// style, whose outline the design leaves in the master's part, outlines the
// new title in the session as in the file.
TEST(ThemeEditsSave, ATitleOnADesignsNewLayoutShowsTheMastersTitleOutline) {
  DeckFixture fixture;
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] = pptx::testing::master_xml();
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:titleStyle/>",
                  R"(<p:titleStyle><a:lvl1pPr><a:defRPr sz="4400"><a:ln w="9525"><a:solidFill>)"
                  R"(<a:schemeClr val="accent2"/></a:solidFill></a:ln></a:defRPr></a:lvl1pPr></p:titleStyle>)");
  Session session = session_of(fixture);
  take(session, "theme_apply", R"({"themeId":"dark-gradient"})");
  const json::Value deck = roundtrip::snapshot_deck(session);
  const std::string first = deck.get("layouts")->as_array().front().get("id")->as_string();
  const json::Value inserted = take(session, "layout_insert", R"({"after":")" + first + R"("})");
  const std::string bare = inserted.get("layout")->get("id")->as_string();
  take(session, "placeholder_remove", R"({"layoutId":")" + bare + R"(","kind":"title"})");
  take(session, "placeholder_insert", R"({"layoutId":")" + bare + R"(","kind":"title"})");
  const json::Value added = take(session, "slide_add", R"({"layoutId":")" + bare + R"("})");
  const std::string shown = json::to_compact(added);
  EXPECT_NE(shown.find(R"("outline")"), std::string::npos) << shown.substr(0, 600);
  expect_save_keeps_deck(session, "a slide on a design's new layout");
}

// Letters filled with a gradient of theme colours (one darkened, one at a
// transparency), outlined in a darkened theme colour and shadowed in one, as
// WordArt is written, on a slide and on its layout: a theme change gives each
// the new theme's colour in the session as the file draws it, a second one
// again; new theme colours keep the markup, which states those theme colours.
// An outline set to another colour no longer follows the theme.
TEST(ThemeEditsSave, LettersFilledOutlinedAndShadowedInThemeColoursFollowTheTheme) {
  const std::string letters =
      R"(<a:ln w="9525"><a:solidFill><a:schemeClr val="tx2"><a:lumMod val="75000"/></a:schemeClr></a:solidFill>)"
      R"(</a:ln><a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0"><a:schemeClr val="accent1"/></a:gs>)"
      R"(<a:gs pos="50000"><a:schemeClr val="accent2"><a:lumMod val="75000"/></a:schemeClr></a:gs>)"
      R"(<a:gs pos="100000"><a:schemeClr val="bg2"><a:alpha val="80000"/></a:schemeClr></a:gs></a:gsLst>)"
      R"(<a:lin ang="2700000" scaled="1"/></a:gradFill><a:effectLst><a:outerShdw blurRad="38100" dist="19050" )"
      R"(dir="2700000"><a:schemeClr val="tx1"><a:lumMod val="50000"/></a:schemeClr></a:outerShdw></a:effectLst>)";
  const std::string box = text_box(7, "Warped words", letters);
  DeckFixture fixture = one_theme_deck();
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(box);
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", "</p:spTree>", box + "</p:spTree>");
  // A design rewrites the slide's texts, in the colours the session shows.
  struct Case {
    std::vector<Edit> steps;
    bool keeps_markup;
  };
  const Case cases[] = {
      {{{"theme_colors", R"({"colorsId":"office"})"}}, true},
      {{{"theme_colors", R"({"colorsId":"violet"})"}, {"theme_colors", R"({"colorsId":"green"})"}}, true},
      {{{"theme_apply", R"({"themeId":"ion"})"}}, false},
      {{{"text_outline", R"({"slideId":"slide1","elementId":"@id","line":{"color":"#FF0000"}})"},
        {"theme_colors", R"({"colorsId":"office"})"}},
       false},
  };
  Session opened = session_of(fixture);
  const model::TextElement read = std::get<model::TextElement>(opened.document.deck->slides[0].elements[0]);
  ASSERT_TRUE(read.style.gradient && read.style.outline);
  for (const Case& c : cases) {
    std::string trail;
    Session session = session_of(fixture);
    for (const Edit& edit : c.steps) {
      std::string params = edit.params;
      if (const size_t at = params.find("@id"); at != std::string::npos) params.replace(at, 3, read.id);
      take(session, edit.op, params);
      trail += edit.op + " " + edit.params + " ";
    }
    SCOPED_TRACE(trail);
    const auto& text = std::get<model::TextElement>(session.document.deck->slides[0].elements[0]);
    ASSERT_TRUE(text.style.gradient && text.style.outline && text.style.effects && text.style.effects->shadow);
    EXPECT_NE(text.style.gradient->gradient.stops[1].color, read.style.gradient->gradient.stops[1].color);
    EXPECT_NE(text.style.outline->color, read.style.outline->color);
    // An outline set in the session stays what it was set to, and is saved so.
    const bool set = c.steps.front().op == "text_outline";
    EXPECT_EQ(text.style.outline->color == "#FF0000", set);
    const std::string slide = saved_package(session).parts.at("/ppt/slides/slide1.xml");
    EXPECT_EQ(slide.find(letters) != std::string::npos, c.keeps_markup) << slide;
    EXPECT_EQ(slide.find(R"(<a:srgbClr val="FF0000"/>)") != std::string::npos, set) << slide;
    expect_save_keeps_deck(session, trail);
  }
}

// A gradient line draws its first stop's colour as the line's colour, whatever
// its style reference gives; a reference whose colour was that stop's is
// linked only while it still is. After a theme-wide edit the session shows
// the line's colour its markup reads back as: a fixed first stop stays (the
// link gone once the reference's colour differs), a first stop in a theme
// colour follows the new theme.
TEST(ThemeEditsSave, AGradientLineShowsItsFirstStopAfterAThemeEdit) {
  const auto gradient_line = [](int id, std::string_view first_stop) {
    return pptx::testing::placeholder_sp(
        std::to_string(id), "", "",
        "<p:spPr>" + theme_edits::box(0, 200000 * id) +
            R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:ln w="12700"><a:gradFill><a:gsLst><a:gs pos="0">)" +
            std::string(first_stop) +
            R"(</a:gs><a:gs pos="100000"><a:srgbClr val="FF0000"/></a:gs></a:gsLst><a:lin ang="5400000" scaled="0"/>)"
            R"(</a:gradFill></a:ln></p:spPr><p:style><a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef>)"
            R"(<a:fillRef idx="0"><a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/>)"
            R"(</a:effectRef><a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></p:style>)");
  };
  const Edit edits[] = {
      {"theme_colors", R"({"colorsId":"red-violet"})"},
      {"theme_apply", R"({"themeId":"crop"})"},
  };
  for (const Edit& edit : edits) {
    const std::string trail = edit.op + " " + edit.params;
    SCOPED_TRACE(trail);
    DeckFixture fixture = one_theme_deck();
    // The first colour is the theme's accent1, the reference's colour.
    fixture.parts["/ppt/slides/slide1.xml"] =
        theme_edits::slide_part("First title", gradient_line(20, R"(<a:srgbClr val="4472C4"/>)") +
                                                   gradient_line(21, R"(<a:schemeClr val="accent2"/>)"));
    Session session = session_of(fixture);
    take(session, edit.op, edit.params);
    for (const model::Element& element : session.document.deck->slides[0].elements) {
      const auto* shape = std::get_if<model::ShapeElement>(&element);
      if (shape == nullptr || !shape->lineGradient) continue;
      ASSERT_TRUE(shape->line);
      EXPECT_EQ(shape->line->color, shape->lineGradient->stops.front().color) << shape->id;
    }
    expect_save_keeps_deck(session, trail);
  }
}

}  // namespace
}  // namespace slides::cli
