// The member-path instruction: its shape dispatch, the ordered chain of
// resolvers, and the re-execution of the rest of a path on a value held under a
// hidden local.
#include "vba/interp/calls.h"
#include "vba/interp/capability_gate.h"
#include "vba/interp/collection_paths.h"
#include "vba/interp/frame.h"
#include "vba/interp/instructions.h"
#include "vba/interp/interp_texts.h"
#include "vba/interp/operands.h"
#include "vba/interp/paths.h"
#include "vba/interp/records.h"
#include "vba/interp/run_loop.h"
#include "vba/interp/variables.h"

namespace slides::vba {

namespace {

using PathStep = Flow<bool> (*)(RunState&, const ir::CallMember&, CallFrame&);

// The chain, in its order; the first step that does the instruction ends it.
constexpr PathStep kPathChain[] = {
    path_step_prefix,                 // a prefix evaluated, the rest re-executed
    path_step_dictionary,             // a Dictionary at the root
    path_step_regexp,                 // a RegExp-family object at the root
    path_step_indexed_operand,        // an array operand indexed
    path_step_indexed_builtin,        // a builtin's result indexed
    path_step_procedure_result,       // a procedure's result continued
    path_step_collection,             // a Collection at the root
    path_step_class_member_variable,  // a class instance's member variable
    path_step_form_me,                // Me in UserForm code
    path_step_control_member,         // a member of a form control
    path_step_controls_collection,    // a form's Controls collection
    path_step_form_reference,         // a form's controls and members
    path_step_form_instance_show,     // Show on a form instance
    path_step_class_procedure,        // a procedure of a class instance
    path_step_qualified_constant,     // Enum.Member, Module.Constant
    path_step_qualified_procedure,    // Module.Procedure
    path_step_record,                 // fields of records
    path_step_application,            // Application.Run and Application.OnTime
    path_step_unmodelled_type,        // a variable of a type the run does not model
    path_step_form_module,            // a form's default instance through its module name
    path_step_debug,                  // Debug.Print and Debug.Assert
    path_step_qualified_builtin,      // VBA.Left and the like
    path_step_no_host,                // no host: the path is pending
    path_step_host,                   // the host's object model
};

bool is_me(const IrPath& path) {
  return path.size() == 1 && path[0].kind == PathSegmentKind::RootName && path[0].name.size() == 2 &&
         same_name(path[0].name, "me");
}

// The head's value for the prefix step: a name through the name lookup, an
// operand read; none for a name that resolves to nothing.
Flow<std::optional<VbaValue>> head_value(RunState& state, const IrPath& path, CallFrame& frame) {
  if (path.empty()) return std::optional<VbaValue>();
  if (path[0].kind == PathSegmentKind::RootName) return resolve_name(state, path[0].name, frame);
  if (path[0].kind == PathSegmentKind::RootValue) {
    return std::optional<VbaValue>(SLIDES_TRY(read_operand(state, path[0].value, frame)));
  }
  return std::optional<VbaValue>();
}

}  // namespace

void complete_with(const ir::CallMember& instruction, CallFrame& frame, VbaValue value) {
  if (instruction.dest) bind_temporary(frame, *instruction.dest, std::move(value));
}

const VbaValue* find_array_variable(RunState& state, std::string_view name, CallFrame& frame) {
  return find_array_variable_mut(state, name, frame);
}

VbaValue* find_array_variable_mut(RunState& state, std::string_view name, CallFrame& frame) {
  if (VbaValue* local = find_named(frame.locals, name)) return local->is(ValueKind::Array) ? local : nullptr;
  VbaValue* member = find_instance_member(state, name);
  return member != nullptr && member->is(ValueKind::Array) ? member : nullptr;
}

Status run_rest_of_path(RunState& state, const ir::CallMember& instruction, CallFrame& frame,
                        std::string_view hidden_local, VbaValue value, size_t consumed) {
  ir::CallMember rest = instruction;
  rest.path.clear();
  rest.path.push_back(IrPathSegment::root_name(std::string(hidden_local)));
  for (size_t i = consumed; i < instruction.path.size(); ++i) rest.path.push_back(instruction.path[i]);
  std::optional<VbaValue> saved;
  if (VbaValue* held = find_named(frame.locals, hidden_local)) saved = std::move(*held);
  put_named(frame.locals, hidden_local, std::move(value));
  Status status = execute_path_access(state, rest, frame);
  if (saved) {
    put_named(frame.locals, hidden_local, std::move(*saved));
  } else {
    frame.locals.erase(std::string(hidden_local));
  }
  return status;
}

Status execute_path_access(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const IrPath& path = instruction.path;
  if (is_me(path) && instruction.args.empty() && !instruction.assign) {
    if (auto me = me_class_instance(state)) {
      complete_with(instruction, frame, std::move(*me));
      return go_on();
    }
  }
  if (path.size() >= 2 && path[0].kind == PathSegmentKind::RootName && path[1].kind == PathSegmentKind::CallArgs &&
      (path.size() == 2 || path[2].kind == PathSegmentKind::DotMember)) {
    if (SLIDES_TRY(array_element_path(state, instruction, frame))) return go_on();
  }
  for (PathStep step : kPathChain) {
    if (SLIDES_TRY(step(state, instruction, frame))) return go_on();
  }
  return go_on();
}

Flow<bool> path_step_prefix(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const IrPath& path = instruction.path;
  const bool member_member = path.size() >= 3 && path[1].kind == PathSegmentKind::DotMember &&
                             path[2].kind == PathSegmentKind::DotMember;
  const bool member_arguments = path.size() >= 4 && path[1].kind == PathSegmentKind::DotMember &&
                                path[2].kind == PathSegmentKind::CallArgs && path[3].kind == PathSegmentKind::DotMember;
  if (!member_member && !member_arguments) return false;
  auto head = SLIDES_TRY(head_value(state, path, frame));
  if (!head) return false;
  const std::string& member = path[1].name;
  if (head->is(ValueKind::Record)) {
    if (!member_member) return false;
    const VbaValue* field = head->record().find(member);
    if (field == nullptr) return false;
    if (field->is(ValueKind::Nothing)) return err(Stop(make_runtime_error(91)));
    if (!field->is_object()) return false;
    SLIDES_TRY(run_rest_of_path(state, instruction, frame, interp_texts::kArrayElementLocal, *field, 2));
    return true;
  }
  if (!head->is(ValueKind::ClassInstance)) return false;
  const ClassInstanceRef instance = head->class_instance();
  if (state.module_kind(static_cast<size_t>(instance.class_number)) != ModuleKind::Class) return false;
  if (member_member) {
    const IrPath pair(path.begin(), path.begin() + 2);
    if (auto field = SLIDES_TRY(class_member_variable_target(state, pair, frame))) {
      const VbaValue* stored = find_named(state.instance(field->first).members, field->second);
      VbaValue value = stored != nullptr ? *stored : VbaValue::empty();
      SLIDES_TRY(run_rest_of_path(state, instruction, frame, interp_texts::kArrayElementLocal, std::move(value), 2));
      return true;
    }
  }
  const size_t consumed = member_member ? 2 : 3;
  const IrPath head_path(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(consumed));
  auto target = SLIDES_TRY(resolve_class_instance_member(state, head_path, frame, false, false));
  if (!target) return false;
  std::vector<VbaValue> arguments;
  if (member_arguments) {
    for (const IrOperand& operand : path[2].args) arguments.push_back(SLIDES_TRY(read_operand(state, operand, frame)));
  }
  VbaValue value = SLIDES_TRY(call_in_instance(state, InstanceContext{target->module, target->instance},
                                               target->module, target->procedure, std::move(arguments)));
  SLIDES_TRY(run_rest_of_path(state, instruction, frame, interp_texts::kArrayElementLocal, std::move(value), consumed));
  return true;
}

Flow<bool> path_step_collection(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  if (!SLIDES_TRY(path_root_is_collection(state, instruction.path, instruction.args, instruction.named_args, frame))) {
    return false;
  }
  MemberPath path = SLIDES_TRY(build_member_path(state, instruction.path, instruction.args, {}, frame));
  if (!instruction.named_args.empty()) {
    SLIDES_TRY(apply_collection_named_arguments(state, path, instruction.named_args, frame));
  }
  SLIDES_TRY(eval_collection_path(state, path, instruction, frame));
  return true;
}

Flow<bool> path_step_form_me(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  if (instruction.assign || !is_me(instruction.path)) return false;
  auto form = me_form_instance(state);
  if (!form) return false;
  complete_with(instruction, frame, std::move(*form));
  return true;
}

}  // namespace slides::vba
