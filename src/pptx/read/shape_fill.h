// Fills of shape-tree elements: the colour, gradient, picture and pattern fill
// of an element's shape properties (or of its enclosing group, or of the theme
// style its p:style names), and the gradient and picture-fill conversions that
// lines, text, effects and backgrounds share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "drawingml/color.h"
#include "drawingml/color_map.h"
#include "drawingml/fill.h"
#include "drawingml/theme.h"
#include "model/fill.h"
#include "opc/relationships.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// The theme and colour map of a context; an empty theme and the default map
// when the context has none.
const drawingml::ParsedTheme& context_theme(const ReadContext& context);
const drawingml::ColorMap& context_color_map(const ReadContext& context);

// The context's colour resolution: slot names kept when the context keeps them.
drawingml::ColorResolution resolve_context_color(const ReadContext& context, const drawingml::Color& color);

// A colour with its alpha split off (whole percent, only below 100), resolved
// with the context's resolver; none when it does not resolve.
struct ColorWithAlpha {
  std::string color;
  std::optional<int64_t> alpha;
};
std::optional<ColorWithAlpha> resolve_color_with_alpha(const ReadContext& context, const drawingml::Color& color);

// A parsed gradient as the model keeps it: stops resolved and sorted by
// position, the path kept when it is "rect", "shape" or "circle". A stop colour
// that does not resolve records "{prefix}-gradFill" and gives none; another path
// kind records "{prefix}-gradient-path" and gives a linear gradient at 90 degrees.
std::optional<model::BackgroundGradient> resolve_gradient(const ReadContext& context, const drawingml::GradFill& fill,
                                                          std::string_view prefix, std::string_view name,
                                                          LoadNotes& notes);

// The gradient of the node's first fill child as a linear gradient: a path is
// dropped with "{prefix}-gradient-path" and the angle becomes 90 degrees.
std::optional<model::ShapeGradient> read_linear_gradient(const ReadContext& context, opc::XmlNode node,
                                                         std::string_view prefix, std::string_view name,
                                                         LoadNotes& notes);

// The picture of a picture fill as the model keeps it, or why it cannot be
// kept: "without-media", "linked", "outside-package", "tile" or "duotone".
Result<model::PictureFill, std::string> read_picture_fill(const drawingml::BlipFill& fill,
                                                          const std::vector<opc::Relationship>& relationships,
                                                          const drawingml::ParsedTheme& theme,
                                                          const drawingml::ColorMap& map);

// Whether a picture fill loses something of its blip: a luminance change,
// grayscale, a colour change or a blip child the blip reader did not keep.
bool picture_fill_loses_effects(const drawingml::BlipFill& fill);

// The shape properties whose fill applies to an element: its own, or for a
// group fill (a:grpFill) those of the nearest enclosing p:grpSp whose
// p:grpSpPr has a fill other than a group fill; the null node when none does.
opc::XmlNode group_fill_source(opc::XmlNode sp_pr);

// The colour that paints the element, unresolved and without alpha: the
// explicit solid colour, or the colour of the theme fill style its fillRef
// names; none for other fills and without either.
std::optional<drawingml::Color> effective_fill_color(const drawingml::ParsedTheme& theme, opc::XmlNode sp_pr,
                                                     opc::XmlNode style);

// The source text of the node's a:gradFill child; empty without one. `text` is
// the text of the node's document.
std::string gradient_fill_markup(std::string_view text, opc::XmlNode node);

}  // namespace slides::pptx
