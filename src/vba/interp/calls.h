// Calls of the program's procedures: the call-depth limit, argument conversion,
// frame binding, the module switch and the host's module-entry check, Static
// variables, ByRef write-back, named arguments, emulated timing Declares and the
// fall-back to the builtin library.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"

namespace slides::vba {

// Where a ByRef argument's final value goes after the call: nowhere, a variable
// of the caller, or the array element or record field that a temporary was read
// from.
struct ByRefTarget {
  enum class Kind : uint8_t { None, Variable, Origin };
  Kind kind = Kind::None;
  std::string name;   // Variable
  uint32_t temp = 0;  // Origin
};

// The targets of a call's arguments from the lowering's write-back names.
std::vector<ByRefTarget> build_byref_targets(const std::vector<std::optional<std::string>>& names,
                                            const std::vector<IrOperand>& arguments, const CallFrame& frame);

// Asks the host whether code of the current module may run.
Status check_module_entry(RunState& state);

// Calls a procedure with argument values; its result (Empty for a Sub, or when
// it never set one) or its stop. Nothing is written back.
Flow<VbaValue> call_user_procedure(RunState& state, size_t module, size_t procedure, std::vector<VbaValue> arguments);

// The same inside an instance's context (restored afterwards, whatever happens).
Flow<VbaValue> call_in_instance(RunState& state, std::optional<InstanceContext> context, size_t module,
                                size_t procedure, std::vector<VbaValue> arguments);

// A call of a procedure whose frame `inspect` sees after it returned;
// `on_entry` runs just before its blocks, once the module may be entered.
Flow<VbaValue> call_and_inspect(RunState& state, size_t module, size_t procedure, std::vector<VbaValue> arguments,
                                const std::function<void()>& on_entry,
                                const std::function<Status(const CallFrame&)>& inspect);

// A call that names its callee in the source: a procedure of the program (with
// ByRef write-back), a Declare'd function, or a builtin.
Flow<VbaValue> call_procedure_by_name(RunState& state, std::string_view name, std::vector<VbaValue> arguments,
                                      const std::vector<ByRefTarget>& targets, CallFrame& frame);

// A call with named arguments; none when the name is no procedure of the program.
Flow<std::optional<VbaValue>> call_with_named_arguments(RunState& state, std::string_view name,
                                                        const std::vector<IrOperand>& positional,
                                                        const std::vector<IrNamedArgument>& named,
                                                        const std::vector<ByRefTarget>& targets, CallFrame& frame);

// Runs the first parameterless procedure of the module named like the event
// inside the given instance context; nothing when the module has none.
Status run_event_procedure(RunState& state, std::string_view event, size_t module,
                           std::optional<InstanceContext> context);

// Writes a value back along a recorded origin (a variable and the array and
// record steps taken in it).
Status write_back_record_path(RunState& state, const RecordOrigin& origin, VbaValue value, CallFrame& frame);

}  // namespace slides::vba
