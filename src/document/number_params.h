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

}  // namespace slides::document
