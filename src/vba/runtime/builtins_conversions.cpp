// The conversion builtins of one argument: CInt, CLng, CSng, CDbl, CCur, CStr,
// CBool, CDate, Str, Abs, Sgn, Int and Fix.
#include <charconv>
#include <cmath>

#include "base/text.h"
#include "base/utf8.h"
#include "vba/runtime/builtins.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/date.h"
#include "vba/runtime/value_text.h"
#include "vba/runtime/wide_int.h"

namespace slides::vba {

namespace {

// The range is half open, so a time on the last day, such as 2958465.75, passes while 2958466
// itself fails. CDate applies the same bounds to numbers and, through numeric_date_text, to texts.
constexpr double kDateLow = -657434.0;
constexpr double kDateHighExclusive = 2958466.0;

// Plain ASCII comparison, which unlike std::isdigit is also defined for negative char values from
// UTF-8 bytes.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The numeric kind that Abs, Int and Fix give for an argument's kind.
NumericRank result_rank(ValueKind kind) {
  // Empty and Boolean count as Integer. Strings land in the default, so Abs("5") gives a Double.
  switch (kind) {
    case ValueKind::Empty: case ValueKind::Integer: case ValueKind::Boolean: return NumericRank::Integer;
    case ValueKind::Long: return NumericRank::Long;
    case ValueKind::Single: return NumericRank::Single;
    default: return NumericRank::Double;
  }
}

// The rank is a starting point, not a fixed result: Abs of the Integer -32768 is 32768, which does
// not fit and comes back as a Long.
BuiltinResult store_by_kind(ValueKind kind, double x) { return SLIDES_TRY(convert_double_to_kind(result_rank(kind), x)); }

BuiltinResult c_int(const VbaValue& x, const LocaleSettings& locale) {
  // Radix texts must be caught before the ordinary number reading, which takes "&HFFFF" as 65535
  // and would end in an overflow.
  if (auto literal = hex_octal_literal_value(x)) {
    // Values of up to 16 bits are read as a signed Integer pattern, larger ones as a signed Long
    // pattern. "&HFFFF" gives -1 and "&H8000" gives -32768; "&HFFFFFFFF" is also -1 and fits, but
    // "&H10000" stays 65536 and overflows below.
    const int64_t value = *literal < 65536 ? int64_t(static_cast<int16_t>(static_cast<uint16_t>(*literal)))
                                           : int64_t(static_cast<int32_t>(static_cast<uint32_t>(*literal)));
    if (value < -32768 || value > 32767) return err(overflow());
    return VbaValue::from_integer(static_cast<int16_t>(value));
  }
  const double rounded = round_half_even(SLIDES_TRY(coerce_to_double(x, locale)));
  // The range is tested after rounding, so 32767.4 converts and 32767.5 overflows. The test must
  // precede the cast, because converting an out-of-range double to int16_t is undefined.
  if (!std::isfinite(rounded) || rounded < -32768 || rounded > 32767) return err(overflow());
  return VbaValue::from_integer(static_cast<int16_t>(rounded));
}

BuiltinResult c_lng(const VbaValue& x, const LocaleSettings& locale) {
  if (auto literal = hex_octal_literal_value(x)) {
    // The literal is below 2^32, so only the sign reading changes: "&HFFFFFFFF" gives -1. "&HFFFF"
    // stays 65535 here, although CInt makes it -1.
    return VbaValue::from_long(static_cast<int32_t>(static_cast<uint32_t>(*literal)));
  }
  return VbaValue::from_long(SLIDES_TRY(coerce_to_long(x, locale)));
}

BuiltinResult c_sng(const VbaValue& x, const LocaleSettings& locale) {
  const auto single = static_cast<float>(SLIDES_TRY(coerce_to_double(x, locale)));
  // Tested after the narrowing, since a finite Double such as 1e39 becomes infinite only as a
  // Single.
  if (!std::isfinite(single)) return err(overflow());
  return VbaValue::from_single(single);
}

BuiltinResult c_bool(const VbaValue& x, const LocaleSettings& locale) {
  // Strings take their own route because the words "True" and "False" are not numbers and
  // coerce_to_double would refuse them.
  if (x.is(ValueKind::String)) return VbaValue::from_boolean(SLIDES_TRY(parse_boolean_text(x.text(), locale)));
  return VbaValue::from_boolean(SLIDES_TRY(coerce_to_double(x, locale)) != 0);
}

BuiltinResult c_date(const VbaValue& x, const LocaleSettings& locale) {
  if (x.is(ValueKind::Date)) return x;
  if (x.is(ValueKind::String)) {
    const DateTextOptions options{locale.date_separator, true, locale.date_order};
    // Date text is tried first; the plain serial reading gets only what that parser does not
    // accept. A text that neither reads is a type mismatch, not an overflow.
    if (auto serial = parse_date_text(x.text(), options)) return VbaValue::from_date(*serial);
    if (auto serial = numeric_date_text(x.text())) return VbaValue::from_date(*serial);
    return err(type_mismatch());
  }
  const double serial = SLIDES_TRY(coerce_to_double(x, locale));
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too.
  if (!(serial >= kDateLow && serial < kDateHighExclusive)) return err(overflow());
  return VbaValue::from_date(serial);
}

// Builds the digits first and then adds a sign column: a space for non-negative numbers, "-" for
// negative ones. So 5 gives " 5" and -5 gives "-5".
BuiltinResult str(const VbaValue& x, const LocaleSettings& locale) {
  std::string digits;
  switch (x.kind()) {
    case ValueKind::Empty: digits = "0"; break;
    // The text is read as a number and formatted again, so a String that is not numeric fails
    // instead of being copied through.
    case ValueKind::String: digits = format_float(SLIDES_TRY(parse_number_text(x.text(), locale)), 15, locale); break;
    // Dates and Booleans return at once and get neither the sign column nor the dropped zero.
    case ValueKind::Date: case ValueKind::Boolean: return VbaValue::from_string(SLIDES_TRY(coerce_to_string(x, locale)));
    case ValueKind::Error: case ValueKind::Array: case ValueKind::Record: return err(type_mismatch());
    default: digits = SLIDES_TRY(coerce_to_string(x, locale)); break;
  }
  std::string sign = " ";
  std::string rest = digits;
  if (!digits.empty() && digits.front() == '-') {
    sign = "-";
    rest = digits.substr(1);
  }
  std::string zero_point = "0";
  utf8::append(zero_point, locale.decimal_separator);
  // Drops the zero only when the decimal separator follows it directly: "-0.5" becomes "-.5",
  // while "0" and "10.5" keep their digits.
  if (rest.starts_with(zero_point)) rest.erase(0, 1);
  return VbaValue::from_string(sign + rest);
}

BuiltinResult abs_builtin(const VbaValue& x, const LocaleSettings& locale) {
  if (x.is(ValueKind::Currency)) {
    const int64_t count = x.as_currency().count;
    // The lowest count has no positive counterpart in 64 bits, so negating it would be undefined.
    if (count == INT64_MIN) return err(overflow());
    return VbaValue::from_currency(Currency{count < 0 ? -count : count});
  }
  const double value = SLIDES_TRY(coerce_to_double(x, locale));
  return store_by_kind(x.kind(), std::fabs(value));
}

BuiltinResult sgn(const VbaValue& x, const LocaleSettings& locale) {
  const double value = SLIDES_TRY(coerce_to_double(x, locale));
  // Works on the coerced number, so True gives -1, because it coerces to -1, and Empty gives 0.
  return VbaValue::from_integer(value < 0 ? -1 : value > 0 ? 1 : 0);
}

// Int (floor) and Fix (toward zero).
BuiltinResult whole_part(bool floor, const VbaValue& x, const LocaleSettings& locale) {
  // Currency stays in integer arithmetic, so large amounts lose no digits on a detour through
  // Double.
  if (x.is(ValueKind::Currency)) {
    const int64_t count = x.as_currency().count;
    int64_t units = count / kCurrencyScale;
    // Integer division cuts toward zero, which is already Fix. For Int of -2.5 it leaves -2 with a
    // negative remainder, and the extra step gives -3.
    if (floor && count % kCurrencyScale < 0) --units;
    // The floor step near the bottom of the range can pass INT64_MIN, so the product is formed in
    // 128 bits and tested before it is narrowed.
    const Int128 scaled = Int128{units} * kCurrencyScale;
    if (scaled < INT64_MIN || scaled > INT64_MAX) return err(overflow());
    return VbaValue::from_currency(Currency{static_cast<int64_t>(scaled)});
  }
  // A Date stays a Date; for the serial -1.5, Int gives -2 and Fix gives -1.
  if (x.is(ValueKind::Date)) {
    const double serial = x.date_serial();
    return VbaValue::from_date(floor ? std::floor(serial) : std::trunc(serial));
  }
  const double value = SLIDES_TRY(coerce_to_double(x, locale));
  return store_by_kind(x.kind(), floor ? std::floor(value) : std::trunc(value));
}

}  // namespace

// `name` must arrive in lowercase, since it is compared exactly. Each branch hands over to a
// helper or a coercion, whose error passes through SLIDES_TRY unchanged.
BuiltinResult eval_conversion_builtin(std::string_view name, const VbaValue& x, const LocaleSettings& locale) {
  // Tested before any conversion, because coerce_to_double would report Null as a plain type
  // mismatch.
  if (x.is(ValueKind::Null)) return err(invalid_use_of_null());
  if (name == "cint") return c_int(x, locale);
  if (name == "clng") return c_lng(x, locale);
  if (name == "csng") return c_sng(x, locale);
  if (name == "cdbl") return VbaValue::from_double(SLIDES_TRY(coerce_to_double(x, locale)));
  if (name == "ccur") return VbaValue::from_currency(SLIDES_TRY(coerce_to_currency(x, locale)));
  if (name == "cstr") return SLIDES_TRY(budgeted_string(SLIDES_TRY(coerce_to_string(x, locale)), locale.size_budget));
  if (name == "cbool") return c_bool(x, locale);
  if (name == "cdate") return c_date(x, locale);
  if (name == "str") return str(x, locale);
  if (name == "abs") return abs_builtin(x, locale);
  if (name == "sgn") return sgn(x, locale);
  if (name == "int") return whole_part(true, x, locale);
  if (name == "fix") return whole_part(false, x, locale);
  return err(Fault::unknown_procedure(std::string(name)));
}

// An empty result means "not such a literal", and callers then try the ordinary number reading.
// "&H1F" gives 31, and "&17", with no radix letter, is octal and gives 15.
std::optional<uint64_t> hex_octal_literal_value(const VbaValue& value) {
  if (!value.is(ValueKind::String)) return std::nullopt;
  std::string_view t = text::trim(value.text());
  if (t.size() < 2 || t.front() != '&') return std::nullopt;
  unsigned radix = 8;
  std::string_view digits = t.substr(1);
  if (t[1] == 'H' || t[1] == 'h' || t[1] == 'O' || t[1] == 'o') {
    radix = (t[1] == 'H' || t[1] == 'h') ? 16 : 8;
    digits = t.substr(2);
  }
  if (digits.empty()) return std::nullopt;
  uint64_t n = 0;
  for (char c : digits) {
    unsigned d = 0;
    if (is_digit(c)) d = unsigned(c - '0');
    else if (radix == 16 && c >= 'a' && c <= 'f') d = unsigned(c - 'a' + 10);
    else if (radix == 16 && c >= 'A' && c <= 'F') d = unsigned(c - 'A' + 10);
    else return std::nullopt;
    // The overflow test comes before the multiplication, so n can't wrap however many digits
    // follow. The first test refuses 8 and 9 in octal.
    if (d >= radix || n > (UINT64_MAX - d) / radix) return std::nullopt;
    n = n * radix + d;
  }
  // Keeps the result within 32 bits, as the casts in c_int and c_lng require. A longer literal
  // falls back to the ordinary reading, where its large positive value overflows.
  if (n >= (uint64_t{1} << 32)) return std::nullopt;
  return n;
}

// Works in three stages: it filters the characters, turns away texts that look like a time, then
// checks the number's form and range. The point is the decimal mark whatever the locale.
std::optional<double> numeric_date_text(std::string_view text) {
  const std::string_view t = text::trim(text);
  if (t.empty()) return std::nullopt;
  bool any_digit = false;
  for (char c : t) {
    if (!is_digit(c) && c != '+' && c != '-' && c != '.' && c != 'E' && c != 'e') return std::nullopt;
    any_digit = any_digit || is_digit(c);
  }
  if (!any_digit) return std::nullopt;
  // Texts that look like a time of day ('1.50', '13.05') are not serials.
  const size_t point = t.find('.');
  // Applies only with one or two characters before the point and exactly two after. "1.50" is
  // refused as a time, but "1.75" has no valid minutes and "25.50" no valid hour, so both go on as
  // serials.
  if ((point == 1 || point == 2) && t.size() == point + 3) {
    const std::string_view before = t.substr(0, point);
    const std::string_view after = t.substr(point + 1);
    const bool hour_digits = (before.size() == 1 && is_digit(before[0])) ||
                             (before.size() == 2 && is_digit(before[1]) && (is_digit(before[0]) || before[0] == '+'));
    const int hour = hour_digits ? std::atoi(std::string(before).c_str()) : 99;
    const bool minutes = is_digit(after[0]) && is_digit(after[1]) && (after[0] - '0') * 10 + (after[1] - '0') <= 59;
    const bool signed_digit = after[0] == '+' && is_digit(after[1]);
    if (hour_digits && hour < 24 && (minutes || signed_digit)) return std::nullopt;
  }
  // A standard decimal number: sign, digits, fraction, exponent.
  std::string_view body = t;
  // The sign is taken off here and put back at the end, because std::from_chars does not accept a
  // leading "+".
  const bool negative = body.front() == '-';
  if (body.front() == '+' || body.front() == '-') body.remove_prefix(1);
  size_t i = 0;
  size_t mantissa_digits = 0;
  while (i < body.size() && is_digit(body[i])) ++i, ++mantissa_digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && is_digit(body[i])) ++i, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    size_t exponent_digits = 0;
    while (i < body.size() && is_digit(body[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return std::nullopt;
  }
  // Catches leftovers that the character filter lets through, such as the second sign in "1-2" or
  // the second point in "1.2.3".
  if (i != body.size()) return std::nullopt;
  double serial = 0;
  const auto parsed = std::from_chars(body.data(), body.data() + body.size(), serial);
  if (parsed.ec != std::errc() || parsed.ptr != body.data() + body.size()) return std::nullopt;
  if (negative) serial = -serial;
  // Out of range gives no value, so c_date reports a type mismatch for such a text but an overflow
  // for a number of the same size.
  if (!(serial >= kDateLow && serial < kDateHighExclusive)) return std::nullopt;
  return serial;
}

}  // namespace slides::vba
