// The record of what shapes take through their style references, and the
// same looks taken afresh from another theme.
#include "pptx/read/style_sources.h"

#include <gtest/gtest.h>

#include "drawingml/theme.h"
#include "opc/xml.h"
#include "fixture.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape.h"
#include "pptx/read/shape_tree_services.h"
#include "shape_markup.h"

namespace slides::pptx {
namespace {

using testing::markup;

// A colour without a name of its own stands for the colour the style reference passes in, and ops
// are the modifiers applied to that colour.
model::StyleColor placeholder(std::vector<model::StyleColorOp> ops = {}) { return {std::nullopt, std::move(ops), {}}; }

// accent1 is set after the parsed colours are copied, which would otherwise overwrite it. The
// theme is put together in memory and not read from a part, which the last test relies on to see
// the default background fills.
model::Theme theme_with(std::string_view accent1, model::ThemeFormats formats) {
  model::Theme theme;
  auto parsed = drawingml::parse_theme(testing::theme_xml());
  if (parsed.ok()) theme.colors = parsed.value().colors;
  theme.colors.accent1 = std::string(accent1);
  theme.formats = std::move(formats);
  return theme;
}

// Stop positions are percentages from 0 to 100, while modifier amounts are in thousandths of a
// percent as in the markup, so a tint of 50000 is 50%.
model::ThemeFillGradient two_stops(double angle) {
  return {angle, false, std::nullopt,
          {{0.0, placeholder({{"tint", 50000}})}, {100.0, placeholder({{"shade", 80000}})}}};
}

// The alpha here is a whole percentage, unlike the modifiers: 35 matches an alpha of 35000 in the
// markup.
model::StyleColor translucent(int64_t alpha) { return {std::nullopt, {}, alpha}; }

// Two designs whose lists differ in every entry the shapes below name; each
// effect style also as the markup written for it.
model::Theme first_theme() {
  model::ThemeEffectStyle shadow;
  shadow.shadow = model::ThemeShadow{"outer", 40000, 23000, 90.0, translucent(35)};
  return theme_with("#4472C4", {{model::ThemeFillSolid{placeholder()}, two_stops(90.0),
                                 model::ThemeFillSolid{{"#112233", {}, {}}}},
                                {{9525, "solid", placeholder()}, {19050, "dash", placeholder({{"shade", 50000}})},
                                 {25400, "solid", std::nullopt}},
                                {shadow}});
}
// This must say the same as the shadow in first_theme(): reading takes effects from this markup,
// whereas restyling takes them from the model theme. A dir of 5400000 is the 90 degrees given
// there. If the two drift apart, restyled and freshly read shapes no longer match.
const std::string kFirstEffects =
    R"(<a:effectStyle><a:effectLst><a:outerShdw blurRad="40000" dist="23000" dir="5400000" rotWithShape="0"><a:schemeClr val="phClr"><a:alpha val="35000"/></a:schemeClr></a:outerShdw></a:effectLst></a:effectStyle>)";

// Entries at the same position differ in kind as well as in value: fill 1 goes from solid to
// gradient, and fill 2 from gradient to none. Restyling therefore has to remove looks and add new
// ones, not just swap colours.
model::Theme second_theme() {
  model::ThemeEffectStyle glow;
  glow.glow = model::ThemeGlow{63500, translucent(40)};
  glow.softEdges = model::ShapeSoftEdges{12700};
  return theme_with("#C00000", {{two_stops(45.0), model::ThemeFillNone{}, model::ThemeFillSolid{placeholder()}},
                                {{12700, "sysDot", placeholder({{"lumMod", 75000}})}, {6350, "solid", std::nullopt},
                                 {38100, "lgDash", placeholder()}},
                                {glow}});
}
// The counterpart of the glow and soft edge in second_theme(), to be kept in step with them in the
// same way.
const std::string kSecondEffects =
    R"(<a:effectStyle><a:effectLst><a:glow rad="63500"><a:schemeClr val="phClr"><a:alpha val="40000"/></a:schemeClr></a:glow><a:softEdge rad="12700"/></a:effectLst></a:effectStyle>)";

// The style element is written even when style is empty, so a shape "without references" here has
// an empty p:style rather than none.
std::string shape(std::string_view sp_pr, std::string_view style) {
  return R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Shape 4"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>)" +
         std::string(sp_pr) + "<p:style>" + std::string(style) + "</p:style></p:sp>";
}

// Ends right after the preset geometry, so that a test can append a fill, an outline and effects
// in the order the schema expects.
const std::string kGeometry = R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="100" cy="100"/></a:xfrm><a:prstGeom prst="ellipse"/>)";

// Read as on a slide (`keep_slots`: a plain theme colour stays its slot's
// name) or, without, as on a layout or master.
model::ShapeElement read_under(const model::Theme& theme, const std::string& effects, const std::string& markup_text,
                               bool keep_slots = true) {
  testing::SlideContext c;
  c.theme = parsed_theme_of(theme);
  c.context.keep_slots = keep_slots;
  // The effect styles reach the context as markup nodes, apart from the parsed theme. They belong
  // to this document, so it has to stay in scope until the shape has been read.
  auto styles = markup("<a:effectStyleLst>" + effects + "</a:effectStyleLst>");
  for (opc::XmlNode style : styles.node().element_children()) c.context.theme_effect_styles.push_back(style);
  auto m = markup(markup_text);
  std::vector<model::Element> out;
  LoadNotes notes;
  read_shape_with(c.context, {}, m.node(), std::nullopt, std::nullopt, out, notes);
  // These are EXPECT checks because ASSERT needs a function that returns void. On a failure an
  // empty element goes back, so the caller carries on and the markup is shown in the message.
  EXPECT_EQ(out.size(), 1U);
  const auto* element = out.empty() ? nullptr : std::get_if<model::ShapeElement>(&out.front());
  EXPECT_NE(element, nullptr) << markup_text;
  return element != nullptr ? *element : model::ShapeElement{};
}

// idx counts from 1, as in the markup, and slot names the colour that replaces the placeholder
// colour inside the chosen entry.
model::StyleReference reference(int64_t idx, std::string_view slot, std::vector<model::StyleColorOp> ops = {}) {
  return {idx, model::StyleColor{std::string(slot), std::move(ops), {}}};
}

// sources is what the reader should record for this shape: which references it used and which
// parts of the line came through them.
struct Case {
  std::string sp_pr;
  std::string style;
  model::ThemeLookSources sources;
};

std::vector<Case> cases() {
  const std::string refs = R"(<a:lnRef idx="2"><a:schemeClr val="accent2"/></a:lnRef>)"
                           R"(<a:fillRef idx="2"><a:schemeClr val="accent1"/></a:fillRef>)"
                           R"(<a:effectRef idx="1"><a:schemeClr val="accent1"><a:shade val="9000"/></a:schemeClr></a:effectRef>)";
  // The first shape states no looks of its own, so the fill, the effects and all three parts of
  // the line come through the references. The modifier on the effect colour is recorded along with
  // its slot.
  model::ThemeLookSources all;
  all.fill = reference(2, "accent1");
  all.line = reference(2, "accent2");
  all.lineColor = all.lineWidth = all.lineDash = true;
  all.effects = reference(1, "accent1", {{"shade", 9000}});
  // The fill and effect references are present in this shape's style but go unrecorded: its own
  // solid fill overrides one, and its empty effectLst counts as stated effects and overrides the
  // other.
  model::ThemeLookSources width_only;
  width_only.line = reference(1, "accent1");
  width_only.lineWidth = true;
  // The outline states a width of 3175 and a dash but no paint, so just its colour comes from the
  // line reference. The fill is not stated at all and comes from entry 3.
  model::ThemeLookSources colour_and_fill;
  colour_and_fill.fill = reference(3, "accent1");
  colour_and_fill.line = reference(2, "accent1");
  colour_and_fill.lineColor = true;
  // The gradient supplies the outline's paint, so lineColor stays false although the reference
  // names a colour.
  model::ThemeLookSources gradient_line;
  gradient_line.line = reference(2, "accent1");
  gradient_line.lineWidth = gradient_line.lineDash = true;
  return {
      {"<p:spPr>" + kGeometry + "</p:spPr>", refs, all},
      // A gradient outline of its own: the width and dash come from the theme line.
      {"<p:spPr>" + kGeometry +
           R"(<a:ln><a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs><a:gs pos="100000">)"
           R"(<a:srgbClr val="0000FF"/></a:gs></a:gsLst><a:lin ang="5400000" scaled="0"/></a:gradFill></a:ln></p:spPr>)",
       R"(<a:lnRef idx="2"><a:schemeClr val="accent1"/></a:lnRef>)", gradient_line},
      // Own fill, line colour and dash: only the width comes from the theme line.
      {"<p:spPr>" + kGeometry +
           R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill><a:ln><a:solidFill><a:srgbClr val="0000FF"/></a:solidFill><a:prstDash val="dot"/></a:ln><a:effectLst/></p:spPr>)",
       R"(<a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="1"><a:schemeClr val="accent1"/></a:effectRef>)",
       width_only},
      {"<p:spPr>" + kGeometry + R"(<a:ln w="3175"><a:prstDash val="dash"/></a:ln></p:spPr>)",
       R"(<a:lnRef idx="2"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="3"><a:schemeClr val="accent1"/></a:fillRef>)",
       colour_and_fill},
  };
}

TEST(StyleSources, ReaderRecordsWhatCameThroughTheReferences) {
  for (const Case& c : cases()) {
    const model::ShapeElement read = read_under(first_theme(), kFirstEffects, shape(c.sp_pr, c.style));
    EXPECT_EQ(read.provenance->themeLooks, c.sources) << c.sp_pr;
  }
  const model::ShapeElement plain = read_under(first_theme(), kFirstEffects, shape("<p:spPr>" + kGeometry + "</p:spPr>", ""));
  // With no references, the record equals a default one: no fill, line or effects and every flag
  // false.
  EXPECT_EQ(plain.provenance->themeLooks, model::ThemeLookSources{});
}

// Taking the looks afresh from the second theme gives exactly what reading the
// same markup under the second theme gives.
TEST(StyleSources, RestylingFollowsTheNewThemeAsTheReaderDoes) {
  const StyleTheme first = style_theme_of(first_theme());
  const StyleTheme second = style_theme_of(second_theme());
  for (const Case& c : cases()) {
    model::ShapeElement restyled = read_under(first_theme(), kFirstEffects, shape(c.sp_pr, c.style));
    const model::ShapeElement expected = read_under(second_theme(), kSecondEffects, shape(c.sp_pr, c.style));
    // Without this check a restyle that changed nothing could pass, if both themes happened to
    // give the shape the same looks.
    ASSERT_NE(restyled, expected) << "the themes must give other looks: " << c.sp_pr;
    const model::ThemeLookSources& sources = restyled.provenance->themeLooks;
    // The looks are worked out twice from the same record, under the old theme and under the new
    // one. The old set tells which of the element's present looks still come from the theme, and
    // the new set supplies their replacements. sources points into the element being changed, but
    // both sets are worked out before restyle_element starts.
    restyle_element(restyled, styled_looks(sources, first, {}, true), styled_looks(sources, second, {}, true));
    EXPECT_EQ(restyled, expected) << c.sp_pr;
  }
}

TEST(StyleSources, LooksEditedSinceTheReadStay) {
  const Case c = cases().front();
  model::ShapeElement edited = read_under(first_theme(), kFirstEffects, shape(c.sp_pr, c.style));
  edited.gradient.reset();
  edited.fill = "#ABCDEF";
  edited.line->width = 1;
  const model::ThemeLookSources& sources = edited.provenance->themeLooks;
  restyle_element(edited, styled_looks(sources, style_theme_of(first_theme()), {}, true),
                  styled_looks(sources, style_theme_of(second_theme()), {}, true));
  const model::ShapeElement expected = read_under(second_theme(), kSecondEffects, shape(c.sp_pr, c.style));
  EXPECT_EQ(edited.fill, "#ABCDEF");
  EXPECT_FALSE(edited.gradient);
  EXPECT_EQ(edited.line->width, 1);
  // Edits count part by part: the changed width does not hold back the colour and dash of the same
  // line, which still match the old theme and so follow the new one.
  EXPECT_EQ(edited.line->color, expected.line->color);
  EXPECT_EQ(edited.line->dash, expected.line->dash);
}

// The last field holds the name a colour was written with where that differs from its slot, as for
// tx1, which maps to dk1. It is empty here because these names are slots already.
model::ThemeColorRef slot_ref(std::string_view slot, std::vector<model::ColorOp> ops = {}) {
  return {std::string(slot), std::move(ops), std::nullopt};
}

// A theme link is the slot and modifiers a colour was written with, less its
// transparency, and holds only where working it out gives the colour shown;
// a theme colour written in small letters works out in capitals.
TEST(StyleSources, ThemeLinksLeaveOutTransparencyAndWorkOutInCapitals) {
  model::ThemeColors colors = first_theme().colors;
  // Small letters on purpose: the rows below expect the worked-out colour in capitals, whatever
  // the theme holds.
  colors.accent1 = "#4f81bd";
  const drawingml::ColorMap map = drawingml::default_color_map();
  auto with = [](std::string name, std::vector<drawingml::ColorModifier> modifiers) {
    drawingml::Color color = drawingml::scheme_color(std::move(name));
    color.modifiers = std::move(modifiers);
    return color;
  };
  struct LinkCase {
    drawingml::Color color;
    std::string shown;
    std::optional<model::ThemeColorRef> link;
  };
  const std::string dark = *resolve_theme_color_ref(slot_ref("accent1", {{"lumMod", 50000}}), colors);
  // The shown colour is compared exactly, so "#4f81bd" gets no link although it is the same
  // colour. An alpha is dropped from the link and does not prevent it. In the fifth row the
  // modifier gives the dark colour, not the one shown, so there is no link. phClr names no slot of
  // the theme and never links here.
  const std::vector<LinkCase> cases = {
      {with("accent1", {}), "#4F81BD", slot_ref("accent1")},
      {with("accent1", {}), "#4f81bd", std::nullopt},
      {with("accent1", {{"alpha", 40000}}), "#4F81BD", slot_ref("accent1")},
      {with("accent1", {{"alpha", 40000}, {"lumMod", 50000}}), dark, slot_ref("accent1", {{"lumMod", 50000}})},
      {with("accent1", {{"lumMod", 50000}}), "#4F81BD", std::nullopt},
      {with("tx1", {}), colors.dk1, model::ThemeColorRef{"dk1", {}, "tx1"}},
      {with("phClr", {}), "#4F81BD", std::nullopt},
  };
  // Makes sure the 50% lumMod really changes the colour; otherwise the row that pairs it with the
  // unmodified colour would prove nothing.
  EXPECT_NE(dark, "#4F81BD");
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(linked_theme_color(cases[i].color, cases[i].shown, colors, map), cases[i].link) << i;
  }
}

// The theme colours an element's own fill and outline were written as are
// kept beside the resolved colours, where no style reference links them.
TEST(StyleSources, OwnFillAndOutlineKeepTheThemeColourTheyWereWrittenAs) {
  struct OwnCase {
    std::string sp_pr;
    std::string style;
    std::optional<model::ThemeColorRef> own_fill;
    std::optional<model::ThemeColorRef> own_line;
  };
  const std::string accent3 =
      R"(<a:schemeClr val="accent3"><a:lumMod val="40000"/><a:lumOff val="60000"/></a:schemeClr>)";
  const std::string refs = R"(<a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef>)"
                           R"(<a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef>)";
  // In the first row the fill is the shape's own while the outline comes through lnRef, so just
  // the fill is kept as own. The modifiers stay in the order they were written, lumMod before
  // lumOff.
  const std::vector<OwnCase> cases{
      {"<p:spPr>" + kGeometry + "<a:solidFill>" + accent3 + "</a:solidFill></p:spPr>", refs,
       slot_ref("accent3", {{"lumMod", 40000}, {"lumOff", 60000}}), std::nullopt},
      // With its alpha apart, and without style references at all.
      {"<p:spPr>" + kGeometry +
           R"(<a:solidFill><a:schemeClr val="accent2"><a:shade val="50000"/><a:alpha val="40000"/></a:schemeClr></a:solidFill>)"
           R"(<a:ln w="12700"><a:solidFill><a:schemeClr val="accent6"><a:lumMod val="75000"/></a:schemeClr></a:solidFill></a:ln></p:spPr>)",
       "", slot_ref("accent2", {{"shade", 50000}}), slot_ref("accent6", {{"lumMod", 75000}})},
      {"<p:spPr>" + kGeometry +
           R"(<a:solidFill><a:srgbClr val="FCD5B5"/></a:solidFill><a:ln><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln></p:spPr>)",
       refs, std::nullopt, std::nullopt},
      // The looks came through the references: their links are the references'.
      {"<p:spPr>" + kGeometry + "</p:spPr>", refs, std::nullopt, std::nullopt},
      // A gradient outline's colour is its first stop by position, whatever
      // order the stops are written in; a stop by value links nothing.
      {"<p:spPr>" + kGeometry +
           R"(<a:ln w="12700"><a:gradFill><a:gsLst><a:gs pos="100000"><a:schemeClr val="accent1"/></a:gs>)"
           R"(<a:gs pos="0"><a:schemeClr val="accent5"><a:lumMod val="50000"/><a:alpha val="60000"/></a:schemeClr></a:gs>)"
           R"(</a:gsLst><a:lin ang="0" scaled="0"/></a:gradFill></a:ln></p:spPr>)",
       refs, std::nullopt, slot_ref("accent5", {{"lumMod", 50000}})},
      {"<p:spPr>" + kGeometry +
           R"(<a:ln w="12700"><a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs>)"
           R"(<a:gs pos="100000"><a:schemeClr val="accent1"/></a:gs></a:gsLst><a:lin ang="0" scaled="0"/></a:gradFill>)"
           R"(</a:ln></p:spPr>)",
       refs, std::nullopt, std::nullopt},
  };
  for (const OwnCase& c : cases) {
    const model::ShapeElement read = read_under(first_theme(), kFirstEffects, shape(c.sp_pr, c.style));
    EXPECT_EQ(read.provenance->themeLooks.ownFill, c.own_fill) << c.sp_pr;
    EXPECT_EQ(read.provenance->themeLooks.ownLine, c.own_line) << c.sp_pr;
    // The link must work out to the colour the shape shows. The comparison needs a colour value,
    // and these shapes are read with slots kept, where a plain theme colour would stay a name; the
    // linked rows all carry modifiers, so they are resolved.
    if (c.own_fill) {
      EXPECT_EQ(read.fill, resolve_theme_color_ref(*c.own_fill, first_theme().colors)) << c.sp_pr;
    }
    // For the gradient outline this also checks that the line's single colour is that of the stop
    // at 0, worked out without its alpha.
    if (c.own_line) {
      EXPECT_EQ(read.line->color, resolve_theme_color_ref(*c.own_line, first_theme().colors)) << c.sp_pr;
    }
  }
}

// A colour value an element states itself paints it whatever its reference
// names, even where the two are alike now (LibreOffice writes both): no theme
// link, so another theme leaves it. A theme colour it states keeps the link.
// Read as on a master, where a plain theme colour becomes its colour value.
TEST(StyleSources, AColourValueStatedBesideAReferenceIsNoThemeLink) {
  const std::string refs = R"(<a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef>)"
                           R"(<a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef>)";
  auto read = [&](const std::string& own) {
    // The final false turns slot names off, so a plain accent1 shows as its value. A stated value
    // and a theme colour then look alike in fill, and fillTheme is what tells them apart.
    return read_under(first_theme(), kFirstEffects, shape("<p:spPr>" + kGeometry + own + "</p:spPr>", refs), false);
  };
  // Both values equal the theme's accent1, the very colour the references would give. The fill is
  // written in small letters and still comes out in capitals.
  const model::ShapeElement values =
      read(R"(<a:solidFill><a:srgbClr val="4472c4"/></a:solidFill><a:ln><a:solidFill><a:srgbClr val="4472C4"/></a:solidFill></a:ln>)");
  EXPECT_EQ(values.fill, "#4472C4");
  EXPECT_EQ(values.fillTheme, std::nullopt);
  ASSERT_TRUE(values.line);
  EXPECT_EQ(values.line->color, "#4472C4");
  EXPECT_EQ(values.lineTheme, std::nullopt);
  EXPECT_EQ(values.provenance->themeLooks.ownFill, std::nullopt);

  const model::ShapeElement scheme = read(
      R"(<a:solidFill><a:schemeClr val="accent1"/></a:solidFill><a:ln><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></a:ln>)");
  EXPECT_EQ(scheme.fillTheme, slot_ref("accent1"));
  EXPECT_EQ(scheme.lineTheme, slot_ref("accent1"));
  // With nothing stated, the link comes from the fill reference itself.
  EXPECT_EQ(read("").fillTheme, slot_ref("accent1"));
}

// Each gradient stop keeps the theme colour it was written as: an own
// gradient's scheme colours, and a referenced theme gradient's placeholder
// colour as the reference's colour with the stop's modifiers.
TEST(StyleSources, GradientStopsKeepTheThemeColourTheyWereWrittenAs) {
  // The first and last stops use theme colours with several modifiers, and the middle one a fixed
  // value, which must come out without a link. The last stop also has an alpha, to show that it is
  // kept apart from the link.
  const std::string own_gradient =
      R"(<a:gradFill><a:gsLst><a:gs pos="20000"><a:schemeClr val="accent1"><a:shade val="51000"/><a:satMod val="130000"/></a:schemeClr></a:gs>)"
      R"(<a:gs pos="50000"><a:srgbClr val="2CB731"/></a:gs>)"
      R"(<a:gs pos="80000"><a:schemeClr val="accent4"><a:lumMod val="60000"/><a:lumOff val="40000"/><a:alpha val="50000"/></a:schemeClr></a:gs>)"
      R"(</a:gsLst><a:lin ang="16200000" scaled="0"/></a:gradFill>)";
  const model::ShapeElement own =
      read_under(first_theme(), kFirstEffects, shape("<p:spPr>" + kGeometry + own_gradient + "</p:spPr>", ""));
  ASSERT_TRUE(own.gradient);
  const std::vector<model::GradientStop>& stops = own.gradient->gradient.stops;
  // The loop below indexes expected by stop number, so a wrong count has to end the test here.
  ASSERT_EQ(stops.size(), 3u);
  const std::vector<std::optional<model::ThemeColorRef>> expected{
      slot_ref("accent1", {{"shade", 51000}, {"satMod", 130000}}), std::nullopt,
      slot_ref("accent4", {{"lumMod", 60000}, {"lumOff", 40000}})};
  for (size_t i = 0; i < stops.size(); ++i) {
    EXPECT_EQ(stops[i].provenance->colorTheme, expected[i]) << i;
    if (expected[i]) {
      EXPECT_EQ(stops[i].color, resolve_theme_color_ref(*expected[i], first_theme().colors)) << i;
    }
  }
  // The alpha left out of the link is kept on the stop as a whole percentage: 50000 becomes 50.
  EXPECT_EQ(stops[2].alpha, 50);

  // Entry 2 of the fill list is the two-stop gradient. Its placeholder colour becomes accent2,
  // while the tint and shade come from the theme's stops, so each link joins a part from the
  // reference with a part from the theme.
  const model::ShapeElement referenced = read_under(
      first_theme(), kFirstEffects,
      shape("<p:spPr>" + kGeometry + "</p:spPr>", R"(<a:fillRef idx="2"><a:schemeClr val="accent2"/></a:fillRef>)"));
  ASSERT_TRUE(referenced.gradient);
  ASSERT_EQ(referenced.gradient->gradient.stops.size(), 2u);
  EXPECT_EQ(referenced.gradient->gradient.stops[0].provenance->colorTheme, slot_ref("accent2", {{"tint", 50000}}));
  EXPECT_EQ(referenced.gradient->gradient.stops[1].provenance->colorTheme, slot_ref("accent2", {{"shade", 80000}}));
}

// A model theme becomes the lists a parse of the theme part written from it gives.
TEST(StyleSources, ModelThemeParsesLikeItsWrittenPart) {
  // The same fills and lines as in first_theme(), written as markup: the two have to be changed
  // together. The third line's missing colour is written as noFill.
  const std::string lists =
      R"(<a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:tint val="50000"/></a:schemeClr></a:gs><a:gs pos="100000"><a:schemeClr val="phClr"><a:shade val="80000"/></a:schemeClr></a:gs></a:gsLst><a:lin ang="5400000" scaled="0"/></a:gradFill><a:solidFill><a:srgbClr val="112233"/></a:solidFill></a:fillStyleLst>)"
      R"(<a:lnStyleLst><a:ln w="9525"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:prstDash val="solid"/></a:ln><a:ln w="19050"><a:solidFill><a:schemeClr val="phClr"><a:shade val="50000"/></a:schemeClr></a:solidFill><a:prstDash val="dash"/></a:ln><a:ln w="25400"><a:noFill/><a:prstDash val="solid"/></a:ln></a:lnStyleLst>)";
  std::string text = testing::theme_xml();
  const size_t from = text.find("<a:fillStyleLst>");
  const size_t to = text.find("<a:effectStyleLst>");
  ASSERT_NE(from, std::string::npos);
  // Swaps everything from the start of the fill list up to the effect list, so the fixture's own
  // fill and line lists are both replaced and the rest of its theme stays as it was.
  text.replace(from, to - from, lists);
  auto parsed = drawingml::parse_theme(text);
  ASSERT_TRUE(parsed.ok());
  model::Theme theme = first_theme();
  // Gives both sides the same colours, as first_theme() sets an accent1 of its own.
  theme.colors = parsed.value().colors;
  const drawingml::ParsedTheme converted = parsed_theme_of(theme);
  EXPECT_EQ(converted.fill_styles, parsed.value().fill_styles);
  EXPECT_EQ(converted.fill_gradients, parsed.value().fill_gradients);
  EXPECT_EQ(converted.line_styles, parsed.value().line_styles);
}

// The background fill styles a theme read from its part draws its references
// of 1001 and above with, after any change, are those a parse of the part
// gives: its own list, whatever prefix it is written with and wherever that
// is declared, or none where the part has no list. A theme no part gave has
// the three plain fills in the reference's colour that a new theme part
// lists.
TEST(StyleSources, BackgroundFillStylesOfAReadThemeAreThoseOfItsPart) {
  const std::string fixture = testing::theme_xml();
  const size_t list = fixture.find("<a:bgFillStyleLst>");
  const size_t list_end = fixture.find("</a:fmtScheme>");
  ASSERT_NE(list, std::string::npos);
  // The piece runs up to the end tag of the scheme, so it holds the background list with its
  // closing tag.
  std::string prefixed = fixture.substr(list, list_end - list);
  // Both prefixes have the same length, so the text keeps its size, and each pass removes the
  // match it found, which lets the search go on from the same place.
  for (size_t at = 0; (at = prefixed.find("a:", at)) != std::string::npos;) prefixed.replace(at, 2, "d:");
  // Adds a picture fill and a path gradient ahead of the first gradient in the list, taking it
  // from three styles to five, so that pictures and path gradients are compared as well.
  prefixed.insert(prefixed.find("<d:gradFill>"),
                  R"(<d:blipFill><d:blip r:embed="rId1"><d:duotone><d:schemeClr val="phClr"/>)"
                  R"(<d:srgbClr val="FFFFFF"/></d:duotone></d:blip><d:stretch/></d:blipFill>)"
                  R"(<d:gradFill><d:gsLst><d:gs pos="0"><d:schemeClr val="phClr"><d:satMod val="150000"/></d:schemeClr>)"
                  R"(</d:gs></d:gsLst><d:path path="rect"><d:fillToRect l="50000" t="50000"/></d:path></d:gradFill>)");
  std::string declared_inside = fixture.substr(0, list) + prefixed + fixture.substr(list_end);
  const std::string scheme = R"(<a:fmtScheme name="Office">)";
  // The new prefix is declared on the scheme, outside the list. The list cut out on its own would
  // not be readable, so the declaration has to be found further up.
  declared_inside.replace(declared_inside.find(scheme), scheme.size(),
                          R"(<a:fmtScheme xmlns:d="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office">)");
  const std::string listless = fixture.substr(0, list) + fixture.substr(list_end);
  const struct {
    const char* what;
    std::string text;
    size_t styles;
  } cases[] = {{"the fixture's list", fixture, 3}, {"a prefix its scheme declares", declared_inside, 5},
               {"no list", listless, 0}};
  for (const auto& c : cases) {
    auto parsed = drawingml::parse_theme(c.text);
    ASSERT_TRUE(parsed.ok()) << c.what;
    auto document = opc::parse_xml(c.text);
    ASSERT_TRUE(document.ok()) << c.what;
    // The document is passed beside the parsed theme, and the converted theme below has to give
    // back the background list of that same part.
    const model::Theme read = theme_from_parsed("/ppt/theme/theme1.xml", parsed.value(), document.value());
    model::Theme copy = read;
    // An edit unrelated to the fills: the background styles must still be those of the part after
    // the theme has been changed.
    copy.colors.accent1 = "#C00000";
    const drawingml::ParsedTheme converted = parsed_theme_of(copy);
    // The count is checked against a fixed number because comparing the two lists alone would also
    // pass if both came out empty.
    EXPECT_EQ(converted.background_fill_styles.size(), c.styles) << c.what;
    EXPECT_EQ(converted.background_fill_styles, parsed.value().background_fill_styles) << c.what;
    EXPECT_EQ(converted.background_fill_gradients, parsed.value().background_fill_gradients) << c.what;
    EXPECT_EQ(converted.background_fill_pictures, parsed.value().background_fill_pictures) << c.what;
  }
  const drawingml::ParsedTheme unread = parsed_theme_of(first_theme());
  const drawingml::DrawingFill plain = drawingml::SolidFill{drawingml::scheme_color("phClr")};
  EXPECT_EQ(unread.background_fill_styles, std::vector<drawingml::DrawingFill>(3, plain));
  // The gradient list runs beside the style list with one entry per style, each empty here because
  // all three fills are solid.
  EXPECT_EQ(unread.background_fill_gradients, std::vector<std::optional<drawingml::GradFill>>(3));
}

}  // namespace
}  // namespace slides::pptx
