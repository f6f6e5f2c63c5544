// The last steps of the path chain: a path that no resolver took belongs to the
// host's object model. It passes the capability gate first; ThisWorkbook.Save
// runs the project's save events; ByRef arguments the host writes back reach
// their variables.
#include <memory>

#include "vba/interp/application.h"
#include "vba/interp/capability_gate.h"
#include "vba/interp/operands.h"
#include "vba/interp/paths.h"
#include "vba/interp/variables.h"

namespace slides::vba {

namespace {

// An argument that names a variable the host may write back into; the IR's
// hidden names begin with a blank.
bool is_visible_argument(const std::optional<std::string>& name) {
  return name && (name->empty() || name->front() != ' ');
}

// A text handed to the host or answered by it is read and copied on the way:
// work of the run.
const VbaValue& counted(const RunState& state, const VbaValue& value) {
  if (value.is(ValueKind::String)) state.locale.size_budget.note_work(value.text().size());
  return value;
}

}  // namespace

Flow<bool> path_step_no_host(RunState& state, const ir::CallMember& instruction, CallFrame&) {
  if (state.host != nullptr) return false;
  return err(Stop(Fault::host_op_pending_excel_host(render_ir_path(instruction.path))));
}

Flow<bool> path_step_host(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const MemberPath path =
      SLIDES_TRY(build_member_path(state, instruction.path, instruction.args, instruction.named_args, frame));
  SLIDES_TRY(check_capability(state, path));
  if (!instruction.assign && !instruction.keep_object && is_this_workbook_save(path)) {
    if (SLIDES_TRY(run_workbook_before_save(state))) {
      SLIDES_TRY(run_workbook_after_save(state));
      complete_with(instruction, frame, VbaValue::empty());
      return true;
    }
  }
  if (instruction.assign) {
    const VbaValue value = SLIDES_TRY(read_operand(state, instruction.assign->value, frame));
    SLIDES_TRY(as_flow(state.host->let_member(path, counted(state, value), instruction.assign->is_set)));
    return true;
  }
  std::vector<char> flags;
  bool any_by_reference = false;
  for (const auto& name : instruction.write_back) {
    const bool visible = is_visible_argument(name);
    flags.push_back(visible ? 1 : 0);
    any_by_reference |= visible;
  }
  if (instruction.keep_object) {
    complete_with(instruction, frame, counted(state, SLIDES_TRY(as_flow(state.host->call_member(path)))));
    return true;
  }
  if (!any_by_reference) {
    complete_with(instruction, frame, counted(state, SLIDES_TRY(as_flow(state.host->get_member(path)))));
    return true;
  }
  std::unique_ptr<bool[]> flag_array(new bool[flags.size()]);
  for (size_t i = 0; i < flags.size(); ++i) flag_array[i] = flags[i] != 0;
  HostCallResult answer = SLIDES_TRY(
      as_flow(state.host->get_member_with_arguments(path, std::span<const bool>(flag_array.get(), flags.size()))));
  for (size_t i = 0; i < instruction.write_back.size() && i < answer.written_back.size(); ++i) {
    const auto& name = instruction.write_back[i];
    if (!is_visible_argument(name) || !answer.written_back[i]) continue;
    const bool is_set = answer.written_back[i]->is_object();
    SLIDES_TRY(assign_variable(state, frame, *name, *answer.written_back[i], is_set));
  }
  counted(state, answer.value);
  complete_with(instruction, frame, std::move(answer.value));
  return true;
}

}  // namespace slides::vba
