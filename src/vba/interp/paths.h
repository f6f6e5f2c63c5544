// The member-path instruction: a few shapes are handled directly (Me, array
// elements), then an ordered chain of resolvers is asked, each of which either
// does the whole instruction or declines so that the next one is asked. The
// last step hands the path to the host behind the capability gate.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"

namespace slides::vba {

// The variable that holds an array: a local (a local that holds no array hides
// the module's), else a module-level or Public variable. Null when there is none.
const VbaValue* find_array_variable(RunState& state, std::string_view name, CallFrame& frame);
VbaValue* find_array_variable_mut(RunState& state, std::string_view name, CallFrame& frame);

// A procedure of a class reached through an instance on a path.
struct ClassMemberCall {
  size_t module = 0;
  size_t procedure = 0;
  uint64_t instance = 0;
  size_t argument_count = 0;
};

// [inst, .m], [inst, (args)] (the default member) and [inst, .m, (args)] on a
// class instance; none when the head holds no class instance.
Flow<std::optional<ClassMemberCall>> resolve_class_instance_member(RunState& state, const IrPath& path,
                                                                   CallFrame& frame, bool is_assignment,
                                                                   bool is_set);

// The procedure of a class module that serves a member: for a read or call a
// Sub, Function or Property Get with that many parameters (else any procedure
// of the name), for an assignment a Property Let or Set taking the value last.
// Through an interface the member is looked for as Interface_Member. None is
// error 438.
Flow<size_t> resolve_class_member(RunState& state, size_t module, std::optional<uint64_t> interface_module,
                                  std::string_view member, size_t argument_count, bool is_assignment, bool is_set,
                                  std::string_view path_text);

// A member variable (no procedure) of the class instance at the head of a
// two-segment path: the instance and the member's lower-cased name. A member of
// a type the run does not model stops the run.
Flow<std::optional<std::pair<uint64_t, std::string>>> class_member_variable_target(RunState& state,
                                                                                   const IrPath& path,
                                                                                   CallFrame& frame);

// Runs a path instruction with the path replaced: the value is held under a
// hidden local while the rest of the path runs, then the local is restored.
Status run_rest_of_path(RunState& state, const ir::CallMember& instruction, CallFrame& frame,
                        std::string_view hidden_local, VbaValue value, size_t consumed);

// The steps of the chain, one per family of paths. Each answers true when it
// did the instruction, false when it declines.
Flow<bool> path_step_prefix(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_dictionary(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_regexp(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_indexed_operand(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_indexed_builtin(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_procedure_result(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_collection(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_class_member_variable(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_form_me(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_control_member(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_controls_collection(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_form_reference(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_form_instance_show(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_class_procedure(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_qualified_constant(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_qualified_procedure(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_record(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_application(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_unmodelled_type(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_form_module(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_debug(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_qualified_builtin(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_no_host(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<bool> path_step_host(RunState& state, const ir::CallMember& instruction, CallFrame& frame);

// The array-element shapes handled before the chain: [Name, (i)] and
// [Name, (i), .m, ...].
Flow<bool> array_element_path(RunState& state, const ir::CallMember& instruction, CallFrame& frame);

// Binds the value to the destination, when there is one.
void complete_with(const ir::CallMember& instruction, CallFrame& frame, VbaValue value);

}  // namespace slides::vba
