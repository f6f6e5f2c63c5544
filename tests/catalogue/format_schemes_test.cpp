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

model::ThemeFormats scheme(std::size_t index) {
  auto formats = builtin_format_scheme(index);
  EXPECT_TRUE(formats.has_value()) << index;
  return formats.value_or(model::ThemeFormats{});
}

TEST(FormatSchemes, EveryTextReadsAsThreeFillsLinesAndEffectsOfTheCommonShape) {
  ASSERT_EQ(format_scheme_texts().size(), kFormatSchemeCount);
  for (std::size_t i = 0; i < kFormatSchemeCount; ++i) {
    SCOPED_TRACE(i);
    auto value = json::parse(format_scheme_texts()[i]);
    ASSERT_TRUE(value.ok()) << value.error().to_string();
    auto formats = model::from_json<model::ThemeFormats>(*value);
    ASSERT_TRUE(formats.ok()) << formats.error().message;
    ASSERT_EQ(formats->fills.size(), 3u);
    ASSERT_EQ(formats->lines.size(), 3u);
    ASSERT_EQ(formats->effects.size(), 3u);
    // The first fill is the bare placeholder colour, the first effect empty.
    EXPECT_EQ(formats->fills[0], model::ThemeFillStyle(model::ThemeFillSolid{}));
    EXPECT_EQ(formats->effects[0], model::ThemeEffectStyle{});
    for (const auto& line : formats->lines) EXPECT_EQ(line.dash, "solid");
    for (const auto& effect : formats->effects) {
      if (!effect.shadow) continue;
      EXPECT_EQ(effect.shadow->color.color, std::optional<std::string>("#000000"));
      EXPECT_TRUE(effect.shadow->color.ops.empty());
    }
  }
  EXPECT_FALSE(builtin_format_scheme(kFormatSchemeCount).has_value());
}

TEST(FormatSchemes, LineWidthsOfEachScheme) {
  const std::vector<std::vector<std::int64_t>> widths = {
      {6350, 12700, 19050},  {9525, 15875, 25400}, {6350, 12700, 50800},  {9525, 12700, 19050},
      {9525, 19050, 25400},  {9525, 15875, 22225}, {6350, 34925, 19050},  {12700, 22225, 25400},
      {9525, 15875, 22225},  {12700, 19050, 25400}, {12700, 19050, 25400}, {9525, 10795, 17145},
      {9525, 15875, 22225},  {9525, 15875, 19050}, {9525, 19050, 28575},  {9525, 15875, 22225},
      {9525, 19050, 25400},  {9525, 19050, 25400}, {9525, 15875, 25400},  {6350, 12700, 31750},
      {9525, 15875, 25400},  {6350, 12700, 19050}, {9525, 12700, 19050},  {9525, 15875, 22225},
      {6350, 12700, 19050}};
  ASSERT_EQ(widths.size(), kFormatSchemeCount);
  for (std::size_t i = 0; i < kFormatSchemeCount; ++i) {
    std::vector<std::int64_t> got;
    for (const auto& line : scheme(i).lines) got.push_back(line.width);
    EXPECT_EQ(got, widths[i]) << i;
  }
}

TEST(FormatSchemes, SchemeZeroInFullAndSchemeNineBesideIt) {
  const auto zero = scheme(0);
  const auto* fill3 = std::get_if<model::ThemeFillGradient>(&zero.fills[2]);
  ASSERT_NE(fill3, nullptr);
  EXPECT_EQ(fill3->angle, 90.0);
  EXPECT_FALSE(fill3->scaled);
  ASSERT_EQ(fill3->stops.size(), 3u);
  EXPECT_EQ(fill3->stops[1].position, 50.0);
  EXPECT_FALSE(fill3->stops[1].color.color.has_value());
  const std::vector<model::StyleColorOp> ops = {{"satMod", 110000}, {"lumMod", 100000}, {"shade", 100000}};
  EXPECT_EQ(fill3->stops[1].color.ops, ops);
  ASSERT_TRUE(zero.effects[2].shadow.has_value());
  const model::ThemeShadow shadow{"outer", 57150, 19050, 90.0, {"#000000", {}, 63}};
  EXPECT_EQ(*zero.effects[2].shadow, shadow);

  auto nine = scheme(9);
  EXPECT_EQ(nine.fills, zero.fills);
  EXPECT_EQ(nine.effects, zero.effects);
  EXPECT_NE(nine.lines, zero.lines);
}

TEST(FormatSchemes, OddFillsAndEffects) {
  // Scheme 13 fills along a circle path; 16, 18 and 20 end with a fill the
  // model does not describe; 24 has only such fills and soft edges.
  const auto integral = scheme(13);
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
  EXPECT_TRUE(wood.effects[2].shadow.has_value());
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
  EXPECT_FALSE(builtin_theme_formats("Archway", 1).has_value());
  EXPECT_FALSE(builtin_theme_formats("archway", 0).has_value());
  const ThemeDesign* design = find_theme_design("archway");
  ASSERT_NE(design, nullptr);
  const auto past = static_cast<std::uint32_t>(design->variants.size() + 2);
  EXPECT_FALSE(builtin_theme_formats("archway", past).has_value());
}

}  // namespace
}  // namespace slides::catalogue
