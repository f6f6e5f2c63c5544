// The VBA Format function: its arguments, the named formats ("Currency", "Short
// Date", ...), the text of a value without a picture, and the routing of a value
// to the number, date or text formatter of its picture (format_picture.h). All
// regional behaviour comes from the run's LocaleSettings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vba/runtime/builtins_common.h"
#include "vba/runtime/format_picture.h"

namespace slides::vba {

// Format and Format$ (1 to 4 arguments: expression, picture, firstdayofweek,
// firstweekofyear). The result's bytes are taken from the run's budget before it
// is built.
BuiltinResult eval_format_builtin(std::string_view name, Arguments args, const LocaleSettings& locale);

enum class NamedFormatKind : uint8_t {
  Custom,
  GeneralNumber,
  CurrencyFormat,
  Picture,
  Choice,
  GeneralDate,
  ShortDate,
  LongTime,
};

struct NamedFormat {
  NamedFormatKind kind = NamedFormatKind::Custom;
  std::string_view first;   // the picture, or the text for non-zero numbers
  std::string_view second;  // the text for zero
};
// The named format of a picture text (compared whole, ignoring ASCII case), or Custom.
NamedFormat lookup_named_format(std::string_view picture);

// The text of a value formatted without a picture.
Result<std::string, RunError> format_general_text(const VbaValue& value, const LocaleSettings& locale);
// A value that is neither Empty nor Null, by a picture.
Result<std::string, RunError> format_with_picture(const VbaValue& value, std::string_view picture,
                                                  const LocaleSettings& locale, int first_day_of_week,
                                                  int first_week_of_year);
// Empty or Null by a picture: only a number picture's fourth section or a text
// picture writes anything.
std::string format_empty_or_null(std::string_view picture, const LocaleSettings& locale);
// The number of a value for a number picture: none when a String is not a number.
Result<std::optional<double>, RunError> numeric_value_for_format(const VbaValue& value, const LocaleSettings& locale);

// A serial by a date picture (tokens in Date mode); first_day_of_week 1..7 (1
// Sunday), first_week_of_year 1..3.
std::string format_date_picture(double serial, std::span<const PictureToken> tokens, const LocaleSettings& locale,
                                int first_day_of_week, int first_week_of_year);
// A value by a text picture (tokens in Text mode).
Result<std::string, RunError> format_text_picture(const VbaValue& value, std::span<const PictureToken> tokens,
                                                  const LocaleSettings& locale);
// The time of day as the named format "Long Time" writes it.
std::string long_time_text(double serial, const LocaleSettings& locale);

}  // namespace slides::vba
