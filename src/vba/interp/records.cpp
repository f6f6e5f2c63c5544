/*
 * Turns a member path such as r.Items(2).Name into a root name plus a list of field and index
 * steps, then reads or writes the value at its end. access_record_path builds the steps and hands
 * them to read_record_path or, for an assignment, through write_in_place to the recursive
 * write_record_path. A read into a temporary stores the root and steps with it, and a later path
 * starting at that temporary extends them. write_back_record_path takes such an origin and writes
 * to the variable it names. Roots are looked up by name at each use, because reading operands can
 * run code in between.
 */
#include "vba/interp/records.h"

#include "base/format.h"
#include "vba/interp/builtin_calls.h"
#include "vba/interp/calls.h"
#include "vba/interp/declared_types.h"
#include "vba/interp/frame.h"
#include "vba/interp/operands.h"
#include "vba/interp/slot_coercion.h"
#include "vba/interp/subscripts.h"
#include "vba/interp/variables.h"
#include "vba/runtime/arrays.h"

namespace slides::vba {

namespace {

Fault non_record(const RecordPathStep& step) {
  return Fault::language_feature_pending(fill("record path: .{} on a non-record value", step.field));
}
Fault no_field(const RecordPathStep& step) {
  return Fault::language_feature_pending(fill("record has no field named {}", step.field));
}

// The declared type of a record's field, through the type its fields identify.
const IrType* declared_field_type(const RunState& state, const VbaValue& record, std::string_view field) {
  const IrTypeDecl* type = record_type_of_value(state, record);
  // With no type found the result is null, and write_record_path then stores the value
  // unconverted.
  if (type == nullptr) return nullptr;
  for (const IrTypeField& f : type->fields) {
    if (same_name(f.name, field)) return &f.type;
  }
  return nullptr;
}

// A value assigned to a field, converted to the field's declared type: the slot
// kinds as for variables, and the library scalars (Byte, LongLong, LongPtr)
// converted as a variable of that type would be.
Flow<VbaValue> convert_field_value(RunState& state, const IrType& declared, VbaValue value) {
  // The object check comes first and hands back the value, so both conversions below work on its
  // result.
  value = SLIDES_TRY(check_object_type(state.types, declared, std::move(value)));
  // A named type that is no object kind may be a library scalar. If the name is not one of those,
  // no converted value comes back and the slot kind conversion at the end applies.
  if (declared.kind == IrTypeKind::Named && !resolve_object_kind(state.types, declared)) {
    if (auto converted = SLIDES_TRY(coerce_to_library_scalar(value, declared.name, state.locale))) {
      return std::move(*converted);
    }
  }
  return coerce_to_slot_kind(value, resolve_slot_kind(state.types, declared), state.locale);
}

}  // namespace

Status write_in_place(RunState& state, VbaValue& slot, const std::vector<RecordPathStep>& steps, VbaValue value) {
  // A failed write leaves the value as it was, so moving it out and back is safe.
  VbaValue taken = std::move(slot);
  // The status is kept instead of returned early, because slot is in a moved-from state until the
  // value is put back, and that has to happen after a failure too.
  Status status = write_record_path(state, taken, steps, std::move(value));
  slot = std::move(taken);
  return status;
}

// With no steps left from `from` on, the result is a copy of the value itself.
Flow<VbaValue> read_record_path(const VbaValue& value, const std::vector<RecordPathStep>& steps, size_t from) {
  const VbaValue* current = &value;
  // Owns the latest intermediate value; current points either at the caller's value or at this.
  VbaValue element;
  for (size_t i = from; i < steps.size(); ++i) {
    const RecordPathStep& step = steps[i];
    if (step.is_index) {
      // Indexing a value that is not an array is a type mismatch, runtime error 13, which a macro
      // can trap; a field step on a non-record gives a fault instead.
      if (!current->is(ValueKind::Array)) return err(Stop(make_runtime_error(13)));
      element = SLIDES_TRY(as_flow(read_array_element(current->array(), step.indexes)));
      current = &element;
      continue;
    }
    if (!current->is(ValueKind::Record)) return err(Stop(non_record(step)));
    const VbaValue* field = current->record().find(step.field);
    if (field == nullptr) return err(Stop(no_field(step)));
    // The field may lie inside element. Copying it to next first keeps the record that owns it
    // alive until the copy is complete.
    VbaValue next = *field;
    element = std::move(next);
    current = &element;
  }
  return *current;
}

// Recurses to the last step and stores on the way back: each level copies its inner value, lets
// the next level change the copy, and puts it into its own container. For .Items, (2), .Name the
// new Name goes into a copy of element 2, the element into a copy of the array, and the array into
// Items. An error further down returns before the outer stores, so target keeps its contents.
Status write_record_path(RunState& state, VbaValue& target, const std::vector<RecordPathStep>& steps, VbaValue value,
                         size_t from) {
  // An empty remainder replaces the whole target without conversion.
  if (from >= steps.size()) {
    target = std::move(value);
    return go_on();
  }
  const RecordPathStep& step = steps[from];
  const bool last = from + 1 == steps.size();
  if (step.is_index) {
    if (!target.is(ValueKind::Array)) return err(Stop(make_runtime_error(13)));
    if (last) return as_flow(write_array_element(target, step.indexes, std::move(value), state.locale));
    VbaValue element = SLIDES_TRY(as_flow(read_array_element(target.array(), step.indexes)));
    SLIDES_TRY(write_record_path(state, element, steps, std::move(value), from + 1));
    return as_flow(write_array_element(target, step.indexes, std::move(element), state.locale));
  }
  if (!target.is(ValueKind::Record)) return err(Stop(non_record(step)));
  const VbaValue* field = target.record().find(step.field);
  if (field == nullptr) return err(Stop(no_field(step)));
  if (last) {
    // The field's present value decides: one that holds an array or a record is replaced by the
    // new value as it comes, and any other is converted to its declared type.
    if (!field->is(ValueKind::Array) && !field->is(ValueKind::Record)) {
      if (const IrType* declared = declared_field_type(state, target, step.field)) {
        value = SLIDES_TRY(convert_field_value(state, *declared, std::move(value)));
      }
    }
    *target.record_mut().find(step.field) = std::move(value);
    return go_on();
  }
  VbaValue inner = *field;
  SLIDES_TRY(write_record_path(state, inner, steps, std::move(value), from + 1));
  *target.record_mut().find(step.field) = std::move(inner);
  return go_on();
}

// Differs from write_record_path in its errors too: an index step or a non-record target gives
// runtime error 13 here.
Status write_record_fields(VbaValue& target, const std::vector<RecordPathStep>& steps, VbaValue value, size_t from) {
  if (from >= steps.size()) {
    target = std::move(value);
    return go_on();
  }
  const RecordPathStep& step = steps[from];
  if (step.is_index || !target.is(ValueKind::Record)) return err(Stop(make_runtime_error(13)));
  const VbaValue* field = target.record().find(step.field);
  if (field == nullptr) return err(Stop(no_field(step)));
  VbaValue inner = *field;
  SLIDES_TRY(write_record_fields(inner, steps, std::move(value), from + 1));
  *target.record_mut().find(step.field) = std::move(inner);
  return go_on();
}

Flow<bool> access_record_path(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const IrPath& path = instruction.path;
  if (path.empty()) return false;
  RecordOrigin origin;
  const IrPathSegment& head = path[0];
  if (head.kind == PathSegmentKind::RootName) {
    origin.root = head.name;
  } else if (head.kind == PathSegmentKind::RootValue && head.value.is_temp()) {
    // If the temporary was read from r.Inner, a path .Name on it becomes the steps .Inner, .Name
    // on r, so an assignment changes r and not the temporary's copy.
    const RecordOrigin* recorded = temporary_origin(frame, head.value.temp);
    if (recorded == nullptr) return false;
    origin = *recorded;
  } else {
    return false;
  }
  // Counts the inherited steps, so that the check further down can tell whether this instruction
  // added any of its own.
  const size_t prefix = origin.steps.size();
  // The root's slot; records are written in place (moved out and back), so a
  // large array of records is not copied for one field.
  bool into_result = false;
  // Locals come before the function's result, and instance members come last. The procedure's own
  // name stands for its result only while that result holds a record.
  const auto find_root = [&]() -> VbaValue* {
    into_result = false;
    if (VbaValue* local = find_named(frame.locals, origin.root)) return local;
    if (same_name(origin.root, frame.procedure_name()) && frame.result && frame.result->is(ValueKind::Record)) {
      into_result = true;
      return &*frame.result;
    }
    return find_instance_member(state, origin.root);
  };
  const VbaValue* root = find_root();
  if (root == nullptr) return false;
  const bool is_array = root->is(ValueKind::Array) && root->array().record_type.has_value();
  if (!root->is(ValueKind::Record) && !is_array) return false;
  for (size_t i = 1; i < path.size(); ++i) {
    const IrPathSegment& segment = path[i];
    RecordPathStep step;
    if (segment.kind == PathSegmentKind::DotMember) {
      step.field = segment.name;
    } else if (segment.kind == PathSegmentKind::CallArgs) {
      step.is_index = true;
      const std::vector<VbaValue> values = SLIDES_TRY(read_operands(state, segment.args, frame));
      step.indexes = SLIDES_TRY(coerce_indexes(state, values));
    } else {
      // Once the root is known to hold records, a segment of another kind stops the run instead of
      // giving false.
      return err(Stop(Fault::language_feature_pending(fill("a record field reached as {}", render_ir_path(path)))));
    }
    origin.steps.push_back(std::move(step));
  }
  // The instruction's own arguments act as one more index step: the path r.Items with the argument
  // 2 gives .Items, (2).
  if (!instruction.args.empty()) {
    RecordPathStep step;
    step.is_index = true;
    const std::vector<VbaValue> values = SLIDES_TRY(read_operands(state, instruction.args, frame));
    step.indexes = SLIDES_TRY(coerce_indexes(state, values));
    origin.steps.push_back(std::move(step));
  }
  if (origin.steps.size() == prefix) return false;
  // An array of records needs an index and at least one more step: items(2).Name is handled here,
  // items(2) alone is not.
  if (is_array && (origin.steps.size() < 2 || !origin.steps[0].is_index)) return false;
  if (instruction.assign) {
    VbaValue value = SLIDES_TRY(read_operand(state, instruction.assign->value, frame));
    // Reading the value may have run code: find the root again.
    VbaValue* slot = find_root();
    if (slot == nullptr) return err(Stop(Fault::unbound_name(origin.root)));
    SLIDES_TRY(write_in_place(state, *slot, origin.steps, std::move(value)));
    return true;
  }
  // Arguments read above may have run code: find the root again.
  root = find_root();
  if (root == nullptr) return err(Stop(Fault::unbound_name(origin.root)));
  VbaValue value = SLIDES_TRY(read_record_path(*root, origin.steps));
  // Without a destination the read has still run, so its errors surface, but the value is dropped.
  if (instruction.dest) {
    TempSlot& slot = temp_slot(frame, *instruction.dest);
    slot.has_origin = true;
    slot.origin = std::move(origin);
    bind_temporary(frame, *instruction.dest, std::move(value));
  }
  return true;
}

// Searches for the root in the same order as access_record_path. If no variable of that name is
// found, the value is dropped and the run goes on without an error.
Status write_back_record_path(RunState& state, const RecordOrigin& origin, VbaValue value, CallFrame& frame) {
  VbaValue* slot = find_named(frame.locals, origin.root);
  if (slot == nullptr && same_name(origin.root, frame.procedure_name()) && frame.result &&
      frame.result->is(ValueKind::Record)) {
    slot = &*frame.result;
  }
  if (slot == nullptr) slot = find_instance_member(state, origin.root);
  if (slot == nullptr) return go_on();
  return write_in_place(state, *slot, origin.steps, std::move(value));
}

}  // namespace slides::vba
