// The texts of values: the VBA conversion to String (CStr, concatenation, String
// slots), the display text of any value for messages and the host, the number
// writers both use, and a few small text operations of the string builtins.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "vba/runtime/locale_settings.h"
#include "vba/runtime/run_error.h"
#include "vba/runtime/value.h"

namespace slides::vba {

// The text of a value as VBA converts it: numbers with the run's decimal separator,
// a Date by format_date_value, Booleans "True" and "False", an error value "Error
// 2042". Null is error 94, Nothing 91, other objects 424, arrays and records 13; a
// Missing value stops the run (language-feature-pending
// "omitted-argument-used-as-a-value").
Result<std::string, RunError> coerce_to_string(const VbaValue& value, const LocaleSettings& settings);

// The display text of any value, marked by kind: '1.5@' for Currency, '#45000.5#'
// for a Date, texts in double quotes, '<Collection of 4>', 'Long()(0 To 3)'. Never fails.
std::string describe_value(const VbaValue& value);

// Decimal digits with a leading "-" for negative numbers.
std::string format_integer(int16_t v);
std::string format_long(int32_t v);
// A Currency amount without trailing fraction zeros: '12', '1.5', '-0.0005'.
std::string format_currency(Currency amount, char32_t decimal_separator);
// A Single (digits 7, the value widened) or a Double (digits 15) as VBA writes it:
// rounded to that many significant digits, in plain decimal when it fits in them,
// else as '1.5E-15'.
std::string format_float(double x, int digits, const LocaleSettings& settings);
// Drops trailing '0's of a text with a ".", then trailing "."s; "" and "-" become "0".
std::string trim_fraction_zeros(std::string_view number);
// The shortest decimal text that reads back as the same value, in plain positional
// notation ('0.1', '-0', '1000000000000000000000', "NaN", "inf", "-inf").
std::string shortest_decimal_text(double x);
std::string shortest_decimal_text(float x);

// Removes every `c` at the start and at the end.
std::string_view trim_char(std::string_view text, char32_t c);
// Removes U+0020 SPACE and U+3000 IDEOGRAPHIC SPACE at both ends (Trim), at the
// start (LTrim) or at the end (RTrim); tabs and other white space stay.
std::string_view trim_spaces(std::string_view text);
std::string_view trim_spaces_start(std::string_view text);
std::string_view trim_spaces_end(std::string_view text);
// Appends the characters of `text` to `out` in reverse order.
void reverse_text(std::string_view text, std::string& out);

}  // namespace slides::vba
