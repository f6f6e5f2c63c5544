/*
 * Sets up a run's state from its environment and finds the modules, instances and variables that
 * running code refers to. The program and environment are held by reference, so both must outlive
 * the state.
 */
#include "vba/interp/state.h"

#include "base/fatal.h"
#include "vba/interp/interp_texts.h"

namespace slides::vba {

RunState::RunState(const IrProgram& program, const RunEnvironment& environment, MacroHost* host)
    : program(program), environment(environment), host(host), locale(environment.locale),
      settings(environment.settings) {
  // Must precede the next line, which takes its charge from the run's own budget.
  locale.size_budget = SizeBudget(environment.locale.size_budget.limit());
  message_charge = locale.size_budget.empty_charge();
  clock.now = environment.now;
  clock.rnd_seed = environment.random_seed;
  if (environment.environment_variables) {
    EnvironTable table;
    for (const auto& [name, value] : *environment.environment_variables) table.variables.emplace(name, value);
    table.complete = environment.environment_complete;
    environ = std::move(table);
  }
}

const ProgramModule& RunState::module_entry(size_t index) const {
  if (index >= program.modules.size()) fatal(interp_texts::kModuleIndex);
  return program.modules[index];
}

// The reference stays valid until that instance is erased from the map.
ClassInstance& RunState::instance(uint64_t id) {
  auto it = class_instances.find(id);
  if (it == class_instances.end()) fatal(interp_texts::kLiveInstance);
  return it->second;
}

VariableMap* RunState::running_instance_members() {
  // While code of another module runs, the instance's members are out of reach and own_variables
  // falls back to that module's variables.
  if (!instance_context || instance_context->module != current_module) return nullptr;
  return &instance(instance_context->id).members;
}

VariableMap& RunState::own_variables() {
  if (VariableMap* members = running_instance_members()) return *members;
  return module_variables[current_module];
}

}  // namespace slides::vba
