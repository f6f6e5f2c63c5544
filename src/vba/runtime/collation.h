// How the VBA runtime orders and searches texts. The binary order compares UTF-16
// code units (Option Compare Binary, vbBinaryCompare). The text order is a
// case-insensitive collation by a fixed weight table (Option Compare Text,
// vbTextCompare, Collection keys, Dictionary keys in text mode). The searches find
// one text in another, forward or backward, in binary mode or in a case-insensitive
// mode that rests on a folding of its own (InStr, InStrRev, Replace, Split, Filter;
// Like folds with it too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vba/runtime/locale_settings.h"

namespace slides::vba {

// -1, 0 or 1 by UTF-16 code units (a character above U+FFFF sorts as its surrogate pair).
int compare_binary(std::string_view a, std::string_view b);
// -1, 0 or 1 in the text order.
int compare_text(std::string_view a, std::string_view b);
// compare_text or compare_binary.
int compare_texts(std::string_view a, std::string_view b, CompareMode mode);

// The key from which the text order is decided: one primary weight and one accent
// weight per letter (0 none, 1 acute, 2 grave, 3 diaeresis or dot above), and the
// apostrophes and hyphens with the number of primaries before each.
struct TextSortKey {
  std::vector<uint32_t> primaries;
  std::vector<uint16_t> secondaries;
  std::vector<std::pair<uint32_t, char32_t>> specials;
};
TextSortKey text_sort_key(std::string_view text);
// The sort key as bytes: two texts have equal bytes exactly when compare_text
// finds them equal (a hash key for the text order).
std::string text_order_key(std::string_view text);

// One element of a text folded for case-insensitive search.
struct SearchUnit {
  // The index of the code point of the unfolded text that produced the unit.
  uint32_t source = 0;
  char32_t folded = 0;
  // The first and the last unit of its source code point (ß gives two units).
  bool starts = true;
  bool ends = true;
  bool operator==(const SearchUnit&) const = default;
};
std::vector<SearchUnit> fold_for_search(std::u32string_view code_points);

// A match of a search: code-point indices of the searched text, end exclusive.
struct MatchRange {
  size_t start = 0;
  size_t end = 0;
  bool operator==(const MatchRange&) const = default;
};

// The first match that begins at or after code point `start`.
std::optional<MatchRange> find_text(std::u32string_view haystack, std::u32string_view needle, size_t start,
                                    CompareMode mode);
// The last match that ends at or before code point `limit` (at most the haystack's length).
std::optional<MatchRange> find_text_reverse(std::u32string_view haystack, std::u32string_view needle, size_t limit,
                                            CompareMode mode);

// The code points of a UTF-8 text.
std::u32string to_code_points(std::string_view text);

// The full Unicode lower-case (upper-case) mapping of a character when it is one
// character, else the character itself.
char32_t lowercase_single(char32_t c);
char32_t uppercase_single(char32_t c);

}  // namespace slides::vba
