// For Each: a Collection is walked live (items added or removed inside the loop
// count); every other group is walked from a snapshot taken when the loop
// starts. The sources are tried in a fixed order.
#include "base/format.h"
#include "vba/interp/builtin_calls.h"
#include "vba/interp/capability_gate.h"
#include "vba/interp/collection_paths.h"
#include "vba/interp/forms.h"
#include "vba/interp/frame.h"
#include "vba/interp/instructions.h"
#include "vba/interp/operands.h"
#include "vba/interp/subscripts.h"
#include "vba/interp/variables.h"
#include "vba/runtime/arrays.h"
#include "vba/runtime/collection.h"
#include "vba/runtime/datetime.h"
#include "vba/runtime/dictionary.h"
#include "vba/runtime/regexp.h"

namespace slides::vba {

namespace {

Status store_snapshot(CallFrame& frame, uint32_t slot, std::vector<VbaValue> items) {
  // A slot may be in one of the two tables, never both. The step looks in the live table first, so
  // a live entry left from an earlier run of the loop would hide the new snapshot.
  frame.collection_enumerations.erase(slot);
  frame.list_enumerations[slot] = ListEnumeration{std::move(items), 0};
  return go_on();
}

// The array a source denotes: one segment holding an array, or a call of Array,
// a builtin or a procedure that returns one.
Flow<std::optional<VbaValue>> path_array_value(RunState& state, const IrPath& path, CallFrame& frame) {
  // An empty answer means that the source is no array, and the caller tries the next kind of
  // source.
  if (path.size() == 1) {
    auto value = SLIDES_TRY(path_head_value(state, path, frame));
    if (value && value->is(ValueKind::Array)) return value;
    return std::optional<VbaValue>();
  }
  // Beyond a single segment, just the form name(arguments) can be a call that returns an array;
  // longer paths are left to other sources.
  if (path.size() != 2 || path[0].kind != PathSegmentKind::RootName || path[1].kind != PathSegmentKind::CallArgs) {
    return std::optional<VbaValue>();
  }
  const std::string& name = path[0].name;
  // If a variable has this name, the parentheses apply to its value and are no call, so the path
  // is left to the sources tried later.
  if (SLIDES_TRY(read_variable_by_name(state, name, frame))) return std::optional<VbaValue>();
  const std::string lowered = lower_name(name);
  // A name is called here when it is known as Array, a builtin, a date builtin or a program
  // procedure. Unknown names keep their chance with the host.
  if (lowered != "array" && !is_builtin_function_name(lowered) && !is_date_builtin(lowered) &&
      !find_procedure(state, name)) {
    return std::optional<VbaValue>();
  }
  std::vector<VbaValue> arguments = SLIDES_TRY(read_operands(state, path[1].args, frame));
  VbaValue result = SLIDES_TRY(call_builtin(state, name, std::move(arguments)));
  if (!result.is(ValueKind::Array)) return std::optional<VbaValue>();
  return std::optional<VbaValue>(std::move(result));
}

// The items of a host collection; `source_text` names the path in the fault
// when the run has no host.
Status enumerate_host(RunState& state, const MemberPath& path, uint32_t slot, CallFrame& frame) {
  // The capability is checked before the host is looked for, so a refusal is reported even in a
  // run without one.
  SLIDES_TRY(check_capability(state, path));
  if (state.host == nullptr) return err(Stop(Fault::host_op_pending_excel_host(render_member_path(path))));
  auto items = SLIDES_TRY(as_flow(state.host->enumerate_member(path)));
  // No list at all means that the member cannot be enumerated. An empty list is a valid answer and
  // gives a loop without passes.
  if (!items) {
    return err(Stop(Fault::language_feature_pending(fill("enumeration of {}", render_member_path(path)))));
  }
  return store_snapshot(frame, slot, std::move(*items));
}

// Enumerates a value that a path along a Dictionary or RegExp object gave
// (d.Keys, re.Execute(s), m.SubMatches).
Status enumerate_value(RunState& state, const IrPath& source, VbaValue value, uint32_t slot, CallFrame& frame) {
  (void)state;
  switch (value.kind()) {
    case ValueKind::Array:
      // An array without bounds has no elements to walk, and the loop fails with error 92 and does
      // not count as empty.
      if (!value.array().bounds) return err(Stop(make_runtime_error(92)));
      return store_snapshot(frame, slot, list_array_elements(value.array()));
    // A Dictionary is walked by its keys, not its items. The keys are copied, so changes made
    // inside the loop do not affect the walk.
    case ValueKind::Dictionary: return store_snapshot(frame, slot, copy_dictionary_keys(value.dictionary()));
    case ValueKind::Collection:
      // Mirrors store_snapshot: the other table is cleared, so that the slot has one enumeration.
      // An absent cursor stands for the position before the first item.
      frame.list_enumerations.erase(slot);
      frame.collection_enumerations[slot] = LiveEnumeration{value.collection_ptr(), std::nullopt};
      return go_on();
    case ValueKind::RegExp:
      // Not every object of this kind has a list to walk; one without falls through to the fault
      // below.
      if (auto items = enumerate_regexp_object(value)) return store_snapshot(frame, slot, std::move(*items));
      break;
    default: break;
  }
  return err(Stop(Fault::language_feature_pending(
      fill("enumeration of a non-collection value at {}", render_ir_path(source)))));
}

// Sets the loop variable where it lives: a local, a member of the running
// instance or module, a Public variable, else a new local.
void set_loop_variable(RunState& state, const std::string& name, VbaValue value, CallFrame& frame) {
  store_variable_by_name(state, name, std::move(value), frame);
}

}  // namespace

Status execute_for_each_start(RunState& state, const ir::ForEachStart& instruction, CallFrame& frame) {
  const IrPath& source = instruction.collection;
  const uint32_t slot = instruction.loop_id;
  if (source.size() == 1) {
    auto head = SLIDES_TRY(path_head_value(state, source, frame));
    // A Dictionary or RegExp named directly needs no member read, so it is settled here. A RegExp
    // object without a list goes on to the sources below.
    if (head && head->is(ValueKind::Dictionary)) return store_snapshot(frame, slot, copy_dictionary_keys(head->dictionary()));
    if (head && head->is(ValueKind::RegExp)) {
      if (auto items = enumerate_regexp_object(*head)) return store_snapshot(frame, slot, std::move(*items));
    }
  }
  if (source.size() > 1) {
    auto head = SLIDES_TRY(path_head_value(state, source, frame));
    // The head alone decides here. For d.Keys the head is the Dictionary d, and the rest of the
    // path is then run as an ordinary member read.
    if (head && (head->is(ValueKind::Dictionary) || head->is(ValueKind::RegExp))) {
      ir::CallMember read;
      read.path = source;
      // The read needs a destination, and the current size is one past the last temporary, so no
      // value in use is overwritten.
      const uint32_t temp = static_cast<uint32_t>(frame.temporaries.size());
      read.dest = temp;
      SLIDES_TRY(execute_path_access(state, read, frame));
      const VbaValue* value = temporary_value(frame, temp);
      // If the read bound nothing, Empty is passed on and ends in the fault for a value that is no
      // collection.
      return enumerate_value(state, source, value != nullptr ? *value : VbaValue::empty(), slot, frame);
    }
  }
  if (auto controls = SLIDES_TRY(path_form_controls(state, source, frame))) {
    return store_snapshot(frame, slot, std::move(*controls));
  }
  if (auto array = SLIDES_TRY(path_array_value(state, source, frame))) {
    // The same rule as in enumerate_value: error 92 for an array that has no bounds yet.
    if (!array->array().bounds) return err(Stop(make_runtime_error(92)));
    return store_snapshot(frame, slot, list_array_elements(array->array()));
  }
  if (SLIDES_TRY(path_root_is_collection(state, source, {}, {}, frame))) {
    const MemberPath path = SLIDES_TRY(build_member_path(state, source, {}, {}, frame));
    // The walk ends in a value or in a path for the host. A Collection is enumerated live, a host
    // path goes to enumerate_host, and another value cannot be walked. For a Collection held
    // inside another one, the inner Collection is what the loop walks.
    WalkOutcome walked = SLIDES_TRY(collection_walk(state, path));
    if (VbaValue* value = std::get_if<VbaValue>(&walked); value != nullptr && value->is(ValueKind::Collection)) {
      frame.list_enumerations.erase(slot);
      frame.collection_enumerations[slot] = LiveEnumeration{value->collection_ptr(), std::nullopt};
      return go_on();
    }
    if (MemberPath* host_path = std::get_if<MemberPath>(&walked)) return enumerate_host(state, *host_path, slot, frame);
    return err(Stop(Fault::language_feature_pending(
        fill("enumeration of a non-collection value at {}", render_member_path(path)))));
  }
  // Gives a plain name the error that fits its value before the host is tried: 13 for Empty, 424
  // (object required) for Nothing. Other values, and names that resolve to nothing, go on to the
  // host.
  if (source.size() == 1 && source[0].kind == PathSegmentKind::RootName) {
    if (auto value = SLIDES_TRY(resolve_name(state, source[0].name, frame))) {
      if (value->is(ValueKind::Empty)) return err(Stop(make_runtime_error(13)));
      if (value->is(ValueKind::Nothing)) return err(Stop(make_runtime_error(424)));
    }
  }
  // Tested before build_member_path, so the fault is rendered from the source path and no member
  // path is built in vain.
  if (state.host == nullptr) return err(Stop(Fault::host_op_pending_excel_host(render_ir_path(source))));
  const MemberPath path = SLIDES_TRY(build_member_path(state, source, {}, {}, frame));
  return enumerate_host(state, path, slot, frame);
}

Status execute_for_each_next(RunState& state, const ir::ForEachNext& instruction, CallFrame& frame) {
  const uint32_t slot = instruction.loop_id;
  // The live table is tried first. Each step asks the Collection itself for the item after the
  // cursor, which is how items added or removed during the loop take effect.
  if (auto live = frame.collection_enumerations.find(slot); live != frame.collection_enumerations.end()) {
    if (auto step = collection_next(*live->second.collection, live->second.cursor)) {
      live->second.cursor = step->cursor;
      set_loop_variable(state, instruction.variable, std::move(step->value), frame);
      bind_temporary(frame, instruction.dest, VbaValue::from_boolean(true));
      return go_on();
    }
    frame.collection_enumerations.erase(live);
    // The finished live walk is replaced by an empty list, so this same step falls through to the
    // ending below. A further step on the slot would also end quietly and not fail as one that was
    // never started.
    frame.list_enumerations[slot] = ListEnumeration{};
  }
  auto list = frame.list_enumerations.find(slot);
  // A step needs a start with the same loop_id before it in this frame.
  if (list == frame.list_enumerations.end()) {
    return err(Stop(Fault::language_feature_pending("For Each step without an initialised enumeration")));
  }
  ListEnumeration& enumeration = list->second;
  if (enumeration.position < enumeration.items.size()) {
    VbaValue item = enumeration.items[enumeration.position];
    // The position moves on before the loop variable is stored. With two items the steps bind
    // true, true and then false to the destination, which tells the loop whether it got an item.
    ++enumeration.position;
    set_loop_variable(state, instruction.variable, std::move(item), frame);
    bind_temporary(frame, instruction.dest, VbaValue::from_boolean(true));
    return go_on();
  }
  const IrType* kind = frame_slot_kind(frame, instruction.variable);
  // After the last item the loop variable is reset: to Nothing when it is declared as an object,
  // else to Empty.
  VbaValue end_value = kind != nullptr && kind->kind == IrTypeKind::Object ? VbaValue::nothing() : VbaValue::empty();
  // The reset applies to a variable that already exists as a local or an instance member. Without
  // this test, a loop that had no items would create a new local for a name not yet in use.
  if (find_named(frame.locals, instruction.variable) != nullptr || find_instance_member(state, instruction.variable)) {
    set_loop_variable(state, instruction.variable, std::move(end_value), frame);
  }
  bind_temporary(frame, instruction.dest, VbaValue::from_boolean(false));
  return go_on();
}

}  // namespace slides::vba
