// The operator codes of VBA expressions. The syntax tree, the intermediate code
// and the runtime's operators all use this one numbering, in ascending order of
// precedence for the binary operators.
#pragma once

#include <cstdint>

namespace slides::vba {

enum class BinaryOp : uint8_t {
  Imp = 0,
  Eqv = 1,
  Xor = 2,
  Or = 3,
  And = 4,
  Equal = 5,
  NotEqual = 6,
  Less = 7,
  Greater = 8,
  LessEqual = 9,
  GreaterEqual = 10,
  Like = 11,
  Is = 12,
  Concatenation = 13,
  Addition = 14,
  Subtraction = 15,
  Modulo = 16,
  IntegerDivision = 17,
  Multiplication = 18,
  Division = 19,
  Power = 20,
};
inline constexpr uint8_t kBinaryOpCount = 21;

enum class UnaryOp : uint8_t {
  Not = 0,
  Plus = 1,
  Negate = 2,
};
inline constexpr uint8_t kUnaryOpCount = 3;

// The runtime's names for the same codes.
using BinaryOperator = BinaryOp;
using UnaryOperator = UnaryOp;

// The operator families that share their screening rules.
constexpr bool is_logical(BinaryOp op) { return static_cast<uint8_t>(op) <= 4; }
constexpr bool is_comparison(BinaryOp op) {
  return static_cast<uint8_t>(op) >= 5 && static_cast<uint8_t>(op) <= 10;
}
constexpr bool is_arithmetic(BinaryOp op) { return static_cast<uint8_t>(op) >= 14; }

}  // namespace slides::vba
