/*
 * Checks how themes are built from the catalogue of designs and how new typefaces are laid over an
 * existing theme. A design is found by id, build_theme_variant turns it and a variant number into
 * a model::Theme, and builtin_themes gives the same result at variant 1 for the whole catalogue.
 * The font tests start from such a theme, add script fonts to it and check that a change of
 * typefaces carries them over. Expected ids, typefaces and counts are written out, so a change to
 * the catalogue data has to be repeated here.
 */
#include "catalogue/builtin_themes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>

namespace slides::catalogue {
namespace {

const ThemeDesign& design(std::string_view id) {
  const ThemeDesign* found = find_theme_design(id);
  if (!found) ADD_FAILURE() << "no design " << id;
  return *found;
}

TEST(OfficeTheme, Record) {
  const model::Theme theme = office_theme();
  EXPECT_EQ(theme.id, "office-2013-2022-theme");
  EXPECT_EQ(theme.name, "Office 2013 - 2022 Theme");
  const model::ThemeColors& c = theme.colors;
  EXPECT_EQ(c.dk1, "#000000");
  EXPECT_EQ(c.lt1, "#FFFFFF");
  EXPECT_EQ(c.dk2, "#44546A");
  EXPECT_EQ(c.lt2, "#E7E6E6");
  EXPECT_EQ(c.accent1, "#4472C4");
  EXPECT_EQ(c.accent2, "#ED7D31");
  EXPECT_EQ(c.accent3, "#A5A5A5");
  EXPECT_EQ(c.accent4, "#FFC000");
  EXPECT_EQ(c.accent5, "#5B9BD5");
  EXPECT_EQ(c.accent6, "#70AD47");
  EXPECT_EQ(c.hlink, "#0563C1");
  EXPECT_EQ(c.folHlink, "#954F72");
  EXPECT_EQ(theme.fonts.major, "Calibri Light");
  EXPECT_EQ(theme.fonts.minor, "Calibri");
  EXPECT_EQ(theme.fonts.majorScripts, model::ScriptFonts{});
  EXPECT_EQ(theme.fonts.minorScripts, model::ScriptFonts{});
  EXPECT_EQ(theme.colorsId, "office-2013-2022-theme");
  EXPECT_EQ(theme.fontsId, "office-2013-2022-theme");
  EXPECT_EQ(theme.variant, 1u);
  // The theme holds no formats of its own; builtin_theme_formats finds them by design id and
  // variant number.
  EXPECT_FALSE(theme.formats.has_value());
}

TEST(OfficeTheme, EqualsTheCatalogueDesign) {
  // The left side is an optional, and an empty optional never equals a theme, so a refused variant
  // fails here too.
  EXPECT_EQ(build_theme_variant(design("office-2013-2022-theme"), 1), office_theme());
}

// Numbers start at 1, which is the design itself; the entries of its variants list follow from 2.
// A design with three entries, such as atlas, therefore accepts 1 to 4, and harbor, with none,
// accepts only 1.
TEST(BuildThemeVariant, Numbering) {
  const ThemeDesign& atlas = design("atlas");
  EXPECT_FALSE(build_theme_variant(atlas, 0).has_value());
  EXPECT_TRUE(build_theme_variant(atlas, 1).has_value());
  EXPECT_TRUE(build_theme_variant(atlas, 4).has_value());
  EXPECT_FALSE(build_theme_variant(atlas, 5).has_value());
  // The largest number must be refused as well, so a range check may not add to it and wrap
  // around.
  EXPECT_FALSE(build_theme_variant(atlas, std::numeric_limits<std::uint32_t>::max()).has_value());
  EXPECT_TRUE(build_theme_variant(design("integral"), 8).has_value());
  EXPECT_FALSE(build_theme_variant(design("integral"), 9).has_value());
  EXPECT_TRUE(build_theme_variant(design("harbor"), 1).has_value());
  EXPECT_FALSE(build_theme_variant(design("harbor"), 2).has_value());
}

TEST(BuildThemeVariant, VariantKeepsTheDesignsIdentity) {
  const ThemeDesign& office = design("office-theme");
  const model::Theme first = *build_theme_variant(office, 1);
  const model::Theme fourth = *build_theme_variant(office, 4);
  EXPECT_EQ(fourth.id, "office-theme");
  EXPECT_EQ(fourth.name, "Office Theme");
  EXPECT_EQ(fourth.colorsId, "office-theme");
  EXPECT_EQ(fourth.fontsId, "office-theme");
  EXPECT_EQ(fourth.variant, 4u);
  EXPECT_FALSE(fourth.formats.has_value());
  // Number 4 is entry 4 - 2 = 2 of the list, because number 1 is not in it.
  EXPECT_EQ(fourth.colors, theme_colors_from_scheme(office.variants[2].colors));
  EXPECT_EQ(fourth.colors.accent1, "#196B24");
  EXPECT_EQ(fourth.colors.hlink, "#538D9D");
  EXPECT_NE(fourth.colors, first.colors);

  // Once colours, fonts and number are set back to those of variant 1, the whole records must be
  // equal. A variant that changed some other compared field would fail here.
  model::Theme only_variant_differs = fourth;
  only_variant_differs.colors = first.colors;
  only_variant_differs.fonts = first.fonts;
  only_variant_differs.variant = 1;
  EXPECT_EQ(only_variant_differs, first);
}

TEST(BuildThemeVariant, FontsOfTheVariantWithoutScriptFonts) {
  const model::Theme theme = *build_theme_variant(design("wood-type"), 3);
  EXPECT_EQ(theme.fonts.major, "Rockwell Condensed");
  EXPECT_EQ(theme.fonts.minor, "Rockwell");
  EXPECT_EQ(theme.fonts.majorScripts, model::ScriptFonts{});
  EXPECT_EQ(theme.fonts.minorScripts, model::ScriptFonts{});
}

TEST(BuiltinThemes, EveryDesignOnceAtVariantOneInCatalogueOrder) {
  const std::vector<model::Theme> themes = builtin_themes();
  const auto designs = theme_design_catalogue();
  // The loop below indexes both lists with one counter, so their sizes must agree first.
  ASSERT_EQ(themes.size(), designs.size());
  ASSERT_EQ(themes.size(), 49u);
  std::set<std::string> ids;
  for (std::size_t i = 0; i < themes.size(); ++i) {
    EXPECT_EQ(themes[i].id, designs[i].id);
    EXPECT_EQ(themes[i].variant, 1u);
    EXPECT_EQ(themes[i], *build_theme_variant(designs[i], 1));
    ids.insert(themes[i].id);
  }
  // A repeated id would leave the set smaller than the list.
  EXPECT_EQ(ids.size(), themes.size());
  EXPECT_EQ(themes[39].id, "harbor");
  // A second call must build the same list again.
  EXPECT_EQ(builtin_themes(), themes);
}

// Catalogue themes come with empty script fonts, so the tests add some to see whether they
// survive. Major and minor get different entries, which makes a mix-up of the two visible.
model::Theme theme_with_script_fonts(std::string_view id, std::uint32_t variant) {
  model::Theme theme = *build_theme_variant(design(id), variant);
  theme.fonts.majorScripts.eastAsian = "MS Mincho";
  theme.fonts.minorScripts.complex = "Arial";
  theme.fonts.minorScripts.scripts.push_back({"Jpan", "Yu Gothic"});
  return theme;
}

TEST(FontsForScheme, OwnIdGivesTheVariantsTypefaces) {
  // Variant 3 of integral has typefaces of its own; a theme switched to it
  // gets those, not the design's.
  model::Theme theme = theme_with_script_fonts("integral", 1);
  // Only the number changes; theme.fonts still holds the typefaces of variant 1, so a result taken
  // from there would be wrong.
  theme.variant = 3;
  const auto fonts = fonts_for_scheme(theme, "integral");
  ASSERT_TRUE(fonts.has_value());
  EXPECT_EQ(fonts->major, "Gill Sans MT");
  EXPECT_EQ(fonts->minor, "Gill Sans MT");
  EXPECT_EQ(fonts->majorScripts, theme.fonts.majorScripts);
  EXPECT_EQ(fonts->minorScripts, theme.fonts.minorScripts);

  theme.variant = 1;
  EXPECT_EQ(fonts_for_scheme(theme, "integral")->major, "Tw Cen MT Condensed");

  // Integral has variants 1 to 8, so 9 and 0 lie just outside and give no fonts.
  theme.variant = 9;
  EXPECT_FALSE(fonts_for_scheme(theme, "integral").has_value());
  theme.variant = 0;
  EXPECT_FALSE(fonts_for_scheme(theme, "integral").has_value());
}

TEST(FontsForScheme, FontSchemeKeepsScriptFonts) {
  const model::Theme theme = theme_with_script_fonts("office-theme", 2);
  const auto fonts = fonts_for_scheme(theme, "georgia");
  ASSERT_TRUE(fonts.has_value());
  EXPECT_EQ(fonts->major, "Georgia");
  EXPECT_EQ(fonts->minor, "Georgia");
  EXPECT_EQ(fonts->majorScripts, theme.fonts.majorScripts);
  EXPECT_EQ(fonts->minorScripts, theme.fonts.minorScripts);

  // Ids are matched with case, and the id of a design counts only when it is the theme's own.
  EXPECT_FALSE(fonts_for_scheme(theme, "Georgia").has_value());
  EXPECT_FALSE(fonts_for_scheme(theme, "integral").has_value());
  // "office" is a font scheme, not the theme's own id.
  const auto office = fonts_for_scheme(theme, "office");
  ASSERT_TRUE(office.has_value());
  EXPECT_EQ(office->major, "Aptos Display");
}

TEST(FontsForScheme, ThemeNotFromTheCatalogue) {
  model::Theme theme = office_theme();
  theme.id = "theme1";
  // The id equals the theme's own but names no design, so there is nothing to take fonts from. A
  // font scheme needs no design and still works.
  EXPECT_FALSE(fonts_for_scheme(theme, "theme1").has_value());
  EXPECT_TRUE(fonts_for_scheme(theme, "arial").has_value());
}

TEST(ThemeFontsFrom, ReplacesOnlyLatinTypefaces) {
  const model::Theme theme = theme_with_script_fonts("savon", 1);
  // The two names are taken as given, without a lookup in the catalogue.
  const model::ThemeFonts fonts = theme_fonts_from(theme, "A", "B");
  EXPECT_EQ(fonts.major, "A");
  EXPECT_EQ(fonts.minor, "B");
  EXPECT_EQ(fonts.majorScripts, theme.fonts.majorScripts);
  EXPECT_EQ(fonts.minorScripts, theme.fonts.minorScripts);
}

}  // namespace
}  // namespace slides::catalogue
