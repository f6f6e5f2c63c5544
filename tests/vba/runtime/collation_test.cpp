#include <gtest/gtest.h>

#include "vba/runtime/collation.h"

namespace slides::vba {
namespace {

struct Order {
  std::string_view a;
  std::string_view b;
  int expected;
};

TEST(Collation, TextOrder) {
  const Order cases[] = {
      {"abc", "ABC", 0},
      {"a", "á", -1},
      {"á", "à", -1},
      {"à", "ä", -1},
      {"á", "b", -1},
      {"Straße", "STRASSE", 0},
      {"ẞ", "ss", 0},
      {"ﬁx", "FIX", 0},
      {"ﬀ", "FF", 0},
      {"ﬂ", "fl", 0},
      {"coop", "co-op", -1},
      {"co-op", "coop", 1},
      {"a-b", "ab-", -1},
      {"it's", "it-s", -1},
      {"áb", "abc", -1},
      {"ab", "áb", -1},
      {"9", "a", -1},
      {"z", "а", -1},
      {"е", "ё", -1},
      {"ё", "ж", -1},
      {"Ё", "ё", 0},
      {"ЖУК", "жук", 0},
      {"ê", "0", -1},
      {" ", "0", -1},
      {"i", "İ", -1},
      {"I", "ı", -1},
      {"Σ", "ς", 0},
      {"σ", "Σ", 0},
      {"Σ", "😀", 1},
      {"i\u0307", "İ", 0},
      {"a\u0307", "a", 1},
      {"", "", 0},
      {"", "a", -1},
      {"'", "", 1},
      {"ç", "c", -1},
      {"ñ", "0", -1},
  };
  for (const Order& c : cases) {
    EXPECT_EQ(compare_text(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(compare_text(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
}

TEST(Collation, BinaryOrderIsByUtf16Units) {
  const Order cases[] = {
      {"abc", "ABC", 1},
      {"\uFF21", "😀", 1},       // the surrogate pair of U+1F600 sorts below U+FF21
      {"\uE000", "😀", 1},
      {"\uD7FF", "😀", -1},
      {"😀", "😁", -1},
      {"ab", "abc", -1},
      {"é", "e", 1},
      {"", "", 0},
  };
  for (const Order& c : cases) {
    EXPECT_EQ(compare_binary(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(compare_binary(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
}

TEST(Collation, SortKeysRecordAccentsAndSpecials) {
  TextSortKey key = text_sort_key("A-é'");
  EXPECT_EQ(key.primaries, (std::vector<uint32_t>{512, 516}));
  EXPECT_EQ(key.secondaries, (std::vector<uint16_t>{0, 1}));
  EXPECT_EQ(key.specials, (std::vector<std::pair<uint32_t, char32_t>>{{1, U'-'}, {2, U'\''}}));
}

TEST(Collation, FoldingForSearch) {
  std::vector<SearchUnit> units = fold_for_search(U"aßΣıς");
  ASSERT_EQ(units.size(), 6u);
  EXPECT_EQ(units[0], (SearchUnit{0, U'A', true, true}));
  EXPECT_EQ(units[1], (SearchUnit{1, U'S', true, false}));
  EXPECT_EQ(units[2], (SearchUnit{1, U'S', false, true}));
  EXPECT_EQ(units[3], (SearchUnit{2, U'σ', true, true}));
  EXPECT_EQ(units[4], (SearchUnit{3, U'ı', true, true}));
  EXPECT_EQ(units[5], (SearchUnit{4, U'ς', true, true}));
  EXPECT_EQ(fold_for_search(U"ﬁé")[0].folded, U'ﬁ');
  EXPECT_EQ(fold_for_search(U"ﬁé")[1].folded, U'É');
}

struct Search {
  std::u32string_view haystack;
  std::u32string_view needle;
  size_t from;
  CompareMode mode;
  std::optional<MatchRange> expected;
};

TEST(Collation, ForwardSearch) {
  const Search cases[] = {
      {U"Straße", U"SS", 0, CompareMode::Text, MatchRange{4, 5}},
      {U"Straße", U"S", 1, CompareMode::Text, std::nullopt},
      {U"Straße", U"ss", 0, CompareMode::Binary, std::nullopt},
      {U"abcabc", U"bc", 2, CompareMode::Binary, MatchRange{4, 6}},
      {U"abcabc", U"BC", 2, CompareMode::Text, MatchRange{4, 6}},
      {U"abc", U"", 3, CompareMode::Binary, MatchRange{3, 3}},
      {U"abc", U"", 4, CompareMode::Binary, std::nullopt},
      {U"abc", U"", 0, CompareMode::Text, std::nullopt},
      {U"ab", U"abc", 0, CompareMode::Binary, std::nullopt},
      {U"abc", U"c", 3, CompareMode::Binary, std::nullopt},
      {U"aßb", U"SSB", 0, CompareMode::Text, MatchRange{1, 3}},
      {U"aßb", U"SB", 0, CompareMode::Text, std::nullopt},
      {U"ΣΑΣ", U"σας", 0, CompareMode::Text, std::nullopt},
      {U"ΣΑΣ", U"σασ", 0, CompareMode::Text, MatchRange{0, 3}},
      {U"😀x😀x", U"😀X", 1, CompareMode::Text, MatchRange{2, 4}},
  };
  for (const Search& c : cases) {
    EXPECT_EQ(find_text(c.haystack, c.needle, c.from, c.mode), c.expected)
        << "needle of " << c.needle.size() << " from " << c.from;
  }
}

TEST(Collation, BackwardSearch) {
  const Search cases[] = {
      {U"abcabc", U"bc", 6, CompareMode::Binary, MatchRange{4, 6}},
      {U"abcabc", U"bc", 5, CompareMode::Binary, MatchRange{1, 3}},
      {U"abcabc", U"", 4, CompareMode::Binary, MatchRange{4, 4}},
      {U"abcabc", U"abcd", 6, CompareMode::Binary, std::nullopt},
      {U"abcabc", U"BC", 5, CompareMode::Text, MatchRange{1, 3}},
      {U"Straße", U"ss", 6, CompareMode::Text, MatchRange{4, 5}},
      {U"Straße", U"ss", 4, CompareMode::Text, std::nullopt},
      {U"Straße", U"s", 6, CompareMode::Text, MatchRange{0, 1}},
      {U"abc", U"", 3, CompareMode::Text, std::nullopt},
  };
  for (const Search& c : cases) {
    EXPECT_EQ(find_text_reverse(c.haystack, c.needle, c.from, c.mode), c.expected)
        << "needle of " << c.needle.size() << " to " << c.from;
  }
}

}  // namespace
}  // namespace slides::vba
