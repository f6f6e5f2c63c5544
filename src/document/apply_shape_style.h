// Writing a resolved gallery style into a shape or a text box: fill, gradient,
// line and effects come from the look, every run takes the text colour, and
// the theme colour references the style replaces are dropped.
#pragma once

#include <string_view>

#include "catalogue/shape_styles.h"
#include "model/element.h"

namespace slides::document {

// Other kinds of element are left unchanged. `inherited` is the look an
// empty text inherits (a placeholder's binding, a text box's own first list
// level or what a text box is given): where it shows the tile's text colour,
// that colour is the inherited one, theme link and all, since nothing states
// it.
void apply_shape_style(model::Element& element, const catalogue::ShapeStyleLook& look,
                       std::string_view text_color, const model::TextStyle* inherited = nullptr);

}  // namespace slides::document
