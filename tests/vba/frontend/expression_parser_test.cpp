// The expression parser and the cursor operations.
#include "vba/frontend/expression_parser.h"

#include <gtest/gtest.h>

#include "tree_text.h"

namespace slides::vba {
namespace {

using testing::first_line_tokens;

using testing::text_of;

// The tree of the expression, or "error: message", and what is left after it.
std::string parsed(std::string_view source) {
  // The tree is written operator first, so "a + b" becomes "(+ a b)" and the nesting shows which
  // operator took which operand.
  const std::vector<Token> tokens = first_line_tokens(source);
  TokenCursor cursor{tokens};
  ParseResult<ExprPtr> e = parse_expression(cursor);
  if (!e) return "error: " + e.error();
  std::string out = text_of(*e);
  // parse_expression stops at the first token that cannot continue the expression and still
  // succeeds: "a 2" gives "a | rest at 2". Refusing the leftover is up to the caller, as the
  // statement parser does with "unexpected `2` after statement".
  if (!cursor.at_end()) out += " | rest at " + cursor.current()->text;
  return out;
}

// Binary operators of one level group to the left, and that includes the power operator: 2 ^ 3 ^ 2
// is (2 ^ 3) ^ 2, or 64 and not 512. Unary minus binds looser than ^ but tighter than *, so -2 ^ 2
// is -4. Comparisons, Like and Is share one level. Not takes a whole comparison here, unlike in
// #If conditions, where it binds to the primary alone.
TEST(ExpressionParser, PrecedenceAndAssociativity) {
  const struct {
    const char* source;
    const char* tree;
  } cases[] = {
      {"a + b * c ^ 2", "(+ a (* b (^ c 2)))"},
      {"a Mod b \\ c", "(Mod a (\\ b c))"},
      {"a \\ b * c", "(\\ a (* b c))"},
      {"a Or b And c", "(Or a (And b c))"},
      {"a Xor b Or c", "(Xor a (Or b c))"},
      {"a Imp b Eqv c", "(Imp a (Eqv b c))"},
      {"2 ^ 3 ^ 2", "(^ (^ 2 3) 2)"},
      {"-2 ^ 2", "(- (^ 2 2))"},
      {"-a * b", "(* (- a) b)"},
      {"Not a = b", "(Not (= a b))"},
      {"Not a And b", "(And (Not a) b)"},
      {"a & b + c", "(& a (+ b c))"},
      {"a = b = c", "(= (= a b) c)"},
      {"a - b - c", "(- (- a b) c)"},
      {"Not Not a", "(Not (Not a))"},
      {"- -1", "(- (- 1))"},
      {"+x", "(+ x)"},
      {"a <> b Like c Is d", "(Is (Like (<> a b) c) d)"},
      {"a <= b >= c < d > e", "(> (< (>= (<= a b) c) d) e)"},
      {"x mod 2 AND y", "(And (Mod x 2) y)"},
      {"x = 1", "(= x 1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.source), c.tree) << c.source;
}

// Postfix parts bind before unary operators. Parentheses stay in the tree as a paren node. In
// "rs!Name" the tokenizer takes the "!" as a type suffix of rs, so Name is left over; after "(rs)"
// it is member access. The operand of TypeOf may hold arithmetic but must stop before Is, which
// belongs to TypeOf and is not the comparison operator.
TEST(ExpressionParser, PrimariesAndPostfixParts) {
  const struct {
    const char* source;
    const char* tree;
  } cases[] = {
      {"&HFF& + 1.5E+3#", "(+ &HFF& 1.5E+3#)"},
      {"\"a\"\"b\" & #1/2/2020#", "(& \"a\"\"b\" #1/2/2020#)"},
      {"True Or False", "(Or True False)"},
      {"Nothing Is Null", "(Is Nothing Null)"},
      {"Empty", "Empty"},
      {"Me.Caption", "(. Me Caption)"},
      {"Date + Input(1) & String(2, \"x\")", "(& (+ Date (call Input 1)) (call String 2 \"x\"))"},
      {"New Scripting.Dictionary", "(New Scripting.Dictionary)"},
      {"TypeOf x Is Scripting.Dictionary", "(TypeOf x Scripting.Dictionary)"},
      {"TypeOf a + b Is T", "(TypeOf (+ a b) T)"},
      {"(a)", "(paren a)"},
      {"-(1)", "(- (paren 1))"},
      {"a(1)(2)", "(call (call a 1) 2)"},
      {"a.b.c", "(. (. a b) c)"},
      {"a.Print", "(. a Print)"},
      {".Value + 1", "(+ (. Value) 1)"},
      {"!Name", "(! Name)"},
      {"(rs)!Name", "(! (paren rs) Name)"},
      {"rs!Name", "rs! | rest at Name"},
      {"-a.b", "(- (. a b))"},
      {"Not f(x)", "(Not (call f x))"},
      {"[Big Value].x", "(. [Big Value] x)"},
      {"x$", "x$"},
      {"a 2", "a | rest at 2"},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.source), c.tree) << c.source;
}

// An underscore in the tree marks an omitted argument. A trailing comma counts as one more, so
// "f(1, , )" has three arguments, while "f()" has none. The "#" before a file number leaves no
// trace in the tree.
TEST(ExpressionParser, Arguments) {
  const struct {
    const char* source;
    const char* tree;
  } cases[] = {
      {"f()", "(call f)"},
      {"f(, 2)", "(call f _ 2)"},
      {"f(1, , )", "(call f 1 _ _)"},
      {"f(ByVal x, ByRef y)", "(call f ByVal x ByRef y)"},
      {"f(a:=1, Title:=2)", "(call f a:=1 Title:=2)"},
      {"f(#1)", "(call f 1)"},
      {"f(ByVal a:=1)", "(call f ByVal a:=1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.source), c.tree) << c.source;
}

// A named argument needs its value, so "b:=)" fails although an omitted positional argument is
// allowed. The found token is quoted as the source writes it, hence `dim` in lower case.
TEST(ExpressionParser, Failures) {
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"", "expected an expression, found end of line"},
      {"1 +", "expected an expression, found end of line"},
      {"Sub", "keyword `Sub` cannot start an expression"},
      {"x + dim", "keyword `dim` cannot start an expression"},
      {"`", "unrecognized character ```"},
      {")", "unexpected `)` in expression"},
      {": x", "unexpected `:` in expression"},
      {"f(a:=1, b:=)", "unexpected `)` in expression"},
      {"(1 + 2", "expected `)`, found end of line"},
      {"f(1 2)", "expected `)`, found `2`"},
      {"a.", "expected a name, found end of line"},
      {"a.(", "expected a name, found `(`"},
      {"New", "expected a name, found end of line"},
      {"New X.", "expected a name, found end of line"},
      {"TypeOf x Then", "expected `Is`, found `Then`"},
      {"1 + `", "unrecognized character ```"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parsed(c.source), std::string("error: ") + c.message) << c.source;
}

// The parser wants ")" after the 2 and must leave the cursor on the 3, so that a caller can still
// see where the parse stopped.
TEST(ExpressionParser, CursorStaysOnTheFailingToken) {
  const std::vector<Token> tokens = first_line_tokens("f(1, 2 3)");
  TokenCursor cursor{tokens};
  EXPECT_FALSE(parse_expression(cursor).ok());
  ASSERT_FALSE(cursor.at_end());
  EXPECT_EQ(cursor.current()->text, "3");
}

// The checks share one cursor and depend on their order: a successful expect moves past what it
// read, a failed one stays. That is why IF can be refused twice and then still be taken by
// expect_keyword.
TEST(TokenCursor, Operations) {
  const std::vector<Token> tokens = first_line_tokens("Scripting . Dictionary [a b] IF x");
  TokenCursor cursor{tokens};
  EXPECT_EQ(*cursor.parse_dotted_name(), "Scripting.Dictionary");
  EXPECT_EQ(*cursor.expect_identifier(), "[a b]");
  // Keywords match in any letter case, and this call only looks without moving the cursor.
  EXPECT_TRUE(cursor.at_keyword("if"));
  EXPECT_EQ(cursor.expect_identifier().error(), "expected an identifier, found `IF`");
  EXPECT_EQ(cursor.expect_operator("(").error(), "expected `(`, found `IF`");
  EXPECT_TRUE(cursor.expect_keyword("If").ok());
  EXPECT_EQ(cursor.expect_keyword("Then").error(), "expected `Then`, found `x`");
  EXPECT_FALSE(cursor.eat_operator("x"));  // an identifier is no operator
  // Steps over x, the last token, by hand to reach the end of the line.
  ++cursor.pos;
  EXPECT_EQ(cursor.describe_token(), "end of line");
  EXPECT_EQ(cursor.expect_name().error(), "expected a name, found end of line");
}

TEST(ExpressionParser, NestingIsCappedAtOneThousandLevels) {
  // Every way of nesting: parentheses, unary operators, operator chains of
  // either associativity, postfix chains and arguments.
  auto repeat = [](const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
  };
  // The repeats of 100000 also show that the parser gives up at the limit and does not recurse as
  // deep as the source goes. A chain of left-associative operators counts as well, since each
  // operator makes the tree one level higher. The "2 ^ " row is just over: 1000 operators make
  // 1001 levels.
  const std::string too_deep[] = {
      repeat("(", 100000) + "1" + repeat(")", 100000),
      repeat("-", 100000) + "1",
      repeat("Not ", 100000) + "1",
      "1" + repeat(" + 1", 100000),
      repeat("2 ^ ", 1000) + "2",
      "a" + repeat(".b", 100000),
      "a" + repeat("(1)", 100000),
      repeat("f(", 2000) + repeat(")", 2000),
      repeat("TypeOf ", 2000) + "x",
  };
  for (const std::string& source : too_deep) {
    EXPECT_EQ(parsed(source), "error: expression nested deeper than 1000 levels")
        << source.substr(0, 40);
  }
  // The limit itself is allowed: a chain of 999 operators is 1000 levels high.
  EXPECT_EQ(parsed("1" + repeat(" + 1", 999)).rfind("(+ ", 0), 0u);
  // The literal is a level of its own, so 999 pairs around it make exactly 1000. Searching with
  // rfind from position 0 tests only the start of the text.
  EXPECT_EQ(parsed(repeat("(", 999) + "1" + repeat(")", 999)).rfind("(paren ", 0), 0u);
}

}  // namespace
}  // namespace slides::vba
