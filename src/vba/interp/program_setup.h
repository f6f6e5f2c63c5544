// What program binding computes once per run from the intermediate code: the
// name tables of the type registry, the constants of every module, the module
// variable stores, the Public names, and the evaluation of constant expressions.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vba/interp/state.h"
#include "vba/ir/ir.h"

namespace slides::vba {

// The registry's name tables (classes, enums, record types, Implements), no
// current module, and the library.
TypeRegistry build_type_registry(const IrProgram& program, std::shared_ptr<const LibraryView> library);

// The scalar variables of a module, class instance or form with the initial
// values of their declared types (declarations without one are left out).
VariableMap build_member_map(const std::vector<VariableSlot>& declarations, const TypeRegistry& types,
                             const SizeBudget& budget);
// The module's arrays with their initial values, in declaration order.
std::vector<std::pair<std::string, VbaValue>> build_array_members(const std::vector<ModuleArray>& arrays,
                                                                  const TypeRegistry& types,
                                                                  const SizeBudget& budget);

// The literal constants of a module, evaluated and converted to their declared
// types (a literal that fails gives Empty; a failed conversion keeps the value).
std::vector<ConstEntry> literal_constant_entries(const IrModule& module, const TypeRegistry& types,
                                                 const LocaleSettings& locale);

// The value of a constant expression seen from a module, or none (any failure).
std::optional<VbaValue> evaluate_constant_expression(const ConstExpr& expression, size_t module,
                                                     const std::vector<std::vector<ConstEntry>>& constants,
                                                     const LocaleSettings& locale, const LibraryView* library);

// Binds the expression constants of every module in passes until a pass binds
// nothing; the ones left over stay undefined.
void bind_expression_constants(const IrProgram& program, TypeRegistry& types, const LocaleSettings& locale,
                               std::vector<std::vector<ConstEntry>>& constants);

// Sets up the run's constants, type registry, module stores, module facts and
// Public names.
void set_up_program(RunState& state);

// The variables of a new instance of a class or form module: its declarations
// with initial values, then its constants.
VariableMap build_instance_members(RunState& state, size_t module);

}  // namespace slides::vba
