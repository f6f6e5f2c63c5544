// The block loop of one procedure activation, its step counting, the raising of
// runtime errors into On Error handlers and the resume points of Resume and
// Resume Next.
#pragma once

#include <cstdint>
#include <optional>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"

namespace slides::vba {

// One step of the run: the budget, then the stop token. Allocates nothing.
Status count_step(RunState& state);

// Runs the procedure of the current module in the frame from its first block.
// Returns the frame's result when the procedure ends (absent when it has none).
Flow<std::optional<VbaValue>> run_blocks(RunState& state, size_t procedure, CallFrame& frame);

// Executes one instruction of the running procedure.
Status execute_instruction(RunState& state, const IrInstruction& instruction, CallFrame& frame);

// Fills Err and applies the frame's On Error setting: a position to go on at,
// or the stop that ends the procedure.
Flow<CodePosition> raise_runtime_error(RunState& state, VbaError error, CallFrame& frame, CodePosition failing);

// Where Resume (or Resume Next) continues after a failure at (block, index);
// may redirect a block once or define a temporary on the way.
std::optional<CodePosition> find_resume_point(bool resume_next, const IrProcedure& procedure, CallFrame& frame,
                                              uint32_t block, uint32_t index);

}  // namespace slides::vba
