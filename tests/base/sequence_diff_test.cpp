// The common subsequence of an old and a new sequence: what stands on what.
#include <gtest/gtest.h>

#include <string>

#include "base/sequence_diff.h"

namespace slides::diff {
namespace {

using P = std::optional<size_t>;

// Entry i of the result is the index in was that now[i] stands on, or nullopt where now[i] is new.
// The default of 100 edits exceeds the summed lengths of any pair in the table below, so those
// runs have edits to spare.
std::vector<P> of(std::u32string_view was, std::u32string_view now, size_t max_edits = 100) {
  return common_subsequence(std::span<const char32_t>(was.data(), was.size()),
                            std::span<const char32_t>(now.data(), now.size()), max_edits)
      .old_of_new;
}

TEST(SequenceDiff, EditsInSeveralPlacesLeaveWhatLiesBetweenStanding) {
  struct Case {
    const char* name;
    std::u32string was;
    std::u32string now;
    std::vector<P> expected;
  };
  // In the replacement row the closing e pairs with index 12, the last e of three, so index 11
  // counts as the deleted one.
  const Case cases[] = {
      {"unchanged", U"abc", U"abc", {0, 1, 2}},
      {"one insertion", U"abc", U"aXbc", {0, std::nullopt, 1, 2}},
      {"two insertions apart", U"ab\ncd\nef", U"Xab\ncd\neYf",
       {std::nullopt, 0, 1, 2, 3, 4, 5, 6, std::nullopt, 7}},
      {"a replacement and a deletion", U"one two three", U"one 2 thre",
       {0, 1, 2, 3, std::nullopt, 7, 8, 9, 10, 12}},
      {"all new", U"abc", U"XYZ", {std::nullopt, std::nullopt, std::nullopt}},
      {"emptied", U"abc", U"", {}},
      {"from nothing", U"", U"ab", {std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    const std::vector<P> out = of(c.was, c.now);
    EXPECT_EQ(out, c.expected) << c.name;
    // Every pair stands on equal elements, in order.
    std::optional<size_t> last;
    for (size_t i = 0; i < out.size(); ++i) {
      if (!out[i]) continue;
      EXPECT_EQ(c.was[*out[i]], c.now[i]) << c.name;
      // Old indexes must rise strictly, so no old element serves two new ones and no two pairs
      // cross.
      EXPECT_TRUE(!last || *out[i] > *last) << c.name;
      last = out[i];
    }
  }
}

TEST(SequenceDiff, PastItsEditsOnlyTheHeadAndTailPairUp) {
  // Two edits need four insertions and deletions: one edit fewer is too few.
  const std::u32string was = U"aXbYc";
  const std::u32string now = U"aZbWc";
  const Alignment exact = common_subsequence(std::span<const char32_t>(was), std::span<const char32_t>(now), 4);
  EXPECT_TRUE(exact.exact);
  EXPECT_EQ(exact.old_of_new, (std::vector<P>{0, std::nullopt, 2, std::nullopt, 4}));
  const Alignment cut = common_subsequence(std::span<const char32_t>(was), std::span<const char32_t>(now), 3);
  EXPECT_FALSE(cut.exact);
  // b is equal on both sides but lies between the changes, so with 3 edits it loses its pair; a
  // and c keep theirs as head and tail.
  EXPECT_EQ(cut.old_of_new, (std::vector<P>{0, std::nullopt, std::nullopt, std::nullopt, 4}));
}

TEST(SequenceDiff, LinesCompareWhole) {
  const std::vector<std::string_view> was = {"title\n", "first\n", "second\n", "third"};
  // title and title! share their letters, yet as whole elements they differ, so the first entry is
  // nullopt. One deletion and two insertions stay under the limit of 10.
  const std::vector<std::string_view> now = {"title!\n", "first\n", "new\n", "second\n", "third"};
  EXPECT_EQ(common_subsequence(was, now, 10).old_of_new, (std::vector<P>{std::nullopt, 1, std::nullopt, 2, 3}));
}

}  // namespace
}  // namespace slides::diff
