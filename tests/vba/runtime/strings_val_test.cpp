// Val reads the number at the start of a text and ignores what follows.
#include <gtest/gtest.h>

#include <cmath>

#include "vba/runtime/strings.h"

namespace slides::vba {
namespace {

TEST(StringsVal, ReadsTheNumberAtTheStart) {
  // Blanks between digits are skipped, the no-break space excepted, which ends the number. An
  // exponent without digits is dropped: "1e+" is 1. Hex of up to four digits is a signed 16-bit
  // number, so &HFFFF is -1 but &H10000 is 65536; octal &O177777 stays 65535. Prefixed numbers
  // over 32 bits, or after a minus sign, give 0.
  const std::pair<const char*, double> cases[] = {
      {"12abc", 12},       {"  1 2 3", 123},     {"1\t2", 12},      {"1\r\n2", 12},
      {"1\xE3\x80\x80" "2", 12},                 {"abc", 0},        {"", 0},
      {"True", 0},         {"-1.5e2x", -150},    {"1.5D1", 15},     {"1e", 1},
      {"1e+", 1},          {".5", 0.5},          {"5.", 5},         {"1.2.3", 1.2},
      {"-", 0},            {"+.e5", 0},          {"1\xC2\xA0" "2", 1},
      {"&HFF", 255},       {"&HFFFF", -1},       {"&H8000", -32768}, {"&H10000", 65536},
      {"&HFFFFFFFF", -1},  {"&H100000000", 0},   {"&HG", 0},        {"&H", 0},
      {"&h1f", 31},        {"&O17", 15},         {"&17", 15},       {"&O177777", 65535},
      {"&O8", 0},          {"&", 0},             {"-&H10", 0},      {"&HFFFFFFFFFFFFFFFFF", 0},
      {"1e-400", 0},       {"123456789012345678901234567890", 1.2345678901234568e29},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(val_of_text(text), expected) << text;
}

TEST(StringsVal, KeepsTheSignOfZeroAndOverflowsToInfinity) {
  // -0 equals 0 in a comparison, so the sign bit is read instead.
  EXPECT_TRUE(std::signbit(val_of_text("-0")));
  EXPECT_EQ(val_of_text("1e400"), INFINITY);
  EXPECT_EQ(val_of_text("-1e400"), -INFINITY);
  // The exponent's digits are themselves too many for a 64-bit integer, so it must saturate rather
  // than wrap to the other sign.
  EXPECT_EQ(val_of_text("0.0001e99999999999999999999"), INFINITY);
  EXPECT_EQ(val_of_text("100e-99999999999999999999"), 0);
}

}  // namespace
}  // namespace slides::vba
