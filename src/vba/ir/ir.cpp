/*
 * Builds constant-expression trees from the leaves up, each node taking over its operands by
 * value, and tells which temporary an instruction writes.
 */
#include "vba/ir/ir.h"

#include <utility>

namespace slides::vba {

ConstExpr ConstExpr::of_literal(IrLiteral literal) {
  ConstExpr e;
  e.kind = ConstExprKind::Literal;
  e.literal = std::move(literal);
  return e;
}

ConstExpr ConstExpr::of_name(std::string name) {
  ConstExpr e;
  e.kind = ConstExprKind::Name;
  e.name = std::move(name);
  return e;
}

ConstExpr ConstExpr::unary(UnaryOp op, ConstExpr operand) {
  ConstExpr e;
  e.kind = ConstExprKind::Unary;
  e.unary_op = op;
  e.operands.push_back(std::move(operand));
  return e;
}

ConstExpr ConstExpr::binary(BinaryOp op, ConstExpr left, ConstExpr right) {
  ConstExpr e;
  e.kind = ConstExprKind::Binary;
  e.binary_op = op;
  e.operands.reserve(2);
  e.operands.push_back(std::move(left));
  e.operands.push_back(std::move(right));
  return e;
}

std::optional<uint32_t> defined_temp(const IrInstruction& instruction) {
  return std::visit(
      [](const auto& i) -> std::optional<uint32_t> {
        // Tests for the member itself, so a new instruction kind with a `dest` needs no change
        // here. A CallProcedure whose optional `dest` is empty gives none, just like a StoreName,
        // which has no such member.
        if constexpr (requires { i.dest; }) {
          return i.dest;
        } else {
          return std::nullopt;
        }
      },
      instruction);
}

}  // namespace slides::vba
