/*
 * Checks the gallery of shape styles, from the JSON text of a tile to the finished look under a
 * theme. Tiles 1 to 42 are of the theme kind: they point into the fills, lines and effects of a
 * format scheme and supply the colour for its placeholders. The later ones are presets that
 * describe fill, line and text themselves. shape_style_entry turns a tile number and a theme into
 * a ShapeStyleLook, and the last two tests check the colour rules for placeholders, alpha and
 * transforms on their own.
 */
#include "catalogue/shape_styles.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json/parse.h"
#include "catalogue/builtin_themes.h"
#include "catalogue/format_schemes.h"

namespace slides::catalogue {
namespace {

// Accepts # and six digits with upper-case letters only. The test for # matters because a slot
// name such as accent1 is also seven characters long.
bool is_hex_color(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (std::size_t i = 1; i < 7; ++i) {
    char c = text[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// Takes the tile number, counted from 1. A miss is recorded and gives an empty look, so the
// calling test goes on to its own checks.
ShapeStyleLook look(const model::Theme& theme, std::size_t number) {
  auto entry = shape_style_entry(theme, number);
  EXPECT_TRUE(entry.ok()) << number;
  return entry.ok() ? *entry : ShapeStyleLook{};
}

TEST(ShapeStyleGallery, EveryTextReadsWithItsLabelAndKind) {
  ASSERT_EQ(shape_style_texts().size(), kShapeStyleCount);
  for (std::size_t n = 1; n <= kShapeStyleCount; ++n) {
    // Tile numbers start at 1 and the texts at 0, hence n - 1.
    auto tile = read_tile_text(shape_style_texts()[n - 1]);
    ASSERT_TRUE(tile.ok()) << n << ": " << tile.error().message;
    EXPECT_EQ(std::holds_alternative<TileTheme>(*tile), n <= 42) << n;
  }
  const std::pair<std::size_t, const char*> labels[] = {
      {1, "Colored Outline - Black, Dark 1"},
      {9, "Colored Fill - Dark Teal, Accent 1"},
      {36, "Intense Effect - Black, Dark 1"},
      {77, "Gradient Fill - Green, Accent 6, No Outline"}};
  for (const auto& [n, label] : labels) {
    auto value = json::parse(shape_style_texts()[n - 1]);
    ASSERT_TRUE(value.ok());
    const json::Value* got = value->if_object()->find("label");
    ASSERT_NE(got, nullptr);
    ASSERT_NE(got->if_string(), nullptr);
    EXPECT_EQ(*got->if_string(), label) << n;
  }
}

TEST(ShapeStyleGallery, TileReadingRules) {
  auto no_line = read_tile_text(R"({"kind":"preset","fill":{"kind":"none"},"text":{"slot":"dk1","ops":[]}})");
  ASSERT_TRUE(no_line.ok()) << no_line.error().message;
  // A tile that leaves out its line is accepted and has none.
  EXPECT_FALSE(std::get<TilePreset>(*no_line).line.has_value());
  // The kind comes after the fields it governs, both in the tile and in its fill, so reading
  // cannot depend on field order. The text also shows that an extra label is accepted and that
  // null for line or alpha reads as absent.
  auto tagged_late = read_tile_text(
      R"({"fill":{"color":{"slot":"accent1","ops":[],"alpha":null},"kind":"solid"},"label":"x",)"
      R"("line":null,"text":{"slot":"lt1","ops":[]},"kind":"preset"})");
  ASSERT_TRUE(tagged_late.ok()) << tagged_late.error().message;
  EXPECT_EQ(std::get<TilePreset>(*tagged_late).fill, TileFill(TileFillSolid{{"accent1", {}, std::nullopt}}));

  // Each text breaks one rule, and the message must match word for word. An empty ops list has to
  // be written out, and an index must be written as a whole number of zero or more: 1.0 is refused
  // although its value is whole.
  const std::pair<const char*, const char*> refusals[] = {
      {R"({"kind":"preset","fill":{"kind":"solid"},"text":{"slot":"dk1","ops":[]}})", "missing field `color`"},
      {R"({"kind":"preset","fill":{"kind":"pattern"},"text":{"slot":"dk1","ops":[]}})",
       "unknown variant `pattern`, expected one of `none`, `solid`, `gradient`"},
      {R"({"fill":{"kind":"none"},"text":{"slot":"dk1","ops":[]}})", "missing field `kind`"},
      {R"({"kind":"preset","fill":{"kind":"none"},"text":{"slot":"dk1"}})", "missing field `ops`"},
      // A tile's index into the theme's style lists is a usize.
      {R"({"kind":"theme","fill":{"idx":-1,"color":{"slot":"dk1","ops":[]}},)"
       R"("line":{"idx":0,"color":{"slot":"dk1","ops":[]}},"effect":{"idx":0,"color":{"slot":"dk1","ops":[]}},)"
       R"("text":{"slot":"dk1","ops":[]}})",
       "invalid value: integer `-1`, expected usize"},
      {R"({"kind":"theme","fill":{"idx":1.0,"color":{"slot":"dk1","ops":[]}},)"
       R"("line":{"idx":0,"color":{"slot":"dk1","ops":[]}},"effect":{"idx":0,"color":{"slot":"dk1","ops":[]}},)"
       R"("text":{"slot":"dk1","ops":[]}})",
       "invalid type: floating point `1.0`, expected usize"},
  };
  for (const auto& [text, message] : refusals) {
    auto tile = read_tile_text(text);
    ASSERT_FALSE(tile.ok()) << text;
    EXPECT_EQ(tile.error().message, message) << text;
  }
  // The second text is a valid tile followed by a stray x, which shows that nothing may come after
  // the object.
  for (const char* text : {R"({"kind":"theme","fill":{"idx":-1,"color":{"slot":"dk1","ops":[]}},)"
                           R"("line":{"idx":0,"color":{"slot":"dk1","ops":[]}},"effect":{"idx":0,"color":{"slot":"dk1","ops":[]}},)"
                           R"("text":{"slot":"dk1","ops":[]}})",
                           R"({"kind":"preset","fill":{"kind":"none"},"text":{"slot":"dk1","ops":[]}} x)"}) {
    EXPECT_FALSE(read_tile_text(text).ok()) << text;
  }
}

TEST(ShapeStyleEntry, ThemeEntriesTakeTheFormatScheme) {
  const model::Theme office = office_theme();
  // The theme has no formats of its own, so its id leads to scheme 0. The line is 12700 wide, the
  // second of that scheme's widths 6350, 12700, 19050. Fill and line need no transform and
  // therefore keep the slot names lt1 and dk1.
  const ShapeStyleLook first = look(office, 1);
  EXPECT_EQ(first.fill_color, std::optional<std::string>("lt1"));
  EXPECT_FALSE(first.fill_alpha.has_value());
  EXPECT_EQ(first.line, (model::ShapeLine{"dk1", 12700, "solid"}));
  EXPECT_FALSE(first.shadow.has_value());
  EXPECT_EQ(first.text_color, "dk1");

  // Intense Effect: the third fill and effect, no line.
  const ShapeStyleLook intense = look(office, 36);
  EXPECT_FALSE(intense.line.has_value());
  // A look with a gradient has no single fill colour, so fill_color stays empty.
  EXPECT_FALSE(intense.fill_color.has_value());
  ASSERT_TRUE(intense.gradient.has_value());
  EXPECT_EQ(intense.gradient->gradient.stops.size(), 3u);
  // The stops are worked out to hex values here, even where the scheme only gives transforms of
  // the placeholder.
  for (const auto& stop : intense.gradient->gradient.stops) EXPECT_TRUE(is_hex_color(stop.color)) << stop.color;
  ASSERT_TRUE(intense.shadow.has_value());
  EXPECT_EQ(intense.shadow->kind, model::ShadowKind::Outer);
  EXPECT_EQ(intense.shadow->color, "#000000");
  // These values are those of the third effect of scheme 0, written "o57150,19050,90,63" in the
  // format scheme table.
  EXPECT_EQ(intense.shadow->alpha, 63);
  EXPECT_EQ(intense.shadow->blur, 57150);
  EXPECT_EQ(intense.shadow->distance, 19050);
  EXPECT_EQ(intense.shadow->direction, 90);
  EXPECT_EQ(intense.text_color, "lt1");

  // Colored Fill - Accent 1: the line colour carries a transform, so it is worked out.
  const ShapeStyleLook colored = look(office, 9);
  EXPECT_EQ(colored.fill_color, std::optional<std::string>("accent1"));
  ASSERT_TRUE(colored.line.has_value());
  ASSERT_TRUE(colored.line->color.has_value());
  EXPECT_TRUE(is_hex_color(*colored.line->color));
  // A result equal to accent1 would mean that the transform had not been applied.
  EXPECT_NE(*colored.line->color, office.colors.accent1);
}

TEST(ShapeStyleEntry, PresetEntriesCarryTheirOwnLook) {
  const model::Theme office = office_theme();
  const ShapeStyleLook semi = look(office, 57);
  EXPECT_EQ(semi.fill_color, std::optional<std::string>("dk1"));
  EXPECT_EQ(semi.fill_alpha, std::optional<std::int64_t>(50));
  EXPECT_FALSE(semi.line.has_value());
  const ShapeStyleLook solid = look(office, 64);
  // Tiles 57 and 64 have the same fill slot; only 57 adds an alpha, and a fill without one leaves
  // fill_alpha empty.
  EXPECT_EQ(solid.fill_color, semi.fill_color);
  EXPECT_FALSE(solid.fill_alpha.has_value());

  const ShapeStyleLook outline = look(office, 51);
  EXPECT_FALSE(outline.fill_color.has_value());
  EXPECT_EQ(outline.line, (model::ShapeLine{"accent1", 9525, "solid"}));
  EXPECT_EQ(outline.text_color, "accent1");

  const ShapeStyleLook gradient = look(office, 77);
  ASSERT_TRUE(gradient.gradient.has_value());
  // Angle, scaling and stop positions come from the preset, not from a format scheme.
  EXPECT_EQ(gradient.gradient->gradient.angle, 270.0);
  EXPECT_TRUE(gradient.gradient->gradient.scaled);
  EXPECT_FALSE(gradient.gradient->path.has_value());
  ASSERT_EQ(gradient.gradient->gradient.stops.size(), 3u);
  EXPECT_EQ(gradient.gradient->gradient.stops[1].position, 48.0);
  for (const auto& stop : gradient.gradient->gradient.stops) EXPECT_TRUE(is_hex_color(stop.color));
  EXPECT_FALSE(gradient.shadow.has_value());
}

TEST(ShapeStyleEntry, UnknownNumbersAndThemesWithoutAScheme) {
  const model::Theme office = office_theme();
  // The gallery runs from 1 to 77, so these are the nearest numbers outside it.
  for (std::size_t n : {std::size_t{0}, std::size_t{78}}) {
    auto entry = shape_style_entry(office, n);
    ASSERT_FALSE(entry.ok());
    EXPECT_EQ(entry.error(), ShapeStyleMiss::UnknownNumber);
  }
  model::Theme bare = office;
  // The new id matches no design and the formats are cleared, so neither source of a scheme is
  // left. Tile 1 needs one and fails, while 43, the first preset, does not and still works.
  bare.id = "read-from-a-package";
  bare.formats.reset();
  auto theme_entry = shape_style_entry(bare, 1);
  ASSERT_FALSE(theme_entry.ok());
  EXPECT_EQ(theme_entry.error(), ShapeStyleMiss::NoFormatScheme);
  EXPECT_TRUE(shape_style_entry(bare, 43).ok());
  // A theme's own formats come before its design's.
  bare.formats = builtin_format_scheme(24);
  const ShapeStyleLook own = look(bare, 36);
  ASSERT_TRUE(own.soft_edges.has_value());
  EXPECT_EQ(own.soft_edges->radius, 12700);
  EXPECT_FALSE(own.gradient.has_value());
  EXPECT_EQ(own.fill_color, std::optional<std::string>("dk1"));  // a fill the model does not describe
}

TEST(ThemeColorUnderTile, PlaceholderTakesTheTileSlotAndAlphaRules) {
  const model::Theme office = office_theme();
  // The style colour comes from the format scheme, and without a colour it stands for the
  // placeholder; the tile says what to put there.
  struct Case {
    const char* label;
    model::StyleColor style;
    TileColor tile;
    std::string color;
    std::optional<std::int64_t> alpha;
  };
  // An alpha of 100 in the style is dropped as opaque but still counts as set, so the tile's 40
  // does not take its place. In the last row both transforms apply to lt1, white here: 255 × 0.5 ×
  // 0.5 = 63.75, which gives 64, or hex 40.
  const Case cases[] = {
      {"bare placeholder keeps the slot", {std::nullopt, {}, std::nullopt}, {"accent2", {}, std::nullopt},
       "accent2", std::nullopt},
      {"tile alpha when the style has none", {std::nullopt, {}, std::nullopt}, {"accent2", {}, 40}, "accent2", 40},
      {"style alpha first", {std::nullopt, {}, 30}, {"accent2", {}, 40}, "accent2", 30},
      {"alpha 100 is dropped", {std::nullopt, {}, 100}, {"accent2", {}, 40}, "accent2", std::nullopt},
      {"own colour ignores the tile", {"#000000", {}, 63}, {"accent2", {}, 40}, "#000000", 63},
      {"tile transforms run before the style's", {std::nullopt, {{"lumMod", 50000}}, std::nullopt},
       {"lt1", {{"lumMod", 50000}}, std::nullopt}, "#404040", std::nullopt},
  };
  for (const auto& c : cases) {
    auto [color, alpha] = theme_color_under_tile(office, c.style, c.tile);
    EXPECT_EQ(color, c.color) << c.label;
    EXPECT_EQ(alpha, c.alpha) << c.label;
  }
}

TEST(GalleryTileFill, TransformsWorkOnTheSlotsColour) {
  model::Theme theme = office_theme();
  // With 808080 the arithmetic is easy to follow: half of 128 is 64, hex 40.
  theme.colors.accent1 = "#808080";
  // Without transforms the name comes back unresolved, so a slot stays a slot.
  EXPECT_EQ(gallery_tile_fill(theme, "accent1", {}), "accent1");
  EXPECT_EQ(gallery_tile_fill(theme, "#123456", {}), "#123456");
  EXPECT_EQ(gallery_tile_fill(theme, "accent1", {{"lumMod", 50000}}), "#404040");
  // Half of 255 is 127.5, and the expected 7F is 127.
  EXPECT_EQ(gallery_tile_fill(theme, "#FFFFFF", {{"lumMod", 50000}}), "#7F7F7F");
  // A transform the arithmetic does not know leaves the base; a text that
  // is no colour stays as it is.
  EXPECT_EQ(gallery_tile_fill(theme, "accent1", {{"noSuchOp", 1}}), "#808080");
  EXPECT_EQ(gallery_tile_fill(theme, "tx1", {{"lumMod", 50000}}), "tx1");
}

}  // namespace
}  // namespace slides::catalogue
