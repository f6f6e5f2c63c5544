// Outlines of shape-tree elements: the a:ln of the shape properties with the
// theme line its p:style lnRef names as fallback, and the line ends.
#pragma once

#include <optional>
#include <string_view>

#include "drawingml/color.h"
#include "drawingml/theme.h"
#include "opc/xml.h"

namespace slides::pptx {

// The width of a line that gives none of its own.
inline constexpr int64_t kDefaultLineWidth = 9525;

// The preset dashes that a model line keeps.
bool is_model_dash(std::string_view dash);

// The colour that draws the element's outline, unresolved and without alpha:
// the explicit solid colour of its a:ln, the first stop of its gradient, or the
// colour of the theme line its lnRef names when the a:ln gives no fill; none
// for other fills.
std::optional<drawingml::Color> effective_line_color(const drawingml::ParsedTheme& theme, opc::XmlNode sp_pr,
                                                     opc::XmlNode style);

}  // namespace slides::pptx
