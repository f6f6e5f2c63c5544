/*
 * Checks two ways of ordering text and the search built on the same two modes. Text order ignores
 * case and ranks letters before accents and accents before hyphens and apostrophes, while binary
 * order goes by UTF-16 units. Searching folds the characters to units that remember where they
 * came from, so a match can be reported as byte offsets in the unfolded UTF-8 text. A TextSearcher
 * is made once for a needle, a mode and a direction, and then asked with find or find_last. The
 * last test checks what it charges to a SizeBudget.
 */
#include <gtest/gtest.h>

#include "vba/runtime/collation.h"

namespace slides::vba {
namespace {

// `expected` is exactly -1, 0 or 1, since the loops also compare its negation with the swapped
// call.
struct Order {
  std::string_view a;
  std::string_view b;
  int expected;
};

// Differences are weighed by level, not by place. "áb" sorts before "abc" because the letters ab
// run out first and the accent is never reached. "coop" and "co-op" have equal letters, so the
// hyphen decides. In "a-b" against "ab-" the earlier hyphen sorts first, and an apostrophe sorts
// before a hyphen.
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

// Comparing the UTF-8 bytes would give another order: "😀" starts with F0 and U+FF21 with EF, but
// in UTF-16 the emoji starts with D83D, which is below FF21.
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

// Only letters get a primary and a secondary entry. A special is stored with the number of letters
// before it, not with its character index: the apostrophe is the fourth character but is recorded
// at 2, after A and é.
TEST(Collation, SortKeysRecordAccentsAndSpecials) {
  TextSortKey key = text_sort_key("A-é'");
  EXPECT_EQ(key.primaries, (std::vector<uint32_t>{512, 516}));
  EXPECT_EQ(key.secondaries, (std::vector<uint16_t>{0, 1}));
  EXPECT_EQ(key.specials, (std::vector<std::pair<uint32_t, char32_t>>{{1, U'-'}, {2, U'\''}}));
}

// The fields are the source character's index, the folded unit, and whether the unit is the first
// and the last of its character. "ß" becomes two units with index 1, one opening and one closing
// it, so a match can be kept from splitting it.
TEST(Collation, FoldingForSearch) {
  std::vector<SearchUnit> units = fold_for_search(U"aßΣıς");
  ASSERT_EQ(units.size(), 6u);
  EXPECT_EQ(units[0], (SearchUnit{0, U'A', true, true}));
  EXPECT_EQ(units[1], (SearchUnit{1, U'S', true, false}));
  EXPECT_EQ(units[2], (SearchUnit{1, U'S', false, true}));
  EXPECT_EQ(units[3], (SearchUnit{2, U'σ', true, true}));
  EXPECT_EQ(units[4], (SearchUnit{3, U'ı', true, true}));
  // Final sigma stays itself while Σ folds to σ, so a search tells them apart although
  // compare_text calls Σ and ς equal.
  EXPECT_EQ(units[5], (SearchUnit{4, U'ς', true, true}));
  // The ligature is not expanded, so a search does not see it as "fi", unlike compare_text.
  EXPECT_EQ(fold_for_search(U"ﬁé")[0].folded, U'ﬁ');
  EXPECT_EQ(fold_for_search(U"ﬁé")[1].folded, U'É');
}

// Searches in UTF-8 texts; offsets are bytes ("ß" and the Greek letters take
// two, "😀" four).
struct Search {
  std::string_view haystack;
  std::string_view needle;
  // For find this is the first byte where a match may start; for find_last it is the end that a
  // match may not pass.
  size_t at;
  CompareMode mode;
  std::optional<TextMatch> expected;
};

// In "Straße" the "ß" fills bytes 4 and 5, so "SS" matches {4, 6}, and "S" from 1 finds nothing
// because half a character is no match. An empty needle matches at the start offset in Binary
// mode, up to and including the end of the text, but never in Text mode. In "abababc" the needle
// "ababc" fails after four characters; its prefix "ab" is kept, so the match starting at 2 is not
// lost.
TEST(Collation, ForwardSearch) {
  const Search cases[] = {
      {"Straße", "SS", 0, CompareMode::Text, TextMatch{4, 6}},
      {"Straße", "S", 1, CompareMode::Text, std::nullopt},
      {"Straße", "ss", 0, CompareMode::Binary, std::nullopt},
      {"abcabc", "bc", 2, CompareMode::Binary, TextMatch{4, 6}},
      {"abcabc", "BC", 2, CompareMode::Text, TextMatch{4, 6}},
      {"abc", "", 3, CompareMode::Binary, TextMatch{3, 3}},
      {"abc", "", 4, CompareMode::Binary, std::nullopt},
      {"abc", "", 0, CompareMode::Text, std::nullopt},
      {"ab", "abc", 0, CompareMode::Binary, std::nullopt},
      {"ab", "ABC", 0, CompareMode::Text, std::nullopt},
      {"abc", "c", 3, CompareMode::Binary, std::nullopt},
      {"aßb", "SSB", 0, CompareMode::Text, TextMatch{1, 4}},
      {"aßb", "SB", 0, CompareMode::Text, std::nullopt},
      // Half of "ß" neither begins nor ends a match, whatever comes before.
      {"ßß", "SS", 0, CompareMode::Text, TextMatch{0, 2}},
      {"ß", "S", 0, CompareMode::Text, std::nullopt},
      {"xßs", "SS", 0, CompareMode::Text, TextMatch{1, 3}},
      {"ßs", "SSS", 0, CompareMode::Text, TextMatch{0, 3}},
      {"ΣΑΣ", "σας", 0, CompareMode::Text, std::nullopt},
      {"ΣΑΣ", "σασ", 0, CompareMode::Text, TextMatch{0, 6}},
      {"😀x😀x", "😀X", 4, CompareMode::Text, TextMatch{5, 10}},
      // Overlapping candidates: the failure links find the later start.
      {"aaab", "aab", 0, CompareMode::Binary, TextMatch{1, 4}},
      {"AAAB", "aab", 0, CompareMode::Text, TextMatch{1, 4}},
      {"abababc", "ababc", 0, CompareMode::Text, TextMatch{2, 7}},
  };
  for (const Search& c : cases) {
    auto searcher = TextSearcher::make(c.needle, c.mode, TextSearcher::Direction::Forward, SizeBudget());
    ASSERT_TRUE(searcher.ok());
    EXPECT_EQ(searcher->find(c.haystack, c.at), c.expected) << c.haystack << " / " << c.needle << " from " << c.at;
  }
}

// A binary search reads the text in growing windows: a match found across the
// seam of two windows, at its end, or past many windows is found all the same.
TEST(Collation, ForwardBinarySearchAcrossWindows) {
  // 199997 is the last place where three bytes fit into the 200000. The second find starts one
  // byte past the only match and must come back empty.
  for (const size_t place : {size_t{0}, size_t{254}, size_t{255}, size_t{256}, size_t{510}, size_t{767},
                             size_t{100000}, size_t{199997}}) {
    std::string haystack(200000, 'a');
    haystack.replace(place, 3, "xyz");
    auto searcher = TextSearcher::make("xyz", CompareMode::Binary, TextSearcher::Direction::Forward, SizeBudget());
    ASSERT_TRUE(searcher.ok());
    EXPECT_EQ(searcher->find(haystack, 0), (TextMatch{place, place + 3})) << place;
    EXPECT_EQ(searcher->find(haystack, place + 1), std::nullopt) << place;
  }
  const std::string needle(300, 'b');
  std::string haystack(5000, 'a');
  haystack.replace(4000, needle.size(), needle);
  auto searcher = TextSearcher::make(needle, CompareMode::Binary, TextSearcher::Direction::Forward, SizeBudget());
  ASSERT_TRUE(searcher.ok());
  // The start is not zero, yet the result counts from the beginning of the haystack.
  EXPECT_EQ(searcher->find(haystack, 1), (TextMatch{4000, 4300}));
}

// A match must end at or before the given offset: "bc" up to 5 skips {4, 6} and gives {1, 3}. In
// "Straße" up to 4 the "ß" would end at 6, so "ss" is not found. In "sßx" the match is the "ß"
// alone, never the "s" with half of it. An empty Binary needle matches at the offset itself.
TEST(Collation, BackwardSearch) {
  const Search cases[] = {
      {"abcabc", "bc", 6, CompareMode::Binary, TextMatch{4, 6}},
      {"abcabc", "bc", 5, CompareMode::Binary, TextMatch{1, 3}},
      {"abcabc", "", 4, CompareMode::Binary, TextMatch{4, 4}},
      {"abcabc", "abcd", 6, CompareMode::Binary, std::nullopt},
      {"abcabc", "BC", 5, CompareMode::Text, TextMatch{1, 3}},
      {"Straße", "ss", 7, CompareMode::Text, TextMatch{4, 6}},
      {"Straße", "ss", 4, CompareMode::Text, std::nullopt},
      {"Straße", "s", 7, CompareMode::Text, TextMatch{0, 1}},
      {"abc", "", 3, CompareMode::Text, std::nullopt},
      {"ßß", "SS", 4, CompareMode::Text, TextMatch{2, 4}},
      {"ß", "S", 2, CompareMode::Text, std::nullopt},
      {"sßx", "SS", 4, CompareMode::Text, TextMatch{1, 3}},
      {"😀x😀x", "😀X", 10, CompareMode::Text, TextMatch{5, 10}},
      {"baaa", "baa", 4, CompareMode::Binary, TextMatch{0, 3}},
      {"BAAA", "baa", 4, CompareMode::Text, TextMatch{0, 3}},
  };
  for (const Search& c : cases) {
    auto searcher = TextSearcher::make(c.needle, c.mode, TextSearcher::Direction::Backward, SizeBudget());
    ASSERT_TRUE(searcher.ok());
    EXPECT_EQ(searcher->find_last(c.haystack, c.at), c.expected) << c.haystack << " / " << c.needle << " to " << c.at;
  }
}

TEST(Collation, SearchTablesAreChargedAndReadingIsWork) {
  // A text search keeps its needle's folded units and tables; a budget without
  // room for them refuses the search before anything is built.
  const std::string needle(1000, 'x');
  // Folding 1000 characters needs more than the 1000 bytes allowed, which gives error 7, out of
  // memory.
  EXPECT_EQ(TextSearcher::make(needle, CompareMode::Text, TextSearcher::Direction::Forward, SizeBudget(1000))
                .error()
                .number,
            7);
  const SizeBudget budget(1 << 20);
  {
    auto searcher = TextSearcher::make(needle, CompareMode::Text, TextSearcher::Direction::Forward, budget);
    ASSERT_TRUE(searcher.ok());
    EXPECT_GE(budget.used(), 16 * needle.size());
    // Clears the work counted so far, so that the next reading holds the search alone.
    budget.take_work();
    const std::string haystack(100000, 'y');
    EXPECT_EQ(searcher->find(haystack, 0), std::nullopt);
    // The count is exact: each haystack character is paid for once, even when nothing matches.
    EXPECT_EQ(budget.take_work(), haystack.size() * kCharacterWork);
  }
  // The searcher has gone out of scope by now and must have handed back its whole charge.
  EXPECT_EQ(budget.used(), 0u);
}

}  // namespace
}  // namespace slides::vba
