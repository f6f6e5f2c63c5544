/*
 * Converts VBA values between kinds and reports failures as VBA runtime errors in a Result. Most
 * conversions pass through coerce_to_double, which sends strings to parse_number_text; that
 * function peels off parentheses and trailing signs, normalizes the separators and reads the rest
 * as a decimal literal. Integer and Long then round half to even before their range test. Currency
 * avoids the Double where it can, working on scaled integer counts for whole numbers and plain
 * decimal text. The code keeps no state; the locale settings are passed down with each call.
 */
#include "vba/runtime/coerce.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "base/text.h"
#include "base/utf8.h"
#include "vba/runtime/value_text.h"
#include "vba/runtime/wide_int.h"

namespace slides::vba {

namespace {

VbaError type_mismatch_error() { return make_runtime_error(13); }
VbaError overflow_error() { return make_runtime_error(6); }

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 both for a character that is no digit and for a digit too large for the radix, such as
// '9' in octal.
int digit_value(char c, int radix) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d < radix ? d : -1;
}

// "&H1F", "&O17" or "&17": the digits after the radix mark, never negative.
std::optional<double> read_radix_number(std::string_view text) {
  // The caller has already seen the "&" at position 0. With no radix letter the digits start right
  // after it, so "&17" is 1 * 8 + 7 = 15.
  size_t pos = 1;
  int radix = 8;
  if (text.size() > 1 && (text[1] == 'H' || text[1] == 'h')) {
    radix = 16;
    pos = 2;
  } else if (text.size() > 1 && (text[1] == 'O' || text[1] == 'o')) {
    pos = 2;
  }
  if (pos >= text.size()) return std::nullopt;
  // Summing in a double means that long literals lose low digits instead of wrapping round.
  // "&HFFFF" is 65535 here; the signed reading belongs to hex_octal_literal_value.
  double value = 0;
  for (; pos < text.size(); ++pos) {
    int d = digit_value(text[pos], radix);
    if (d < 0) return std::nullopt;
    value = value * radix + d;
  }
  return value;
}

// Whether a text of digits, signs, points and exponent letters has the form of a
// decimal literal: [+-] (digits [. [digits]] | . digits) [e [+-] digits].
bool is_decimal_literal(std::string_view s) {
  // Needed because the character filter in read_plain_number accepts signs and points anywhere.
  // "5." and ".5" pass, while ".", "1e", "1-2" and "1.2.3" fail.
  size_t pos = 0;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
  size_t whole = 0;
  while (pos < s.size() && is_ascii_digit(s[pos])) ++pos, ++whole;
  size_t fraction = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    while (pos < s.size() && is_ascii_digit(s[pos])) ++pos, ++fraction;
  }
  if (whole == 0 && fraction == 0) return false;
  if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
    ++pos;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
    size_t exponent = 0;
    while (pos < s.size() && is_ascii_digit(s[pos])) ++pos, ++exponent;
    if (exponent == 0) return false;
  }
  return pos == s.size();
}

// Whether a decimal literal that the reader found out of range is too large (as
// opposed to too small): its decimal magnitude is above 1.
bool literal_is_huge(std::string_view s) {
  // std::from_chars reports the same error for values too large and too small, so the size is
  // estimated from the text. For "1e400" the sum is 1 + 400, which is huge; for "0.001e-400" it is
  // -2 - 400, which is not.
  size_t e = s.find_first_of("eE");
  std::string_view mantissa = s.substr(0, e);
  int64_t exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = s.substr(e + 1);
    bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    // The cap keeps a very long exponent from overflowing the integer and is still far beyond any
    // Double.
    for (char c : digits) exponent = std::min<int64_t>(exponent * 10 + (c - '0'), 100000000);
    if (negative) exponent = -exponent;
  }
  int64_t magnitude = 0;  // the count of digits before the point, from the first nonzero one
  bool seen_point = false;
  bool seen_nonzero = false;
  int64_t leading_fraction_zeros = 0;
  for (char c : mantissa) {
    if (c == '.') {
      seen_point = true;
    } else if (is_ascii_digit(c)) {
      if (c != '0') seen_nonzero = true;
      // Leading zeros don't count, so "007" has a magnitude of 1.
      if (!seen_point && seen_nonzero) ++magnitude;
      if (seen_point && !seen_nonzero) ++leading_fraction_zeros;
    }
  }
  // With no nonzero digit before the point, the zeros right after it lower the magnitude.
  if (magnitude == 0) magnitude = -leading_fraction_zeros;
  return magnitude + exponent > 0;
}

// Reads a decimal literal to the nearest Double; beyond the range of Double, error 6.
Result<double, VbaError> read_decimal(std::string_view literal) {
  std::string_view digits = literal;
  // std::from_chars accepts a leading "-" but not a "+".
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (literal_is_huge(literal)) return err(overflow_error());
    // A literal too small for a Double is no error; it becomes zero and keeps its sign.
    return literal.front() == '-' ? -0.0 : 0.0;
  }
  // The whole text must be consumed; a number followed by anything else is a mismatch.
  if (ec != std::errc() || end != digits.data() + digits.size()) return err(type_mismatch_error());
  return value;
}

// Step 6 of reading a number: the separators normalized, "D" as exponent letter.
Result<double, VbaError> read_plain_number(std::string_view text, const LocaleSettings& settings) {
  // From here on "." is the decimal mark in every locale.
  std::string s = normalize_number_text(text, settings.decimal_separator, settings.thousands_separator);
  bool any_digit = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char& c = s[i];
    // `c` is a reference, so this rewrites the text itself: "1D3" becomes "1e3" and reads as 1000.
    if (c == 'D' || c == 'd') c = 'e';
    if (is_ascii_digit(c)) {
      any_digit = true;
    } else if (c == '+' || c == '-' || c == '.') {
    } else if ((c == 'e' || c == 'E') && i > 0) {
    } else {
      // Also keeps words such as "inf" and "nan", which std::from_chars would accept, from
      // becoming numbers.
      return err(type_mismatch_error());
    }
  }
  if (!any_digit || !is_decimal_literal(s)) return err(type_mismatch_error());
  return read_decimal(s);
}

// The inner text of "(...)" or of a trailing sign must be a plain unsigned number.
bool acceptable_inner(std::string_view inner) {
  if (inner.empty()) return false;
  char first = inner.front();
  char last = inner.back();
  if (first == '+' || first == '-') return false;
  // Refusing a trailing exponent letter stops "1e-" from being taken as "1e" with a trailing minus
  // sign.
  return last != 'D' && last != 'd' && last != 'E' && last != 'e';
}

// The exact Currency count of a text of digits with an optional leading sign and one
// point, rounded half to even at the fifth fraction digit; none when it is not of
// that form, error 6 when it is beyond the Currency range.
std::optional<Result<Currency, VbaError>> read_exact_currency(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  size_t point = s.find('.');
  std::string_view whole = s.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  for (char c : whole) {
    if (!is_ascii_digit(c)) return std::nullopt;
  }
  for (char c : fraction) {
    if (!is_ascii_digit(c)) return std::nullopt;
  }
  // A negative amount may reach 2^63 and a positive one only 2^63 - 1, so the limit depends on the
  // sign.
  const UInt128 limit = (UInt128{1} << 63) + (negative ? 1 : 0);  // one past the largest magnitude
  UInt128 count = 0;
  for (char c : whole) {
    count = count * 10 + static_cast<unsigned>(c - '0');
    // A coarse stop that keeps a long run of digits from wrapping the 128-bit count. The exact
    // range test follows after scaling.
    if (count > (UInt128{1} << 64)) return Result<Currency, VbaError>(err(overflow_error()));
  }
  count *= kCurrencyScale;
  UInt128 scale = kCurrencyScale / 10;
  // Adds up to four fraction digits by place value: "1.25" gives 10000 + 2000 + 500 = 12500.
  // Missing digits count as zero.
  for (size_t i = 0; i < 4 && i < fraction.size(); ++i, scale /= 10) count += scale * static_cast<unsigned>(fraction[i] - '0');
  if (fraction.size() > 4) {
    char fifth = fraction[4];
    bool later_nonzero = fraction.find_first_not_of('0', 5) != std::string_view::npos;
    // Only an exact half depends on the count being odd. "0.00005" stays at 0, "0.00015" goes from
    // 1 to 2, and "0.000051" rounds up to 1 because a nonzero digit follows the 5.
    if (fifth > '5' || (fifth == '5' && (later_nonzero || (count & 1) != 0))) ++count;
  }
  if (count >= limit) return Result<Currency, VbaError>(err(overflow_error()));
  // Negated in 128 bits because a magnitude of 2^63 does not fit a positive int64_t.
  int64_t signed_count = negative ? static_cast<int64_t>(-static_cast<Int128>(count)) : static_cast<int64_t>(count);
  return Result<Currency, VbaError>(Currency{signed_count});
}

// Whether a normalized text is made of digits and points with at most a leading sign.
bool is_plain_decimal(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (is_ascii_digit(c) || c == '.') continue;
    if ((c == '+' || c == '-') && i == 0) continue;
    return false;
  }
  return true;
}

Result<Currency, VbaError> text_to_currency(std::string_view text, const LocaleSettings& settings) {
  // This reading checks the text and supplies the error for one that is not a number. Its value is
  // used only for the forms that the exact reader can't take.
  double x = SLIDES_TRY(parse_number_text(text, settings));
  std::string_view trimmed = text::trim(text);
  if (!trimmed.empty() && trimmed.front() == '&') return double_to_currency(x);
  std::string normalized = normalize_number_text(trimmed, settings.decimal_separator, settings.thousands_separator);
  // Exponents, parentheses and trailing signs are read through the Double.
  if (!is_plain_decimal(normalized)) return double_to_currency(x);
  // "922337203685477.5807" has more digits than a Double holds; the exact reader keeps them all.
  if (auto exact = read_exact_currency(normalized)) return std::move(*exact);
  return err(overflow_error());
}

// A finite double narrowed to the nearest binary32; none beyond its range.
std::optional<float> narrow_to_single(double x) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Half an ulp of binary32 above its largest value: the nearest value is infinity from there.
  constexpr double kRoundsToInfinity = kMax + 0x1p103;
  // NaN needs its own test, since comparing it with the threshold is false.
  if (std::isnan(x) || std::fabs(x) >= kRoundsToInfinity) return std::nullopt;
  // Values slightly above the largest Single still round down to it. This is done by hand because
  // converting a double outside float's range is undefined.
  if (std::fabs(x) > kMax) return static_cast<float>(std::copysign(kMax, x));
  return static_cast<float>(x);
}

}  // namespace

// std::round moves halves away from zero, so ties are redone on half the value: 2.5 gives 2 *
// round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4. Infinity and NaN pass through unchanged, so
// callers must test for them.
double round_half_even(double x) {
  double rounded = std::round(x);
  if (std::fabs(x - std::trunc(x)) == 0.5) rounded = 2.0 * std::round(x / 2.0);
  return rounded;
}

Result<int32_t, VbaError> round_to_long(double x) {
  if (!std::isfinite(x)) return err(overflow_error());
  double rounded = round_half_even(x);
  // Compared as doubles before the cast, which would be undefined out of range. 2147483647.4
  // rounds to a valid Long, while 2147483647.5 rounds to 2147483648 and overflows.
  if (rounded < -2147483648.0 || rounded > 2147483647.0) return err(overflow_error());
  return static_cast<int32_t>(rounded);
}

// Locale matters only for strings; the other kinds convert directly or fail.
Result<double, VbaError> coerce_to_double(const VbaValue& value, const LocaleSettings& settings) {
  switch (value.kind()) {
    case ValueKind::Empty:
      return 0.0;
    case ValueKind::Boolean:
      // True is -1 in VBA, not 1.
      return value.as_boolean() ? -1.0 : 0.0;
    case ValueKind::Integer:
      return static_cast<double>(value.as_integer());
    case ValueKind::Long:
      return static_cast<double>(value.as_long());
    case ValueKind::Currency:
      // A large count can lose its last digits in this division, which is why coerce_to_currency
      // returns Currency values untouched.
      return static_cast<double>(value.as_currency().count) / kCurrencyScale;
    case ValueKind::Single:
      return static_cast<double>(value.as_single());
    case ValueKind::Double:
      return value.as_double();
    case ValueKind::Date:
      return value.date_serial();
    case ValueKind::String:
      return parse_number_text(value.text(), settings);
    case ValueKind::Nothing:
      // Nothing has its own error, 91; kinds not listed in this switch get 424 from the default.
      return err(make_runtime_error(91));
    case ValueKind::Null:
    case ValueKind::Error:
    case ValueKind::Array:
    case ValueKind::Record:
    case ValueKind::Missing:
      // Null ends here as error 13. eval_conversion_builtin tests for it earlier in order to
      // report a different error.
      return err(type_mismatch_error());
    default:
      return err(make_runtime_error(424));
  }
}

Result<int32_t, VbaError> coerce_to_long(const VbaValue& value, const LocaleSettings& settings) {
  double x = SLIDES_TRY(coerce_to_double(value, settings));
  return round_to_long(x);
}

Result<int16_t, VbaError> coerce_to_integer(const VbaValue& value, const LocaleSettings& settings) {
  double x = SLIDES_TRY(coerce_to_double(value, settings));
  if (!std::isfinite(x)) return err(overflow_error());
  double rounded = round_half_even(x);
  // Rounding to even makes the two ends differ: -32768.5 rounds to -32768 and fits, but 32767.5
  // rounds to 32768 and overflows.
  if (rounded < -32768.0 || rounded > 32767.0) return err(overflow_error());
  return static_cast<int16_t>(rounded);
}

Result<Currency, VbaError> coerce_to_currency(const VbaValue& value, const LocaleSettings& settings) {
  switch (value.kind()) {
    case ValueKind::Integer:
      // Widened before the multiplication, so the product is exact and can't overflow, for the
      // largest Long as well.
      return Currency{int64_t{value.as_integer()} * kCurrencyScale};
    case ValueKind::Long:
      return Currency{int64_t{value.as_long()} * kCurrencyScale};
    case ValueKind::Currency:
      return value.as_currency();
    case ValueKind::String:
      return text_to_currency(value.text(), settings);
    default: {
      // Empty, Boolean, Single, Double and Date convert through the Double, and kinds without a
      // number return its error.
      double x = SLIDES_TRY(coerce_to_double(value, settings));
      return double_to_currency(x);
    }
  }
}

Result<bool, VbaError> coerce_to_boolean(const VbaValue& value, const LocaleSettings& settings) {
  if (value.is(ValueKind::Boolean)) return value.as_boolean();
  // Only strings may spell out True or False; for other kinds any nonzero number is True.
  if (value.is(ValueKind::String)) return parse_boolean_text(value.text(), settings);
  double x = SLIDES_TRY(coerce_to_double(value, settings));
  return x != 0.0;
}

// Each turn removes one layer and shortens the text, so the loop ends. "(5)" and "5-" both give
// -5, "(&H10)" gives -16, and "(5-)" flips the sign twice and gives 5.
Result<double, VbaError> parse_number_text(std::string_view text, const LocaleSettings& settings) {
  std::string_view rest = text::trim(text);
  bool negate = false;
  // Parentheses and trailing signs peel off one layer at a time.
  while (true) {
    if (rest.empty()) return err(type_mismatch_error());
    // Tested first in each turn, so a radix literal is read to its end and a sign after its digits
    // makes it invalid.
    if (rest.front() == '&') {
      std::optional<double> value = read_radix_number(rest);
      if (!value) return err(type_mismatch_error());
      return negate ? -*value : *value;
    }
    std::string_view inner;
    if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') {
      inner = text::trim(rest.substr(1, rest.size() - 2));
      negate = !negate;
    } else if (rest.back() == '+' || rest.back() == '-') {
      inner = text::trim(rest.substr(0, rest.size() - 1));
      if (rest.back() == '-') negate = !negate;
    } else {
      double value = SLIDES_TRY(read_plain_number(rest, settings));
      return negate ? -value : value;
    }
    // Stops mixed signs: "(-5)" and "-5-" are refused instead of cancelling out.
    if (!acceptable_inner(inner)) return err(type_mismatch_error());
    rest = inner;
  }
}

Result<bool, VbaError> parse_boolean_text(std::string_view text, const LocaleSettings& settings) {
  std::string_view trimmed = text::trim(text);
  // The two words match in any letter case. Other text must be a number, so "2" is True and "yes"
  // is a type mismatch.
  if (text::ascii_iequals(trimmed, "true")) return true;
  if (text::ascii_iequals(trimmed, "false")) return false;
  double x = SLIDES_TRY(parse_number_text(trimmed, settings));
  return x != 0.0;
}

// With "," as decimal and "." as thousands separator, "1.234,5" becomes "1234.5". Grouping is not
// checked: thousands separators are dropped wherever they stand.
std::string normalize_number_text(std::string_view text, char32_t decimal_separator, char32_t thousands_separator) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    size_t start = pos;
    // Decoding whole characters and advancing `pos` lets a separator take several bytes, such as a
    // no-break space. Other characters are copied byte for byte.
    char32_t c = utf8::decode_at(text, pos);
    if (c == thousands_separator) continue;
    if (c == decimal_separator) {
      out.push_back('.');
      continue;
    }
    out.append(text.substr(start, pos - start));
  }
  return out;
}

// Scales and rounds in 128-bit integers, since multiplying as a double could round once before the
// real rounding. For 0.5 the mantissa is 2^52 and the shift -53, which gives a count of 5000.
Result<Currency, VbaError> double_to_currency(double x) {
  if (!std::isfinite(x)) return err(overflow_error());
  // Zero has no fraction in [0.5, 1), so it is settled before the split.
  if (x == 0) return Currency{0};
  int exponent = 0;
  double fraction = std::frexp(std::fabs(x), &exponent);  // |x| = fraction * 2^exponent, fraction in [0.5, 1)
  // A double has 53 significant bits, so this scaled fraction is a whole number and the cast drops
  // nothing.
  const UInt128 mantissa = static_cast<UInt128>(std::ldexp(fraction, 53));
  const int shift = exponent - 53;  // |x| = mantissa * 2^shift exactly
  UInt128 product = mantissa * static_cast<UInt128>(kCurrencyScale);  // below 2^67
  const UInt128 limit = (UInt128{1} << 63) + (x < 0 ? 1 : 0);        // one past the largest magnitude
  UInt128 count = 0;
  if (shift >= 0) {
    // The limit is shifted down instead of the product up, so no high bits are lost before the
    // test. Testing the shift first keeps it within the width of the type.
    if (shift >= 64 || product > (limit >> shift)) return err(overflow_error());
    count = product << shift;
  } else if (-shift < 100) {
    // For a shift of 100 or more the product, below 2^67, is far less than half a unit, so the
    // count rightly stays 0.
    const int down = -shift;
    count = product >> down;
    const UInt128 remainder = product - (count << down);
    const UInt128 half = UInt128{1} << (down - 1);
    // A tie goes to the even count: 0.03125 is 312.5 units and stays at 312, while 0.09375 is
    // 937.5 units and becomes 938.
    if (remainder > half || (remainder == half && (count & 1) != 0)) ++count;
  }
  // Tested again because rounding up may have just reached the limit.
  if (count >= limit) return err(overflow_error());
  int64_t signed_count = x < 0 ? static_cast<int64_t>(-static_cast<Int128>(count)) : static_cast<int64_t>(count);
  return Currency{signed_count};
}

// Integer and Long widen when the value does not fit: 32768 at Integer rank becomes a Long, and
// 3000000000 a Double. Currency and Single don't widen and report error 6. The integer casts cut
// off a fraction instead of rounding it.
Result<VbaValue, VbaError> convert_double_to_kind(NumericRank rank, double x) {
  if (!std::isfinite(x)) return err(overflow_error());
  switch (rank) {
    case NumericRank::Integer:
      if (x >= -32768.0 && x <= 32767.0) return VbaValue::from_integer(static_cast<int16_t>(x));
      [[fallthrough]];
    case NumericRank::Long:
      if (x >= -2147483648.0 && x <= 2147483647.0) return VbaValue::from_long(static_cast<int32_t>(x));
      return VbaValue::from_double(x);
    case NumericRank::Currency: {
      Currency c = SLIDES_TRY(double_to_currency(x));
      return VbaValue::from_currency(c);
    }
    case NumericRank::Single: {
      std::optional<float> single = narrow_to_single(x);
      if (!single) return err(overflow_error());
      return VbaValue::from_single(*single);
    }
    case NumericRank::Double:
      return VbaValue::from_double(x);
  }
  return VbaValue::from_double(x);
}

// The element kind is fixed, so unlike convert_double_to_kind this never widens: 40000 for an
// Integer element is an overflow, not a Long.
Result<VbaValue, RunError> coerce_to_element_kind(ElementKind kind, VbaValue value, const LocaleSettings& settings) {
  // Variant elements take the value as it is, objects and Null included.
  if (kind == ElementKind::Variant) return value;
  if (kind == ElementKind::Object) {
    if (value.is_object()) return value;
    return err(make_runtime_error(424));
  }
  // Placed before the switch so that an object in a typed element gives error 13, ahead of the
  // object errors of coerce_to_double.
  if (value.is_object()) return err(type_mismatch_error());
  switch (kind) {
    case ElementKind::Integer:
      return VbaValue::from_integer(SLIDES_TRY(coerce_to_integer(value, settings)));
    case ElementKind::Long:
      return VbaValue::from_long(SLIDES_TRY(coerce_to_long(value, settings)));
    case ElementKind::Currency:
      return VbaValue::from_currency(SLIDES_TRY(coerce_to_currency(value, settings)));
    case ElementKind::Single: {
      double x = SLIDES_TRY(coerce_to_double(value, settings));
      std::optional<float> single = std::isfinite(x) ? narrow_to_single(x) : std::nullopt;
      // Beyond the range of Single, as with 1e39, the store fails instead of keeping an infinity.
      if (!single) return err(overflow_error());
      return VbaValue::from_single(*single);
    }
    case ElementKind::Double:
      return VbaValue::from_double(SLIDES_TRY(coerce_to_double(value, settings)));
    case ElementKind::String:
      if (value.is(ValueKind::String)) return value;
      return VbaValue::from_string(SLIDES_TRY(coerce_to_string(value, settings)));
    case ElementKind::Boolean:
      return VbaValue::from_boolean(SLIDES_TRY(coerce_to_boolean(value, settings)));
    case ElementKind::Date:
      return VbaValue::from_date(SLIDES_TRY(coerce_to_double(value, settings)));
    default:
      // A kind not listed above keeps the value unchanged.
      return value;
  }
}

}  // namespace slides::vba
