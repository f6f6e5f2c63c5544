// Date, time and text pictures of Format.
#include <array>
#include <cmath>

#include "base/utf8.h"
#include "vba/runtime/date.h"
#include "vba/runtime/format.h"
#include "vba/runtime/strings_case.h"

namespace slides::vba {

namespace {

// Index 0 is Sunday, matching what weekday_of returns.
constexpr std::array<std::string_view, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths{"January", "February", "March",     "April",   "May",      "June",
                                                   "July",    "August",   "September", "October", "November", "December"};
// Days before each month in a common year; the 'y' code adds the leap day itself.
constexpr std::array<int, 12> kDaysBeforeMonth{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Remainder that is never negative for a positive m: -1 modulo 7 gives 6, where % gives -1. Days
// before the epoch and years below zero need this, since the result is used as an index or as
// digits.
int64_t floor_mod(int64_t a, int64_t m) {
  const int64_t r = a % m;
  return r < 0 ? r + m : r;
}

std::string two_digits(int64_t v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

// The sign stays outside the padding: 33 gives "0033" and -44 gives "-0044".
std::string padded_year(int64_t year) {
  std::string digits = std::to_string(year < 0 ? -year : year);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return year < 0 ? "-" + digits : digits;
}

// Clears the time and encodes the date again, which gives a whole day number, so the later cast to
// an integer loses nothing. A date that cannot be encoded counts as day 0.
double date_only_serial(const DateParts& parts) {
  DateParts date = parts;
  date.hour = date.minute = date.second = 0;
  return encode_date_parts(date).value_or(0);
}

// Day 0 is Saturday, 30 December 1899: (0 + 6) mod 7 = 6. Day 1 gives 0, Sunday.
int64_t weekday_of(int64_t day) { return floor_mod(day + 6, 7); }

// Expects the first byte of a well-formed sequence; a continuation byte would get a wrong length.
size_t utf8_length(char lead) {
  const auto b = static_cast<unsigned char>(lead);
  return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}

bool is_date_code(const PictureToken& t, char32_t letter) {
  return t.kind == PictureTokenKind::DateCode && t.character == letter;
}

// An 'm' code means minutes beside an hour before it or a second after it, with
// only literals between.
bool m_means_minutes(std::span<const PictureToken> tokens, size_t at) {
  // Looks back first: the nearest token that is not a literal must be an hour code. Any other
  // token ends this search, and the one ahead decides, so 'm' followed by 's' means minutes and
  // 'm' followed by 'd' means the month.
  for (size_t i = at; i-- > 0;) {
    if (tokens[i].kind == PictureTokenKind::Literal) continue;
    if (is_date_code(tokens[i], U'h')) return true;
    break;
  }
  for (size_t i = at + 1; i < tokens.size(); ++i) {
    if (tokens[i].kind == PictureTokenKind::Literal) continue;
    return is_date_code(tokens[i], U's');
  }
  return false;
}

// Finds the day on which week 1 starts and counts whole weeks from it. A day before that start
// belongs to the last week of the year before, so the loop steps back a year. The following year
// is not tried: late December days stay in their own year's count.
int64_t week_of_year(int64_t day, int32_t year, int first_day_of_week, int first_week_of_year) {
  for (int64_t y = year; y >= int64_t{year} - 2; --y) {
    DateParts january;
    january.year = static_cast<int32_t>(y);
    january.month = 1;
    january.day = 1;
    const auto j = static_cast<int64_t>(encode_date_parts(january).value_or(0));
    // The number of days from the start of its week to 1 January. weekday_of counts from 0 and
    // first_day_of_week from 1, hence the + 1.
    const int64_t o = floor_mod(weekday_of(j) + 1 - first_day_of_week, 7);
    int64_t start = j - o;
    // Setting 2 wants at least four January days in week 1, setting 3 a full week; otherwise week
    // 1 starts seven days later. For 1 January 2021, a Friday, with Monday first and setting 2, o
    // is 4 and week 1 starts on 4 January. The day is earlier, so 2020 is tried: o is 2, and (366
    // + 2) / 7 + 1 = 53.
    if ((first_week_of_year == 2 && o >= 4) || (first_week_of_year == 3 && o != 0)) start += 7;
    if (day >= start) return (day - start) / 7 + 1;
  }
  return 1;
}

// Values decoded once per picture and shared by its codes. `day` is the serial without its time.
// The locale is held by reference, so a context must not outlive the call that made it.
struct DateContext {
  double serial;
  DateParts parts;
  int64_t day;
  bool twelve_hour;
  const LocaleSettings& locale;
  int first_day_of_week;
  int first_week_of_year;
};

// The run length of the letter selects the form, and longer runs than listed take the last one.
// For Tuesday 5 March 2024, runs of 'd' from one to four give "5", "05", "Tue" and "Tuesday"; six
// or more give "Tuesday, March 5, 2024".
std::string date_code(const PictureToken& t, bool minutes, const DateContext& c) {
  const DateParts& p = c.parts;
  const uint64_t n = t.count;
  switch (t.character) {
    case U'c': return format_date_value(c.serial, c.locale);
    case U'd':
      if (n == 1) return std::to_string(p.day);
      if (n == 2) return two_digits(p.day);
      if (n == 3) return std::string(kWeekdays[weekday_of(c.day)].substr(0, 3));
      if (n == 4) return std::string(kWeekdays[weekday_of(c.day)]);
      if (n == 5) return format_date_part(p, c.locale);
      return std::string(kWeekdays[weekday_of(c.day)]) + ", " + std::string(kMonths[p.month - 1]) + " " +
             std::to_string(p.day) + ", " + padded_year(p.year);
    case U'h': {
      uint32_t hour = p.hour;
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      if (c.twelve_hour) hour = hour % 12 == 0 ? 12 : hour % 12;
      return n == 1 ? std::to_string(hour) : two_digits(hour);
    }
    case U'm':
      if (minutes) return n == 1 ? std::to_string(p.minute) : two_digits(p.minute);
      if (n == 1) return std::to_string(p.month);
      if (n == 2) return two_digits(p.month);
      if (n == 3) return std::string(kMonths[p.month - 1].substr(0, 3));
      return std::string(kMonths[p.month - 1]);
    case U'n': return n == 1 ? std::to_string(p.minute) : two_digits(p.minute);
    case U'q': return std::to_string((p.month - 1) / 3 + 1);
    case U's': return n == 1 ? std::to_string(p.second) : two_digits(p.second);
    case U't': return long_time_text(c.serial, c.locale);
    case U'w':
      // Position within a week that starts on first_day_of_week: a Sunday with Monday first gives
      // (0 + 1 - 2) mod 7 + 1 = 7.
      if (n == 1) return std::to_string(floor_mod(weekday_of(c.day) + 1 - c.first_day_of_week, 7) + 1);
      return std::to_string(week_of_year(c.day, p.year, c.first_day_of_week, c.first_week_of_year));
    case U'y':
      if (n == 1) {
        // The leap day counts only from March on: 1 March 2024 is 1 + 59 + 1 = 61.
        const bool leap_day = p.month >= 3 && is_leap_year(p.year);
        return std::to_string(p.day + kDaysBeforeMonth[p.month - 1] + (leap_day ? 1 : 0));
      }
      if (n == 2) return two_digits(floor_mod(p.year, 100));
      return padded_year(p.year);
    default: return "";
  }
}

}  // namespace

// Rebuilds a serial from the time fields alone, so the date plays no part: 06:30:00 gives 23400 /
// 86400, about 0.27.
std::string long_time_text(double serial, const LocaleSettings& locale) {
  const DateParts p = decode_date_serial(serial);
  return format_date_value((p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0, locale);
}

std::string format_date_picture(double serial, std::span<const PictureToken> tokens, const LocaleSettings& locale,
                                int first_day_of_week, int first_week_of_year) {
  // Only the first section of a date picture is used; anything after its first separator is
  // ignored.
  const PictureSection section = split_format_sections(tokens).front();
  const DateParts parts = decode_date_serial(serial);
  bool twelve_hour = false;
  // The whole section is scanned beforehand because an AM/PM mark usually follows the hour code it
  // changes.
  for (const PictureToken& t : section) twelve_hour = twelve_hour || t.kind == PictureTokenKind::AmPm;
  const DateContext context{serial, parts, static_cast<int64_t>(date_only_serial(parts)), twelve_hour, locale,
                            first_day_of_week, first_week_of_year};
  std::string out;
  for (size_t i = 0; i < section.size(); ++i) {
    const PictureToken& t = section[i];
    switch (t.kind) {
      case PictureTokenKind::Literal: utf8::append(out, t.character); break;
      // Number tokens have no meaning in a date, so commas and percent signs are written as plain
      // characters.
      case PictureTokenKind::GroupingComma: case PictureTokenKind::ScalingComma: out += ','; break;
      case PictureTokenKind::Percent: out += '%'; break;
      case PictureTokenKind::AmPm: {
        // Noon counts as PM and midnight as AM. The token's flag cuts the mark to its first
        // letter.
        std::string mark = parts.hour < 12 ? "AM" : "PM";
        if (t.flag) mark.resize(1);
        out += t.upper ? mark : lower_text(mark);
        break;
      }
      case PictureTokenKind::DateCode:
        out += date_code(t, t.character == U'm' && m_means_minutes(section, i), context);
        break;
      default: break;
    }
  }
  return out;
}

Result<std::string, RunError> format_text_picture(const VbaValue& value, std::span<const PictureToken> tokens,
                                                  const LocaleSettings& locale) {
  const std::vector<PictureSection> sections = split_format_sections(tokens);
  const std::string text = SLIDES_TRY(format_general_text(value, locale));
  PictureSection section = sections[0];
  // An empty text uses the second section; without one, nothing is written, not even the first
  // section's literals.
  if (text.empty()) {
    if (sections.size() < 2 || sections[1].empty()) return std::string();
    section = sections[1];
  }
  bool upper = false;
  bool lower = false;
  bool from_left = false;
  size_t placeholders = 0;
  for (const PictureToken& t : section) {
    // Options apply to the whole section wherever they stand in it, so they are gathered before
    // any output.
    if (t.kind == PictureTokenKind::TextOption) {
      upper = upper || t.character == U'>';
      lower = lower || t.character == U'<';
      from_left = from_left || t.character == U'!';
    } else if (t.kind == PictureTokenKind::TextPlaceholder) {
      ++placeholders;
    }
  }
  // The characters of the text as byte slices: one per placeholder, the rest aside.
  const std::string_view whole(text);
  size_t length = 0;
  // Counts characters, not bytes, by skipping UTF-8 continuation bytes. Placeholders take one
  // character each, so a byte count would split letters outside ASCII.
  for (char b : whole) length += (static_cast<unsigned char>(b) & 0xC0) != 0x80 ? 1 : 0;
  // The characters from index `first` on, `count` of them, as slices of the text.
  auto characters = [&](size_t first, size_t count, std::vector<std::string_view>& into) {
    size_t at = 0;
    for (size_t skipped = 0; skipped < first; ++skipped) at += utf8_length(whole[at]);
    for (size_t i = 0; i < count; ++i) {
      const size_t n = utf8_length(whole[at]);
      into.push_back(whole.substr(at, n));
      at += n;
    }
    return at;
  };
  std::vector<std::string_view> entries;  // an empty entry is an unfilled placeholder
  std::string_view aside;
  if (placeholders == 0) {
    aside = whole;
  } else if (length <= placeholders) {
    // Text shorter than the placeholders is aligned right by default, with the unfilled entries in
    // front: "ab" under "@@@@" gives two spaces and then "ab". With '!' the unfilled entries come
    // last.
    if (!from_left) entries.resize(placeholders - length);
    characters(0, length, entries);
    if (from_left) entries.resize(placeholders);
  } else if (!from_left) {
    // With too many characters, the first ones fill the placeholders and the rest is appended
    // after the section: "abcd" under "@@" gives "abcd" again.
    aside = whole.substr(characters(0, placeholders, entries));
  } else {
    // With '!' the last characters are kept and the leading ones dropped: "abcd" under "!@@" gives
    // "cd".
    characters(length - placeholders, placeholders, entries);
  }
  std::string out;
  out.reserve(text.size() + section.size() * 4);
  size_t next = 0;
  for (const PictureToken& t : section) {
    if (t.kind == PictureTokenKind::Literal) {
      utf8::append(out, t.character);
    } else if (t.kind == PictureTokenKind::TextPlaceholder) {
      // Whenever there are placeholders, the branches above leave exactly one entry for each,
      // which keeps this index in range. An unfilled '@' writes a space; another placeholder
      // writes nothing.
      const std::string_view entry = entries[next++];
      if (!entry.empty()) out += entry;
      else if (t.character == U'@') out += ' ';
    }
  }
  out += aside;
  // Case is changed after assembly, so literals of the picture change too. When both '>' and '<'
  // occur they cancel out and the text keeps its case.
  if (upper && !lower) return full_upper_text(out);
  if (lower && !upper) return full_lower_text(out);
  return out;
}

}  // namespace slides::vba
