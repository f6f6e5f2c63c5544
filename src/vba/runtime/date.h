// Date serials: the number a Date value carries. The whole part, cut toward
// zero, counts days from day 0 = 1899-12-30; the absolute value of the fraction
// is the time of day, always running forward from that day's midnight (so
// 1899-12-29 06:00 is -1.25). The calendar is the proleptic Gregorian one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vba/runtime/locale_settings.h"

namespace slides::vba {

struct DateParts {
  int32_t year = 1899;
  uint32_t month = 12;
  uint32_t day = 30;
  uint32_t hour = 0;
  uint32_t minute = 0;
  uint32_t second = 0;
  bool operator==(const DateParts&) const = default;
};

// The valid range of the date builtins: 0100-01-01 00:00:00 to 9999-12-31 23:59:59.
inline constexpr double kLowestDateSerial = -657434.0;
inline constexpr double kHighestDateSerial = 2958465.999999988;
// Finite, above -657435 and not above kHighestDateSerial.
bool is_valid_date_serial(double serial);

bool is_leap_year(int64_t year);
// The number of days of a month (1 to 12) in a year.
uint32_t month_length(int64_t year, uint32_t month);

// The calendar fields of a serial; the time rounds to the second, and a time that
// rounds up to a full day moves to the next day. Never fails.
DateParts decode_date_serial(double serial);
// The serial of the fields, or none for an impossible date or time. The year is
// not range-checked.
std::optional<double> encode_date_parts(const DateParts& parts);
// A day number with a time fraction: day + fraction from day 0 on, day - fraction before.
double compose_date_serial(int64_t day, double fraction);

// The date part alone ('1/5/2020' with the defaults) by the settings' order,
// separator and padding.
std::string format_date_part(const DateParts& parts, const LocaleSettings& settings);
// The default text of a Date: the time alone when the whole part is 0, the date
// alone at midnight, else both ('1/1/1900 6:00:00 PM').
std::string format_date_value(double serial, const LocaleSettings& settings);

// How parse_date_text reads: the date separator, whether several date words and
// the comma are allowed, and the date order (as LocaleSettings::date_order).
struct DateTextOptions {
  char32_t date_separator = U'/';
  bool free_form = true;
  uint8_t date_order = 1;
};

// Reads a date, a time, or both written with numbers ('1/2/2020 10:30 PM') into a
// serial; none when the text is not such a date.
std::optional<double> parse_date_text(std::string_view text, const DateTextOptions& options);

// Year, month and day from three date fields, the year at `year_at`, the month at
// `month_at`, the day at `day_at`; none when the fields do not make a date.
struct AssembledDate {
  int32_t year = 0;
  uint32_t month = 0;
  uint32_t day = 0;
};
std::optional<AssembledDate> assemble_date_fields(const std::string_view (&fields)[3], int year_at, int month_at,
                                                  int day_at);

// The pieces of a text between every occurrence of `separator`, empty pieces included.
std::vector<std::string_view> split_date_tokens(std::string_view text, char32_t separator);

}  // namespace slides::vba
