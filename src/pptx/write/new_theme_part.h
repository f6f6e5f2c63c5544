// The whole text of a theme part written from the deck's theme, for a package
// that is built new: colour scheme, font scheme and format scheme.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/theme.h"

namespace slides::pptx {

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
std::string write_new_theme_part(const model::Theme& theme);

}  // namespace slides::pptx
