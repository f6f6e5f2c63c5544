// The Format function: arguments, named formats, date, time and text pictures,
// Empty and Null, and the budget of its result.
#include <gtest/gtest.h>

#include <cmath>

#include "builtins_test_support.h"
#include "runtime_test_support.h"
#include "vba/runtime/format.h"

namespace slides::vba {
namespace {

using namespace testing_values;

// 2023-12-25 15:07:09, a Monday.
const double kChristmas = 45285 + (15 * 3600 + 7 * 60 + 9) / 86400.0;

// Gives a string result as its bare text and passes anything else through outcome, so that one
// table can expect both texts and errors.
std::string format(Args args, const LocaleSettings& locale = LocaleSettings()) {
  const auto r = eval_format_builtin("format", args, locale);
  if (r.ok() && r->is(ValueKind::String)) return std::string(r->text());
  return outcome(r);
}

struct FormatCase {
  Args args;
  std::string expected;
};

// The failure message names the value and its picture, because the cases in a table share this one
// line.
void expect_cases(const std::vector<FormatCase>& cases, const LocaleSettings& locale = LocaleSettings()) {
  for (const FormatCase& c : cases) {
    EXPECT_EQ(format(c.args, locale), c.expected) << describe_value(c.args[0]) << " by "
                                                  << (c.args.size() > 1 ? describe_value(c.args[1]) : "nothing");
  }
}

TEST(Format, ArgumentsAndTheTextWithoutAPicture) {
  expect_cases({
      {{Null()}, ""},
      {{E()}, ""},
      {{D(1.5)}, "1.5"},
      {{Sng(0.1f)}, "0.100000001490116"},
      {{B(true)}, "True"},
      {{Dt(kChristmas)}, "12/25/2023 3:07:09 PM"},
      {{I(5), S("")}, "5"},
      {{I(5), E()}, "5"},
      {{I(5), Missing()}, "5"},
      {{Null(), Null()}, error(94)},
      {{I(5), Null()}, error(94)},
      {{Nothing()}, error(91)},
      {{Err(5)}, error(13)},
      {{I(5), Nothing()}, "language-feature-pending: format-picture-not-a-string"},
      {{I(5), Err(5)}, "language-feature-pending: format-picture-not-a-string"},
      {{I(5), I(0)}, "5"},
      {{D(7.5), D(0.5)}, "8.5"},
      {{Dt(kChristmas), S("w"), D(7.4)}, "3"},
      {{Dt(kChristmas), S("w"), D(7.5)}, error(5)},
      {{Dt(kChristmas), S("w"), I(-1)}, error(5)},
      {{Dt(kChristmas), S("w"), I(0)}, "2"},
      {{Dt(kChristmas), S("w"), Null()}, error(13)},
      {{Dt(kChristmas), S("w"), I(1), I(4)}, error(5)},
      {{Dt(kChristmas), S("ww"), I(1), Missing()}, error(13)},
      {{}, "argument-count: format expects 1 to 4, got 0"},
      {{I(1), I(2), I(3), I(4), I(5)}, "argument-count: format expects 1 to 4, got 5"},
  });
}

// Names match in any case but not with extra spaces. " standard" is therefore a date picture:
// 1234.5 is noon on 18 May 1903, so s and n write 0, both d's write 18, and the other letters stay
// literal. In the two-word formats anything other than zero counts as true, NaN included, and text
// that is no number comes back unchanged.
TEST(Format, NamedFormats) {
  expect_cases({
      {{I(0), S("Yes/No")}, "No"},
      {{I(-3), S("On/Off")}, "On"},
      {{S("abc"), S("Yes/No")}, "abc"},
      {{D(std::nan("")), S("True/False")}, "True"},
      {{D(1234.5), S("Fixed")}, "1234.50"},
      {{D(1234.5), S("STANDARD")}, "1,234.50"},
      {{D(1234.5), S(" standard")}, " 0ta018ar18"},
      {{D(0.1234), S("Percent")}, "12.34%"},
      {{D(1234.5), S("Scientific")}, "1.23E+03"},
      {{D(1234.5), S("Currency")}, "$1,234.50"},
      {{D(-1234.5), S("Currency")}, "($1,234.50)"},
      {{D(1234.5), S("General Number")}, "1234.5"},
      {{S("x"), S("General Number")}, "x"},
      {{D(45285.5), S("General Date")}, "12/25/2023 12:00:00 PM"},
      {{Dt(kChristmas), S("Medium Date")}, "25-Dec-23"},
      {{Dt(kChristmas), S("Long Date")}, "Monday, December 25, 2023"},
      {{Dt(kChristmas), S("Short Date")}, "12/25/2023"},
      {{S("12/25/2023"), S("Short Date")}, "12/25/2023"},
      {{D(0.63), S("Long Time")}, "3:07:12 PM"},
      {{Dt(kChristmas), S("Medium Time")}, "03:07 PM"},
      {{Dt(kChristmas), S("Short Time")}, "15:07"},
      {{E(), S("Short Date")}, ""},
      {{Null(), S("Fixed")}, ""},
  });
  // Long Time follows the locale's clock setting: 0.63 of a day is 54432 seconds, written 15:07:12
  // here and 3:07:12 PM by default.
  LocaleSettings clock24;
  clock24.twenty_four_hour_clock = true;
  expect_cases({{{D(0.63), S("Long Time")}, "15:07:12"}}, clock24);
  // Currency takes its layout from the locale's pattern codes, while Standard takes only the
  // separators.
  LocaleSettings euro;
  euro.currency_symbol = "€";
  euro.currency_positive_pattern = 3;
  euro.currency_negative_pattern = 8;
  euro.decimal_separator = U',';
  euro.thousands_separator = U'.';
  expect_cases({{{D(-1234.5), S("Currency")}, "-1.234,50 €"}, {{D(1234.5), S("Standard")}, "1.234,50"}}, euro);
}

// The letter m means minutes after an hour or before seconds, even across quoted text, but an
// AM/PM marker in between makes it the month again: "hh AM/PM mm" gives "03 PM 12". Times round to
// whole seconds and may carry the date, so 0.9999999 becomes midnight of the next day. In a
// negative date the fraction still counts forward: -1.25 is 06:00 on the day before 30 December
// 1899.
TEST(Format, DateAndTimePictures) {
  expect_cases({
      {{Dt(kChristmas), S("dddd, mmmm d, yyyy")}, "Monday, December 25, 2023"},
      {{Dt(kChristmas), S("dddddd")}, "Monday, December 25, 2023"},
      {{Dt(kChristmas), S("ddd dd-mmm-yy")}, "Mon 25-Dec-23"},
      {{Dt(kChristmas), S("yyyy/mm/dd")}, "2023/12/25"},
      {{Dt(kChristmas), S("y")}, "359"},
      {{Dt(kChristmas), S("q")}, "4"},
      {{Dt(kChristmas), S("w")}, "2"},
      {{Dt(kChristmas), S("w"), I(2)}, "1"},
      {{Dt(kChristmas), S("h:mm")}, "15:07"},
      {{Dt(kChristmas), S("hh:nn AM/PM")}, "03:07 PM"},
      {{Dt(kChristmas), S("h:nn a/p")}, "3:07 p"},
      {{Dt(kChristmas), S("h AMPM")}, "3 PM"},
      {{Dt(kChristmas), S("m")}, "12"},
      {{Dt(kChristmas), S("m:ss")}, "7:09"},
      {{Dt(kChristmas), S("ttttt")}, "3:07:09 PM"},
      {{Dt(kChristmas), S("c")}, "12/25/2023 3:07:09 PM"},
      {{Dt(kChristmas), S("ddddd")}, "12/25/2023"},
      {{Dt(kChristmas), S("hh \"o'clock\" mm")}, "15 o'clock 07"},
      {{Dt(kChristmas), S("hh AM/PM mm")}, "03 PM 12"},
      {{Dt(kChristmas), S("mmm mmmm, yyyy;x")}, "Dec December, 2023"},
      {{Dt(kChristmas), S("d/m/yy %,")}, "25/12/23 %,"},
      {{Dt(0.9999999), S("yyyy-mm-dd hh:nn:ss dddd")}, "1899-12-31 00:00:00 Sunday"},
      {{Dt(-1.25), S("dddd")}, "Friday"},
      {{Dt(-1.25), S("yyyy-mm-dd hh:nn")}, "1899-12-29 06:00"},
      {{Dt(44197), S("ww"), I(1), I(2)}, "53"},
      {{Dt(44197), S("ww"), I(1), I(1)}, "1"},
      {{Dt(45656), S("ww"), I(1), I(2)}, "53"},
      {{S("12/25/2023"), S("dd mmm yyyy")}, "25 Dec 2023"},
      {{S("abc"), S("dd/mm/yy")}, "abc"},
      {{D(45285), S("yyyy")}, "2023"},
      {{Dt(kChristmas), S("yy-y")}, "23-359"},
  });
  // The separator, order and padding settings shape the short date of "ddddd". A slash spelled out
  // in the picture stays a slash.
  LocaleSettings dots;
  dots.date_separator = U'.';
  dots.date_order = 0;
  dots.pad_day = true;
  dots.pad_month = true;
  expect_cases({{{Dt(kChristmas), S("yyyy/mm/dd")}, "2023/12/25"}, {{Dt(kChristmas), S("ddddd")}, "25.12.2023"}},
               dots);
}

// Placeholders fill from the right, so "@@@@" pads "ab" in front, and characters beyond them are
// still written. A leading "!" fills from the left and keeps only the last characters, so "!@@@"
// cuts "abcdef" to "def". An unfilled "&" writes nothing where "@" writes a space. Upper-casing
// may lengthen the text, as ß becomes SS. An empty string uses the second section when there is
// one.
TEST(Format, TextPictures) {
  expect_cases({
      {{S("abcdef"), S("@@@")}, "abcdef"},
      {{S("abcdef"), S("!@@@")}, "def"},
      {{S("ab"), S("@@@@")}, "  ab"},
      {{S("ab"), S("!@@@@")}, "ab  "},
      {{S("ab"), S("&&&&")}, "ab"},
      {{S("Hello"), S(">")}, "HELLO"},
      {{S("Hello"), S("<@")}, "hello"},
      {{S("Hello"), S("<>@")}, "Hello"},
      {{S("abc"), S("(@@@)")}, "(abc)"},
      {{S("straße"), S(">@")}, "STRASSE"},
      {{S("ab"), S("@,@")}, "ab"},
      {{S(""), S("@;\"none\"")}, "none"},
      {{S(""), S("@")}, ""},
      {{D(1.5), S("@@@@@")}, "  1.5"},
      {{S("x"), S("!")}, "x"},
  });
}

// Text that reads as a number is formatted as one, and other text comes back unchanged. True
// counts as -1, a date as its serial number, and the currency value 12345 stands for 1.2345.
TEST(Format, NumberPicturesAndStrings) {
  expect_cases({
      {{D(-1234.567), S("0.00")}, "-1234.57"},
      {{S("1234.5"), S("#,##0.00")}, "1,234.50"},
      {{S("abc"), S("0.00")}, "abc"},
      {{B(true), S("0")}, "-1"},
      {{Cur(12345), S("0.0000")}, "1.2345"},
      {{Dt(1.5), S("0.0")}, "1.5"},
  });
}

// Null and Empty do not borrow the first section. Number pictures serve them from the fourth
// section and text pictures from the second; without it the result is empty.
TEST(Format, EmptyAndNullWriteOnlyTheirOwnSections) {
  expect_cases({
      {{Null(), S("0;0;0;\"none\"")}, "none"},
      {{Null(), S("0;0;0;")}, ""},
      {{Null(), S("0")}, ""},
      {{E(), S("Short Date")}, ""},
      {{Null(), S("@")}, ""},
      {{Null(), S("@;\"empty\"")}, "empty"},
      {{E(), S("dd/mm")}, ""},
      {{E(), S("0;0;0;0.00")}, "0.00"},
  });
}

TEST(Format, TakesTheRoomOfItsResultBeforeBuildingIt) {
  LocaleSettings small;
  // The budget is 1,048,576 bytes. The small settings are shared by the calls below, so anything
  // not given back would show up in the later checks.
  small.size_budget = SizeBudget(1 << 20);
  const std::string big_date_picture(100000, 'c');
  // One "c" writes 21 characters for this date, so 100,000 of them need 2,100,000 and are refused
  // with error 7.
  EXPECT_EQ(format({Dt(kChristmas), S(big_date_picture)}, small), error(7));
  const std::string big_text(400000, 'x');
  // The text alone would fit, so the refusal shows that a case-changing picture asks for more room
  // than the length of its input.
  EXPECT_EQ(format({S(big_text), S(">@")}, small), error(7));
  EXPECT_EQ(format({Dt(kChristmas), S(std::string(1000, 'c'))}, small).size(), 1000u * 21);
  // The refused calls and the released result leave nothing charged.
  EXPECT_EQ(small.size_budget.used(), 0u);
  {
    // Holding the result keeps its 1000 bytes charged. The inner scope ends its life, and only
    // then does the budget return to zero.
    const auto kept = eval_format_builtin("format", Args{D(1), S(std::string(1000, '0'))}, small);
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(small.size_budget.used(), 1000u);
  }
  EXPECT_EQ(small.size_budget.used(), 0u);
}

}  // namespace
}  // namespace slides::vba
