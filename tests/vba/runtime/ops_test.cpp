/*
 * Checks the binary and unary operators through tables of operands and expected results, then
 * checks how text concatenation uses up the size budget. Binary rows go through expect_ops_cases,
 * which calls apply_binary_operator with the row's operand facts and compare mode and expects
 * either a value or an error number. Unary rows have their own small table and loop. The budget
 * tests call the operator directly, because they follow one LocaleSettings and its budget across
 * several calls. Expected values are written with their kind, since widening from Integer to Long
 * to Double is part of what the tables describe.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime_test_support.h"
#include "vba/runtime/collection.h"
#include "vba/runtime/ops.h"

namespace slides::vba {
namespace {

using namespace testing_values;
using Op = BinaryOperator;

// An operation and what it must give: a value, or an error number.
struct OpsCase {
  Op op;
  VbaValue left, right;
  // Left as {} in rows that expect an error, where it is not looked at.
  VbaValue expected;
  // Zero means the operation must succeed. Any other number must be the error raised.
  int32_t error = 0;
  // What is known of the operands beyond their run-time kinds. The same two values can widen or
  // overflow, or compare differently, depending on these flags.
  OperandFacts facts = {};
  // True makes text comparison and Like ignore case.
  bool text_compare = false;
};

// The ASSERT checks return from this helper, so the first row with the wrong kind of outcome ends
// its table. They have to come first, because the next line reads an error or a value that exists
// only in that outcome.
void expect_ops_cases(const std::vector<OpsCase>& cases) {
  const LocaleSettings settings;
  for (size_t i = 0; i < cases.size(); ++i) {
    const OpsCase& c = cases[i];
    auto result = apply_binary_operator(c.op, c.left, c.right, settings, c.facts, c.text_compare);
    // Rows of a table often share an operator, so the index tells them apart. The operator is
    // shown as its enum number.
    const std::string label = "case " + std::to_string(i) + ": " + describe_value(c.left) + " op " +
                              std::to_string(static_cast<int>(c.op)) + " " + describe_value(c.right);
    if (c.error != 0) {
      ASSERT_FALSE(result.ok()) << label << " gave " << describe_value(*result);
      EXPECT_TRUE(result.error().is_error_number(c.error)) << label;
    } else {
      ASSERT_TRUE(result.ok()) << label;
      EXPECT_TRUE(SameValue(*result, c.expected)) << label;
    }
  }
}

// Facts for two operands known to be numeric under strict integer arithmetic, where an overflow is
// error 6 instead of a wider result.
OperandFacts strict() {
  OperandFacts facts;
  facts.strict_integer = true;
  facts.left_numeric = facts.right_numeric = true;
  return facts;
}

// Without strict facts a result that does not fit moves to the next kind: 200 * 200 = 40000 passes
// 32767 and becomes a Long, and a Long overflow becomes a Double. Single and Double have no such
// step here, so 3e38 + 3e38 in Single is error 6. Plus joins two texts but adds when one side is a
// number, and Empty beside a text leaves the text as it is.
TEST(Operators, AdditionWidensOrOverflows) {
  expect_ops_cases({
      {Op::Addition, I(32767), I(1), L(32768)},
      {Op::Addition, I(32767), I(1), {}, 6, strict()},
      {Op::Addition, L(2147483647), L(1), D(2147483648.0)},
      {Op::Addition, L(2147483647), L(1), {}, 6, strict()},
      {Op::Multiplication, I(200), I(200), L(40000)},
      {Op::Subtraction, I(-32768), I(1), L(-32769)},
      {Op::Addition, B(true), B(true), I(-2)},
      {Op::Addition, E(), E(), I(0)},
      {Op::Addition, S("1"), S("2"), S("12")},
      {Op::Addition, S("1"), I(2), D(3)},
      {Op::Addition, S("a"), I(2), {}, 13},
      {Op::Addition, E(), S("x"), S("x")},
      {Op::Addition, S("x"), E(), S("x")},
      {Op::Addition, L(1), Sng(1.5f), D(2.5)},
      {Op::Addition, I(1), Sng(1.5f), Sng(2.5f)},
      {Op::Addition, Sng(3e38f), Sng(3e38f), {}, 6},
      {Op::Addition, D(1e308), D(1e308), {}, 6},
      {Op::Multiplication, I(2), D(1.5), D(3)},
  });
}

TEST(Operators, DivisionAndWholeNumberDivision) {
  // The lowest Long is spelled -2147483647 - 1 because 2147483648 does not fit an int literal.
  // Divided by -1 it no longer fits a Long and becomes a Double.
  expect_ops_cases({
      {Op::Division, I(10), I(4), D(2.5)},
      {Op::Division, I(1), I(0), {}, 11},
      {Op::Division, I(0), I(0), {}, 6},
      {Op::Division, E(), D(0), {}, 6},
      {Op::IntegerDivision, D(7.5), I(2), L(4)},
      {Op::Modulo, D(2.5), I(2), L(0)},
      {Op::Modulo, B(true), I(2), I(-1)},
      {Op::Modulo, I(-7), I(3), I(-1)},
      {Op::Modulo, I(7), I(-3), I(1)},
      {Op::IntegerDivision, I(-7), I(2), I(-3)},
      {Op::IntegerDivision, I(-32768), I(-1), L(32768)},
      {Op::IntegerDivision, L(-2147483647 - 1), L(-1), D(2147483648.0)},
      {Op::IntegerDivision, I(5), D(0.4), {}, 11},
      {Op::Modulo, D(3e9), I(2), {}, 6},
      {Op::IntegerDivision, L(10), I(3), L(3)},
      {Op::IntegerDivision, S("9"), I(2), L(4)},
      {Op::Power, I(2), I(10), D(1024)},
      {Op::Power, I(-8), D(1.0 / 3), {}, 5},
      {Op::Power, D(10), D(400), {}, 6},
      {Op::Power, I(0), I(-1), {}, 6},
  });
}

// Cur takes the value times 10000, so 1.5 * 1.5 is 15000 * 15000 / 10000 = 22500. A product's
// leftover half goes to even: 3 * 5000 / 10000 = 1.5 gives 2, and 0.5 gives 0. Times a Double the
// result is a Double, yet adding a Double or a numeric text stays Currency. The values near the
// int64 limits need integer arithmetic, as a Double cannot hold them exactly.
TEST(Operators, CurrencyIsExact) {
  expect_ops_cases({
      {Op::Multiplication, Cur(15000), Cur(15000), Cur(22500)},
      {Op::Multiplication, Cur(1), Cur(5000), Cur(0)},
      {Op::Multiplication, Cur(3), Cur(5000), Cur(2)},
      {Op::Multiplication, Cur(-3), Cur(5000), Cur(-2)},
      {Op::Multiplication, Cur(-1), Cur(5000), Cur(0)},
      {Op::Multiplication, Cur(10000), D(1.5), D(1.5)},
      {Op::Multiplication, Cur(10000), L(3), Cur(30000)},
      {Op::Multiplication, Cur(std::numeric_limits<int64_t>::max()), I(2), {}, 6},
      {Op::Addition, Cur(1), Cur(2), Cur(3)},
      {Op::Addition, S("0.1"), Cur(2000), Cur(3000)},
      {Op::Addition, E(), Cur(5), Cur(5)},
      {Op::Addition, D(0.1), Cur(0), Cur(1000)},
      {Op::Addition, Cur(std::numeric_limits<int64_t>::max()), Cur(1), {}, 6},
      {Op::Subtraction, Cur(std::numeric_limits<int64_t>::min()), Cur(1), {}, 6},
      {Op::Addition, Cur(10000), Dt(1), Dt(2)},
      {Op::Division, Cur(10000), Cur(40000), D(0.25)},
      {Op::Addition, Cur(1), S("x"), {}, 13},
  });
}

// A date plus or minus a number is a date, in either order, while the difference of two dates and
// a product are plain Doubles.
TEST(Operators, DateArithmetic) {
  expect_ops_cases({
      {Op::Addition, Dt(45000.5), I(1), Dt(45001.5)},
      {Op::Addition, I(1), Dt(45000), Dt(45001)},
      {Op::Subtraction, Dt(45000), Dt(44000), D(1000)},
      {Op::Subtraction, I(5), Dt(1), Dt(4)},
      {Op::Subtraction, Dt(5), I(1), Dt(4)},
      {Op::Addition, Dt(1e308), D(1e308), {}, 6},
      {Op::Multiplication, Dt(2), I(2), D(4)},
  });
}

// The rows fix which operand wins. An error value gives 13 even beside Null. Nothing beside Null
// gives 424 for + and &, but a comparison with Null is Null. Concatenation treats one Null as
// empty text and gives Null only when both sides are Null.
TEST(Operators, NullNothingAndErrorOperands) {
  const LocaleSettings settings;
  VbaValue collection = new_collection(settings.size_budget);
  expect_ops_cases({
      {Op::Addition, Null(), I(1), Null()},
      {Op::Concatenation, Null(), Null(), Null()},
      {Op::Equal, Null(), Null(), Null()},
      {Op::Concatenation, Null(), S("a"), S("a")},
      {Op::Concatenation, S("a"), Null(), S("a")},
      {Op::Addition, Null(), Nothing(), {}, 424},
      {Op::Equal, Null(), Nothing(), Null()},
      {Op::Equal, Nothing(), I(1), {}, 424},
      {Op::Addition, Err(5), Null(), {}, 13},
      {Op::Concatenation, Err(5), S("a"), {}, 13},
      {Op::Less, I(1), Err(5), {}, 13},
      {Op::Addition, collection, I(1), {}, 424},
      {Op::Addition, Missing(), I(1), {}, 13},
      {Op::Concatenation, I(1), D(2.5), S("12.5")},
      {Op::Concatenation, B(true), E(), S("True")},
      {Op::Concatenation, Nothing(), Null(), {}, 424},
  });
}

// Null means unknown: the result is known only if the other operand settles it, as False does for
// And and True for Or. Even then the other operand is converted, so Null Xor "abc" is error 13.
// Two Booleans give a Boolean, other kinds are combined bit by bit with True as -1: 5 Eqv 3 is Not
// (5 Xor 3) = Not 6 = -7. Fractions round first, so 2.5 Or 1 is 2 Or 1 = 3.
TEST(Operators, LogicalOperators) {
  expect_ops_cases({
      {Op::And, Null(), B(false), B(false)},
      {Op::And, Null(), B(true), Null()},
      {Op::And, I(0), Null(), B(false)},
      {Op::Or, Null(), B(true), B(true)},
      {Op::Or, Null(), I(0), Null()},
      {Op::Xor, Null(), B(true), Null()},
      {Op::Xor, Null(), S("abc"), {}, 13},
      {Op::Imp, Null(), Null(), Null()},
      {Op::And, B(true), I(5), I(5)},
      {Op::And, L(70000), I(1), L(0)},
      {Op::Or, B(true), B(false), B(true)},
      {Op::Xor, B(true), B(true), B(false)},
      {Op::Eqv, B(true), B(false), B(false)},
      {Op::Imp, B(false), B(false), B(true)},
      {Op::Imp, B(true), B(false), B(false)},
      {Op::Eqv, I(5), I(3), I(-7)},
      {Op::Or, D(2.5), I(1), L(3)},
      {Op::And, D(3e9), I(1), {}, 6},
      {Op::And, Nothing(), B(true), {}, 424},
  });
}

TEST(Operators, Comparisons) {
  // A known numeric left side: a text that reads as a number is compared as one, so 10 > "9", and
  // other text sorts after the number instead of failing.
  OperandFacts typed_integer;
  typed_integer.left_numeric = true;
  // Both sides known, a number and a text: the text must convert, so "abc" is error 13.
  OperandFacts literal_text = typed_integer;
  literal_text.right_string = true;
  OperandFacts text_vs_variant;
  text_vs_variant.right_string = true;
  // A known Boolean left side converts the text to Boolean, so "true" matches in any case and "x"
  // is error 13. Without this fact True equals only the spelling "True".
  OperandFacts static_boolean;
  static_boolean.left_boolean = true;
  // A Single against a Double is compared in Single precision, so 0.1 matches, while 0.1f already
  // widened to a Double does not. The two Currency values next to the int64 limit would be equal
  // if they were compared as Doubles.
  expect_ops_cases({
      {Op::Less, S("a"), S("B"), B(false)},
      {Op::Less, S("a"), S("B"), B(true), 0, {}, true},
      {Op::Equal, S("Straße"), S("STRASSE"), B(true), 0, {}, true},
      {Op::Less, S("10"), S("9"), B(true)},
      {Op::Equal, I(5), S("5"), B(true), 0, literal_text},
      {Op::Equal, I(5), S("abc"), {}, 13, literal_text},
      {Op::Less, I(5), S("abc"), B(true), 0, typed_integer},
      {Op::Less, I(5), S("abc"), B(true)},
      {Op::Less, I(10), S("9"), B(true), 0, text_vs_variant},
      {Op::Greater, I(10), S("9"), B(true), 0, typed_integer},
      {Op::Equal, B(true), S("True"), B(true)},
      {Op::Equal, B(true), S("true"), B(false)},
      {Op::Less, B(true), S("False"), B(true)},
      {Op::Equal, B(true), S("true"), B(true), 0, static_boolean},
      {Op::Greater, B(true), S("False"), B(true), 0, static_boolean},
      {Op::Equal, B(true), S("x"), {}, 13, static_boolean},
      {Op::Equal, S(""), E(), B(true)},
      {Op::Less, E(), S("a"), B(true)},
      {Op::Greater, S("a"), Dt(1), B(true)},
      {Op::Equal, Sng(0.1f), D(0.1), B(true)},
      {Op::Equal, D(0.1), Sng(0.1f), B(true)},
      {Op::Equal, D(0.1), D(0.1f), B(false)},
      {Op::Less, Cur(std::numeric_limits<int64_t>::max() - 1), Cur(std::numeric_limits<int64_t>::max()), B(true)},
      {Op::Equal, I(1), D(1), B(true)},
      {Op::Equal, E(), I(0), B(true)},
      {Op::Equal, B(true), I(-1), B(true)},
      {Op::Less, D(std::nan("")), I(1), {}, 13},
      {Op::GreaterEqual, Dt(2), I(2), B(true)},
      {Op::NotEqual, S("a"), S("a"), B(false)},
      {Op::LessEqual, S("a"), S("a"), B(true)},
      {Op::Equal, I(1), S("1"), B(false)},
  });
}

// Identity goes by the fields that name the object. Class instances match although their third
// field differs, form controls match across letter case and control type, but user forms with a
// different second field do not. A controls collection is not even the same as itself, and a
// non-object on either side is error 424.
TEST(Operators, IsComparesObjectReferences) {
  const LocaleSettings settings;
  VbaValue collection = new_collection(settings.size_budget);
  VbaValue controls = VbaValue::form_controls({1, std::nullopt, std::nullopt});
  expect_ops_cases({
      {Op::Is, collection, collection, B(true)},
      {Op::Is, collection, new_collection(settings.size_budget), B(false)},
      {Op::Is, controls, controls, B(false)},
      {Op::Is, I(5), Nothing(), {}, 424},
      {Op::Is, Nothing(), I(5), {}, 424},
      {Op::Is, Nothing(), Nothing(), B(true)},
      {Op::Is, collection, Nothing(), B(false)},
      {Op::Is, VbaValue::host_object(3), VbaValue::host_object(3), B(true)},
      {Op::Is, VbaValue::class_instance({1, 7, std::nullopt}), VbaValue::class_instance({1, 7, 2}), B(true)},
      {Op::Is, VbaValue::form_control({1, std::nullopt, "OK", FormControlType::Label}),
       VbaValue::form_control({1, std::nullopt, "ok", FormControlType::TextBox}), B(true)},
      {Op::Is, VbaValue::user_form({1, 2}), VbaValue::user_form({1, std::nullopt}), B(false)},
  });
}

// An unclosed bracket in the pattern comes back as error 93 through the operator.
TEST(Operators, LikeGoesToTheMatcher) {
  expect_ops_cases({
      {Op::Like, S("abc"), S("a*"), B(true)},
      {Op::Like, S("ABC"), S("a*"), B(true), 0, {}, true},
      {Op::Like, S("ab"), S("a["), {}, 93},
  });
}

// Not works on bits, so Not 2.5 rounds to 2 and gives -3, and text gives a Long. Negating the
// lowest Integer or Long widens, but the lowest Currency has nowhere to go and is error 6, while
// unary plus leaves it alone.
TEST(Operators, UnaryOperators) {
  const LocaleSettings settings;
  struct Unary {
    UnaryOperator op;
    VbaValue operand;
    VbaValue expected;
    int32_t error = 0;
  };
  const Unary cases[] = {
      {UnaryOperator::Not, Null(), Null()},
      {UnaryOperator::Not, S("5"), L(-6)},
      {UnaryOperator::Not, B(true), B(false)},
      {UnaryOperator::Not, I(0), I(-1)},
      {UnaryOperator::Not, E(), I(-1)},
      {UnaryOperator::Not, D(2.5), L(-3)},
      {UnaryOperator::Not, Nothing(), {}, 424},
      {UnaryOperator::Not, Err(1), {}, 13},
      {UnaryOperator::Negate, I(-32768), L(32768)},
      {UnaryOperator::Negate, L(-2147483647 - 1), D(2147483648.0)},
      {UnaryOperator::Negate, B(true), I(1)},
      {UnaryOperator::Plus, S("5"), D(5)},
      {UnaryOperator::Negate, Dt(2.5), Dt(-2.5)},
      {UnaryOperator::Negate, Cur(15000), Cur(-15000)},
      {UnaryOperator::Negate, Cur(std::numeric_limits<int64_t>::min()), {}, 6},
      {UnaryOperator::Plus, Cur(std::numeric_limits<int64_t>::min()), Cur(std::numeric_limits<int64_t>::min())},
      {UnaryOperator::Negate, Sng(1.5f), Sng(-1.5f)},
      {UnaryOperator::Negate, E(), I(0)},
      {UnaryOperator::Negate, Null(), Null()},
      {UnaryOperator::Negate, S("x"), {}, 13},
  };
  for (const Unary& c : cases) {
    auto result = apply_unary_operator(c.op, c.operand, settings);
    if (c.error != 0) {
      ASSERT_FALSE(result.ok()) << describe_value(c.operand);
      EXPECT_TRUE(result.error().is_error_number(c.error));
    } else {
      ASSERT_TRUE(result.ok()) << describe_value(c.operand);
      EXPECT_TRUE(SameValue(*result, c.expected)) << describe_value(c.operand);
    }
  }
}

TEST(Operators, ConcatenationChargesTheSizeBudget) {
  LocaleSettings settings;
  settings.size_budget = SizeBudget(1000);
  // Built without the budget, so its 600 bytes are not counted. Only results of the operator are.
  VbaValue text = S(std::string(600, 'x'));
  auto first = apply_binary_operator(Op::Concatenation, text, S("y"), settings, {}, false);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(settings.size_budget.used(), 601u);
  // Needs 1202 bytes against a limit of 1000. The refused result must leave no charge behind, or
  // the last check would not reach zero.
  auto second = apply_binary_operator(Op::Concatenation, *first, *first, settings, {}, false);
  ASSERT_FALSE(second.ok());
  EXPECT_TRUE(second.error().is_error_number(7));
  auto plus = apply_binary_operator(Op::Addition, *first, S("z"), settings, {}, false);
  EXPECT_TRUE(plus.error().is_error_number(7)) << "+ of texts concatenates and charges too";
  first = VbaValue();
  EXPECT_EQ(settings.size_budget.used(), 0u) << "a dropped text gives its bytes back";
}

TEST(Operators, DoublingATextInALoopStopsWithOutOfMemory) {
  LocaleSettings settings;
  settings.size_budget = SizeBudget(1 << 20);
  VbaValue text = S("ab");
  // Round n makes 2^(n+2) bytes, and the old text is still charged while the new one is built. At
  // round 18 the 2^19 bytes held plus 2^20 more pass the limit, so 40 rounds are more than enough.
  for (int round = 0; round < 40; ++round) {
    auto next = apply_binary_operator(Op::Concatenation, text, text, settings, {}, false);
    if (!next.ok()) {
      EXPECT_TRUE(next.error().is_error_number(7));
      EXPECT_LE(text.text().size(), size_t{1} << 20);
      return;
    }
    text = *next;
  }
  FAIL() << "the budget never ran out";
}

}  // namespace
}  // namespace slides::vba
