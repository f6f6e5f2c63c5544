#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "color_fixture.h"
#include "drawingml/color_map.h"

namespace slides::drawingml {
namespace {

using fixture::shown;
using fixture::Snippet;

// The twelve values all differ, so a lookup that lands in the wrong slot gives a wrong colour and
// not a lucky match.
model::ThemeColors office_colors() {
  model::ThemeColors c;
  c.dk1 = "#000000";
  c.lt1 = "#FFFFFF";
  c.dk2 = "#44546A";
  c.lt2 = "#E7E6E6";
  c.accent1 = "#4472C4";
  c.accent2 = "#ED7D31";
  c.accent3 = "#A5A5A5";
  c.accent4 = "#FFC000";
  c.accent5 = "#5B9BD5";
  c.accent6 = "#70AD47";
  c.hlink = "#0563C1";
  c.folHlink = "#954F72";
  return c;
}

// Builds a colour by name without checking it, which lets tests use phClr or names that no map or
// theme knows.
Color scheme(const char* name, std::vector<ColorModifier> modifiers = {}) {
  return Color{SchemeBase{name}, std::move(modifiers)};
}
// The text is kept just as given, so a test can pass lower-case digits or a value of the wrong
// length and see how resolving deals with it.
Color rgb(const char* text, std::vector<ColorModifier> modifiers = {}) {
  return Color{RgbBase{text}, std::move(modifiers)};
}
DrawingFill solid(Color c) { return SolidFill{std::move(c)}; }

// A resolved fill has three outcomes: an error, a success without a colour, and a colour. The
// middle one is written "none" so that a table can tell it from a failure.
std::string shown_fill(const FillResolution& r) {
  if (!r.ok()) return "error:" + r.error();
  return r.value() ? *r.value() : "none";
}

// A theme with three fill styles (phClr, a fixed colour, a gradient), two
// background styles (noFill, a phClr gradient) plus a picture, and three lines.
ParsedTheme styled_theme() {
  // The lists of gradients and pictures run parallel to the style lists: the entry at a position
  // holds the details of the style at that position, and is empty where the style is of another
  // kind. Moving or adding a style means moving its details as well.
  ParsedTheme t;
  t.colors = office_colors();
  t.fill_styles = {solid(scheme("phClr")), solid(rgb("#102030")), UnsupportedFill{"gradFill"}};
  GradFill grad{{GradStop{0, scheme("phClr", {{"tint", 50000}})}, GradStop{100000, rgb("#000000")}}};
  // The gradient sits at position 2, beside the third fill style, which a reference reaches as
  // index 3 because indices start at 1.
  t.fill_gradients = {std::nullopt, std::nullopt, grad};
  t.background_fill_styles = {NoFill{}, UnsupportedFill{"gradFill"}, UnsupportedFill{"blipFill"}};
  GradFill bg_grad{{GradStop{0, scheme("phClr", {{"shade", 30000}})}}};
  BlipFill picture;
  picture.duotone = std::make_pair(scheme("phClr", {{"shade", 1}}), rgb("#FFFFFF"));
  t.background_fill_gradients = {std::nullopt, bg_grad, std::nullopt};
  // The picture is the third background style. Background indices start at 1001, so it is reached
  // as 1003.
  t.background_fill_pictures = {std::nullopt, std::nullopt, picture};
  // One line with a phClr fill and a modifier of its own, one that states no fill, and one whose
  // fill cannot become a single colour: the three ways that resolving a line can go.
  t.line_styles = {
      LineProps{9525, solid(scheme("phClr", {{"satMod", 105000}})), "solid"},
      LineProps{12700, std::nullopt, std::nullopt},
      LineProps{19050, UnsupportedFill{"gradFill"}, std::nullopt},
  };
  return t;
}

TEST(ColorMaps, DefaultReadAndMapped) {
  ColorMap def = default_color_map();
  std::vector<std::string> keys;
  for (const auto& [k, v] : def) keys.push_back(k);
  // The default map holds just the four names that stand for another slot. Names that are no key,
  // such as accent3 or phClr, pass through unchanged.
  EXPECT_EQ(keys, (std::vector<std::string>{"bg1", "bg2", "tx1", "tx2"}));
  EXPECT_EQ(map_scheme_color(def, "accent3"), "accent3");
  EXPECT_EQ(map_scheme_color(def, "tx2"), "dk2");
  EXPECT_EQ(map_scheme_color(def, "phClr"), "phClr");

  // Attributes are laid over the default map, so bg2, which is not written here, still gives lt2.
  // Unknown names are kept as they stand, and a prefixed attribute is read by its local name, so
  // x:accent1 redirects accent1.
  Snippet dark("<p:clrMap bg1=\"dk1\" tx1=\"lt1\" foo=\"bar\" x:accent1=\"accent2\"/>");
  ColorMap m = read_color_map(dark.node());
  EXPECT_EQ(map_scheme_color(m, "bg1"), "dk1");
  EXPECT_EQ(map_scheme_color(m, "tx1"), "lt1");
  EXPECT_EQ(map_scheme_color(m, "bg2"), "lt2");
  EXPECT_EQ(map_scheme_color(m, "foo"), "bar");
  EXPECT_EQ(map_scheme_color(m, "accent1"), "accent2");

  Snippet empty("<a:overrideClrMapping/>");
  EXPECT_EQ(read_color_map(empty.node()), default_color_map());
  // A null node is accepted and gives the default map, so a caller without a mapping element needs
  // no check of its own.
  EXPECT_EQ(read_color_map(opc::XmlNode()), default_color_map());
}

TEST(ColorMaps, ThemeColorBySlot) {
  model::ThemeColors c = office_colors();
  EXPECT_EQ(theme_color_by_slot(c, "folHlink"), std::optional<std::string>("#954F72"));
  EXPECT_EQ(theme_color_by_slot(c, "accent6"), std::optional<std::string>("#70AD47"));
  // Only exact slot names are found. The names bg1 and tx1 belong to the colour map and have to go
  // through it first; phClr never names a slot, and case matters.
  for (const char* name : {"FolHlink", "bg1", "tx1", "phClr", "", "accent7"}) {
    EXPECT_FALSE(theme_color_by_slot(c, name)) << name;
  }
}

TEST(ResolveColor, ThroughTheMapAndTheTheme) {
  model::ThemeColors theme = office_colors();
  ColorMap def = default_color_map();
  Snippet dark_el("<p:clrMap bg1=\"dk1\" tx1=\"lt1\" bg2=\"dk2\" tx2=\"lt2\"/>");
  ColorMap dark = read_color_map(dark_el.node());
  // The two expected values belong to two resolvers: the plain one, which ends in a hex value, and
  // the one that keeps the slot name where the theme's colour is used unchanged. The map is held
  // by pointer, so the maps above must outlive the table.
  struct Case {
    Color color;
    const ColorMap* map;
    const char* plain;
    const char* keep_slot;
  };
  // Keeping the slot gives the mapped name, so bg1 becomes lt1 under the default map and dk1 under
  // the dark one. A modifier forces hex, since the slot alone would lose it: white with lumMod
  // 95000 is 0.95 of 255, about 242, which is F2 in each channel. Alpha, a short hex value and an
  // unsupported base are errors in both resolvers.
  const Case cases[] = {
      {scheme("tx1", {{"lumMod", 50000}}), &def, "#000000", "#000000"},
      {scheme("accent1", {{"lumMod", 75000}}), &def, "#2F5597", "#2F5597"},
      {scheme("bg1"), &def, "#FFFFFF", "lt1"},
      {scheme("bg1"), &dark, "#000000", "dk1"},
      {scheme("bg1", {{"lumMod", 95000}}), &def, "#F2F2F2", "#F2F2F2"},
      {scheme("accent2"), &def, "#ED7D31", "accent2"},
      {scheme("dk2"), &dark, "#44546A", "dk2"},
      {scheme("phClr"), &def, "error:color-scheme-phClr", "error:color-scheme-phClr"},
      {scheme("tx1", {{"alpha", 50000}}), &def, "error:color-alpha", "error:color-alpha"},
      {rgb("#00ff00"), &def, "#00FF00", "#00FF00"},
      {rgb("#00ff"), &def, "error:color-rgb", "error:color-rgb"},
      {Color{UnsupportedBase{"hslClr"}, {}}, &def, "error:color-hslClr", "error:color-hslClr"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(resolve_color(theme, c.color, *c.map)), c.plain) << c.plain;
    EXPECT_EQ(shown(resolve_color_keep_slot(theme, c.color, *c.map)), c.keep_slot) << c.keep_slot;
  }
  // The note names the colour as written, not the slot it was mapped to.
  ColorMap odd = default_color_map();
  // Points tx1 at a slot the theme does not have, which makes the lookup fail after the mapping
  // and not before it.
  odd["tx1"] = "nowhere";
  EXPECT_EQ(shown(resolve_color(theme, scheme("tx1"), odd)), "error:color-scheme-tx1");
  EXPECT_EQ(shown(resolve_color_keep_slot(theme, scheme("tx1"), odd)), "error:color-scheme-tx1");
}

TEST(SubstitutePlaceholderColor, ReferenceModifiersFirst) {
  Color c = scheme("phClr", {{"tint", 1}});
  substitute_placeholder_color(c, scheme("accent2", {{"shade", 2}}));
  // The modifiers of the reference go in front of those already on the colour. They are applied in
  // turn, so the order changes the result.
  EXPECT_EQ(c, scheme("accent2", {{"shade", 2}, {"tint", 1}}));
  // A colour that is not phClr is left alone, modifiers and all, even though a replacement is
  // offered.
  Color other = scheme("accent1", {{"tint", 1}});
  substitute_placeholder_color(other, rgb("#FFFFFF"));
  EXPECT_EQ(other, scheme("accent1", {{"tint", 1}}));
}

TEST(ResolveFill, ExplicitFillThenReference) {
  ParsedTheme theme = styled_theme();
  ColorMap map = default_color_map();
  // Leaving out the colour builds a reference that has an index but nothing to put in place of
  // phClr.
  auto ref = [](int64_t idx, std::optional<Color> color = std::nullopt) { return StyleRef{idx, std::move(color)}; };
  struct Case {
    const char* name;
    std::optional<DrawingFill> fill;
    std::optional<StyleRef> reference;
    const char* expected;
  };
  // An explicit fill is used before the reference is looked at, and a phClr in it is not replaced.
  // For references, 0 and 1000 mean no fill, 1 to 999 count into the fill styles and 1001 upwards
  // into the backgrounds, so 1002 is the second background. Other indices are errors that repeat
  // the number. The two extremes guard the arithmetic: subtracting 1 from the smallest value would
  // overflow, so the range has to be checked first.
  const Case cases[] = {
      {"explicit noFill wins", DrawingFill(NoFill{}), ref(2), "none"},
      {"explicit solid", solid(scheme("accent1")), ref(2), "#4472C4"},
      {"explicit phClr is not replaced", solid(scheme("phClr")), ref(1, scheme("accent1")),
       "error:color-scheme-phClr"},
      {"explicit gradient", DrawingFill(UnsupportedFill{"gradFill"}), std::nullopt, "error:fill-gradFill"},
      {"explicit empty solid", DrawingFill(UnsupportedFill{"solidFill-empty"}), std::nullopt,
       "error:fill-solidFill-empty"},
      {"neither", std::nullopt, std::nullopt, "none"},
      {"idx 0", std::nullopt, ref(0, scheme("accent1")), "none"},
      {"idx 1000", std::nullopt, ref(1000, scheme("accent1")), "none"},
      {"idx 1 with the reference colour", std::nullopt, ref(1, scheme("accent2", {{"lumMod", 75000}})), "#C55A11"},
      {"idx 1 without a reference colour", std::nullopt, ref(1), "error:color-phClr"},
      {"idx 2 fixed colour", std::nullopt, ref(2, scheme("accent1")), "#102030"},
      {"idx 3 gradient style", std::nullopt, ref(3, scheme("accent1")), "error:fill-style-gradFill"},
      {"idx 4 beyond three styles", std::nullopt, ref(4), "error:fill-style-4"},
      {"idx 999 beyond", std::nullopt, ref(999), "error:fill-style-999"},
      {"idx 1001 first background", std::nullopt, ref(1001), "none"},
      {"idx 1002 background gradient", std::nullopt, ref(1002), "error:fill-style-gradFill"},
      {"idx 1004 beyond backgrounds", std::nullopt, ref(1004), "error:fill-style-1004"},
      {"idx -1", std::nullopt, ref(-1), "error:fill-style--1"},
      {"idx minimum", std::nullopt, ref(std::numeric_limits<int64_t>::min()),
       "error:fill-style--9223372036854775808"},
      {"idx maximum", std::nullopt, ref(std::numeric_limits<int64_t>::max()),
       "error:fill-style-9223372036854775807"},
  };
  for (const Case& c : cases) {
    // The last argument asks for slot names to be kept. It is false for the table, which is why
    // plain theme colours are expected as hex.
    EXPECT_EQ(shown_fill(resolve_fill(theme, c.fill, c.reference, map, false)), c.expected) << c.name;
  }

  // With the flag set, a slot name comes back from an explicit fill and from a reference alike, as
  // long as no modifier is in play.
  EXPECT_EQ(shown_fill(resolve_fill(theme, solid(scheme("bg1")), std::nullopt, map, true)), "lt1");
  EXPECT_EQ(shown_fill(resolve_fill(theme, std::nullopt, ref(1, scheme("accent3")), map, true)), "accent3");
  EXPECT_EQ(shown_fill(resolve_fill(theme, std::nullopt, ref(1, scheme("accent3")), map, false)), "#A5A5A5");

  EXPECT_EQ(shown_fill(resolve_fill_ref(theme, ref(1001), map)), "none");
  // This entry takes no flag and gives hex: bg2 maps to lt2, which is #E7E6E6 in the theme.
  EXPECT_EQ(shown_fill(resolve_fill_ref(theme, ref(1, scheme("bg2")), map)), "#E7E6E6");
  EXPECT_EQ(shown_fill(resolve_fill_ref(theme, ref(1005), map)), "error:fill-style-1005");
}

TEST(ResolveStyleFill, PlaceholderTakesTheReferenceColour) {
  ParsedTheme theme = styled_theme();
  ColorMap map = default_color_map();
  // Reference modifiers act first, then the style's own.
  StyleRef reference{1, scheme("accent2", {{"lumMod", 50000}})};
  // The style is handed in directly, so the reference serves for its colour and its index does not
  // pick another style. The noFill case below shows it: index 1 names a solid style in the theme,
  // yet the answer is none.
  DrawingFill style = solid(scheme("phClr", {{"lumOff", 50000}}));
  // The expected value is computed from the joined list in the order it must have. Order matters
  // here: a luminance of 0.4 halved and then raised by 0.5 gives 0.7, but raised first and then
  // halved gives 0.45.
  auto once = resolve_color(theme.colors, scheme("accent2", {{"lumMod", 50000}, {"lumOff", 50000}}), map);
  ASSERT_TRUE(once.ok());
  // The resolver is passed as a function, so the caller decides between hex values and kept slot
  // names.
  EXPECT_EQ(shown_fill(resolve_style_fill(theme, style, reference, map, &resolve_color)), once.value());
  EXPECT_EQ(shown_fill(resolve_style_fill(theme, DrawingFill(NoFill{}), reference, map, &resolve_color)), "none");
  EXPECT_EQ(shown_fill(resolve_style_fill(theme, solid(scheme("phClr")), StyleRef{1, std::nullopt}, map,
                                          &resolve_color)),
            "error:color-phClr");
  EXPECT_EQ(shown_fill(resolve_style_fill(theme, DrawingFill(UnsupportedFill{"pattFill"}), reference, map,
                                          &resolve_color)),
            "error:fill-style-pattFill");
}

TEST(ResolveLine, ThemeLines) {
  ParsedTheme theme = styled_theme();
  ColorMap map = default_color_map();

  // Index 0 is a success without a line, not an error, so the result has to be tested twice: once
  // for failure and once for being empty.
  auto none = resolve_line(theme, StyleRef{0, std::nullopt}, map, false);
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none.value());

  auto first = resolve_line(theme, StyleRef{1, scheme("accent1", {{"shade", 95000}})}, map, false);
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(first.value());
  const ResolvedLineStyle& line = *first.value();
  EXPECT_EQ(line.width, 9525);
  EXPECT_EQ(line.dash, std::optional<std::string>("solid"));
  // The fill is reported as the theme states it, with phClr still in it. Only the separate colour
  // field holds the replaced and resolved value.
  EXPECT_EQ(line.fill, theme.line_styles[0].fill);
  auto expected = resolve_color(theme.colors, scheme("accent1", {{"shade", 95000}, {"satMod", 105000}}), map);
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(line.color, std::optional<std::string>(expected.value()));

  auto kept = resolve_line(theme, StyleRef{1, scheme("accent1")}, map, true);
  ASSERT_TRUE(kept.ok() && kept.value());
  EXPECT_NE(kept.value()->color, std::optional<std::string>("accent1"));  // the style's satMod makes it RGB

  // A style that states no fill still gives its width, with the colour left empty. It needs no
  // reference colour either, as there is no phClr to replace.
  auto no_fill = resolve_line(theme, StyleRef{2, std::nullopt}, map, false);
  ASSERT_TRUE(no_fill.ok() && no_fill.value());
  EXPECT_EQ(no_fill.value()->width, 12700);
  EXPECT_FALSE(no_fill.value()->color);

  // Lines have no background range, so 1000 and 1001 are plain unknown styles here, unlike in the
  // fill table. Index 3 exists but has a gradient, and that reports the fill's code and not the
  // line's.
  const std::pair<int64_t, const char*> errors[] = {
      {3, "fill-style-gradFill"},
      {4, "line-style-4"},
      {5, "line-style-5"},
      {1000, "line-style-1000"},
      {1001, "line-style-1001"},
      {-1, "line-style--1"},
      {std::numeric_limits<int64_t>::min(), "line-style--9223372036854775808"},
  };
  for (const auto& [idx, code] : errors) {
    auto r = resolve_line(theme, StyleRef{idx, scheme("accent1")}, map, false);
    ASSERT_FALSE(r.ok()) << idx;
    EXPECT_EQ(r.error(), code) << idx;
  }
  // The first line style uses phClr, so a reference without a colour fails, with the same code
  // that fills give.
  auto no_colour = resolve_line(theme, StyleRef{1, std::nullopt}, map, false);
  ASSERT_FALSE(no_colour.ok());
  EXPECT_EQ(no_colour.error(), "color-phClr");
}

TEST(UnresolvedColours, FillAndLineStyleColours) {
  ParsedTheme theme = styled_theme();
  StyleRef accent{1, scheme("accent1", {{"lumMod", 1}})};
  // These lookups return the colour unresolved, name and modifiers intact, and signal failure by
  // an empty result and not by a code. An explicit solid fill again comes before the reference.
  EXPECT_EQ(fill_color_for_ref(theme, solid(rgb("#010101")), accent), std::optional<Color>(rgb("#010101")));
  EXPECT_FALSE(fill_color_for_ref(theme, DrawingFill(NoFill{}), accent));
  EXPECT_EQ(fill_color_for_ref(theme, std::nullopt, accent), std::optional<Color>(scheme("accent1", {{"lumMod", 1}})));
  // The second style has a fixed colour, so a reference without one is enough. The first style,
  // checked next, needs one and gives nothing, where leaving phClr in the answer would pass on a
  // colour that cannot be resolved.
  EXPECT_EQ(fill_color_for_ref(theme, std::nullopt, StyleRef{2, std::nullopt}),
            std::optional<Color>(rgb("#102030")));
  EXPECT_FALSE(fill_color_for_ref(theme, std::nullopt, StyleRef{1, std::nullopt}));
  EXPECT_FALSE(fill_color_for_ref(theme, std::nullopt, StyleRef{1000, scheme("accent1")}));
  EXPECT_FALSE(fill_color_for_ref(theme, std::nullopt, StyleRef{9, scheme("accent1")}));
  EXPECT_FALSE(fill_color_for_ref(theme, std::nullopt, StyleRef{-9, scheme("accent1")}));
  EXPECT_FALSE(fill_color_for_ref(theme, std::nullopt, std::nullopt));

  // The reference's lumMod comes before the style's own satMod, the same order as for fills.
  EXPECT_EQ(line_style_color(theme, accent),
            std::optional<Color>(scheme("accent1", {{"lumMod", 1}, {"satMod", 105000}})));
  EXPECT_FALSE(line_style_color(theme, StyleRef{2, scheme("accent1")}));
  EXPECT_FALSE(line_style_color(theme, StyleRef{0, scheme("accent1")}));
  EXPECT_FALSE(line_style_color(theme, StyleRef{4, scheme("accent1")}));
  EXPECT_FALSE(line_style_color(theme, StyleRef{std::numeric_limits<int64_t>::min(), scheme("accent1")}));
}

TEST(ThemeFillForms, GradientsAndPictures) {
  ParsedTheme theme = styled_theme();
  // Index 3 leads to the gradient at position 2. In its first stop phClr becomes accent2 while the
  // stop's tint stays, and the fixed black of the second stop is untouched.
  auto grad = theme_fill_for_ref(theme, StyleRef{3, scheme("accent2")});
  ASSERT_TRUE(grad);
  EXPECT_EQ(grad->stops[0].color, scheme("accent2", {{"tint", 50000}}));
  EXPECT_EQ(grad->stops[1].color, rgb("#000000"));
  // Without a reference colour the gradient is still returned, with phClr left in place. That it
  // shows again after the call above also proves that the replacement did not change the theme.
  auto unreplaced = theme_fill_for_ref(theme, StyleRef{3, std::nullopt});
  ASSERT_TRUE(unreplaced);
  EXPECT_EQ(unreplaced->stops[0].color, scheme("phClr", {{"tint", 50000}}));
  // Index 1 exists but is a solid style, so it has no gradient to give. The others are the two "no
  // fill" values or fall outside the three fill styles.
  for (int64_t idx : {0, 1, 4, 1000, 1001, 1004, -3}) {
    EXPECT_FALSE(theme_fill_for_ref(theme, StyleRef{idx, scheme("accent2")})) << idx;
  }

  // Backgrounds are looked up apart from fills: index 3 has a gradient among the fill styles, yet
  // this lookup does not find it.
  EXPECT_FALSE(theme_background_gradient_for_ref(theme, StyleRef{3, scheme("accent2")}));
  auto bg = theme_background_gradient_for_ref(theme, StyleRef{1002, scheme("accent4")});
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->stops[0].color, scheme("accent4", {{"shade", 30000}}));

  auto picture = theme_background_picture_for_ref(theme, StyleRef{1003, scheme("accent5")});
  ASSERT_TRUE(picture);
  ASSERT_TRUE(picture->duotone);
  // Both colours of the duotone are checked, because either could hold phClr. Here the first is
  // replaced and keeps its shade, and the second is a fixed white that stays.
  EXPECT_EQ(picture->duotone->first, scheme("accent5", {{"shade", 1}}));
  EXPECT_EQ(picture->duotone->second, rgb("#FFFFFF"));
  // The vector type is spelled out because the 64-bit minimum beside plain int literals would
  // leave a bare braced list without one common type to deduce.
  for (int64_t idx : std::vector<int64_t>{3, 1001, 1002, 1004, std::numeric_limits<int64_t>::min()}) {
    EXPECT_FALSE(theme_background_picture_for_ref(theme, StyleRef{idx, std::nullopt})) << idx;
  }
}

}  // namespace
}  // namespace slides::drawingml
