// The builtins that the interpreter answers itself, shared by the builtin-call
// files.
#pragma once

#include <string_view>
#include <vector>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"

namespace slides::vba {

// FreeFile: the lowest file number from 1 to 511 that is not open.
Flow<VbaValue> free_file(const RunState& state, std::string_view written, const std::vector<VbaValue>& arguments);
// TypeOf value Is TypeName.
Flow<VbaValue> typeof_is(const RunState& state, const std::vector<VbaValue>& arguments);
// The start value of a For counter, in the kind its start, end and step need.
Flow<VbaValue> for_start(const RunState& state, const std::vector<VbaValue>& arguments);
// The new text of the target of a Mid statement.
Flow<VbaValue> mid_assign(const RunState& state, const std::vector<VbaValue>& arguments);
// Environ(name) and Environ(index).
Flow<VbaValue> environ_builtin(const RunState& state, std::string_view written, const std::vector<VbaValue>& arguments);
// GetSetting, SaveSetting, DeleteSetting and GetAllSettings.
Flow<VbaValue> settings_builtin(RunState& state, std::string_view lowered, std::string_view written,
                                const std::vector<VbaValue>& arguments);
// MsgBox and InputBox through the host.
Flow<VbaValue> dialog_builtin(RunState& state, std::string_view lowered, const std::vector<VbaValue>& arguments);

}  // namespace slides::vba
