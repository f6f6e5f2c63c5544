// Literal values of the intermediate code: numeric literals keep their source
// text and get the exact kind VBA gives them here; dates are read from their
// text between # marks.
#pragma once

#include <string_view>

#include "vba/interp/stop.h"
#include "vba/ir/ir.h"
#include "vba/runtime/value.h"

namespace slides::vba {

// Integer, Long, Single, Double or Currency by the literal's type suffix, radix
// and size. A text that is no number is the fault malformed-ir.
Flow<VbaValue> parse_numeric_literal(std::string_view text);

// Whether a numeric literal's value is an Integer or a Long (a literal that does
// not parse is not).
bool is_whole_number_literal(std::string_view text);

// The value of a literal operand or literal (numbers, strings, dates, Booleans,
// Nothing, Null, Empty, Missing).
Flow<VbaValue> eval_literal(const IrLiteral& literal);

}  // namespace slides::vba
