// The 25 built-in format schemes: the fill, line and effect styles of the
// built-in theme designs, kept as constant JSON texts of ThemeFormats and read
// afresh on every request. Each design (and each of its variants) names its
// scheme by number in the theme catalogue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "model/theme.h"

namespace slides::catalogue {

inline constexpr std::size_t kFormatSchemeCount = 25;

// The scheme texts, in scheme order (0 to 24).
std::span<const std::string_view> format_scheme_texts();

// Scheme `index` read from its text; absent for an index of 25 or more.
std::optional<model::ThemeFormats> builtin_format_scheme(std::size_t index);

// The scheme of a design variant (1 = the design itself, n >= 2 its
// variants): absent when the catalogue has no such design or variant, or the
// variant names no scheme or one past the last.
std::optional<model::ThemeFormats> builtin_theme_formats(std::string_view design_id,
                                                         std::uint32_t variant);

// The format scheme a theme's styles come from: its own formats, else the
// built-in scheme of its design variant; absent when neither exists.
std::optional<model::ThemeFormats> master_format_scheme(const model::Theme& theme);

}  // namespace slides::catalogue
