// Dim and ReDim of arrays: bounds are evaluated when the statement runs.
#include "base/format.h"
#include "vba/interp/declared_types.h"
#include "vba/interp/frame.h"
#include "vba/interp/instructions.h"
#include "vba/interp/records.h"
#include "vba/interp/subscripts.h"
#include "vba/interp/variables.h"
#include "vba/runtime/arrays.h"

namespace slides::vba {

namespace {

// The state of `Dim a()` before its first ReDim: an element kind and perhaps a class name, but no
// bounds.
ArrayValue unallocated_array(ElementKind kind, std::optional<std::string> class_name) {
  ArrayValue array;
  array.element_kind = kind;
  array.class_name = std::move(class_name);
  return array;
}

// The array a Dim or a ReDim of a new variable makes; none for a type the run
// does not model.
Flow<std::optional<ArrayValue>> new_array(RunState& state, const IrType& element_type,
                                          const std::optional<std::vector<ArrayBound>>& bounds, bool fixed) {
  const SizeBudget& budget = state.locale.size_budget;
  // The type is tried as a class, then as a user-defined type, then as a built-in kind or
  // Currency. Absent bounds give an array that is still to be sized. When nothing matches the
  // result is none, which Dim notes for later and ReDim turns into a fault.
  if (auto class_name = resolve_declared_class(state.types, element_type)) {
    if (!bounds) return std::optional<ArrayValue>(unallocated_array(ElementKind::Object, class_name));
    ArrayValue array = SLIDES_TRY(as_flow(create_filled_array(ElementKind::Object, *bounds, fixed, budget)));
    // The element kind says only Object; the class name kept here is what check_element_type
    // compares when a later ReDim repeats the type.
    array.class_name = std::move(class_name);
    return std::optional<ArrayValue>(std::move(array));
  }
  if (auto record = make_initial_record(state.types, element_type, budget)) {
    if (!bounds) return std::optional<ArrayValue>(new_dynamic_record_array(record->first, record->second));
    return std::optional<ArrayValue>(SLIDES_TRY(
        as_flow(create_record_array(record->first, record->second, *bounds, fixed, budget))));
  }
  // Currency is a Named type although it has an element kind of its own, so it must be let through
  // explicitly.
  if (element_type.kind != IrTypeKind::Named || is_currency_name(element_type.name)) {
    const ElementKind kind = conversion_code(element_type);
    if (!bounds) return std::optional<ArrayValue>(unallocated_array(kind, std::nullopt));
    return std::optional<ArrayValue>(SLIDES_TRY(as_flow(create_filled_array(kind, *bounds, fixed, budget))));
  }
  return std::optional<ArrayValue>();
}

// The variable's slot: a local, else the running instance's or current
// module's variable, else a Public variable.
VbaValue* variable_slot(RunState& state, std::string_view name, CallFrame& frame) {
  if (VbaValue* local = find_named(frame.locals, name)) return local;
  return find_instance_member(state, name);
}

// Resizes an array held in a record field, such as `r.a.b`. The name must contain a dot, which
// execute_redim_array checks before calling.
Status redim_record_path(RunState& state, const ir::ReDimArray& instruction, std::vector<ArrayBound> bounds,
                         CallFrame& frame) {
  const std::string& name = instruction.name;
  const size_t dot = name.find('.');
  const std::string root = name.substr(0, dot);
  std::vector<RecordPathStep> steps;
  size_t start = dot + 1;
  // Cuts the rest of the name into one step per field. For `r.a.b` the root is `r` and `start` is
  // 2; the dot at 3 ends `a`, then `start` is 4, no dot follows, and `b` is the last step.
  while (true) {
    const size_t next = name.find('.', start);
    RecordPathStep step;
    step.field = name.substr(start, next == std::string::npos ? std::string::npos : next - start);
    steps.push_back(std::move(step));
    if (next == std::string::npos) break;
    start = next + 1;
  }
  VbaValue* slot = variable_slot(state, root, frame);
  if (slot == nullptr) {
    return err(Stop(Fault::language_feature_pending(fill("redim-of-a-member-path:{}", name))));
  }
  // The array is resized as a local value and reaches the record through write_in_place at the
  // end, so an error in between skips that write.
  VbaValue array = SLIDES_TRY(read_record_path(*slot, steps));
  if (!array.is(ValueKind::Array)) return err(Stop(make_runtime_error(13)));
  // An array with fixed bounds cannot be resized; VBA reports this as error 10.
  if (array.array().fixed) return err(Stop(make_runtime_error(10)));
  SLIDES_TRY(as_flow(redim_array(array, std::move(bounds), instruction.preserve, state.locale.size_budget)));
  return write_in_place(state, *slot, steps, std::move(array));
}

// ReDim may repeat the element type but not change it. Without an As clause there is nothing to
// compare and the array keeps its type.
Status check_element_type(RunState& state, const ir::ReDimArray& instruction, const ArrayValue& array) {
  if (!instruction.element_type) return go_on();
  const IrType& type = *instruction.element_type;
  const Fault changes = Fault::language_feature_pending(fill("redim-changes-the-element-type:{}", instruction.name));
  if (type.kind == IrTypeKind::Named && !is_currency_name(type.name)) {
    // A record array goes by its record type's name, any other by its class name. An array of a
    // built-in kind has neither, so naming a class or user-defined type for it is refused.
    const std::optional<std::string>& own =
        array.record_type ? std::optional<std::string>(array.record_type->name) : array.class_name;
    if (!own || !same_name(*own, type.name)) return err(Stop(changes));
    // The array's own record type or class: its elements already have that type.
    return go_on();
  }
  // Built-in kinds and Currency are compared by element kind, so `ReDim a(5) As Long` on an array
  // of Strings stops here.
  if (conversion_code(resolve_slot_kind(state.types, type)) != array.element_kind) return err(Stop(changes));
  return go_on();
}

}  // namespace

Status execute_dim_array(RunState& state, const ir::DimArray& instruction, CallFrame& frame) {
  std::optional<std::vector<ArrayBound>> bounds;
  // Written bounds also decide whether the array is fixed: `Dim a(5)` can never be resized, while
  // `Dim a()` waits for a ReDim.
  if (instruction.has_bounds) bounds = SLIDES_TRY(evaluate_array_bounds(state, instruction.bounds, frame));
  auto array = SLIDES_TRY(new_array(state, instruction.element_type, bounds, instruction.has_bounds));
  if (!array) {
    // An unknown type does not stop the Dim. The name is noted with its type, for example
    // `Widget()`, and no local is created.
    put_named(frame.dim_unresolved_types, instruction.name, IrType::named(instruction.element_type.name + "()"));
    return go_on();
  }
  put_named(frame.locals, instruction.name, VbaValue::from_array(std::move(*array)));
  return go_on();
}

Status execute_redim_array(RunState& state, const ir::ReDimArray& instruction, CallFrame& frame) {
  const std::string& name = instruction.name;
  if (is_paramarray_name(frame, name)) {
    return err(Stop(Fault::language_feature_pending(fill("redim-of-paramarray:{}", name))));
  }
  // Bounds are evaluated before the variable is looked up, so an error in a bound comes ahead of
  // those about the variable.
  std::vector<ArrayBound> bounds = SLIDES_TRY(evaluate_array_bounds(state, instruction.bounds, frame));
  if (name.find('.') != std::string::npos) return redim_record_path(state, instruction, std::move(bounds), frame);
  if (VbaValue* slot = variable_slot(state, name, frame)) {
    if (!slot->is(ValueKind::Array)) {
      return err(Stop(Fault::language_feature_pending(fill("redim-of-a-non-array-slot:{}", name))));
    }
    // Both checks come before redim_array, so a refused ReDim leaves the existing array as it was.
    if (slot->array().fixed) return err(Stop(make_runtime_error(10)));
    SLIDES_TRY(check_element_type(state, instruction, slot->array()));
    return as_flow(redim_array(*slot, std::move(bounds), instruction.preserve, state.locale.size_budget));
  }
  // No variable has this name, so the ReDim itself declares a local array, of Variant elements
  // when no type is written.
  const IrType element_type = instruction.element_type.value_or(IrType::of(IrTypeKind::Variant));
  const bool unmodelled_named = element_type.kind == IrTypeKind::Named &&
                                !resolve_declared_class(state.types, element_type) &&
                                !find_record_type(state.types, element_type.name);
  if (unmodelled_named) {
    return err(Stop(Fault::language_feature_pending(
        fill("unmodelled-declared-type: {} As {}()", name, element_type.name))));
  }
  // Created as not fixed although it has bounds, so that a later ReDim can resize it.
  auto array = SLIDES_TRY(new_array(state, element_type, bounds, false));
  if (!array) {
    return err(Stop(Fault::language_feature_pending(
        fill("unmodelled-declared-type: {} As {}()", name, element_type.name))));
  }
  put_named(frame.locals, name, VbaValue::from_array(std::move(*array)));
  return go_on();
}

}  // namespace slides::vba
