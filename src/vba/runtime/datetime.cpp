// The sixteen date builtins.
#include "vba/runtime/datetime.h"

#include <array>
#include <cmath>
#include <limits>

#include "base/format.h"
#include "vba/runtime/date.h"

namespace slides::vba {

namespace {

// Answers the date builtins on serial numbers, whose whole part counts days and whose fraction is
// the time of day. eval_date_builtin looks the name up in a table and checks the argument count.
// evaluate then converts the arguments through DateArguments and hands plain numbers to the
// calculation for that name. A Null date makes most builtins answer Null, while other failures
// travel back as RunError through SLIDES_TRY. Nothing is kept between calls, and `now` serves only
// to complete date texts.
constexpr std::array<std::string_view, 12> kMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                                       "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                        "Thursday", "Friday", "Saturday"};

// Both bounds are inclusive; equal bounds mean a fixed number of arguments.
struct DateBuiltin {
  std::string_view name;
  uint8_t fewest;
  uint8_t most;
};

// Both public entry points read this table, and names are compared exactly, so callers must pass
// them in lower case. A name added here also needs its own branch in evaluate, or it falls through
// to the final return and answers the seconds.
constexpr std::array<DateBuiltin, 16> kDateBuiltins{{
    {"day", 1, 1},       {"year", 1, 1},      {"hour", 1, 1},       {"month", 1, 1},
    {"minute", 1, 1},    {"second", 1, 1},    {"dateadd", 3, 3},    {"weekday", 1, 2},
    {"datediff", 3, 5},  {"datepart", 2, 4},  {"datevalue", 1, 1},  {"timevalue", 1, 1},
    {"monthname", 1, 2}, {"dateserial", 3, 3}, {"timeserial", 3, 3}, {"weekdayname", 1, 3},
}};

// The C++ remainder takes the sign of the dividend, so -1 % 7 is -1; this returns 6 instead. m
// must be positive.
int64_t non_negative_mod(int64_t a, int64_t m) {
  const int64_t r = a % m;
  return r < 0 ? r + m : r;
}

// Days are counted from the serial cut toward zero; Sunday is 0.
int64_t day_number_of(double serial) {
  // Cutting toward zero keeps the day of a negative serial right: -1.25 is day -1 at 06:00, where
  // rounding down would give day -2.
  const double t = std::trunc(serial);
  // The negated test also catches NaN, which fails both comparisons. Converting such a value to
  // int64_t would be undefined, so it becomes day 0.
  if (!(t > -9.2e18 && t < 9.2e18)) return 0;
  return static_cast<int64_t>(t);
}
// Day 1 is a Sunday: (1 + 6) mod 7 is 0. Day 0 gives 6, a Saturday.
int64_t weekday_index(int64_t day) { return non_negative_mod(day + 6, 7); }
// Zero and 1 both mean that the week begins on Sunday.
int64_t first_day(int64_t first_day_of_week) { return first_day_of_week == 0 ? 1 : first_day_of_week; }

// Converts arguments on demand, so the order in which evaluate calls these methods decides which
// error is reported when several arguments are bad. Only the optional readers test for presence;
// the others need an index below the argument count. The locale is held by reference and must
// outlive the object.
class DateArguments {
 public:
  DateArguments(Arguments args, const LocaleSettings& locale, std::optional<double> now)
      : args_(args), locale_(locale), now_(now) {}

  bool present(size_t i) const { return is_present(args_, i); }

  // A date: none for Null; a text by the lenient reader; else a valid serial.
  Result<std::optional<double>, RunError> date(size_t i) const {
    const VbaValue& v = args_[i];
    if (v.is(ValueKind::Null)) return std::optional<double>();
    if (v.is(ValueKind::String)) return std::optional<double>(SLIDES_TRY(parse_date_argument_text(v.text(), locale_.date_order, now_)));
    if (v.is(ValueKind::Error)) return err(type_mismatch());
    // The remaining kinds, numbers included, are read as a serial and must lie in the valid range.
    const double serial = SLIDES_TRY(coerce_to_double(v, locale_));
    if (!is_valid_date_serial(serial)) return err(type_mismatch());
    return std::optional<double>(serial);
  }

  Result<double, RunError> number(size_t i) const {
    const VbaValue& v = args_[i];
    if (v.is(ValueKind::Null)) return err(invalid_use_of_null());
    if (v.is(ValueKind::Error)) return err(type_mismatch());
    return SLIDES_TRY(coerce_to_double(v, locale_));
  }

  Result<int64_t, RunError> integer(size_t i) const { return to_integer(SLIDES_TRY(number(i))); }

  // First day of week, first week of year: 1 when absent.
  Result<int64_t, RunError> optional_integer(size_t i) const {
    if (!present(i)) return int64_t{1};
    return integer(i);
  }

  // An absent argument is false. A text goes through the locale's boolean reader, and for a number
  // any value but zero is true.
  Result<bool, RunError> optional_boolean(size_t i) const {
    if (!present(i)) return false;
    const VbaValue& v = args_[i];
    if (v.is(ValueKind::Null)) return err(invalid_use_of_null());
    if (v.is(ValueKind::String)) return SLIDES_TRY(parse_boolean_text(v.text(), locale_));
    if (v.is(ValueKind::Boolean)) return v.as_boolean();
    return SLIDES_TRY(coerce_to_double(v, locale_)) != 0;
  }

  Result<DateInterval, RunError> interval(size_t i) const {
    const VbaValue& v = args_[i];
    if (v.is(ValueKind::Null)) return err(invalid_use_of_null());
    if (v.is(ValueKind::Error)) return err(type_mismatch());
    // An interval must be text; a number is refused as an invalid argument and not turned into
    // text first.
    if (!v.is(ValueKind::String)) return err(invalid_argument());
    auto parsed = parse_date_interval(v.text());
    if (!parsed) return err(invalid_argument());
    return *parsed;
  }

 private:
  static Result<int64_t, RunError> to_integer(double x) {
    // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. Rounding comes before
    // the range test: 32767.4 is accepted as 32767, while 32767.5 rounds to 32768 and overflows.
    // NaN overflows too, because it fails the negated test.
    const double rounded = round_half_even(x);
    if (!(rounded >= -32768 && rounded <= 32767)) return err(overflow());
    return static_cast<int64_t>(rounded);
  }

  Arguments args_;
  const LocaleSettings& locale_;
  std::optional<double> now_;
};

// Narrows to 16 bits without a check, so a caller must pass a result that fits.
VbaValue integer_value(int64_t v) { return VbaValue::from_integer(static_cast<int16_t>(v)); }

// Gives the serial of 1 January, or none when the year does not fit 32 bits or cannot be encoded.
std::optional<double> first_of_year(int64_t year) {
  if (year < std::numeric_limits<int32_t>::min() || year > std::numeric_limits<int32_t>::max()) return std::nullopt;
  DateParts parts;
  parts.year = static_cast<int32_t>(year);
  parts.month = 1;
  parts.day = 1;
  return encode_date_parts(parts);
}

// Numbers the weekday from 1 to 7, with 1 for the chosen first day. Day 2 is a Monday with index
// 1: for weeks starting on Monday (2) it gives (1 + 1 - 2) mod 7 + 1 = 1, and for weeks starting
// on Sunday it gives 2.
Result<int64_t, RunError> weekday_of(int64_t day, int64_t first_day_of_week) {
  if (first_day_of_week > 7) return err(invalid_argument());
  return non_negative_mod(weekday_index(day) + 1 - first_day(first_day_of_week), 7) + 1;
}

// The linear value of a serial: days and the time running forward, and back.
double linear_of(double serial) { return std::trunc(serial) + std::fabs(serial - std::trunc(serial)); }
// Undoes linear_of: -0.75 has the floor -1 and the remainder 0.25, which gives -1.25 again.
double serial_of_linear(double s) {
  if (s >= 0) return s;
  const double t = std::floor(s);
  return t - (s - t);
}

Result<double, RunError> add_months_to_date(double serial, double months) {
  const DateParts parts = decode_date_serial(serial);
  const double fraction = std::fabs(serial - std::trunc(serial));
  // Counts months from year 0 with January as 0, so that a carry over the year end is a plain
  // division. 31 January 2024 plus one month gives 24289, which splits into year 2024 and month
  // index 1, February.
  const double total = months + double(parts.year) * 12 + double(parts.month) - 1;
  const double year = std::floor(total / 12);
  // Must come before the casts and the encoding: it keeps the year within what the types hold, and
  // the encoded result below is used without a test.
  if (year < 100 || year > 9999) return err(invalid_argument());
  DateParts moved;
  moved.year = static_cast<int32_t>(year);
  moved.month = static_cast<uint32_t>(total - year * 12) + 1;
  // A day that the target month lacks becomes its last day, so 31 January 2024 plus one month is
  // 29 February.
  moved.day = std::min(parts.day, month_length(moved.year, moved.month));
  const double midnight = *encode_date_parts(moved);
  const double result = compose_date_serial(static_cast<int64_t>(midnight), fraction);
  // The upper bound lies just under 2958466, so a time on 31 December 9999 is still accepted.
  if (!std::isfinite(result) || result < -657434 || result > 2958466.999999988) return err(overflow());
  return result;
}

Result<double, RunError> date_add(DateInterval interval, double number, double serial) {
  // A fractional count is cut toward zero before use: 1.9 hours adds one hour and -1.9 takes one
  // away.
  number = std::trunc(number);
  // The limit stays below 2^53, up to which a double holds each whole number exactly.
  if (!std::isfinite(number) || std::fabs(number) > 9e15) return err(overflow());
  double result = 0;
  switch (interval) {
    case DateInterval::Year: result = SLIDES_TRY(add_months_to_date(serial, number * 12)); break;
    case DateInterval::Quarter: result = SLIDES_TRY(add_months_to_date(serial, number * 3)); break;
    case DateInterval::Month: result = SLIDES_TRY(add_months_to_date(serial, number)); break;
    // Day, DayOfYear and Weekday all add plain days, so they keep the count unchanged; the other
    // units are turned into days.
    default: {
      double days = number;
      if (interval == DateInterval::Week) days = number * 7;
      else if (interval == DateInterval::Hour) days = number / 24;
      else if (interval == DateInterval::Minute) days = number / 1440;
      else if (interval == DateInterval::Second) days = number / 86400;
      // The sum is made on the linear scale because of negative serials. Six hours after -1.25
      // (06:00 on day -1) is -0.75 + 0.25 = -0.5, which turns back into -1.5, noon of that day.
      // Adding 0.25 to the serial itself would give midnight.
      result = serial_of_linear(linear_of(serial) + days);
    }
  }
  if (!is_valid_date_serial(result)) return err(invalid_argument());
  return result;
}

// Counts the unit boundaries crossed, not the time elapsed: 31 December to 1 January is one year.
// The result is negative when the second date is the earlier one.
Result<int64_t, RunError> date_diff(DateInterval interval, double first, double second, int64_t first_day_of_week) {
  const DateParts a = decode_date_serial(first);
  const DateParts b = decode_date_serial(second);
  const int64_t d1 = day_number_of(first);
  const int64_t d2 = day_number_of(second);
  const int64_t days = d2 - d1;
  const int64_t years = int64_t{b.year} - a.year;
  const int64_t hours = int64_t{b.hour} - a.hour;
  const int64_t minutes = int64_t{b.minute} - a.minute;
  int64_t result = 0;
  switch (interval) {
    case DateInterval::Year: result = years; break;
    // Each month is first reduced to a quarter index from 0 to 3. November 2023 to February 2024
    // is 4 + 0 - 3 = 1.
    case DateInterval::Quarter: result = years * 4 + (int64_t{b.month} - 1) / 3 - (int64_t{a.month} - 1) / 3; break;
    case DateInterval::Month: result = years * 12 + int64_t{b.month} - a.month; break;
    case DateInterval::DayOfYear: case DateInterval::Day: result = days; break;
    // Counts full spans of seven days, cut toward zero, so 13 days give 1; Week below counts week
    // starts instead.
    case DateInterval::Weekday: result = days / 7; break;
    case DateInterval::Week: {
      if (first_day_of_week > 7) return err(invalid_argument());
      const int64_t f = first_day(first_day_of_week);
      // Moves each date back to the first day of its week, so the difference is a multiple of 7.
      // From Saturday to the next Sunday is one week when weeks start on Sunday, though only a day
      // has passed.
      const int64_t start1 = d1 - non_negative_mod(weekday_index(d1) + 1 - f, 7);
      const int64_t start2 = d2 - non_negative_mod(weekday_index(d2) + 1 - f, 7);
      result = (start2 - start1) / 7;
      break;
    }
    case DateInterval::Hour: result = days * 24 + hours; break;
    // Works from the decoded clock fields and not from fractions of a day, so 10:59 to 11:00 is 60
    // - 59 = 1 minute, free of rounding error.
    case DateInterval::Minute: result = days * 1440 + hours * 60 + minutes; break;
    case DateInterval::Second:
      result = days * 86400 + hours * 3600 + minutes * 60 + (int64_t{b.second} - a.second);
      break;
  }
  // evaluate narrows the result to 32 bits, so it has to fit here. Seconds reach this limit after
  // about 68 years.
  if (result < std::numeric_limits<int32_t>::min() || result > std::numeric_limits<int32_t>::max()) {
    return err(overflow());
  }
  return result;
}

// Finds the day on which week one of a year begins, which may fall in the December before. Other
// values of first_week than 2 and 3 take the week that holds 1 January.
Result<int64_t, RunError> week_one_start(int64_t year, int64_t first_day_of_week, int64_t first_week) {
  if (first_day_of_week > 7) return err(invalid_argument());
  const auto january_first = first_of_year(year);
  if (!january_first) return err(invalid_argument());
  const auto s = static_cast<int64_t>(*january_first);
  // The place of 1 January in its week, from 1 to 7, which leaves 8 - k days of that week in the
  // new year.
  const int64_t k = non_negative_mod(weekday_index(s) + 1 - first_day(first_day_of_week), 7) + 1;
  int64_t start = s - (k - 1);
  // Rule 3 wants a full week and rule 2 at least four days in the new year. With k = 5 only three
  // days are left, so rule 2 moves the start a week later; with k = 4 it stays.
  if ((first_week == 3 && k != 1) || (first_week == 2 && k >= 5)) start += 7;
  return start;
}

Result<int64_t, RunError> week_of_year(int64_t day, int32_t year, int64_t first_day_of_week, int64_t first_week) {
  // Under rule 2 the last days of December can belong to week one of the next year. With weeks
  // starting on Monday, 30 December 2024 is in week 1, because 1 January 2025 is a Wednesday. The
  // test on the year keeps the lookup from going past 9999.
  if (first_week == 2 && year < 9999) {
    if (day >= SLIDES_TRY(week_one_start(int64_t{year} + 1, first_day_of_week, first_week))) return 1;
  }
  // Days before week one belong to the last week of the year before, so the search steps back a
  // year. Under rule 2 with Monday weeks, 1 January 2021 comes before the start on 4 January;
  // counted from 30 December 2019 it is 368 days on, which gives week 53.
  for (int64_t y = year;; --y) {
    if (y < 100) return err(invalid_argument());
    const int64_t start = SLIDES_TRY(week_one_start(y, first_day_of_week, first_week));
    if (day >= start) return (day - start) / 7 + 1;
  }
}

// The two week settings matter only for Weekday and Week; the other intervals ignore them.
Result<int64_t, RunError> date_part(DateInterval interval, double serial, int64_t first_day_of_week,
                                    int64_t first_week) {
  const DateParts parts = decode_date_serial(serial);
  const int64_t day = day_number_of(serial);
  switch (interval) {
    case DateInterval::Year: return int64_t{parts.year};
    case DateInterval::Quarter: return (int64_t{parts.month} - 1) / 3 + 1;
    case DateInterval::Month: return int64_t{parts.month};
    case DateInterval::DayOfYear: {
      const auto january_first = first_of_year(parts.year);
      if (!january_first) return err(invalid_argument());
      // Both values are whole days, and adding 1 makes 1 January day 1 and 1 February day 32.
      return day - static_cast<int64_t>(*january_first) + 1;
    }
    case DateInterval::Day: return int64_t{parts.day};
    case DateInterval::Weekday: return weekday_of(day, first_day_of_week);
    case DateInterval::Week: return week_of_year(day, parts.year, first_day_of_week, first_week);
    case DateInterval::Hour: return int64_t{parts.hour};
    case DateInterval::Minute: return int64_t{parts.minute};
    case DateInterval::Second: return int64_t{parts.second};
  }
  return err(invalid_argument());
}

Result<double, RunError> date_serial_from_parts(int64_t year, int64_t month, int64_t day) {
  // Short years are completed: 49 becomes 2049 and 50 becomes 1950. A negative year is also
  // counted from 2000, so -1 becomes 1999.
  if (year <= 99) year += year >= 50 ? 1900 : 2000;
  // The month may lie outside 1 to 12 and rolls into the neighbouring years. For 2024 and month 0
  // the total is 24287, which gives year 2023 and month 12.
  const int64_t total = year * 12 + month - 1;
  // Integer division cuts toward zero, so a negative total needs its own form to round down: -1
  // gives year -1, not 0.
  const int64_t new_year = total >= 0 ? total / 12 : -((-total + 11) / 12);
  if (new_year < 100 || new_year > 9999) return err(invalid_argument());
  DateParts first;
  first.year = static_cast<int32_t>(new_year);
  first.month = static_cast<uint32_t>(total - new_year * 12 + 1);
  first.day = 1;
  // The day is added as a count and so may also leave the month: day 0 of March 2024 is 29
  // February. The year test above is what lets the encoded value be used unchecked.
  const double serial = *encode_date_parts(first) + static_cast<double>(day - 1);
  if (serial < -657434 || serial > 2958465) return err(invalid_argument());
  return serial;
}

// Takes only a Date or a text; a number is a type mismatch even though other builtins here read it
// as a serial.
Result<VbaValue, RunError> date_or_time_value(std::string_view name, const VbaValue& v, const LocaleSettings& locale,
                                              std::optional<double> now) {
  double serial = 0;
  if (v.is(ValueKind::Null)) return err(invalid_use_of_null());
  if (v.is(ValueKind::Date)) serial = v.date_serial();
  else if (v.is(ValueKind::String)) serial = SLIDES_TRY(parse_date_argument_text(v.text(), locale.date_order, now));
  else return err(type_mismatch());
  if (name == "datevalue") return VbaValue::from_date(std::trunc(serial));
  // The absolute value is needed because the time in a negative serial counts away from zero:
  // -1.25 gives 0.25, which is 06:00. Rounding to whole seconds removes the small error left by
  // subtracting the day.
  const double seconds = std::round(std::fabs(serial - std::trunc(serial)) * 86400);
  return VbaValue::from_date(seconds / 86400);
}

// Cuts by bytes, which suits the ASCII names above. The result is a view into the name, so callers
// copy it into a string.
std::string_view abbreviated(std::string_view name, bool abbreviate) {
  return abbreviate ? name.substr(0, 3) : name;
}

// Needs a name from the table and a checked argument count, since required arguments are read
// without a test. Intervals and options are converted before dates, so a bad option is an error
// even when the date is Null.
BuiltinResult evaluate(std::string_view name, Arguments args, const LocaleSettings& locale, std::optional<double> now) {
  const DateArguments a(args, locale, now);
  if (name == "datevalue" || name == "timevalue") return date_or_time_value(name, args[0], locale, now);
  if (name == "weekday") {
    const int64_t first_day_of_week = SLIDES_TRY(a.optional_integer(1));
    const auto date = SLIDES_TRY(a.date(0));
    if (!date) return VbaValue::null();
    return integer_value(SLIDES_TRY(weekday_of(day_number_of(*date), first_day_of_week)));
  }
  if (name == "dateadd") {
    const DateInterval interval = SLIDES_TRY(a.interval(0));
    const double number = SLIDES_TRY(a.number(1));
    const auto date = SLIDES_TRY(a.date(2));
    if (!date) return VbaValue::null();
    return VbaValue::from_date(SLIDES_TRY(date_add(interval, number, *date)));
  }
  if (name == "datediff") {
    const DateInterval interval = SLIDES_TRY(a.interval(0));
    const int64_t first_day_of_week = SLIDES_TRY(a.optional_integer(3));
    // The value has no effect on the result and is read only so that a Null or unreadable argument
    // still raises its error.
    SLIDES_TRY(a.optional_integer(4));
    const auto first = SLIDES_TRY(a.date(1));
    // Both dates are read before the Null test, so an unreadable second date fails even if the
    // first is Null.
    const auto second = SLIDES_TRY(a.date(2));
    if (!first || !second) return VbaValue::null();
    return VbaValue::from_long(static_cast<int32_t>(SLIDES_TRY(date_diff(interval, *first, *second, first_day_of_week))));
  }
  if (name == "datepart") {
    const DateInterval interval = SLIDES_TRY(a.interval(0));
    const int64_t first_day_of_week = SLIDES_TRY(a.optional_integer(2));
    const int64_t first_week = SLIDES_TRY(a.optional_integer(3));
    const auto date = SLIDES_TRY(a.date(1));
    if (!date) return VbaValue::null();
    return integer_value(SLIDES_TRY(date_part(interval, *date, first_day_of_week, first_week)));
  }
  if (name == "dateserial") {
    const int64_t year = SLIDES_TRY(a.integer(0));
    const int64_t month = SLIDES_TRY(a.integer(1));
    const int64_t day = SLIDES_TRY(a.integer(2));
    return VbaValue::from_date(SLIDES_TRY(date_serial_from_parts(year, month, day)));
  }
  if (name == "timeserial") {
    const int64_t hour = SLIDES_TRY(a.integer(0));
    const int64_t minute = SLIDES_TRY(a.integer(1));
    const int64_t second = SLIDES_TRY(a.integer(2));
    // The parts are simply summed and not limited to 23 or 59: 0 hours and 90 minutes give 5400 /
    // 86400, which is 01:30.
    return VbaValue::from_date((double(hour) * 3600 + double(minute) * 60 + double(second)) / 86400);
  }
  if (name == "monthname") {
    const int64_t month = SLIDES_TRY(a.integer(0));
    const bool abbreviate = SLIDES_TRY(a.optional_boolean(1));
    // Guards the table index below. It comes after the second argument is converted, so an error
    // there is reported first.
    if (month < 1 || month > 12) return err(invalid_argument());
    return VbaValue::from_string(std::string(abbreviated(kMonthNames[static_cast<size_t>(month - 1)], abbreviate)));
  }
  if (name == "weekdayname") {
    const int64_t weekday = SLIDES_TRY(a.integer(0));
    const bool abbreviate = SLIDES_TRY(a.optional_boolean(1));
    const int64_t first_day_of_week = SLIDES_TRY(a.optional_integer(2));
    if (first_day_of_week > 7 || weekday < 1 || weekday > 7) return err(invalid_argument());
    // The number counts from the chosen first day, so it is shifted to the Sunday-based table:
    // weekday 1 with weeks from Monday gives 2 - 1 + 1 - 1 = 1, Monday.
    const int64_t index = non_negative_mod(first_day(first_day_of_week) - 1 + weekday - 1, 7);
    return VbaValue::from_string(std::string(abbreviated(kWeekdayNames[static_cast<size_t>(index)], abbreviate)));
  }
  // Day, Month, Year, Hour, Minute, Second.
  const auto date = SLIDES_TRY(a.date(0));
  if (!date) return VbaValue::null();
  const DateParts parts = decode_date_serial(*date);
  if (name == "day") return integer_value(parts.day);
  if (name == "month") return integer_value(parts.month);
  if (name == "year") return integer_value(parts.year);
  if (name == "hour") return integer_value(parts.hour);
  if (name == "minute") return integer_value(parts.minute);
  // Only "second" is left here, because eval_date_builtin lets no name outside the table through.
  return integer_value(parts.second);
}

}  // namespace

bool is_date_builtin(std::string_view name) {
  for (const DateBuiltin& b : kDateBuiltins) {
    if (b.name == name) return true;
  }
  return false;
}

// Folds ASCII letters only and does not trim, so a text with a blank around it matches nothing.
// Take care with the close ones: "m" is months and "n" minutes, "w" is weekdays and "ww" weeks,
// "y" is the day of the year.
std::optional<DateInterval> parse_date_interval(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  if (lower == "yyyy") return DateInterval::Year;
  if (lower == "q") return DateInterval::Quarter;
  if (lower == "m") return DateInterval::Month;
  if (lower == "y") return DateInterval::DayOfYear;
  if (lower == "d") return DateInterval::Day;
  if (lower == "w") return DateInterval::Weekday;
  if (lower == "ww") return DateInterval::Week;
  if (lower == "h") return DateInterval::Hour;
  if (lower == "n") return DateInterval::Minute;
  if (lower == "s") return DateInterval::Second;
  return std::nullopt;
}

BuiltinResult eval_date_builtin(std::string_view name, Arguments args, const LocaleSettings& locale,
                                std::optional<double> now) {
  const DateBuiltin* builtin = nullptr;
  for (const DateBuiltin& b : kDateBuiltins) {
    if (b.name == name) builtin = &b;
  }
  if (builtin == nullptr) return err(Fault::unknown_procedure(std::string(name)));
  // The wording for the count error: a single number such as "3", or a range such as "3..5".
  const std::string expected = builtin->fewest == builtin->most
                                   ? std::to_string(builtin->fewest)
                                   : fill("{}..{}", int(builtin->fewest), int(builtin->most));
  SLIDES_TRY(check_argument_count(name, args.size(), expected,
                                  args.size() >= builtin->fewest && args.size() <= builtin->most));
  return evaluate(name, args, locale, now);
}

}  // namespace slides::vba
