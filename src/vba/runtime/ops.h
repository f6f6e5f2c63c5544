// VBA's binary and unary operators on runtime values: the kind of every result,
// how integer results widen or overflow, how Null, Empty, Nothing and Error values
// behave, how texts and numbers compare, and which error each misuse raises. The
// operators read their operands and never change them.
#pragma once

#include "base/result.h"
#include "vba/frontend/operators.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/locale_settings.h"
#include "vba/runtime/run_error.h"
#include "vba/runtime/value.h"

namespace slides::vba {

// What the executor knows statically about the two operand expressions (literals,
// declared types, results of earlier operators on such operands). The facts change
// only the comparisons between texts and numbers and the overflow of + - *.
// Constant folding passes all of them false.
struct OperandFacts {
  bool left_boolean = false;
  bool right_boolean = false;
  // Both operands are statically Integer or Long: + - * overflow instead of widening.
  bool strict_integer = false;
  bool left_numeric = false;
  bool right_numeric = false;
  bool left_string = false;
  bool right_string = false;
};

// Applies a binary operator. `text_compare` is the running module's Option Compare
// Text (texts then compare in the text order and Like ignores case). Concatenation
// charges its result to the settings' size budget.
Result<VbaValue, RunError> apply_binary_operator(BinaryOperator op, const VbaValue& left, const VbaValue& right,
                                                 const LocaleSettings& settings, const OperandFacts& facts,
                                                 bool text_compare);

// Applies Not, unary + or unary -.
Result<VbaValue, RunError> apply_unary_operator(UnaryOperator op, const VbaValue& operand,
                                                const LocaleSettings& settings);

// The rank an operand brings to an arithmetic result: Empty, Integer and Boolean
// Integer; Long, Currency and Single their own; every other kind Double.
NumericRank operand_rank(ValueKind kind);

// Left & right as texts (Null and Empty count as empty on either side), the result
// charged to the settings' size budget.
Result<VbaValue, RunError> concatenate(const VbaValue& left, const VbaValue& right, const LocaleSettings& settings);

}  // namespace slides::vba
