/*
 * Sends one IR instruction to the routine that carries it out and hands that routine's Status back
 * unchanged. The run state and the call frame pass through to each routine, so results and errors
 * travel in those two and in the Status, and nothing is kept here between calls.
 */
#include "vba/interp/instructions.h"
#include "vba/interp/run_loop.h"

namespace slides::vba {

Status execute_instruction(RunState& state, const IrInstruction& instruction, CallFrame& frame) {
  // The index is the position of the type in the IrInstruction variant, so the case numbers must
  // follow the order of its alternatives. CallProcedure at case 5 has to be the sixth. A type
  // inserted in the middle shifts all later ones, and std::get then throws
  // std::bad_variant_access.
  switch (instruction.index()) {
    case 0: return execute_load_literal(state, std::get<ir::LoadLiteral>(instruction), frame);
    case 1: return execute_load_name(state, std::get<ir::LoadName>(instruction), frame);
    case 2: return execute_store_name(state, std::get<ir::StoreName>(instruction), frame);
    case 3: return execute_binary(state, std::get<ir::ApplyBinary>(instruction), frame);
    case 4: return execute_unary(state, std::get<ir::ApplyUnary>(instruction), frame);
    case 5: return execute_call_procedure(state, std::get<ir::CallProcedure>(instruction), frame);
    case 6: return execute_for_each_start(state, std::get<ir::ForEachStart>(instruction), frame);
    case 7: return execute_for_each_next(state, std::get<ir::ForEachNext>(instruction), frame);
    case 8: return execute_path_access(state, std::get<ir::CallMember>(instruction), frame);
    case 9: return execute_dim_array(state, std::get<ir::DimArray>(instruction), frame);
    case 10: return execute_redim_array(state, std::get<ir::ReDimArray>(instruction), frame);
    case 11: return execute_erase_arrays(state, std::get<ir::EraseArrays>(instruction), frame);
    case 12: return execute_open_file(state, std::get<ir::OpenFile>(instruction), frame);
    case 13: return execute_print_to_file(state, std::get<ir::PrintToFile>(instruction), frame);
    case 14: return execute_close_files(state, std::get<ir::CloseFiles>(instruction), frame);
    case 15: return execute_new_object(state, std::get<ir::NewObject>(instruction), frame);
    case 16: return execute_declare_as_new(state, std::get<ir::DeclareAsNew>(instruction), frame);
    case 17: return execute_load_form(state, std::get<ir::LoadForm>(instruction), frame);
    case 18: return execute_set_error_handler(state, std::get<ir::SetErrorHandler>(instruction), frame);
    case 19: return execute_err_get(state, std::get<ir::ErrGet>(instruction), frame);
    case 20: return execute_err_clear(state, std::get<ir::ErrClear>(instruction), frame);
    case 21: return execute_err_set(state, std::get<ir::ErrSet>(instruction), frame);
    case 22: return execute_err_raise(state, std::get<ir::ErrRaise>(instruction), frame);
    default: break;
  }
  // Each numbered case returns, so this is reached by an alternative without a case, or by a
  // variant that holds no value.
  return err(Stop(Fault::malformed_ir("instruction of no known kind")));
}

}  // namespace slides::vba
