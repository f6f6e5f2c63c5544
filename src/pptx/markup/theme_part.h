// The whole text of a theme part written from a theme record, for a package
// that is built new or a part a design makes: colour scheme, font scheme and
// format scheme; and the pieces of it the theme writer's patches share.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/theme.h"

namespace slides::pptx::markup {

// The display names of the colour and font schemes of a theme: the catalogue
// names of its colorsId and fontsId, else the theme's own name.
struct SchemeNames {
  std::string colors;
  std::string fonts;
};
SchemeNames scheme_display_names(const model::Theme& theme);

// One <{prefix}font script="…" typeface="…"/> per font, escaped.
std::string script_fonts_markup(const std::vector<model::ScriptFont>& fonts, std::string_view prefix);

// The markup of one theme style colour.
using StyleColorMarkup = std::function<std::string(const model::StyleColor&)>;
// One <a:gs pos="{position × 1000}"> per stop with the stop's colour.
std::string gradient_stops_markup(const std::vector<model::ThemeStop>& stops, const StyleColorMarkup& color);

// The twelve slots of a colour scheme as sRGB colours (a slot without colour
// gives 000000; leading "#" are dropped).
std::string theme_color_scheme_markup(const model::ThemeColors& colors);

// The ea, cs and script-font texts of a font collection, with a prefix such
// as "a:" (or ""); every value escaped, an absent typeface written empty.
struct FontCollectionTexts {
  std::string east_asian;
  std::string complex;
  std::string scripts;
};
FontCollectionTexts font_collection_texts(std::string_view prefix, const model::ScriptFonts& fonts);

// A colour of a format style: its modifiers, then its alpha, inside an
// srgbClr (a colour led by "#"), a schemeClr of its slot, or phClr without one.
std::string style_color_xml(const model::StyleColor& color);
std::string fill_style_xml(const model::ThemeFillStyle& fill);
std::string line_style_xml(const model::ThemeLineStyle& line);
std::string effect_style_xml(const model::ThemeEffectStyle& effect);

// The contents of a format scheme's fill, line and effect style lists (prefix
// "a:"); without a scheme, three placeholder-coloured entries in each.
struct FormatTexts {
  std::string fills;
  std::string lines;
  std::string effects;
};
FormatTexts theme_format_texts(const std::optional<model::ThemeFormats>& formats);

// Whether the markup written for a format scheme describes every one of its
// fills: a fill style the reader knows only as "other" (a picture or pattern
// fill) is written as a placeholder-coloured solid fill, which the save notes.
bool format_scheme_described(const std::optional<model::ThemeFormats>& formats);

// <a:majorFont> or <a:minorFont>: latin, ea, cs and the script fonts.
std::string font_collection_xml(std::string_view element, std::string_view latin, const model::ScriptFonts& fonts);

// The complete part text, XML declaration included.
std::string write_theme_part(const model::Theme& theme);

}  // namespace slides::pptx::markup
