/*
 * Makes theme records by copying constant data into strings that the record owns. office_theme
 * uses only the values in this code, while the other themes come from the design catalogue through
 * build_theme_variant and theme_of. Each record keeps its design id and variant number, and
 * fonts_for_scheme later relies on that pair to find the design's own fonts again.
 */
#include "catalogue/builtin_themes.h"

#include <string>

#include "base/fatal.h"

namespace slides::catalogue {

namespace {

constexpr std::string_view kOfficeId = "office-2013-2022-theme";
constexpr std::string_view kOfficeName = "Office 2013 - 2022 Theme";

// The Office colours, kept apart from the design catalogue.
constexpr SlotColor kOfficeColors[] = {
    {"dk1", "#000000"},     {"lt1", "#FFFFFF"},     {"dk2", "#44546A"},
    {"lt2", "#E7E6E6"},     {"accent1", "#4472C4"}, {"accent2", "#ED7D31"},
    {"accent3", "#A5A5A5"}, {"accent4", "#FFC000"}, {"accent5", "#5B9BD5"},
    {"accent6", "#70AD47"}, {"hlink", "#0563C1"},   {"folHlink", "#954F72"}};

// Takes the slot name as spelt in kOfficeColors, case included; a name without a row is fatal, so
// a typing slip cannot yield an empty colour.
std::string office_color(std::string_view slot) {
  for (const SlotColor& pair : kOfficeColors) {
    if (pair.slot == slot) return std::string(pair.color);
  }
  fatal("палитра Office — все гнёзда ThemeColors");
}

// The source has to be variant n of this design, since only the id and n are recorded. All
// variants of a design share its id, and colorsId and fontsId repeat it, so the variant number
// alone tells them apart.
model::Theme theme_of(const ThemeDesign& design, const DesignVariant& source, std::uint32_t n) {
  model::Theme theme;
  theme.id = std::string(design.id);
  theme.name = std::string(design.name);
  theme.colors = theme_colors_from_scheme(source.colors);
  theme.fonts.major = std::string(source.major_font);
  theme.fonts.minor = std::string(source.minor_font);
  theme.colorsId = std::string(design.id);
  theme.fontsId = std::string(design.id);
  theme.variant = n;
  return theme;
}

}  // namespace

model::Theme office_theme() {
  model::Theme theme;
  theme.id = std::string(kOfficeId);
  theme.name = std::string(kOfficeName);
  model::ThemeColors& c = theme.colors;
  c.dk1 = office_color("dk1");
  c.lt1 = office_color("lt1");
  c.dk2 = office_color("dk2");
  c.lt2 = office_color("lt2");
  c.accent1 = office_color("accent1");
  c.accent2 = office_color("accent2");
  c.accent3 = office_color("accent3");
  c.accent4 = office_color("accent4");
  c.accent5 = office_color("accent5");
  c.accent6 = office_color("accent6");
  c.hlink = office_color("hlink");
  c.folHlink = office_color("folHlink");
  theme.fonts.major = "Calibri Light";
  theme.fonts.minor = "Calibri";
  theme.colorsId = std::string(kOfficeId);
  theme.fontsId = std::string(kOfficeId);
  theme.variant = 1;
  return theme;
}

std::optional<model::Theme> build_theme_variant(const ThemeDesign& design, std::uint32_t n) {
  const DesignVariant* source = design_variant(design, n);
  if (!source) return std::nullopt;
  return theme_of(design, *source, n);
}

std::vector<model::Theme> builtin_themes() {
  std::vector<model::Theme> out;
  const auto designs = theme_design_catalogue();
  out.reserve(designs.size());
  for (const ThemeDesign& design : designs) {
    std::optional<model::Theme> theme = build_theme_variant(design, 1);
    // A design without variant 1 stops the program instead of being skipped, which keeps the
    // result matched one to one with the catalogue.
    if (!theme) fatal("вариант 1 — сама тема, он есть у каждой темы каталога");
    out.push_back(std::move(*theme));
  }
  return out;
}

model::ThemeFonts theme_fonts_from(const model::Theme& theme, std::string_view major,
                                   std::string_view minor) {
  // Starts from a copy so that fields other than major and minor carry over.
  model::ThemeFonts fonts = theme.fonts;
  fonts.major = std::string(major);
  fonts.minor = std::string(minor);
  return fonts;
}

std::optional<model::ThemeFonts> fonts_for_scheme(const model::Theme& theme,
                                                  std::string_view scheme_id) {
  // The theme's own id is tested first and never falls through to the font schemes. A theme with
  // variant 3 gets the fonts of that variant, not those of variant 1, and a variant that is not
  // found gives an absent result.
  if (scheme_id == theme.id) {
    const DesignVariant* source = theme_design_variant(scheme_id, theme.variant);
    if (!source) return std::nullopt;
    return theme_fonts_from(theme, source->major_font, source->minor_font);
  }
  const FontScheme* scheme = font_scheme_by_id(scheme_id);
  if (!scheme) return std::nullopt;
  return theme_fonts_from(theme, scheme->major, scheme->minor);
}

}  // namespace slides::catalogue
