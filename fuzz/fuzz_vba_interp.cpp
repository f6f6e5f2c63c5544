// Runs random VBA projects that the front end accepts: the input is split into
// modules at lines "'#class", "'#form" and "'#document" (the first module is a
// standard module), every module is compiled, and each procedure runs with a
// small step budget and a small memory allowance against a host that answers
// nothing. No input may crash the program, run past the budget, or grow the
// memory beyond what the allowance bounds. The budget counts what builtins and
// operators scan or build on large values, so a loop over a large text or array
// ends as soon as a loop of plain instructions (the seeds hold such loops).
//
// Links: slides_vba_interp
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "vba/interp/run.h"

namespace {

using namespace slides::vba;
using slides::Result;

// A host that refuses every member and answers every dialog at once.
class QuietHost : public MacroHost {
 public:
  Result<VbaValue, VbaError> get_member(const MemberPath&) override { return refuse(); }
  Result<void, VbaError> let_member(const MemberPath&, const VbaValue&, bool) override { return slides::err(refusal()); }
  Result<VbaValue, VbaError> call_member(const MemberPath&) override { return refuse(); }
  Result<HostCallResult, VbaError> get_member_with_arguments(const MemberPath&, std::span<const bool>) override {
    return slides::err(refusal());
  }
  std::optional<std::string> get_error_source(const VbaError&, std::string_view) override { return std::nullopt; }
  Result<VbaValue, VbaError> get_default_member(const VbaValue&) override { return refuse(); }
  void debug_print(std::string_view) override {}
  Result<void, VbaError> schedule_on_time(const OnTimeRequest&) override { return slides::err(refusal()); }
  Result<std::optional<std::vector<VbaValue>>, VbaError> enumerate_member(const MemberPath&) override {
    return std::optional<std::vector<VbaValue>>(std::vector<VbaValue>{VbaValue::from_long(1), VbaValue::from_long(2)});
  }
  std::optional<std::string> get_host_type_name(const VbaValue&) override { return std::nullopt; }
  Result<std::optional<FormActions>, VbaError> get_form_actions(std::string_view) override {
    return std::optional<FormActions>();
  }
  Result<std::optional<VbaValue>, VbaError> show_msg_box(const MsgBoxArguments&) override {
    return std::optional<VbaValue>(VbaValue::from_integer(1));
  }
  Result<std::optional<VbaValue>, VbaError> show_input_box(const InputBoxArguments&) override {
    return std::optional<VbaValue>(VbaValue::from_string("answer"));
  }
  Result<void, VbaError> enter_module(std::string_view, bool) override { return {}; }

 private:
  static VbaError refusal() { return VbaError{438, "refused"}; }
  static Result<VbaValue, VbaError> refuse() { return slides::err(refusal()); }
};

std::vector<ModuleSource> split_modules(std::string_view text) {
  std::vector<ModuleSource> modules{ModuleSource{"Module1", ModuleKind::Standard, {}}};
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const std::string name = "M" + std::to_string(modules.size() + 1);
    if (line.rfind("'#class", 0) == 0) {
      modules.push_back(ModuleSource{"Class" + name, ModuleKind::Class, {}});
    } else if (line.rfind("'#form", 0) == 0) {
      modules.push_back(ModuleSource{"Form" + name, ModuleKind::Form, {}});
    } else if (line.rfind("'#document", 0) == 0) {
      modules.push_back(ModuleSource{"ThisWorkbook", ModuleKind::Document, {}});
    } else {
      modules.back().source.append(line);
      modules.back().source.push_back('\n');
    }
    start = end + 1;
  }
  return modules;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const IrProgram program = compile_program(split_modules(text));
  RunEnvironment environment = default_environment();
  environment.instruction_budget = 20000;
  environment.locale.size_budget = SizeBudget(uint64_t{16} << 20);
  environment.call_depth_limit = 32;
  environment.now = 45000.5;
  environment.random_seed = 7;
  environment.settings.entries.emplace();
  environment.environment_variables = std::map<std::string, std::string>{{"HOME", "/nowhere"}};
  QuietHost host;
  size_t runs = 0;
  for (const ProgramModule& module : program.modules) {
    for (const IrProcedure& procedure : module.module.procedures) {
      if (++runs > 8) return 0;
      const RunOutcome outcome = run_procedure(program, module.name, procedure.name, {}, environment, &host);
      if (outcome.steps > environment.instruction_budget + 1) std::abort();
    }
  }
  return 0;
}
