/*
 * Starts an entry procedure and packs whatever ends it into a RunOutcome. run_procedure resolves
 * the module name for bind_program, which rejects compile errors, finds the procedure, sets up the
 * RunState, converts the arguments, binds the frame and calls run_blocks. A failure before
 * run_blocks goes through unstarted, which keeps the environment's settings and leaves the log,
 * locals and step count at their defaults.
 */
#include "vba/interp/run.h"

#include "base/format.h"
#include "vba/interp/calls.h"
#include "vba/interp/frame.h"
#include "vba/interp/program_setup.h"
#include "vba/interp/run_loop.h"

namespace slides::vba {

namespace {

RunOutcome unstarted(const RunEnvironment& environment, RunResult result) {
  RunOutcome outcome;
  outcome.settings = environment.settings;
  outcome.result = std::move(result);
  return outcome;
}

RunResult result_of(Stop stop) {
  if (stop.is_error()) return RunResult(stop.error());
  if (stop.is_fault()) return RunResult(stop.fault());
  // What remains is the stop of an End statement, which counts as a completed run without a value.
  return RunResult(RunCompleted{});
}

// Sets the stop token's phase to finished whatever way binding ends.
class PhaseGuard {
 public:
  explicit PhaseGuard(const RunEnvironment& environment) : token_(environment.stop_token.get()) {
    if (token_ != nullptr) token_->phase.store(static_cast<uint8_t>(RunPhase::Running));
  }
  ~PhaseGuard() {
    if (token_ != nullptr) token_->phase.store(static_cast<uint8_t>(RunPhase::Finished));
  }
  // A destroyed copy would store Finished while the run is still going.
  PhaseGuard(const PhaseGuard&) = delete;
  PhaseGuard& operator=(const PhaseGuard&) = delete;

 private:
  StopToken* token_;
};

}  // namespace

RunOutcome run_procedure(const IrProgram& program, std::string_view module_name, std::string_view procedure_name,
                         const std::vector<VbaValue>& arguments, const RunEnvironment& environment, MacroHost* host) {
  for (size_t m = 0; m < program.modules.size(); ++m) {
    if (same_name(program.modules[m].name, module_name)) {
      return bind_program(program, m, procedure_name, arguments, environment, host);
    }
  }
  return unstarted(environment, Fault::unknown_procedure(fill("{}.{}", module_name, procedure_name)));
}

RunOutcome bind_program(const IrProgram& program, size_t module, std::string_view procedure_name,
                        const std::vector<VbaValue>& arguments, const RunEnvironment& environment, MacroHost* host) {
  // Created before the first return, so that Finished is stored on each way out, compile errors
  // included.
  PhaseGuard phase(environment);
  // A compile error in one module stops the run even if the entry procedure is in another. Only
  // the first error of the first such module is reported.
  for (const ProgramModule& entry : program.modules) {
    if (entry.module.compile_errors.empty()) continue;
    const CompileError& first = entry.module.compile_errors.front();
    return unstarted(environment, Fault::excel_compile_error(entry.name, first.position.line, first.source_text,
                                                             first.message));
  }
  const auto& procedures = program.modules[module].module.procedures;
  std::optional<size_t> procedure;
  for (size_t p = 0; p < procedures.size(); ++p) {
    if (same_name(procedures[p].name, procedure_name)) {
      procedure = p;
      break;
    }
  }
  if (!procedure) return unstarted(environment, Fault::unknown_procedure(std::string(procedure_name)));

  RunState state(program, environment, host);
  set_up_program(state);
  // The state and its type registry each hold a current module, so the two are set together.
  state.current_module = module;
  state.types.current_module = module;
  if (Status entry = check_module_entry(state); !entry.ok()) {
    return unstarted(environment, result_of(std::move(entry).error()));
  }
  auto converted = convert_call_arguments(state, procedures[*procedure], arguments);
  if (!converted.ok()) return unstarted(environment, result_of(std::move(converted).error()));
  auto bound = bind_procedure_frame(state, module, *procedure, std::move(converted).value());
  if (!bound.ok()) return unstarted(environment, result_of(std::move(bound).error()));
  CallFrame frame = std::move(bound).value();
  // Set again after the frame is bound, because run_blocks takes the procedure by index from the
  // state's current module.
  state.current_module = module;
  state.types.current_module = module;

  auto returned = run_blocks(state, *procedure, frame);
  RunOutcome outcome;
  if (returned.ok()) {
    RunCompleted completed;
    if (procedures[*procedure].kind != ProcedureKind::Sub) completed.value = std::move(returned).value();
    outcome.result = std::move(completed);
  } else {
    outcome.result = result_of(std::move(returned).error());
  }
  // Taken over after a failed run too, so the outcome shows the settings, events and locals as
  // they stood at the stop.
  outcome.settings = std::move(state.settings);
  outcome.event_log = std::move(state.event_log);
  outcome.err = state.err;
  outcome.entry_locals = std::move(frame.locals);
  outcome.steps = state.steps;
  return outcome;
}

}  // namespace slides::vba
