// Declared types, literals, constant expressions and integer constants.
#include "vba/ir/declared_types.h"

#include <gtest/gtest.h>

#include "tree_builders.h"
#include "vba/ir/print.h"

namespace slides::vba {
namespace {

using namespace test;

// Checks the steps that turn parsed type clauses and expressions into IR types, literals and
// constants without emitting any instruction. Trees are built by hand with small builder
// functions, and results are compared mostly as printed text, where "?" is the type that could not
// be resolved. The expression functions return an empty optional for a form they do not accept.
TEST(ParseValueTypeTest, TypeClausesResolveByNameAndLength) {
  struct Case {
    std::optional<TypeClause> clause;
    std::string parsed;    // parse_value_type
    std::string resolved;  // resolve_declared_type with no class names
  };
  std::vector<Case> cases;
  // Adding rows one by one lets each clause be moved into the vector; a braced initializer list
  // would copy its elements.
  auto add = [&](std::optional<TypeClause> clause, std::string parsed, std::string resolved) {
    cases.push_back({std::move(clause), std::move(parsed), std::move(resolved)});
  };
  add(std::nullopt, "Variant", "Variant");
  add(type_clause("long"), "Long", "Long");
  add(type_clause("LONG"), "Long", "Long");
  add(type_clause("Date"), "Date", "Date");
  add(type_clause("Currency"), "Currency", "Currency");
  add(type_clause("Byte"), "Byte", "Byte");
  add(type_clause("Excel.Range"), "Excel.Range", "Excel.Range");
  add(type_clause("Ячейка_2"), "Ячейка_2", "Ячейка_2");
  add(type_clause("Bad-Name"), "?", "?");
  add(type_clause(""), "?", "?");
  add(type_clause("String", num("10")), "String * 10", "String * 10");
  add(type_clause("String", num("+7")), "String * 7", "String * 7");
  // The largest accepted length is the top of the unsigned 32-bit range. One more gives "?", as do
  // zero, a negative number and a name, which is not looked up as a constant.
  add(type_clause("String", num("4294967295")), "String * 4294967295", "String * 4294967295");
  add(type_clause("String", num("4294967296")), "?", "?");
  add(type_clause("String", num("0")), "?", "?");
  add(type_clause("String", num("-1")), "?", "?");
  add(type_clause("String", num("+")), "?", "?");
  add(type_clause("String", num(" 5")), "?", "?");  // the length is not trimmed
  add(type_clause("String", name("N")), "?", "?");
  // Only resolving turns Collection into Object; parsing leaves "?" with New and the written name
  // without it. An array of Collection keeps its name even when resolved, and New changes nothing
  // for a built-in type such as Long.
  add(type_clause("Collection", nullptr, /*is_new=*/true), "?", "Object");
  add(type_clause("vba.collection"), "vba.collection", "Object");
  add(type_clause("Collection", nullptr, false, /*is_array=*/true), "Collection", "Collection");
  add(type_clause("Long", nullptr, /*is_new=*/true), "Long", "Long");
  add(type_clause("Scripting.Dictionary", nullptr, /*is_new=*/true), "?", "?");
  for (const Case& c : cases) {
    std::string label = c.clause ? c.clause->type_name : "(none)";
    EXPECT_EQ(type_text(parse_value_type(c.clause)), c.parsed) << label;
    EXPECT_EQ(type_text(resolve_declared_type(c.clause, {})), c.resolved) << label;
  }
}

TEST(ParseValueTypeTest, ClassNamesResolveToObject) {
  std::optional<TypeClause> widget = type_clause("widget");
  // Class names match without regard to case. When none matches, the type keeps the spelling of
  // the clause.
  EXPECT_EQ(resolve_declared_type(widget, {"Gadget", "Widget"}), IrType::of(IrTypeKind::Object));
  EXPECT_EQ(resolve_declared_type(widget, {"Gadget"}), IrType::named("widget"));
}

TEST(LowerLiteralTest, LiteralsAndSignedNumbers) {
  struct Case {
    ExprPtr e;
    std::optional<std::string> literal;  // as printed
  };
  // One sign directly on a number is folded into the literal. A second sign, Not, or parentheses
  // under the sign or around the number give no literal here.
  Case cases[] = {
      {num("&HFF&"), "&HFF&"},
      {str("\"a\"\"b\""), "\"a\"\"b\""},  // one quote inside, printed doubled
      {str("\"\""), "\"\""},
      {str("x"), "\"x\""},  // an unquoted text stays as it is
      {make_expression(Expression::DateLit{"#1/2/2003#"}), "#1/2/2003#"},
      {make_expression(Expression::Boolean{true}), "True"},
      {make_expression(Expression::Nothing{}), "Nothing"},
      {make_expression(Expression::Null{}), "Null"},
      {make_expression(Expression::Empty{}), "Empty"},
      {unary(UnaryOp::Negate, num("5")), "-5"},
      {unary(UnaryOp::Plus, num("5")), "5"},
      {unary(UnaryOp::Negate, unary(UnaryOp::Negate, num("5"))), std::nullopt},
      {unary(UnaryOp::Not, num("0")), std::nullopt},
      {unary(UnaryOp::Negate, paren(num("5"))), std::nullopt},
      {paren(num("5")), std::nullopt},
      {name("x"), std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<IrLiteral> literal = lower_literal(*c.e);
    // Past this check both optionals are filled or both are empty, so testing literal alone is
    // enough to read the expected text.
    ASSERT_EQ(literal.has_value(), c.literal.has_value()) << c.literal.value_or("(none)");
    if (literal) {
      EXPECT_EQ(literal_text(*literal), *c.literal);
    }
  }
  // Printing doubles the quote again, so only the stored text shows that the pair was reduced to
  // one.
  EXPECT_EQ(lower_literal(*str("\"a\"\"b\""))->text, "a\"b");
}

TEST(LowerConstExprTest, TreesKeepOperatorsAndDropParentheses) {
  struct Case {
    ExprPtr e;
    std::optional<std::string> tree;
  };
  // Parentheses leave no node because the nesting already holds the grouping. One qualifier is
  // accepted, as in Colors.Red, but A.B.C is not, and a call anywhere rejects the whole tree, not
  // just its own branch. A signed number stays a literal, printed as -5 without parentheses. A
  // null expression gives no tree.
  Case cases[] = {
      {binary(BinaryOp::Addition, num("1"), num("2")), "(1 + 2)"},
      {paren(binary(BinaryOp::Multiplication, name("A"), paren(unary(UnaryOp::Not, name("B"))))),
       "(A * (Not B))"},
      {member(name("Colors"), "Red"), "Colors.Red"},
      {member(member(name("A"), "B"), "C"), std::nullopt},
      {binary(BinaryOp::Addition, num("1"), call(name("F"))), std::nullopt},
      {unary(UnaryOp::Negate, num("5")), "-5"},
      {nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<ConstExpr> tree = lower_const_expr(c.e.get());
    ASSERT_EQ(tree.has_value(), c.tree.has_value()) << c.tree.value_or("(none)");
    if (tree) {
      EXPECT_EQ(const_expr_text(*tree), *c.tree);
    }
  }
}

TEST(EvalConstIntegerTest, PlainDecimalsUnderSigns) {
  struct Case {
    ExprPtr e;
    std::optional<int64_t> value;
  };
  // Nothing but signs is computed, so even 1 + 2 has no value here. The number is read before its
  // sign is applied, so 9223372036854775808 is out of range by itself.
  Case cases[] = {
      {num("9223372036854775807"), INT64_MAX},
      {num("9223372036854775808"), std::nullopt},
      {unary(UnaryOp::Negate, num("9223372036854775807")), -INT64_MAX},
      {num(" 42 "), 42},
      {unary(UnaryOp::Negate, unary(UnaryOp::Negate, num("5"))), 5},
      {unary(UnaryOp::Plus, unary(UnaryOp::Negate, num("2"))), -2},
      {num("&H10"), std::nullopt},
      {num("10&"), std::nullopt},
      {num("1.5"), std::nullopt},
      {num("1E3"), std::nullopt},
      {name("N"), std::nullopt},
      {unary(UnaryOp::Not, num("0")), std::nullopt},
      {binary(BinaryOp::Addition, num("1"), num("2")), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eval_const_integer(c.e.get()), c.value);
  }
  // Here the sign is part of the text, so the lowest 64-bit value can be read although its
  // magnitude does not fit as a positive number.
  EXPECT_EQ(parse_decimal_i64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(parse_decimal_i64("-"), std::nullopt);
  EXPECT_EQ(parse_decimal_i64("+12"), 12);
}

}  // namespace
}  // namespace slides::vba
