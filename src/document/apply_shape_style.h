// Writing a resolved gallery style into a shape or a text box: fill, gradient,
// line and effects come from the look, every run takes the text colour, and
// the theme colour references the style replaces are dropped.
#pragma once

#include <string_view>

#include "catalogue/shape_styles.h"
#include "model/element.h"

namespace slides::document {

// Other kinds of element are left unchanged.
void apply_shape_style(model::Element& element, const catalogue::ShapeStyleLook& look,
                       std::string_view text_color);

}  // namespace slides::document
