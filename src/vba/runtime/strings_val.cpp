// Val: the number at the start of a text, never an error on the text itself.
#include <charconv>
#include <cmath>
#include <limits>

#include "base/utf8.h"
#include "vba/runtime/strings.h"

namespace slides::vba {

namespace {

bool is_val_blank(char32_t c) { return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0D || c == 0x3000; }

int digit_value(char32_t c, unsigned base) {
  int d = -1;
  if (c >= U'0' && c <= U'9') d = static_cast<int>(c - U'0');
  else if (c >= U'a' && c <= U'f') d = static_cast<int>(c - U'a' + 10);
  else if (c >= U'A' && c <= U'F') d = static_cast<int>(c - U'A' + 10);
  return d >= 0 && static_cast<unsigned>(d) < base ? d : -1;
}

double radix_form(const std::u32string& chars) {
  if (chars.size() < 2) return 0;
  unsigned base = 8;
  size_t at = 1;
  if (chars[1] == U'H' || chars[1] == U'h') {
    base = 16;
    at = 2;
  } else if (chars[1] == U'O' || chars[1] == U'o') {
    at = 2;
  }
  uint64_t value = 0;
  size_t digits = 0;
  bool too_large = false;
  for (; at < chars.size(); ++at, ++digits) {
    const int d = digit_value(chars[at], base);
    if (d < 0) break;
    if (value > (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(d)) / base) too_large = true;
    value = value * base + static_cast<uint64_t>(d);
  }
  if (digits == 0 || too_large) return 0;
  if (base == 16 && digits <= 4) return static_cast<int16_t>(static_cast<uint16_t>(value));
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

bool is_decimal_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The magnitude of digits, a fraction and a decimal exponent, rounded to the
// nearest Double; beyond the Double range infinity, below it 0.
double decimal_value(const std::string& integer, const std::string& fraction, const std::string& exponent) {
  std::string text = integer.empty() ? "0" : integer;
  if (!fraction.empty()) text += "." + fraction;
  if (!exponent.empty()) text += "e" + exponent;
  double value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  if (parsed.ec == std::errc()) return value;
  // Out of range: the place of the first significant digit decides.
  const std::string all = integer + fraction;
  const size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  long double place = static_cast<long double>(integer.size()) - static_cast<long double>(first);
  if (!exponent.empty()) {
    long double e = 0;
    for (char c : exponent) {
      if (c >= '0' && c <= '9' && e < 1e30L) e = e * 10 + (c - '0');
    }
    place += exponent.front() == '-' ? -e : e;
  }
  return place > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

double decimal_form(const std::u32string& chars) {
  size_t at = 0;
  double sign = 1;
  if (at < chars.size() && (chars[at] == U'+' || chars[at] == U'-')) {
    sign = chars[at] == U'-' ? -1 : 1;
    ++at;
  }
  std::string integer;
  while (at < chars.size() && is_decimal_digit(chars[at])) integer.push_back(static_cast<char>(chars[at++]));
  std::string fraction;
  if (at < chars.size() && chars[at] == U'.') {
    ++at;
    while (at < chars.size() && is_decimal_digit(chars[at])) fraction.push_back(static_cast<char>(chars[at++]));
  }
  if (integer.empty() && fraction.empty()) return 0;
  std::string exponent;
  if (at < chars.size() && (chars[at] == U'D' || chars[at] == U'E' || chars[at] == U'd' || chars[at] == U'e')) {
    size_t e = at + 1;
    std::string candidate;
    if (e < chars.size() && (chars[e] == U'+' || chars[e] == U'-')) candidate.push_back(static_cast<char>(chars[e++]));
    const size_t digits_start = e;
    while (e < chars.size() && is_decimal_digit(chars[e])) candidate.push_back(static_cast<char>(chars[e++]));
    if (e > digits_start) exponent = candidate;
  }
  return sign * decimal_value(integer, fraction, exponent);
}

}  // namespace

std::u32string remove_val_blanks(std::string_view text) {
  std::u32string out;
  size_t at = 0;
  while (at < text.size()) {
    const char32_t c = utf8::decode_at(text, at);
    if (!is_val_blank(c)) out.push_back(c);
  }
  return out;
}

double val_of_text(std::string_view text) {
  const std::u32string chars = remove_val_blanks(text);
  if (chars.empty()) return 0;
  if (chars[0] == U'&') return radix_form(chars);
  return decimal_form(chars);
}

}  // namespace slides::vba
