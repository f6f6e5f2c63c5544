// The JSON parser (RFC 8259) with fixed error messages and positions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/json/value.h"
#include "base/result.h"

namespace slides::json {

struct ParseError {
  std::string message;  // one of the fixed parser messages, e.g. "expected value"
  size_t line = 0;      // from 1
  size_t column = 0;    // bytes from the start of the line

  // "{message} at line {line} column {column}"
  std::string to_string() const;
  bool operator==(const ParseError&) const = default;
};

// Nesting deeper than this many arrays and objects is refused.
inline constexpr int kMaxDepth = 127;

// Parses one JSON value; only space, tab, line feed and carriage return may follow it.
// Numbers without fraction or exponent are whole numbers: unsigned when not negative,
// signed when negative, a float when beyond 64 bits.
Result<Value, ParseError> parse(std::string_view text);

// The same with a budget of values: every value and every object key counts
// one, charged as it is read, and a text holding more than `max_values` of
// them is refused with "more than {max_values} values" where the next one
// begins. A value costs a few dozen bytes however short its text, so the budget
// bounds what a text of many small values can make the parser hold.
Result<Value, ParseError> parse(std::string_view text, size_t max_values);

}  // namespace slides::json
