/*
 * Compiles each module source on its own and keeps the input order, so a module's index matches
 * its source's index.
 */
#include "vba/interp/program.h"

#include "vba/runtime/compile.h"

namespace slides::vba {

IrProgram compile_program(const std::vector<ModuleSource>& sources) {
  IrProgram program;
  program.modules.reserve(sources.size());
  for (const ModuleSource& source : sources) {
    program.modules.push_back(ProgramModule{source.name, source.kind, compile_module_source(source.source)});
  }
  return program;
}

}  // namespace slides::vba
