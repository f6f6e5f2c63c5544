// Records (values of user-defined types) along member paths: reads copy, and a
// write changes a copy of the root variable's value that is then stored back.
// A temporary that receives a read remembers the variable and the path it came
// from, so that a later path or a ByRef write-back reaches the variable itself.
#pragma once

#include <optional>
#include <vector>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"

namespace slides::vba {

// A copy of the value at the end of the path.
Flow<VbaValue> read_record_path(const VbaValue& value, const std::vector<RecordPathStep>& steps, size_t from = 0);
// Writes the value at the end of the path, converting an assigned field to its
// declared type.
Status write_record_path(RunState& state, VbaValue& target, const std::vector<RecordPathStep>& steps,
                         VbaValue value, size_t from = 0);
// write_record_path on a variable's slot in place.
Status write_in_place(RunState& state, VbaValue& slot, const std::vector<RecordPathStep>& steps, VbaValue value);
// The same for field steps only, without any conversion.
Status write_record_fields(VbaValue& target, const std::vector<RecordPathStep>& steps, VbaValue value,
                           size_t from = 0);

// The path step for records: handled (the read or the assignment done), not
// handled, or the stop.
Flow<bool> access_record_path(RunState& state, const ir::CallMember& instruction, CallFrame& frame);

}  // namespace slides::vba
