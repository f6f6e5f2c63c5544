/*
 * Checks how text and runtime values turn into numbers, truth values, Currency amounts and the
 * contents of typed slots, and which error number comes back when they cannot. The larger tests
 * walk a table whose rows hold an input and either the expected value or the expected error, and
 * print the input when a row fails. The separators used for reading text come from a
 * LocaleSettings passed to the coercions. The error numbers are the familiar VBA ones: 6 for
 * overflow, 13 for a type mismatch, 91 for Nothing, 94 for Null and 424 where an object does not
 * fit or is required.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

#include "runtime_test_support.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/collection.h"

namespace slides::vba {
namespace {

using namespace testing_values;

// A number read from text, or the error number that reading gives.
struct NumberCase {
  std::string text;
  // The literal's type picks the branch: 13 is stored as an error number, while 13.0 would be the
  // value thirteen. A whole-number result therefore needs its decimal point.
  std::variant<double, int32_t> expected;
};

// A failed ASSERT leaves only this helper, so the remaining rows of that table are skipped while
// the calling test goes on with its next table.
void expect_number_cases(const std::vector<NumberCase>& cases, const LocaleSettings& settings) {
  for (const NumberCase& c : cases) {
    auto result = parse_number_text(c.text, settings);
    if (std::holds_alternative<double>(c.expected)) {
      ASSERT_TRUE(result.ok()) << "'" << c.text << "' gave error " << result.error().number;
      // The comparison is exact, so "-1.5e-3" must give the very Double that the literal -0.0015
      // gives.
      EXPECT_EQ(*result, std::get<double>(c.expected)) << "'" << c.text << "'";
    } else {
      ASSERT_FALSE(result.ok()) << "'" << c.text << "' read as " << *result;
      EXPECT_EQ(result.error().number, std::get<int32_t>(c.expected)) << "'" << c.text << "'";
    }
  }
}

// A number takes one sign at most: leading, trailing or a pair of parentheses, so "(-5)" and
// "-(5)" fail. Each pair flips the sign, which is why "((5))" is 5 again. Thousands separators are
// dropped without a look at the grouping, so "1,5" is 15. A bare "&" means octal: "&17" is 1*8+7 =
// 15 and "&18" fails on the 8. Hexadecimal is read unsigned, so "&HFFFFFFFF" is 4294967295 and not
// -1. Too large a number is error 6, but too small a one becomes 0.
TEST(Coercions, ReadingNumbersFromText) {
  expect_number_cases(
      {
          {" 12 ", 12.0},           {"", 13},          {"   ", 13},          {"1 2", 13},
          {"(5)", -5.0},            {"5-", -5.0},      {"5+", 5.0},         {"(&H10)", -16.0},
          {"-(5)", 13},             {"(-5)", 13},      {"()", 13},          {"(1e)", 13},
          {"(&H1E)", 13},           {"&H1F", 31.0},    {"&hff", 255.0},     {"&O17", 15.0},
          {"&17", 15.0},            {"&H", 13},        {"&", 13},           {"&H1G", 13},
          {"&HFFFFFFFF", 4294967295.0}, {"&HFFFF", 65535.0}, {"&18", 13},  {"1D3", 1000.0},
          {"1d3", 1000.0},          {"e5", 13},        {"1e", 13},          {".5", 0.5},
          {"5.", 5.0},              {"1,234.5", 1234.5}, {"1,5", 15.0},     {"$5", 13},
          {"-1.5e-3", -0.0015},     {"+7", 7.0},       {"\t8\n", 8.0},      {"1e400", 6},
          {"1e-400", 0.0},          {"((5))", 5.0},    {"5 -", -5.0},       {"1.2.3", 13},
          {"\u00a012\u3000", 12.0}, {"１２", 13},      {"--5", 13},         {"5e+2", 500.0},
      },
      LocaleSettings{});
}

// The same characters change meaning with the settings: "1,5" is 1.5 here but 15 under the default
// separators, and "2.000" is 2000.
TEST(Coercions, ReadingNumbersWithTheRunsSeparators) {
  LocaleSettings european;
  european.decimal_separator = U',';
  european.thousands_separator = U'.';
  expect_number_cases({{"1.234,5", 1234.5}, {"1,5", 1.5}, {"2.000", 2000.0}}, european);

  LocaleSettings same;  // a separator that is both is dropped as a thousands separator
  same.decimal_separator = U',';
  same.thousands_separator = U',';
  expect_number_cases({{"1,5", 15.0}}, same);

  // This separator takes two bytes in UTF-8, so it has to be matched as a whole character. Inside
  // the number it is dropped as a separator, while at the ends of a text the same character is
  // trimmed as a blank.
  LocaleSettings non_ascii;
  non_ascii.thousands_separator = U'\u00a0';
  expect_number_cases({{"1\u00a0000", 1000.0}}, non_ascii);
}

// One stack frame per parenthesis could exhaust the stack at this depth. The number of pairs is
// even, so the sign flips cancel and the result is +5.
TEST(Coercions, DeeplyNestedParenthesesDoNotRecurse) {
  std::string text = std::string(200000, '(') + "5" + std::string(200000, ')');
  auto result = parse_number_text(text, LocaleSettings{});
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(*result, 5.0);
}

// Rounding comes before the range check. 2147483647.5 lies between ...647 and ...648, goes to the
// even ...648 and overflows, while -2147483648.5 goes to the even -2147483648 and still fits. Cur
// takes ten-thousandths, so Cur(25000) is 2.5 and rounds to 2.
TEST(Coercions, WholeNumbersRoundHalfToEvenAndOverflow) {
  const LocaleSettings settings;
  struct Case {
    VbaValue value;
    int64_t expected;  // or an error number when `error` is set
    bool error = false;
  };
  const Case longs[] = {
      {D(2.5), 2},          {D(3.5), 4},           {D(-2.5), -2},         {D(-3.5), -4},
      {D(0.5), 0},          {D(1.5), 2},           {D(2147483647.5), 6, true},
      {D(-2147483648.5), -2147483648},             {D(std::nan("")), 6, true},
      {D(INFINITY), 6, true}, {S("2.5"), 2},       {B(true), -1},         {E(), 0},
      {Cur(25000), 2},      {Null(), 13, true},    {Nothing(), 91, true}, {Missing(), 13, true},
      {Err(5), 13, true},   {S("x"), 13, true},    {Dt(1.5), 2},
  };
  for (const Case& c : longs) {
    auto result = coerce_to_long(c.value, settings);
    if (c.error) {
      ASSERT_FALSE(result.ok()) << describe_value(c.value);
      EXPECT_EQ(result.error().number, c.expected) << describe_value(c.value);
    } else {
      ASSERT_TRUE(result.ok()) << describe_value(c.value);
      EXPECT_EQ(*result, c.expected) << describe_value(c.value);
    }
  }
  // The same order of steps at the Integer limits: 32767.5 rounds to the even 32768, which is out
  // of range, while -32768.5 rounds to -32768, which is the lowest Integer.
  EXPECT_EQ(coerce_to_integer(D(32767.5), settings).error().number, 6);
  EXPECT_EQ(*coerce_to_integer(D(-32768.5), settings), -32768);
  EXPECT_EQ(*coerce_to_integer(D(32766.5), settings), 32766);
  EXPECT_EQ(coerce_to_integer(L(40000), settings).error().number, 6);
}

// A live object, whether a collection or a host object, gives 424, whereas Nothing gives 91. The
// two must stay apart, and Null is a mismatch rather than False.
TEST(Coercions, ObjectsHaveNoNumber) {
  const LocaleSettings settings;
  VbaValue collection = new_collection(settings.size_budget);
  EXPECT_EQ(coerce_to_double(collection, settings).error().number, 424);
  EXPECT_EQ(coerce_to_double(VbaValue::host_object(3), settings).error().number, 424);
  EXPECT_EQ(coerce_to_double(Nothing(), settings).error().number, 91);
  EXPECT_EQ(coerce_to_boolean(Null(), settings).error().number, 13);
  EXPECT_EQ(coerce_to_boolean(Nothing(), settings).error().number, 91);
}

// A Currency is a whole count of ten-thousandths. "1.23455" is 12345.5 of them, a tie that goes to
// the even 12346, and "1.23445" goes to 12344. In "1.234450001" the far digit breaks the tie,
// giving 12345, so digits past the fifth place may not be ignored. The largest amount is the
// largest int64_t count, and "922337203685477.58074" still rounds down to it.
TEST(Coercions, CurrencyIsReadExactlyAndRoundedHalfToEven) {
  const LocaleSettings settings;
  struct Case {
    VbaValue value;
    int64_t count;  // or an error number when `error` is set
    bool error = false;
  };
  const Case cases[] = {
      {S("1.23455"), 12346},
      {S("1.23445"), 12344},
      {S("1.234450001"), 12345},
      {S("1.23465"), 12346},
      {S("922337203685477.5807"), std::numeric_limits<int64_t>::max()},
      {S("922337203685477.5808"), 6, true},
      {S("-922337203685477.5808"), std::numeric_limits<int64_t>::min()},
      {S("-922337203685477.5809"), 6, true},
      {S("922337203685477.58074"), std::numeric_limits<int64_t>::max()},
      {S("99999999999999999999999999"), 6, true},
      {S("(5)"), -50000},
      {S("5-"), -50000},
      {S("1.5E3"), 15000000},
      {S("&H10"), 160000},
      {S("1,000.25"), 10002500},
      {S("+.5"), 5000},
      {S("0.00005"), 0},
      {S("0.00015"), 2},
      {S("x"), 13, true},
      {D(0.5), 5000},
      {D(0.1), 1000},
      {D(1e300), 6, true},
      {D(-922337203685477.5), -9223372036854775000},
      {D(922337203685477.5807), 6, true},  // the nearest Double is 922337203685477.625
      {D(0.00005), 1},  // slightly above the tie in binary
      {D(0.00015000000000000001), 2},
      {D(5e-324), 0},
      {B(true), -10000},
      {L(-7), -70000},
      {I(3), 30000},
      {Null(), 13, true},
  };
  for (const Case& c : cases) {
    auto result = coerce_to_currency(c.value, settings);
    if (c.error) {
      ASSERT_FALSE(result.ok()) << describe_value(c.value);
      EXPECT_EQ(result.error().number, c.count) << describe_value(c.value);
    } else {
      ASSERT_TRUE(result.ok()) << describe_value(c.value) << " gave error " << result.error().number;
      EXPECT_EQ(result->count, c.count) << describe_value(c.value);
    }
  }
}

// Multiplying by 10000 in floating point could round a near tie onto the tie itself. 0.00035 would
// then be 3.5 and go to 4, but its binary value lies just below, so the count is 3.
TEST(Coercions, DoubleToCurrencyIsExactFromTheBinaryValue) {
  // Decimal ties are not ties in binary: 2.00005 lies below its text, 1.00005 above it.
  EXPECT_EQ(double_to_currency(2.00005)->count, 20000);
  EXPECT_EQ(double_to_currency(1.00005)->count, 10001);
  EXPECT_EQ(double_to_currency(0.00035)->count, 3);
  EXPECT_EQ(double_to_currency(-0.00025)->count, -3);
  // Binary ties round half to even.
  EXPECT_EQ(double_to_currency(0.03125)->count, 312);
  // 0.03125 * 10000 is exactly 312.5 and goes down to 312, while 0.09375 * 10000 is exactly 937.5
  // and goes up to 938.
  EXPECT_EQ(double_to_currency(0.09375)->count, 938);
  EXPECT_EQ(double_to_currency(-0.03125)->count, -312);
  EXPECT_EQ(double_to_currency(0x1p40)->count, (int64_t{1} << 40) * 10000);
  // 2^50 * 10000 is about 1.13e19, above the int64_t limit of about 9.22e18. 2^40 * 10000 is about
  // 1.1e16 and fits.
  EXPECT_EQ(double_to_currency(0x1p50).error().number, 6);
  EXPECT_EQ(double_to_currency(std::nan("")).error().number, 6);
  EXPECT_EQ(double_to_currency(-INFINITY).error().number, 6);
}

// The words true and false are taken in any of the tested cases and with blanks around them; other
// text must read as a number, and nonzero is True. "0.1" is True, so the number is not rounded to
// a whole one first.
TEST(Coercions, TruthValuesFromText) {
  const LocaleSettings settings;
  const std::pair<std::string, std::variant<bool, int32_t>> cases[] = {
      {" TRUE ", true}, {"false", false}, {"False", false}, {"0", false}, {"0.1", true},
      {"-1", true},     {"yes", 13},      {"", 13},         {"&H0", false},
  };
  for (const auto& [text, expected] : cases) {
    auto result = coerce_to_boolean(S(text), settings);
    if (std::holds_alternative<bool>(expected)) {
      ASSERT_TRUE(result.ok()) << text;
      EXPECT_EQ(*result, std::get<bool>(expected)) << text;
    } else {
      ASSERT_FALSE(result.ok()) << text;
      EXPECT_EQ(result.error().number, std::get<int32_t>(expected)) << text;
    }
  }
  // NaN does not equal zero, so it counts as True instead of raising an error.
  EXPECT_TRUE(*coerce_to_boolean(D(std::nan("")), settings));
}

TEST(Coercions, ConvertingADoubleToARankWidensOrOverflows) {
  EXPECT_TRUE(SameValue(*convert_double_to_kind(NumericRank::Integer, 40000), L(40000)));
  EXPECT_TRUE(SameValue(*convert_double_to_kind(NumericRank::Integer, 3000000000.0), D(3000000000.0)));
  EXPECT_TRUE(SameValue(*convert_double_to_kind(NumericRank::Integer, -32768), I(-32768)));
  EXPECT_TRUE(SameValue(*convert_double_to_kind(NumericRank::Integer, 7.9), I(7)));
  // Written as a subtraction because 2147483648 does not fit an int literal.
  EXPECT_TRUE(SameValue(*convert_double_to_kind(NumericRank::Long, -2147483648.0), L(-2147483647 - 1)));
  EXPECT_TRUE(SameValue(*convert_double_to_kind(NumericRank::Long, 2147483648.0), D(2147483648.0)));
  EXPECT_TRUE(SameValue(*convert_double_to_kind(NumericRank::Currency, 1.5), Cur(15000)));
  EXPECT_TRUE(SameValue(*convert_double_to_kind(NumericRank::Single, 0.1), Sng(0.1f)));
  // This Double lies slightly above the largest float but rounds to it, so a plain comparison
  // against that limit would wrongly refuse it.
  EXPECT_TRUE(SameValue(*convert_double_to_kind(NumericRank::Single, 3.4028235e38), Sng(3.4028235e38f)));
  EXPECT_EQ(convert_double_to_kind(NumericRank::Single, 1e39).error().number, 6);
  EXPECT_EQ(convert_double_to_kind(NumericRank::Double, NAN).error().number, 6);
  EXPECT_EQ(convert_double_to_kind(NumericRank::Integer, INFINITY).error().number, 6);
}

// The slot's kind decides the error. A collection stored into a Long is 13, although
// coerce_to_double gives 424 for it, and 424 is kept for a non-object going into an Object slot.
// Null is refused by String with 94 but kept as it is by Variant.
TEST(Coercions, StoringIntoTypedSlots) {
  const LocaleSettings settings;
  VbaValue collection = new_collection(settings.size_budget);
  struct Case {
    ElementKind kind;
    VbaValue value;
    VbaValue expected;
    // Zero means that the store must succeed and that `expected` is compared.
    int32_t error = 0;
  };
  const Case cases[] = {
      {ElementKind::Date, S("12"), Dt(12)},
      {ElementKind::Date, S("2024-01-01"), {}, 13},
      {ElementKind::Long, collection, {}, 13},
      {ElementKind::Object, L(5), {}, 424},
      {ElementKind::Object, collection, collection},
      {ElementKind::Object, Nothing(), Nothing()},
      {ElementKind::String, S("x"), S("x")},
      {ElementKind::String, D(1.5), S("1.5")},
      {ElementKind::String, Null(), {}, 94},
      {ElementKind::Long, S("12"), L(12)},
      {ElementKind::Integer, D(40000), {}, 6},
      {ElementKind::Single, D(1e39), {}, 6},
      {ElementKind::Single, D(1.5), Sng(1.5f)},
      {ElementKind::Currency, S("1.23455"), Cur(12346)},
      {ElementKind::Boolean, S("true"), B(true)},
      {ElementKind::Boolean, L(0), B(false)},
      {ElementKind::Double, E(), D(0)},
      {ElementKind::Variant, Null(), Null()},
  };
  for (const Case& c : cases) {
    auto result = coerce_to_element_kind(c.kind, c.value, settings);
    if (c.error != 0) {
      ASSERT_FALSE(result.ok()) << describe_value(c.value);
      EXPECT_TRUE(result.error().is_error_number(c.error)) << describe_value(c.value);
    } else {
      ASSERT_TRUE(result.ok()) << describe_value(c.value);
      EXPECT_TRUE(SameValue(*result, c.expected));
    }
  }
  // Missing stands outside the table because it ends in a fault, not in an error number that a row
  // could name.
  auto missing = coerce_to_element_kind(ElementKind::String, Missing(), settings);
  ASSERT_FALSE(missing.ok());
  EXPECT_TRUE(missing.error().is_fault());
}

}  // namespace
}  // namespace slides::vba
