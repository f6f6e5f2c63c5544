// Colour maps and theme resolution: a scheme colour ("accent1", "tx1") mapped
// through the colour map of its slide, layout or master and looked up in the
// master's theme; explicit fills and style-matrix references resolved into the
// colour text the deck model stores ("#RRGGBB", or a theme slot name where the
// caller keeps the reference). A refusal is a short note code that the caller
// records; no partial result comes with it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "drawingml/color.h"
#include "drawingml/fill.h"
#include "drawingml/theme.h"
#include "model/fill.h"
#include "model/theme.h"
#include "opc/xml.h"

namespace slides::drawingml {

// Scheme colour name -> theme slot, keys in byte order.
using ColorMap = std::map<std::string, std::string, std::less<>>;

// A colour text, or a note code.
using ColorResolution = Result<std::string, std::string>;
// A colour text, no colour, or a note code.
using FillResolution = Result<std::optional<std::string>, std::string>;

// A theme line reached through an lnRef.
struct ResolvedLineStyle {
  std::optional<int64_t> width;
  std::optional<DrawingFill> fill;  // as parsed, placeholder colour not replaced
  std::optional<std::string> dash;
  std::optional<std::string> color;
  bool operator==(const ResolvedLineStyle&) const = default;
};
using LineResolution = Result<std::optional<ResolvedLineStyle>, std::string>;

// The colour of one of the twelve slots by its exact name; none for any other
// name ("bg1", "tx1", "phClr" included).
std::optional<std::string> theme_color_by_slot(const model::ThemeColors& colors, std::string_view slot);

// The slot's colour with the reference's modifiers applied in order; none for
// a name that is not one of the twelve slots or a modifier the arithmetic does
// not know.
std::optional<std::string> resolve_theme_color_ref(const model::ThemeColorRef& ref,
                                                   const model::ThemeColors& colors);

// bg1 -> lt1, tx1 -> dk1, bg2 -> lt2, tx2 -> dk2.
ColorMap default_color_map();
// The default map with every attribute of the element put over it in document
// order (local name -> value), whatever its name or namespace.
ColorMap read_color_map(opc::XmlNode element);
// The slot a scheme colour name stands for; names the map lacks pass through.
std::string map_scheme_color(const ColorMap& map, std::string_view name);

// A colour meant to carry transparency goes through split_alpha first; an
// "alpha" modifier left on it is refused like any unsupported modifier.
ColorResolution resolve_color(const model::ThemeColors& colors, const Color& color, const ColorMap& map);
// Like resolve_color, but a scheme colour without modifiers comes back as its
// slot name.
ColorResolution resolve_color_keep_slot(const model::ThemeColors& colors, const Color& color, const ColorMap& map);

using ColorResolver = ColorResolution (*)(const model::ThemeColors&, const Color&, const ColorMap&);

// A placeholder colour (phClr) becomes the reference's base with the
// reference's modifiers followed by its own; any other colour stays.
void substitute_placeholder_color(Color& color, const Color& reference);

FillResolution resolve_style_fill(const ParsedTheme& theme, const DrawingFill& theme_fill, const StyleRef& reference,
                                  const ColorMap& map, ColorResolver resolver);
// The fill colour of a shape or background: the explicit fill wins, then the
// reference into the theme's style matrix.
FillResolution resolve_fill(const ParsedTheme& theme, const std::optional<DrawingFill>& explicit_fill,
                            const std::optional<StyleRef>& reference, const ColorMap& map, bool keep_slot);
// A background reference alone (bgRef).
FillResolution resolve_fill_ref(const ParsedTheme& theme, const StyleRef& reference, const ColorMap& map);
// The theme line of an lnRef; none for idx 0.
LineResolution resolve_line(const ParsedTheme& theme, const StyleRef& reference, const ColorMap& map,
                            bool keep_slot);

// The unresolved colours, for callers that keep the theme reference.
std::optional<Color> fill_color_for_ref(const ParsedTheme& theme, const std::optional<DrawingFill>& explicit_fill,
                                        const std::optional<StyleRef>& reference);
std::optional<Color> fill_style_color(const DrawingFill& theme_fill, const StyleRef& reference);
std::optional<Color> line_style_color(const ParsedTheme& theme, const StyleRef& reference);

// The gradient and picture forms of the referenced theme fill, placeholder
// colours replaced by the reference's colour.
std::optional<GradFill> theme_fill_for_ref(const ParsedTheme& theme, const StyleRef& reference);
std::optional<GradFill> theme_background_gradient_for_ref(const ParsedTheme& theme, const StyleRef& reference);
std::optional<BlipFill> theme_background_picture_for_ref(const ParsedTheme& theme, const StyleRef& reference);

}  // namespace slides::drawingml
