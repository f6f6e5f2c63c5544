// Val: the number at the start of a text, never an error on the text itself.
#include <charconv>
#include <cmath>
#include <limits>

#include "base/utf8.h"
#include "vba/runtime/strings.h"

namespace slides::vba {

namespace {

bool is_val_blank(char32_t c) { return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0D || c == 0x3000; }

// Gives -1 for a character that is no digit in the base, such as '8' in base 8; the caller ends
// the number there.
int digit_value(char c, unsigned base) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d >= 0 && static_cast<unsigned>(d) < base ? d : -1;
}

// Expects '&' as the first character. Without a letter after it the digits are octal, so "&17" and
// "&O17" are both 15 and "&H17" is 23.
double radix_form(std::string_view chars) {
  if (chars.size() < 2) return 0;
  unsigned base = 8;
  size_t at = 1;
  if (chars[1] == 'H' || chars[1] == 'h') {
    base = 16;
    at = 2;
  } else if (chars[1] == 'O' || chars[1] == 'o') {
    at = 2;
  }
  uint64_t value = 0;
  size_t digits = 0;
  bool too_large = false;
  for (; at < chars.size(); ++at, ++digits) {
    const int d = digit_value(chars[at], base);
    if (d < 0) break;
    // Tested before the multiplication, which could wrap. The flag stays set, so a wrapped value
    // is never returned.
    if (value > (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(d)) / base) too_large = true;
    value = value * base + static_cast<uint64_t>(d);
  }
  if (digits == 0 || too_large) return 0;
  // Up to four hex digits are a signed 16-bit number, and leading zeros count as digits: "&HFFFF"
  // is -1, but "&H0FFFF" is 65535. All other forms keep their low 32 bits as a signed number, so
  // "&HFFFFFFFF" is -1 and "&H100000001" is 1.
  if (base == 16 && digits <= 4) return static_cast<int16_t>(static_cast<uint16_t>(value));
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// The magnitude of digits, a fraction and a decimal exponent, rounded to the
// nearest Double; beyond the Double range infinity, below it 0.
double decimal_value(const std::string& integer, const std::string& fraction, const std::string& exponent) {
  std::string text = integer.empty() ? "0" : integer;
  if (!fraction.empty()) text += "." + fraction;
  if (!exponent.empty()) text += "e" + exponent;
  double value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars leaves value alone when the number is out of range, so the steps below must choose
  // between infinity and 0.
  if (parsed.ec == std::errc()) return value;
  // Out of range: the place of the first significant digit decides.
  const std::string all = integer + fraction;
  const size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  // Integer digits less leading zeros, then the exponent. "1e400" gives 1 - 0 + 400 = 401, so
  // infinity; "0.001e-400" gives 1 - 3 - 400 = -402, so 0.
  long double place = static_cast<long double>(integer.size()) - static_cast<long double>(first);
  if (!exponent.empty()) {
    long double e = 0;
    for (char c : exponent) {
      // Stops growing near 1e30, so an exponent of any length stays finite; the sign character is
      // skipped.
      if (c >= '0' && c <= '9' && e < 1e30L) e = e * 10 + (c - '0');
    }
    place += exponent.front() == '-' ? -e : e;
  }
  return place > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

double decimal_form(std::string_view chars) {
  size_t at = 0;
  double sign = 1;
  if (at < chars.size() && (chars[at] == '+' || chars[at] == '-')) {
    sign = chars[at] == '-' ? -1 : 1;
    ++at;
  }
  std::string integer;
  while (at < chars.size() && is_decimal_digit(chars[at])) integer.push_back(chars[at++]);
  std::string fraction;
  if (at < chars.size() && chars[at] == '.') {
    ++at;
    while (at < chars.size() && is_decimal_digit(chars[at])) fraction.push_back(chars[at++]);
  }
  // A sign or a point without a digit is no number.
  if (integer.empty() && fraction.empty()) return 0;
  std::string exponent;
  if (at < chars.size() && (chars[at] == 'D' || chars[at] == 'E' || chars[at] == 'd' || chars[at] == 'e')) {
    size_t e = at + 1;
    std::string candidate;
    if (e < chars.size() && (chars[e] == '+' || chars[e] == '-')) candidate.push_back(chars[e++]);
    const size_t digits_start = e;
    while (e < chars.size() && is_decimal_digit(chars[e])) candidate.push_back(chars[e++]);
    // The exponent counts only if a digit follows the letter and its sign, so "1e+" is 1 and "1D2"
    // is 100.
    if (e > digits_start) exponent = candidate;
  }
  return sign * decimal_value(integer, fraction, exponent);
}

// Whether a character can be part of the number Val reads.
bool in_val_number(char32_t c) {
  // Must come before the narrowing to char, which would turn U+0130 into '0'.
  if (c >= 0x80) return false;
  const char a = static_cast<char>(c);
  return is_decimal_digit(a) || (a >= 'a' && a <= 'f') || (a >= 'A' && a <= 'F') || a == '&' || a == 'H' ||
         a == 'h' || a == 'O' || a == 'o' || a == '+' || a == '-' || a == '.';
}

}  // namespace

// Blanks are dropped even between digits, so "1 2 3kg" gives "123". Hex letters pass whatever the
// form: "12abc" is kept whole, and decimal_form stops at the 'a'.
std::string val_characters(std::string_view text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const char32_t c = utf8::decode_at(text, at);
    if (is_val_blank(c)) continue;
    if (!in_val_number(c)) break;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

double val_of_text(std::string_view text) {
  const std::string chars = val_characters(text);
  if (chars.empty()) return 0;
  // Only a leading '&' selects the radix form. With a sign in front, "-&H10" goes to decimal_form,
  // which finds no digit and gives 0.
  if (chars[0] == '&') return radix_form(chars);
  return decimal_form(chars);
}

}  // namespace slides::vba
