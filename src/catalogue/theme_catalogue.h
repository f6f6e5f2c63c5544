// The built-in theme catalogues: font schemes, colour schemes and theme
// designs. All of it is constant data of the program, handed out by reference;
// a lookup that finds nothing answers with a null pointer and the caller words
// its own refusal. Ids are compared byte for byte, case-sensitively.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "model/theme.h"

namespace slides::catalogue {

// The twelve theme colour slots, in scheme order.
inline constexpr std::array<std::string_view, 12> kSchemeSlots = {
    "dk1",     "lt1",     "dk2",     "lt2",     "accent1", "accent2",
    "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};

// One slot of a colour scheme: the slot name and its "#RRGGBB" colour.
struct SlotColor {
  std::string_view slot;
  std::string_view color;
  friend constexpr bool operator==(const SlotColor&, const SlotColor&) = default;
};
// The twelve slot colours of a scheme, in the order of kSchemeSlots.
using SchemeColors = std::array<SlotColor, 12>;

struct FontScheme {
  std::string_view id;
  std::string_view name;   // display name
  std::string_view major;  // heading typeface
  std::string_view minor;  // body typeface
};

struct ColorScheme {
  std::string_view id;
  std::string_view name;
  SchemeColors colors;
};

// One pair of a master colour map: the role (bg1, tx1, bg2, tx2) and the slot
// that plays it.
struct ColorMapPair {
  std::string_view role;
  std::string_view slot;
  friend constexpr bool operator==(const ColorMapPair&, const ColorMapPair&) = default;
};
// bg1, tx1, bg2, tx2, in that order.
using DesignColorMap = std::array<ColorMapPair, 4>;

inline constexpr DesignColorMap kUsualColorMap = {
    {{"bg1", "lt1"}, {"tx1", "dk1"}, {"bg2", "lt2"}, {"tx2", "dk2"}}};
inline constexpr DesignColorMap kDarkColorMap = {
    {{"bg1", "dk1"}, {"tx1", "lt1"}, {"bg2", "dk2"}, {"tx2", "lt2"}}};

// The text colours for titles and body text on one background; each is a slot
// name or a colour text.
struct TextColors {
  std::string_view title;
  std::string_view body;
  friend constexpr bool operator==(const TextColors&, const TextColors&) = default;
};

// The four background slots that text colours are given for, in this order.
inline constexpr std::array<std::string_view, 4> kTextBackgrounds = {"lt1", "lt2", "dk2", "dk1"};

// The look of the title-slide layouts when it differs from the master's.
struct TitleSlideLook {
  std::string_view background_slot;
  std::string_view title_color;
  std::string_view body_color;
  std::optional<DesignColorMap> color_map;
  std::optional<std::uint8_t> background_style;
};

// One complete look of a theme design: the design's own look or one of its
// variants.
struct DesignVariant {
  std::optional<std::uint8_t> format_scheme;  // index into the 25 built-in format schemes
  std::optional<TitleSlideLook> title_slide;
  SchemeColors colors;
  std::string_view major_font;
  std::string_view minor_font;
  std::string_view background_slot;  // lt1, lt2, dk1 or dk2
  std::string_view title_color;      // colour texts of the text on that background
  std::string_view body_color;
  std::array<TextColors, 4> text_colors;  // on lt1, lt2, dk2, dk1
  DesignColorMap color_map;
  std::optional<std::uint8_t> background_style;  // 1 to 12
};

struct ThemeDesign {
  DesignVariant look;  // variant number 1
  std::string_view id;
  std::string_view name;
  std::span<const DesignVariant> variants;  // numbered from 2
};

// The catalogues in their fixed order.
std::span<const FontScheme> font_schemes();
std::span<const ColorScheme> color_schemes();
std::span<const ThemeDesign> theme_design_catalogue();

const FontScheme* font_scheme_by_id(std::string_view id);
const ColorScheme* color_scheme_by_id(std::string_view id);
const ThemeDesign* find_theme_design(std::string_view id);
// Variant 1 is the design's own look, n >= 2 its variants[n - 2]; 0, a number
// past the last variant and an unknown id give null.
const DesignVariant* theme_design_variant(std::string_view id, std::uint32_t n);
const DesignVariant* design_variant(const ThemeDesign& design, std::uint32_t n);

// The twelve colours of a colour scheme or of a design look, each slot taken
// by name with scheme_slot_value.
model::ThemeColors theme_colors_from_scheme(std::span<const SlotColor> colors);

// The colour of the first pair whose slot name equals `slot`. Every catalogue
// row holds all twelve slots, so a missing one stops the program.
std::string_view scheme_slot_value(std::span<const SlotColor> colors, std::string_view slot);

}  // namespace slides::catalogue
