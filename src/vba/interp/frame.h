// Call frames: one per activation of a procedure. Binding a frame converts the
// call's arguments to the parameters' declared kinds, binds parameters (with
// their Optional defaults and ParamArray), gives declared locals their initial
// values and prepares the Function's result. Temporaries and their static type
// facts live in the frame too.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"

namespace slides::vba {

enum class ParameterMode : uint8_t {
  OptionalMissing = 0,
  OptionalLiteral = 1,
  OptionalConstant = 2,
  OptionalExpression = 3,
  Required = 4,
  ParamArray = 6,
  NotParameter = 7,
};
ParameterMode parameter_mode(const VariableSlot& slot);

// The declaration of a procedure's parameter or local of that name, if any.
const VariableSlot* find_declaration(const IrProcedure& procedure, std::string_view name);

// The name tables of a procedure, built on first use in the run.
std::shared_ptr<const FrameTables> frame_tables(RunState& state, size_t module, size_t procedure);

// Brings the argument values to the parameters' declared kinds: object checks
// against declared classes, then the slot coercion. Values beyond the
// parameters, for a ParamArray and Missing ones pass unchanged.
Flow<std::vector<VbaValue>> convert_call_arguments(RunState& state, const IrProcedure& procedure,
                                                   std::vector<VbaValue> arguments);

// A new frame for the procedure with the converted arguments (Missing for an
// omitted one).
Flow<CallFrame> bind_procedure_frame(RunState& state, size_t module, size_t procedure,
                                     std::vector<VbaValue> arguments);

// The temporary's slot, grown into existence.
TempSlot& temp_slot(CallFrame& frame, uint32_t temp);
// Stores a value into a temporary; its facts are the caller's to set.
void bind_temporary(CallFrame& frame, uint32_t temp, VbaValue value);
// The temporary's value, or null when no instruction has bound it.
const VbaValue* temporary_value(const CallFrame& frame, uint32_t temp);
// Sets or clears facts of a temporary.
void set_fact(CallFrame& frame, uint32_t temp, TempFact fact, bool on);
bool has_fact(const CallFrame& frame, uint32_t temp, TempFact fact);
// The recorded origin of a temporary, if any.
const RecordOrigin* temporary_origin(const CallFrame& frame, uint32_t temp);
void clear_origin(CallFrame& frame, uint32_t temp);
// Records that the temporary's value was read from `root` along `steps`.
RecordOrigin& record_origin(CallFrame& frame, uint32_t temp, std::string_view root);

// The declared slot kind of a local of the frame, if typed.
const IrType* frame_slot_kind(const CallFrame& frame, std::string_view name);
// The frame's locals whose declared type the run does not model.
const IrType* frame_unresolved_type(const CallFrame& frame, std::string_view name);
bool is_paramarray_name(const CallFrame& frame, std::string_view name);
bool is_boolean_name(const CallFrame& frame, std::string_view name);

// The values of the procedure's Static variables at the end of an activation.
VariableMap snapshot_statics(const IrProcedure& procedure, const VariableMap& locals);

}  // namespace slides::vba
