// The shape gallery: the shape names that the edit operations accept for a new
// or changed shape. It is not the preset table: it adds names that are no
// DrawingML preset (freeform, textBox, connector variants with arrow heads and
// others) and leaves out some presets.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace slides::drawingml {

struct ShapePreset {
  std::string_view name;
  bool drawable = true;    // true in every row
  bool line_like = false;  // a line or connector rather than a closed shape
};

// The 188 rows in their fixed order.
std::span<const ShapePreset> shape_gallery();

// The row whose name is exactly the given text (case-sensitive), or none.
std::optional<ShapePreset> find_shape_preset(std::string_view name);

}  // namespace slides::drawingml
