/*
 * Pins the exact DrawingML text written for colours and for the fills built from them. The tests
 * climb from a single colour, through theme references, solid fills, gradients and pictures, to
 * the choice of one fill for a whole element. The same colour rules show through at each step, so
 * a change to how a colour is written will fail tests of the larger fills too. Comparisons are
 * mostly of whole strings, which makes attribute order, child order and the form of empty elements
 * part of what is held fixed.
 */
#include <gtest/gtest.h>

#include "../write/markup_support.h"
#include "pptx/markup/markup_color.h"

namespace slides::pptx::markup {
namespace {

// One colour text with its alpha in whole percent, and the element expected for the pair.
struct ColorCase {
  std::string color;
  int64_t alpha;
  std::string expected;
};

// Slot names match by case: "accent1" becomes a scheme colour, while "Accent1" falls through to
// srgbClr with its text kept. Hex texts lose their leading '#' signs and are put in capitals,
// three digits being doubled, so "#abc" gives AABBCC. Alpha is written in thousandths of a percent
// (99 gives 99000) and left out at 100 or above.
TEST(MarkupColor, ColourTextsBecomeSchemeOrRgbElements) {
  const ColorCase cases[] = {
      {"#abc", 100, R"(<a:srgbClr val="AABBCC"/>)"},
      {"#ff0000", 100, R"(<a:srgbClr val="FF0000"/>)"},
      {"accent1", 100, R"(<a:schemeClr val="accent1"/>)"},
      {"Accent1", 100, R"(<a:srgbClr val="Accent1"/>)"},
      {"##12", 100, R"(<a:srgbClr val="12"/>)"},
      {"#", 100, R"(<a:srgbClr val=""/>)"},
      {"accent1", 150, R"(<a:schemeClr val="accent1"/>)"},
      {"#112233", 99, R"(<a:srgbClr val="112233"><a:alpha val="99000"/></a:srgbClr>)"},
      {"dk2", 40, R"(<a:schemeClr val="dk2"><a:alpha val="40000"/></a:schemeClr>)"},
      // Texts that would break the part are escaped.
      {"\"/><evil a=\"", 100, R"(<a:srgbClr val="&quot;/&gt;&lt;evil a=&quot;"/>)"},
      {"a&b", 100, R"(<a:srgbClr val="a&amp;b"/>)"},
  };
  for (const ColorCase& c : cases) {
    EXPECT_EQ(write_color("a:", c.color, c.alpha), c.expected) << c.color;
    EXPECT_TRUE(testing::reads_as_xml(write_color("a:", c.color, c.alpha)));
  }
  // Unlike write_color, this form writes an open and close pair even with nothing inside, and it
  // leaves alpha out at 100 but not above: 120 gives 120000.
  EXPECT_EQ(write_color_with_alpha("a:", "#FF0000", 100), R"(<a:srgbClr val="FF0000"></a:srgbClr>)");
  EXPECT_EQ(write_color_with_alpha("a:", "lt1", 120), R"(<a:schemeClr val="lt1"><a:alpha val="120000"/></a:schemeClr>)");
}

TEST(MarkupColor, ThemeReferencesWriteTheirModifiersThenAlpha) {
  // A modifier name that cannot be an element name is left out rather than
  // breaking the part.
  model::ThemeColorRef ref{"accent2", {{"lumMod", 75000}, {"lum\"Off", 25000}, {"", 1}, {"satOff2", -5}}, std::nullopt};
  // Modifier values are written as they stand, while alpha is given in percent and scaled, 50 to
  // 50000. A digit inside a modifier name is allowed, so satOff2 stays; the name with a quote and
  // the empty name are dropped.
  const std::string written = write_theme_color_ref("a:", ref, 50);
  EXPECT_EQ(written,
            R"(<a:schemeClr val="accent2"><a:lumMod val="75000"/><a:satOff2 val="-5"/><a:alpha val="50000"/></a:schemeClr>)");
  EXPECT_TRUE(testing::reads_as_xml(written));
  // The third field, where set, is the name written in place of the first: dk1 goes out as tx1.
  model::ThemeColorRef mapped{"dk1", {}, std::string("tx1")};
  EXPECT_EQ(write_theme_color_ref("a:", mapped, 100), R"(<a:schemeClr val="tx1"/>)");
  // The colour name is an attribute value, so it is escaped and kept, where a bad modifier name is
  // dropped.
  model::ThemeColorRef odd{"a<b", {}, std::nullopt};
  EXPECT_EQ(write_theme_color_ref("a:", odd, 100), R"(<a:schemeClr val="a&lt;b"/>)");
}

TEST(MarkupColor, SolidFillsCarryThePendingDeclarations) {
  MarkupPrefixes prefixes;
  // The text starts with a space because it is placed straight after the element name. Only the
  // outermost element carries it.
  prefixes.pending_declarations = R"( xmlns:a="urn:a")";
  model::ThemeColorRef ref{"accent1", {}, std::nullopt};
  // Without a colour text the result is noFill, even though a theme reference and an alpha are
  // passed. With one, the reference takes the place of the text, so #00FF00 does not appear below.
  EXPECT_EQ(write_solid_fill(prefixes, std::nullopt, &ref, 50), R"(<a:noFill xmlns:a="urn:a"/>)");
  EXPECT_EQ(write_solid_fill(prefixes, std::string("#00FF00"), &ref, 50),
            R"(<a:solidFill xmlns:a="urn:a"><a:schemeClr val="accent1"><a:alpha val="50000"/></a:schemeClr></a:solidFill>)");
  EXPECT_EQ(write_solid_fill(MarkupPrefixes{}, std::string("#00FF00")),
            R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)");
}

TEST(MarkupColor, GradientsWriteStopsAndEitherAnAngleOrAPath) {
  // Angles are written in 60000ths of a degree, 45 giving 2700000, and stop positions in
  // thousandths of a percent, 33.3333 giving 33333.
  model::ShapeGradient gradient{45.0, true, {{0.0, "#FF0000", std::nullopt}, {33.3333, "accent1", 40}}};
  EXPECT_EQ(write_gradient_fill(MarkupPrefixes{}, gradient),
            R"(<a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs>)"
            R"(<a:gs pos="33333"><a:schemeClr val="accent1"><a:alpha val="40000"/></a:schemeClr></a:gs></a:gsLst>)"
            R"(<a:lin ang="2700000" scaled="1"/></a:gradFill>)");
  // A path replaces the a:lin element. Its edges are percentages in the order left, top, right,
  // bottom, and a zero edge is still written.
  model::GradientPath path{"ci\"rcle", 50.0, 50.0, 12.5, 0.0};
  EXPECT_EQ(write_gradient_fill(MarkupPrefixes{}, model::ShapeGradient{}, &path),
            R"(<a:gradFill rotWithShape="1"><a:gsLst></a:gsLst><a:path path="ci&quot;rcle">)"
            R"(<a:fillToRect l="50000" t="50000" r="12500" b="0"/></a:path></a:gradFill>)");
}

// A stop that follows a theme colour with modifiers keeps it as that scheme
// colour, its own transparency after the modifiers; a plain theme colour, a
// slot name or a stop without a link is written by its colour text.
TEST(MarkupColor, GradientStopsKeepTheThemeColourTheyFollow) {
  const model::ThemeColorRef shaded{"lt2", {model::ColorOp{"lumMod", 75000}}, "bg2"};
  const model::ThemeColorRef plain{"accent1", {}, std::nullopt};
  // The third stop links to the shaded lt2, but its own text is the slot name accent2, and that is
  // what gets written. The second has a link without modifiers, so its value 4472C4 is written and
  // not accent1.
  const std::vector<model::GradientStop> stops = {{0.0, "#BFBFBF", 50, model::ColorProvenance{shaded}},
                                                  {25.0, "#4472C4", std::nullopt, model::ColorProvenance{plain}},
                                                  {50.0, "accent2", std::nullopt, model::ColorProvenance{shaded}},
                                                  {100.0, "#123456", std::nullopt, {}}};
  EXPECT_EQ(write_gradient_stops("a:", stops),
            R"(<a:gs pos="0"><a:schemeClr val="bg2"><a:lumMod val="75000"/><a:alpha val="50000"/></a:schemeClr></a:gs>)"
            R"(<a:gs pos="25000"><a:srgbClr val="4472C4"/></a:gs>)"
            R"(<a:gs pos="50000"><a:schemeClr val="accent2"/></a:gs>)"
            R"(<a:gs pos="100000"><a:srgbClr val="123456"/></a:gs>)");
}

TEST(MarkupColor, RectanglesWriteOnlyTheirNonZeroEdges) {
  // No rectangle writes nothing, while one with four zero edges writes an empty element.
  EXPECT_EQ(write_fill_rect("a:", "fillRect", std::nullopt), "");
  EXPECT_EQ(write_fill_rect("a:", "fillRect", model::Crop{}), "<a:fillRect/>");
  EXPECT_EQ(write_src_rect("a:", model::Crop{0.1, 0, 0, 0}), R"(<a:srcRect l="10000"/>)");
  // Edges here are fractions, scaled by 100000. The last one comes to 0.4, rounds to zero and is
  // left out; the negative edge keeps its sign.
  EXPECT_EQ(write_src_rect("a:", model::Crop{0.25, 0, -0.1, 0.000004}), R"(<a:srcRect l="25000" r="-10000"/>)");
  EXPECT_EQ(write_duotone("a:", model::ColorPair{"#000", "accent1"}),
            R"(<a:duotone><a:srgbClr val="000000"/><a:schemeClr val="accent1"/></a:duotone>)");
}

TEST(MarkupColor, PictureFillsPlaceTheirPictureByStretchOrTile) {
  model::PictureFill stretched;
  // A picture alpha that is set is written even at 100, unlike the alpha of a colour.
  stretched.alpha = 100;
  stretched.crop = model::Crop{0, 0.5, 0, 0};
  stretched.stretch = model::Crop{};
  EXPECT_EQ(write_blip_fill(MarkupPrefixes{}, stretched, "rId7"),
            R"(<a:blipFill rotWithShape="1"><a:blip r:embed="rId7"><a:alphaModFix amt="100000"/></a:blip>)"
            R"(<a:srcRect t="50000"/><a:stretch><a:fillRect/></a:stretch></a:blipFill>)");
  model::PictureFill tiled;
  // Offsets go out unchanged and scales are percentages times 1000, so 50.5 gives 50500. The tile
  // stands in place of the stretch element.
  tiled.tile = model::PictureTile{10, -20, 50.5, 100.0, "xy", "tl"};
  tiled.duotone = model::ColorPair{"#FFFFFF", "#000000"};
  EXPECT_EQ(write_blip_fill(MarkupPrefixes{}, tiled, "r&1"),
            R"(<a:blipFill rotWithShape="1"><a:blip r:embed="r&amp;1"><a:duotone><a:srgbClr val="FFFFFF"/>)"
            R"(<a:srgbClr val="000000"/></a:duotone></a:blip><a:tile tx="10" ty="-20" sx="50500" sy="100000" flip="xy" algn="tl"/></a:blipFill>)");
  // With neither a stretch nor a tile set, an empty stretch element is still written.
  model::PictureFill plain;
  EXPECT_EQ(write_blip_fill(MarkupPrefixes{}, plain, "rId2"),
            R"(<a:blipFill rotWithShape="1"><a:blip r:embed="rId2"></a:blip><a:stretch></a:stretch></a:blipFill>)");
}

TEST(MarkupColor, ElementFillTakesPatternThenPictureThenGradientThenColour) {
  // One shape gathers fills without clearing the earlier ones, so each check shows which fill wins
  // over those already there.
  model::ShapeElement shape;
  EXPECT_EQ(write_element_fill(MarkupPrefixes{}, shape, std::nullopt), "<a:noFill/>");
  shape.fill = "#102030";
  shape.fillAlpha = 60;
  EXPECT_EQ(write_element_fill(MarkupPrefixes{}, shape, std::nullopt),
            R"(<a:solidFill><a:srgbClr val="102030"><a:alpha val="60000"/></a:srgbClr></a:solidFill>)");
  shape.gradient = model::BackgroundGradient{model::ShapeGradient{90.0, false, {}}, std::nullopt};
  EXPECT_EQ(write_element_fill(MarkupPrefixes{}, shape, std::nullopt),
            R"(<a:gradFill rotWithShape="1"><a:gsLst></a:gsLst><a:lin ang="5400000" scaled="0"/></a:gradFill>)");
  // A picture fill counts only when a relationship id is passed: without one the gradient is still
  // written.
  shape.pictureFill = model::PictureFill{};
  EXPECT_EQ(write_element_fill(MarkupPrefixes{}, shape, std::nullopt).substr(0, 10), "<a:gradFil");
  EXPECT_EQ(write_element_fill(MarkupPrefixes{}, shape, "rId3").substr(0, 10), "<a:blipFil");
  // The last two fields are the alphas of foreground and background, here unset and 30.
  shape.patternFill = model::PatternFill{"pct5", "#000000", "accent2", std::nullopt, 30};
  EXPECT_EQ(write_element_fill(MarkupPrefixes{}, shape, "rId3"),
            R"(<a:pattFill prst="pct5"><a:fgClr><a:srgbClr val="000000"/></a:fgClr>)"
            R"(<a:bgClr><a:schemeClr val="accent2"><a:alpha val="30000"/></a:schemeClr></a:bgClr></a:pattFill>)");
}

// A pattern colour read as a modified theme colour is written as that theme
// colour again (its alpha kept), so a later theme still moves it; one read by
// value, or a plain slot name, is written as it stands.
TEST(MarkupColor, APatternWritesTheThemeColoursItWasReadAs) {
  model::ShapeElement shape;
  shape.patternFill = model::PatternFill{"ltUpDiag", "#95B3D7", "#FFFFFF", 50, std::nullopt};
  // Index 0 is the foreground's link. The background has none set here, so it is written by value.
  shape.patternFill->provenance->colorThemes[0] =
      model::ThemeColorRef{"accent1", {{"lumMod", 60000}, {"lumOff", 40000}}, std::nullopt};
  EXPECT_EQ(write_element_fill(MarkupPrefixes{}, shape, std::nullopt),
            R"(<a:pattFill prst="ltUpDiag"><a:fgClr><a:schemeClr val="accent1"><a:lumMod val="60000"/>)"
            R"(<a:lumOff val="40000"/><a:alpha val="50000"/></a:schemeClr></a:fgClr>)"
            R"(<a:bgClr><a:srgbClr val="FFFFFF"/></a:bgClr></a:pattFill>)");
  // The foreground alpha of 50 is still set from above and applies to the slot name as well.
  shape.patternFill->foreground = "accent1";
  shape.patternFill->provenance->colorThemes[0] = model::ThemeColorRef{"accent1", {}, std::nullopt};
  EXPECT_EQ(write_element_fill(MarkupPrefixes{}, shape, std::nullopt),
            R"(<a:pattFill prst="ltUpDiag"><a:fgClr><a:schemeClr val="accent1"><a:alpha val="50000"/></a:schemeClr>)"
            R"(</a:fgClr><a:bgClr><a:srgbClr val="FFFFFF"/></a:bgClr></a:pattFill>)");
}

}  // namespace
}  // namespace slides::pptx::markup
