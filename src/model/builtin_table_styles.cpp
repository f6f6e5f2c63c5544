/*
 * Keeps a constant table of style records and serves it whole, as a read-only span, or one entry
 * at a time by GUID. Both results point into the static array, so they stay valid for the
 * program's whole run and the caller must not free them.
 */
#include "model/builtin_table_styles.h"

#include <array>

namespace slides::model {

namespace {

constexpr std::array<BuiltinTableStyle, 7> kStyles{{
    {"{073A0DAA-6AF3-43AB-8588-CEC1D06C72B9}", "Medium Style 2", "dk1"},
    {"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}", "Medium Style 2 - Accent 1", "accent1"},
    {"{21E4AEA4-8DFA-4A89-87EB-49C32662AFE8}", "Medium Style 2 - Accent 2", "accent2"},
    {"{F5AB1C69-6EDB-4FF4-983F-18BD219EF322}", "Medium Style 2 - Accent 3", "accent3"},
    {"{00A15C55-8517-42AA-B614-E9B94910E393}", "Medium Style 2 - Accent 4", "accent4"},
    {"{7DF18680-E054-41AD-8BC1-D1AEF772440D}", "Medium Style 2 - Accent 5", "accent5"},
    {"{93296810-A885-4BE3-A3E7-6D5BEEA58F35}", "Medium Style 2 - Accent 6", "accent6"},
}};

}  // namespace

std::span<const BuiltinTableStyle> builtin_table_styles() { return kStyles; }

const BuiltinTableStyle* find_builtin_table_style(std::string_view id) {
  for (const BuiltinTableStyle& style : kStyles) {
    // The comparison is exact: lower-case digits or missing braces make a GUID fail to match, and
    // the result is then null.
    if (style.id == id) return &style;
  }
  return nullptr;
}

}  // namespace slides::model
