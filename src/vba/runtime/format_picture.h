// The picture language of Format: tokens, sections and the class of a picture,
// and the formatters of number pictures that work on tokens alone.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace slides::vba {

enum class PictureTokenKind : uint8_t {
  DigitPlaceholder,
  DecimalPoint,
  GroupingComma,
  ScalingComma,
  Percent,
  Exponent,
  DateCode,
  AmPm,
  Literal,
  TextPlaceholder,
  TextOption,
  SectionSeparator,
};

struct PictureToken {
  PictureTokenKind kind = PictureTokenKind::Literal;
  // Exponent: written "E" (else "e"); AmPm: written in upper case.
  bool upper = false;
  // Exponent: the picture had "+" (else "-"); AmPm: the one-letter form A/P.
  bool flag = false;
  // The picture character of a placeholder, literal or option; the lower-case
  // letter of a date code; '.' for the decimal point.
  char32_t character = 0;
  // DateCode: length of the letter run; Exponent: digit placeholders after the sign.
  uint64_t count = 0;

  bool operator==(const PictureToken&) const = default;
};

// How a picture is read: the mode decides what digits, points, text placeholders,
// options and letters become.
enum class PictureMode : uint8_t { Classify, Number, Date, Text };
enum class PictureClass : uint8_t { Number, Date, Text };

using PictureSection = std::span<const PictureToken>;

std::vector<PictureToken> tokenize_picture(std::string_view picture, PictureMode mode);
// The slices between section separators: n separators give n + 1 sections.
std::vector<PictureSection> split_format_sections(std::span<const PictureToken> tokens);
PictureClass classify_picture(std::string_view picture);

// The digits of a non-negative magnitude rounded to a number of decimals, from
// its shortest decimal form, halves away from zero.
struct DecimalDigits {
  std::string integer;   // never empty; "0" below one
  std::string fraction;  // exactly the requested number of digits
  bool operator==(const DecimalDigits&) const = default;
};
DecimalDigits round_decimal_digits(double magnitude, uint64_t decimals);

// The text of |x| by one number section, without a sign of its own.
std::string format_number_section(double x, PictureSection section, char32_t decimal_separator,
                                  char32_t thousands_separator);
// The text of a number by a whole number picture: the section that applies, and
// "-" before a negative value that has no section of its own.
std::string format_number_picture(double x, std::string_view picture, char32_t decimal_separator,
                                  char32_t thousands_separator);
// Writes rounded digits into the tokens of a section.
std::string render_number_section(const DecimalDigits& digits, PictureSection section,
                                  char32_t decimal_separator, char32_t thousands_separator,
                                  const std::optional<std::string>& exponent_text,
                                  uint64_t minimum_integer_digits);

// The picture of the named format "Currency" from the currency symbol and the
// layout codes of positive and negative amounts.
std::string build_currency_picture(std::string_view currency_symbol, uint8_t positive_pattern,
                                   uint8_t negative_pattern);

}  // namespace slides::vba
