#include "base/digest.h"
#include "base/format.h"
#include "vba/frontend/module_parser.h"
#include "vba/host/macros.h"
#include "vba/runtime/compile.h"
#include "vba/project/vba_project.h"

namespace slides::vba {

namespace {

// The largest module source that is compiled. Parsing and lowering keep trees
// several times the size of the text, and a listing compiles code that nobody
// has consented to run yet; a larger module compiles to a module that carries
// this refusal as its compile error, and lists nothing.
constexpr size_t kMaxModuleSource = size_t{4} << 20;

// The most source a listing parses in all: four modules of the largest size
// that is compiled. Real projects hold far less.
constexpr size_t kMaxListedSource = 4 * kMaxModuleSource;

IrModule oversized_module(size_t bytes) {
  IrModule module;
  CompileError error;
  error.message = fill("the module's source has {} bytes; at most {} are compiled", bytes, kMaxModuleSource);
  module.compile_errors.push_back(std::move(error));
  return module;
}

IrModule compile_one(const MacroModule& module) {
  if (module.source.size() > kMaxModuleSource) return oversized_module(module.source.size());
  return compile_module_source(module.source);
}

}  // namespace

std::string project_identity(std::string_view part_bytes) { return digest::sha256_hex(part_bytes); }

Result<MacroProject, std::string> load_vba_project(std::string_view part_bytes) {
  auto read = project::read_vba_project(part_bytes, std::string(kVbaProjectPartName));
  if (!read.ok()) return err(project::display_ooxml_error(read.error()));
  project::VbaProject& source = read.value();
  MacroProject project;
  project.modules.reserve(source.modules.size());
  for (project::VbaModule& module : source.modules) {
    project.modules.push_back(MacroModule{std::move(module.name), std::move(module.source), module.kind});
  }
  project.references = std::move(source.references);
  project.identity = project_identity(part_bytes);
  return project;
}

IrProgram compile_modules(const std::vector<MacroModule>& modules) {
  IrProgram program;
  program.modules.reserve(modules.size());
  for (const MacroModule& module : modules) {
    program.modules.push_back(ProgramModule{module.name, module.kind, compile_one(module)});
  }
  return program;
}

IrProgram compile_project(const MacroProject& project) { return compile_modules(project.modules); }

std::vector<std::string> list_macros(const MacroProject& project) {
  std::vector<std::string> names;
  size_t source_left = kMaxListedSource;
  for (const MacroModule& module : project.modules) {
    // Only standard modules hold macros; the others are not even parsed here.
    if (module.kind != ModuleKind::Standard) continue;
    // A module too large to compile lists nothing, and so does one that would
    // take the listing past its budget.
    if (module.source.size() > kMaxModuleSource || module.source.size() > source_left) continue;
    source_left -= module.source.size();
    // Lowering makes one compiled procedure of each procedure of the parsed
    // module, in order, with its name, kind and parameters: the listing needs
    // no more than the parse.
    const ParsedModule parsed = parse_module(module.source);
    for (const Statement& item : parsed.items) {
      const auto* procedure = item.as<Statement::Procedure>();
      if (procedure != nullptr && procedure->header.kind == ProcedureKind::Sub && procedure->header.params.empty()) {
        names.push_back(fill("{}.{}", module.name, procedure->header.name));
      }
    }
  }
  return names;
}

}  // namespace slides::vba
