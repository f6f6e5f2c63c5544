/*
 * Checks the built-in format schemes, which are lists of three fills, three lines and three
 * effects stored as JSON texts, and the lookup that gives each design its scheme. The first test
 * reads the raw texts and fixes the shape they share; the later ones go through
 * builtin_format_scheme and compare widths, fills and effects with tables indexed by scheme
 * number. Two helpers shorten a fill or an effect to a string so that a scheme fits on one table
 * row. The last tests go from design id and variant number to the scheme.
 */
#include "catalogue/format_schemes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json/parse.h"
#include "catalogue/theme_catalogue.h"
#include "model/json_read.h"

namespace slides::catalogue {
namespace {

// Gives later tests a scheme by its zero-based number. A miss is recorded with that number, by
// EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
model::ThemeFormats scheme(std::size_t index) {
  auto formats = builtin_format_scheme(index);
  EXPECT_TRUE(formats.has_value()) << index;
  return formats.value_or(model::ThemeFormats{});
}

TEST(FormatSchemes, EveryTextReadsAsThreeFillsLinesAndEffectsOfTheCommonShape) {
  ASSERT_EQ(format_scheme_texts().size(), kFormatSchemeCount);
  for (std::size_t i = 0; i < kFormatSchemeCount; ++i) {
    SCOPED_TRACE(i);
    // Parsing and reading are checked apart, so a failure tells broken JSON from JSON of the wrong
    // shape.
    auto value = json::parse(format_scheme_texts()[i]);
    ASSERT_TRUE(value.ok()) << value.error().to_string();
    auto formats = model::from_json<model::ThemeFormats>(*value);
    ASSERT_TRUE(formats.ok()) << formats.error().message;
    // The exact sizes come first because the checks below, and the other tests, index the lists
    // directly.
    ASSERT_EQ(formats->fills.size(), 3u);
    ASSERT_EQ(formats->lines.size(), 3u);
    ASSERT_EQ(formats->effects.size(), 3u);
    // The first fill is the bare placeholder colour, the first effect empty.
    EXPECT_EQ(formats->fills[0], model::ThemeFillStyle(model::ThemeFillSolid{}));
    EXPECT_EQ(formats->effects[0], model::ThemeEffectStyle{});
    for (const auto& line : formats->lines) EXPECT_EQ(line.dash, "solid");
    for (const auto& effect : formats->effects) {
      // A shadow is optional, but where there is one it is black without transforms; its strength
      // lies in alpha alone.
      if (!effect.shadow) continue;
      EXPECT_EQ(effect.shadow->color.color, std::optional<std::string>("#000000"));
      EXPECT_TRUE(effect.shadow->color.ops.empty());
    }
  }
  // Numbers run from 0, so the count itself is the first one that gives nothing.
  EXPECT_FALSE(builtin_format_scheme(kFormatSchemeCount).has_value());
}

TEST(FormatSchemes, LineWidthsOfEachScheme) {
  // Entry i belongs to scheme i, and its three widths stand in the order of the scheme's lines.
  // They need not rise: scheme 6 has 6350, 34925, 19050, with the widest in the middle, so the
  // lists must not be sorted before comparing.
  const std::vector<std::vector<std::int64_t>> widths = {
      {6350, 12700, 19050},  {9525, 15875, 25400}, {6350, 12700, 50800},  {9525, 12700, 19050},
      {9525, 19050, 25400},  {9525, 15875, 22225}, {6350, 34925, 19050},  {12700, 22225, 25400},
      {9525, 15875, 22225},  {12700, 19050, 25400}, {12700, 19050, 25400}, {9525, 10795, 17145},
      {9525, 15875, 22225},  {9525, 15875, 19050}, {9525, 19050, 28575},  {9525, 15875, 22225},
      {9525, 19050, 25400},  {9525, 19050, 25400}, {9525, 15875, 25400},  {6350, 12700, 31750},
      {9525, 15875, 25400},  {6350, 12700, 19050}, {9525, 12700, 19050},  {9525, 15875, 22225},
      {6350, 12700, 19050}};
  // Guards the index into the table and fails as soon as a scheme is added without its widths.
  ASSERT_EQ(widths.size(), kFormatSchemeCount);
  for (std::size_t i = 0; i < kFormatSchemeCount; ++i) {
    std::vector<std::int64_t> got;
    for (const auto& line : scheme(i).lines) got.push_back(line.width);
    EXPECT_EQ(got, widths[i]) << i;
  }
}

// A fill in short: "g90/3" a gradient at 90 degrees with three stops ("g90s"
// scaled, "p" with a path), "s" solid, "s+" solid with transforms, "o" other.
std::string fill_summary(const model::ThemeFillStyle& fill) {
  if (const auto* solid = std::get_if<model::ThemeFillSolid>(&fill)) return solid->color.ops.empty() ? "s" : "s+";
  if (std::holds_alternative<model::ThemeFillOther>(fill)) return "o";
  if (std::holds_alternative<model::ThemeFillNone>(fill)) return "n";
  // Only the gradient is left at this point; std::get would throw if the variant held anything
  // else.
  const auto& g = std::get<model::ThemeFillGradient>(fill);
  return "g" + std::to_string(static_cast<int>(g.angle)) + (g.scaled ? "s" : "") + (g.path ? "p" : "") + "/" +
         std::to_string(g.stops.size());
}

// An effect in short: "-" empty, "o57150,19050,90,63" an outer shadow (blur,
// distance, direction, alpha), "i..." an inner one, "e12700" soft edges.
std::string effect_summary(const model::ThemeEffectStyle& effect) {
  std::string out;
  if (effect.shadow) {
    const auto& sh = *effect.shadow;
    // Only the kind "inner" gives "i", any other gives "o". A shadow without alpha shows -1, which
    // keeps it apart from a real value.
    out += (sh.kind == "inner" ? "i" : "o") + std::to_string(sh.blur) + "," + std::to_string(sh.distance) + "," +
           std::to_string(static_cast<int>(sh.direction)) + "," + std::to_string(sh.color.alpha.value_or(-1));
  }
  if (effect.softEdges) out += "e" + std::to_string(effect.softEdges->radius);
  return out.empty() ? "-" : out;
}

TEST(FormatSchemes, FillsAndEffectsOfEachScheme) {
  // Holds the second and third fill and effect of one scheme. The first of each is the same in all
  // schemes and is checked with the common shape.
  struct Row {
    const char* fill2;
    const char* fill3;
    const char* effect2;
    const char* effect3;
  };
  const Row rows[] = {
      {"g90/3", "g90/3", "-", "o57150,19050,90,63"},                       // 0
      {"g90/2", "g90/3", "-", "o38100,25400,90,75"},                       // 1
      {"g90/3", "g90/3", "-", "o38100,25400,90,25"},                       // 2
      {"g90/2", "g90/3", "-", "o57150,19050,90,63"},                       // 3
      {"g90/2", "g90s/2", "o50800,38100,90,35", "o63500,38100,90,65"},     // 4
      {"g84/2", "g90/2", "-", "o57150,19050,90,63"},                       // 5
      {"g90/3", "g90/3", "-", "o57150,19050,90,35"},                       // 6
      {"g90s/2", "g90/2", "o38100,25400,90,55", "o88900,38100,84,60"},     // 7
      {"s+", "g90/3", "o50800,25400,90,28", "o63500,25400,90,69"},         // 8
      {"g90/3", "g90/3", "-", "o57150,19050,90,63"},                       // 9
      {"g90/2", "g90/2", "o38100,25400,90,35", "o50800,38100,90,35"},      // 10
      {"s+", "s+", "-", "o44450,13970,90,45"},                             // 11
      {"g90/2", "g90/3", "-", "o50800,50800,90,48"},                       // 12
      {"g0p/2", "g0p/2", "o50800,12700,90,50", "o76200,25400,90,60"},      // 13
      {"g90/2", "g90/2", "o38100,25400,90,45", "o63500,38100,90,60"},      // 14
      {"g90/2", "g90/3", "-", "-"},                                        // 15
      {"s+", "o", "-", "o25400,12700,90,60"},                              // 16
      {"g90/2", "g90/2", "i50800,25400,225,55", "o50800,38100,90,60"},     // 17
      {"g90/2", "o", "i25400,12700,225,45", "o38100,25400,90,60"},         // 18
      {"g90/2", "g90/3", "-", "o55880,15240,90,45"},                       // 19
      {"g90/2", "o", "-", "i63500,25400,225,75"},                          // 20
      {"g90/3", "g90/3", "o38100,12700,90,63", "o57150,19050,90,63"},      // 21
      {"g90/3", "g90/2", "-", "o57150,19050,90,48"},                       // 22
      {"s+", "g90/2", "o38100,25400,90,25", "o50800,38100,90,60"},         // 23
      {"o", "o", "e12700", "o50800,19050,90,60e12700"},                    // 24
  };
  ASSERT_EQ(std::size(rows), kFormatSchemeCount);
  for (std::size_t i = 0; i < kFormatSchemeCount; ++i) {
    SCOPED_TRACE(i);
    const auto formats = scheme(i);
    // The names in Row count from 1 and the lists from 0, so fill2 is fills[1].
    EXPECT_EQ(fill_summary(formats.fills[1]), rows[i].fill2);
    EXPECT_EQ(fill_summary(formats.fills[2]), rows[i].fill3);
    EXPECT_EQ(effect_summary(formats.effects[1]), rows[i].effect2);
    EXPECT_EQ(effect_summary(formats.effects[2]), rows[i].effect3);
  }
}

TEST(FormatSchemes, SchemeZeroInFullAndSchemeNineBesideIt) {
  const auto zero = scheme(0);
  // get_if gives null for any other kind of fill, which the next check turns into a failure.
  const auto* fill3 = std::get_if<model::ThemeFillGradient>(&zero.fills[2]);
  ASSERT_NE(fill3, nullptr);
  EXPECT_EQ(fill3->angle, 90.0);
  EXPECT_FALSE(fill3->scaled);
  ASSERT_EQ(fill3->stops.size(), 3u);
  EXPECT_EQ(fill3->stops[1].position, 50.0);
  // A stop without a colour stands for the placeholder, to be filled in by whoever uses the
  // scheme; its transforms apply to that colour.
  EXPECT_FALSE(fill3->stops[1].color.color.has_value());
  // Values are thousandths of a percent, so 110000 is 110 % and 100000 leaves a quantity as it is.
  // The comparison covers their order too.
  const std::vector<model::StyleColorOp> ops = {{"satMod", 110000}, {"lumMod", 100000}, {"shade", 100000}};
  EXPECT_EQ(fill3->stops[1].color.ops, ops);
  ASSERT_TRUE(zero.effects[2].shadow.has_value());
  const model::ThemeShadow shadow{"outer", 57150, 19050, 90.0, {"#000000", {}, 63}};
  EXPECT_EQ(*zero.effects[2].shadow, shadow);

  auto nine = scheme(9);
  // Scheme 9 shares fills and effects with scheme 0 and differs in its lines: 12700, 19050, 25400
  // against 6350, 12700, 19050.
  EXPECT_EQ(nine.fills, zero.fills);
  EXPECT_EQ(nine.effects, zero.effects);
  EXPECT_NE(nine.lines, zero.lines);
}

TEST(FormatSchemes, OddFillsAndEffects) {
  // Scheme 13 fills along a circle path; 16, 18 and 20 end with a fill the
  // model does not describe; 24 has only such fills and soft edges.
  const auto integral = scheme(13);
  // Only the path tells this fill from a plain gradient, so its kind is checked as well as its
  // presence.
  const auto* path_fill = std::get_if<model::ThemeFillGradient>(&integral.fills[1]);
  ASSERT_NE(path_fill, nullptr);
  ASSERT_TRUE(path_fill->path.has_value());
  EXPECT_EQ(path_fill->path->kind, "circle");
  for (std::size_t i : {16u, 18u, 20u}) {
    EXPECT_EQ(scheme(i).fills[2], model::ThemeFillStyle(model::ThemeFillOther{})) << i;
  }
  const auto wood = scheme(24);
  EXPECT_EQ(wood.fills[1], model::ThemeFillStyle(model::ThemeFillOther{}));
  ASSERT_TRUE(wood.effects[2].softEdges.has_value());
  EXPECT_EQ(wood.effects[2].softEdges->radius, 12700);
  // Soft edges and a shadow can stand together in one effect.
  EXPECT_TRUE(wood.effects[2].shadow.has_value());
  // Takes a copy, because the scheme it is read from is a temporary that is gone after this line.
  const auto inner = scheme(17).effects[1].shadow;
  ASSERT_TRUE(inner.has_value());
  EXPECT_EQ(inner->kind, "inner");
  EXPECT_EQ(inner->direction, 225.0);
  // A line colour with its own transforms and alpha.
  const auto frame = scheme(11);
  ASSERT_TRUE(frame.lines[2].color.has_value());
  EXPECT_EQ(frame.lines[2].color->alpha, std::optional<std::int64_t>(50));
  EXPECT_EQ(frame.lines[2].color->ops.size(), 2u);
}

// Pairs a design id with the number of the scheme it must get; several designs may share a number.
struct DesignScheme {
  const char* design;
  std::size_t index;
};

TEST(BuiltinThemeFormats, DesignsFindTheirSchemeInEveryVariant) {
  const std::vector<DesignScheme> cases = {
      {"archway", 0},   {"office-2013-2022-theme", 0}, {"atlas", 1},     {"badge", 2},
      {"berlin", 3},    {"celestial", 4},  {"circuit", 5},   {"crop", 6},          {"dividend", 7},
      {"droplet", 8},   {"office-theme", 9}, {"facet", 10},  {"frame", 11},        {"gallery", 12},
      {"integral", 13}, {"ion", 14},       {"ion-boardroom", 14}, {"madison", 15}, {"main-event", 16},
      {"mesh", 17},     {"organic", 18},   {"parcel", 19},   {"quotable", 20},     {"savon", 21},
      {"vapor-trail", 22}, {"wisp", 23},   {"wood-type", 24}};
  // 27 pairs above, 7 more designs on scheme 0 and 15 more on scheme 9 make 49, the size expected
  // of the catalogue. This test does not compare the list with the catalogue, so a new design has
  // to be added by hand to be covered.
  std::vector<DesignScheme> all = cases;
  for (const char* id : {"axis", "bjorn", "dark-gradient", "dune", "film-burn", "helena", "modulo"}) {
    all.push_back({id, 0});
  }
  for (const char* id : {"editorial", "lines", "orange-experience", "school-days", "shoji", "harbor", "linen",
                         "meadow", "graphite", "coral", "glacier", "saffron", "plum", "pebble", "midnight"}) {
    all.push_back({id, 9});
  }
  for (const auto& c : all) {
    SCOPED_TRACE(c.design);
    const ThemeDesign* design = find_theme_design(c.design);
    ASSERT_NE(design, nullptr);
    const auto expected = scheme(c.index);
    // Number 1 is the design itself, so the last valid number is one more than the size of the
    // variants list. The same scheme is expected for each of them.
    for (std::uint32_t n = 1; n <= design->variants.size() + 1; ++n) {
      auto got = builtin_theme_formats(c.design, n);
      ASSERT_TRUE(got.has_value()) << n;
      EXPECT_EQ(*got, expected) << n;
    }
  }
}

TEST(BuiltinThemeFormats, MissesGiveNothing) {
  EXPECT_FALSE(builtin_theme_formats("no-such-design", 1).has_value());
  EXPECT_FALSE(builtin_theme_formats("", 1).has_value());
  // The lookup respects case: "archway" is found, "Archway" is not.
  EXPECT_FALSE(builtin_theme_formats("Archway", 1).has_value());
  EXPECT_FALSE(builtin_theme_formats("archway", 0).has_value());
  const ThemeDesign* design = find_theme_design("archway");
  ASSERT_NE(design, nullptr);
  // With size + 1 as the last valid number, size + 2 is the first one past the end.
  const auto past = static_cast<std::uint32_t>(design->variants.size() + 2);
  EXPECT_FALSE(builtin_theme_formats("archway", past).has_value());
}

}  // namespace
}  // namespace slides::catalogue
