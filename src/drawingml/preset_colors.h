// The DrawingML preset colour names: the extended colour keywords of CSS (the
// colour keywords of SVG 1.1) with DrawingML's short forms of dark, light and
// medium.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace slides::drawingml {

// The "#RRGGBB" of a preset colour name, compared without regard to ASCII case
// after "dk", "lt" and "med" are spelled out; none for any other name.
std::optional<std::string> preset_color_rgb(std::string_view name);

}  // namespace slides::drawingml
