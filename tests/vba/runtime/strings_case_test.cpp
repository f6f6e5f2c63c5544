// Letter case as LCase, UCase and StrConv change it, and the Windows-1252 codes.
#include <gtest/gtest.h>

#include "vba/runtime/strings_case.h"

namespace slides::vba {
namespace {

TEST(StringsCase, MapsOnlyCharactersThatMapBack) {
  struct Case {
    char32_t c;
    char32_t lower;
    char32_t upper;
  };
  const Case cases[] = {
      {U'a', U'a', U'A'},
      {U'Z', U'z', U'Z'},
      {0x00E9, 0x00E9, 0x00C9},  // é
      {0x00DF, 0x00DF, 0x00DF},  // ß: its upper case is two letters
      {0x1E9E, 0x1E9E, 0x1E9E},  // capital sharp s: its lower case maps back to two letters
      {0x01C6, 0x01C6, 0x01C4},  // dž
      {0x01C5, 0x01C5, 0x01C5},  // Dž, a title-case letter
      {0x0130, 0x0130, 0x0130},  // İ
      {0x0131, 0x0131, 0x0131},  // ı: its upper case I maps back to i
      {0x212A, 0x212A, 0x212A},  // Kelvin sign shares k
      {0x03C2, 0x03C2, 0x03C2},  // final sigma
      {0x03A3, 0x03C3, 0x03A3},
      {0x1F88, 0x1F80, 0x1F88},  // iota adscript
      {0x1F80, 0x1F80, 0x1F88},
      {0x1FB3, 0x1FB3, 0x1FBC},
      {0x1FFC, 0x1FF3, 0x1FFC},
      {0x0264, 0x0264, 0x0264},  // exempt
      {0x13A0, 0x13A0, 0x13A0},  // Cherokee, exempt
      {0x10428, 0x10428, 0x10400},  // Deseret
      {0x10400, 0x10428, 0x10400},
      {0x1E922, 0x1E922, 0x1E922},  // Adlam, exempt above U+FFFF
      {0x0416, 0x0436, 0x0416},  // Ж
      {U'1', U'1', U'1'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lower_char(c.c), c.lower) << std::hex << uint32_t(c.c);
    EXPECT_EQ(upper_char(c.c), c.upper) << std::hex << uint32_t(c.c);
  }
}

TEST(StringsCase, MapsTextsCharacterByCharacter) {
  EXPECT_EQ(upper_text("straße \xF0\x90\x90\xA8"), "STRAßE \xF0\x90\x90\x80");
  EXPECT_EQ(lower_text("ÀÉÎ Ω"), "àéî ω");
  EXPECT_EQ(proper_case("hello wORLD"), "Hello World");
  EXPECT_EQ(proper_case("o'neil-smith"), "O'neil-smith");
  EXPECT_EQ(proper_case("a\tb\nc  d"), "A\tB\nC  D");
  EXPECT_EQ(proper_case("1st place"), "1st Place");
}

TEST(StringsCase, FullMappingMayChangeTheLength) {
  EXPECT_EQ(full_upper_text("straße"), "STRASSE");
  EXPECT_EQ(full_lower_text("HELLO İ"), "hello i\xCC\x87");
  EXPECT_EQ(full_upper_text(""), "");
}

TEST(StringsCase, Windows1252Codes) {
  EXPECT_EQ(windows_1252_char(0x80), 0x20AC);
  EXPECT_EQ(windows_1252_char(0x81), 0x81);
  EXPECT_EQ(windows_1252_char(0x9F), 0x0178);
  EXPECT_EQ(windows_1252_char(0x8D), 0x8D);
  EXPECT_EQ(windows_1252_char(0xE9), 0xE9);
  EXPECT_EQ(windows_1252_char(0x41), 0x41);
}

}  // namespace
}  // namespace slides::vba
