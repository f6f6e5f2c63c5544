// The layout catalogue of the built-in theme designs: one ThemeLayoutSet per
// design key, read from the designs' constant JSON texts once, on first use,
// and only read afterwards. The look-ups take the catalogue as an argument;
// the overloads without it use the built-in one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"
#include "model/json_read.h"
#include "model/slide.h"
#include "model/theme.h"
#include "model/theme_layouts.h"

namespace slides::catalogue {

using ThemeLayoutCatalogue = std::map<std::string, model::ThemeLayoutSet, std::less<>>;

// One design's text under its key.
struct DesignLayoutText {
  std::string_view key;
  std::string_view text;
};

// The built-in design texts, in key order.
std::span<const DesignLayoutText> design_layout_texts();

// A design text read as one ThemeLayoutSet; only white space may follow it.
Result<model::ThemeLayoutSet, model::ReadError> read_theme_layout_set_text(std::string_view text);

// The catalogue made from the texts; a text that does not read stops the
// program.
ThemeLayoutCatalogue read_layout_catalogue(std::span<const DesignLayoutText> texts);

// The built-in catalogue, built on first use.
const ThemeLayoutCatalogue& theme_layout_catalogue();

// A design's ink made concrete enough to hand out: a theme ink as its slot and
// transforms (no scheme), an own ink as its "#RRGGBB" text.
using DesignInk = std::variant<model::ThemeColorRef, std::string>;
DesignInk design_ink(const model::Ink& ink);

// The master place that a placeholder kind takes its look from: "title",
// "body" (subtitle, body, picture), "date", "footer" or "number".
std::string_view master_place_name(model::PlaceholderKind kind);

// The ink of the master place named for the kind; absent when the design, the
// place or its ink is missing.
std::optional<DesignInk> design_master_ink(const ThemeLayoutCatalogue& catalogue, std::string_view key,
                                           model::PlaceholderKind kind);
std::optional<DesignInk> design_master_ink(std::string_view key, model::PlaceholderKind kind);

// The design layout with the layout's name and a matching type (both unset,
// or both set and equal); null when there is none.
const model::ThemeLayout* design_layout_for(const ThemeLayoutCatalogue& catalogue, std::string_view key,
                                           const model::Layout& layout);

// The ink of the design place that matches a placeholder: on the design
// layout that matches the layout (unless that one is drawn), the first place
// with the same idx and kind, else the first of the same kind.
std::optional<DesignInk> theme_design_place(const ThemeLayoutCatalogue& catalogue, std::string_view key,
                                            const model::Layout& layout, std::uint32_t idx,
                                            model::PlaceholderKind kind);
std::optional<DesignInk> theme_design_place(std::string_view key, const model::Layout& layout, std::uint32_t idx,
                                            model::PlaceholderKind kind);

// theme_design_place for the theme's design, resolved against its colours to
// "#RRGGBB".
std::optional<std::string> design_place_color(const ThemeLayoutCatalogue& catalogue, const model::Theme& theme,
                                              const model::Layout& layout, std::uint32_t idx,
                                              model::PlaceholderKind kind);
std::optional<std::string> design_place_color(const model::Theme& theme, const model::Layout& layout,
                                              std::uint32_t idx, model::PlaceholderKind kind);

bool design_has_layout(const ThemeLayoutCatalogue& catalogue, std::string_view key, const model::Layout& layout);
bool design_has_layout(std::string_view key, const model::Layout& layout);

// The design's markup texts; absent when the design or the text is missing.
std::optional<std::string> design_format_scheme_text(std::string_view key);
std::optional<std::string> design_text_styles_text(std::string_view key);

// One layout per design layout, in order: no id, the given master, the
// design layout's name, type, colour map, background (its transforms applied
// against the colours), hidesMasterShapes and placeholders, and no elements.
std::vector<model::Layout> theme_layouts_to_layouts(std::span<const model::ThemeLayout> layouts,
                                                    std::string_view master_id,
                                                    const model::ThemeColors& colors);

}  // namespace slides::catalogue
