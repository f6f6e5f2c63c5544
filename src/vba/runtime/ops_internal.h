// The operator families, shared by the files of the operators.
#pragma once

#include "vba/runtime/ops.h"

namespace slides::vba::ops_detail {

// + - * / \ Mod ^ after screening (no Null, Nothing or Error operand).
Result<VbaValue, RunError> arithmetic(BinaryOperator op, const VbaValue& left, const VbaValue& right,
                                      const LocaleSettings& settings, const OperandFacts& facts);
// = <> < > <= >= after screening.
Result<VbaValue, RunError> comparison(BinaryOperator op, const VbaValue& left, const VbaValue& right,
                                      const LocaleSettings& settings, const OperandFacts& facts, bool text_compare);
// Is, objects checked.
Result<VbaValue, RunError> is_operator(const VbaValue& left, const VbaValue& right);

// coerce_to_double, rounded half to even into the Long range (else error 6).
Result<int32_t, RunError> rounded_operand(const VbaValue& value, const LocaleSettings& settings);
// Empty, Integer or Boolean: the operand kinds that keep logical and integer results Integer.
bool is_integer_like(ValueKind kind);

}  // namespace slides::vba::ops_detail
