// Array elements on paths (x(i), x(i) = v, x(i)(j), x(i).m) and values computed
// first and then indexed or continued: an array operand, a builtin's result, a
// procedure's result.
#include "base/format.h"
#include "vba/interp/builtin_calls.h"
#include "vba/interp/declared_types.h"
#include "vba/interp/frame.h"
#include "vba/interp/interp_texts.h"
#include "vba/interp/operands.h"
#include "vba/interp/paths.h"
#include "vba/interp/regexp_paths.h"
#include "vba/interp/subscripts.h"
#include "vba/interp/variables.h"
#include "vba/runtime/arrays.h"

namespace slides::vba {

namespace {

// Stores v for x(i) = v. The caller has already read the subscripts, so they are evaluated before
// the right-hand side. The value is then brought to its final form, and only after that is the
// array fetched and written, because each earlier stage may run program code.
Status assign_element(RunState& state, const ir::CallMember& instruction, CallFrame& frame, const IndexList& indexes) {
  const std::string& name = instruction.path[0].name;
  VbaValue value = SLIDES_TRY(read_operand(state, instruction.assign->value, frame));
  if (instruction.assign->is_set) {
    // Set needs an object on the right, so a plain value stops with error 424 before the array is
    // touched.
    if (!value.is_object()) return err(Stop(make_runtime_error(424)));
  } else if (value.is_object()) {
    // Without Set, an object on the right is replaced by the value of its default member, so x(i)
    // = obj stores that value and not the reference.
    value = SLIDES_TRY(object_default_value(state, std::move(value)));
  }
  // The array is looked up again: reading the value may have run code that
  // reassigned the variable; a variable that no longer holds an array is out of
  // range, never a stop of the program.
  VbaValue* array = find_array_variable_mut(state, name, frame);
  if (array == nullptr) return err(Stop(make_runtime_error(9)));
  if (array->array().class_name) {
    value = SLIDES_TRY(check_object_type(state.types, IrType::named(*array->array().class_name), std::move(value)));
    // The type check is handed the whole run state's types and takes the value away and back; the
    // pointer from before it is not reused, so the write goes to whatever array the name holds
    // now.
    array = find_array_variable_mut(state, name, frame);
    if (array == nullptr) return err(Stop(make_runtime_error(9)));
  }
  return as_flow(write_array_element(*array, indexes.view(), std::move(value), state.locale));
}

}  // namespace

// Handles paths whose head names an array variable. False means the path was not completed here;
// true means the result or the write is done. The second segment supplies the subscripts, and
// whatever follows them decides between storing, handing out, indexing again and continuing into
// an object.
Flow<bool> array_element_path(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const IrPath& path = instruction.path;
  const std::string& name = path[0].name;
  if (find_array_variable(state, name, frame) == nullptr) return false;
  IndexList indexes;
  SLIDES_TRY(indexes.read(state, path[1].args, frame));
  if (path.size() == 2 && instruction.assign) {
    SLIDES_TRY(assign_element(state, instruction, frame, indexes));
    return true;
  }
  // Reading the subscripts may have run code that reassigned the variable, so the array seen by
  // the first test is not trusted to be there still; if it is gone, the answer is error 9.
  const VbaValue* array = find_array_variable(state, name, frame);
  if (array == nullptr) return err(Stop(make_runtime_error(9)));
  VbaValue element = SLIDES_TRY(as_flow(read_array_element(array->array(), indexes.view())));
  if (path.size() == 2) {
    // Plain x(i). The element has been read even when there is no destination, so a failing
    // subscript stops the program in that case too.
    if (instruction.args.empty()) {
      if (instruction.dest) {
        // The destination remembers where its value came from: for x(2, 3) the origin is named x
        // and has one index step holding 2 and 3. Resizing to one step and clearing the field name
        // remove whatever the entry held before.
        RecordOrigin& origin = record_origin(frame, *instruction.dest, name);
        origin.steps.resize(1);
        origin.steps[0].is_index = true;
        origin.steps[0].field.clear();
        origin.steps[0].indexes.assign(indexes.view().begin(), indexes.view().end());
        bind_temporary(frame, *instruction.dest, std::move(element));
      }
      return true;
    }
    // x(i)(j) arrives with (i) in the path and (j) in the instruction's own arguments, so the
    // element must itself be an array before the second list of subscripts is read.
    if (!element.is(ValueKind::Array)) {
      return err(Stop(Fault::language_feature_pending(
          fill("index on a non-array element: {}", render_ir_path(path, 2)))));
    }
    IndexList inner;
    SLIDES_TRY(inner.read(state, instruction.args, frame));
    VbaValue value = SLIDES_TRY(as_flow(read_array_element(element.array(), inner.view())));
    complete_with(instruction, frame, std::move(value));
    return true;
  }
  // x(i).m and longer: the element becomes the head of the remaining path, and 2 is the position
  // of the first segment not yet consumed. An assignment such as x(i).m = v travels along inside
  // the instruction.
  if (element.is(ValueKind::HostObject) || element.is(ValueKind::ClassInstance)) {
    SLIDES_TRY(run_rest_of_path(state, instruction, frame, interp_texts::kArrayElementLocal, std::move(element), 2));
    return true;
  }
  // An empty slot in an array of objects gives error 91, as a member call on an unset object
  // variable does. Nothing held by an array of another element kind is declined instead.
  if (element.is(ValueKind::Nothing) &&
      (array->array().class_name || array->array().element_kind == ElementKind::Object)) {
    return err(Stop(make_runtime_error(91)));
  }
  return false;
}

Flow<bool> path_step_indexed_operand(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const IrPath& path = instruction.path;
  if (path.size() != 1 || path[0].kind != PathSegmentKind::RootValue || instruction.assign ||
      instruction.args.empty() || !instruction.named_args.empty()) {
    return false;
  }
  // The operand has to be read before its kind is known. The local value then holds the array
  // while the subscripts are read, whatever code they run.
  const VbaValue value = SLIDES_TRY(read_operand(state, path[0].value, frame));
  if (!value.is(ValueKind::Array)) return false;
  IndexList indexes;
  SLIDES_TRY(indexes.read(state, instruction.args, frame));
  complete_with(instruction, frame, SLIDES_TRY(as_flow(read_array_element(value.array(), indexes.view()))));
  return true;
}

// Handles a builtin's result indexed at once. Split("a,b", ",")(1) has the two call arguments in
// the path and the 1 in the instruction's arguments, and yields "b".
Flow<bool> path_step_indexed_builtin(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const IrPath& path = instruction.path;
  if (path.size() != 2 || path[0].kind != PathSegmentKind::RootName || path[1].kind != PathSegmentKind::CallArgs ||
      instruction.assign || instruction.args.empty() || !instruction.named_args.empty()) {
    return false;
  }
  const std::string& name = path[0].name;
  // A local variable or a procedure of the program with the same name hides the builtin, so both
  // are looked for before anything is evaluated.
  if (find_named(frame.locals, name) != nullptr || find_procedure(state, name)) return false;
  const std::string lowered = lower_name(name);
  if (!is_builtin_function_name(lowered) && lowered != "array") return false;
  std::vector<VbaValue> arguments = SLIDES_TRY(read_operands(state, path[1].args, frame));
  const VbaValue result = SLIDES_TRY(call_builtin(state, name, std::move(arguments)));
  if (!result.is(ValueKind::Array)) {
    return err(Stop(Fault::language_feature_pending(fill("call-result-index: {}", render_ir_path(path, 2)))));
  }
  IndexList indexes;
  SLIDES_TRY(indexes.read(state, instruction.args, frame));
  complete_with(instruction, frame, SLIDES_TRY(as_flow(read_array_element(result.array(), indexes.view()))));
  return true;
}

Flow<bool> path_step_procedure_result(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const IrPath& path = instruction.path;
  if (path.size() < 3 || path[0].kind != PathSegmentKind::RootName || path[1].kind != PathSegmentKind::CallArgs) {
    return false;
  }
  const std::string& name = path[0].name;
  // The opposite test to the one for builtins: here the name must be a procedure of the program,
  // and a local variable still hides it.
  if (find_named(frame.locals, name) != nullptr || !find_procedure(state, name)) return false;
  std::vector<VbaValue> arguments = SLIDES_TRY(read_operands(state, path[1].args, frame));
  VbaValue result = SLIDES_TRY(call_builtin(state, name, std::move(arguments)));
  const Fault not_followed = Fault::language_feature_pending(fill("call-result-path: {}", render_ir_path(path)));
  switch (result.kind()) {
    case ValueKind::ClassInstance:
    case ValueKind::Collection:
    case ValueKind::Dictionary:
      SLIDES_TRY(run_rest_of_path(state, instruction, frame, interp_texts::kCallResultLocal, std::move(result), 2));
      return true;
    case ValueKind::Record:
      // A record is a value, not a reference, so writing a field of a returned record would change
      // only the temporary result. Reading a field is followed as for objects.
      if (instruction.assign) return err(Stop(not_followed));
      SLIDES_TRY(run_rest_of_path(state, instruction, frame, interp_texts::kCallResultLocal, std::move(result), 2));
      return true;
    case ValueKind::RegExp:
      SLIDES_TRY(apply_regexp_path(state, result, instruction, 2, frame));
      return true;
    // The procedure has already run, with its side effects, so a result that cannot be followed
    // stops the program; declining here could let it be called a second time.
    default: return err(Stop(not_followed));
  }
}

}  // namespace slides::vba
