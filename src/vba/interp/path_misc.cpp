// Path steps for records, Application.Run and OnTime, variables of types the run
// does not model, a form's default instance, Debug and library-qualified
// builtins.
#include "base/format.h"
#include "vba/interp/application.h"
#include "vba/interp/builtin_calls.h"
#include "vba/interp/calls.h"
#include "vba/interp/forms.h"
#include "vba/interp/frame.h"
#include "vba/interp/operands.h"
#include "vba/interp/paths.h"
#include "vba/interp/records.h"
#include "vba/interp/subscripts.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// Matches [Application, .member] with or without one argument list after it, so both shapes of a
// call reach the same handler. A longer path such as Application.Run(...).Name fails the size test
// and is left to other steps.
bool is_application_member_path(const IrPath& path, std::string_view member) {
  if (path.size() != 2 && path.size() != 3) return false;
  if (path[0].kind != PathSegmentKind::RootName || path[0].name.size() != 11 || !same_name(path[0].name, "application")) {
    return false;
  }
  if (path[1].kind != PathSegmentKind::DotMember || !same_name(path[1].name, member)) return false;
  return path.size() == 2 || path[2].kind == PathSegmentKind::CallArgs;
}

// The text of the Debug.Assert failure; the blanks before "открывает" are part of it.
constexpr std::string_view kAssertFailed =
    "{}: условие Debug.Assert не выполнено; живой VBA останавливает макрос и                      открывает "
    "редактор, а редактора у этого прогона нет";

Flow<std::optional<VbaValue>> debug_statement(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const IrPath& path = instruction.path;
  if (path.size() < 2 || path[0].kind != PathSegmentKind::RootName || path[0].name.size() != 5 ||
      !same_name(path[0].name, "debug") || path[1].kind != PathSegmentKind::DotMember) {
    return std::optional<VbaValue>();
  }
  // A module or a variable that the project itself calls Debug hides the built-in object; the path
  // is then declined.
  for (const ProgramModule& module : state.program.modules) {
    if (same_name(module.name, "debug")) return std::optional<VbaValue>();
  }
  if (SLIDES_TRY(read_variable_by_name(state, path[0].name, frame))) return std::optional<VbaValue>();
  // The arguments sit either in a call segment of the path or, when the path ends at the member,
  // on the instruction itself. Other shapes are declined.
  const std::vector<IrOperand>* operands = nullptr;
  if (path.size() == 3 && path[2].kind == PathSegmentKind::CallArgs) {
    operands = &path[2].args;
  } else if (path.size() == 2) {
    operands = &instruction.args;
  } else {
    return std::optional<VbaValue>();
  }
  const bool print = same_name(path[1].name, "print");
  const bool assert = same_name(path[1].name, "assert");
  if (!print && !assert) return std::optional<VbaValue>();
  const std::vector<VbaValue> values = SLIDES_TRY(read_operands(state, *operands, frame));
  if (print) {
    std::string line;
    // One blank goes between values, and a string is taken as it is: "a" and "b" give the line a
    // b. Other kinds are written by describe_value.
    for (size_t i = 0; i < values.size(); ++i) {
      if (i > 0) line += ' ';
      line += values[i].is(ValueKind::String) ? std::string(values[i].text()) : describe_value(values[i]);
    }
    if (state.host != nullptr) state.host->debug_print(line);
    return std::optional<VbaValue>(VbaValue::empty());
  }
  // An assertion with no argument passes. Otherwise only the first value counts: true after
  // conversion to Boolean passes, false stops the run with error 438, and a failed conversion is
  // passed up as an error.
  if (values.empty()) return std::optional<VbaValue>(VbaValue::empty());
  if (SLIDES_TRY(as_flow(coerce_to_boolean(values[0], state.locale)))) return std::optional<VbaValue>(VbaValue::empty());
  return err(Stop(VbaError{438, fill(kAssertFailed, render_ir_path(path))}));
}

// The form module named by a path [form, .m] or [form, .m, .n].
std::optional<size_t> form_module_path(const RunState& state, const IrPath& path) {
  if ((path.size() != 2 && path.size() != 3) || path[0].kind != PathSegmentKind::RootName) return std::nullopt;
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i].kind != PathSegmentKind::DotMember) return std::nullopt;
  }
  for (size_t m = 0; m < state.program.modules.size(); ++m) {
    if (state.module_kind(m) == ModuleKind::Form && same_name(state.module_entry(m).name, path[0].name)) return m;
  }
  return std::nullopt;
}

// Members of a form's default instance through its module name: Show, its
// variables and parameterless procedures.
Flow<std::optional<VbaValue>> access_form_default_instance(RunState& state, size_t module, const IrPath& path,
                                                           const VbaValue* assigned) {
  // The three-segment shape that form_module_path also accepts is declined here, so a later step
  // is asked.
  if (path.size() != 2) return std::optional<VbaValue>();
  const std::string& member = path[1].name;
  const FormKey form{module, std::nullopt};
  // On a read, Show is tried before the form's own names. An assignment passes it by and can only
  // reach a variable.
  if (assigned == nullptr && same_name(member, "show")) {
    return std::optional<VbaValue>(SLIDES_TRY(show_form(state, form)));
  }
  // The pointer leads into the module's stored variables, so an assignment changes what later
  // reads of the form see, while a read hands out a copy.
  if (VbaValue* variable = find_named(state.module_variables[module], member)) {
    if (assigned == nullptr) return std::optional<VbaValue>(*variable);
    *variable = *assigned;
    return std::optional<VbaValue>(VbaValue::empty());
  }
  if (assigned == nullptr) {
    const auto& procedures = state.module(module).procedures;
    for (size_t p = 0; p < procedures.size(); ++p) {
      if (same_name(procedures[p].name, member) && procedures[p].parameters.empty()) {
        return std::optional<VbaValue>(SLIDES_TRY(call_user_procedure(state, module, p, {})));
      }
    }
  }
  return std::optional<VbaValue>();
}

}  // namespace

Flow<bool> path_step_record(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  return access_record_path(state, instruction, frame);
}

// Application.Run and Application.OnTime are tried as calls only. Either handler may answer none,
// in which case the path is declined like any other Application member.
Flow<bool> path_step_application(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  if (instruction.assign) return false;
  const IrPath& path = instruction.path;
  if (is_application_member_path(path, "run")) {
    if (auto value = SLIDES_TRY(application_run(state, instruction, frame))) {
      complete_with(instruction, frame, std::move(*value));
      return true;
    }
  }
  if (is_application_member_path(path, "ontime")) {
    if (auto value = SLIDES_TRY(application_on_time(state, instruction, frame))) {
      complete_with(instruction, frame, std::move(*value));
      return true;
    }
  }
  return false;
}

// Stops the run with the variable and its type in the text, for example "unmodelled-declared-type:
// x As Foo" for Dim x As Foo. A head that resolve_name finds is declined first, so only names
// without a value get this far.
Flow<bool> path_step_unmodelled_type(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const IrPath& path = instruction.path;
  if (path.empty() || path[0].kind != PathSegmentKind::RootName) return false;
  const std::string& name = path[0].name;
  if (SLIDES_TRY(resolve_name(state, name, frame))) return false;
  std::optional<std::string> type;
  // The local declaration is asked before the current module's, so a local hides a module variable
  // of the same name. The module's list was filled by module_facts_of at set-up.
  if (const IrType* local = frame_unresolved_type(frame, name)) {
    type = local->name;
  } else if (const std::string* module = find_named(state.module_facts[state.current_module].unmodelled_types, name)) {
    type = *module;
  }
  if (!type) return false;
  return err(Stop(Fault::language_feature_pending(fill("unmodelled-declared-type: {} As {}", name, *type))));
}

// The assigned value is read only once the head is known to name a form, and a null pointer tells
// access_form_default_instance that this is a read.
Flow<bool> path_step_form_module(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const auto module = form_module_path(state, instruction.path);
  if (!module) return false;
  std::optional<VbaValue> assigned;
  if (instruction.assign) assigned = SLIDES_TRY(read_operand(state, instruction.assign->value, frame));
  auto value = SLIDES_TRY(access_form_default_instance(state, *module, instruction.path, assigned ? &*assigned : nullptr));
  if (!value) return false;
  complete_with(instruction, frame, std::move(*value));
  return true;
}

Flow<bool> path_step_debug(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  auto value = SLIDES_TRY(debug_statement(state, instruction, frame));
  if (!value) return false;
  complete_with(instruction, frame, std::move(*value));
  return true;
}

Flow<bool> path_step_qualified_builtin(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  auto value = SLIDES_TRY(call_qualified_builtin(state, instruction.path, instruction.args, frame));
  if (!value) return false;
  complete_with(instruction, frame, std::move(*value));
  return true;
}

}  // namespace slides::vba
