// Number pictures of Format: section choice, scaling, rounding from the shortest
// decimal digits, scientific form, and the writing of digits into the tokens.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/utf8.h"
#include "vba/runtime/format_picture.h"

namespace slides::vba {

namespace {

// Counts from one section that fix scaling and rounding before a digit is written. The exponent
// pointer aims into the section's own tokens, so it is valid only as long as they are.
struct SectionStatistics {
  uint64_t decimals = 0;
  uint64_t percents = 0;
  uint64_t scalings = 0;
  uint64_t integer_placeholders = 0;
  const PictureToken* exponent = nullptr;
};

// Order matters here: a percent sign counts only after a digit placeholder, and a scaling comma
// only after one and before the point. In "%0" the sign is still printed but the value is not
// multiplied.
SectionStatistics section_statistics(PictureSection section) {
  SectionStatistics s;
  bool seen_digit = false;
  bool seen_point = false;
  for (const PictureToken& t : section) {
    switch (t.kind) {
      case PictureTokenKind::DigitPlaceholder:
        seen_digit = true;
        if (seen_point) ++s.decimals;
        else ++s.integer_placeholders;
        break;
      case PictureTokenKind::DecimalPoint: seen_point = true; break;
      case PictureTokenKind::Percent:
        if (seen_digit) ++s.percents;
        break;
      case PictureTokenKind::ScalingComma:
        if (seen_digit && !seen_point) ++s.scalings;
        break;
      case PictureTokenKind::Exponent:
        // The first exponent token gives the sign style and width; later ones are ignored here,
        // though the renderer writes the same exponent text at each.
        if (s.exponent == nullptr) s.exponent = &t;
        break;
      default: break;
    }
  }
  return s;
}

// Multiplies by 100 per counted percent and divides by 1000 per counted comma: 0.5 under "0%"
// becomes 50, and 1234567 under "#,##0," becomes 1234.567. Each loop ends once its factor is
// infinite, so a picture with very many signs costs no further passes.
double scaled_magnitude(double x, const SectionStatistics& s) {
  double hundreds = 1;
  for (uint64_t i = 0; i < s.percents && std::isfinite(hundreds); ++i) hundreds *= 100;
  double thousands = 1;
  for (uint64_t i = 0; i < s.scalings && std::isfinite(thousands); ++i) thousands *= 1000;
  return hundreds * std::fabs(x) / thousands;
}

bool all_zero(const DecimalDigits& d) {
  return d.integer.find_first_not_of('0') == std::string::npos &&
         d.fraction.find_first_not_of('0') == std::string::npos;
}

void append_char(std::string& out, char32_t c) { utf8::append(out, c); }

// Adds one to the last digit of a digit text, carrying over nines; all nines
// become zeros with a one in front.
void round_up(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// A maximal run of integer digit placeholders before the decimal point.
struct DigitRun {
  size_t first = 0;
  uint64_t placeholders = 0;
  uint64_t zeros = 0;
  bool grouped = false;
};

// Grouping commas leave a run open, while any other token closes it, so "000-0000" gives runs of 3
// and 4 placeholders and "#,##0" gives one grouped run of 4. The index of the first placeholder is
// kept because the renderer writes the run's text at that token.
std::vector<DigitRun> digit_runs(PictureSection section) {
  std::vector<DigitRun> runs;
  bool open = false;
  for (size_t i = 0; i < section.size(); ++i) {
    const PictureToken& t = section[i];
    if (t.kind == PictureTokenKind::DecimalPoint) break;
    if (t.kind == PictureTokenKind::DigitPlaceholder) {
      if (!open) runs.push_back(DigitRun{i});
      open = true;
      ++runs.back().placeholders;
      if (t.character == U'0') ++runs.back().zeros;
    } else if (t.kind == PictureTokenKind::GroupingComma) {
      if (open) runs.back().grouped = true;
    } else {
      open = false;
    }
  }
  return runs;
}

// Only adds zeros; a text already longer than the width is returned whole.
std::string pad_left(std::string_view digits, uint64_t width) {
  std::string out;
  if (digits.size() < width) out.assign(width - digits.size(), '0');
  out.append(digits);
  return out;
}

std::string group_digits(std::string_view digits, char32_t separator) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // The count of digits still to come decides, so groups line up from the right: "1234567" is
    // cut before its second and fifth digits.
    if (i > 0 && (digits.size() - i) % 3 == 0) append_char(out, separator);
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

// Works on the shortest decimal text that reads back as the same double, not on its binary value.
// That is why 1.005 at two decimals gives 1.01 although the stored double lies slightly below
// 1.005. Infinities and NaN come out as zero.
DecimalDigits round_decimal_digits(double magnitude, uint64_t decimals) {
  DecimalDigits out;
  if (magnitude == 0 || !std::isfinite(magnitude)) {
    out.integer = "0";
    out.fraction.assign(decimals, '0');
    return out;
  }
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const std::string_view sci(buffer, static_cast<size_t>(written.ptr - buffer));
  const size_t e_at = sci.find('e');
  std::string shortest;
  for (char c : sci.substr(0, e_at)) {
    if (c != '.') shortest.push_back(c);
  }
  // The text has one digit before the point, so the exponent places the point: 1234.5 is
  // "1.2345e+03", which gives integer "1234" and fraction "5". For 0.00123 the exponent is -3, so
  // two zeros go before "123".
  const long p = std::strtol(std::string(sci.substr(e_at + 1)).c_str(), nullptr, 10);
  std::string integer;
  std::string fraction;
  if (p >= 0) {
    const size_t whole = static_cast<size_t>(p) + 1;
    integer = shortest.substr(0, std::min(whole, shortest.size()));
    if (integer.size() < whole) integer.append(whole - integer.size(), '0');
    if (shortest.size() > whole) fraction = shortest.substr(whole);
  } else {
    integer = "0";
    fraction.assign(static_cast<size_t>(-p - 1), '0');
    fraction += shortest;
  }
  bool up = false;
  if (fraction.size() > decimals) {
    // The first dropped digit alone settles the rounding, and must be read before the resize
    // removes it.
    up = fraction[decimals] >= '5';
    fraction.resize(decimals);
  } else {
    fraction.append(decimals - fraction.size(), '0');
  }
  if (up) {
    std::string all = integer + fraction;
    round_up(all);
    // Split from the right, because a carry can lengthen the integer part: 9.995 at two decimals
    // joins to "999", rounds to "1000" and splits into "10" and "00".
    integer = all.substr(0, all.size() - decimals);
    fraction = all.substr(all.size() - decimals);
  }
  out.integer = std::move(integer);
  out.fraction = std::move(fraction);
  return out;
}

// Works in two stages: the texts of the integer runs and of the fraction are prepared first, then
// one pass over the tokens drops them in place. Expects digits rounded to the section's own number
// of decimals, and an exponent text only when the number is written in scientific form.
std::string render_number_section(const DecimalDigits& digits, PictureSection section,
                                  char32_t decimal_separator, char32_t thousands_separator,
                                  const std::optional<std::string>& exponent_text,
                                  uint64_t minimum_integer_digits) {
  // Leading zeros are stripped, so zero becomes an empty text. Only '0' placeholders or the
  // minimum width bring zeros back, which is why "#" prints nothing for zero.
  const size_t significant = digits.integer.find_first_not_of('0');
  const std::string_view integer =
      significant == std::string::npos ? std::string_view() : std::string_view(digits.integer).substr(significant);

  // Share the integer digits among the runs, from the right.
  const std::vector<DigitRun> runs = digit_runs(section);
  std::vector<std::string> run_texts(runs.size());
  std::string_view left = integer;
  for (size_t r = runs.size(); r-- > 0;) {
    std::string_view taken = left;
    // Every run but the leftmost takes at most as many digits as it has placeholders, and the
    // leftmost takes all that remain, so no digit is lost: 5551234567 under "000-0000" gives
    // "555123-4567".
    if (r > 0 && left.size() > runs[r].placeholders) taken = left.substr(left.size() - runs[r].placeholders);
    left.remove_suffix(taken.size());
    const uint64_t width = r == 0 ? std::max(runs[r].zeros, minimum_integer_digits) : runs[r].zeros;
    std::string text = pad_left(taken, width);
    // Grouping follows padding so that added zeros are grouped too: 5 under "0,000" becomes "0005"
    // and then "0,005".
    if (runs[r].grouped && !text.empty()) text = group_digits(text, thousands_separator);
    run_texts[r] = std::move(text);
  }
  const std::string whole_integer = pad_left(integer, minimum_integer_digits);

  // Trailing zeros of the fraction go where their placeholder is '#'.
  std::vector<char32_t> fraction_placeholders;
  bool point_seen = false;
  for (const PictureToken& t : section) {
    if (t.kind == PictureTokenKind::DecimalPoint) point_seen = true;
    else if (t.kind == PictureTokenKind::DigitPlaceholder && point_seen) fraction_placeholders.push_back(t.character);
  }
  std::string fraction = digits.fraction;
  // The size test guards the index into the placeholders. With ".0#" the digits "50" lose their
  // last zero, and "5" stays because it is not a zero.
  while (!fraction.empty() && fraction.back() == '0' && fraction.size() <= fraction_placeholders.size() &&
         fraction_placeholders[fraction.size() - 1] == U'#') {
    fraction.pop_back();
  }

  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t last_placeholder = kNone;
  for (size_t i = 0; i < section.size(); ++i) {
    if (section[i].kind == PictureTokenKind::DigitPlaceholder) last_placeholder = i;
  }

  std::string out;
  // With a run before the point, the runs write the integer themselves. Without one, as in ".00",
  // the whole integer goes in just before the point, so 12.5 gives "12.50".
  bool integer_written = !runs.empty();
  bool after_point = false;
  bool fraction_written = false;
  size_t next_run = 0;
  for (size_t i = 0; i < section.size(); ++i) {
    const PictureToken& t = section[i];
    switch (t.kind) {
      case PictureTokenKind::DigitPlaceholder:
        if (after_point) {
          // The whole fraction is written at its first placeholder, so a literal between fraction
          // placeholders lands after all the digits: 1.23 under "0.0-0" gives "1.23-".
          if (!fraction_written) out += fraction;
          fraction_written = true;
        } else if (next_run < runs.size() && runs[next_run].first == i) {
          out += run_texts[next_run++];
        }
        break;
      case PictureTokenKind::DecimalPoint: {
        if (!integer_written) {
          out += whole_integer;
          integer_written = true;
        }
        const bool placeholder_after = last_placeholder != kNone && last_placeholder > i;
        // In scientific form the separator is left out when no digit placeholder follows it, as in
        // "0.E+00".
        if (!exponent_text || placeholder_after) append_char(out, decimal_separator);
        after_point = true;
        break;
      }
      case PictureTokenKind::Percent: out += '%'; break;
      case PictureTokenKind::Exponent:
        if (after_point && !fraction_written) {
          out += fraction;
          fraction_written = true;
        }
        if (!after_point && !integer_written) {
          out += whole_integer;
          integer_written = true;
        }
        if (exponent_text) out += *exponent_text;
        break;
      case PictureTokenKind::Literal: append_char(out, t.character); break;
      default: break;
    }
  }
  if (!integer_written && last_placeholder != kNone) out.insert(0, whole_integer);
  return out;
}

// In scientific form the mantissa gets as many integer digits as the section has integer
// placeholders, at least one. For 12345, "0.00E+00" gives "1.23E+04" and "##0.0E+0" gives
// "123.5E+2".
std::string format_number_section(double x, PictureSection section, char32_t decimal_separator,
                                  char32_t thousands_separator) {
  const SectionStatistics s = section_statistics(section);
  const double f = scaled_magnitude(x, s);
  if (s.exponent == nullptr) {
    return render_number_section(round_decimal_digits(f, s.decimals), section, decimal_separator,
                                 thousands_separator, std::nullopt, 0);
  }
  const uint64_t j = std::max<uint64_t>(s.integer_placeholders, 1);
  int64_t e = 0;
  DecimalDigits digits;
  if (f == 0 || std::isnan(f)) {
    // Not a number is written as zero, as the digits of any picture write it.
    digits = round_decimal_digits(0, s.decimals);
  } else {
    double magnitude = std::floor(std::log10(f));
    // The logarithm of an infinite value is infinite, and converting that to an integer is
    // undefined, so it is clamped first.
    magnitude = std::clamp(magnitude, double(std::numeric_limits<int32_t>::min()),
                           double(std::numeric_limits<int32_t>::max()));
    e = static_cast<int64_t>(magnitude) - static_cast<int64_t>(j) + 1;
    digits = round_decimal_digits(f / std::pow(10.0, double(e)), s.decimals);
    const size_t significant = digits.integer.find_first_not_of('0');
    const size_t length = significant == std::string::npos ? 0 : digits.integer.size() - significant;
    // Rounding can carry into one digit too many. For 99.99 under "0.0E+0" the mantissa 9.999
    // rounds to "10.0", so the exponent goes up to 2 and the value is rounded again, giving
    // "1.0E+2".
    if (length > j) {
      ++e;
      digits = round_decimal_digits(f / std::pow(10.0, double(e)), s.decimals);
    }
  }
  std::string exponent = s.exponent->upper ? "E" : "e";
  if (e < 0) exponent += '-';
  else if (s.exponent->flag) exponent += '+';
  exponent += pad_left(std::to_string(e < 0 ? -e : e), s.exponent->count);
  return render_number_section(digits, section, decimal_separator, thousands_separator, exponent, j);
}

std::string format_number_picture(double x, std::string_view picture, char32_t decimal_separator,
                                  char32_t thousands_separator) {
  const std::vector<PictureToken> tokens = tokenize_picture(picture, PictureMode::Number);
  const std::vector<PictureSection> sections = split_format_sections(tokens);
  const SectionStatistics first = section_statistics(sections[0]);
  const double m = scaled_magnitude(x, first);
  // A scientific section shows small values in full, so there only an exact zero counts as zero.
  const bool zero = first.exponent != nullptr ? m == 0 : all_zero(round_decimal_digits(m, first.decimals));
  PictureSection chosen = sections[0];
  std::string sign;
  if (zero) {
    // An empty second or third section is passed over in favour of the first.
    if (sections.size() > 2 && !sections[2].empty()) chosen = sections[2];
  } else if (x < 0) {
    if (sections.size() > 1 && !sections[1].empty()) chosen = sections[1];
    else sign = "-";
  }
  if (chosen.empty()) return "";
  return sign + format_number_section(x, chosen, decimal_separator, thousands_separator);
}

// The result has two sections, so zero uses the positive one. The negative layout carries its own
// minus or parentheses, because no sign is added to a value that has a negative section. Codes
// without a case fall back to the symbol directly before the number, in parentheses for negatives.
std::string build_currency_picture(std::string_view currency_symbol, uint8_t positive_pattern,
                                   uint8_t negative_pattern) {
  std::string q = "\"";
  for (char c : currency_symbol) {
    // Doubling keeps the quotes paired, so the rest of the symbol stays quoted and a point or
    // digit in it is not read as part of the number.
    if (c == '"') q += '"';
    q += c;
  }
  q += '"';
  const std::string n = "#,##0.00";
  std::string positive;
  switch (positive_pattern) {
    case 1: positive = n + q; break;
    case 2: positive = q + " " + n; break;
    case 3: positive = n + " " + q; break;
    default: positive = q + n; break;
  }
  std::string negative;
  switch (negative_pattern) {
    case 1: negative = "-" + q + n; break;
    case 2: negative = q + "-" + n; break;
    case 3: negative = q + n + "-"; break;
    case 4: negative = "(" + n + q + ")"; break;
    case 5: negative = "-" + n + q; break;
    case 6: negative = n + "-" + q; break;
    case 7: negative = n + q + "-"; break;
    case 8: negative = "-" + n + " " + q; break;
    case 9: negative = "-" + q + " " + n; break;
    case 10: negative = n + " " + q + "-"; break;
    case 11: negative = q + " " + n + "-"; break;
    case 12: negative = q + " -" + n; break;
    case 13: negative = n + "- " + q; break;
    case 14: negative = "(" + q + " " + n + ")"; break;
    case 15: negative = "(" + n + " " + q + ")"; break;
    default: negative = "(" + q + n + ")"; break;
  }
  return positive + ";" + negative;
}

}  // namespace slides::vba
