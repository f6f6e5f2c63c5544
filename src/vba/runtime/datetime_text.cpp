// The lenient reader of the date texts given to the date builtins.
#include <array>
#include <charconv>
#include <limits>
#include <vector>

#include "base/text.h"
#include "vba/runtime/date.h"
#include "vba/runtime/datetime.h"

namespace slides::vba {

namespace {

// Turns a date text into a serial. parse_date_argument_text splits the text at blanks and commas
// and sorts the tokens into a time, an AM or PM mark and date pieces. date_serial decides which
// number is the year, month or day, time_fraction turns the time into a part of a day, and the two
// are joined at the end. Text that fits no form is a type mismatch, and `now` is consulted only
// when the year is missing.
constexpr std::array<std::string_view, 12> kMonthsUpper{"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                                        "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

constexpr std::string_view kNoClockYear = "Date (a text date with no year takes the current year)";

enum class DayHalf : uint8_t { None, Am, Pm };

std::string ascii_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

// An empty text is not a number, which also makes signed_number refuse a lone sign.
bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// An optional "+" or "-" and decimal digits, in the signed 64-bit range.
std::optional<int64_t> signed_number(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (!all_digits(s)) return std::nullopt;
  uint64_t magnitude = 0;
  const auto parsed = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  // With only digits present, this fails just when the number is too large for 64 bits.
  if (parsed.ec != std::errc()) return std::nullopt;
  if (negative) {
    // The negative range reaches one further than the positive, so 2^63 itself is allowed. The
    // negation is done unsigned because negating that value as int64_t would overflow.
    if (magnitude > uint64_t{1} << 63) return std::nullopt;
    return static_cast<int64_t>(0 - magnitude);
  }
  if (magnitude > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
  return static_cast<int64_t>(magnitude);
}

// Runs of separators give no empty tokens. The loop goes one step past the end to store the last
// token. The tokens are views, so the text must outlive them.
std::vector<std::string_view> split_at_any(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> tokens;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
      if (i > start) tokens.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return tokens;
}

// Empty pieces are kept on purpose: "1//2" yields one in the middle, which the number reader then
// refuses.
std::vector<std::string_view> split_keeping_empty(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return pieces;
    start = at + 1;
  }
}

// Takes the full name or exactly three letters, in either case and with points after it: "Jan." is
// January, but "Sept" is no month.
std::optional<uint32_t> month_of(std::string_view piece) {
  while (!piece.empty() && piece.back() == '.') piece.remove_suffix(1);
  const std::string upper = ascii_upper(piece);
  for (size_t m = 0; m < kMonthsUpper.size(); ++m) {
    if (upper == kMonthsUpper[m] || (upper.size() == 3 && kMonthsUpper[m].substr(0, 3) == upper)) {
      return static_cast<uint32_t>(m + 1);
    }
  }
  return std::nullopt;
}

// 0 to 49 fall in the 2000s and 50 to 99 in the 1900s; other values, negative ones included, pass
// unchanged.
int64_t two_digit_year(int64_t year) {
  if (year >= 0 && year <= 49) return year + 2000;
  if (year >= 50 && year <= 99) return year + 1900;
  return year;
}

struct YearMonthDay {
  int64_t year = 0;
  int64_t month = 0;
  int64_t day = 0;
};

// Month and day from two numbers below a year: a number of 13 or more can only be a day.
void month_and_day(int64_t a, int64_t b, uint8_t date_order, YearMonthDay& out) {
  // No check is made here that the other number is a month: 13 and 14 give day 13 and month 14,
  // which date_serial refuses later.
  if (a >= 13) {
    out.day = a, out.month = b;
  } else if (b >= 13) {
    out.month = a, out.day = b;
  } else if (date_order == 1) {
    out.month = a, out.day = b;
  } else {
    out.day = a, out.month = b;
  }
}

Result<double, RunError> date_serial(const std::vector<int64_t>& numbers, std::optional<uint32_t> month_name,
                                     uint8_t date_order, std::optional<double> now) {
  // Kept as a function so that a run without a clock fails only for texts that lack a year.
  auto clock_year = [&]() -> Result<int64_t, RunError> {
    if (!now) return err(Fault::environment_source_pending(std::string(kNoClockYear)));
    return int64_t{decode_date_serial(*now).year};
  };
  YearMonthDay ymd;
  if (month_name) {
    ymd.month = *month_name;
    if (numbers.size() == 1) {
      // Beside a month name, a number up to 99 is a day of the current year ("May 5"), and a
      // larger one is a year whose first day is meant ("May 2020").
      if (numbers[0] <= 99) {
        ymd.day = numbers[0];
        ymd.year = SLIDES_TRY(clock_year());
      } else {
        ymd.year = two_digit_year(numbers[0]);
        ymd.day = 1;
      }
    } else if (numbers.size() == 2) {
      // A number of 32 or more cannot be a day, so it is the year. Otherwise the year comes last:
      // "3 May 20" is 3 May 2020.
      const bool year_first = numbers[0] >= 32;
      ymd.year = two_digit_year(year_first ? numbers[0] : numbers[1]);
      ymd.day = year_first ? numbers[1] : numbers[0];
    } else {
      return err(type_mismatch());
    }
  } else if (numbers.size() == 2) {
    month_and_day(numbers[0], numbers[1], date_order, ymd);
    ymd.year = SLIDES_TRY(clock_year());
  } else if (numbers.size() == 3) {
    // Only a first number above 99 is read as a leading year. In 24-3-5 the 24 becomes the day,
    // which gives 24 March 2005.
    if (numbers[0] > 99) {
      ymd.year = numbers[0], ymd.month = numbers[1], ymd.day = numbers[2];
    } else {
      month_and_day(numbers[0], numbers[1], date_order, ymd);
      ymd.year = two_digit_year(numbers[2]);
    }
  } else {
    return err(type_mismatch());
  }
  if (ymd.year < std::numeric_limits<int32_t>::min() || ymd.year > std::numeric_limits<int32_t>::max()) {
    return err(type_mismatch());
  }
  // The month is tested before month_length and the unsigned casts use it; the numbers can be
  // negative or very large at this point.
  if (ymd.month < 1 || ymd.month > 12 || ymd.day < 1 || ymd.day > month_length(ymd.year, uint32_t(ymd.month))) {
    return err(type_mismatch());
  }
  DateParts parts;
  parts.year = static_cast<int32_t>(ymd.year);
  parts.month = static_cast<uint32_t>(ymd.month);
  parts.day = static_cast<uint32_t>(ymd.day);
  auto serial = encode_date_parts(parts);
  if (!serial) return err(type_mismatch());
  return *serial;
}

// Expects a text that is not empty, with an A or P added at its end by the parser when there was
// an AM or PM mark.
Result<double, RunError> time_fraction(std::string time) {
  DayHalf meridiem = DayHalf::None;
  if (time.back() == 'A' || time.back() == 'P') {
    meridiem = time.back() == 'A' ? DayHalf::Am : DayHalf::Pm;
    time.pop_back();
  }
  // A colon wins over a point, so the point separates only in texts such as "10.30".
  const char separator = time.find(':') != std::string::npos ? ':' : '.';
  const std::vector<std::string_view> pieces = split_keeping_empty(time, separator);
  if (pieces.size() != 2 && pieces.size() != 3) return err(type_mismatch());
  // Seconds stay 0 when only two pieces are given.
  int64_t fields[3] = {0, 0, 0};
  for (size_t i = 0; i < pieces.size(); ++i) {
    auto n = signed_number(text::trim(pieces[i]));
    if (!n) return err(type_mismatch());
    fields[i] = *n;
  }
  int64_t hour = fields[0];
  if (meridiem == DayHalf::None) {
    if (hour < 0 || hour > 23) return err(type_mismatch());
  } else {
    // On the 12-hour clock 12 comes before 1: 12 AM becomes hour 0, 12 PM stays 12 and 3 PM
    // becomes 15.
    if (hour < 1 || hour > 12) return err(type_mismatch());
    if (meridiem == DayHalf::Pm && hour < 12) hour += 12;
    if (meridiem == DayHalf::Am && hour == 12) hour = 0;
  }
  if (fields[1] < 0 || fields[1] > 59 || fields[2] < 0 || fields[2] > 59) return err(type_mismatch());
  return (static_cast<double>(hour) * 3600 + static_cast<double>(fields[1]) * 60 + static_cast<double>(fields[2])) /
         86400.0;
}

}  // namespace

bool looks_like_time_token(std::string_view token) {
  if (token.find(':') != std::string_view::npos) return true;
  // The length test comes first because front and back need a character. "10." and ".30" are not
  // times, and neither is "1.5.20", which has two points.
  if (token.size() < 2 || token.front() == '.' || token.back() == '.') return false;
  size_t points = 0;
  for (char c : token) {
    if (c == '.') ++points;
    else if (c < '0' || c > '9') return false;
  }
  return points == 1;
}

Result<double, RunError> parse_date_argument_text(std::string_view text, uint8_t date_order,
                                                  std::optional<double> now) {
  const std::string_view trimmed = text::trim(text);
  if (trimmed.empty()) return err(type_mismatch());
  std::vector<std::string_view> date_tokens;
  std::optional<std::string> time;
  DayHalf meridiem = DayHalf::None;
  for (std::string_view token : split_at_any(trimmed, " \t,")) {
    const std::string upper = ascii_upper(token);
    if (upper == "AM" || upper == "PM") {
      meridiem = upper == "AM" ? DayHalf::Am : DayHalf::Pm;
      continue;
    }
    std::optional<DayHalf> suffix;
    // The suffix counts only when the rest is a time by itself, so "10:30PM" is split and a word
    // that happens to end in AM is left whole.
    if (upper.size() > 2 && looks_like_time_token(std::string_view(upper).substr(0, upper.size() - 2))) {
      if (upper.ends_with("AM")) suffix = DayHalf::Am;
      else if (upper.ends_with("PM")) suffix = DayHalf::Pm;
    }
    if (suffix) {
      if (time) return err(type_mismatch());
      time = upper.substr(0, upper.size() - 2);
      meridiem = *suffix;
    } else if (looks_like_time_token(token)) {
      // A text may hold one time only, whether or not it carries a suffix.
      if (time) return err(type_mismatch());
      time = upper;
    } else {
      date_tokens.push_back(token);
    }
  }
  // '3 PM': an hour alone with a meridiem is a time.
  if (!time && meridiem != DayHalf::None && date_tokens.size() == 1 && all_digits(date_tokens[0])) {
    // The added ":0" gives the lone hour the two pieces that time_fraction requires.
    time = std::string(date_tokens[0]) + ":0";
    date_tokens.clear();
  }
  // Done after the loop, so the mark may stand before or after the time.
  if (time && meridiem != DayHalf::None) time->push_back(meridiem == DayHalf::Am ? 'A' : 'P');

  std::vector<std::string_view> pieces;
  for (std::string_view token : date_tokens) {
    // A token is split at one kind of separator only; with a slash in it, hyphens stay inside the
    // pieces.
    const char separator = token.find('/') != std::string_view::npos   ? '/'
                           : token.find('-') != std::string_view::npos ? '-'
                                                                       : '\0';
    if (separator == '\0') {
      pieces.push_back(token);
    } else {
      for (std::string_view piece : split_keeping_empty(token, separator)) pieces.push_back(piece);
    }
  }
  std::optional<uint32_t> month_name;
  std::vector<int64_t> numbers;
  for (std::string_view piece : pieces) {
    if (auto month = month_of(piece)) {
      // A second month name makes the date ambiguous and is refused.
      if (month_name) return err(type_mismatch());
      month_name = month;
      continue;
    }
    auto n = signed_number(piece);
    if (!n) return err(type_mismatch());
    numbers.push_back(*n);
  }

  std::optional<double> date;
  // A text with only a time has no pieces and skips the date, so it needs no year.
  if (!pieces.empty()) date = SLIDES_TRY(date_serial(numbers, month_name, date_order, now));
  std::optional<double> fraction;
  if (time) fraction = SLIDES_TRY(time_fraction(*time));
  // Plain addition would be wrong before day 0, where the fraction counts away from zero: 06:00 on
  // day -1 is -1.25, not -0.75.
  if (date && fraction) return compose_date_serial(static_cast<int64_t>(*date), *fraction);
  if (date) return *date;
  if (fraction) return *fraction;
  // Reached when the text holds neither part, such as a lone comma or a lone "PM".
  return err(type_mismatch());
}

}  // namespace slides::vba
