// The run of one macro with a run environment of the caller's choosing; the
// session's run_macro uses the presentation environment.
#pragma once

#include <string_view>

#include "vba/host/macros.h"
#include "vba/host/slides_host.h"
#include "vba/interp/environment.h"
#include "vba/interp/run.h"

namespace slides::vba {

class WorkingDeck;

// The environment of a presentation macro: the interpreter's defaults with the
// library view of "PowerPoint" and the project's references.
RunEnvironment macro_environment(const MacroProject& project);

// run_macro with that environment replaced by `environment`; the steps a run
// records take their bytes from the environment's size budget. With
// `working`, the copy that the callback changes, the run's reads look at it
// directly rather than through snapshots of the whole deck. The steps,
// messages and outcome take at most `reply_limit` bytes of reply text: a run
// that would go beyond it ends with error 7 "Out of memory".
MacroRun run_macro_in(const MacroProject& project, std::string_view macro, const OpCallback& callback,
                      const RunEnvironment& environment, WorkingDeck* working = nullptr,
                      uint64_t reply_limit = kReplyLimit);

// The outcome object of a run's result.
json::Object outcome_object(const RunResult& result);

}  // namespace slides::vba
