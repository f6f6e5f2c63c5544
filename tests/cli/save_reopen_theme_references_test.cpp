// Looks that refer into the theme, drawn again when the design or its colours
// change: a gradient stop named by a scheme colour the colour map moves, a
// line drawn through the theme's line styles where the theme read draws none,
// and fills and backgrounds drawn through the theme part's background fill
// styles (references from 1001 on). After each change the saved package must
// read back what the session shows.
#include <gtest/gtest.h>

#include <string>

#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"
#include "support/media_bytes.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using pptx::testing::layout_xml;
using pptx::testing::master_xml;
using pptx::testing::rels;
using pptx::testing::theme_xml;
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

// The p:style of a shape whose fill comes through fill style `fill_idx` in
// the colour given.
std::string fill_ref_style(int fill_idx, const std::string& color) {
  return "<p:style><a:lnRef idx=\"1\"><a:schemeClr val=\"accent1\"/></a:lnRef><a:fillRef idx=\"" +
         std::to_string(fill_idx) + "\">" + color +
         "</a:fillRef><a:effectRef idx=\"0\"><a:schemeClr val=\"accent1\"/></a:effectRef>"
         "<a:fontRef idx=\"minor\"><a:schemeClr val=\"lt1\"/></a:fontRef></p:style>";
}

// The fixture theme's background fill styles replaced by `styles`.
std::string theme_with_background_styles(const std::string& styles, std::string_view name = "Office") {
  std::string theme = theme_xml(name);
  const size_t from = theme.find("<a:bgFillStyleLst>");
  const size_t to = theme.find("</a:bgFillStyleLst>");
  return theme.substr(0, from) + "<a:bgFillStyleLst>" + styles + theme.substr(to);
}

// A path gradient and a linear one of two stops, the first the reference's
// colour lightened.
const std::string kCircleBackgroundStyle =
    R"(<a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:tint val="40000"/>)"
    R"(</a:schemeClr></a:gs><a:gs pos="100000"><a:schemeClr val="phClr"><a:shade val="20000"/></a:schemeClr></a:gs>)"
    R"(</a:gsLst><a:path path="circle"><a:fillToRect l="50000" t="-80000" r="50000" b="180000"/></a:path></a:gradFill>)";
const std::string kLinearBackgroundStyle =
    R"(<a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:tint val="80000"/>)"
    R"(</a:schemeClr></a:gs><a:gs pos="100000"><a:schemeClr val="phClr"><a:shade val="60000"/></a:schemeClr></a:gs>)"
    R"(</a:gsLst><a:lin ang="5400000" scaled="0"/></a:gradFill>)";
// A picture (of the theme part's relationship rId9): a shape drawn through it
// shows no fill.
const std::string kPictureBackgroundStyle =
    R"(<a:blipFill><a:blip r:embed="rId9"/><a:stretch><a:fillRect/></a:stretch></a:blipFill>)";

// A "Title and Content" layout with the shapes given.
std::string content_layout_xml(const std::string& tree) {
  std::string layout = layout_xml("Title and Content", tree);
  layout.replace(layout.find(R"(type="title")"), 12, R"(type="obj")");
  return layout;
}

// The element of that id on the layout of that id, as compact JSON of one of
// its fields ("-" where it has none).
std::string styled_layout_field(const json::Value& deck, const std::string& layout, const std::string& id,
                                const std::string& key) {
  for (const json::Value& candidate : deck.get("layouts")->as_array()) {
    if (candidate.get("id")->as_string() != layout) continue;
    if (id.empty()) {
      const json::Value* value = candidate.get(key);
      return value != nullptr ? json::to_compact(*value) : "-";
    }
    for (const json::Value& element : candidate.get("elements")->as_array()) {
      if (element.get("id")->as_string() != id) continue;
      const json::Value* value = element.get(key);
      return value != nullptr ? json::to_compact(*value) : "-";
    }
  }
  return "<no element>";
}

// Shapes of a layout and a slide filled through the theme's background fill
// styles (a list whose prefix its format scheme declares): a plain colour in
// the reference's colour darkened, a path gradient of it and a picture (no
// fill). A colour scheme and
// each design after it draw them from the theme part's list under the new
// colours, as a read of the saved deck draws them; the plain one and the
// gradient change with the colours.
TEST(ThemeReferencesSaveReopen, BackgroundStyleFillsFollowEachThemeChangeAsTheSavedPartDrawsThem) {
  DeckFixture fixture;
  std::string theme = theme_with_background_styles(
      R"(<a:solidFill><a:schemeClr val="phClr"><a:lumMod val="60000"/></a:schemeClr></a:solidFill>)" +
      kCircleBackgroundStyle + kPictureBackgroundStyle);
  const size_t list = theme.find("<a:bgFillStyleLst>");
  std::string styles = theme.substr(list, theme.find("</a:fmtScheme>") - list);
  for (size_t at = 0; (at = styles.find("a:", at)) != std::string::npos;) styles.replace(at, 2, "d:");
  theme = theme.substr(0, list) + styles + theme.substr(theme.find("</a:fmtScheme>"));
  fixture.parts["/ppt/theme/theme1.xml"] = theme;
  fixture.replace("/ppt/theme/theme1.xml", R"(<a:fmtScheme name="Office">)",
                  R"(<a:fmtScheme xmlns:d="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office">)");
  fixture.parts["/ppt/theme/_rels/theme1.xml.rels"] = rels({{"rId9", "image", "../media/image9.png"}});
  fixture.parts["/ppt/media/image9.png"] = slides::testing::png_bytes(2, 2);
  const std::string shapes = styled_shape("2", "", fill_ref_style(1001, R"(<a:schemeClr val="accent2"/>)")) +
                             styled_shape("3", "", fill_ref_style(1002, R"(<a:schemeClr val="accent4"/>)")) +
                             styled_shape("4", "", fill_ref_style(1003, R"(<a:schemeClr val="accent1"/>)"));
  fixture.replace("/ppt/slides/slide1.xml", "<p:grpSpPr/>", "<p:grpSpPr/>" + shapes);
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = content_layout_xml(shapes);
  Session session = roundtrip::session_of(fixture);
  const json::Value read = snapshot_deck(session);
  const std::string plain = element_field(read, "slide1-2", "fill");
  ASSERT_NE(plain, "-");
  EXPECT_NE(element_field(read, "slide1-3", "gradient").find("circle"), std::string::npos)
      << element_field(read, "slide1-3", "gradient");
  EXPECT_EQ(element_field(read, "slide1-4", "fill"), "null");

  take(session, "theme_colors", R"({"colorsId":"office"})");
  const json::Value recoloured = snapshot_deck(session);
  EXPECT_NE(element_field(recoloured, "slide1-2", "fill"), plain);
  EXPECT_NE(element_field(recoloured, "slide1-3", "gradient"), element_field(read, "slide1-3", "gradient"));
  EXPECT_NE(styled_layout_field(recoloured, "slideLayout1", "slideLayout1-2", "fill"),
            styled_layout_field(read, "slideLayout1", "slideLayout1-2", "fill"));
  expect_save_keeps_deck(session, "theme_colors office");
  std::string trail = "theme_colors office; ";
  for (const char* design : {"berlin", "circuit"}) {
    take(session, "theme_apply", std::string(R"({"themeId":")") + design + "\"}");
    trail += std::string("theme_apply ") + design + "; ";
    expect_save_keeps_deck(session, trail);
  }
}

// A second master on a theme part of its own, whose second background fill
// style is a linear gradient and whose third a picture it binds to none (a
// background drawn through it shows none),
// where the deck's theme draws a path gradient and a linear one. A design
// puts every master on the deck's theme part: a shape filled through the
// second style takes that theme's path gradient, with its rectangle and its
// stops in the reference's colour, and a layout's background drawn through
// the third its gradient; a title layout given the design's title background
// in place of its reference no longer draws through it. So a read of the
// saved deck draws them.
TEST(ThemeReferencesSaveReopen, StyleMatrixGradientsOfAnotherThemePartTakeTheDeckThemesAfterADesign) {
  DeckFixture fixture;
  fixture.parts["/ppt/theme/theme1.xml"] = theme_with_background_styles(
      R"(<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)" + kCircleBackgroundStyle + kLinearBackgroundStyle);
  fixture.parts["/ppt/theme/theme2.xml"] = theme_with_background_styles(
      R"(<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)" + kLinearBackgroundStyle +
          kPictureBackgroundStyle,
      "Second");
  fixture.replace("/ppt/presentation.xml", "</p:sldMasterIdLst>",
                  R"(<p:sldMasterId id="2147483660" r:id="rId7"/></p:sldMasterIdLst>)");
  fixture.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId7", "slideMaster", "slideMasters/slideMaster2.xml"}});
  std::string master = master_xml();
  master.replace(master.find(R"(r:id="rId1")"), 11, R"(r:id="rId1"/><p:sldLayoutId id="2147483662" r:id="rId3")");
  master.replace(master.find(R"(id="2147483649")"), 15, R"(id="2147483661")");
  fixture.parts["/ppt/slideMasters/slideMaster2.xml"] = master;
  fixture.parts["/ppt/slideMasters/_rels/slideMaster2.xml.rels"] =
      rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout2.xml"},
            {"rId2", "theme", "../theme/theme2.xml"},
            {"rId3", "slideLayout", "../slideLayouts/slideLayout3.xml"}});
  const std::string background_ref = R"(<p:bg><p:bgRef idx="1003"><a:schemeClr val="accent2"/></p:bgRef></p:bg>)";
  std::string title = layout_xml("Title Slide");
  title.insert(title.find("<p:spTree>"), background_ref);
  fixture.parts["/ppt/slideLayouts/slideLayout2.xml"] = title;
  std::string content =
      content_layout_xml(styled_shape("5", "", fill_ref_style(1002, R"(<a:schemeClr val="accent4"/>)")));
  content.insert(content.find("<p:spTree>"), R"(<p:bg><p:bgRef idx="1002"><a:schemeClr val="accent1"/></p:bgRef></p:bg>)");
  fixture.parts["/ppt/slideLayouts/slideLayout3.xml"] = content;
  for (const char* layout : {"slideLayout2", "slideLayout3"}) {
    fixture.parts[std::string("/ppt/slideLayouts/_rels/") + layout + ".xml.rels"] =
        rels({{"rId1", "slideMaster", "../slideMasters/slideMaster2.xml"}});
  }
  Session session = roundtrip::session_of(fixture);
  const json::Value read = snapshot_deck(session);
  EXPECT_EQ(styled_layout_field(read, "slideLayout3", "slideLayout3-5", "gradient").find("circle"), std::string::npos);
  EXPECT_EQ(styled_layout_field(read, "slideLayout2", "", "background"), "-");

  take(session, "theme_apply", R"({"themeId":"circuit"})");
  const json::Value applied = snapshot_deck(session);
  const std::string gradient = styled_layout_field(applied, "slideLayout3", "slideLayout3-5", "gradient");
  EXPECT_NE(gradient.find("circle"), std::string::npos) << gradient;
  EXPECT_NE(gradient.find(R"("top":-80)"), std::string::npos) << gradient;
  expect_save_keeps_deck(session, "theme_apply circuit");
  take(session, "theme_colors", R"({"colorsId":"office"})");
  expect_save_keeps_deck(session, "theme_apply circuit; theme_colors office");
}

}  // namespace
}  // namespace slides::cli
