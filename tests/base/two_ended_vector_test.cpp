#include "base/two_ended_vector.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace slides {
namespace {

std::vector<int> items_of(const TwoEndedVector<int>& list) { return std::vector<int>(list.begin(), list.end()); }

// Items put in and taken out near the start, near the end and between, one
// and several at once, through the room before and after the items and as
// it is made anew, read as a plain vector given the same changes would.
TEST(TwoEndedVector, ChangesAnywhereReadAsAPlainVector) {
  TwoEndedVector<int> list;
  std::vector<int> plain;
  for (int round = 0; round < 3000; ++round) {
    const size_t at = round % 5 == 0 ? plain.size() : static_cast<size_t>(round * 7919) % (plain.size() + 1);
    if (round % 11 == 0) {
      const int several[] = {round, -round, round + 1};
      list.insert(at, std::begin(several), std::end(several));
      plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), std::begin(several), std::end(several));
    } else {
      list.insert(at, round);
      plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), round);
    }
    if (round % 3 == 2) {
      const size_t from = static_cast<size_t>(round * 104729) % plain.size();
      const size_t to = std::min(plain.size(), from + 1 + static_cast<size_t>(round % 4));
      list.erase(from, to);
      plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(from), plain.begin() + static_cast<std::ptrdiff_t>(to));
    }
    ASSERT_EQ(list.size(), plain.size()) << "round " << round;
  }
  EXPECT_EQ(items_of(list), plain);
  EXPECT_EQ(list.front(), plain.front());
  EXPECT_EQ(list.back(), plain.back());

  TwoEndedVector<int> copy = list;
  EXPECT_TRUE(copy == list);
  copy.pop_back();
  EXPECT_FALSE(copy == list);
  copy.resize(copy.size() + 2, 7);
  EXPECT_EQ(copy.back(), 7);

  // A list moved from is empty and takes items again.
  TwoEndedVector<int> moved = std::move(list);
  EXPECT_EQ(items_of(moved), plain);
  EXPECT_TRUE(list.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
  list.insert(0, 1);
  list.insert(0, 0);
  EXPECT_EQ(items_of(list), (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace slides
