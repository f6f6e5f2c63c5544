// Colours and fills: the only place where a model colour text becomes markup.
// A colour text is one of the twelve theme slot names (a:schemeClr) or any
// other text, written as a:srgbClr: "#" with three or six hexadecimal digits is
// normalised to six upper-case digits, and whatever the text is, its leading
// "#" characters are dropped and the rest escaped.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "model/element.h"
#include "model/fill.h"
#include "model/theme.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

// The a:srgbClr val of a colour text that is no slot name: normalised, leading
// "#" characters dropped, escaped.
std::string srgb_value(std::string_view color);

// The colour text without its leading "#" characters, ASCII letters in upper
// case (not escaped).
std::string upper_hex(std::string_view color);

// One colour element; below alpha 100 the form with an a:alpha child.
std::string write_color(std::string_view a, std::string_view color, int64_t alpha);
// One colour element with a start and an end tag, holding <a:alpha> unless
// alpha is exactly 100.
std::string write_color_with_alpha(std::string_view a, std::string_view color, int64_t alpha);
// <a:schemeClr> of the reference's scheme name (else its slot) with its
// modifiers and, below alpha 100, an a:alpha.
std::string write_theme_color_ref(std::string_view a, const model::ThemeColorRef& ref, int64_t alpha);

// <a:solidFill> of the colour (through the theme reference when given), or
// <a:noFill> without a colour. A missing alpha counts as 100. The element
// carries the pending declarations.
std::string write_solid_fill(const MarkupPrefixes& prefixes, const std::optional<std::string>& color,
                             const model::ThemeColorRef* theme = nullptr, std::optional<int64_t> alpha = std::nullopt);

// The theme colour a colour text was resolved from, where the markup keeps it
// as a scheme colour: a link with modifiers. A plain theme colour is kept as
// its slot name instead, which is what a package read gives back; null for a
// colour without a link or one that is a slot name itself.
const model::ThemeColorRef* kept_theme_link(const std::optional<model::ThemeColorRef>& link, std::string_view color);

// <a:gs pos="…"> with the stop's colour per stop: through its theme colour
// where kept_theme_link keeps it.
std::string write_gradient_stops(std::string_view a, std::span<const model::GradientStop> stops);

// <a:gradFill> with its stops and either its path or its linear angle.
std::string write_gradient_fill(const MarkupPrefixes& prefixes, const model::ShapeGradient& gradient,
                                const model::GradientPath* path = nullptr);
std::string write_gradient_fill(const MarkupPrefixes& prefixes, const model::BackgroundGradient& gradient);

// The rectangle element (fillRect or srcRect) with its non-zero edges; empty
// without a rectangle.
std::string write_fill_rect(std::string_view a, std::string_view name, const std::optional<model::Crop>& rect);
std::string write_src_rect(std::string_view a, const std::optional<model::Crop>& crop);
// <a:duotone> of the two colours; empty without them.
std::string write_duotone(std::string_view a, const std::optional<model::ColorPair>& duotone);

// <a:blipFill> of a picture fill whose picture has the relationship id.
std::string write_blip_fill(const MarkupPrefixes& prefixes, const model::PictureFill& fill,
                            std::string_view relationship_id);

// The fill of a shape element: its pattern, else its picture fill (when the
// caller resolved its relationship), else its gradient, else its fill colour,
// else <a:noFill/>.
std::string write_element_fill(const MarkupPrefixes& prefixes, const model::ShapeElement& shape,
                               std::optional<std::string_view> picture_relationship_id);

// <a:{slot}><a:srgbClr val="{hex}"/></a:{slot}> per slot, the theme's colour
// ("#000000" when it has none) without its "#" characters, escaped.
void append_theme_color_slots(std::span<const std::string_view> slots, const model::ThemeColors& colors,
                              std::string& out);
// <a:gs pos="{nearest(position x 1000)}">{colour markup}</a:gs> per stop.
void append_gradient_stops(std::span<const std::pair<std::string, double>> stops, std::string& out);

}  // namespace slides::pptx::markup
