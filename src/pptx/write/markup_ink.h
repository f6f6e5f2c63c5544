// The InkML part of an ink stroke: one context whose X and Y channels are
// whole EMU, one brush with the stroke's width and colour, one trace.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/element.h"

namespace slides::pptx::markup {

// "{x} {y}" per point, in order.
std::vector<std::string> ink_trace_points(std::span<const model::SlidePoint> points);

// A stroke width in EMU as centimetres: seven decimals, trailing zeros and a
// trailing point dropped (360000 gives "1", 12700 "0.0352778").
std::string ink_brush_width(int64_t width);

// The whole part text. `color` is the colour to write (a theme colour already
// resolved by the caller); `theme_slot` names the slot it came from, if any.
std::string write_ink_part(const model::InkElement& ink, std::string_view color,
                           const std::optional<std::string>& theme_slot);

}  // namespace slides::pptx::markup
