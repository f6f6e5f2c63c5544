// The built-in table styles whose definitions a save can give a package that
// names them without defining them: PowerPoint's Medium Style 2 family, whose
// accent 1 style new tables take. Each style of the family draws the same grid
// in its own colour: a header row filled with it and lettered in white (lt1),
// rows banded in two tints of it, the cells parted by white lines.
#pragma once

#include <span>
#include <string_view>

namespace slides::model {

struct BuiltinTableStyle {
  std::string_view id;    // the style's GUID, as a table's tableStyleId names it
  std::string_view name;  // its styleName
  std::string_view ink;   // the scheme colour the style is drawn in
};

// The styles in their catalogue order.
std::span<const BuiltinTableStyle> builtin_table_styles();
// The style of the GUID (matched exactly, as tables name it); none for another.
const BuiltinTableStyle* find_builtin_table_style(std::string_view id);

}  // namespace slides::model
