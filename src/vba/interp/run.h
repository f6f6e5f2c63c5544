// The entry of a macro run: one procedure of a compiled program runs from start
// to end against a run environment and an optional host, and the run always
// ends in an outcome: completed (with a Function's result), an untrapped
// runtime error, or a stop with a fault.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "vba/interp/environment.h"
#include "vba/interp/host.h"
#include "vba/interp/program.h"
#include "vba/interp/settings_store.h"
#include "vba/interp/state.h"

namespace slides::vba {

struct RunCompleted {
  std::optional<VbaValue> value;  // a Function's result; none for a Sub or after End
};
using RunResult = std::variant<RunCompleted, VbaError, Fault>;

struct RunOutcome {
  SettingsStore settings;
  std::vector<std::pair<uint32_t, uint8_t>> event_log;
  ErrObject err;
  RunResult result;
  VariableMap entry_locals;
  uint64_t steps = 0;
};

// Finds the module by name (ASCII case-insensitive) and runs the procedure.
RunOutcome run_procedure(const IrProgram& program, std::string_view module_name, std::string_view procedure_name,
                         const std::vector<VbaValue>& arguments, const RunEnvironment& environment, MacroHost* host);

// Binds the program into a run state, runs the entry procedure of the module
// and packs the outcome.
RunOutcome bind_program(const IrProgram& program, size_t module, std::string_view procedure_name,
                        const std::vector<VbaValue>& arguments, const RunEnvironment& environment, MacroHost* host);

}  // namespace slides::vba
