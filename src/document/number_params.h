// Small readers of numeric parameters shared by the deck-wide operations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json/value.h"

namespace slides::document {

// Any JSON number as a double; none for another value or a missing one.
std::optional<double> json_number(const json::Value* value);

// A whole number as refusal texts write it: its digits, without a fraction.
std::string whole_number_text(double value);

// A requested number as a refusal quotes it: a whole number with every digit
// the request wrote, however large (18446744073709551615 stays as it is), any
// other number in its shortest form.
std::string quoted_number(const json::Value& value);

}  // namespace slides::document
