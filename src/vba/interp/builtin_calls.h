// Builtin calls: the builtins that need the run (Environ, the settings, the
// clock, Array, TypeName, MsgBox and InputBox, FreeFile, Len of a record, the
// hidden builtins of the lowering), the library-qualified forms (VBA.Left),
// CallByName, and everything else through the builtin library.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"

namespace slides::vba {

// A builtin function of the library (a "$" form of the 30 that have one
// included); the name lower-cased.
bool is_builtin_function_name(std::string_view lowered);

// Calls a name that is no variable with evaluated arguments: a procedure of the
// program wins over every builtin but the hidden ones, FreeFile and Len or LenB
// of a record; a name that nothing answers stops the run (unknown-procedure).
Flow<VbaValue> call_builtin(RunState& state, std::string_view name, std::vector<VbaValue> arguments);

// CallByName(object, name, call type, arguments...).
Flow<VbaValue> call_by_name(RunState& state, std::vector<VbaValue> arguments, bool object_wanted, CallFrame& frame);

// VBA.Left(s, 2), Strings.Left, VBA.vbCrLf, VBA.Interaction.CallByName; none
// when the path is not such a call.
Flow<std::optional<VbaValue>> call_qualified_builtin(RunState& state, const IrPath& path,
                                                     const std::vector<IrOperand>& arguments, CallFrame& frame);

// The user-defined type of a record value, when exactly one type has its fields.
const IrTypeDecl* record_type_of_value(const RunState& state, const VbaValue& record);

// The procedure that a call with that many arguments reaches first: same name,
// that many parameters, a Sub, Function or Property Get (the current module,
// then the standard modules), else any procedure of the name.
std::optional<std::pair<size_t, size_t>> find_shadowing_procedure(const RunState& state, std::string_view name,
                                                                  size_t argument_count);

}  // namespace slides::vba
