// The date builtins, the clock and Rnd, and the reader of date argument texts.
#include <gtest/gtest.h>

#include "builtins_test_support.h"
#include "runtime_test_support.h"
#include "vba/runtime/datetime.h"

namespace slides::vba {
namespace {

using namespace testing_values;

// Folds the three possible outcomes into one string so that a table can compare them: the serial,
// a numbered VBA error, or a fault that is no VBA error. With no now given, a text that needs the
// current year ends in such a fault.
std::string read(std::string_view text, uint8_t order = 1, std::optional<double> now = std::nullopt) {
  auto r = parse_date_argument_text(text, order, now);
  if (r.ok()) return describe_value(D(*r));
  return r.error().is_error() ? error(r.error().error().number) : render_fault(r.error().fault());
}

TEST(DateArgumentText, ReadsMonthNamesAndNumbers) {
  // A month name followed by one large number is month and year, so January 2020 is the first of
  // that month, 43831. Dots separate time parts here: 1.5 is 1:05, or 65 / 1440 = 0.0451388...,
  // and 10.30 is 10:30. An hour alone needs a space before its mark, so 3 PM works and 5AM gives
  // error 13. Hour 0 with AM is refused, although 12:00 AM is midnight.
  const std::pair<const char*, const char*> cases[] = {
      {"January 5, 2020", "43835"},  {"5 January 2020", "43835"},  {"Jan 5 2020", "43835"},
      {"jan. 5, 2020", "43835"},     {"2020 January 5", "43835"},  {"January 2020", "43831"},
      {"Sept 5 2020", "error 13"},   {"January February 2020", "error 13"},
      {"1/2/2020", "43832"},         {"13/2/2020", "43874"},       {"2020-1-2", "43832"},
      {"1/2/20", "43832"},           {"1/2/50", "18265"},          {"1//2", "error 13"},
      {"3 PM", "0.625"},             {"10:30 PM", "0.9375"},       {"10:30PM", "0.9375"},
      {"10:30P", "0.9375"},          {"10.30", "0.4375"},          {"12:00 AM", "0"},
      {"0:30 AM", "error 13"},       {"24:00", "error 13"},        {"10:30:61", "error 13"},
      {"1/2/2020 10:30", "43832.4375"}, {"10:30 1/2/2020", "43832.4375"}, {"1/2/2020 PM", "43832"},
      {"1.5", "0.04513888888888889"}, {"10:30 11:00", "error 13"}, {"", "error 13"},
      {"   ", "error 13"},           {"5.6.2020", "error 13"},     {"12/29/1899 6:00 AM", "-1.25"},
      {"1/2/2020/5", "error 13"},    {"February 30 2020", "error 13"}, {"5AM", "error 13"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(read(text), expected) << text;
  EXPECT_EQ(read("1/2/2020", 0), "43862");
  // Day-first order has to accept 13/2 as it stands, while the same text in the table above needs
  // the swap.
  EXPECT_EQ(read("13/2/2020", 0), "43874");
}

TEST(DateArgumentText, TakesAMissingYearFromTheClock) {
  // The missing clock is reported as a pending environment source, not as a VBA error, so the two
  // stay distinguishable.
  const std::string no_clock = "environment-source-pending: Date (a text date with no year takes the current year)";
  EXPECT_EQ(read("1/2"), no_clock);
  EXPECT_EQ(read("January 5"), no_clock);
  // Serial 45300 is January 9, 2024. Only its year is borrowed: 1/2 becomes January 2, 2024, or
  // 45293, and the half day of the clock does not reach the result.
  const double in_2024 = 45300.5;
  EXPECT_EQ(read("1/2", 1, in_2024), "45293");
  EXPECT_EQ(read("January 5", 1, in_2024), "45296");
  // The text has its own year, so the clock must not replace it.
  EXPECT_EQ(read("January 2020", 1, in_2024), "43831");
}

struct DatetimeCase {
  const char* name;
  Args args;
  // Holds the text of a value, of a numbered error or of a fault, since outcome renders them all
  // as strings.
  std::string expected;
};

// The clock is absent by default, so these tables cannot come to depend on the current date.
void expect_datetime_cases(const std::vector<DatetimeCase>& cases, std::optional<double> now = std::nullopt) {
  const LocaleSettings locale;
  for (const DatetimeCase& c : cases) {
    EXPECT_EQ(outcome(eval_date_builtin(c.name, c.args, locale, now)), c.expected) << c.name;
  }
}

TEST(DateBuiltins, FieldsAndWeekdays) {
  // 43835 is Sunday, January 5, 2020: day 1 when weeks start on Sunday and day 7 when the
  // first-day argument is 2 (Monday). A Null date passes through as Null, but a Null first-day
  // argument is error 94 even beside a Null date. For minute, 0.9999999 of a day rounds up to
  // midnight and gives 0, not 59.
  expect_datetime_cases({
      {"weekday", {Dt(43835)}, is(I(1))},
      {"weekday", {Dt(43835), I(2)}, is(I(7))},
      {"weekday", {Dt(43835), I(8)}, error(5)},
      {"weekday", {Null()}, is(Null())},
      {"weekday", {Null(), Null()}, error(94)},
      {"day", {S("1/2/2020")}, is(I(2))},
      {"day", {S("x")}, error(13)},
      {"day", {D(3000000)}, error(13)},
      {"day", {Err(5)}, error(13)},
      {"month", {Dt(-1.25)}, is(I(12))},
      {"year", {Dt(2958465)}, is(I(9999))},
      {"hour", {Dt(45000.75)}, is(I(18))},
      {"minute", {Dt(0.9999999)}, is(I(0))},
      {"second", {D(1.0 / 86400 * 7)}, is(I(7))},
      {"year", {}, "argument-count: year expects 1, got 0"},
      {"weekdayname", {I(1), I(2), I(3), I(4)}, "argument-count: weekdayname expects 1..3, got 4"},
  });
}

TEST(DateBuiltins, DateAdd) {
  // Month steps clamp the day: January 31 plus one month is February 29, 2020 (43890), and a year
  // after that is February 28, 2021 (44255). Day steps move the calendar date and keep the time,
  // so 0.25 less one day is -1.25, not -0.75. The count is truncated, so 1.9 hours adds one. A
  // result past the last valid date is error 5, whereas a count as large as 1e16 is error 6.
  expect_datetime_cases({
      {"dateadd", {S("m"), I(1), Dt(43861)}, is(Dt(43890))},
      {"dateadd", {S("yyyy"), I(1), Dt(43890)}, is(Dt(44255))},
      {"dateadd", {S("d"), I(-1), Dt(0.25)}, is(Dt(-1.25))},
      {"dateadd", {S("h"), D(1.9), Dt(43831)}, is(Dt(43831 + 1.0 / 24))},
      {"dateadd", {S("x"), I(1), Dt(43831)}, error(5)},
      {"dateadd", {S("m"), I(1), Dt(2958435)}, error(5)},
      {"dateadd", {S("M"), I(-1), Dt(43890.5)}, is(Dt(43859.5))},
      {"dateadd", {S("q"), I(1), Dt(43861)}, is(Dt(43951))},
      {"dateadd", {S("ww"), I(2), Dt(43831)}, is(Dt(43845))},
      {"dateadd", {S("d"), D(1e16), Dt(43831)}, error(6)},
      {"dateadd", {S("d"), I(1), Null()}, is(Null())},
      {"dateadd", {E(), I(1), Dt(1)}, error(5)},
      {"dateadd", {Null(), I(1), Dt(1)}, error(94)},
      {"dateadd", {S("d"), Null(), Dt(1)}, error(94)},
      {"dateadd", {S("d"), L(3000000), Dt(1)}, error(5)},
  });
}

TEST(DateBuiltins, DateDiffAndDatePart) {
  // datediff counts boundaries crossed: 23:00 to 01:00 is one day and two hours. For January 1 to
  // 14, 2020, "w" counts whole seven-day spans (13 days hold one), while "ww" counts the Sundays
  // passed, the 5th and the 12th. Seconds over 43829 days come to 3786825600, too many for a
  // 32-bit Long, hence error 6. In datepart "w" means the weekday instead. Its week number depends
  // on the last two arguments, so January 1, 2021 is in week 1, 53 or 52.
  expect_datetime_cases({
      {"datediff", {S("d"), Dt(43831 + 23.0 / 24), Dt(43832 + 1.0 / 24)}, is(L(1))},
      {"datediff", {S("h"), Dt(43831 + 23.0 / 24), Dt(43832 + 1.0 / 24)}, is(L(2))},
      {"datediff", {S("w"), Dt(43831), Dt(43844)}, is(L(1))},
      {"datediff", {S("ww"), Dt(43831), Dt(43844)}, is(L(2))},
      {"datediff", {S("yyyy"), Dt(43830), Dt(43831)}, is(L(1))},
      {"datediff", {S("q"), Dt(43830), Dt(43831)}, is(L(1))},
      {"datediff", {S("m"), Dt(43861), Dt(43831)}, is(L(0))},
      {"datediff", {S("d"), Null(), Dt(43831)}, is(Null())},
      {"datediff", {S("s"), Dt(2), Dt(43831)}, error(6)},
      {"datediff", {S("ww"), Dt(2), Dt(43831), I(9)}, error(5)},
      {"datediff", {S("d"), Dt(2), Dt(43831), I(1), Null()}, error(94)},
      {"datepart", {S("ww"), Dt(44197), I(1), I(1)}, is(I(1))},
      {"datepart", {S("ww"), Dt(44197), I(2), I(2)}, is(I(53))},
      {"datepart", {S("ww"), Dt(44196), I(2), I(2)}, is(I(53))},
      {"datepart", {S("ww"), Dt(45656), I(2), I(2)}, is(I(1))},
      {"datepart", {S("ww"), Dt(44197), I(1), I(3)}, is(I(52))},
      {"datepart", {S("y"), Dt(44196)}, is(I(366))},
      {"datepart", {S("q"), Dt(44137)}, is(I(4))},
      {"datepart", {S("w"), Dt(43835), I(2)}, is(I(7))},
      {"datepart", {S("n"), Dt(0.5 + 5.0 / 1440)}, is(I(5))},
      {"datepart", {S("d"), Null()}, is(Null())},
  });
}

TEST(DateBuiltins, SerialsValuesAndNames) {
  // Two-digit years are windowed (20 is 2020, 50 is 1950), and -5 counts back from 2000 to 1995.
  // Month 13 and day 0 roll into the neighbouring month, but a roll past 9999 is error 5.
  // timeserial does not wrap at a day: 25 hours stays 25/24. monthname rounds halves to even, so
  // 2.5 is February and 3.5 is April. datevalue refuses D(45000) but takes Dt(45000.75), so the
  // kind of argument matters and not just its number.
  expect_datetime_cases({
      {"dateserial", {I(20), I(1), I(1)}, is(Dt(43831))},
      {"dateserial", {I(50), I(1), I(1)}, is(Dt(18264))},
      {"dateserial", {I(2020), I(13), I(1)}, is(Dt(44197))},
      {"dateserial", {I(2020), I(1), I(0)}, is(Dt(43830))},
      {"dateserial", {I(9999), I(12), I(32)}, error(5)},
      {"dateserial", {L(40000), I(1), I(1)}, error(6)},
      {"dateserial", {S("2020"), S("2"), S("29")}, is(Dt(43890))},
      {"dateserial", {I(-5), I(1), I(1)}, is(Dt(34700))},
      {"timeserial", {I(0), I(90), I(0)}, is(Dt(0.0625))},
      {"timeserial", {I(-1), I(0), I(0)}, is(Dt(-1.0 / 24))},
      {"timeserial", {I(25), I(0), I(0)}, is(Dt(25.0 / 24))},
      {"datevalue", {Dt(-1.25)}, is(Dt(-1))},
      {"timevalue", {Dt(-1.25)}, is(Dt(0.25))},
      {"datevalue", {Dt(45000.75)}, is(Dt(45000))},
      {"datevalue", {D(45000)}, error(13)},
      {"datevalue", {Null()}, error(94)},
      {"timevalue", {S("10:30 PM")}, is(Dt(0.9375))},
      {"monthname", {I(2)}, is(S("February"))},
      {"monthname", {I(2), B(true)}, is(S("Feb"))},
      {"monthname", {I(13)}, error(5)},
      {"monthname", {D(2.5)}, is(S("February"))},
      {"monthname", {D(3.5)}, is(S("April"))},
      {"monthname", {I(2), S("yes")}, error(13)},
      {"weekdayname", {I(1)}, is(S("Sunday"))},
      {"weekdayname", {I(1), B(true), I(2)}, is(S("Mon"))},
      {"weekdayname", {I(7), B(false), I(0)}, is(S("Saturday"))},
      {"weekdayname", {I(8)}, error(5)},
      {"weekdayname", {I(1), Missing(), I(8)}, error(5)},
  });
}

TEST(ClockBuiltins, AnswerFromTheRunsClockOnly) {
  const LocaleSettings locale;
  RndState rnd;
  // The clock holds a fixed moment and no seed, which is why Rnd further down is reported as
  // pending although the time is known.
  const RunClock clock{45000.75, std::nullopt};
  EXPECT_EQ(outcome(eval_clock_builtin("now", "Now", {}, locale, clock, rnd)), is(Dt(45000.75)));
  EXPECT_EQ(outcome(eval_clock_builtin("date", "Date", {}, locale, clock, rnd)), is(Dt(45000)));
  EXPECT_EQ(outcome(eval_clock_builtin("time", "Time", {}, locale, clock, rnd)), is(Dt(0.75)));
  // Three quarters of a day is 0.75 * 86400 = 64800 seconds. The extra argument does not change
  // the answer.
  EXPECT_EQ(outcome(eval_clock_builtin("timer", "Timer", Args{I(1)}, locale, clock, rnd)), is(Sng(64800)));
  EXPECT_EQ(outcome(eval_clock_builtin("now", "Now", {}, locale, RunClock{}, rnd)),
            "environment-source-pending: Now");
  // The report repeats the spelling passed as the second argument, not the lower-case key used for
  // lookup.
  EXPECT_EQ(outcome(eval_clock_builtin("timer", "TIMER", {}, locale, RunClock{}, rnd)),
            "environment-source-pending: TIMER");
  EXPECT_EQ(outcome(eval_clock_builtin("rnd", "Rnd", {}, locale, clock, rnd)), "environment-source-pending: Rnd");
  EXPECT_EQ(outcome(eval_clock_builtin("randomize", "Randomize", {}, locale, RunClock{}, rnd)),
            "environment-source-pending: Randomize");
}

TEST(ClockBuiltins, RndFollowsItsGeneratorFromTheSeed) {
  const LocaleSettings locale;
  RndState rnd;
  // The reverse setup: a seed of 1 but no time, so Rnd can answer without a clock reading.
  const RunClock clock{std::nullopt, 1};
  // rnd is captured by reference, so the calls below share one generator state and their order
  // matters.
  auto call = [&](Args args) { return outcome(eval_clock_builtin("rnd", "Rnd", args, locale, clock, rnd)); };
  // The first step from seed 1 is 16598013 + 12820163 = 29418176, which modulo 2^24 leaves
  // 12640960. Dividing by 2^24 puts the result in [0, 1), and a float holds it exactly.
  EXPECT_EQ(call({}), is(Sng(12640960 * 0x1p-24f)));
  // Zero repeats the last number without advancing, so the next call still yields the second step
  // of the sequence.
  EXPECT_EQ(call({I(0)}), is(Sng(12640960 * 0x1p-24f)));
  EXPECT_EQ(call({I(1)}), is(Sng(8124035 * 0x1p-24f)));
  // A negative argument restarts the generator from that argument, so the same call made twice
  // gives the same number.
  EXPECT_EQ(call({I(-1)}), is(Sng(3758214 * 0x1p-24f)));
  EXPECT_EQ(call({I(-1)}), is(Sng(3758214 * 0x1p-24f)));
  // The product wraps at 32 bits, but the mask keeps the low 24 bits, which wrapping leaves
  // intact. The expected value shows that a missing argument advances from the state left by
  // Rnd(-1).
  const uint32_t after = (3758214u * 16598013u + 12820163u) & 0xFFFFFF;
  EXPECT_EQ(call({Missing()}), is(Sng(static_cast<float>(after) * 0x1p-24f)));
  EXPECT_EQ(call({Null()}), error(94));
  EXPECT_EQ(call({S("abc")}), error(13));
  // With a seed present, Randomize gets past the environment check and stops at a pending language
  // feature. The reason differs with and without an argument.
  EXPECT_EQ(outcome(eval_clock_builtin("randomize", "Randomize", {}, locale, clock, rnd)),
            "language-feature-pending: randomize-without-an-argument-reads-the-system-timer");
  EXPECT_EQ(outcome(eval_clock_builtin("randomize", "Randomize", Args{I(5)}, locale, clock, rnd)),
            "language-feature-pending: randomize-mixing-function-is-not-measured");

  // A fresh state shows that the refused call still starts the generator: the seed 1 is stored
  // before the refusal is returned.
  RndState fresh;
  EXPECT_EQ(outcome(eval_clock_builtin("randomize", "Randomize", {}, locale, clock, fresh)),
            "language-feature-pending: randomize-without-an-argument-reads-the-system-timer");
  EXPECT_TRUE(fresh.started);
  EXPECT_EQ(fresh.state, 1u);
}

}  // namespace
}  // namespace slides::vba
