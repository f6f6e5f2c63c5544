// Fills, outlines and effects of shape properties read against a small theme.
#include <gtest/gtest.h>

#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "pptx/read/effects.h"
#include "fixture.h"
#include "pptx/read/outline.h"
#include "pptx/read/shape_fill.h"
#include "pptx/read/shape_text_defaults.h"
#include "shape_markup.h"
#include "pptx/read/shape_tree_parts.h"

namespace slides::pptx {
namespace {

using testing::markup;

// The context holds raw pointers to the theme, colour map and relationships stored beside it, so
// an object must stay where it was constructed: a copy's context would still point into the
// original. Tests build a fresh one where the notes are compared, because notes pile up across
// reads.
struct ThemeContext {
  drawingml::ParsedTheme theme;
  drawingml::ColorMap map = drawingml::default_color_map();
  // The two images cover both target modes. rId1 resolves to a media part, rId2 lies outside the
  // package, and an id such as rId9 finds no relationship; the picture cases below depend on these
  // three outcomes.
  std::vector<opc::Relationship> rels{{opc::TargetMode::Internal, "/ppt/media/image1.png", "rId1", "image"},
                                      {opc::TargetMode::External, "http://x/y.png", "rId2", "image"}};
  ReadContext context;
  LoadNotes notes;
  ThemeContext() {
    auto parsed = drawingml::parse_theme(testing::theme_xml());
    if (!parsed.ok()) ADD_FAILURE() << parsed.error().text();
    theme = std::move(parsed).value();
    context.owner_id = "slide1";
    context.theme = &theme;
    context.color_map = &map;
    context.relationships = &rels;
  }
  // Gives the kinds in the order the notes were added, duplicates included, so comparing the whole
  // vector also checks how many notes there were. Skipped notes are left out.
  std::vector<std::string> approximated() const {
    std::vector<std::string> kinds;
    for (const LoadNote& n : notes.approximated) kinds.push_back(n.kind);
    return kinds;
  }
};

TEST(ShapeFill, SolidGradientPatternAndGroupFills) {
  ThemeContext t;
  // The alpha is in thousandths of a percent, so 50000 reads as 50. The lower-case hex value comes
  // back in upper case with a leading #.
  auto solid = markup(R"(<p:spPr><a:solidFill><a:srgbClr val="ff0000"><a:alpha val="50000"/></a:srgbClr></a:solidFill></p:spPr>)");
  ShapeFillReading fill = read_shape_fill(t.context, solid.node(), {}, "S", t.notes);
  EXPECT_EQ(fill.fill, "#FF0000");
  EXPECT_EQ(fill.fillAlpha, 50);

  // The stops are written in reverse, position 100000 first. The reading must be in ascending
  // order, so stops[0] is the red one at 0. The fillToRect sides go from 50000 to 50 percent.
  auto gradient = markup(R"(<p:spPr><a:gradFill><a:gsLst><a:gs pos="100000"><a:srgbClr val="0000FF"/></a:gs><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs></a:gsLst><a:path path="circle"><a:fillToRect l="50000" t="50000" r="50000" b="50000"/></a:path></a:gradFill></p:spPr>)");
  fill = read_shape_fill(t.context, gradient.node(), {}, "G", t.notes);
  ASSERT_TRUE(fill.gradient);
  ASSERT_EQ(fill.gradient->gradient.stops.size(), 2u);
  EXPECT_EQ(fill.gradient->gradient.stops[0].position, 0.0);
  EXPECT_EQ(fill.gradient->gradient.stops[0].color, "#FF0000");
  EXPECT_EQ(fill.gradient->path, (model::GradientPath{"circle", 50, 50, 50, 50}));
  // A gradient leaves the plain colour empty, so a caller has to look at both fields to know
  // whether the shape is filled.
  EXPECT_FALSE(fill.fill);
  // The same gradient as a line loses its path.
  auto line = read_linear_gradient(t.context, gradient.node(), "outline", "G", t.notes);
  ASSERT_TRUE(line);
  // The markup has no a:lin element to give a direction, so the linear reading falls back to 90
  // degrees.
  EXPECT_EQ(line->angle, 90.0);
  // The one note belongs to the line reading, and its kind begins with the "outline" passed in.
  // The fill reading above kept the path and therefore added nothing.
  EXPECT_EQ(t.approximated(), std::vector<std::string>{"outline-gradient-path"});

  // The theme has no accent9, so the foreground cannot be resolved. One unusable colour drops the
  // whole pattern: the valid white background is not used as a solid fill instead.
  auto pattern = markup(R"(<p:spPr><a:pattFill prst="pct5"><a:fgClr><a:schemeClr val="accent9"/></a:fgClr><a:bgClr><a:srgbClr val="FFFFFF"/></a:bgClr></a:pattFill></p:spPr>)");
  ThemeContext t2;
  fill = read_shape_fill(t2.context, pattern.node(), {}, "P", t2.notes);
  EXPECT_FALSE(fill.patternFill);
  EXPECT_FALSE(fill.fill);
  EXPECT_EQ(t2.approximated(), std::vector<std::string>{"fill-pattFill"});
  // A text element keeps no pattern.
  auto good_pattern = markup(R"(<p:spPr><a:pattFill prst="pct5"><a:fgClr><a:srgbClr val="000000"/></a:fgClr><a:bgClr><a:srgbClr val="FFFFFF"/></a:bgClr></a:pattFill></p:spPr>)");
  ThemeContext t3;
  // The same markup goes through both readers with one set of notes. The shape reading keeps the
  // pattern silently, so the single note checked afterwards must come from the text element
  // reading.
  EXPECT_TRUE(read_shape_fill(t3.context, good_pattern.node(), {}, "P", t3.notes).patternFill);
  EXPECT_FALSE(read_text_element_fill(t3.context, good_pattern.node(), {}, "P", t3.notes).patternFill);
  EXPECT_EQ(t3.approximated(), std::vector<std::string>{"fill-pattFill"});

  // a:grpFill takes the fill of the enclosing group, which the reader finds by going up from the
  // shape's properties. The node passed in must therefore still sit inside its p:grpSp; a detached
  // p:spPr would have nothing to inherit.
  auto group = markup(R"(<p:grpSp><p:grpSpPr><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></p:grpSpPr><p:sp><p:spPr><a:grpFill/></p:spPr></p:sp></p:grpSp>)");
  opc::XmlNode sp_pr = group.node().last_element_child().first_element_child();
  EXPECT_EQ(read_shape_fill(t3.context, sp_pr, {}, "S", t3.notes).fill, "#FF0000");
  auto lone = markup(R"(<p:sp><p:spPr><a:grpFill/></p:spPr></p:sp>)");
  ThemeContext t4;
  // Outside a group there is no fill to inherit. That counts as a shape without fill, not as a
  // loss, so no note is written.
  ShapeFillReading empty = read_shape_fill(t4.context, lone.node().first_element_child(), {}, "S", t4.notes);
  EXPECT_FALSE(empty.fill);
  EXPECT_TRUE(t4.notes.approximated.empty());
}

// A pattern keeps the theme colours its two colours were written as (through
// the colour map: bg1 as lt1, written as bg1), and none for a colour by value.
TEST(ShapeFill, APatternKeepsTheThemeColoursOfItsColours) {
  ThemeContext t;
  auto pattern = markup(R"(<p:spPr><a:pattFill prst="ltUpDiag"><a:fgClr><a:schemeClr val="accent1"><a:lumMod val="60000"/>)"
                        R"(<a:lumOff val="40000"/></a:schemeClr></a:fgClr><a:bgClr><a:schemeClr val="bg1"/></a:bgClr></a:pattFill></p:spPr>)");
  ShapeFillReading fill = read_shape_fill(t.context, pattern.node(), {}, "P", t.notes);
  ASSERT_TRUE(fill.patternFill);
  // Index 0 belongs to the foreground colour and index 1 to the background. Each entry is optional
  // by itself.
  const auto& links = fill.patternFill->provenance->colorThemes;
  // The modifiers are kept in document order with their raw values, not worked into the colour.
  // The last member is empty because accent1 is already the slot's own name, with no alias such as
  // bg1 to remember.
  EXPECT_EQ(links[0], (model::ThemeColorRef{"accent1", {{"lumMod", 60000}, {"lumOff", 40000}}, std::nullopt}));
  ASSERT_TRUE(links[1]);
  EXPECT_EQ(links[1]->slot, "lt1");
  auto fixed = markup(R"(<p:spPr><a:pattFill prst="pct5"><a:fgClr><a:srgbClr val="000000"/></a:fgClr><a:bgClr>)"
                      R"(<a:schemeClr val="accent2"/></a:bgClr></a:pattFill></p:spPr>)");
  fill = read_shape_fill(t.context, fixed.node(), {}, "P", t.notes);
  ASSERT_TRUE(fill.patternFill);
  // The fixed black foreground has no link while the accent2 background beside it has one, so a
  // colour by value on one side must not clear the link of the other.
  EXPECT_FALSE(fill.patternFill->provenance->colorThemes[0]);
  EXPECT_TRUE(fill.patternFill->provenance->colorThemes[1]);
}

TEST(ShapeFill, StyleReferences) {
  struct Case {
    std::string style;
    std::optional<std::string> fill;
    std::vector<std::string> notes;
  };
  // Indexes 0 and 1000 stand for no fill and pass silently, although the reference carries a
  // colour. Index 1 picks the first fill style of the theme, which takes the reference's green.
  // Index 7 is beyond the theme's list, so the fill is lost and the note names the index.
  std::vector<Case> cases{
      {R"(<p:style><a:fillRef idx="0"><a:srgbClr val="FF0000"/></a:fillRef></p:style>)", std::nullopt, {}},
      {R"(<p:style><a:fillRef idx="1000"><a:srgbClr val="FF0000"/></a:fillRef></p:style>)", std::nullopt, {}},
      {R"(<p:style><a:fillRef idx="1"><a:srgbClr val="00FF00"/></a:fillRef></p:style>)", "#00FF00", {}},
      {R"(<p:style><a:fillRef idx="7"><a:srgbClr val="00FF00"/></a:fillRef></p:style>)", std::nullopt, {"fill-style-7"}},
  };
  for (const Case& c : cases) {
    ThemeContext t;
    // The empty p:spPr is needed: it leaves the fill open so that the style decides, and the
    // reader ignores the style when it gets no shape properties at all.
    auto m = markup("<p:sp><p:spPr/>" + c.style + "</p:sp>");
    opc::XmlNode sp_pr = m.node().first_element_child();
    EXPECT_EQ(read_shape_fill(t.context, sp_pr, sp_pr.next_element_sibling(), "S", t.notes).fill, c.fill) << c.style;
    EXPECT_EQ(t.approximated(), c.notes) << c.style;
  }
  // Without shape properties the reference is not consulted.
  ThemeContext t;
  // This is the reference that gives #00FF00 in the table above, so the missing fill can only come
  // from the null properties node.
  auto m = markup(R"(<p:style><a:fillRef idx="1"><a:srgbClr val="00FF00"/></a:fillRef></p:style>)");
  EXPECT_FALSE(read_shape_fill(t.context, {}, m.node(), "S", t.notes).fill);
}

// A shape's text takes its font from the style's fontRef: a theme font (major
// or minor) that stays linked to the theme, so that a theme change follows it;
// a typeface of the text's own is no theme font.
TEST(ShapeText, FontReferencesStayLinkedToTheTheme) {
  struct Case {
    std::string run_properties;
    std::optional<model::ThemeFontSlot> slot;
  };
  // Both cases share the same minor fontRef. The first run states nothing and keeps the link; the
  // second names Georgia, which must clear the inherited slot as well as replace the font.
  for (const Case& c : {Case{"<a:rPr/>", model::ThemeFontSlot::Minor},
                        Case{R"(<a:rPr><a:latin typeface="Georgia"/></a:rPr>)", std::nullopt}}) {
    ThemeContext t;
    auto m = markup(R"(<p:sp><p:style><a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></p:style>)"
                    R"(<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r>)" + c.run_properties +
                    "<a:t>Hi</a:t></a:r></a:p></p:txBody></p:sp>");
    const opc::XmlNode style = m.node().first_element_child();
    const opc::XmlNode body = style.next_element_sibling();
    // The template has to be read first: it turns the style's fontRef into a look, which the next
    // call then uses as the base of the runs.
    const model::TextRun look = shape_text_template(t.context, body, style, "S", t.notes);
    const std::vector<model::TextRun> runs = read_shape_text(t.context, body, look, "Hi", "slide1-2", t.notes);
    ASSERT_FALSE(runs.empty()) << c.run_properties;
    EXPECT_EQ(runs[0].fontTheme, c.slot) << c.run_properties;
    if (c.slot) {
      // A linked run carries the resolved typeface as well as the slot, so the name must agree
      // with the theme's minor font.
      EXPECT_EQ(runs[0].font, std::optional<std::string>(t.theme.fonts.minor));
    }
  }
}

TEST(ShapeFill, PictureFills) {
  struct Case {
    std::string blip;
    bool kept;
    std::vector<std::string> notes;
  };
  // An external target counts as linked whether it is named by r:link or by r:embed. A tile
  // aligned "center" drops the picture, since the format's word is "ctr". An effect such as
  // a:grayscl loses only itself: the picture stays and a note is added.
  std::vector<Case> cases{
      {R"(<a:blipFill><a:blip r:embed="rId1"/><a:stretch><a:fillRect/></a:stretch></a:blipFill>)", true, {}},
      {R"(<a:blipFill><a:blip r:embed="rId9"/></a:blipFill>)", false, {"fill-blipFill-without-media"}},
      {R"(<a:blipFill><a:blip r:link="rId2"/></a:blipFill>)", false, {"fill-blipFill-linked"}},
      {R"(<a:blipFill><a:blip r:embed="rId2"/></a:blipFill>)", false, {"fill-blipFill-linked"}},
      {R"(<a:blipFill><a:blip r:embed="rId1"/><a:tile algn="center"/></a:blipFill>)", false, {"fill-blipFill-tile"}},
      {R"(<a:blipFill><a:blip r:embed="rId1"><a:grayscl/></a:blip></a:blipFill>)", true, {"picture-fill-effect"}},
  };
  for (const Case& c : cases) {
    ThemeContext t;
    auto m = markup("<p:spPr>" + c.blip + "</p:spPr>");
    ShapeFillReading fill = read_shape_fill(t.context, m.node(), {}, "S", t.notes);
    EXPECT_EQ(fill.pictureFill.has_value(), c.kept) << c.blip;
    // The media id may be read only when the fill was kept; otherwise the optional is empty.
    if (c.kept) {
      EXPECT_EQ(fill.pictureFill->mediaId, "/ppt/media/image1.png");
    }
    EXPECT_EQ(t.approximated(), c.notes) << c.blip;
  }
  ThemeContext t;
  auto tiled = markup(R"(<p:spPr><a:blipFill><a:blip r:embed="rId1"><a:alphaModFix amt="40500"/></a:blip><a:srcRect l="10000"/><a:tile tx="5" sx="50000" flip="xy" algn="ctr"/></a:blipFill></p:spPr>)");
  ShapeFillReading fill = read_shape_fill(t.context, tiled.node(), {}, "S", t.notes);
  ASSERT_TRUE(fill.pictureFill);
  // Attributes left out take neutral values: no ty gives an offset of 0 and no sy gives a scale of
  // 100 percent. The sx of 50000 becomes 50.
  EXPECT_EQ(fill.pictureFill->tile, (model::PictureTile{5, 0, 50.0, 100.0, "xy", "ctr"}));
  EXPECT_FALSE(fill.pictureFill->stretch);
  // The crop is a fraction of the picture, not a percentage: 10000 thousandths of a percent is 10
  // percent, hence 0.1.
  EXPECT_EQ(fill.pictureFill->crop, (model::Crop{0.1, 0, 0, 0}));
  // An amount of 40500 is 40.5 percent and comes back as 40, not 41.
  EXPECT_EQ(fill.pictureFill->alpha, 40);
}

TEST(Outline, ExplicitThemeAndDefaultLines) {
  struct Case {
    std::string sp;
    std::optional<model::ShapeLine> line;
    std::vector<std::string> notes;
  };
  // The first line style of the theme is 6350 wide, so a result of 6350 in green shows that the
  // line came from this reference.
  const std::string ref1 = R"(<p:style><a:lnRef idx="1"><a:srgbClr val="00FF00"/></a:lnRef></p:style>)";
  // A line that states its fill, even a:noFill, hides the style reference and has the default
  // width 9525 when w is missing or 0. A line with only an unreadable width states nothing, so the
  // style's line is used whole. A dash that cannot be kept turns solid with a note, while a
  // pattern drops the line.
  std::vector<Case> cases{
      {R"(<p:spPr><a:ln w="12700"><a:solidFill><a:srgbClr val="1F4E79"/></a:solidFill></a:ln></p:spPr>)",
       model::ShapeLine{"#1F4E79", 12700, "solid"}, {}},
      {R"(<p:spPr><a:ln><a:noFill/></a:ln></p:spPr>)" + ref1, model::ShapeLine{std::nullopt, 9525, "solid"}, {}},
      {"<p:spPr/>" + ref1, model::ShapeLine{"#00FF00", 6350, "solid"}, {}},
      {R"(<p:spPr/><p:style><a:lnRef idx="0"/></p:style>)", std::nullopt, {}},
      {R"(<p:spPr/><p:style><a:lnRef idx="9"/></p:style>)", std::nullopt, {"outline-style"}},
      {R"(<p:spPr><a:ln w="0"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln></p:spPr>)",
       model::ShapeLine{"#000000", 9525, "solid"}, {}},
      {R"(<p:spPr><a:ln w="+12700"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln></p:spPr>)",
       model::ShapeLine{"#000000", 12700, "solid"}, {}},
      {R"(<p:spPr><a:ln w="abc"/></p:spPr>)" + ref1, model::ShapeLine{"#00FF00", 6350, "solid"}, {}},
      {R"(<p:spPr><a:ln><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:prstDash val="sysDashDot"/></a:ln></p:spPr>)",
       model::ShapeLine{"#000000", 9525, "solid"}, {"outline-dash"}},
      {R"(<p:spPr><a:ln><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:prstDash val="lgDashDotDot"/></a:ln></p:spPr>)",
       model::ShapeLine{"#000000", 9525, "lgDashDotDot"}, {}},
      {R"(<p:spPr><a:ln><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:custDash><a:ds d="1" sp="1"/></a:custDash></a:ln></p:spPr>)",
       model::ShapeLine{"#000000", 9525, "solid"}, {"outline-dash"}},
      {R"(<p:spPr><a:ln><a:pattFill prst="pct5"><a:fgClr><a:srgbClr val="000000"/></a:fgClr><a:bgClr><a:srgbClr val="FFFFFF"/></a:bgClr></a:pattFill></a:ln></p:spPr>)",
       std::nullopt, {"outline"}},
  };
  for (const Case& c : cases) {
    ThemeContext t;
    auto m = markup("<p:sp>" + c.sp + "</p:sp>");
    opc::XmlNode sp_pr = m.node().first_element_child();
    OutlineReading read = read_outline(t.context, sp_pr, sp_pr.next_element_sibling(), "S", t.notes);
    EXPECT_EQ(read.line, c.line) << c.sp;
    EXPECT_EQ(t.approximated(), c.notes) << c.sp;
  }
  ThemeContext t;
  auto gradient = markup(R"(<p:spPr><a:ln><a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs><a:gs pos="100000"><a:srgbClr val="0000FF"/></a:gs></a:gsLst></a:gradFill></a:ln></p:spPr>)");
  OutlineReading read = read_outline(t.context, gradient.node(), {}, "S", t.notes);
  ASSERT_TRUE(read.gradient);
  EXPECT_EQ(read.gradient->stops.size(), 2u);
  // Beside the gradient the reading still fills in a plain line, whose colour is that of the first
  // stop, so code that draws one colour has something to use.
  EXPECT_EQ(read.line->color, "#FF0000");
}

TEST(Outline, LineEnds) {
  auto m = markup(R"(<p:spPr><a:ln><a:headEnd type="arrow" w="lg"/><a:tailEnd type="none"/></a:ln></p:spPr>)");
  // The missing length is filled in as "med". The function is given the shape properties and finds
  // the a:ln inside them itself.
  EXPECT_EQ(read_line_end(m.node(), "headEnd"), (model::LineEnd{"arrow", "lg", "med"}));
  EXPECT_FALSE(read_line_end(m.node(), "tailEnd"));
  auto wide = markup(R"(<p:spPr><a:ln><a:headEnd type="oval" w="wide" len="sm"/></a:ln></p:spPr>)");
  // An unknown width such as "wide" falls back to "med" by itself; the valid length "sm" beside it
  // is kept.
  EXPECT_EQ(read_line_end(wide.node(), "headEnd"), (model::LineEnd{"oval", "med", "sm"}));
}

// The parsed markup lives only until this returns, so the effects handed back must own their
// values. Notes collect in the caller's context over repeated calls.
std::optional<model::ShapeEffects> effects_of(ThemeContext& t, const std::string& list) {
  auto m = markup("<p:spPr><a:effectLst>" + list + "</a:effectLst></p:spPr>");
  return read_effects(t.context, m.node(), std::nullopt, "S", t.notes);
}

TEST(Effects, ShadowsReflectionsGlowsAndNotes) {
  ThemeContext t;
  auto e = effects_of(t, R"(<a:outerShdw blurRad="50800" dist="38100" dir="2700000" algn="tl"><a:srgbClr val="000000"><a:alpha val="40000"/></a:srgbClr></a:outerShdw>)");
  ASSERT_TRUE(e && e->shadow);
  // Lengths stay in EMU, the alpha becomes whole percent (40000 to 40) and the direction whole
  // degrees: 2700000 / 60000 = 45.
  EXPECT_EQ(*e->shadow, (model::ShapeShadow{model::ShadowKind::Outer, std::nullopt, "#000000", 40, 50800, 38100, 45,
                                            std::nullopt, std::nullopt}));

  struct Case {
    std::string list;
    bool has_effects;
    std::vector<std::string> notes;
  };
  const std::string black = R"(<a:srgbClr val="000000"/>)";
  // A scale of 90000 is a whole 90 percent and is kept; 90500 is 90.5, so the shadow survives with
  // a note. An inner shadow has no scale, so even 100000 is noted. Preset numbers end at 20, so
  // shdw21 is dropped. A soft edge without a radius is still an effect.
  std::vector<Case> cases{
      {R"(<a:outerShdw sx="90000">)" + black + "</a:outerShdw>", true, {}},
      {R"(<a:outerShdw sx="90500">)" + black + "</a:outerShdw>", true, {"effects"}},
      {R"(<a:innerShdw sx="100000">)" + black + "</a:innerShdw>", true, {"effects"}},
      {R"(<a:prstShdw prst="shdw21">)" + black + "</a:prstShdw>", false, {"effects"}},
      {R"(<a:reflection dir="5400000" sy="100000"/>)", false, {"effects"}},
      {R"(<a:glow rad="10"><a:schemeClr val="accent9"/></a:glow>)", false, {"effect-color"}},
      {R"(<a:blur rad="10"/>)", false, {"effects"}},
      {R"(<a:fillOverlay blend="burn"><a:solidFill>)" + black + "</a:solidFill></a:fillOverlay>", false, {"effects"}},
      {R"(<a:softEdge/>)", true, {}},
  };
  for (const Case& c : cases) {
    ThemeContext tc;
    EXPECT_EQ(effects_of(tc, c.list).has_value(), c.has_effects) << c.list;
    EXPECT_EQ(tc.approximated(), c.notes) << c.list;
  }

  ThemeContext t2;
  // With two shadows in one list the preset one is the result. Its missing blur reads as 0.
  e = effects_of(t2, R"(<a:outerShdw sx="90500" dir="5430000">)" + black + R"(</a:outerShdw><a:prstShdw prst="shdw7" dist="3">)" + black + "</a:prstShdw>");
  ASSERT_TRUE(e && e->shadow);
  EXPECT_EQ(e->shadow->kind, model::ShadowKind::Preset);
  EXPECT_EQ(e->shadow->preset, 7);
  EXPECT_EQ(e->shadow->blur, 0);
  e = effects_of(t2, R"(<a:outerShdw dir="5430000">)" + black + "</a:outerShdw>");
  // 5430000 / 60000 is 90.5, which rounds up to 91.
  EXPECT_EQ(e->shadow->direction, 91);
  e = effects_of(t2, R"(<a:outerShdw dir="21600000"><a:srgbClr val="000000"><a:alpha val="150000"/></a:srgbClr></a:outerShdw>)");
  // A full turn of 21600000 is 360 degrees and wraps to 0. The alpha is not clamped: 150000 stays
  // 150.
  EXPECT_EQ(e->shadow->direction, 0);
  EXPECT_EQ(e->shadow->alpha, 150);
  e = effects_of(t2, R"(<a:reflection blurRad="6350" stA="52000" endPos="35000" dist="0" dir="5400000" sy="-100000" algn="bl" rotWithShape="0"/>)");
  // The usual downward direction, 5400000 or 90 degrees, is stored as no direction. The next case,
  // at 180 degrees, has to be stored.
  EXPECT_EQ(e->reflection, (model::ShapeReflection{52, 35, 6350, 0, std::nullopt}));
  e = effects_of(t2, R"(<a:reflection dir="10800000" sx="-100000" algn="bl" fadeDir="10800000"/>)");
  EXPECT_EQ(e->reflection->direction, 180);
  e = effects_of(t2, R"(<a:softEdge/>)");
  EXPECT_EQ(e->softEdges, model::ShapeSoftEdges{0});
}

TEST(Effects, ThreeDAndEffectStyleReferences) {
  ThemeContext t;
  auto shape = markup(R"(<p:spPr><a:scene3d/><a:sp3d/></p:spPr>)");
  EXPECT_FALSE(read_effects(t.context, shape.node(), std::nullopt, "S", t.notes));
  // The scene and the shape's 3-D properties together give one note, not two.
  EXPECT_EQ(t.approximated(), std::vector<std::string>{"shape-3d"});

  // The three styles tell themselves apart by their glow: none, 5 and 7. This document must
  // outlive the loop below, because the contexts keep nodes that point into it.
  auto styles = markup(R"(<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst><a:glow rad="5"><a:schemeClr val="phClr"/></a:glow></a:effectLst></a:effectStyle><a:effectStyle><a:effectLst><a:glow rad="7"><a:schemeClr val="phClr"/></a:glow></a:effectLst><a:scene3d/></a:effectStyle></a:effectStyleLst>)");
  struct Case {
    std::string sp;
    std::optional<int64_t> glow;
    std::vector<std::string> notes;
  };
  // An effect list of the shape's own wins even when empty, so index 2 does not bring in its glow
  // of 5. Indexes count from 1: index 3 takes the third style, with glow 7 and a 3-D note, and
  // index 4 is past the end and noted.
  std::vector<Case> cases{
      {R"(<p:spPr><a:effectLst/></p:spPr><p:style><a:effectRef idx="2"/></p:style>)", std::nullopt, {}},
      {R"(<p:spPr/><p:style><a:effectRef idx="0"/></p:style>)", std::nullopt, {}},
      {R"(<p:spPr/><p:style><a:effectRef idx="3"><a:srgbClr val="00FF00"/></a:effectRef></p:style>)", 7, {"shape-3d"}},
      {R"(<p:spPr/><p:style><a:effectRef idx="4"/></p:style>)", std::nullopt, {"effects"}},
  };
  for (const Case& c : cases) {
    ThemeContext tc;
    for (opc::XmlNode s : styles.node().element_children()) tc.context.theme_effect_styles.push_back(s);
    auto m = markup("<p:sp>" + c.sp + "</p:sp>");
    opc::XmlNode sp_pr = m.node().first_element_child();
    auto e = read_shape_effects(tc.context, sp_pr, sp_pr.next_element_sibling(), "S", tc.notes);
    EXPECT_EQ(e && e->glow ? std::optional<int64_t>(e->glow->radius) : std::nullopt, c.glow) << c.sp;
    if (c.glow) {
      EXPECT_EQ(e->glow->color, "#00FF00");
    }
    EXPECT_EQ(tc.approximated(), c.notes) << c.sp;
  }
}

}  // namespace
}  // namespace slides::pptx
