// Small hand-built syntax trees for the tests that need a node the source
// text cannot give directly.
#pragma once

#include <string>

#include "vba/frontend/syntax_tree.h"

namespace slides::vba::test {

// The builders take literals as text, the way the tree stores them, so a test decides the exact
// spelling of a number.
inline ExprPtr num(std::string text) { return make_expression(Expression::Number{std::move(text)}); }
inline ExprPtr str(std::string text) { return make_expression(Expression::StringLit{std::move(text)}); }
inline ExprPtr name(std::string text) { return make_expression(Expression::Name{std::move(text)}); }
inline ExprPtr unary(UnaryOp op, ExprPtr operand) {
  return make_expression(Expression::Unary{op, std::move(operand)});
}
// Operands are moved into the new node, so a subtree passed here belongs to that node and must be
// built again for another use.
inline ExprPtr binary(BinaryOp op, ExprPtr left, ExprPtr right) {
  return make_expression(Expression::Binary{op, std::move(left), std::move(right)});
}
inline ExprPtr member(ExprPtr object, std::string member_name) {
  return make_expression(Expression::Member{std::move(object), std::move(member_name)});
}
inline ExprPtr paren(ExprPtr inner) { return make_expression(Expression::Paren{std::move(inner)}); }
// The argument list is left empty; a test that needs arguments has to build the node itself.
inline ExprPtr call(ExprPtr callee) { return make_expression(Expression::Call{std::move(callee), {}}); }

// With the defaults this is a plain type: no fixed string length, not New and not an array.
inline TypeClause type_clause(std::string type_name, ExprPtr fixed_length = nullptr,
                              bool is_new = false, bool is_array = false) {
  return TypeClause{std::move(type_name), std::move(fixed_length), is_new, is_array};
}

}  // namespace slides::vba::test
