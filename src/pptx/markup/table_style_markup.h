// The markup of the built-in table styles whose definitions a save gives a
// package that names them without defining them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/builtin_table_styles.h"

namespace slides::pptx::markup {

// The a:tblStyle element of the built-in style, its DrawingML elements
// written with `prefix` ("a:", or empty where DrawingML is the default
// namespace).
std::string builtin_table_style_markup(const model::BuiltinTableStyle& style, std::string_view prefix);
// Those of the styles, one after another.
std::string builtin_table_styles_markup(const std::vector<const model::BuiltinTableStyle*>& styles,
                                        std::string_view prefix);
// A whole table styles part holding the styles, its default the style new
// tables take.
std::string builtin_table_styles_part(const std::vector<const model::BuiltinTableStyle*>& styles);

}  // namespace slides::pptx::markup
