// Literals, variable reads and assignments, and the operators, with the static
// type facts that carry VBA's declared types into the operators.
#include "vba/interp/frame.h"
#include "vba/interp/instructions.h"
#include "vba/interp/literals.h"
#include "vba/interp/operands.h"
#include "vba/interp/variables.h"
#include "vba/runtime/ops.h"

namespace slides::vba {

namespace {

bool is_whole_number_kind(const VbaValue& value) {
  return value.is(ValueKind::Integer) || value.is(ValueKind::Long);
}

// Looks at the declaration, not at the value held; a name without a declared type is not a whole
// number here.
bool is_declared_whole_number(const RunState& state, std::string_view name, const CallFrame& frame) {
  const IrType* type = declared_type_of_name(state, name, frame);
  return type != nullptr && (type->kind == IrTypeKind::Integer || type->kind == IrTypeKind::Long);
}

// A Let needs the value an object stands for; a value that is no object is used
// as it is.
Flow<VbaValue> plain_value(RunState& state, VbaValue value) {
  if (!value.is_object()) return value;
  return object_default_value(state, std::move(value));
}

}  // namespace

// Besides its value, a temporary carries facts about where the value came from. They are set here
// and in the load and operator functions below, and execute_binary and execute_unary consult them
// for their operands.
Status execute_load_literal(RunState& state, const ir::LoadLiteral& instruction, CallFrame& frame) {
  (void)state;
  VbaValue value = SLIDES_TRY(eval_literal(instruction.value));
  set_fact(frame, instruction.dest, kWholeNumberFact, is_whole_number_kind(value));
  set_fact(frame, instruction.dest, kNumericFact, instruction.value.kind == LiteralKind::Number);
  set_fact(frame, instruction.dest, kStringFact, instruction.value.kind == LiteralKind::String);
  bind_temporary(frame, instruction.dest, std::move(value));
  return go_on();
}

Status execute_load_name(RunState& state, const ir::LoadName& instruction, CallFrame& frame) {
  VbaValue value = SLIDES_TRY(read_global_name(state, instruction.name, frame));
  const uint32_t dest = instruction.dest;
  // The value must be a Boolean and the variable declared as one; a Variant that happens to hold
  // True does not get the fact.
  if (value.is(ValueKind::Boolean) && is_declared_boolean(state, instruction.name, frame)) {
    set_fact(frame, dest, kBooleanFact, true);
  }
  // Declaration and value must agree. A Long variable holding 5 qualifies, but a Variant holding
  // the same 5 does not.
  set_fact(frame, dest, kWholeNumberFact,
           is_whole_number_kind(value) && is_declared_whole_number(state, instruction.name, frame));
  const IrType* declared = declared_type_of_name(state, instruction.name, frame);
  bool numeric = false;
  bool text = false;
  // Numeric and string facts follow the declared type alone. Variant and undeclared names get
  // neither, whatever they hold at the moment.
  if (declared != nullptr) {
    switch (declared->kind) {
      case IrTypeKind::Integer:
      case IrTypeKind::Long:
      case IrTypeKind::Single:
      case IrTypeKind::Double: numeric = true; break;
      case IrTypeKind::Named: numeric = declared->name.size() == 8 && same_name(declared->name, "currency"); break;
      case IrTypeKind::String: text = true; break;
      default: break;
    }
  }
  set_fact(frame, dest, kNumericFact, numeric);
  set_fact(frame, dest, kStringFact, text);
  // A record temporary remembers the variable it was loaded from, with an empty path because it is
  // the whole record. For other values the origin is cleared, so that one left by an earlier use
  // of the same temporary cannot be mistaken for this value's.
  if (value.is(ValueKind::Record)) {
    record_origin(frame, dest, instruction.name).steps.clear();
  } else {
    clear_origin(frame, dest);
  }
  bind_temporary(frame, dest, std::move(value));
  return go_on();
}

// Set accepts only an object and otherwise raises error 424. A plain assignment first replaces an
// object by its default value, so what it stores is that value and not the reference.
Status execute_store_name(RunState& state, const ir::StoreName& instruction, CallFrame& frame) {
  VbaValue value = SLIDES_TRY(read_operand(state, instruction.value, frame));
  if (instruction.is_set) {
    if (!value.is_object()) return err(Stop(make_runtime_error(424)));
  } else {
    value = SLIDES_TRY(plain_value(state, std::move(value)));
  }
  return assign_variable(state, frame, instruction.name, std::move(value), instruction.is_set);
}

Status execute_binary(RunState& state, const ir::ApplyBinary& instruction, CallFrame& frame) {
  VbaValue left = SLIDES_TRY(read_operand(state, instruction.left, frame));
  VbaValue right = SLIDES_TRY(read_operand(state, instruction.right, frame));
  // Is compares the object references themselves, so its operands must stay objects. Every other
  // operator works on default values.
  if (instruction.op != BinaryOp::Is) {
    left = SLIDES_TRY(plain_value(state, std::move(left)));
    right = SLIDES_TRY(plain_value(state, std::move(right)));
  }
  // The facts are looked up by operand, not from `left` and `right`, because the values alone no
  // longer tell how they were declared.
  const bool whole_both =
      is_whole_number_operand(instruction.left, frame) && is_whole_number_operand(instruction.right, frame);
  const auto [left_numeric, left_string] = operand_literal_facts(instruction.left, frame);
  const auto [right_numeric, right_string] = operand_literal_facts(instruction.right, frame);
  OperandFacts facts;
  facts.left_boolean = is_boolean_operand(state, instruction.left, frame);
  facts.right_boolean = is_boolean_operand(state, instruction.right, frame);
  facts.strict_integer = whole_both;
  facts.left_numeric = left_numeric;
  facts.right_numeric = right_numeric;
  facts.left_string = left_string;
  facts.right_string = right_string;
  VbaValue result = SLIDES_TRY(as_flow(apply_binary_operator(instruction.op, left, right, state.locale, facts,
                                                             state.current().option_compare_text)));
  const uint32_t dest = instruction.dest;
  // Both the operands and the result must be whole numbers: a division of two Longs that yields a
  // Double ends the chain, and later operators no longer treat the temporary as one.
  set_fact(frame, dest, kWholeNumberFact, whole_both && is_whole_number_kind(result));
  // Arithmetic on operands that are each numeric or Boolean by their facts passes the numeric fact
  // on, so `(2 + 3) * 4` still counts as numeric at the outer operator.
  const bool literal_like = (left_numeric || facts.left_boolean) && (right_numeric || facts.right_boolean);
  if (literal_like && is_arithmetic(instruction.op)) {
    set_fact(frame, dest, kNumericFact, !result.is(ValueKind::String));
    set_fact(frame, dest, kStringFact, false);
  } else {
    set_fact(frame, dest, kNumericFact, false);
    // The & operator can also yield Null, when both sides are Null, so the result is checked
    // before it counts as a string.
    set_fact(frame, dest, kStringFact,
             instruction.op == BinaryOp::Concatenation && result.is(ValueKind::String));
  }
  bind_temporary(frame, dest, std::move(result));
  return go_on();
}

Status execute_unary(RunState& state, const ir::ApplyUnary& instruction, CallFrame& frame) {
  const bool whole = is_whole_number_operand(instruction.operand, frame);
  const bool numeric = instruction.operand.kind == OperandKind::Number ||
                       (instruction.operand.is_temp() && has_fact(frame, instruction.operand.temp, kNumericFact));
  VbaValue value = SLIDES_TRY(read_operand(state, instruction.operand, frame));
  // Negating the lowest value leaves its type's range: -(-32768) is 32768, and an Integer ends at
  // 32767. Operands known to be whole numbers get overflow error 6 here; for others the operator
  // decides.
  if (whole && instruction.op == UnaryOp::Negate) {
    if ((value.is(ValueKind::Integer) && value.as_integer() == INT16_MIN) ||
        (value.is(ValueKind::Long) && value.as_long() == INT32_MIN)) {
      return err(Stop(make_runtime_error(6)));
    }
  }
  VbaValue result = SLIDES_TRY(as_flow(apply_unary_operator(instruction.op, value, state.locale)));
  const uint32_t dest = instruction.dest;
  set_fact(frame, dest, kWholeNumberFact, whole && is_whole_number_kind(result));
  // Negation keeps the numeric fact of its operand, while Not drops it even for a number.
  set_fact(frame, dest, kNumericFact, numeric && instruction.op != UnaryOp::Not);
  set_fact(frame, dest, kStringFact, false);
  bind_temporary(frame, dest, std::move(result));
  return go_on();
}

}  // namespace slides::vba
