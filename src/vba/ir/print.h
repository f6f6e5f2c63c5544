// A readable text of the intermediate code, for diagnostics and tests.
//
// Operands: a number or date as written, a string in double quotes with inner
// quotes doubled, True, False, Nothing, Null, Empty, Missing, %n for a
// temporary, a name as it is. A procedure prints block by block:
//
//   0:
//     %0 = load a
//     %1 = %0 + 1
//     store x = %1
//     branch %1 ? 1 : 2
#pragma once

#include <string>

#include "vba/ir/ir.h"

namespace slides::vba {

std::string operand_text(const IrOperand& operand);
std::string literal_text(const IrLiteral& literal);
std::string type_text(const IrType& type);
std::string path_text(const IrPath& path);
std::string const_expr_text(const ConstExpr& expr);
std::string binary_op_text(BinaryOp op);
std::string instruction_text(const IrInstruction& instruction);
std::string terminator_text(const Terminator& terminator);
// The block's number and colon on one line, then each instruction and the
// terminator indented by two blanks, each on its own line.
std::string block_text(const IrBlock& block);
std::string blocks_text(const std::vector<IrBlock>& blocks);

}  // namespace slides::vba
