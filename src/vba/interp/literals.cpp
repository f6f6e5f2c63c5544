/*
 * Turns the text of source literals into runtime values. eval_literal chooses by literal kind and
 * sends numbers to parse_numeric_literal, which strips a type suffix and then takes the currency,
 * the radix or the decimal road. Decimal text is checked against the grammar before it is
 * converted. Text that does not fit comes back as an error, not as a default value.
 */
#include "vba/interp/literals.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/format.h"
#include "base/text.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/date.h"
#include "vba/runtime/locale_settings.h"

namespace slides::vba {

namespace {

Fault numeric_fault(std::string_view text) {
  return Fault::malformed_ir(fill("numeric literal {} is not a number", text));
}
Fault radix_fault(std::string_view text) { return Fault::malformed_ir(fill("radix literal {} is not a number", text)); }

// The decimal grammar: sign, digits with at most one point (one digit at least),
// an optional exponent; or inf, infinity, nan after a sign.
bool is_decimal_text(std::string_view s) {
  // The full check matters because from_chars in read_decimal would accept a valid beginning, such
  // as the 12 of 12abc.
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::string_view rest = s.substr(i);
  if (text::ascii_iequals(rest, "inf") || text::ascii_iequals(rest, "infinity") || text::ascii_iequals(rest, "nan")) {
    return true;
  }
  size_t digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      ++digits;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // One digit on either side of the point is enough: 5. and .5 pass, a lone point or sign does
  // not.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponent_digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      ++i;
      ++exponent_digits;
    }
    if (exponent_digits == 0) return false;
  }
  // Anything left over fails; 1.2.3 stops at its second point.
  return i == s.size();
}

// Expects a lower-cased body that starts with &h or &o, which the caller has checked.
Flow<VbaValue> radix_literal(std::string_view original, std::string_view lowered_body, char suffix) {
  const unsigned radix = lowered_body[1] == 'h' ? 16 : 8;
  std::string_view digits = lowered_body.substr(2);
  if (digits.empty() || digits == "+" || digits == "-") return err(radix_fault(original));
  // Only a plus is skipped; a minus reaches the loop and is refused as a digit.
  if (digits.front() == '+') digits.remove_prefix(1);
  uint64_t value = 0;
  for (char c : digits) {
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (radix == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else {
      return err(radix_fault(original));
    }
    // Catches 8 and 9 in an octal literal.
    if (digit >= radix) return err(radix_fault(original));
    // Tests before multiplying, since unsigned overflow would wrap unnoticed.
    if (value > (UINT64_MAX - digit) / radix) return err(radix_fault(original));
    value = value * radix + digit;
  }
  // The bits are kept and read as signed: &HFFFF is the Integer -1, &HFFFF& the Long 65535, and
  // &H10000 is a Long for its size alone.
  if (value >= 65536 || suffix == '&') return VbaValue::from_long(static_cast<int32_t>(static_cast<uint32_t>(value)));
  return VbaValue::from_integer(static_cast<int16_t>(static_cast<uint16_t>(value)));
}

// The value of a text that is_decimal_text accepts.
double read_decimal(std::string_view s) {
  // The sign is taken off first because from_chars does not accept a plus.
  const bool negative = !s.empty() && s.front() == '-';
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  double x = 0;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), x);
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the Double range: the nearest value, as strtod gives it.
    x = std::strtod(std::string(s).c_str(), nullptr);
  }
  return negative ? -x : x;
}

// Brings a value into range before the caller's integer cast, which would be undefined outside it.
// For the % suffix 40000 gives 32767 and 2.9 gives 2; NaN gives 0.
double clamp_truncate(double x, double low, double high) {
  if (std::isnan(x)) return 0;
  if (x < low) x = low;
  if (x > high) x = high;
  return std::trunc(x);
}

}  // namespace

Flow<VbaValue> parse_numeric_literal(std::string_view original) {
  const std::string_view literal = text::trim(original);
  char suffix = 0;
  std::string_view body = literal;
  if (!literal.empty()) {
    const char last = literal.back();
    if (last == '!' || last == '#' || last == '%' || last == '&' || last == '@') {
      suffix = last;
      body = literal.substr(0, literal.size() - 1);
    }
  }
  if (suffix == '@') {
    // Default settings are used, so a currency literal does not depend on the run's locale.
    LocaleSettings defaults;
    auto value = coerce_to_currency(VbaValue::from_string(std::string(body)), defaults);
    if (!value.ok()) return err(Stop(std::move(value).error()));
    return VbaValue::from_currency(*value);
  }
  // Has to come before D is rewritten as E, because D is a hexadecimal digit: &H1D would turn into
  // &H1E.
  if (body.size() >= 2 && body[0] == '&' && (text::ascii_lower(body[1]) == 'h' || text::ascii_lower(body[1]) == 'o')) {
    return radix_literal(original, text::ascii_lowercase(body), suffix);
  }
  // The exponent letter D reads as E; only then is a copy needed.
  std::string with_e;
  // May later view with_e, which is therefore declared outside the branch.
  std::string_view decimal = body;
  if (body.find_first_of("dD") != std::string_view::npos) {
    with_e.assign(body);
    for (char& c : with_e) {
      if (c == 'd' || c == 'D') c = 'e';
    }
    decimal = with_e;
  }
  if (!is_decimal_text(decimal)) return err(numeric_fault(original));
  const double x = read_decimal(decimal);
  // An explicit suffix fixes the type whatever the size of the number.
  switch (suffix) {
    case '!': return VbaValue::from_single(static_cast<float>(x));
    case '#': return VbaValue::from_double(x);
    case '%': return VbaValue::from_integer(static_cast<int16_t>(clamp_truncate(x, -32768.0, 32767.0)));
    case '&': return VbaValue::from_long(static_cast<int32_t>(clamp_truncate(x, -2147483648.0, 2147483647.0)));
    default: break;
  }
  // Looks at the body before the rewrite, so D counts as well: 1D3 is the Double 1000, and 5.0 is
  // a Double too.
  if (body.find_first_of(".eEdD") != std::string_view::npos) return VbaValue::from_double(x);
  // Without a suffix the smallest fitting type wins: 32767 is an Integer, 32768 a Long, 2147483648
  // a Double. Infinity and NaN fail both range tests and stay Double.
  if (x >= -32768.0 && x <= 32767.0) return VbaValue::from_integer(static_cast<int16_t>(x));
  if (x >= -2147483648.0 && x <= 2147483647.0) return VbaValue::from_long(static_cast<int32_t>(x));
  return VbaValue::from_double(x);
}

// Judges by the resulting type: 5 and &H10 qualify, while 5.0, 5# and 3000000000 are Doubles.
// Malformed text answers false instead of raising a fault.
bool is_whole_number_literal(std::string_view text) {
  auto value = parse_numeric_literal(text);
  return value.ok() && (value->is(ValueKind::Integer) || value->is(ValueKind::Long));
}

Flow<VbaValue> eval_literal(const IrLiteral& literal) {
  switch (literal.kind) {
    case LiteralKind::Number: return parse_numeric_literal(literal.text);
    case LiteralKind::String: return VbaValue::from_string(literal.text);
    case LiteralKind::Date: {
      const std::string_view trimmed = text::trim(literal.text);
      // The length test keeps a single # from serving as both delimiters.
      if (trimmed.size() >= 2 && trimmed.front() == '#' && trimmed.back() == '#') {
        const DateTextOptions options{U'/', true, 1};
        if (auto serial = parse_date_text(trimmed.substr(1, trimmed.size() - 2), options)) {
          return VbaValue::from_date(*serial);
        }
      }
      // Reached both without the delimiters and when the date between them cannot be read.
      return err(Fault::language_feature_pending(fill("date-literal-format:{}", literal.text)));
    }
    case LiteralKind::Boolean: return VbaValue::from_boolean(literal.boolean);
    case LiteralKind::Nothing: return VbaValue::nothing();
    case LiteralKind::Null: return VbaValue::null();
    case LiteralKind::Empty: return VbaValue::empty();
    case LiteralKind::Missing: return VbaValue::missing();
  }
  return VbaValue::empty();
}

}  // namespace slides::vba
