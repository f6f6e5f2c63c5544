// Format: its arguments, the named formats, and the routing of a value to the
// formatter of its picture.
#include "vba/runtime/format.h"

#include <array>
#include <cmath>

#include "base/text.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/date.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

struct NamedFormatRow {
  std::string_view name;
  NamedFormat format;
};

// The names must be lower-case, because the lookup lowers the caller's text before comparing. A
// Picture row is only a shorthand: its text goes through the same path as a picture written by the
// macro.
constexpr std::array<NamedFormatRow, 16> kNamedFormats{{
    {"general number", {NamedFormatKind::GeneralNumber, "", ""}},
    {"currency", {NamedFormatKind::CurrencyFormat, "", ""}},
    {"fixed", {NamedFormatKind::Picture, "0.00", ""}},
    {"standard", {NamedFormatKind::Picture, "#,##0.00", ""}},
    {"percent", {NamedFormatKind::Picture, "0.00%", ""}},
    {"scientific", {NamedFormatKind::Picture, "0.00E+00", ""}},
    {"yes/no", {NamedFormatKind::Choice, "Yes", "No"}},
    {"true/false", {NamedFormatKind::Choice, "True", "False"}},
    {"on/off", {NamedFormatKind::Choice, "On", "Off"}},
    {"general date", {NamedFormatKind::GeneralDate, "", ""}},
    {"long date", {NamedFormatKind::Picture, "dddd, mmmm d, yyyy", ""}},
    {"medium date", {NamedFormatKind::Picture, "dd-mmm-yy", ""}},
    {"short date", {NamedFormatKind::ShortDate, "", ""}},
    {"long time", {NamedFormatKind::LongTime, "", ""}},
    {"medium time", {NamedFormatKind::Picture, "hh:nn AM/PM", ""}},
    {"short time", {NamedFormatKind::Picture, "hh:nn", ""}},
}};

// The largest number of bytes a date code writes ('c' and 'dddddd' are the longest).
constexpr uint64_t kDateCodeBytes = 64;
// Room for the integer digits of any Double with their grouping, an exponent and a sign.
constexpr uint64_t kNumberDigitBytes = 2048;

// Firstdayofweek and firstweekofyear: rounded halves away from zero, within
// 0 to `highest`, 0 meaning 1.
Result<int, RunError> week_setting(const VbaValue& v, int highest, const LocaleSettings& locale) {
  const double x = SLIDES_TRY(coerce_to_double(v, locale));
  // NaN counts as 0 and so selects the default 1. With `highest` 7, 2.5 becomes 3, while 7.5
  // becomes 8 and is refused. The range test stands before the cast to int, so only small whole
  // numbers are ever cast.
  double rounded = std::isnan(x) ? 0 : round_half_away(x);
  if (rounded < 0 || rounded > highest) return err(invalid_argument());
  return rounded == 0 ? 1 : static_cast<int>(rounded);
}

DateTextOptions date_text_options(const LocaleSettings& locale) {
  return DateTextOptions{locale.date_separator, true, locale.date_order};
}

// The serial of a value for date formats: a String that reads as a date text,
// else its number.
Result<std::optional<double>, RunError> date_value(const VbaValue& value, const LocaleSettings& locale) {
  // The date reading is tried before the numeric one, so a String that would pass as both counts
  // as a date. A String that is neither gives none rather than an error.
  if (value.is(ValueKind::String)) {
    if (auto serial = parse_date_text(value.text(), date_text_options(locale))) return std::optional<double>(*serial);
  }
  return numeric_value_for_format(value, locale);
}

std::string format_custom_number(double x, std::string_view picture, const LocaleSettings& locale) {
  return format_number_picture(x, picture, locale.decimal_separator, locale.thousands_separator);
}

// The class of the picture decides both how it is split into tokens and what the value is turned
// into: the value itself for text, a serial for dates, a number otherwise. When a String yields no
// serial or number, the picture is dropped and the String is returned unchanged.
Result<std::string, RunError> format_custom(const VbaValue& value, std::string_view picture,
                                            const LocaleSettings& locale, int first_day_of_week,
                                            int first_week_of_year) {
  switch (classify_picture(picture)) {
    case PictureClass::Text:
      return format_text_picture(value, tokenize_picture(picture, PictureMode::Text), locale);
    case PictureClass::Date: {
      const auto serial = SLIDES_TRY(date_value(value, locale));
      if (!serial) return format_general_text(value, locale);
      return format_date_picture(*serial, tokenize_picture(picture, PictureMode::Date), locale, first_day_of_week,
                                 first_week_of_year);
    }
    case PictureClass::Number: {
      const auto number = SLIDES_TRY(numeric_value_for_format(value, locale));
      if (!number) return format_general_text(value, locale);
      return format_custom_number(*number, picture, locale);
    }
  }
  return format_general_text(value, locale);
}

// An upper bound of the bytes Format can write for a picture and a value's text:
// every picture character gives at most one date code or a few bytes, and texts
// may triple in bytes under full case mapping.
uint64_t output_bound(std::string_view picture, uint64_t text_bytes) {
  // For a date picture "yyyy" and no text this gives 64 * (4 + 1) = 320 bytes; for a number
  // picture "0.00" it gives 4 * 4 + 2048 = 2064; for a text picture "@@" and a 5-byte text, 3 *
  // (16 + 5) = 63. A formatter changed to write more per picture character needs its factor raised
  // here as well.
  const uint64_t picture_bytes = picture.size();
  switch (classify_picture(picture)) {
    case PictureClass::Date: return kDateCodeBytes * (picture_bytes + 1) + text_bytes;
    case PictureClass::Text: return 3 * (8 * picture_bytes + text_bytes);
    case PictureClass::Number: return 4 * picture_bytes + kNumberDigitBytes + text_bytes;
  }
  return kDateCodeBytes * (picture_bytes + 1) + text_bytes;
}

bool is_not_a_picture(const VbaValue& v) {
  return v.is_object() || v.is(ValueKind::Error) || v.is(ValueKind::Array);
}

}  // namespace

// The views in the returned row point to string literals, so they stay valid after the picture
// text is gone.
NamedFormat lookup_named_format(std::string_view picture) {
  const std::string lower = text::ascii_lowercase(picture);
  for (const NamedFormatRow& row : kNamedFormats) {
    if (row.name == lower) return row.format;
  }
  return NamedFormat{};
}

// A String comes back as it is, which lets the picture paths use this function as their fallback
// for text that is not a number. Kinds without a case of their own go through Double, and a failed
// conversion is returned as the error.
Result<std::string, RunError> format_general_text(const VbaValue& value, const LocaleSettings& locale) {
  switch (value.kind()) {
    case ValueKind::Date: return format_date_value(value.date_serial(), locale);
    case ValueKind::String: return std::string(value.text());
    case ValueKind::Boolean: return std::string(value.as_boolean() ? "True" : "False");
    default: return format_float(SLIDES_TRY(coerce_to_double(value, locale)), 15, locale);
  }
}

Result<std::optional<double>, RunError> numeric_value_for_format(const VbaValue& value, const LocaleSettings& locale) {
  if (value.is(ValueKind::String)) {
    auto number = coerce_to_double(value, locale);
    // The conversion error is dropped on purpose: callers read none as "write the text itself".
    // For other kinds, the same failure is passed on as an error.
    return number.ok() ? std::optional<double>(*number) : std::nullopt;
  }
  // True counts as -1, as numbers do in VBA, so a number picture sees a negative value.
  if (value.is(ValueKind::Boolean)) return std::optional<double>(value.as_boolean() ? -1 : 0);
  return std::optional<double>(SLIDES_TRY(coerce_to_double(value, locale)));
}

Result<std::string, RunError> format_with_picture(const VbaValue& value, std::string_view picture,
                                                  const LocaleSettings& locale, int first_day_of_week,
                                                  int first_week_of_year) {
  // Named formats are resolved before the picture is classified; otherwise a name such as "Fixed"
  // would be read as picture characters.
  const NamedFormat named = lookup_named_format(picture);
  switch (named.kind) {
    case NamedFormatKind::GeneralNumber: {
      const auto number = SLIDES_TRY(numeric_value_for_format(value, locale));
      if (!number) return format_general_text(value, locale);
      return format_float(*number, 15, locale);
    }
    case NamedFormatKind::GeneralDate: {
      const auto number = SLIDES_TRY(numeric_value_for_format(value, locale));
      if (!number) return format_general_text(value, locale);
      return format_date_value(*number, locale);
    }
    // Both take the serial from date_value, so a String holding a date text is formatted as that
    // date. Long Time then uses only the time of day and Short Date only the date.
    case NamedFormatKind::ShortDate: case NamedFormatKind::LongTime: {
      const auto serial = SLIDES_TRY(date_value(value, locale));
      if (!serial) return format_general_text(value, locale);
      if (named.kind == NamedFormatKind::LongTime) return long_time_text(*serial, locale);
      return format_date_part(decode_date_serial(*serial), locale);
    }
    case NamedFormatKind::Picture:
      return format_custom(value, named.first, locale, first_day_of_week, first_week_of_year);
    case NamedFormatKind::Choice: {
      const auto number = SLIDES_TRY(numeric_value_for_format(value, locale));
      if (!number) return format_general_text(value, locale);
      // Only exact zero selects the second text. With "Yes/No", True arrives as -1 and gives
      // "Yes", as does 0.5; False arrives as 0 and gives "No".
      return std::string(*number == 0 ? named.second : named.first);
    }
    case NamedFormatKind::CurrencyFormat: {
      // The currency picture depends on the locale's symbol and its positive and negative
      // patterns, so it is built for the call instead of standing in the table.
      const std::string currency = build_currency_picture(locale.currency_symbol, locale.currency_positive_pattern,
                                                          locale.currency_negative_pattern);
      return format_custom(value, currency, locale, first_day_of_week, first_week_of_year);
    }
    // Custom leaves the switch, and the caller's own picture is used below.
    case NamedFormatKind::Custom: break;
  }
  return format_custom(value, picture, locale, first_day_of_week, first_week_of_year);
}

std::string format_empty_or_null(std::string_view picture, const LocaleSettings& locale) {
  // Every named format gives an empty text here, including "Yes/No", which would otherwise treat
  // the value as zero.
  if (lookup_named_format(picture).kind != NamedFormatKind::Custom) return "";
  switch (classify_picture(picture)) {
    case PictureClass::Date: return "";
    case PictureClass::Text: {
      // The value is replaced by an empty String, so the text formatter picks the picture's second
      // section. An error from it turns into an empty text, as this function cannot report one.
      auto text = format_text_picture(VbaValue::from_string(""), tokenize_picture(picture, PictureMode::Text), locale);
      return text.ok() ? *text : std::string();
    }
    case PictureClass::Number: {
      const std::vector<PictureToken> tokens = tokenize_picture(picture, PictureMode::Number);
      const std::vector<PictureSection> sections = split_format_sections(tokens);
      // The count is tested first so that index 3 exists. In a picture of the form a;b;c;d only d
      // is used, and it is given the number 0 for any digits it asks for.
      if (sections.size() < 4 || sections[3].empty()) return "";
      return format_number_section(0, sections[3], locale.decimal_separator, locale.thousands_separator);
    }
  }
  return "";
}

BuiltinResult eval_format_builtin(std::string_view name, Arguments args, const LocaleSettings& locale) {
  // This must precede the read of args[0], which needs at least one argument.
  SLIDES_TRY(check_argument_count(name, args.size(), "1 to 4", !args.empty() && args.size() <= 4));
  const VbaValue& value = args[0];
  if (value.is_object() || value.is(ValueKind::Array)) return err(make_runtime_error(91));
  if (value.is(ValueKind::Error)) return err(type_mismatch());
  // The week settings are checked ahead of the picture, whichever picture follows. A bad setting
  // therefore fails the call even for a number picture or an Empty value, and its error wins over
  // one from the picture.
  const int first_day_of_week = args.size() >= 3 ? SLIDES_TRY(week_setting(args[2], 7, locale)) : 1;
  const int first_week_of_year = args.size() == 4 ? SLIDES_TRY(week_setting(args[3], 3, locale)) : 1;
  std::optional<std::string> picture;
  // Reading a picture holds a copy of it, its characters as code points and a
  // token for each while the call lasts: the room is taken before the copy.
  SizeCharge reading;
  // An Empty, Missing or zero-length picture leaves `picture` unset, and the value is then written
  // as if no picture had been given. Null is an error instead.
  if (args.size() >= 2) {
    const VbaValue& p = args[1];
    if (p.is(ValueKind::Null)) return err(invalid_use_of_null());
    if (is_not_a_picture(p)) return err(Fault::language_feature_pending("format-picture-not-a-string"));
    if (p.is(ValueKind::String)) {
      const uint64_t picture_bytes = p.text().size();
      // The charge assumes the worst case, a code point and a token for each byte. `reading` is
      // declared outside this block so that the charge is held until the call ends.
      reading = SLIDES_TRY(locale.size_budget.charge(picture_bytes * (1 + sizeof(char32_t) + sizeof(PictureToken))));
      locale.size_budget.note_work(3 * kCharacterWork * picture_bytes);
      if (!p.text().empty()) picture = std::string(p.text());
    } else if (!p.is(ValueKind::Empty) && !p.is(ValueKind::Missing)) {
      // A picture that is not a String is first turned into its general text, and that text is
      // then read as the picture.
      picture = SLIDES_TRY(format_general_text(p, locale));
    }
  }
  const bool empty_or_null = value.is(ValueKind::Empty) || value.is(ValueKind::Null);
  const uint64_t text_bytes = value.is(ValueKind::String) ? value.text().size() : 0;
  const uint64_t bound = picture ? output_bound(*picture, text_bytes) : text_bytes + kNumberDigitBytes;
  std::optional<RunError> failure;
  // The callback can only return a string, so a formatting error is carried out through `failure`
  // and an empty string takes its place.
  auto result = build_within(locale.size_budget, bound, [&]() -> std::string {
    // Empty and Null are handled here because format_with_picture accepts neither. Without a
    // picture both give an empty text.
    if (empty_or_null) return picture ? format_empty_or_null(*picture, locale) : std::string();
    auto text = picture ? format_with_picture(value, *picture, locale, first_day_of_week, first_week_of_year)
                        : format_general_text(value, locale);
    if (text.ok()) return std::move(text).value();
    failure = std::move(text).error();
    return std::string();
  });
  // Tested before `result`, since the empty string left by a failed callback would otherwise be
  // returned as a success.
  if (failure) return err(std::move(*failure));
  return SLIDES_TRY(std::move(result));
}

}  // namespace slides::vba
