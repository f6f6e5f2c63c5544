// A compiled VBA project as the interpreter runs it: the lowered modules in the
// order in which the host compiled them, each with its name and kind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vba/ir/ir.h"
#include "vba/project/project_stream.h"

namespace slides::vba {

using ModuleKind = project::ModuleKind;

struct ProgramModule {
  std::string name;  // as the project declares it
  ModuleKind kind = ModuleKind::Standard;
  IrModule module;
};

struct IrProgram {
  std::vector<ProgramModule> modules;
};

// The source of one module as a host hands it over.
struct ModuleSource {
  std::string name;
  ModuleKind kind = ModuleKind::Standard;
  std::string source;
};

// Compiles every module on its own (compile_module_source), in the given order.
IrProgram compile_program(const std::vector<ModuleSource>& sources);

}  // namespace slides::vba
