/*
 * Turns JSON numbers into doubles for calculation and into digits for refusal texts.
 */
#include "document/number_params.h"

#include <charconv>
#include <cmath>

#include "base/format.h"
#include "base/json/write.h"
#include "document/param_checks.h"

namespace slides::document {

// The three number kinds are tried in turn. A 64-bit integer past 2^53 is rounded to the nearest
// double, so quoted_number reads the value itself rather than this result.
std::optional<double> json_number(const json::Value* value) {
  if (value == nullptr) return std::nullopt;
  if (value->is_uint()) return static_cast<double>(value->as_uint());
  if (value->is_int()) return static_cast<double>(value->as_int());
  if (value->is_float()) return value->as_float();
  return std::nullopt;
}

std::string whole_number_text(double value) { return fill("{}", saturated_whole(value)); }

std::string quoted_number(const json::Value& value) {
  if (value.is_uint()) return std::to_string(value.as_uint());
  if (value.is_int()) return std::to_string(value.as_int());
  if (!value.is_float()) return json::to_compact(value);
  // Only floats get here: 1e20 is written as 100000000000000000000, 0.5 as 0.5.
  const double number = value.as_float();
  // The largest double has 309 digits in fixed form, so with its sign it fits and to_chars cannot
  // run out of room.
  char buffer[400];
  // A whole number past the 64-bit range keeps its digits: the fixed form of a
  // whole double is exact.
  const auto written = std::isfinite(number) && number == std::trunc(number)
                           ? std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, 0)
                           : std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, written.ptr);
}

}  // namespace slides::document
