// The picture language of Format and number pictures, on tokens and numbers alone.
#include <gtest/gtest.h>

#include <cmath>

#include "vba/runtime/format_picture.h"

namespace slides::vba {
namespace {

struct PictureNumberCase {
  const char* picture;
  double value;
  const char* expected;
};

// Rounding comes before the choice of section and sign. With three sections -0.04 rounds to zero
// and takes the third, writing "zero", and with "0.0" alone it loses its minus. An empty second
// section falls back to the first with a minus, so "0;" writes -5 as "-5", but an empty first
// section writes nothing.
TEST(FormatNumberPicture, WritesDigitsByThePicture) {
  // Commas after the last integer placeholder divide by 1000 apiece: "0,,.0" turns 123456789 into
  // 123.456789 and writes "123.5". A percent sign ahead of the digits does not scale, so "%0"
  // rounds 0.5 to "%1". Digits beyond the placeholders go out at the first one, so "0-0" writes
  // 12345 as "1234-5". The integer placeholders set the mantissa width: "##0.0E+0" writes 12345 as
  // 123.45 times 100, rounded to "123.5E+2".
  const PictureNumberCase cases[] = {
      {"0.00", -1234.567, "-1234.57"},
      {"#,##0", 1234567, "1,234,567"},
      {"#,##0,", 1234567, "1,235"},
      {"0,,.0", 123456789, "123.5"},
      {"0.0%", 0.256, "25.6%"},
      {"%0", 0.5, "%1"},
      {"0000", 12, "0012"},
      {"#", 0, ""},
      {"0.##", 1.5, "1.5"},
      {"0.##", 2, "2."},
      {".00", 0.5, ".50"},
      {"0.00", 0.5, "0.50"},
      {"000-00-0000", 123456789, "123-45-6789"},
      {"000-00-0000", 12, "000-00-0012"},
      {"0-0", 12345, "1234-5"},
      {"0.00E+00", 1234.5, "1.23E+03"},
      {"0.00E+00", 0.000123, "1.23E-04"},
      {"0.00E+00", 0, "0.00E+00"},
      {"0.00E+00", 9.999, "1.00E+01"},
      {"0.0e-0", 1234.5, "1.2e3"},
      {"##0.0E+0", 12345, "123.5E+2"},
      {"0.0", -0.04, "0.0"},
      {"0.0;(0.0);\"zero\"", -0.04, "zero"},
      {"0;(0)", -5, "(5)"},
      {"0;", -5, "-5"},
      {";0", 5, ""},
      {"\"word\"", 42, "word"},
      {"0.00", 2.675, "2.68"},
      {"0.00", 0.125, "0.13"},
      {"0", 1e20, "100000000000000000000"},
      {"#,##0", 1e21, "1,000,000,000,000,000,000,000"},
      {"[Red]0.0", 2.25, "2.3"},
      {"*-0", 7, "7"},
      {"0.00", 999.995, "1000.00"},
      {"$#,##0.00", -0.001, "$0.00"},
  };
  for (const PictureNumberCase& c : cases) {
    EXPECT_EQ(format_number_picture(c.value, c.picture, U'.', U','), c.expected)
        << c.picture << " on " << c.value;
  }
}

// NaN is written as zero in both fixed and exponent pictures, and so is infinity in a fixed
// picture.
TEST(FormatNumberPicture, NumbersBeyondTheDigitsAreWrittenAsZero) {
  EXPECT_EQ(format_number_picture(std::nan(""), "0.00E+00", U'.', U','), "0.00E+00");
  EXPECT_EQ(format_number_picture(std::nan(""), "0.00", U'.', U','), "0.00");
  EXPECT_EQ(format_number_picture(INFINITY, "0.0", U'.', U','), "0.0");
  // For infinity with an exponent the test fixes no text, it only asks for a non-empty result.
  EXPECT_FALSE(format_number_picture(INFINITY, "0.0E+0", U'.', U',').empty());
  // Percent signs scale by 100, so five of them would already take 1e300 past the largest double.
  // The call must still return some text.
  EXPECT_FALSE(format_number_picture(1e300, "0%%%%%%%%%%%%%%%%%%%%E-0", U'.', U',').empty());
}

// In the picture the point and comma are fixed symbols, and the characters written come from the
// last two arguments. The second case uses a non-ASCII decimal separator, so the output must be
// encoded and not cut to one byte.
TEST(FormatNumberPicture, SeparatorsComeFromTheSettingsNotThePicture) {
  EXPECT_EQ(format_number_picture(1234.5, "#,##0.00", U',', U'.'), "1.234,50");
  EXPECT_EQ(format_number_picture(1234.5, "#,##0.00", U'٫', U' '), "1 234٫50");
}

TEST(FormatNumberPicture, RoundsFromTheShortestDigitsHalvesAway) {
  // The double nearest 2.675 lies slightly below it, so rounding the binary value would give 2.67.
  // Working from the shortest decimal digits gives 2.68.
  EXPECT_EQ(round_decimal_digits(2.675, 2), (DecimalDigits{"2", "68"}));
  EXPECT_EQ(round_decimal_digits(0.125, 2), (DecimalDigits{"0", "13"}));
  // The carry runs through the fraction into the integer part and lengthens it, from "9" to "10".
  EXPECT_EQ(round_decimal_digits(9.995, 2), (DecimalDigits{"10", "00"}));
  // The fraction keeps the requested number of digits even when they are zeros.
  EXPECT_EQ(round_decimal_digits(0.0004, 3), (DecimalDigits{"0", "000"}));
  EXPECT_EQ(round_decimal_digits(1e20, 0).integer, "100000000000000000000");
  EXPECT_EQ(round_decimal_digits(0, 3), (DecimalDigits{"0", "000"}));
}

TEST(FormatCurrencyPicture, FollowsTheLayoutCodes) {
  // The symbol is quoted in the built picture, so its characters are written as they are and not
  // read as picture codes. The second section holds the negative layout, and zero uses the first.
  EXPECT_EQ(build_currency_picture("$", 0, 0), "\"$\"#,##0.00;(\"$\"#,##0.00)");
  EXPECT_EQ(format_number_picture(1234.5, build_currency_picture("$", 0, 0), U'.', U','), "$1,234.50");
  EXPECT_EQ(format_number_picture(-1234.5, build_currency_picture("$", 0, 0), U'.', U','), "($1,234.50)");
  EXPECT_EQ(format_number_picture(0, build_currency_picture("$", 0, 0), U'.', U','), "$0.00");
  EXPECT_EQ(format_number_picture(-5, build_currency_picture("€", 3, 8), U',', U'.'), "-5,00 €");
  EXPECT_EQ(format_number_picture(5, build_currency_picture("€", 3, 8), U',', U'.'), "5,00 €");
  // Layout codes out of range fall back to code 0, for the positive and the negative layout alike.
  EXPECT_EQ(build_currency_picture("$", 9, 99), build_currency_picture("$", 0, 0));
}

// A slash makes a picture a date even inside quotes, but "0/0" is a number because of its digit
// placeholders. Later sections have no say: "0;@" is a number despite its text placeholder, and
// ";x" is a number because its first section is empty.
TEST(FormatPictureClass, DecidesByTheFirstSection) {
  const std::pair<const char*, PictureClass> cases[] = {
      {"@@@", PictureClass::Text},      {"!@", PictureClass::Text},
      {">", PictureClass::Text},        {"dd/mm", PictureClass::Date},
      {"h", PictureClass::Date},        {"AM/PM", PictureClass::Date},
      {"\"/\"", PictureClass::Date},    {"0/0", PictureClass::Number},
      {"#,##0.00", PictureClass::Number}, {"\"word\"", PictureClass::Number},
      {";x", PictureClass::Number},     {"", PictureClass::Number},
      {"0;@", PictureClass::Number},
  };
  for (const auto& [picture, expected] : cases) EXPECT_EQ(classify_picture(picture), expected) << picture;
}

std::vector<PictureToken> tokens(const char* picture, PictureMode mode) { return tokenize_picture(picture, mode); }

TEST(FormatPictureTokens, ReadTheFixedCharactersInEveryMode) {
  // A bracketed part leaves no token, and neither does a star with the character after it.
  EXPECT_EQ(tokens("[Red]0.0", PictureMode::Number), tokens("0.0", PictureMode::Number));
  EXPECT_EQ(tokens("*-0", PictureMode::Number), tokens("0", PictureMode::Number));
  // A semicolon inside quotes is literal text and does not split. An empty section between two
  // semicolons still counts, which keeps the later ones in their places.
  EXPECT_EQ(split_format_sections(tokens("\"a;b\"", PictureMode::Number)).size(), 1u);
  EXPECT_EQ(split_format_sections(tokens("0;;0", PictureMode::Number)).size(), 3u);

  // An unclosed bracket swallows the rest of the picture.
  const auto unclosed = tokens("[Red", PictureMode::Number);
  EXPECT_TRUE(unclosed.empty());
  // The first backslash turns the zero into a literal, and the last one has nothing to escape and
  // yields no token.
  const auto escaped = tokens("\\0\\", PictureMode::Number);
  ASSERT_EQ(escaped.size(), 1u);
  EXPECT_EQ(escaped[0].kind, PictureTokenKind::Literal);
  EXPECT_EQ(escaped[0].character, U'0');
}

TEST(FormatPictureTokens, ReadDateLettersByTheirLongestRuns) {
  // A run is cut at the longest known code and the rest is read afresh, so three y's give a code
  // of 2 and a code of 1.
  const auto yyy = tokens("yyy", PictureMode::Date);
  ASSERT_EQ(yyy.size(), 2u);
  EXPECT_EQ(yyy[0].count, 2u);
  EXPECT_EQ(yyy[1].count, 1u);

  // A run of t's too short for the time code becomes separate literals.
  const auto tt = tokens("tt", PictureMode::Date);
  ASSERT_EQ(tt.size(), 2u);
  EXPECT_EQ(tt[0].kind, PictureTokenKind::Literal);
  EXPECT_EQ(tt[1].kind, PictureTokenKind::Literal);
  EXPECT_EQ(tokens("ttttt", PictureMode::Date)[0].kind, PictureTokenKind::DateCode);

  const auto days = tokens("ddddddd", PictureMode::Date);
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].count, 6u);
  EXPECT_EQ(days[1].count, 1u);

  // The five tokens are three markers and two spaces. The flag tells the one-letter a/p form from
  // the others. Upper follows the first letter in "AM/pm" and "a/p", but "ampm" reads as upper
  // although it is written small.
  const auto am = tokens("AM/pm a/p ampm", PictureMode::Date);
  ASSERT_EQ(am.size(), 5u);
  EXPECT_TRUE(am[0].upper);
  EXPECT_FALSE(am[0].flag);
  EXPECT_FALSE(am[2].upper);
  EXPECT_TRUE(am[2].flag);
  EXPECT_TRUE(am[4].upper);
}

TEST(FormatPictureTokens, ReadExponentsAndCommas) {
  // An E without a sign and digit placeholders after it is plain text.
  const auto lone_e = tokens("E", PictureMode::Number);
  ASSERT_EQ(lone_e.size(), 1u);
  EXPECT_EQ(lone_e[0].kind, PictureTokenKind::Literal);
  const auto e5 = tokens("e5", PictureMode::Number);
  EXPECT_EQ(e5[0].kind, PictureTokenKind::Literal);
  // The sign and zeros join the E in one token: count holds the two zeros.
  const auto exponent = tokens("E+00", PictureMode::Number);
  ASSERT_EQ(exponent.size(), 1u);
  EXPECT_EQ(exponent[0].kind, PictureTokenKind::Exponent);
  EXPECT_EQ(exponent[0].count, 2u);
  EXPECT_TRUE(exponent[0].upper);
  EXPECT_TRUE(exponent[0].flag);

  // A comma with a digit placeholder still to come groups thousands, and one after the last
  // placeholder scales. In date mode the comma in "0,0" is not taken as grouping, though a digit
  // follows.
  const auto commas = tokens("#,#,", PictureMode::Number);
  EXPECT_EQ(commas[1].kind, PictureTokenKind::GroupingComma);
  EXPECT_EQ(commas[3].kind, PictureTokenKind::ScalingComma);
  EXPECT_EQ(tokens("0,0", PictureMode::Date)[1].kind, PictureTokenKind::ScalingComma);
}

}  // namespace
}  // namespace slides::vba
