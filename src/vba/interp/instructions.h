// One function per instruction kind; execute_instruction dispatches to them.
#pragma once

#include "vba/interp/state.h"
#include "vba/interp/stop.h"

namespace slides::vba {

// The instruction is const throughout, so the same one can run again in a loop or a recursive
// call; effects go to the run state or the frame.
Status execute_load_literal(RunState& state, const ir::LoadLiteral& instruction, CallFrame& frame);
Status execute_load_name(RunState& state, const ir::LoadName& instruction, CallFrame& frame);
Status execute_store_name(RunState& state, const ir::StoreName& instruction, CallFrame& frame);
Status execute_binary(RunState& state, const ir::ApplyBinary& instruction, CallFrame& frame);
Status execute_unary(RunState& state, const ir::ApplyUnary& instruction, CallFrame& frame);
Status execute_call_procedure(RunState& state, const ir::CallProcedure& instruction, CallFrame& frame);
// The position of the walk cannot live in the const instruction, so it has to be kept elsewhere
// until the matching next step.
Status execute_for_each_start(RunState& state, const ir::ForEachStart& instruction, CallFrame& frame);
Status execute_for_each_next(RunState& state, const ir::ForEachNext& instruction, CallFrame& frame);
// Takes a CallMember instruction, despite the different function name.
Status execute_path_access(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Status execute_dim_array(RunState& state, const ir::DimArray& instruction, CallFrame& frame);
// In VBA, ReDim discards the old elements unless Preserve is given.
Status execute_redim_array(RunState& state, const ir::ReDimArray& instruction, CallFrame& frame);
// In VBA, Erase resets the elements of a fixed array but releases a dynamic one.
Status execute_erase_arrays(RunState& state, const ir::EraseArrays& instruction, CallFrame& frame);
Status execute_open_file(RunState& state, const ir::OpenFile& instruction, CallFrame& frame);
Status execute_print_to_file(RunState& state, const ir::PrintToFile& instruction, CallFrame& frame);
// A VBA Close without file numbers closes all open files.
Status execute_close_files(RunState& state, const ir::CloseFiles& instruction, CallFrame& frame);
Status execute_new_object(RunState& state, const ir::NewObject& instruction, CallFrame& frame);
// VBA creates an As New object at its first use, not at the declaration.
Status execute_declare_as_new(RunState& state, const ir::DeclareAsNew& instruction, CallFrame& frame);
Status execute_load_form(RunState& state, const ir::LoadForm& instruction, CallFrame& frame);
// In VBA a handler belongs to the activation that set it.
Status execute_set_error_handler(RunState& state, const ir::SetErrorHandler& instruction, CallFrame& frame);
Status execute_err_get(RunState& state, const ir::ErrGet& instruction, CallFrame& frame);
Status execute_err_clear(RunState& state, const ir::ErrClear& instruction, CallFrame& frame);
Status execute_err_set(RunState& state, const ir::ErrSet& instruction, CallFrame& frame);
Status execute_err_raise(RunState& state, const ir::ErrRaise& instruction, CallFrame& frame);

}  // namespace slides::vba
