/*
 * Converts between date serials and calendar fields and writes serials as text. Decoding splits a
 * serial into a day number and seconds, then does whole-number calendar arithmetic; encoding
 * checks the fields and runs the same arithmetic backward. Both count years from March, so a leap
 * day falls at the end of its year and needs no special case. The formatting functions work on the
 * decoded fields and take order, separators, padding and clock from the locale settings.
 */
#include "vba/runtime/date.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/utf8.h"

namespace slides::vba {

namespace {

// Day numbers beyond this are clamped before the calendar arithmetic, which then
// cannot overflow; no caller relies on the fields of such serials.
constexpr int64_t kDayClamp = int64_t{1} << 50;

// Converting a double outside the int64 range is undefined, so the bounds, which are 2^63 and its
// negative, are tested first. NaN becomes 0.
int64_t saturating_trunc(double x) {
  if (std::isnan(x)) return 0;
  double t = std::trunc(x);
  if (t >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (t <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(t);
}

std::string padded(uint64_t value, size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

std::string year_text(int32_t year) {
  if (year >= 0) return padded(static_cast<uint64_t>(year), 4);
  // The sign counts toward the width of four, so year -5 gives "-005". Widening before the
  // negation keeps the lowest int32 from overflowing.
  return "-" + padded(static_cast<uint64_t>(-static_cast<int64_t>(year)), 3);
}

std::string time_text(const DateParts& parts, const LocaleSettings& settings) {
  std::string out;
  if (settings.twenty_four_hour_clock) {
    out = padded(parts.hour, 2);
  } else {
    // Hours 0 and 12 both leave 0 here and are written as 12; 13 is written as 1.
    uint32_t hour = parts.hour % 12;
    out = std::to_string(hour == 0 ? 12 : hour);
  }
  utf8::append(out, settings.time_separator);
  out += padded(parts.minute, 2);
  utf8::append(out, settings.time_separator);
  out += padded(parts.second, 2);
  if (!settings.twenty_four_hour_clock) out += parts.hour < 12 ? " AM" : " PM";
  return out;
}

}  // namespace

bool is_valid_date_serial(double serial) {
  // The lower bound is the day before the first valid one because fractions of negative serials
  // point away from zero: -657434.75 is still day -657434, at 18:00.
  return std::isfinite(serial) && serial > -657435.0 && serial <= kHighestDateSerial;
}

bool is_leap_year(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

uint32_t month_length(int64_t year, uint32_t month) {
  static constexpr uint32_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month out of range has 0 days, which also keeps the table index within bounds.
  if (month < 1 || month > 12) return 0;
  if (month == 2 && is_leap_year(year)) return 29;
  return kLengths[month - 1];
}

DateParts decode_date_serial(double serial) {
  int64_t day_number = saturating_trunc(serial);
  // The sign is dropped because time runs forward on negative days too: -1.25 gives day -1 and
  // 21600 seconds, 06:00. An infinite serial yields NaN here, which the next line turns into 0
  // seconds.
  double fraction = std::fabs(serial - std::trunc(serial));
  int64_t seconds = std::isfinite(fraction) ? static_cast<int64_t>(std::round(fraction * 86400.0)) : 0;
  // 1.999999 rounds to 86400 seconds and becomes day 2 at midnight. The day goes up for negative
  // serials as well.
  if (seconds >= 86400) {
    if (day_number < std::numeric_limits<int64_t>::max()) ++day_number;
    seconds -= 86400;
  }
  day_number = std::clamp(day_number, -kDayClamp, kDayClamp);

  const int64_t z = day_number + 693899;  // days since 0000-03-01
  // An era is 400 years of 146097 days; the adjustment for negative z makes the division round
  // down. Day 0 has z 693899, so era 4, day 109511 of the era, year 299 of the era and day 304 of
  // the March year, which comes out as 1899-12-30.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  DateParts parts;
  parts.day = static_cast<uint32_t>(doy - (153 * mp + 2) / 5 + 1);
  parts.month = static_cast<uint32_t>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March year, so they belong to the next calendar year.
  parts.year = static_cast<int32_t>(yoe + 400 * era + (parts.month <= 2 ? 1 : 0));
  parts.hour = static_cast<uint32_t>(seconds / 3600);
  parts.minute = static_cast<uint32_t>(seconds % 3600 / 60);
  parts.second = static_cast<uint32_t>(seconds % 60);
  return parts;
}

std::optional<double> encode_date_parts(const DateParts& parts) {
  if (parts.day == 0 || parts.month < 1 || parts.month > 12) return std::nullopt;
  if (parts.day > month_length(parts.year, parts.month)) return std::nullopt;
  if (parts.hour > 23 || parts.minute > 59 || parts.second > 59) return std::nullopt;
  const int64_t y = int64_t{parts.year} - (parts.month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = parts.month <= 2 ? parts.month + 9 : parts.month - 3;
  // The constant is one more than in decoding because `day` starts at 1. 1899-12-30 sums to 584388
  // + 109207 + 275 + 30 = 693900, hence day 0.
  const int64_t day_number =
      146097 * era + 365 * yoe + yoe / 4 - yoe / 100 + (153 * mp + 2) / 5 + parts.day - 693900;
  const double fraction = (parts.hour * 3600.0 + parts.minute * 60.0 + parts.second) / 86400.0;
  return compose_date_serial(day_number, fraction);
}

double compose_date_serial(int64_t day, double fraction) {
  // Day -1 with fraction 0.25 gives -1.25, the form decode_date_serial reads back as 06:00 of that
  // day.
  return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

std::string format_date_part(const DateParts& parts, const LocaleSettings& settings) {
  const std::string year = year_text(parts.year);
  const std::string month = settings.pad_month ? padded(parts.month, 2) : std::to_string(parts.month);
  const std::string day = settings.pad_day ? padded(parts.day, 2) : std::to_string(parts.day);
  const std::string* order[3];
  if (settings.date_order == 0) {
    order[0] = &day, order[1] = &month, order[2] = &year;
  } else if (settings.date_order == 1) {
    order[0] = &month, order[1] = &day, order[2] = &year;
  } else {
    order[0] = &year, order[1] = &month, order[2] = &day;
  }
  std::string out = *order[0];
  utf8::append(out, settings.date_separator);
  out += *order[1];
  utf8::append(out, settings.date_separator);
  out += *order[2];
  return out;
}

std::string format_date_value(double serial, const LocaleSettings& settings) {
  const DateParts parts = decode_date_serial(serial);
  // Serials between -1 and 1 have whole part 0, so -0.5 and 0.5 both print as noon without a date.
  if (std::trunc(serial) == 0) return time_text(parts, settings);
  std::string date = format_date_part(parts, settings);
  if (parts.hour == 0 && parts.minute == 0 && parts.second == 0) return date;
  return date + " " + time_text(parts, settings);
}

}  // namespace slides::vba
