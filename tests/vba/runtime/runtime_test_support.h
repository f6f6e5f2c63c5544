// Short makers of values and a readable printer for the runtime's tests.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "vba/runtime/value.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

// GoogleTest prints values by their display text.
inline void PrintTo(const VbaValue& value, std::ostream* out) {
  *out << describe_value(value) << " (kind " << static_cast<int>(value.kind()) << ")";
}
inline void PrintTo(const RunError& error, std::ostream* out) {
  if (error.is_error()) {
    *out << "error " << error.error().number;
  } else {
    *out << render_fault(error.fault());
  }
}

namespace testing_values {

inline VbaValue I(int16_t v) { return VbaValue::from_integer(v); }
inline VbaValue L(int32_t v) { return VbaValue::from_long(v); }
inline VbaValue Sng(float v) { return VbaValue::from_single(v); }
inline VbaValue D(double v) { return VbaValue::from_double(v); }
inline VbaValue Dt(double serial) { return VbaValue::from_date(serial); }
inline VbaValue S(std::string text) { return VbaValue::from_string(std::move(text)); }
inline VbaValue B(bool v) { return VbaValue::from_boolean(v); }
// A Currency of whole ten-thousandths: Cur(15000) is 1.5.
inline VbaValue Cur(int64_t count) { return VbaValue::from_currency(Currency{count}); }
inline VbaValue E() { return VbaValue(); }
inline VbaValue Null() { return VbaValue::null(); }
inline VbaValue Nothing() { return VbaValue::nothing(); }
inline VbaValue Missing() { return VbaValue::missing(); }
inline VbaValue Err(int32_t number) { return VbaValue::from_error(number); }

// Whether two values have the same kind and equal contents (NaN aside).
inline ::testing::AssertionResult SameValue(const VbaValue& actual, const VbaValue& expected) {
  if (value_equals(actual, expected)) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "got " << describe_value(actual) << " (kind " << static_cast<int>(actual.kind()) << "), expected "
          << describe_value(expected) << " (kind " << static_cast<int>(expected.kind()) << ")";
  return failure;
}

}  // namespace testing_values
}  // namespace slides::vba
