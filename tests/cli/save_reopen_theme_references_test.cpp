// Looks that refer into the theme, drawn again when the design or its colours
// change: a gradient stop named by a scheme colour the colour map moves, and
// a line drawn through the theme's line styles where the theme read draws
// none. After each change the saved package must read back what the session
// shows.
#include <gtest/gtest.h>

#include <string>

#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::snapshot_deck;
using roundtrip::take;

// A rectangle of the slide with the p:spPr and p:style given.
std::string styled_shape(const std::string& id, const std::string& sp_pr, const std::string& style) {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + id + "\" name=\"Shape " + id +
         "\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"457200\" y=\"457200\"/>"
         "<a:ext cx=\"1828800\" cy=\"685800\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>" +
         sp_pr + "</p:spPr>" + style + "</p:sp>";
}

// The slide element of that id, as compact JSON of one of its fields ("-"
// where it has none).
std::string element_field(const json::Value& deck, const std::string& id, const std::string& key) {
  for (const json::Value& element : deck.get("slides")->as_array().at(0).get("elements")->as_array()) {
    if (element.get("id")->as_string() != id) continue;
    const json::Value* value = element.get(key);
    return value != nullptr ? json::to_compact(*value) : "-";
  }
  return "<no element>";
}

// Gradient stops in plain scheme colours, kept on a slide as slot names: a
// stop named bg1 shows lt1 under the light map, and the dark map of another
// design moves it to dk1, as a read of the saved slide names it; so for tx2
// and every design and colour scheme that follow.
TEST(ThemeReferencesSaveReopen, GradientStopsNamedThroughTheColourMapFollowANewMap) {
  DeckFixture fixture;
  fixture.replace("/ppt/slides/slide1.xml", "<p:grpSpPr/>",
                  "<p:grpSpPr/>" + styled_shape("2",
                                                "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"accent1\"/>"
                                                "</a:gs><a:gs pos=\"50000\"><a:schemeClr val=\"tx2\"/></a:gs>"
                                                "<a:gs pos=\"100000\"><a:schemeClr val=\"bg1\"><a:alpha val=\"21000\"/>"
                                                "</a:schemeClr></a:gs></a:gsLst><a:lin ang=\"5400000\" scaled=\"0\"/>"
                                                "</a:gradFill>",
                                                ""));
  Session session = roundtrip::session_of(fixture);
  const std::string read = element_field(snapshot_deck(session), "slide1-2", "gradient");
  EXPECT_NE(read.find(R"("color":"lt1")"), std::string::npos) << read;
  EXPECT_NE(read.find(R"("color":"dk2")"), std::string::npos) << read;
  const struct {
    const char* op;
    const char* params;
  } steps[] = {{"theme_apply", R"({"themeId":"berlin"})"},
               {"theme_colors", R"({"colorsId":"office"})"},
               {"theme_apply", R"({"themeId":"circuit"})"}};
  std::string trail;
  for (const auto& step : steps) {
    take(session, step.op, step.params);
    trail += std::string(step.op) + " " + step.params + "; ";
    expect_save_keeps_deck(session, trail);
  }
}

// A shape whose line comes through the theme's third line style, which the
// theme read draws with a transparency its line styles cannot carry (no line
// is read), takes the line that style draws in a new design, as a read of
// the saved slide does, and follows the design's colours after.
TEST(ThemeReferencesSaveReopen, LineReferencesTheThemeReadDrawsNoneOfDrawTheNewDesignsLine) {
  DeckFixture fixture;
  fixture.replace("/ppt/theme/theme1.xml",
                  R"(<a:ln w="19050"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>)",
                  R"(<a:ln w="19050"><a:solidFill><a:schemeClr val="phClr"><a:alpha val="50000"/></a:schemeClr>)"
                  R"(</a:solidFill></a:ln>)");
  const std::string style =
      R"(<p:style><a:lnRef idx="3"><a:schemeClr val="accent2"><a:lumMod val="75000"/></a:schemeClr></a:lnRef>)"
      R"(<a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/>)"
      R"(</a:effectRef><a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></p:style>)";
  fixture.replace("/ppt/slides/slide1.xml", "<p:grpSpPr/>",
                  "<p:grpSpPr/>" + styled_shape("2", "", style));
  Session session = roundtrip::session_of(fixture);
  const json::Value read = snapshot_deck(session);
  EXPECT_EQ(element_field(read, "slide1-2", "line"), "-");
  take(session, "theme_apply", R"({"themeId":"circuit"})");
  const json::Value applied = snapshot_deck(session);
  const std::string drawn = element_field(applied, "slide1-2", "line");
  EXPECT_NE(drawn, "-");
  EXPECT_NE(element_field(applied, "slide1-2", "lineTheme").find(R"("slot":"accent2")"), std::string::npos)
      << element_field(applied, "slide1-2", "lineTheme");
  expect_save_keeps_deck(session, "theme_apply circuit");
  take(session, "theme_colors", R"({"colorsId":"office"})");
  expect_save_keeps_deck(session, "theme_apply circuit; theme_colors office");
}

// A line that states a darkened text colour tx1 beside a line reference in
// the same darkened dk1, which tx1 gives under the map read: the line follows
// what it states, so a dark design, mapping tx1 to lt1, draws it light in the
// session as in the file.
TEST(ThemeReferencesSaveReopen, ALineStatingItsColourFollowsThatColourNotItsReference) {
  DeckFixture fixture;
  fixture.replace(
      "/ppt/slides/slide1.xml", "<p:grpSpPr/>",
      "<p:grpSpPr/>" +
          styled_shape("2", R"(<a:ln w="12700"><a:solidFill><a:schemeClr val="tx1"><a:lumMod val="75000"/></a:schemeClr>)"
                                    R"(</a:solidFill></a:ln>)",
                       R"(<p:style><a:lnRef idx="1"><a:schemeClr val="dk1"><a:lumMod val="75000"/></a:schemeClr>)"
                       R"(</a:lnRef><a:fillRef idx="1">)"
                       R"(<a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/>)"
                       R"(</a:effectRef><a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></p:style>)"));
  Session session = roundtrip::session_of(fixture);
  // No link to the reference's dk1 is shown: the line follows its own tx1.
  EXPECT_EQ(element_field(snapshot_deck(session), "slide1-2", "lineTheme"), "-");
  take(session, "theme_apply", R"({"themeId":"berlin"})");
  expect_save_keeps_deck(session, "theme_apply berlin");
}

// A line drawn in its style reference's colour, made see-through: the saved
// line states that colour with its opacity, which is still the reference's
// colour, so a read keeps the line linked to the reference as the session
// does; a design then moves it alike on both sides.
TEST(ThemeReferencesSaveReopen, ASeeThroughLineKeepsItsReferencesColour) {
  DeckFixture fixture;
  fixture.replace("/ppt/slides/slide1.xml", "<p:grpSpPr/>",
                  "<p:grpSpPr/>" + styled_shape("2", R"(<a:solidFill><a:schemeClr val="accent1"/></a:solidFill>)",
                                                R"(<p:style><a:lnRef idx="2"><a:schemeClr val="accent1">)"
                                                R"(<a:shade val="50000"/></a:schemeClr></a:lnRef><a:fillRef idx="1">)"
                                                R"(<a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0">)"
                                                R"(<a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor">)"
                                                R"(<a:schemeClr val="lt1"/></a:fontRef></p:style>)"));
  Session session = roundtrip::session_of(fixture);
  take(session, "shape_line_alpha", R"({"slideId":"slide1","elementId":"slide1-2","transparency":50})");
  expect_save_keeps_deck(session, "shape_line_alpha");
  take(session, "theme_apply", R"({"themeId":"berlin"})");
  expect_save_keeps_deck(session, "shape_line_alpha; theme_apply berlin");
}

}  // namespace
}  // namespace slides::cli
