/*
 * Turns values into text in two ways: `coerce_to_string` gives the text the running program sees,
 * following the locale and failing for kinds without one, while `describe_value` gives a display
 * text for each kind and ignores the locale. Both dispatch on the kind and share the integer and
 * Currency formatters. Floating-point numbers take separate routes, rounded to a fixed count of
 * significant digits in the first and written with the shortest round-trip digits in the second.
 * Number texts are built with '.' and trimmed before a locale separator goes in. The trimming and
 * reversing helpers work on UTF-8 text.
 */
#include "vba/runtime/value_text.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/utf8.h"
#include "vba/runtime/collection.h"
#include "vba/runtime/date.h"
#include "vba/runtime/dictionary.h"

namespace slides::vba {

namespace {

// Room for a fixed text of the smallest Double with its 338 places, and then some.
constexpr size_t kNumberBuffer = 512;

// `precision` counts the places after the point in both formats. The conversion status is not
// examined, so a caller must keep the text within the buffer; the longest request from
// `format_float` is 338 places.
std::string to_chars_text(double x, std::chars_format format, int precision) {
  char buffer[kNumberBuffer];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, x, format, precision);
  return std::string(buffer, result.ptr);
}

// "1.5e-15" (shortest scientific form) into positional notation: "0.0000000000000015".
std::string positional_from_scientific(std::string_view scientific) {
  std::string out;
  if (!scientific.empty() && scientific.front() == '-') {
    out.push_back('-');
    scientific.remove_prefix(1);
  }
  // The input must contain an 'e', as the scientific output of `to_chars` does; the exponent is
  // read from just after it.
  size_t e = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, e)) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = 0;
  std::string_view exponent_text = scientific.substr(e + 1);
  // `from_chars` accepts a minus sign but not a plus, so the plus is removed first.
  if (!exponent_text.empty() && exponent_text.front() == '+') exponent_text.remove_prefix(1);
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  if (exponent >= 0) {
    // An exponent of n leaves n + 1 digits before the point. 1.5e+03 has digits "15" and `whole`
    // 4, so two zeros are added for "1500"; 1.234e+01 is split after two digits into "12.34".
    size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out.append(digits);
      out.append(whole - digits.size(), '0');
    } else {
      out.append(digits, 0, whole);
      out.push_back('.');
      out.append(digits, whole);
    }
  } else {
    // The first digit stands at place -exponent, so one zero fewer precedes it: 2.5e-03 gets two
    // zeros and becomes "0.0025".
    out.append("0.");
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out.append(digits);
  }
  return out;
}

// A template so that a Single is shortened as a `float`: 0.1 gives "0.1", where widening it to
// `double` first would show 0.10000000149011612. NaN and infinities leave early because their
// texts have no exponent for `positional_from_scientific` to read.
template <class Float>
std::string shortest_text(Float x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  return positional_from_scientific(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

// The characters of a number text before and after its point, a sign not counted.
std::pair<size_t, size_t> digit_counts(std::string_view number) {
  // A leading zero counts as a character before the point, so "-0.0025" gives 1 and 4.
  if (!number.empty() && number.front() == '-') number.remove_prefix(1);
  size_t point = number.find('.');
  if (point == std::string_view::npos) return {number.size(), 0};
  return {point, number.size() - point - 1};
}

// One digit stands before the point, hence `digits - 1` places. With 15 digits, 1e20 is first
// "1.00000000000000e+20"; the mantissa is trimmed to "1" and the exponent keeps its sign, giving
// "1E+20".
std::string scientific_text(double x, int digits) {
  std::string text = to_chars_text(x, std::chars_format::scientific, digits - 1);
  size_t e = text.find('e');
  std::string out = trim_fraction_zeros(std::string_view(text).substr(0, e));
  std::string_view exponent = std::string_view(text).substr(e + 1);
  out.push_back('E');
  out.push_back(exponent.front());
  exponent.remove_prefix(1);
  if (exponent.size() < 2) out.push_back('0');
  out.append(exponent);
  return out;
}

// Builds a new string because the separator may take several bytes. Comparing single bytes is
// enough, since '.' never occurs inside a multi-byte UTF-8 character.
void replace_points(std::string& text, char32_t separator) {
  if (separator == U'.') return;
  std::string out;
  for (char c : text) {
    if (c == '.') {
      utf8::append(out, separator);
    } else {
      out.push_back(c);
    }
  }
  text = std::move(out);
}

// The bounds follow the type name, as in "Long()(1 To 3, 0 To 4)". An empty dimension still shows
// its bounds, such as 0 To -1.
std::string describe_array(const ArrayValue& array) {
  std::string out(array_type_name(array.element_kind));
  if (!array.bounds) return out + "(unallocated)";
  out.push_back('(');
  for (size_t i = 0; i < array.bounds->size(); ++i) {
    if (i > 0) out.append(", ");
    const ArrayBound& bound = (*array.bounds)[i];
    out.append(fill("{} To {}", bound.lower, bound.upper));
  }
  out.push_back(')');
  return out;
}

std::string describe_form_controls(const FormControlsRef& controls) {
  if (controls.container) return fill("<controls of {}.{}>", controls.form, *controls.container);
  return fill("<controls of {}>", controls.form);
}

constexpr std::string_view kIdeographicSpace = "\u3000";

// `length` is written only when the result is true. The `substr` from 0 is cut to the text's size,
// so a short text needs no separate check.
bool starts_with_space(std::string_view text, size_t& length) {
  if (!text.empty() && text.front() == ' ') {
    length = 1;
    return true;
  }
  if (text.substr(0, kIdeographicSpace.size()) == kIdeographicSpace) {
    length = kIdeographicSpace.size();
    return true;
  }
  return false;
}

bool ends_with_space(std::string_view text, size_t& length) {
  if (!text.empty() && text.back() == ' ') {
    length = 1;
    return true;
  }
  // The size is tested first because the unsigned subtraction would wrap around on a text shorter
  // than the space.
  if (text.size() >= kIdeographicSpace.size() && text.substr(text.size() - kIdeographicSpace.size()) == kIdeographicSpace) {
    length = kIdeographicSpace.size();
    return true;
  }
  return false;
}

}  // namespace

std::string format_integer(int16_t v) { return std::to_string(v); }

std::string format_long(int32_t v) { return std::to_string(v); }

std::string format_currency(Currency amount, char32_t decimal_separator) {
  const bool negative = amount.count < 0;
  // Negated as unsigned, because the lowest `int64_t` has no positive counterpart.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(amount.count) : static_cast<uint64_t>(amount.count);
  const uint64_t whole = magnitude / kCurrencyScale;
  const uint64_t fraction = magnitude % kCurrencyScale;
  std::string out = negative ? "-" : "";
  out.append(std::to_string(whole));
  if (fraction == 0) return out;
  std::string digits = std::to_string(fraction);
  // Restores the leading zeros that the division dropped: a count of 10500 leaves 500, padded to
  // "0500" and trimmed to "05", so the text is "1.05". The trimming loop stops because `fraction`
  // is not zero here.
  digits.insert(0, 4 - digits.size(), '0');
  while (digits.back() == '0') digits.pop_back();
  utf8::append(out, decimal_separator);
  out.append(digits);
  return out;
}

// Expects '.' as the point, so it has to run before `replace_points`. Without a point nothing is
// cut and "100" keeps its zeros; "1.500" becomes "1.5" and "2.000" becomes "2".
std::string trim_fraction_zeros(std::string_view number) {
  std::string out(number);
  if (out.find('.') == std::string::npos) return out;
  while (!out.empty() && out.back() == '0') out.pop_back();
  while (!out.empty() && out.back() == '.') out.pop_back();
  if (out.empty() || out == "-") return "0";
  return out;
}

std::string format_float(double x, int digits, const LocaleSettings& settings) {
  // Zero, NaN and infinity must leave before the logarithm, whose result for them cannot be
  // converted to an `int`.
  if (x == 0) return std::signbit(x) ? "-0" : "0";
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-1.#INF" : "1.#INF";
  const int e = static_cast<int>(std::floor(std::log10(std::fabs(x))));
  // Chooses the places so that `digits` significant digits remain: 1234.5 with 15 digits has e = 3
  // and gets 11 places, then is trimmed to "1234.5".
  const int places = std::max(0, digits - 1 - e);
  std::string text = trim_fraction_zeros(to_chars_text(x, std::chars_format::fixed, places));
  auto [before, after] = digit_counts(text);
  // Counted after trimming, so 0.001 stays positional. With 15 digits, 1e15 has 16 characters
  // before the point and becomes "1E+15"; 0.0123456789012345 has 16 after it and becomes
  // "1.23456789012345E-02".
  if (before > static_cast<size_t>(digits) || after > static_cast<size_t>(digits)) text = scientific_text(x, digits);
  replace_points(text, settings.decimal_separator);
  return text;
}

// Keeps as many digits as reading the number back needs: the Double sum of 0.1 and 0.2 gives
// "0.30000000000000004", where `format_float` with 15 digits gives "0.3".
std::string shortest_decimal_text(double x) { return shortest_text(x); }
std::string shortest_decimal_text(float x) { return shortest_text(x); }

// A kind without a text yields an error rather than a substitute: 94 for Null, 91 for Nothing, 13
// for arrays and records. An omitted argument returns a `Fault` instead of a numbered error.
Result<std::string, RunError> coerce_to_string(const VbaValue& value, const LocaleSettings& settings) {
  switch (value.kind()) {
    case ValueKind::Empty:
      return std::string();
    case ValueKind::Null:
      return err(make_runtime_error(94));
    case ValueKind::Integer:
      return format_integer(value.as_integer());
    case ValueKind::Long:
      return format_long(value.as_long());
    case ValueKind::Currency:
      return format_currency(value.as_currency(), settings.decimal_separator);
    case ValueKind::Single:
      return format_float(static_cast<double>(value.as_single()), 7, settings);
    case ValueKind::Double:
      return format_float(value.as_double(), 15, settings);
    case ValueKind::Date:
      return format_date_value(value.date_serial(), settings);
    case ValueKind::String:
      return std::string(value.text());
    case ValueKind::Nothing:
      return err(make_runtime_error(91));
    case ValueKind::Error:
      return fill("Error {}", value.error_number());
    case ValueKind::Boolean:
      return std::string(value.as_boolean() ? "True" : "False");
    case ValueKind::Array:
    case ValueKind::Record:
      return err(make_runtime_error(13));
    case ValueKind::Missing:
      return err(Fault::language_feature_pending("omitted-argument-used-as-a-value"));
    // Reached by the object kinds other than Nothing, from HostObject to RegExp.
    default:
      return err(make_runtime_error(424));
  }
}

// Marks some kinds so they can be told apart: a Currency ends in "@", a date serial stands between
// "#" signs and a text between quotes, with inner quotes left as they are. Integer 5 and Long 5
// both read "5".
std::string describe_value(const VbaValue& value) {
  switch (value.kind()) {
    case ValueKind::Empty:
      return "Empty";
    case ValueKind::Null:
      return "Null";
    case ValueKind::Integer:
      return format_integer(value.as_integer());
    case ValueKind::Long:
      return format_long(value.as_long());
    case ValueKind::Currency:
      return format_currency(value.as_currency(), U'.') + "@";
    case ValueKind::Single:
      return shortest_decimal_text(value.as_single());
    case ValueKind::Double:
      return shortest_decimal_text(value.as_double());
    case ValueKind::Date:
      return "#" + shortest_decimal_text(value.date_serial()) + "#";
    case ValueKind::String:
      return "\"" + std::string(value.text()) + "\"";
    case ValueKind::Nothing:
      return "Nothing";
    case ValueKind::HostObject:
      return fill("<object {}>", value.host_handle());
    case ValueKind::ClassInstance:
      return fill("<instance {}#{}>", value.class_instance().class_number, value.class_instance().object_number);
    case ValueKind::UserForm:
      return fill("<form {}>", value.user_form().form);
    case ValueKind::FormControls:
      return describe_form_controls(value.form_controls());
    case ValueKind::FormControl:
      return fill("<control {}>", value.form_control().name);
    case ValueKind::Collection:
      return fill("<Collection of {}>", collection_count(value.collection()));
    case ValueKind::Dictionary:
      return fill("<Dictionary of {}>", dictionary_count(value.dictionary()));
    case ValueKind::RegExp: {
      RegExpRef ref = value.regexp();
      // A RegExp value may carry no object, and then a plain text stands in.
      return ref.object ? ref.object->display_text(ref.sub_kind) : std::string("<RegExp>");
    }
    case ValueKind::Error:
      return fill("Error {}", value.error_number());
    case ValueKind::Boolean:
      return value.as_boolean() ? "True" : "False";
    case ValueKind::Array:
      return describe_array(value.array());
    case ValueKind::Record:
      return fill("<record of {} field(s)>", value.record().fields.size());
    case ValueKind::Missing:
      return "Missing";
  }
  return "Empty";
}

// Compares whole encoded characters, so a multi-byte `c` is removed as a unit; trimming '-' from
// "--a-b--" leaves "a-b". An empty encoding would match forever, hence the guard in both loops.
// The result is a view into the caller's text.
std::string_view trim_char(std::string_view text, char32_t c) {
  std::string encoded;
  utf8::append(encoded, c);
  while (!encoded.empty() && text.substr(0, encoded.size()) == encoded) text.remove_prefix(encoded.size());
  while (!encoded.empty() && text.size() >= encoded.size() && text.substr(text.size() - encoded.size()) == encoded) {
    text.remove_suffix(encoded.size());
  }
  return text;
}

// Removes ordinary and ideographic spaces in any mixture; a tab stops it.
std::string_view trim_spaces_start(std::string_view text) {
  size_t length = 0;
  while (starts_with_space(text, length)) text.remove_prefix(length);
  return text;
}

std::string_view trim_spaces_end(std::string_view text) {
  size_t length = 0;
  while (ends_with_space(text, length)) text.remove_suffix(length);
  return text;
}

std::string_view trim_spaces(std::string_view text) { return trim_spaces_end(trim_spaces_start(text)); }

// Reverses by code point, so a combining mark ends up before its base character. The result is
// appended to what `out` already holds.
void reverse_text(std::string_view text, std::string& out) {
  std::vector<char32_t> characters;
  size_t pos = 0;
  while (pos < text.size()) characters.push_back(utf8::decode_at(text, pos));
  // The text is fully decoded by now, so its bytes are not read again after `out` may have
  // reallocated.
  out.reserve(out.size() + text.size());
  for (auto it = characters.rbegin(); it != characters.rend(); ++it) utf8::append(out, *it);
}

}  // namespace slides::vba
