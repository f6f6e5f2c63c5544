#include "vba/host/macro_run.h"

#include <algorithm>
#include <memory>

#include "base/json/write.h"
#include "vba/host/slides_host.h"
#include "vba/interp/run.h"

namespace slides::vba {

namespace {

struct MacroName {
  std::string_view module;
  std::string_view procedure;
};

// "Module.Procedure": the module before the first full stop, the procedure
// after it (further stops included); without a stop, the whole is the procedure.
MacroName split_macro_name(std::string_view macro) {
  const size_t dot = macro.find('.');
  if (dot == std::string_view::npos) return MacroName{{}, macro};
  return MacroName{macro.substr(0, dot), macro.substr(dot + 1)};
}

}  // namespace

RunEnvironment macro_environment(const MacroProject& project) {
  RunEnvironment environment = default_environment();
  environment.library = std::make_shared<const LibraryView>(load_library_tables("PowerPoint", project.references));
  return environment;
}

json::Object outcome_object(const RunResult& result) {
  if (const auto* error = std::get_if<VbaError>(&result)) {
    return json::Object{{"kind", "error"}, {"number", json::Value::from_int(error->number)},
                        {"description", error->description}};
  }
  if (const auto* fault = std::get_if<Fault>(&result)) {
    return json::Object{{"kind", "stopped"}, {"tag", fault_kind_name(fault->kind)}, {"reason", render_fault(*fault)}};
  }
  return json::Object{{"kind", "completed"}};
}

MacroRun run_macro_in(const MacroProject& project, std::string_view macro, const OpCallback& callback,
                      const RunEnvironment& environment, WorkingDeck* working, uint64_t reply_limit) {
  const IrProgram program = compile_project(project);
  const uint64_t reserve = std::min(reply_limit / 8, kReplyReserve);
  SlidesHost host(callback, environment.locale.size_budget, working, reply_limit - reserve);
  const MacroName name = split_macro_name(macro);
  const RunOutcome outcome = run_procedure(program, name.module, name.procedure, {}, environment, &host);
  MacroRun run;
  run.outcome = outcome_object(outcome.result);
  // An outcome whose texts (an error's description, a stop's reason) would take
  // the reply past its bound ends the run short of memory instead.
  if (json::compact_size(run.outcome) > reserve / 2) {
    run.outcome = outcome_object(RunResult(make_runtime_error(7)));
  }
  run.steps = host.take_steps();
  run.messages = host.take_messages();
  return run;
}

MacroRun run_macro(const MacroProject& project, std::string_view macro, const OpCallback& callback) {
  return run_macro_in(project, macro, callback, macro_environment(project));
}

bool is_macro_completed(const MacroRun& run) {
  const json::Value* kind = run.outcome.find("kind");
  return kind != nullptr && kind->is_string() && kind->as_string() == "completed";
}

}  // namespace slides::vba
