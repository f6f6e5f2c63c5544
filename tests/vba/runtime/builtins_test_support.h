// Calls of builtins and checks of their outcomes for the builtin library's tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "vba/runtime/builtins_common.h"
#include "vba/runtime/run_error.h"
#include "vba/runtime/value.h"
#include "vba/runtime/value_text.h"

namespace slides::vba::testing_values {

using Args = std::vector<VbaValue>;

// The outcome of a call as one comparable text: the display text of a value with
// its kind, "error N" for a trappable error, or the rendered fault.
inline std::string outcome(const Result<VbaValue, RunError>& r) {
  if (r.ok()) return describe_value(*r) + " :" + std::to_string(static_cast<int>(r->kind()));
  if (r.error().is_error()) return "error " + std::to_string(r.error().error().number);
  return render_fault(r.error().fault());
}

// A one-dimensional array with bounds 0 to n - 1 holding the values.
inline VbaValue array_of(std::vector<VbaValue> values, ElementKind kind = ElementKind::Variant) {
  ArrayValue array;
  array.element_kind = kind;
  array.bounds = std::vector<ArrayBound>{ArrayBound{0, static_cast<int32_t>(values.size()) - 1}};
  array.elements = std::move(values);
  return VbaValue::from_array(std::move(array));
}

// The expected outcome of a value, written as outcome() writes it.
inline std::string is(const VbaValue& v) { return describe_value(v) + " :" + std::to_string(static_cast<int>(v.kind())); }
inline std::string error(int number) { return "error " + std::to_string(number); }

}  // namespace slides::vba::testing_values
