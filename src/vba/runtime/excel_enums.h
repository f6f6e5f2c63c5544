// The named constants of Excel's object model (xlUp, xlNone, the rgb colour names)
// that macros written for Excel use. The built-in constant lookup consults this
// table after the VBA constants and before the Office constants.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace slides::vba {

// The value of a lower-case Excel constant name (returned as a Long by the caller),
// or none for a name the table does not hold. Allocates nothing.
std::optional<int32_t> lookup_excel_enum(std::string_view lower_case_name);

}  // namespace slides::vba
