#include "document/number_params.h"

#include "base/format.h"
#include "document/param_checks.h"

namespace slides::document {

std::optional<double> json_number(const json::Value* value) {
  if (value == nullptr) return std::nullopt;
  if (value->is_uint()) return static_cast<double>(value->as_uint());
  if (value->is_int()) return static_cast<double>(value->as_int());
  if (value->is_float()) return value->as_float();
  return std::nullopt;
}

std::string whole_number_text(double value) { return fill("{}", saturated_whole(value)); }

}  // namespace slides::document
