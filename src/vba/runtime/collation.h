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

#include "base/result.h"
#include "vba/runtime/locale_settings.h"
#include "vba/runtime/run_error.h"
#include "vba/runtime/size_budget.h"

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
// The folded units of a UTF-8 text, without their sources.
std::u32string folded_units(std::string_view text);

// A match of a search in a UTF-8 text: byte offsets, end exclusive.
struct TextMatch {
  size_t start = 0;
  size_t end = 0;
  bool operator==(const TextMatch&) const = default;
};

// Finds one text in others without copying or indexing them: a binary search
// compares bytes (equal bytes are equal characters in UTF-8), a text search the
// characters folded as fold_for_search folds them, and then a match may neither
// begin nor end between the two units that one character folds to. Searches run
// in linear time. The searcher keeps the needle's folded units and the tables
// its searches need, their bytes taken from the run's budget, and notes the
// bytes every search reads as work of the run. The needle must outlive it.
class TextSearcher {
 public:
  enum class Direction : uint8_t { Forward, Backward };

  // Error 7 "Out of memory" when the needle's tables do not fit the budget.
  static Result<TextSearcher, VbaError> make(std::string_view needle, CompareMode mode, Direction direction,
                                             const SizeBudget& budget);

  // Forward: the first match that begins at or after byte `from` (a character
  // boundary, at most the text's length). An empty needle matches at `from` in
  // binary mode and nowhere in text mode.
  std::optional<TextMatch> find(std::string_view haystack, size_t from);
  // Backward: the last match that ends at or before byte `limit` (a character
  // boundary, at most the text's length). An empty needle matches at `limit` in
  // binary mode and nowhere in text mode.
  std::optional<TextMatch> find_last(std::string_view haystack, size_t limit);

 private:
  TextSearcher(std::string_view needle, CompareMode mode, const SizeBudget& budget)
      : needle_(needle), mode_(mode), budget_(budget) {}

  std::string_view needle_;
  CompareMode mode_;
  SizeBudget budget_;
  SizeCharge charge_;
  // A text search compares folded units, in the order of the search's
  // direction; a backward binary search the needle's bytes from its end.
  std::u32string units_;
  // The failure links of the pattern the search compares: for each prefix, the
  // longest proper prefix that is also its suffix.
  std::vector<uint32_t> links_;
  // The haystack units of the last needle-length units read, in a ring: the
  // offset where their character begins (forward) or ends (backward), and in the
  // top bit whether a match may begin (forward) or end (backward) there.
  std::vector<uint64_t> window_;
};

// The code points of a UTF-8 text.
std::u32string to_code_points(std::string_view text);

// The full Unicode lower-case (upper-case) mapping of a character when it is one
// character, else the character itself.
char32_t lowercase_single(char32_t c);
char32_t uppercase_single(char32_t c);

}  // namespace slides::vba
