/*
 * Evaluates the numeric and selection builtins of VBA, from Hex and Round to IIf and Switch.
 * eval_number_builtin is the entry: it checks the name, then the argument count, and then hands
 * over to one helper, which may index its arguments without checking again. The helpers deal with
 * Null first, because its meaning differs between them, then coerce under the run's locale and
 * check ranges before narrowing. Failures come back as errors through SLIDES_TRY.
 */
#include "vba/runtime/numbers.h"

#include <array>
#include <cmath>

#include "base/format.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/wide_int.h"

namespace slides::vba {

namespace {

constexpr std::array<int32_t, 16> kQbColors{0,        8388608, 32768, 8421376, 128,      8388736, 32896,    12632256,
                                            8421504,  16711680, 65280, 16776960, 255,     16711935, 65535, 16777215};

// 2^63 is exact as a double while INT64_MAX is not, so the range test uses >= at the top and < at
// the bottom: -2^63 is accepted, 2^63 is an overflow.
constexpr double kTwoTo63 = 9223372036854775808.0;

// The width in bits of Hex and Oct by the argument's kind.
unsigned radix_width(ValueKind kind) {
  // Matters for negative arguments alone, where it sets how many two's complement bits are shown.
  switch (kind) {
    case ValueKind::Empty: case ValueKind::Integer: case ValueKind::Boolean: return 16;
    case ValueKind::Long: case ValueKind::Currency: return 32;
    default: return 64;
  }
}

std::string digits_in_base(uint64_t n, unsigned base, size_t minimum) {
  std::string out;
  // The body runs at least once, so 0 gives "0" and not an empty text. Remainders come lowest
  // digit first, hence the insertion at the front.
  do {
    out.insert(out.begin(), "0123456789ABCDEF"[n % base]);
    n /= base;
  } while (n != 0);
  if (out.size() < minimum) out.insert(0, minimum - out.size(), '0');
  return out;
}

BuiltinResult hex_or_oct(std::string_view name, const VbaValue& x, const LocaleSettings& locale) {
  const bool dollar = name.back() == '$';
  if (x.is(ValueKind::Null)) {
    if (dollar) return err(invalid_use_of_null());
    return VbaValue::null();
  }
  const double rounded = round_half_even(SLIDES_TRY(coerce_to_double(x, locale)));
  // Must precede the cast, which is undefined for NaN and for values outside int64_t.
  if (!std::isfinite(rounded) || rounded >= kTwoTo63 || rounded < -kTwoTo63) return err(overflow());
  const auto n = static_cast<int64_t>(rounded);
  const unsigned base = name.starts_with("hex") ? 16 : 8;
  if (n >= 0) return VbaValue::from_string(digits_in_base(static_cast<uint64_t>(n), base, 1));
  const unsigned width = radix_width(x.kind());
  // Width 64 is a case of its own because shifting a 64-bit value by 64 is undefined.
  const uint64_t mask = width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
  // Octal rounds up to whole digits: 16 bits give (16 + 2) / 3 = 6. An Integer -1 is masked to
  // 65535 and becomes "FFFF" or "177777".
  const size_t length = base == 16 ? width / 4 : (width + 2) / 3;
  return VbaValue::from_string(digits_in_base(static_cast<uint64_t>(n) & mask, base, length));
}

Result<int32_t, RunError> rgb_component(const VbaValue& v, const LocaleSettings& locale) {
  if (v.is(ValueKind::Null)) return err(invalid_use_of_null());
  const double rounded = round_half_even(SLIDES_TRY(coerce_to_double(v, locale)));
  // The Integer range is tested before the sign, so 40000 is an overflow and -1 an invalid
  // argument, while 300 passes and is cut to 255.
  if (!std::isfinite(rounded) || rounded < -32768 || rounded > 32767) return err(overflow());
  if (rounded < 0) return err(invalid_argument());
  return static_cast<int32_t>(std::min(rounded, 255.0));
}

BuiltinResult rgb(Arguments args, const LocaleSettings& locale) {
  const int32_t red = SLIDES_TRY(rgb_component(args[0], locale));
  const int32_t green = SLIDES_TRY(rgb_component(args[1], locale));
  const int32_t blue = SLIDES_TRY(rgb_component(args[2], locale));
  return VbaValue::from_long(red + green * 256 + blue * 65536);
}

BuiltinResult qb_color(const VbaValue& v, const LocaleSettings& locale) {
  if (v.is(ValueKind::Null)) return err(invalid_use_of_null());
  const int16_t index = SLIDES_TRY(coerce_to_integer(v, locale));
  if (index < 0 || index > 15) return err(invalid_argument());
  return VbaValue::from_long(kQbColors[static_cast<size_t>(index)]);
}

BuiltinResult iif(Arguments args, const LocaleSettings& locale) {
  // A Null condition counts as false. Both branches are already values here, so choosing one does
  // not skip the evaluation of the other.
  if (args[0].is(ValueKind::Null)) return args[2];
  return SLIDES_TRY(coerce_to_boolean(args[0], locale)) ? args[1] : args[2];
}

BuiltinResult choose(Arguments args, const LocaleSettings& locale) {
  if (args[0].is(ValueKind::Null)) return err(invalid_use_of_null());
  // The index is truncated, not rounded: 2.7 picks the second choice and 0.9 becomes 0, which
  // gives Null. args[0] is the index itself, so choice 1 is args[1].
  const double index = std::trunc(SLIDES_TRY(coerce_to_double(args[0], locale)));
  if (index >= 1 && index <= double(args.size() - 1)) return args[static_cast<size_t>(index)];
  return VbaValue::null();
}

Result<bool, RunError> switch_condition(const VbaValue& v, const LocaleSettings& locale) {
  switch (v.kind()) {
    case ValueKind::Null: return false;
    case ValueKind::String: return SLIDES_TRY(parse_boolean_text(v.text(), locale));
    case ValueKind::Boolean: return v.as_boolean();
    default: return SLIDES_TRY(coerce_to_double(v, locale)) != 0;
  }
}

BuiltinResult switch_builtin(Arguments args, const LocaleSettings& locale) {
  // An even count keeps args[i + 1] in range. The loop stops at the first true condition, so a
  // later one that cannot be converted causes no error.
  if (args.size() % 2 != 0) return err(invalid_argument());
  for (size_t i = 0; i < args.size(); i += 2) {
    if (SLIDES_TRY(switch_condition(args[i], locale))) return args[i + 1];
  }
  return VbaValue::null();
}

BuiltinResult math(std::string_view name, const VbaValue& v, const LocaleSettings& locale) {
  if (v.is(ValueKind::Null)) return VbaValue::null();
  const double x = SLIDES_TRY(coerce_to_double(v, locale));
  double result = 0;
  if (name == "sqr") {
    if (x < 0) return err(invalid_argument());
    result = std::sqrt(x);
  } else if (name == "exp") {
    result = std::exp(x);
    if (!std::isfinite(result)) return err(overflow());
  } else if (name == "log") {
    if (x <= 0) return err(invalid_argument());
    result = std::log(x);
  } else if (name == "sin") {
    result = std::sin(x);
  } else if (name == "cos") {
    result = std::cos(x);
  } else if (name == "tan") {
    result = std::tan(x);
  } else {
    // Reached for "atn", the one accepted name left over by the dispatch and the branches above.
    result = std::atan(x);
  }
  return VbaValue::from_double(result);
}

BuiltinResult round_currency(Currency c, int32_t digits) {
  if (digits >= 4) return VbaValue::from_currency(c);
  int64_t s = 1;
  // Currency counts ten-thousandths, so s is the count of one unit at the wanted digit. For 1.2350
  // and 2 digits, s is 100, the quotient 123 and the remainder 50: an exact tie on an odd
  // quotient, which gives 124 and so 1.24.
  for (int32_t i = digits; i < 4; ++i) s *= 10;
  int64_t quotient = c.count / s;
  const int64_t remainder = c.count % s;
  const Int128 twice = Int128{remainder < 0 ? -remainder : remainder} * 2;
  if (twice > s || (twice == s && quotient % 2 != 0)) quotient += c.count < 0 ? -1 : 1;
  // Rounding up near the limit can leave int64_t, so the product is formed in 128 bits:
  // 922337203685477.5807 at 0 digits is an overflow.
  const Int128 scaled = Int128{quotient} * s;
  if (scaled > INT64_MAX || scaled < INT64_MIN) return err(overflow());
  return VbaValue::from_currency(Currency{static_cast<int64_t>(scaled)});
}

BuiltinResult round_builtin(Arguments args, const LocaleSettings& locale) {
  const VbaValue& x = args[0];
  if (x.is(ValueKind::Null)) return VbaValue::null();
  int32_t digits = 0;
  if (is_present(args, 1)) {
    if (args[1].is(ValueKind::Null)) return err(invalid_use_of_null());
    digits = SLIDES_TRY(coerce_to_long(args[1], locale));
    if (digits < 0 || digits > 22) return err(invalid_argument());
  }
  // Currency leaves before the conversion to double, which cannot hold all 64-bit counts exactly.
  if (x.is(ValueKind::Currency)) return round_currency(x.as_currency(), digits);
  const double rounded = round_to_digits(SLIDES_TRY(coerce_to_double(x, locale)), digits);
  switch (x.kind()) {
    case ValueKind::Empty: case ValueKind::Integer: case ValueKind::Boolean:
      return SLIDES_TRY(convert_double_to_kind(NumericRank::Integer, rounded));
    case ValueKind::Long: return SLIDES_TRY(convert_double_to_kind(NumericRank::Long, rounded));
    case ValueKind::Single: return SLIDES_TRY(convert_double_to_kind(NumericRank::Single, rounded));
    case ValueKind::Date: return VbaValue::from_date(rounded);
    default: return SLIDES_TRY(convert_double_to_kind(NumericRank::Double, rounded));
  }
}

// Text for the error message; count_accepted holds the matching test, and the two must change
// together.
std::string_view expected_count(std::string_view name) {
  if (name == "round") return "1 or 2";
  if (name == "rgb" || name == "iif") return "3";
  if (name == "choose" || name == "switch") return "2 or more";
  return "1";
}

bool count_accepted(std::string_view name, size_t n) {
  if (name == "round") return n == 1 || n == 2;
  if (name == "rgb" || name == "iif") return n == 3;
  if (name == "choose" || name == "switch") return n >= 2;
  return n == 1;
}

}  // namespace

bool is_numeric_builtin(std::string_view name) {
  static constexpr std::array<std::string_view, 17> kNames{"hex", "oct", "hex$", "oct$", "rgb", "iif",
                                                           "sqr", "exp", "log", "sin", "cos", "tan",
                                                           "atn", "round", "choose", "switch", "qbcolor"};
  for (std::string_view n : kNames) {
    if (n == name) return true;
  }
  return false;
}

double round_to_digits(double v, int32_t digits) {
  double f = 1;
  for (int32_t i = 0; i < digits; ++i) f *= 10;
  const double scaled = v * f;
  // A finite v that overflows here is too large to have a fraction, so it is already rounded.
  // Infinity and NaN also pass through.
  if (!std::isfinite(scaled)) return v;
  // Returns a positive zero, so a small negative value does not keep its sign.
  if (std::fabs(scaled) < 0.5) return 0;
  // Ties go to even: 0.125 at 2 digits scales to 12.5, rounds to 12 and gives 0.12.
  return round_half_even(scaled) / f;
}

BuiltinResult eval_number_builtin(std::string_view name, Arguments args, const LocaleSettings& locale) {
  if (!is_numeric_builtin(name)) {
    return err(Fault::language_feature_pending(fill("number-builtin: {}", name)));
  }
  SLIDES_TRY(check_argument_count(name, args.size(), expected_count(name), count_accepted(name, args.size())));
  if (name.starts_with("hex") || name.starts_with("oct")) return hex_or_oct(name, args[0], locale);
  if (name == "rgb") return rgb(args, locale);
  if (name == "qbcolor") return qb_color(args[0], locale);
  if (name == "iif") return iif(args, locale);
  if (name == "choose") return choose(args, locale);
  if (name == "switch") return switch_builtin(args, locale);
  if (name == "round") return round_builtin(args, locale);
  return math(name, args[0], locale);
}

}  // namespace slides::vba
