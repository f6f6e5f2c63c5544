/*
 * Checks the DrawingML text that the outline, effect-list and geometry writers build from model
 * values. Most expectations compare the whole string, which pins attribute order, child order,
 * escaping and number scaling together; the others look for a prefix or a fragment. Two local
 * helpers serve these tests: one builds a shadow of a chosen kind, the other cuts the commands out
 * of a written path. A default MarkupPrefixes gives the usual a: prefix and no namespace
 * declarations.
 */
#include <gtest/gtest.h>

#include "markup_support.h"
#include "pptx/write/markup_line.h"

namespace slides::pptx::markup {
namespace {

TEST(MarkupLine, OutlinesWriteFillDashAndEnds) {
  MarkupPrefixes prefixes;
  // The value starts with its own space because it is placed straight after the tag name.
  prefixes.pending_declarations = R"( xmlns:a="urn:a")";
  model::ShapeLine none{std::nullopt, 9525, "solid"};
  model::ShapeGradient gradient{0.0, false, {}};
  LineLook with_gradient;
  // The look takes the gradient's address, so the gradient has to outlive the calls that use the
  // look.
  with_gradient.gradient = &gradient;
  // A line without a colour has no fill unless a gradient paints it; the dash
  // is written even when solid; only the top element carries the declarations.
  EXPECT_EQ(write_outline(prefixes, none, LineLook{}),
            R"(<a:ln xmlns:a="urn:a" w="9525"><a:noFill/><a:prstDash val="solid"/></a:ln>)");
  EXPECT_EQ(write_outline(prefixes, none, with_gradient),
            R"(<a:ln xmlns:a="urn:a" w="9525"><a:gradFill rotWithShape="1"><a:gsLst></a:gsLst><a:lin ang="0" scaled="0"/>)"
            R"(</a:gradFill><a:prstDash val="solid"/></a:ln>)");

  // With both a colour and a gradient set, the gradient wins and FF0000 appears nowhere in the
  // output.
  model::ShapeLine red{std::string("#FF0000"), 12700, "dash"};
  EXPECT_EQ(write_outline(MarkupPrefixes{}, red, with_gradient),
            R"(<a:ln w="12700"><a:gradFill rotWithShape="1"><a:gsLst></a:gsLst><a:lin ang="0" scaled="0"/></a:gradFill>)"
            R"(<a:prstDash val="dash"/></a:ln>)");

  model::ThemeColorRef theme{"accent1", {}, std::nullopt};
  model::LineEnd head{"triangle", "med", "lg"};
  model::LineEnd tail{"oval", "sm", "s\"m"};
  LineLook look;
  // Percentages are written in thousandths, so 50 becomes 50000.
  look.alpha = 50;
  look.theme = &theme;
  look.head = &head;
  look.tail = &tail;
  // The theme colour takes precedence over this literal green. A width of 0 is still written, and
  // the dash name is escaped.
  model::ShapeLine odd{std::string("#00FF00"), 0, "sys<Dot"};
  EXPECT_EQ(write_outline(MarkupPrefixes{}, odd, look),
            R"(<a:ln w="0"><a:solidFill><a:schemeClr val="accent1"><a:alpha val="50000"/></a:schemeClr></a:solidFill>)"
            R"(<a:prstDash val="sys&lt;Dot"/><a:headEnd type="triangle" w="med" len="lg"/>)"
            R"(<a:tailEnd type="oval" w="sm" len="s&quot;m"/></a:ln>)");
}

TEST(MarkupLine, TextOutlineEntriesLeaveOutTheSolidDash) {
  EXPECT_FALSE(write_line_entry(MarkupPrefixes{}, std::nullopt));
  // The hex colour loses its # and is upper-cased: #abcdef becomes ABCDEF.
  auto solid = write_line_entry(MarkupPrefixes{}, model::ShapeLine{std::string("#abcdef"), 6350, "solid"});
  ASSERT_TRUE(solid);
  EXPECT_EQ(solid->name, "ln");
  EXPECT_EQ(solid->markup, R"(<a:ln w="6350"><a:solidFill><a:srgbClr val="ABCDEF"/></a:solidFill></a:ln>)");
  auto dashed = write_line_entry(MarkupPrefixes{}, model::ShapeLine{std::nullopt, 100, "dot"});
  ASSERT_TRUE(dashed);
  EXPECT_EQ(dashed->markup, R"(<a:ln w="100"><a:noFill/><a:prstDash val="dot"/></a:ln>)");
}

// Scales and the preset number stay unset for the tests to fill in. Alpha 40 is written as 40000
// and direction 45 as 45 * 60000 = 2700000, while blur and distance go out unchanged.
model::ShapeShadow shadow(model::ShadowKind kind) {
  model::ShapeShadow s;
  s.kind = kind;
  s.color = "#000000";
  s.alpha = 40;
  s.blur = 50800;
  s.distance = 38100;
  s.direction = 45;
  return s;
}

TEST(MarkupLine, EffectListsWriteTheirChildrenInSchemaOrder) {
  EXPECT_EQ(write_effect_list(MarkupPrefixes{}, std::nullopt), "");
  // Present but empty effects still write a list, unlike absent ones: an empty effectLst states
  // that the shape has no effects.
  EXPECT_EQ(write_effect_list(MarkupPrefixes{}, model::ShapeEffects{}), "<a:effectLst></a:effectLst>");

  // The fields are set in the reverse of the expected order, so the order in the output must come
  // from the writer.
  model::ShapeEffects all;
  all.softEdges = model::ShapeSoftEdges{12700};
  all.reflection = model::ShapeReflection{50, 90, 6350, 0, std::nullopt};
  all.shadow = shadow(model::ShadowKind::Outer);
  // A colour name without # becomes a schemeClr; the shadow's #000000 becomes an srgbClr.
  all.glow = model::ShapeGlow{"accent1", 60, 63500};
  all.fillOverlay = model::FillOverlay{"mult", std::string("#FF0000"), std::nullopt, std::nullopt};
  EXPECT_EQ(write_effect_list(MarkupPrefixes{}, all),
            R"(<a:effectLst><a:fillOverlay blend="mult"><a:solidFill><a:srgbClr val="FF0000"></a:srgbClr></a:solidFill></a:fillOverlay>)"
            R"(<a:glow rad="63500"><a:schemeClr val="accent1"><a:alpha val="60000"/></a:schemeClr></a:glow>)"
            R"(<a:outerShdw blurRad="50800" dist="38100" dir="2700000" rotWithShape="0"><a:srgbClr val="000000"><a:alpha val="40000"/></a:srgbClr></a:outerShdw>)"
            R"(<a:reflection blurRad="6350" stA="50000" endA="300" endPos="90000" dist="0" dir="5400000" sy="-100000" algn="bl" rotWithShape="0"/>)"
            R"(<a:softEdge rad="12700"/></a:effectLst>)");
}

TEST(MarkupLine, ShadowsByKind) {
  model::ShapeShadow outer = shadow(model::ShadowKind::Outer);
  // A scale of 100 is the default and leaves no sx, while 50 is written as sy="50000".
  outer.scaleX = 100;
  outer.scaleY = 50;
  model::ShapeShadow inner = shadow(model::ShadowKind::Inner);
  // An inner shadow writes neither its scale nor rotWithShape.
  inner.scaleX = 20;
  model::ShapeShadow preset = shadow(model::ShadowKind::Preset);
  preset.preset = 3;
  // Without its number a preset shadow cannot be a prstShdw; it is written as
  // the outer shadow it otherwise describes.
  model::ShapeShadow numberless = shadow(model::ShadowKind::Preset);
  const std::pair<model::ShapeShadow, std::string> cases[] = {
      {outer, R"(<a:outerShdw blurRad="50800" dist="38100" dir="2700000" sy="50000" rotWithShape="0">)"},
      {inner, R"(<a:innerShdw blurRad="50800" dist="38100" dir="2700000">)"},
      {preset, R"(<a:prstShdw prst="shdw3" dist="38100" dir="2700000">)"},
      {numberless, R"(<a:outerShdw blurRad="50800" dist="38100" dir="2700000" rotWithShape="0">)"},
  };
  for (const auto& [s, start] : cases) {
    model::ShapeEffects effects;
    effects.shadow = s;
    const std::string markup = write_effect_list(MarkupPrefixes{}, effects);
    // Only the start tag is compared. substr stops at the end of a shorter string, so truncated
    // markup fails the comparison instead of throwing.
    EXPECT_EQ(markup.substr(0, std::string("<a:effectLst>").size() + start.size()), "<a:effectLst>" + start);
    EXPECT_EQ(markup.find("prstShdw prst=\"shdw\""), std::string::npos);
  }
}

TEST(MarkupLine, ReflectionDirections) {
  // Degrees are multiplied by 60000, so 270 gives 16200000. No direction means the same as 90,
  // straight down, and neither writes fadeDir. Vertical directions mirror through sy, horizontal
  // ones through sx, and the alignment corner changes with the direction.
  const std::pair<std::optional<int64_t>, std::string> cases[] = {
      {std::nullopt, R"(dir="5400000" sy="-100000" algn="bl")"},
      {90, R"(dir="5400000" sy="-100000" algn="bl")"},
      {0, R"(dir="0" fadeDir="0" sx="-100000" algn="tr")"},
      {270, R"(dir="16200000" fadeDir="16200000" sy="-100000" algn="tl")"},
      {180, R"(dir="10800000" fadeDir="10800000" sx="-100000" algn="tl")"},
  };
  for (const auto& [direction, attributes] : cases) {
    model::ShapeEffects effects;
    effects.reflection = model::ShapeReflection{0, 0, 0, 0, direction};
    EXPECT_NE(write_effect_list(MarkupPrefixes{}, effects).find(attributes), std::string::npos) << attributes;
  }
}

TEST(MarkupLine, PresetGeometryWritesItsAdjustValues) {
  const model::ShapeAdjust adjust[] = {{"adj", "val 5000"}, {"a&b", "val 1"}};
  EXPECT_EQ(write_geometry(MarkupPrefixes{}, "roundRect", adjust, {}),
            R"(<a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj" fmla="val 5000"/><a:gd name="a&amp;b" fmla="val 1"/></a:avLst></a:prstGeom>)");
  // Without adjust values avLst is still written, as a self-closing tag.
  EXPECT_EQ(write_geometry(MarkupPrefixes{}, "r\"ect", {}, {}), R"(<a:prstGeom prst="r&quot;ect"><a:avLst/></a:prstGeom>)");
}

// Returns what lies between the path's start and end tags. Both flags are true because a path that
// is filled and stroked has neither a fill nor a stroke attribute, which is the tag searched for
// here.
std::string path_body(std::string_view d) {
  const model::ShapePath paths[] = {{std::string(d), true, true}};
  const std::string markup = write_custom_geometry("a:", paths);
  const std::string open = R"(<a:path w="100000" h="100000">)";
  size_t from = markup.find(open) + open.size();
  return markup.substr(from, markup.find("</a:path>") - from);
}

TEST(MarkupLine, CustomGeometryReadsPathTexts) {
  // Coordinates are multiplied by 1000 and rounded, so 6.0005 becomes 6001 and 100 reaches the
  // edge of the 100000 box. A letter may touch its number. Further pairs after M repeat the
  // moveTo, where SVG would draw lines. A command short of coordinates is dropped, as "L 10"
  // shows. Lower-case m is not a move: its three tokens give three closes. In "Mx 5" the x counts
  // as coordinate 0.
  const std::pair<std::string, std::string> cases[] = {
      {"M 0 0 L 100 0 L 100 100 Z",
       R"(<a:moveTo><a:pt x="0" y="0"/></a:moveTo><a:lnTo><a:pt x="100000" y="0"/></a:lnTo>)"
       R"(<a:lnTo><a:pt x="100000" y="100000"/></a:lnTo><a:close/>)"},
      {"M0 0 100 100", R"(<a:moveTo><a:pt x="0" y="0"/></a:moveTo><a:moveTo><a:pt x="100000" y="100000"/></a:moveTo>)"},
      {"M 0 0 L 10", R"(<a:moveTo><a:pt x="0" y="0"/></a:moveTo>)"},
      {"m 0 0", "<a:close/><a:close/><a:close/>"},
      {"Mx 5", R"(<a:moveTo><a:pt x="0" y="5000"/></a:moveTo>)"},
      {"L 1 x 3 4", ""},
      {"Q 1 2 3 4 C 1 2 3 4 5 6.0005",
       R"(<a:quadBezTo><a:pt x="1000" y="2000"/><a:pt x="3000" y="4000"/></a:quadBezTo>)"
       R"(<a:cubicBezTo><a:pt x="1000" y="2000"/><a:pt x="3000" y="4000"/><a:pt x="5000" y="6001"/></a:cubicBezTo>)"},
      {"  ", ""},
  };
  for (const auto& [d, expected] : cases) EXPECT_EQ(path_body(d), expected) << d;
}

TEST(MarkupLine, CustomGeometryFrame) {
  EXPECT_EQ(write_custom_geometry("a:", {}),
            R"(<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:rect l="l" t="t" r="r" b="b"/><a:pathLst></a:pathLst></a:custGeom>)");
  // The first flag is the fill and the second the stroke; each writes an attribute only when it is
  // off.
  const model::ShapePath paths[] = {{"", false, true}, {"", true, false}};
  const std::string markup = write_custom_geometry("a:", paths);
  EXPECT_NE(markup.find(R"(<a:path w="100000" h="100000" fill="none"></a:path>)"), std::string::npos);
  EXPECT_NE(markup.find(R"(<a:path w="100000" h="100000" stroke="0"></a:path>)"), std::string::npos);
  // The preset name custGeom selects the path writer even though adjust values are set too. Twelve
  // characters are exactly the opening tag.
  model::ShapeElement shape;
  shape.preset = "custGeom";
  shape.paths = {{"M 0 0", true, true}};
  shape.adjust = {{"adj", "val 1"}};
  EXPECT_EQ(write_geometry(MarkupPrefixes{}, shape).substr(0, 12), "<a:custGeom>");
}

}  // namespace
}  // namespace slides::pptx::markup
