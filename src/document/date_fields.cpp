/*
 * Turns a date field's type and language into the text it shows, and writes that text into the
 * runs of a deck. The type yields a format number, the number picks a pattern from the language's
 * table, and the pattern is expanded one letter group at a time from the given date and time. The
 * refresh functions apply this to runs and then rebuild the owning text, so that a text and its
 * joined runs stay equal. Parsing is separate and supplies a checked date and time, which the
 * expansion relies on for its table indexes.
 */
#include "document/date_fields.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <variant>


namespace slides::document {

namespace {

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, because it indexes the array unchecked.
int month_length(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

// The caller must make sure that from + count stays within the text. Signs and spaces are refused
// like any other non-digit, and the short counts used here, at most four, cannot overflow an int.
std::optional<int> digits(std::string_view text, size_t from, size_t count) {
  int value = 0;
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

constexpr std::array<std::string_view, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                      "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// The pattern at index n - 1 belongs to format number n, so every table must keep the same order.
// Number 10, for example, is index 9, which is "HH:mm" in both tables.
struct DateTable {
  std::array<std::string_view, 13> patterns;
  std::string_view morning;
  std::string_view afternoon;
};

constexpr DateTable kUs = {{"M/d/yy", "EEEE, MMMM d, yyyy", "d MMMM yyyy", "MMMM d, yyyy", "d-MMM-yy", "MMMM yy",
                            "MMM-yy", "M/d/yy h:mm a", "M/d/yy h:mm:ss a", "HH:mm", "HH:mm:ss", "h:mm a",
                            "h:mm:ss a"},
                           "AM",
                           "PM"};
constexpr DateTable kGb = {{"dd/MM/yyyy", "EEEE, d MMMM yyyy", "d MMMM, yyyy", "d MMMM yyyy", "d-MMM-yy", "MMMM yy",
                            "MMM-yy", "dd/MM/yyyy HH:mm", "dd/MM/yyyy HH:mm:ss", "HH:mm", "HH:mm:ss", "h:mm a",
                            "h:mm:ss a"},
                           "am",
                           "pm"};

// The format number of a date field type, 1 to 13.
std::optional<int> format_number(std::string_view type) {
  // These two names carry no number and would be refused by the checks below, so they are matched
  // first.
  if (type == "datetime" || type == "datetimeFigureOut") return 1;
  constexpr std::string_view kPrefix = "datetime";
  if (type.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  std::string_view rest = type.substr(kPrefix.size());
  // One plus sign is skipped, so "datetime+5" gives 5 just as "datetime5" does.
  if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
  // A leading zero is refused, so "datetime05" is no date field, and the limit of two characters
  // keeps the value below 100.
  if (rest.empty() || rest.size() > 2 || rest.front() == '0') return std::nullopt;
  auto number = digits(rest, 0, rest.size());
  if (!number || *number < 1 || *number > 13) return std::nullopt;
  return number;
}

// Day of the week of a Gregorian date, 0 for Sunday.
int weekday(int year, int month, int day) {
  static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as months of the year before, which puts the leap day at the end of
  // the counted year. For 1 March 2024 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7
  // = 5, a Friday.
  if (month < 3) year -= 1;
  return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
}

std::string padded(int value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  return buffer;
}

}  // namespace

std::optional<LocalDateTime> parse_local_datetime(std::string_view text) {
  // The length is tested first, which keeps the fixed positions here and in the digit reads below
  // inside the text.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  auto year = digits(text, 0, 4);
  auto month = digits(text, 5, 2);
  auto day = digits(text, 8, 2);
  auto hour = digits(text, 11, 2);
  auto minute = digits(text, 14, 2);
  auto second = digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // The month range has to be tested before month_length uses it. 2024-02-29 passes, while
  // 2023-02-29 is refused because that February has 28 days.
  if (*month < 1 || *month > 12 || *day < 1 || *day > month_length(*year, *month)) return std::nullopt;
  if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  return LocalDateTime{*year, *month, *day, *hour, *minute, *second};
}

std::optional<std::string> date_field_text(std::string_view field_type, const std::optional<std::string>& lang,
                                           const LocalDateTime& now) {
  auto number = format_number(field_type);
  if (!number) return std::nullopt;
  const DateTable* table = nullptr;
  // A run without a language uses the US table. The match is exact, so "en-us" finds no table.
  if (!lang || *lang == "en-US") table = &kUs;
  else if (*lang == "en-GB") table = &kGb;
  else return std::nullopt;
  const std::string_view pattern = table->patterns[static_cast<size_t>(*number - 1)];
  // Looked up even for patterns that show no month, so now.month must be 1 to 12 on every call.
  const std::string_view month_name = kMonths[static_cast<size_t>(now.month - 1)];
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    // A group is the longest run of one character, which keeps "MM" from being read as two "M".
    // Separators form groups too and are copied by the last branch. At 00:07 the US pattern "h:mm
    // a" gives "12:07 AM".
    size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == c) ++n;
    const std::string_view group = pattern.substr(i, n);
    if (group == "EEEE") out += kWeekdays[static_cast<size_t>(weekday(now.year, now.month, now.day))];
    else if (group == "MMMM") out += month_name;
    else if (group == "MMM") out += month_name.substr(0, 3);
    else if (group == "MM") out += padded(now.month, 2);
    else if (group == "M") out += std::to_string(now.month);
    else if (group == "dd") out += padded(now.day, 2);
    else if (group == "d") out += std::to_string(now.day);
    else if (group == "yyyy") out += padded(now.year, 4);
    else if (group == "yy") out += padded(now.year % 100, 2);
    else if (group == "HH") out += padded(now.hour, 2);
    else if (group == "h") out += std::to_string(now.hour % 12 == 0 ? 12 : now.hour % 12);
    else if (group == "mm") out += padded(now.minute, 2);
    else if (group == "ss") out += padded(now.second, 2);
    else if (group == "a") out += now.hour < 12 ? table->morning : table->afternoon;
    else out += group;
    i += n;
  }
  return out;
}

void refresh_date_fields(std::string& text, std::vector<model::TextRun>& runs, const LocalDateTime& now) {
  std::string joined;
  for (const model::TextRun& run : runs) joined += run.text;
  // The text is rebuilt from the runs at the end, so going on with runs that do not match it would
  // lose what only the text holds.
  if (joined != text) return;
  bool changed = false;
  for (model::TextRun& run : runs) {
    if (!run.field) continue;
    auto shown = date_field_text(*run.field, run.lang, now);
    // Fields without a date text, such as other field types, keep what they show.
    if (!shown || *shown == run.text) continue;
    run.text = std::move(*shown);
    changed = true;
  }
  if (!changed) return;
  text.clear();
  for (const model::TextRun& run : runs) text += run.text;
}

// Any field counts, whatever its type, so a true result does not mean that a refresh will change
// something.
bool shows_fields(const model::Slide& slide) {
  auto any_field = [](const std::vector<model::TextRun>& runs) {
    return std::any_of(runs.begin(), runs.end(), [](const model::TextRun& run) { return run.field.has_value(); });
  };
  for (const model::Element& element : slide.elements) {
    if (const auto* shape = std::get_if<model::ShapeElement>(&element)) {
      if (any_field(shape->runs)) return true;
    } else if (const auto* text = std::get_if<model::TextElement>(&element)) {
      if (any_field(text->runs)) return true;
    } else if (const auto* table = std::get_if<model::TableElement>(&element)) {
      for (const model::TableRow& row : table->rows) {
        for (const model::TableCell& cell : row.cells) {
          if (any_field(cell.runs)) return true;
        }
      }
    }
  }
  return false;
}

// Edits the deck in place and leaves its revision number alone. Table cells each own a text and
// runs, so they are refreshed one by one.
void refresh_deck_date_fields(model::Deck& deck, const LocalDateTime& now) {
  for (model::Slide& slide : deck.slides) {
    for (model::Element& element : slide.elements) {
      if (auto* shape = std::get_if<model::ShapeElement>(&element)) {
        refresh_date_fields(shape->text, shape->runs, now);
      } else if (auto* text = std::get_if<model::TextElement>(&element)) {
        refresh_date_fields(text->text, text->runs, now);
      } else if (auto* table = std::get_if<model::TableElement>(&element)) {
        for (model::TableRow& row : table->rows) {
          for (model::TableCell& cell : row.cells) refresh_date_fields(cell.text, cell.runs, now);
        }
      }
    }
  }
}

}  // namespace slides::document
