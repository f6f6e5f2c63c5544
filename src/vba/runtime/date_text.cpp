// Reading a date, a time, or both from text written with numbers.
#include <array>
#include <limits>

#include "base/text.h"
#include "base/utf8.h"
#include "vba/runtime/date.h"

namespace slides::vba {

namespace {

enum class Meridiem : uint8_t { None, Am, Pm };

// The words of a text between runs of white space.
std::vector<std::string_view> split_words(std::string_view text) {
  // The words are views into `text`, which must outlive them; the same holds for the fields cut
  // from them later.
  std::vector<std::string_view> words;
  size_t pos = 0;
  size_t start = std::string_view::npos;
  while (pos < text.size()) {
    // decode_at advances `pos` past the character, so its start is saved first to end a word in
    // front of the white space.
    const size_t at = pos;
    const char32_t c = utf8::decode_at(text, pos);
    if (text::is_white_space(c)) {
      if (start != std::string_view::npos) words.push_back(text.substr(start, at - start));
      start = std::string_view::npos;
    } else if (start == std::string_view::npos) {
      start = at;
    }
  }
  // A word that reaches the end of the text has no white space behind it to close it.
  if (start != std::string_view::npos) words.push_back(text.substr(start));
  return words;
}

std::optional<Meridiem> meridiem_of(std::string_view two_letters) {
  if (text::ascii_iequals(two_letters, "AM")) return Meridiem::Am;
  if (text::ascii_iequals(two_letters, "PM")) return Meridiem::Pm;
  return std::nullopt;
}

// The words of a text sorted into date words and at most one time word.
struct Words {
  std::vector<std::string_view> date;
  // Without an attached AM or PM, which goes to `meridiem`.
  std::optional<std::string_view> time;
  Meridiem meridiem = Meridiem::None;
};

// Sorts by shape alone and leaves the digits to later steps. "1/2/2020 10:30PM" gives the date
// word "1/2/2020", the time "10:30" and Pm; a separate "PM" gives the same result. A second time
// word makes the whole text fail.
std::optional<Words> classify_words(std::string_view text) {
  Words words;
  for (std::string_view word : split_words(text)) {
    if (word.size() == 2 && meridiem_of(word)) {
      words.meridiem = *meridiem_of(word);
    } else if (word.size() >= 3 && meridiem_of(word.substr(word.size() - 2))) {
      if (words.time) return std::nullopt;
      words.time = word.substr(0, word.size() - 2);
      words.meridiem = *meridiem_of(word.substr(word.size() - 2));
    } else if (word.find(':') != std::string_view::npos) {
      if (words.time) return std::nullopt;
      words.time = word;
    } else {
      words.date.push_back(word);
    }
  }
  return words;
}

// The date words cut into fields at the separators and at the ends of words.
std::optional<std::vector<std::string_view>> cut_fields(const std::vector<std::string_view>& date_words,
                                                        const DateTextOptions& options) {
  // The hyphen separates whatever the settings say, so a field cut here never carries a minus
  // sign.
  auto is_separator = [&](char32_t c) {
    return c == options.date_separator || c == U'-' || (options.free_form && c == U',');
  };
  std::vector<std::string_view> fields;
  // Kept across words, so a separator may stand at the end of one word and its next field in the
  // following one: "1/ 2/2020" gives 1, 2 and 2020.
  bool after_separator = false;
  for (std::string_view word : date_words) {
    size_t pos = 0;
    size_t start = std::string_view::npos;
    while (pos < word.size()) {
      const size_t at = pos;
      const char32_t c = utf8::decode_at(word, pos);
      if (!is_separator(c)) {
        if (start == std::string_view::npos) start = at;
        after_separator = false;
        continue;
      }
      if (start != std::string_view::npos) {
        fields.push_back(word.substr(start, at - start));
        start = std::string_view::npos;
      } else if (fields.empty() || after_separator) {
        return std::nullopt;
      }
      after_separator = true;
    }
    // The end of a word closes a field without any separator, so "1 2 2020" also has three fields.
    if (start != std::string_view::npos) fields.push_back(word.substr(start));
  }
  if (after_separator) return std::nullopt;  // a separator ends the last date word
  return fields;
}

std::optional<uint64_t> digits_value(std::string_view digits, uint64_t limit) {
  // An empty text is no number, which also rejects a lone sign once the callers have removed it.
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > limit) return std::nullopt;
  }
  return value;
}

// An unsigned 32-bit number: an optional "+", then digits.
std::optional<uint32_t> read_unsigned(std::string_view field) {
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  auto value = digits_value(field, std::numeric_limits<uint32_t>::max());
  if (!value) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

// Fields of one or two bytes are short years: "29" is 2029 and "30" is 1930. From three bytes on
// the number stands as written, so "029" is the year 29.
std::optional<int32_t> read_year(std::string_view field) {
  std::string_view digits = field;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  auto magnitude = digits_value(digits, uint64_t{std::numeric_limits<int64_t>::max()});
  if (!magnitude) return std::nullopt;
  const int64_t value = negative ? -static_cast<int64_t>(*magnitude) : static_cast<int64_t>(*magnitude);
  // The length includes a sign: "+5" is a short year and gives 2005, while "-5" fails the range
  // test below.
  if (field.size() < 3) {
    if (value < 0 || value > 99) return std::nullopt;
    return static_cast<int32_t>(value < 30 ? 2000 + value : 1900 + value);
  }
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

struct TimeOfDay {
  uint32_t hour = 0;
  uint32_t minute = 0;
  uint32_t second = 0;
};

// Needs hours and minutes; seconds stay 0 when absent. Ranges are not checked here: an hour of 25
// passes and is refused by encode_date_parts at the end of parse_date_text.
std::optional<TimeOfDay> read_time(std::string_view word, Meridiem meridiem) {
  const std::vector<std::string_view> pieces = split_date_tokens(word, U':');
  if (pieces.size() != 2 && pieces.size() != 3) return std::nullopt;
  uint32_t numbers[3] = {0, 0, 0};
  for (size_t i = 0; i < pieces.size(); ++i) {
    auto value = read_unsigned(text::trim(pieces[i]));
    if (!value) return std::nullopt;
    numbers[i] = *value;
  }
  TimeOfDay time{numbers[0], numbers[1], numbers[2]};
  // 12 AM is hour 0 and 12 PM stays 12. An hour above 12 is left alone, so "13:00 PM" is still
  // 13:00.
  if (meridiem == Meridiem::Am && time.hour == 12) time.hour = 0;
  if (meridiem == Meridiem::Pm && time.hour < 12) time.hour += 12;
  return time;
}

// The field orders to try: year-month-day for a four-byte first field, else by the date order.
std::vector<std::array<int, 3>> field_orders(std::string_view first_field, uint8_t date_order) {
  constexpr std::array<int, 3> kYmd = {0, 1, 2};  // positions of year, month, day
  constexpr std::array<int, 3> kDmy = {2, 1, 0};
  constexpr std::array<int, 3> kMdy = {2, 0, 1};
  // A four-byte first field is read as a year with no second attempt, so "2020-13-01" fails
  // instead of trying the month last.
  if (first_field.size() == 4) return {kYmd};
  if (date_order == 0) return {kDmy, kMdy};
  // The second order is a fallback for dates impossible in the first: "13/2/2020" has no month 13
  // and is then read as 13 February, while "1/2/2020" stays 2 January.
  if (date_order == 1) return {kMdy, kDmy};
  return {kYmd};
}

}  // namespace

// Returns one piece more than there are separators, so an empty text gives one empty piece.
// read_time relies on this: "10:30:" has an empty third piece, which is not a number, and is
// refused.
std::vector<std::string_view> split_date_tokens(std::string_view text, char32_t separator) {
  std::vector<std::string_view> pieces;
  size_t pos = 0;
  size_t start = 0;
  while (pos < text.size()) {
    const size_t at = pos;
    if (utf8::decode_at(text, pos) == separator) {
      pieces.push_back(text.substr(start, at - start));
      start = pos;
    }
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// The three positions must be indexes from 0 to 2. A result is a day that exists, so 29 February
// 2021 gives none, and parse_date_text can go on to its next field order.
std::optional<AssembledDate> assemble_date_fields(const std::string_view (&fields)[3], int year_at, int month_at,
                                                  int day_at) {
  const std::optional<int32_t> year = read_year(fields[year_at]);
  const std::optional<uint32_t> month = read_unsigned(fields[month_at]);
  const std::optional<uint32_t> day = read_unsigned(fields[day_at]);
  if (!year || !month || !day) return std::nullopt;
  if (*month < 1 || *month > 12 || *day < 1 || *day > month_length(*year, *month)) return std::nullopt;
  return AssembledDate{*year, *month, *day};
}

std::optional<double> parse_date_text(std::string_view text, const DateTextOptions& options) {
  const std::string_view trimmed = text::trim(text);
  if (trimmed.empty()) return std::nullopt;
  const std::optional<Words> words = classify_words(trimmed);
  // AM or PM without a time word fails, as in "1/2/2020 PM".
  if (!words || (words->meridiem != Meridiem::None && !words->time)) return std::nullopt;

  // Day 0 stands in when there are no date words, so a time alone becomes a bare fraction: "10:30
  // PM" gives 0.9375.
  AssembledDate date{1899, 12, 30};
  if (!words->date.empty()) {
    // Without free_form the date must be a single word; a time word beside it is still allowed.
    if (words->date.size() > 1 && !options.free_form) return std::nullopt;
    const auto fields = cut_fields(words->date, options);
    if (!fields || fields->size() != 3) return std::nullopt;
    const std::string_view three[3] = {(*fields)[0], (*fields)[1], (*fields)[2]};
    std::optional<AssembledDate> assembled;
    for (const auto& order : field_orders(three[0], options.date_order)) {
      assembled = assemble_date_fields(three, order[0], order[1], order[2]);
      if (assembled) break;
    }
    if (!assembled) return std::nullopt;
    date = *assembled;
  }

  TimeOfDay time;
  if (words->time) {
    const std::optional<TimeOfDay> read = read_time(*words->time, words->meridiem);
    if (!read) return std::nullopt;
    time = *read;
  }
  // "1/2/2020 10:30 PM" in month-day order ends here as day 43832 plus 0.9375. This call also
  // refuses hours above 23 and minutes or seconds above 59.
  return encode_date_parts(DateParts{date.year, date.month, date.day, time.hour, time.minute, time.second});
}

}  // namespace slides::vba
