// On Error and the Err object: Number, Description, Source, Clear and Raise.
#include <cmath>

#include "vba/interp/frame.h"
#include "vba/interp/instructions.h"
#include "vba/interp/operands.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// An argument can be left out in two forms, with no operand at all or with one marked Missing, and
// both count the same.
bool is_missing_operand(const std::optional<IrOperand>& operand) {
  return !operand || operand->kind == OperandKind::Missing;
}

Flow<std::string> text_operand(RunState& state, const IrOperand& operand, CallFrame& frame) {
  const VbaValue value = SLIDES_TRY(read_operand(state, operand, frame));
  return as_flow(coerce_to_string(value, state.locale));
}

}  // namespace

Status execute_set_error_handler(RunState& state, const ir::SetErrorHandler& instruction, CallFrame& frame) {
  // The cast goes by number, so both enums must keep the same values in the same order.
  frame.on_error = static_cast<OnErrorMode>(instruction.mode);
  frame.handler_block = instruction.handler;
  // Each On Error statement empties Err, whatever its mode.
  state.err.clear();
  // On Error GoTo 0 also ends the handling in progress. The other modes leave both fields alone,
  // so a handler that sets a new target is still inside its handler.
  if (instruction.mode == ErrorHandlerMode::GoToZero) {
    frame.active_error.reset();
    frame.in_handler = false;
  }
  return go_on();
}

Status execute_err_get(RunState& state, const ir::ErrGet& instruction, CallFrame& frame) {
  switch (instruction.property) {
    case ErrProperty::Number: bind_temporary(frame, instruction.dest, VbaValue::from_long(state.err.number)); break;
    case ErrProperty::Description:
      bind_temporary(frame, instruction.dest, VbaValue::from_string(state.err.description));
      break;
    case ErrProperty::Source: bind_temporary(frame, instruction.dest, VbaValue::from_string(state.err.source)); break;
  }
  return go_on();
}

Status execute_err_clear(RunState& state, const ir::ErrClear&, CallFrame&) {
  // Empties the Err record only; the frame's error mode, handler and active error stay as they
  // were.
  state.err.clear();
  return go_on();
}

Status execute_err_set(RunState& state, const ir::ErrSet& instruction, CallFrame& frame) {
  const VbaValue value = SLIDES_TRY(read_operand(state, instruction.value, frame));
  if (instruction.property == ErrProperty::Number) {
    state.err.number = SLIDES_TRY(as_flow(coerce_to_long(value, state.locale)));
    // The old description belonged to the old number, so it goes; the source stays. A value that
    // cannot become a Long returns before either field changes.
    state.err.description.clear();
    return go_on();
  }
  std::string text = SLIDES_TRY(as_flow(coerce_to_string(value, state.locale)));
  if (instruction.property == ErrProperty::Description) {
    state.err.description = std::move(text);
  } else {
    state.err.source = std::move(text);
  }
  return go_on();
}

Status execute_err_raise(RunState& state, const ir::ErrRaise& instruction, CallFrame& frame) {
  const VbaValue number_value = SLIDES_TRY(read_operand(state, instruction.number, frame));
  // Halves go to the even neighbour: 2.5 raises 2 and 3.5 raises 4.
  const double x = round_half_even(SLIDES_TRY(as_flow(coerce_to_double(number_value, state.locale))));
  // The range is tested before the cast, since converting NaN or a double outside int32_t is
  // undefined in C++. Error 6 is overflow.
  if (!std::isfinite(x) || x < -2147483648.0 || x > 2147483647.0) return err(Stop(make_runtime_error(6)));
  const int32_t number = static_cast<int32_t>(x);
  // Numbers from 1 to 65535 and negative ones pass, so vbObjectError + 513 (-2147220991) is
  // accepted, while 0 and 65536 give error 5.
  if (number == 0 || number >= 65536) return err(Stop(make_runtime_error(5)));
  // The standard text is used when the description was left out; an empty string given explicitly
  // stays empty.
  std::string description = is_missing_operand(instruction.description)
                                ? std::string(runtime_error_description(number))
                                : SLIDES_TRY(text_operand(state, *instruction.description, frame));
  std::string source =
      is_missing_operand(instruction.source) ? std::string() : SLIDES_TRY(text_operand(state, *instruction.source, frame));
  // The error value below carries just a number and a text, so the source travels through the
  // state. It is stored after the operands have been read, so that a failing operand leaves no
  // pending source behind.
  state.pending_raise_source = std::move(source);
  return err(Stop(VbaError{number, std::move(description)}));
}

}  // namespace slides::vba
