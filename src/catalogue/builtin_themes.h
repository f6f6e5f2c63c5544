// Theme records made from the built-in catalogue: the Office theme that every
// new deck starts with, the theme of any design and variant, and the fonts
// that a font scheme gives a theme. Every call builds a fresh record.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/theme_catalogue.h"
#include "model/theme.h"

namespace slides::catalogue {

// The built-in theme "office-2013-2022-theme", variant 1.
model::Theme office_theme();

// The theme of variant n of a design (1 = the design itself, n >= 2 its
// variants[n - 2]); absent for 0 and for a number past the last variant.
std::optional<model::Theme> build_theme_variant(const ThemeDesign& design, std::uint32_t n);

// Variant 1 of every design of the catalogue, in catalogue order.
std::vector<model::Theme> builtin_themes();

// The fonts that a font-scheme id gives the theme: its own id names the
// design variant it was made from, any other id a font scheme of the
// catalogue. Absent when the catalogue has no such design variant or scheme.
std::optional<model::ThemeFonts> fonts_for_scheme(const model::Theme& theme,
                                                  std::string_view scheme_id);

// The theme's fonts with major and minor replaced; the script fonts stay.
model::ThemeFonts theme_fonts_from(const model::Theme& theme, std::string_view major,
                                   std::string_view minor);

}  // namespace slides::catalogue
