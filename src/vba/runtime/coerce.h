// The conversions of a VbaValue to a number, to Boolean and to the declared kind
// of a typed slot, and the reading of numbers and truth values from text. The
// conversion builtins, the operators, array stores and the interpreter all convert
// through these, so one rule holds everywhere. Conversion to text is
// coerce_to_string (value_text.h).
//
// Wherever a conversion rounds to a whole number it rounds half to even; Currency
// rounds half to even at the fourth decimal place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "vba/runtime/locale_settings.h"
#include "vba/runtime/run_error.h"
#include "vba/runtime/value.h"

namespace slides::vba {

// The numeric kinds in the order of arithmetic results: the rank of an operator's
// result and the target of convert_double_to_kind.
enum class NumericRank : uint8_t { Integer = 0, Long = 1, Currency = 2, Single = 3, Double = 4 };

// Empty 0, Boolean -1 or 0, numbers as they are, Currency as its value, a Date as its
// serial, a String read by parse_number_text. Null, Error, Array, Record and Missing
// are error 13, Nothing 91, the other objects 424.
Result<double, VbaError> coerce_to_double(const VbaValue& value, const LocaleSettings& settings);
// coerce_to_double rounded half to even; outside the Long range, NaN or infinite: error 6.
Result<int32_t, VbaError> coerce_to_long(const VbaValue& value, const LocaleSettings& settings);
// The same with the Integer range.
Result<int16_t, VbaError> coerce_to_integer(const VbaValue& value, const LocaleSettings& settings);
// Integer and Long exactly, texts read exactly in decimal where they can be, the
// rest through coerce_to_double and double_to_currency.
Result<Currency, VbaError> coerce_to_currency(const VbaValue& value, const LocaleSettings& settings);
// A Boolean as it is, a String by parse_boolean_text, anything else True when its
// number is not 0.
Result<bool, VbaError> coerce_to_boolean(const VbaValue& value, const LocaleSettings& settings);

// Reads a number as VBA does: white space around it, "&H" and "&O" radix forms,
// "(5)" and "5-" for negative numbers, "D" as an exponent letter, and the run's
// decimal and thousands separators. Anything else is error 13; a number beyond the
// Double range is error 6.
Result<double, VbaError> parse_number_text(std::string_view text, const LocaleSettings& settings);
// "true" or "false" in any ASCII case, or a number (True when not 0); else error 13.
Result<bool, VbaError> parse_boolean_text(std::string_view text, const LocaleSettings& settings);
// Drops every thousands separator and turns each decimal separator into ".".
std::string normalize_number_text(std::string_view text, char32_t decimal_separator, char32_t thousands_separator);

// The exact value of x times 10,000 rounded half to even to a whole count; NaN,
// infinity or a count beyond 64 bits is error 6.
Result<Currency, VbaError> double_to_currency(double x);
// The value of a numeric kind holding x. Integer and Long widen (Integer to Long
// to Double) instead of overflowing and cut a fraction off; Single narrows to the
// nearest binary32 (error 6 beyond its range); NaN or infinity is error 6.
Result<VbaValue, VbaError> convert_double_to_kind(NumericRank rank, double x);

// Converts a value for storing into an array element or typed variable of that
// kind: Variant keeps it, Object needs an object (else 424), the other kinds refuse
// objects with 13 and convert by their own rules.
Result<VbaValue, RunError> coerce_to_element_kind(ElementKind kind, VbaValue value, const LocaleSettings& settings);

// x rounded to the nearest whole number, halves to the even neighbour.
double round_half_even(double x);
// x rounded half to even into the Long range; outside it, NaN or infinite: error 6.
Result<int32_t, VbaError> round_to_long(double x);

}  // namespace slides::vba
