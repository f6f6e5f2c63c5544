/*
 * Checks the conversions between date serials, calendar fields and text. A serial counts days from
 * 12/30/1899 in its whole part, and the size of its fraction is the time of day, even when the
 * serial is negative. The first half decodes, encodes, formats and range-checks serials. The
 * second half feeds texts to parse_date_text through one table-driven helper, under options that
 * set the separator, the free-form flag and the field order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "vba/runtime/date.h"

namespace slides::vba {
namespace {

TEST(DateSerials, DecodeToCalendarFields) {
  // The fraction is read by its size, so -1.25 is day -1 (12/29/1899) at 6:00, not 18:00 two days
  // before the base. Time rounds to whole seconds and may carry: 1.999999999 has about 86399.9999
  // seconds, which becomes 86400 and moves to 1/1/1900. The carry goes forward for negative
  // serials too, so -1.999999999 gives 12/30. Serials 60 and 61 are adjacent days because 1900 has
  // no February 29.
  const std::pair<double, DateParts> cases[] = {
      {0, {1899, 12, 30, 0, 0, 0}},
      {1, {1899, 12, 31, 0, 0, 0}},
      {2, {1900, 1, 1, 0, 0, 0}},
      {60, {1900, 2, 28, 0, 0, 0}},
      {61, {1900, 3, 1, 0, 0, 0}},
      {36526, {2000, 1, 1, 0, 0, 0}},
      {-657434, {100, 1, 1, 0, 0, 0}},
      {2958465, {9999, 12, 31, 0, 0, 0}},
      {-1.25, {1899, 12, 29, 6, 0, 0}},
      {1.999999999, {1900, 1, 1, 0, 0, 0}},
      {-1.999999999, {1899, 12, 30, 0, 0, 0}},
      {0.5, {1899, 12, 30, 12, 0, 0}},
      {43832 + 37815.0 / 86400, {2020, 1, 2, 10, 30, 15}},
      {-693594, {0, 12, 31, 0, 0, 0}},
      {-693959, {0, 1, 1, 0, 0, 0}},
  };
  for (const auto& [serial, parts] : cases) EXPECT_EQ(decode_date_serial(serial), parts) << serial;
}

TEST(DateSerials, EncodeChecksTheFields) {
  EXPECT_EQ(encode_date_parts({1900, 2, 29, 0, 0, 0}), std::nullopt);
  EXPECT_EQ(encode_date_parts({2000, 2, 29, 0, 0, 0}), 36585.0);
  EXPECT_EQ(encode_date_parts({2100, 2, 29, 0, 0, 0}), std::nullopt);
  EXPECT_EQ(encode_date_parts({2020, 1, 1, 24, 0, 0}), std::nullopt);
  EXPECT_EQ(encode_date_parts({2020, 1, 1, 0, 60, 0}), std::nullopt);
  EXPECT_EQ(encode_date_parts({2020, 1, 1, 0, 0, 60}), std::nullopt);
  EXPECT_EQ(encode_date_parts({2020, 13, 1, 0, 0, 0}), std::nullopt);
  EXPECT_EQ(encode_date_parts({2020, 1, 0, 0, 0, 0}), std::nullopt);
  // Before the base date the time is subtracted: day -1 at 6:00 is -1 - 0.25 = -1.25. From day 0
  // on it is added, as the next line shows.
  EXPECT_EQ(encode_date_parts({1899, 12, 29, 6, 0, 0}), -1.25);
  EXPECT_EQ(encode_date_parts({1899, 12, 30, 6, 0, 0}), 0.25);
  EXPECT_EQ(encode_date_parts({100, 1, 1, 0, 0, 0}), -657434.0);
  EXPECT_EQ(encode_date_parts({9999, 12, 31, 0, 0, 0}), 2958465.0);
  EXPECT_EQ(encode_date_parts({0, 12, 31, 0, 0, 0}), -693594.0);
  EXPECT_EQ(encode_date_parts({-1, 3, 1, 0, 0, 0}), -694265.0);
  // These serials must survive a round trip exactly. Their fractions are whole seconds that a
  // double holds exactly, so EXPECT_EQ needs no tolerance.
  for (double serial : {-1.25, -657434.0, 2958465.75, 43832.4375, 0.0}) {
    EXPECT_EQ(encode_date_parts(decode_date_serial(serial)), serial) << serial;
  }
}

TEST(DateSerials, OutOfRangeSerialsDecodeWithoutFailing) {
  // The test asks just that the call returns. 9.3e18 lies slightly above the signed 64-bit
  // maximum, so a whole part this large cannot be converted to such an integer.
  for (double serial : {1e300, -1e300, 9.3e18, std::nan(""), double{INFINITY}}) (void)decode_date_serial(serial);
}

TEST(DateSerials, DefaultTexts) {
  LocaleSettings defaults;
  // The date is dropped when the whole part is 0, and the time is dropped at midnight. The choice
  // rests on the unrounded whole part: 0.9999999999 rounds up to midnight yet still prints as a
  // time. Years fill four places, sign included, giving 0100 and -001.
  const std::pair<double, std::string_view> cases[] = {
      {0.5, "12:00:00 PM"},
      {0, "12:00:00 AM"},
      {-0.25, "6:00:00 AM"},
      {-1.25, "12/29/1899 6:00:00 AM"},
      {1.999999999, "1/1/1900"},
      {0.9999999999, "12:00:00 AM"},
      {1, "12/31/1899"},
      {2.75, "1/1/1900 6:00:00 PM"},
      {43835 + 13 / 24.0 + 5 / 1440.0 + 9 / 86400.0, "1/5/2020 1:05:09 PM"},
      {-657434, "1/1/0100"},
      {-693960, "12/31/-001"},
  };
  for (const auto& [serial, text] : cases) EXPECT_EQ(format_date_value(serial, defaults), text) << serial;

  LocaleSettings european;
  // A date_order of 0 puts the day first, and 2, used below, puts the year first.
  european.date_order = 0;
  european.pad_month = true;
  european.pad_day = true;
  european.date_separator = U'.';
  EXPECT_EQ(format_date_value(43835, european), "05.01.2020");
  LocaleSettings iso;
  iso.date_order = 2;
  EXPECT_EQ(format_date_value(43835, iso), "2020/1/5");
  LocaleSettings clock;
  clock.twenty_four_hour_clock = true;
  EXPECT_EQ(format_date_value(2.5, clock), "1/1/1900 12:00:00");
  // 0.0416666667 of a day is just over 3600 seconds and rounds to one o'clock. The 24-hour form
  // pads the hour to two digits, while the default form prints 6:00:00 AM unpadded.
  EXPECT_EQ(format_date_value(0.0416666667, clock), "01:00:00");
}

TEST(DateSerials, ValidRange) {
  EXPECT_TRUE(is_valid_date_serial(-657434));
  // The fraction is a time within day -657434, so the bound applies to the whole part. The upper
  // end works alike: 2958465.999999988 still belongs to the last day.
  EXPECT_TRUE(is_valid_date_serial(-657434.999));
  EXPECT_FALSE(is_valid_date_serial(-657435));
  EXPECT_TRUE(is_valid_date_serial(2958465.999999988));
  EXPECT_FALSE(is_valid_date_serial(2958466));
  EXPECT_FALSE(is_valid_date_serial(INFINITY));
}

}  // namespace
}  // namespace slides::vba

namespace slides::vba {
namespace {

struct DateText {
  std::string_view text;
  // Empty means that the text must be refused.
  std::optional<double> serial;
};

void expect_dates(const std::vector<DateText>& cases, const DateTextOptions& options) {
  for (const DateText& c : cases) {
    auto serial = parse_date_text(c.text, options);
    if (!c.serial) {
      EXPECT_EQ(serial, std::nullopt) << "'" << c.text << "' read as " << serial.value_or(0);
    } else {
      // A fatal failure here returns from this helper and skips its remaining cases, which keeps
      // the dereference below from touching an empty optional.
      ASSERT_TRUE(serial.has_value()) << "'" << c.text << "'";
      // The tolerance of 1e-9 day is under a tenth of a millisecond, so an error of one second
      // (about 1.16e-5 day) still fails.
      EXPECT_NEAR(*serial, *c.serial, 1e-9) << "'" << c.text << "'";
    }
  }
}

// The second member is the free-form flag. With it off, spaces no longer separate date fields, as
// the Literals test shows. Order 1 reads month, day, year.
const DateTextOptions kFreeForm{U'/', true, 1};
const DateTextOptions kLiteral{U'/', false, 1};

TEST(DateText, DatesByOrder) {
  // 13/2/2020 swaps to February 13 because 13 cannot be a month, but the year-first 2020-13-01
  // gets no such swap. One- and two-digit years are windowed: 29 gives 2029, 30 gives 1930 and +5
  // gives 2005, while three digits as in 005 mean year 5. A comma may stand between two fields but
  // not after the last one.
  expect_dates(
      {
          {"1/2/2020", 43832},
          {"13/2/2020", 43874},
          {"2020-01-05", 43835},
          {"2020-13-01", std::nullopt},
          {"1/2/29", 47120},
          {"1/2/30", 10960},
          {"1/2/+5", 38354},
          {"1/2/005", encode_date_parts({5, 1, 2, 0, 0, 0})},
          {"1/2/-5", std::nullopt},
          {"1 2 2020", 43832},
          {"1//2/2020", std::nullopt},
          {"/1/2/2020", std::nullopt},
          {"1/2/2020/", std::nullopt},
          {"1/2/2020, 10:30", std::nullopt},
          {"1/2, 2020 10:30", 43832 + 10.5 / 24},
          {"1/2", std::nullopt},
          {"1/2/3/4", std::nullopt},
          {"January 5, 2020", std::nullopt},
          {"12/29/1899 6:00 AM", -1.25},
          {"2/29/1900", std::nullopt},
          {"2/29/2000", 36585},
          {"0099/1/1", encode_date_parts({99, 1, 1, 0, 0, 0})},
          {"12345/1/1", std::nullopt},
          {"1/1/12345", encode_date_parts({12345, 1, 1, 0, 0, 0})},
          {"1/2/99999999999", std::nullopt},
          {"  1/2/2020\t", 43832},
          {"1-2-2020", 43832},
          {"1 /2 2020", 43832},
          {"1, /2 2020", std::nullopt},
          {"", std::nullopt},
          {"   ", std::nullopt},
          {"1/x/2020", std::nullopt},
          {"1/+2/2020", 43832},
          {"1/2/2020 extra", std::nullopt},
      },
      kFreeForm);
}

TEST(DateText, DateOrders) {
  expect_dates({{"1/2/2020", 43862}, {"13/2/2020", 43874}, {"2/13/2020", 43874}}, DateTextOptions{U'/', true, 0});
  // In year-first order 20/1/2 is January 2, 2020, and 1/2/2020 is refused rather than read in
  // another order.
  expect_dates({{"20/1/2", 43832}, {"1/2/2020", std::nullopt}, {"2020/1/2", 43832}}, DateTextOptions{U'/', true, 2});
  expect_dates({{"2.1.2020", 43832}, {"2/1/2020", std::nullopt}}, DateTextOptions{U'.', true, 0});
}

TEST(DateText, Times) {
  // A PM mark adds twelve hours to 10:30, leaves 13:00 alone and keeps 12:00 at noon. When two
  // marks follow, the result for "10:30 PM AM" is 10:30 in the morning. A time needs a colon, so a
  // bare 10 is refused, and it may come before or after the date.
  expect_dates(
      {
          {"10:30 PM", 0.9375},
          {"10:30PM", 0.9375},
          {"10:30pm", 0.9375},
          {"12:00 AM", 0},
          {"12:00 PM", 0.5},
          {"13:00 PM", 13 / 24.0},
          {"1:00 am", 1 / 24.0},
          {"24:00", std::nullopt},
          {"10:60", std::nullopt},
          {"10", std::nullopt},
          {"10:30:15:00", std::nullopt},
          {"PM", std::nullopt},
          {"10:30 PM AM", 10.5 / 24},
          {"10:30 11:00", std::nullopt},
          {"1/2/2020 10:30:15", 43832 + 37815.0 / 86400},
          {"10:30 1/2/2020", 43832 + 10.5 / 24},
          {"10::30", std::nullopt},
          {"+10:+30", 10.5 / 24},
      },
      kFreeForm);
}

TEST(DateText, Literals) {
  expect_dates({{"1 2 2020", std::nullopt}, {"1-2-2020", 43832}, {"2020/1/2", 43832}, {"1/2/2020 10:30", 43832 + 10.5 / 24}},
               kLiteral);
}

TEST(DateText, SplittingTokens) {
  // Adjacent separators yield an empty piece, which lets a caller notice doubled ones, and an
  // empty text yields one empty piece instead of none.
  EXPECT_EQ(split_date_tokens("a::b", U':'), (std::vector<std::string_view>{"a", "", "b"}));
  EXPECT_EQ(split_date_tokens("", U':'), (std::vector<std::string_view>{""}));
  // The separator is a code point that takes two bytes in UTF-8, so the second piece must start
  // after both bytes.
  EXPECT_EQ(split_date_tokens("1é2", U'é'), (std::vector<std::string_view>{"1", "2"}));
}

}  // namespace
}  // namespace slides::vba
