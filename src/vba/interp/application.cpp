/*
 * Finds a procedure of the program from text and either calls it at once or has the host schedule
 * it, and fires the save events of the ThisWorkbook module. application_run and
 * application_on_time take the same road: give way when the root is shadowed, read the operands,
 * split the text into module and name, then look the procedure up. Where a host member is read or
 * the scheduler is used, check_capability comes first, so a refusal stops the run before the host
 * is touched. The two save events share fire_workbook_event, which keeps the event log and the
 * event depth in the run state.
 */
#include "vba/interp/application.h"

#include "base/format.h"
#include "base/text.h"
#include "vba/interp/builtin_calls.h"
#include "vba/interp/calls.h"
#include "vba/interp/capability_gate.h"
#include "vba/interp/frame.h"
#include "vba/interp/operands.h"
#include "vba/interp/subscripts.h"
#include "vba/interp/variables.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// The order is the positional order: the index of a name here is its index in the slots of
// application_on_time. Names are compared through same_name.
constexpr std::string_view kOnTimeSlots[] = {"earliesttime", "procedure", "latesttime", "schedule"};

VbaError application_error(std::string description) { return VbaError{1004, std::move(description)}; }

// A module or a variable named like the root makes the path the program's own.
Flow<bool> root_is_shadowed(RunState& state, const IrPath& path, CallFrame& frame) {
  // Needs a path of at least one segment. Modules are tried first, which needs no variable lookup.
  for (const ProgramModule& module : state.program.modules) {
    if (same_name(module.name, path[0].name)) return true;
  }
  // Finding the variable is enough; its value plays no part, so one that is still Empty shadows
  // the root too.
  return SLIDES_TRY(read_variable_by_name(state, path[0].name, frame)).has_value();
}

// A path of three segments keeps its arguments on the last one, after root and member; other paths
// leave them on the instruction. The reference points into the instruction and lives no longer
// than it.
const std::vector<IrOperand>& call_operands(const ir::CallMember& instruction) {
  if (instruction.path.size() == 3) return instruction.path[2].args;
  return instruction.args;
}

// ThisWorkbook.Name as the host answers it; none for any other answer.
Flow<std::optional<std::string>> this_workbook_name(RunState& state) {
  // Without a host the name is none, and split_procedure_text then refuses any text with a
  // workbook part.
  if (state.host == nullptr) return std::optional<std::string>();
  const MemberPath path{PathSegment::root("ThisWorkbook"), PathSegment::member("Name")};
  // A refusal by the gate travels on as an error, while a failed read below only becomes none.
  SLIDES_TRY(check_capability(state, path));
  auto answer = state.host->get_member(path);
  if (!answer.ok() || !answer->is(ValueKind::String)) return std::optional<std::string>();
  return std::optional<std::string>(std::string(answer->text()));
}

// The first field serves the messages, the other two the lookup. For "'Book.xlsm'!Module1.Go" they
// hold "Module1.Go", "Module1" and "Go".
struct ProcedureText {
  std::string procedure;  // after the workbook part, as written
  std::optional<std::string> module;
  std::string name;
};

// Splits "'Book.xlsm'!Module.Procedure"; a workbook other than this one is the
// error the member names.
Flow<ProcedureText> split_procedure_text(RunState& state, std::string_view text, std::string_view another_workbook) {
  ProcedureText out;
  std::string_view rest = text;
  // The workbook part must go before the search for a dot, or the dot of "Book.xlsm" would be
  // taken for the one between module and procedure.
  if (const size_t bang = rest.find('!'); bang != std::string_view::npos) {
    std::string_view workbook = rest.substr(0, bang);
    while (!workbook.empty() && workbook.front() == '\'') workbook.remove_prefix(1);
    while (!workbook.empty() && workbook.back() == '\'') workbook.remove_suffix(1);
    // The host is asked only when the text has a workbook part, so plain names resolve without a
    // host.
    const auto this_name = SLIDES_TRY(this_workbook_name(state));
    if (!this_name || !same_name(*this_name, workbook)) {
      return err(Stop(application_error(fill(another_workbook, workbook))));
    }
    rest = rest.substr(bang + 1);
  }
  out.procedure = std::string(rest);
  // The first dot splits: "A.B.C" gives module "A" and name "B.C". Without a dot the module stays
  // none and the callers search the program by name alone.
  if (const size_t dot = rest.find('.'); dot != std::string_view::npos) {
    out.module = std::string(rest.substr(0, dot));
    out.name = std::string(rest.substr(dot + 1));
  } else {
    out.name = std::string(rest);
  }
  return out;
}

// The index is the one that state.module and state.module_entry take. Modules of every kind take
// part, and the first match wins.
std::optional<size_t> module_named(const RunState& state, std::string_view name) {
  for (size_t m = 0; m < state.program.modules.size(); ++m) {
    if (same_name(state.module_entry(m).name, name)) return m;
  }
  return std::nullopt;
}

// Neither the kind nor the parameter count of the procedure is looked at; application_run checks
// the count afterwards.
std::optional<size_t> procedure_in(const RunState& state, size_t module, std::string_view name) {
  const auto& procedures = state.module(module).procedures;
  for (size_t p = 0; p < procedures.size(); ++p) {
    if (same_name(procedures[p].name, name)) return p;
  }
  return std::nullopt;
}

// The least number of arguments a call must bring. A parameter without a declaration, or whose
// slot is not marked as a parameter, counts as required, so doubt leads to an error and not to a
// call with too few arguments.
size_t count_required_parameters(const IrProcedure& procedure) {
  size_t count = 0;
  for (const std::string& name : procedure.parameters) {
    const VariableSlot* slot = find_declaration(procedure, name);
    const ParameterMode mode = slot != nullptr ? parameter_mode(*slot) : ParameterMode::Required;
    if (mode == ParameterMode::Required || mode == ParameterMode::NotParameter) ++count;
  }
  return count;
}

// Such a procedure has no upper bound on its arguments, so application_run skips that check for
// it.
bool has_param_array(const IrProcedure& procedure) {
  for (const VariableSlot& slot : procedure.slots) {
    if (parameter_mode(slot) == ParameterMode::ParamArray) return true;
  }
  return false;
}

// An optional OnTime argument that is Empty or left out is treated as not given.
bool is_blank(const VbaValue& value) { return value.is(ValueKind::Empty) || value.is(ValueKind::Missing); }

// Fires one workbook event of the ThisWorkbook document module; its frame is
// handed to `inspect`. False when the event does not fire.
Flow<bool> fire_workbook_event(RunState& state, std::string_view event, uint8_t kind, std::vector<VbaValue> arguments,
                               const std::function<Status(const CallFrame&)>& inspect) {
  std::optional<size_t> module;
  for (size_t m = 0; m < state.program.modules.size(); ++m) {
    // Both the kind and the name must fit: a standard module called ThisWorkbook receives no
    // events.
    if (state.module_kind(m) == ModuleKind::Document && same_name(state.module_entry(m).name, "thisworkbook")) {
      module = m;
      break;
    }
  }
  if (!module) return false;
  const auto procedure = procedure_in(state, *module, event);
  if (!procedure) return false;
  // EnableEvents is read only once a handler has been found, so a program without one needs
  // neither the capability nor a host to save.
  const MemberPath enable_events{PathSegment::root("Application"), PathSegment::member("EnableEvents")};
  SLIDES_TRY(check_capability(state, enable_events));
  if (state.host == nullptr) return err(Stop(Fault::host_op_pending_excel_host(render_member_path(enable_events))));
  const VbaValue enabled = SLIDES_TRY(as_flow(state.host->get_member(enable_events)));
  if (!enabled.is(ValueKind::Boolean)) {
    return err(Stop(Fault::language_feature_pending("Application.EnableEvents did not return Boolean")));
  }
  if (!enabled.as_boolean()) return false;
  bool raised = false;
  // The log takes the depth before it is raised, so an event fired from inside a handler is logged
  // one deeper than the outer event. The flag records that the depth was raised.
  auto on_entry = [&] {
    state.event_log.emplace_back(state.event_depth, kind);
    ++state.event_depth;
    raised = true;
  };
  auto result = call_and_inspect(state, *module, *procedure, std::move(arguments), on_entry, inspect);
  // Comes before the result is checked, so a handler that stops with an error leaves the depth as
  // it was. A call that failed before on_entry ran raised nothing and lowers nothing.
  if (raised) --state.event_depth;
  if (!result.ok()) return err(std::move(result).error());
  return true;
}

}  // namespace

// The first operand names the procedure and the rest are its arguments. None is returned only for
// a shadowed root; after that the outcome is a value or an error.
Flow<std::optional<VbaValue>> application_run(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  if (SLIDES_TRY(root_is_shadowed(state, instruction.path, frame))) return std::optional<VbaValue>();
  std::vector<VbaValue> values = SLIDES_TRY(read_operands(state, call_operands(instruction), frame));
  // This failure is an error value handed back as the result, not a stop, so the calling program
  // goes on.
  if (values.empty() || !values[0].is(ValueKind::String)) return std::optional<VbaValue>(VbaValue::from_error(2015));
  const std::string_view trimmed = text::trim(values[0].text());
  if (trimmed.empty()) return err(Stop(application_error("Application.Run needs the name of a procedure to run")));
  const ProcedureText target = SLIDES_TRY(split_procedure_text(
      state, trimmed, "Application.Run names a procedure of another workbook ({}), and this run holds only its own project"));
  // The name itself is not an argument: Run "Go", 5 gives n = 1.
  const size_t n = values.size() - 1;
  const VbaError not_found =
      application_error(fill("Application.Run cannot find a procedure named '{}' in this project", target.procedure));
  std::optional<std::pair<size_t, size_t>> found;
  // With a module in the text only that module is searched, and there is no fallback to others.
  // Without one, the argument count helps to choose between procedures of the same name.
  if (target.module) {
    const auto module = module_named(state, *target.module);
    if (module) {
      if (auto p = procedure_in(state, *module, target.name)) found = std::make_pair(*module, *p);
    }
  } else {
    found = find_shadowing_procedure(state, lower_name(target.name), n);
  }
  if (!found) return err(Stop(not_found));
  const IrProcedure& procedure = state.module(found->first).procedures[found->second];
  // Both bounds are checked here because the lookup may return a procedure whose count does not
  // fit. With one required and one optional parameter, n = 3 gives error 450, n = 0 gives 449, and
  // n = 1 or 2 goes through.
  if (!has_param_array(procedure) && n > procedure.parameters.size()) return err(Stop(make_runtime_error(450)));
  if (n < count_required_parameters(procedure)) {
    return err(Stop(VbaError{449, fill("Argument not optional: {}", target.procedure)}));
  }
  // Moves out everything after the name; those elements of values must not be read again.
  std::vector<VbaValue> arguments(std::make_move_iterator(values.begin() + 1), std::make_move_iterator(values.end()));
  return std::optional<VbaValue>(SLIDES_TRY(call_user_procedure(state, found->first, found->second, std::move(arguments))));
}

Flow<std::optional<VbaValue>> application_on_time(RunState& state, const ir::CallMember& instruction,
                                                  CallFrame& frame) {
  if (SLIDES_TRY(root_is_shadowed(state, instruction.path, frame))) return std::optional<VbaValue>();
  const std::vector<IrOperand>& positional = call_operands(instruction);
  const VbaError wrong_count = make_runtime_error(450);
  // Checked before the loop below, which would otherwise write past the four slots.
  if (positional.size() + instruction.named_args.size() > 4) return err(Stop(wrong_count));
  std::optional<VbaValue> slots[4];
  for (size_t i = 0; i < positional.size(); ++i) slots[i] = SLIDES_TRY(read_operand(state, positional[i], frame));
  for (const IrNamedArgument& named : instruction.named_args) {
    std::optional<size_t> slot;
    for (size_t s = 0; s < 4; ++s) {
      if (same_name(kOnTimeSlots[s], named.name)) slot = s;
    }
    // Refuses an unknown name and a slot that is already filled, as when the procedure is given
    // both by position and by name.
    if (!slot || slots[*slot]) return err(Stop(wrong_count));
    slots[*slot] = SLIDES_TRY(read_operand(state, named.value, frame));
  }
  if (!slots[0] || !slots[1]) return err(Stop(wrong_count));
  OnTimeRequest request;
  // The time is converted before the name is examined, so when both are bad the error is the one
  // about the time.
  request.earliest = SLIDES_TRY(as_flow(coerce_to_double(*slots[0], state.locale)));
  if (!slots[1]->is(ValueKind::String)) return err(Stop(make_runtime_error(13)));
  const std::string_view trimmed = text::trim(slots[1]->text());
  if (trimmed.empty()) return err(Stop(application_error("Application.OnTime needs the name of a procedure to run")));
  // A blank latest time or schedule flag leaves the field of the request at its default.
  if (slots[2] && !is_blank(*slots[2])) request.latest = SLIDES_TRY(as_flow(coerce_to_double(*slots[2], state.locale)));
  if (slots[3] && !is_blank(*slots[3])) {
    request.schedule = SLIDES_TRY(as_flow(coerce_to_boolean(*slots[3], state.locale)));
  }
  const ProcedureText target =
      SLIDES_TRY(split_procedure_text(state, trimmed, "Application.OnTime names a procedure of another workbook ({})"));
  std::optional<std::pair<size_t, size_t>> found;
  if (target.module) {
    if (auto module = module_named(state, *target.module)) {
      if (auto p = procedure_in(state, *module, target.name)) found = std::make_pair(*module, *p);
    }
  } else {
    // No argument count takes part here, unlike in application_run.
    found = find_procedure(state, lower_name(target.name));
  }
  if (!found) {
    return err(Stop(application_error(
        fill("Application.OnTime cannot find a procedure named '{}' in this project", target.procedure))));
  }
  // The host is needed only from here on, so a bad count or an unknown plain name gives the same
  // error with or without one.
  if (state.host == nullptr) return err(Stop(Fault::host_op_pending_excel_host(render_ir_path(instruction.path))));
  // The scheduler is the host's: its road passes the gate like every other.
  MemberPath gate_path{PathSegment::root("Application"), PathSegment::member("OnTime")};
  std::vector<VbaValue> gate_arguments;
  // The gate gets four arguments in slot order, with gaps filled by Missing so that the later ones
  // keep their positions. They are the values as read, not as converted.
  for (const auto& slot : slots) gate_arguments.push_back(slot ? *slot : VbaValue::missing());
  gate_path.push_back(PathSegment::with_arguments(std::move(gate_arguments)));
  SLIDES_TRY(check_capability(state, gate_path));
  // Built from the declared names, not from the text: "go" found in Module1 as Go is sent as
  // "Module1.Go".
  request.procedure = fill("{}.{}", state.module_entry(found->first).name,
                           state.module(found->first).procedures[found->second].name);
  SLIDES_TRY(as_flow(state.host->schedule_on_time(request)));
  return std::optional<VbaValue>(VbaValue::empty());
}

// The size is tested first, as path[1] and path[2] are read below. A Save with an argument does
// not count.
bool is_this_workbook_save(const MemberPath& path) {
  if (path.size() != 2 && path.size() != 3) return false;
  const bool root = (path[0].kind == PathSegment::Kind::Root && same_name(path[0].name, "thisworkbook"));
  if (!root || path[1].kind != PathSegment::Kind::Member || !same_name(path[1].name, "save")) return false;
  return path.size() == 2 || (path[2].kind == PathSegment::Kind::Arguments && path[2].arguments.empty());
}

Flow<bool> run_workbook_before_save(RunState& state) {
  std::optional<std::string> cancel_name;
  bool cancel = false;
  // Cancel is read from the handler's own frame, because the arguments were moved into the call
  // and bring nothing back.
  auto inspect = [&](const CallFrame& frame) -> Status {
    if (!frame.procedure->parameters.empty()) {
      // The last parameter is taken whatever its name. When the handler sets it to True the save
      // is cancelled; a value that is not Boolean, or a handler without parameters, leaves it
      // False.
      const VbaValue* value = find_named(frame.locals, frame.procedure->parameters.back());
      cancel = value != nullptr && value->is(ValueKind::Boolean) && value->as_boolean();
    }
    return go_on();
  };
  // The 4 goes only into the event log as the kind of event; the after-save event logs 5.
  SLIDES_TRY(fire_workbook_event(state, "Workbook_BeforeSave", 4,
                                 {VbaValue::from_boolean(false), VbaValue::from_boolean(false)}, inspect));
  return cancel;
}

// Nothing is read back from the handler, and whether it fired is dropped; an error in it still
// reaches the caller.
Status run_workbook_after_save(RunState& state) {
  SLIDES_TRY(fire_workbook_event(state, "Workbook_AfterSave", 5, {VbaValue::from_boolean(false)},
                                 [](const CallFrame&) { return go_on(); }));
  return go_on();
}

}  // namespace slides::vba
