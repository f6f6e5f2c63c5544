// The one SmartArt drawing the engine makes itself: a row of rectangles, one
// per node, filled with the theme's first accent colour.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/element.h"
#include "model/theme.h"

namespace slides::model {

// The lines of a text, each trimmed of white space, empty ones dropped.
std::vector<std::string> smartart_node_texts(std::string_view text);
// The boxes of `count` nodes in a row across the frame (relative to its top-left
// corner); empty when a box would be under one point wide or high.
std::vector<Transform> smartart_row_boxes(const Transform& frame, size_t count);
// The colour of the theme's accent1 slot.
std::string smartart_fill_color(const ThemeColors& colors);
// One rectangle per pair of box and text, ids "{diagram id}-1", "-2", ...
std::vector<ShapeElement> smartart_node_shapes(std::string_view diagram_id, const std::vector<Transform>& boxes,
                                               const std::vector<std::string>& texts, const std::string& fill);
// The diagram of the node texts in the frame, or none when the row does not fit.
std::optional<OpaqueElement> smartart_from_nodes(std::string diagram_id, const Transform& frame, const std::string& fill,
                                                 const std::vector<std::string>& texts);
// Five nodes labelled "Text" (none when the frame is too small for them).
std::vector<ShapeElement> smartart_default_shapes(std::string_view diagram_id, const Transform& frame,
                                                  const std::string& fill);

}  // namespace slides::model
