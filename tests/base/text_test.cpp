#include <gtest/gtest.h>

#include "base/text.h"
#include "base/utf16.h"
#include "base/utf8.h"

namespace slides {
namespace {

struct Utf8Case {
  std::string bytes;
  std::string expected;  // empty: valid
};

TEST(Utf8, ValidationReportsTheFirstBadSequence) {
  const Utf8Case cases[] = {
      {"", ""},
      {"plain ascii text that is long enough for the fast path", ""},
      {"\xD0\x9F\xD1\x80\xD0\xB8", ""},                      // Cyrillic
      {"\xF0\x9F\x98\x80", ""},                              // U+1F600
      {"\xEF\xBB\xBF", ""},                                  // U+FEFF
      {"ab\xFF", "invalid utf-8 sequence of 1 bytes from index 2"},
      {"\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"\xC0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},   // overlong lead
      {"\xC3x", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"\xE0\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},  // overlong 3-byte
      {"\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},  // surrogate
      {"\xE2\x82x", "invalid utf-8 sequence of 2 bytes from index 0"},
      {"\xF0\x9F\x98x", "invalid utf-8 sequence of 3 bytes from index 0"},
      {"\xF4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},  // above U+10FFFF
      {"\xF5\x80\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"abcdefgh\xE2\x82\n", "invalid utf-8 sequence of 2 bytes from index 8"},
      {"x\xC3", "incomplete utf-8 byte sequence from index 1"},
      {"x\xE2\x82", "incomplete utf-8 byte sequence from index 1"},
      {"x\xF0\x9F\x98", "incomplete utf-8 byte sequence from index 1"},
  };
  for (const auto& c : cases) {
    auto error = utf8::validate(c.bytes);
    EXPECT_EQ(error ? error->message() : "", c.expected) << testing::PrintToString(c.bytes);
  }
}

TEST(Text, TrimRemovesUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(text::trim(" \t\r\n x y \r\n"), "x y");
  EXPECT_EQ(text::trim("\u00A0\u2000\u3000x\u2029\u0085"), "x");
  EXPECT_EQ(text::trim("\u200Bx"), "\u200Bx");  // zero width space is not white space
  EXPECT_EQ(text::trim("\uFEFFx"), "\uFEFFx");  // nor is the byte order mark
  EXPECT_EQ(text::trim(" \u1680 "), "");
  EXPECT_EQ(text::trim(""), "");
  EXPECT_TRUE(text::ascii_iequals("Deck_New", "deck_new"));
  EXPECT_FALSE(text::ascii_iequals("\u00C4", "\u00E4"));
  EXPECT_FALSE(text::ascii_iequals("abc", "abcd"));
}

TEST(Utf16, LengthsOffsetsAndSplices) {
  const std::string text = "a\U0001F600b\u00E9";  // units: a, D83D, DE00, b, e-acute
  EXPECT_EQ(utf16::length(text), 5u);
  EXPECT_EQ(utf16::byte_offset(text, 0), 0u);
  EXPECT_EQ(utf16::byte_offset(text, 1), 1u);
  EXPECT_EQ(utf16::byte_offset(text, 2), std::nullopt);  // inside the pair
  EXPECT_EQ(utf16::byte_offset(text, 3), 5u);
  EXPECT_EQ(utf16::byte_offset(text, 5), 8u);
  EXPECT_EQ(utf16::byte_offset(text, 6), std::nullopt);
  EXPECT_EQ(utf16::unit_offset(text, 5), 3u);

  EXPECT_EQ(utf16::splice(text, 1, 3, "X"), "aXb\u00E9");
  EXPECT_EQ(utf16::splice(text, 5, 5, "!"), text + "!");
  EXPECT_EQ(utf16::splice(text, 2, 3, ""), std::nullopt);
  EXPECT_EQ(utf16::splice(text, 1, 2, ""), std::nullopt);
  EXPECT_EQ(utf16::splice(text, 3, 1, ""), std::nullopt);
  EXPECT_EQ(utf16::splice(text, 0, 6, ""), std::nullopt);
  EXPECT_EQ(utf16::to_utf8(utf16::from_utf8(text)), text);
}

TEST(Utf16, DiffSpanNeverCutsASurrogatePair) {
  struct Case {
    std::string older, newer;
    utf16::DiffSpan span;
  };
  const Case cases[] = {
      {"abc", "abc", {3, 3, 3}},
      {"", "", {0, 0, 0}},
      {"Hello world", "Hello brave world", {6, 6, 12}},
      {"aa", "aaa", {2, 2, 3}},  // an insertion into equal characters goes after the prefix
      {"abc", "", {0, 3, 0}},
      {"abcd", "ad", {1, 3, 1}},
      // a, U+1F600, b -> a, U+1F603, b: the common high surrogate is not split off.
      {"a\U0001F600b", "a\U0001F603b", {1, 3, 3}},
      // A shared low surrogate at the end of the span moves both ends past it.
      {"\U0001F600", "\U0001F680\U0001F600x", {0, 2, 5}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16::text_diff_span(c.older, c.newer), c.span) << c.older << " -> " << c.newer;
  }
}

}  // namespace
}  // namespace slides
