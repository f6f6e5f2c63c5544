// Small pure translations of parts of the syntax tree into intermediate-code values:
// declared types, literal operands, unevaluated constant expressions and
// integer constants.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vba/frontend/syntax_tree.h"
#include "vba/ir/ir.h"

namespace slides::vba {

// The type an As clause declares: Variant without a clause; FixedString for
// "String * n" with n a plain decimal from 1 to 4294967295; a built-in type by
// its name (ASCII case-insensitive); Named for any other name made of letters,
// digits, "." and "_" without New; Unsupported otherwise. `is_array` is not
// looked at.
IrType parse_value_type(const std::optional<TypeClause>& clause);

// As parse_value_type, except that Collection, VBA.Collection and the given
// class names resolve to Object when the clause has no length and no "()".
IrType resolve_declared_type(const std::optional<TypeClause>& clause,
                             const std::vector<std::string>& class_names);

// The literal an expression is, or none: number, string (quotes removed,
// doubled quotes folded), date, Boolean, Nothing, Null, Empty, and a number
// with one sign before it. Never Missing.
std::optional<IrLiteral> lower_literal(const Expression& e);

// The unevaluated tree of a constant expression: literals, names, a member of a
// plain name (joined by a dot), unary and binary operators; parentheses leave
// no trace. None when some part has another form.
std::optional<ConstExpr> lower_const_expr(const Expression* e);

// The value of an integer constant: a plain decimal number of 64 bits under
// any number of signs. None for anything else (hexadecimal, type suffixes,
// decimals, names, other operators).
std::optional<int64_t> eval_const_integer(const Expression* e);

// A signed 64-bit decimal: an optional sign, then digits only, surrounding
// white space ignored; none on anything else or on overflow.
std::optional<int64_t> parse_decimal_i64(std::string_view text);

}  // namespace slides::vba
