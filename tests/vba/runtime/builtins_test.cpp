// The builtin dispatcher, the inspection and conversion builtins, Environ and the
// built-in constants.
#include <gtest/gtest.h>

#include <cmath>

#include "builtins_test_support.h"
#include "runtime_test_support.h"
#include "vba/runtime/builtins.h"
#include "vba/runtime/regexp.h"

namespace slides::vba {
namespace {

using namespace testing_values;

// Flattening the result to text lets one table mix values, error numbers and faults. Text
// comparison is fixed to Binary, so no case here depends on the compare mode.
std::string call(std::string_view name, Args args, const LocaleSettings& locale = LocaleSettings()) {
  return outcome(dispatch_builtin(name, args, locale, CompareMode::Binary));
}

// The expected text comes from is() for a value, from error() for a numbered error, or is written
// out for a fault. Since is() appends the kind, a right number of the wrong type fails.
struct Case {
  const char* name;
  Args args;
  std::string expected;
};

// A failed row is reported by its builtin name and the remaining rows still run.
void expect_cases(const std::vector<Case>& cases, const LocaleSettings& locale = LocaleSettings()) {
  for (const Case& c : cases) EXPECT_EQ(call(c.name, c.args, locale), c.expected) << c.name;
}

// The dollar sign comes off only for certain names. "str$" becomes "str"; "hex$" keeps its sign
// and is still dispatched below; "abs$" also keeps it and is unknown.
TEST(BuiltinDispatch, DollarNamesAndFamilies) {
  EXPECT_EQ(strip_dollar_suffix("str$"), "str");
  EXPECT_EQ(strip_dollar_suffix("hex$"), "hex$");
  EXPECT_EQ(strip_dollar_suffix("abs$"), "abs$");
  EXPECT_EQ(strip_dollar_suffix("$"), "$");
  EXPECT_TRUE(is_dispatched_builtin("lcase$"));
  EXPECT_TRUE(is_dispatched_builtin("format$"));
  EXPECT_TRUE(is_dispatched_builtin("ubound"));
  EXPECT_FALSE(is_dispatched_builtin("abs$"));
  EXPECT_FALSE(is_dispatched_builtin("now"));
  EXPECT_FALSE(is_dispatched_builtin("Left"));
  // The last two rows fix an order: foo(1) is an unknown procedure, but foo(Null) gives error 94,
  // so the Null check comes before the name is looked up. A wrong number of arguments is a fault
  // that states the expected and the actual count.
  expect_cases({
      {"str$", {I(1)}, is(S(" 1"))},
      {"lcase$", {S("AB")}, is(S("ab"))},
      {"error$", {I(5)}, is(S("Invalid procedure call or argument"))},
      {"abs$", {I(1)}, "unknown-procedure: abs$"},
      {"hex$", {I(255)}, is(S("FF"))},
      {"format$", {D(1.5), S("0.00")}, is(S("1.50"))},
      {"isempty", {}, "argument-count: isempty expects 1, got 0"},
      {"isempty", {I(1), I(2)}, "argument-count: isempty expects 1, got 2"},
      {"ubound", {array_of({}), I(1), I(2)}, "argument-count: ubound expects 1 or 2, got 3"},
      {"foo", {I(1)}, "unknown-procedure: foo"},
      {"foo", {Null()}, error(94)},
  });
}

TEST(BuiltinDispatch, BoundsOfArrays) {
  ArrayValue grid;
  grid.bounds = std::vector<ArrayBound>{{1, 2}, {0, 3}};
  // The element count has to match the bounds set by hand: 2 * 4 = 8.
  grid.elements.resize(8);
  const VbaValue two = VbaValue::from_array(grid);
  ArrayValue dynamic;
  // Without a second argument the first dimension is meant. Dimensions 0 and 3 are out of range
  // (9), a value that is no array is a type mismatch (13), an array without bounds gives 9, and an
  // empty but dimensioned one answers -1.
  expect_cases({
      {"lbound", {two}, is(L(1))},
      {"ubound", {two, I(2)}, is(L(3))},
      {"ubound", {two, I(3)}, error(9)},
      {"ubound", {two, I(0)}, error(9)},
      {"ubound", {two, S("x")}, error(13)},
      {"ubound", {I(1)}, error(13)},
      {"ubound", {VbaValue::from_array(dynamic)}, error(9)},
      {"ubound", {array_of({})}, is(L(-1))},
  });
}

TEST(BuiltinDispatch, Inspection) {
  ArrayValue records;
  // Bounds 0 to -1 leave the array without elements, so "Point" in the faults below can only come
  // from record_type.
  records.record_type = RecordType{"Point", VbaValue::from_record(RecordValue{})};
  records.bounds = std::vector<ArrayBound>{{0, -1}};
  const VbaValue record_array = VbaValue::from_array(records);
  // Some answers are easy to break: a Date is not numeric while Empty, a Boolean and a record are,
  // and a missing argument is error 13 for isnumeric but True for iserror. Array types add 8192 to
  // the element type, so Long gives 8192 + 3 = 8195 and Variant 8192 + 12 = 8204. Error 9999 has
  // no message of its own and gets the general one.
  expect_cases({
      {"isnumeric", {S("12")}, is(B(true))},
      {"isnumeric", {S("12a")}, is(B(false))},
      {"isnumeric", {E()}, is(B(true))},
      {"isnumeric", {Null()}, is(B(false))},
      {"isnumeric", {Dt(36526)}, is(B(false))},
      {"isnumeric", {B(true)}, is(B(true))},
      {"isnumeric", {Missing()}, error(13)},
      {"isnumeric", {Nothing()}, is(B(false))},
      {"isnumeric", {VbaValue::from_record(RecordValue{})}, is(B(true))},
      {"iserror", {Err(5)}, is(B(true))},
      {"iserror", {Missing()}, is(B(true))},
      {"ismissing", {Missing()}, is(B(true))},
      {"isobject", {Nothing()}, is(B(true))},
      {"isobject", {I(1)}, is(B(false))},
      {"isdate", {S("1/2/2020")}, is(B(true))},
      {"isdate", {S("January 5, 2020")}, is(B(false))},
      {"isdate", {Dt(1)}, is(B(true))},
      {"isdate", {D(1)}, is(B(false))},
      {"isarray", {record_array}, is(B(true))},
      {"vartype", {Err(5)}, is(L(10))},
      {"vartype", {array_of({}, ElementKind::Long)}, is(L(8195))},
      {"vartype", {array_of({})}, is(L(8204))},
      {"vartype", {VbaValue::from_record(RecordValue{})}, is(L(36))},
      {"vartype", {Cur(1)}, is(L(6))},
      {"vartype", {record_array}, "language-feature-pending: vartype-of-user-type-array: Point()"},
      {"typename", {record_array}, "language-feature-pending: typename-of-user-type-array: Point()"},
      {"typename", {Err(5)}, is(S("Error"))},
      {"typename", {array_of({})}, is(S("Variant()"))},
      {"typename", {Sng(1)}, is(S("Single"))},
      {"typename", {Nothing()}, is(S("Nothing"))},
      {"cvar", {Null()}, is(Null())},
      {"cverr", {I(5)}, is(Err(5))},
      {"cverr", {S("x")}, error(13)},
      {"error", {I(0)}, is(S(""))},
      {"error", {L(9999)}, is(S("Application-defined or object-defined error"))},
      {"error", {S("x")}, error(13)},
      {"error", {I(13)}, is(S("Type mismatch"))},
  });
  EXPECT_EQ(type_name_of(create_regexp()), "RegExp");
}

TEST(ConversionBuiltins, IntegersRoundHalfToEven) {
  // Ties go to the even neighbour, and rounding precedes the range check, so 32767.5 becomes 32768
  // and overflows. Hex text is read as a bit pattern: &HFFFF is -1 as 16 bits, &HFFFFFFFF is -1 as
  // 32 bits and so fits an Integer, but &H10000 is 65536 and does not. "&17" is octal, 8 + 7 = 15.
  // Currency is scaled by 10000, so 1.23455 is 12345.5 and rounds to 12346.
  expect_cases({
      {"cint", {D(2.5)}, is(I(2))},
      {"cint", {D(3.5)}, is(I(4))},
      {"cint", {D(32767.5)}, error(6)},
      {"cint", {S("&HFFFF")}, is(I(-1))},
      {"cint", {S("&H10000")}, error(6)},
      {"cint", {S("&17")}, is(I(15))},
      {"cint", {S(" &h7FFF ")}, is(I(32767))},
      {"cint", {S("&HFFFFFFFF")}, is(I(-1))},
      {"clng", {S("&HFFFFFFFF")}, is(L(-1))},
      {"clng", {S("&H100000000")}, error(6)},
      {"clng", {D(2147483647.5)}, error(6)},
      {"clng", {Null()}, error(94)},
      {"abs", {Null()}, error(94)},
      {"cvar", {Null()}, is(Null())},
      {"csng", {D(1e300)}, error(6)},
      {"csng", {D(0.1)}, is(Sng(0.1f))},
      {"cdbl", {S("1,5")}, is(D(15))},
      {"ccur", {S("1.23455")}, is(Cur(12346))},
      {"cstr", {D(0.5)}, is(S("0.5"))},
      {"cstr", {Null()}, error(94)},
  });
}

TEST(ConversionBuiltins, BooleansAndDates) {
  // NaN counts as True because it is not equal to zero. "1/2/2020" is read month first, giving
  // serial 43832 for January 2. -657434 is the lowest date accepted, and half a day earlier
  // overflows.
  expect_cases({
      {"cbool", {S("FaLsE")}, is(B(false))},
      {"cbool", {S("0.0")}, is(B(false))},
      {"cbool", {E()}, is(B(false))},
      {"cbool", {D(std::nan(""))}, is(B(true))},
      {"cbool", {S("yes")}, error(13)},
      {"cdate", {S("36526")}, is(Dt(36526))},
      {"cdate", {S("1.50")}, error(13)},
      {"cdate", {S("13.05")}, error(13)},
      {"cdate", {S("1.5")}, is(Dt(1.5))},
      {"cdate", {S("1/2/2020")}, is(Dt(43832))},
      {"cdate", {S("abc")}, error(13)},
      {"cdate", {L(3000000)}, error(6)},
      {"cdate", {L(-657434)}, is(Dt(-657434))},
      {"cdate", {D(-657434.5)}, error(6)},
      {"cdate", {Dt(5.5)}, is(Dt(5.5))},
  });
  EXPECT_EQ(numeric_date_text(" 36526 "), 36526);
  EXPECT_EQ(numeric_date_text("+1.5e2"), 150);
  EXPECT_EQ(numeric_date_text("+.5"), 0.5);
  EXPECT_FALSE(numeric_date_text("1.+5"));
  EXPECT_FALSE(numeric_date_text("+-5"));
  // Text that could be an hour and a two-digit minute is not taken as a number, so "23.59" gives
  // nothing. 24 is no hour and 60 is no minute, so "24.59" and "12.60" are read as numbers.
  EXPECT_FALSE(numeric_date_text("23.59"));
  EXPECT_EQ(numeric_date_text("24.59"), 24.59);
  EXPECT_EQ(numeric_date_text("12.60"), 12.6);
  EXPECT_FALSE(numeric_date_text("1e"));
  EXPECT_FALSE(numeric_date_text("3000000"));
  EXPECT_FALSE(numeric_date_text(""));
  // A prefix needs at least one digit of its base: "&H" and "&" have none, and 8 is not octal. A
  // number is never treated as a literal, even if it could be one.
  EXPECT_FALSE(hex_octal_literal_value(S("&H")));
  EXPECT_FALSE(hex_octal_literal_value(S("&")));
  EXPECT_FALSE(hex_octal_literal_value(S("&8")));
  EXPECT_FALSE(hex_octal_literal_value(L(5)));
  EXPECT_EQ(hex_octal_literal_value(S("&o17")), 15u);
}

TEST(ConversionBuiltins, StrAndNumbers) {
  LocaleSettings comma;
  comma.decimal_separator = U',';
  // Str keeps a blank where a minus would stand and drops the zero before the point, but Booleans
  // and dates get no blank. Abs(-32768) widens to Long, since 32768 is no Integer; the lowest
  // Currency has no positive counterpart and overflows. Int rounds down and Fix towards zero:
  // Currency -15000 is -1.5, giving -2 and -1. Abs turns a Date into a Double, while Int and Fix
  // keep it a Date.
  expect_cases({
      {"str", {I(5)}, is(S(" 5"))},
      {"str", {I(-5)}, is(S("-5"))},
      {"str", {D(0.5)}, is(S(" .5"))},
      {"str", {D(-0.25)}, is(S("-.25"))},
      {"str", {E()}, is(S(" 0"))},
      {"str", {B(true)}, is(S("True"))},
      {"str", {S("1e3")}, is(S(" 1000"))},
      {"str", {S("x")}, error(13)},
      {"str", {array_of({})}, error(13)},
      {"str", {Dt(1)}, is(S("12/31/1899"))},
      {"abs", {I(-32768)}, is(L(32768))},
      {"abs", {L(-5)}, is(L(5))},
      {"abs", {S("-2.5")}, is(D(2.5))},
      {"abs", {Cur(INT64_MIN)}, error(6)},
      {"abs", {Cur(-15000)}, is(Cur(15000))},
      {"abs", {Dt(-1.5)}, is(D(1.5))},
      {"int", {D(-1.5)}, is(D(-2))},
      {"fix", {D(-1.5)}, is(D(-1))},
      {"int", {Cur(-15000)}, is(Cur(-20000))},
      {"fix", {Cur(-15000)}, is(Cur(-10000))},
      {"int", {Dt(-1.5)}, is(Dt(-2))},
      {"fix", {Dt(-1.5)}, is(Dt(-1))},
      {"int", {Cur(INT64_MIN)}, error(6)},
      {"int", {B(true)}, is(I(-1))},
      {"int", {Sng(2.5f)}, is(Sng(2))},
      {"sgn", {S("-3")}, is(I(-1))},
      {"sgn", {D(std::nan(""))}, is(I(0))},
  });
  // The separator comes from the locale, and the missing leading zero stays missing.
  expect_cases({{"str", {D(0.5)}, is(S(" ,5"))}, {"str", {D(-0.25)}, is(S("-,25"))}}, comma);
}

TEST(BuiltinDispatch, ArrayAndEnviron) {
  // The second argument is the lower bound: two values from base 1 give 1 to 2, and no values from
  // base 0 give 0 to -1.
  const auto none = make_array_builtin({}, 0, LocaleSettings());
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(*none->array().bounds, (std::vector<ArrayBound>{{0, -1}}));
  const auto based = make_array_builtin(Args{S("a"), I(2)}, 1, LocaleSettings());
  ASSERT_TRUE(based.ok());
  EXPECT_EQ(*based->array().bounds, (std::vector<ArrayBound>{{1, 2}}));
  EXPECT_EQ(based->array().element_kind, ElementKind::Variant);
  EXPECT_FALSE(based->array().fixed);

  EnvironTable table;
  table.variables = {{"HOME", "/home/u"}, {"PATH", "/bin"}};
  EXPECT_EQ(environ_by_name(table, "path"), "/bin");
  EXPECT_EQ(environ_by_name(table, "none"), std::nullopt);
  // While the table is incomplete, an unknown name and even position 1 give no answer, because
  // entries may be absent from it. Once it is marked complete, a name or position that is not
  // there gives an empty string.
  EXPECT_EQ(environ_by_index(table, 1), std::nullopt);
  table.complete = true;
  EXPECT_EQ(environ_by_name(table, "none"), "");
  EXPECT_EQ(environ_by_index(table, 0), "");
  EXPECT_EQ(environ_by_index(table, 2), "PATH=/bin");
  EXPECT_EQ(environ_by_index(table, 3), "");
  EXPECT_EQ(error_message(457), "This key is already associated with an element of this collection");
}

TEST(BuiltinConstants, VbaExcelAndOfficeTables) {
  // vbtrue is an Integer and msotrue a Long although both are -1, and the kind in the text tells
  // them apart. The null character is built by length, since a "\0" literal would convert to an
  // empty string.
  const std::pair<const char*, std::string> cases[] = {
      {"vbcrlf", is(S("\r\n"))},
      {"vbnewline", is(S("\r\n"))},
      {"vbnullstring", is(S(""))},
      {"vbnullchar", is(S(std::string(1, '\0')))},
      {"vbtrue", is(I(-1))},
      {"msotrue", is(L(-1))},
      {"vbsystemmodal", is(I(4096))},
      {"vbmsgboxright", is(L(524288))},
      {"vbobjecterror", is(L(-2147221504))},
      {"xlall", is(L(-4104))},
      {"rgbaliceblue", is(L(16775408))},
      {"msoshapeoval", is(L(9))},
  };
  for (const auto& [name, expected] : cases) {
    const auto value = lookup_builtin_constant(name);
    // ASSERT ends the test at a missing name, before the optional is dereferenced.
    ASSERT_TRUE(value) << name;
    EXPECT_EQ(is(*value), expected) << name;
  }
  // "VbOK" is not found, so callers must pass names in lower case.
  for (const char* unknown : {"vbfoo", "msofoo", "VbOK", ""}) EXPECT_FALSE(lookup_builtin_constant(unknown)) << unknown;
}

TEST(BuiltinDispatch, TextResultsAreChargedToTheBudget) {
  LocaleSettings small;
  // The budget travels inside the locale settings. A result of 2000 characters does not fit in
  // 1000, so even a plain text conversion can end in error 7.
  small.size_budget = SizeBudget(1000);
  EXPECT_EQ(call("cstr", {S(std::string(2000, 'x'))}, small), error(7));
}

}  // namespace
}  // namespace slides::vba
