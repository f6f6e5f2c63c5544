/*
 * Turns operands into 32-bit subscripts and array bounds. Values are read first and then pass
 * through subscript_of, so subscripts and bounds share one rounding and overflow rule. The first
 * read or conversion that fails ends the work with its Stop.
 */
#include "vba/interp/subscripts.h"

#include <cmath>

#include "vba/interp/operands.h"
#include "vba/runtime/coerce.h"

namespace slides::vba {

namespace {

Flow<int32_t> subscript_of(const RunState& state, const VbaValue& value) {
  if (value.is(ValueKind::Integer)) return static_cast<int32_t>(value.as_integer());
  if (value.is(ValueKind::Long)) return value.as_long();
  const double x = round_half_even(SLIDES_TRY(as_flow(coerce_to_double(value, state.locale))));
  // The test comes after rounding and before the cast, which is undefined for a double outside
  // int32_t. 2147483647.4 rounds to 2147483647 and passes; 2147483647.5 rounds to 2147483648 and
  // is error 6.
  if (!std::isfinite(x) || x < -2147483648.0 || x > 2147483647.0) return err(Stop(make_runtime_error(6)));
  return static_cast<int32_t>(x);
}

}  // namespace

Status coerce_indexes_into(const RunState& state, std::span<const VbaValue> values, std::vector<int32_t>& out) {
  out.clear();
  for (const VbaValue& value : values) out.push_back(SLIDES_TRY(subscript_of(state, value)));
  return go_on();
}

Flow<std::vector<int32_t>> coerce_indexes(const RunState& state, std::span<const VbaValue> values) {
  std::vector<int32_t> indexes;
  indexes.reserve(values.size());
  SLIDES_TRY(coerce_indexes_into(state, values, indexes));
  return indexes;
}

Status IndexList::read(RunState& state, const std::vector<IrOperand>& operands, CallFrame& frame) {
  if (operands.size() > kInline) {
    const std::vector<VbaValue> values = SLIDES_TRY(read_operands(state, operands, frame));
    SLIDES_TRY(coerce_indexes_into(state, values, large_));
    size_ = large_.size();
    return go_on();
  }
  std::array<VbaValue, kInline> values;
  for (size_t i = 0; i < operands.size(); ++i) values[i] = SLIDES_TRY(read_operand(state, operands[i], frame));
  // A separate loop, so a failing read of a later operand is reported before a conversion error of
  // an earlier one.
  for (size_t i = 0; i < operands.size(); ++i) small_[i] = SLIDES_TRY(subscript_of(state, values[i]));
  size_ = operands.size();
  // view() chooses the list by whether large_ is empty, so subscripts left by an earlier, longer
  // read would otherwise be returned.
  large_.clear();
  return go_on();
}

Flow<std::vector<VbaValue>> read_operands(RunState& state, const std::vector<IrOperand>& operands, CallFrame& frame) {
  std::vector<VbaValue> values;
  values.reserve(operands.size());
  for (const IrOperand& operand : operands) values.push_back(SLIDES_TRY(read_operand(state, operand, frame)));
  return values;
}

Flow<std::vector<ArrayBound>> evaluate_array_bounds(RunState& state, const std::vector<IrBound>& bounds,
                                                    CallFrame& frame) {
  std::vector<ArrayBound> result;
  for (const IrBound& bound : bounds) {
    const VbaValue lower = SLIDES_TRY(read_operand(state, bound.lower, frame));
    const VbaValue upper = SLIDES_TRY(read_operand(state, bound.upper, frame));
    const int32_t low = SLIDES_TRY(subscript_of(state, lower));
    const int32_t high = SLIDES_TRY(subscript_of(state, upper));
    // Equal bounds pass: 3 To 3 is accepted, 3 To 2 is error 9.
    if (high < low) return err(Stop(make_runtime_error(9)));
    result.push_back(ArrayBound{low, high});
  }
  return result;
}

}  // namespace slides::vba
