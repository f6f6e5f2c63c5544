/*
 * Exercises PointerVector as a sequence that reads like a vector of values while each value keeps
 * its address through inserts, erases and moves around it. The tests hold raw pointers to elements
 * and compare them with the addresses found later, and listed_values copies the contents out so
 * that order can be checked apart from identity.
 */
#include "base/pointer_vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace slides {
namespace {

std::vector<std::string> listed_values(const PointerVector<std::string>& list) {
  return std::vector<std::string>(list.begin(), list.end());
}

TEST(PointerVector, InsertsAndRemovesAnywhereAndLeavesTheOtherValuesWhereTheyAre) {
  PointerVector<std::string> list{"a", "b", "c"};
  const std::string* b = &list[1];
  const std::string* c = &list[2];
  list.insert(list.begin() + 1, std::string("x"));
  list.insert(list.end(), std::string("z"));
  list.emplace(list.begin(), "first");
  // x goes in at 1 and first at 0, so b shifts from index 1 to 3 and c from 2 to 4.
  EXPECT_EQ(listed_values(list), (std::vector<std::string>{"first", "a", "x", "b", "c", "z"}));
  // The values after the places put in are the same objects, not moved ones.
  EXPECT_EQ(&list[3], b);
  EXPECT_EQ(&list[4], c);
  list.erase(list.begin() + 2);
  // The erase above took out x at index 2; this range drops first alone, since its end is
  // exclusive.
  list.erase(list.begin(), list.begin() + 1);
  EXPECT_EQ(listed_values(list), (std::vector<std::string>{"a", "b", "c", "z"}));
  EXPECT_EQ(&list[1], b);
  std::vector<std::string> more{"m", "n"};
  list.insert(list.begin() + 2, more.begin(), more.end());
  EXPECT_EQ(listed_values(list), (std::vector<std::string>{"a", "b", "m", "n", "c", "z"}));
  EXPECT_EQ(&list[4], c);
}

TEST(PointerVector, MovesAValueEitherWayByItsPointer) {
  struct Case {
    size_t from, to;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {0, 3, {"b", "c", "d", "a"}}, {3, 0, {"d", "a", "b", "c"}}, {1, 2, {"a", "c", "b", "d"}},
      {2, 1, {"a", "c", "b", "d"}}, {2, 2, {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    PointerVector<std::string> list{"a", "b", "c", "d"};
    // Taken before the move: swapping or reassigning the strings would give the right text at
    // c.to, but not this address.
    const std::string* moved = &list[c.from];
    list.move_to(c.from, c.to);
    EXPECT_EQ(listed_values(list), c.expected) << c.from << " -> " << c.to;
    EXPECT_EQ(&list[c.to], moved);
  }
}

TEST(PointerVector, CopiesAreDeepAndCompareByValue) {
  PointerVector<std::string> list{"a", "b"};
  PointerVector<std::string> copy = list;
  EXPECT_EQ(copy, list);
  EXPECT_NE(&copy[0], &list[0]);
  // Writing through the copy must not reach list, as it would if only the pointers had been
  // copied.
  copy[0] = "changed";
  EXPECT_EQ(list[0], "a");
  EXPECT_FALSE(copy == list);
  copy = list;
  EXPECT_EQ(copy, list);
  copy.push_back("c");
  EXPECT_FALSE(copy == list);
  // From a vector and back through the algorithms that read a sequence.
  PointerVector<std::string> from_vector = std::vector<std::string>{"b", "a", "c"};
  EXPECT_EQ(std::count(from_vector.begin(), from_vector.end(), "a"), 1);
  EXPECT_EQ(std::find(from_vector.begin(), from_vector.end(), "c") - from_vector.begin(), 2);
  std::sort(from_vector.begin(), from_vector.end());
  EXPECT_EQ(listed_values(from_vector), (std::vector<std::string>{"a", "b", "c"}));
  from_vector.resize(1);
  EXPECT_EQ(listed_values(from_vector), (std::vector<std::string>{"a"}));
  // Growing adds a default-made string; the b cut off by resize(1) must not come back.
  from_vector.resize(2);
  EXPECT_EQ(listed_values(from_vector), (std::vector<std::string>{"a", ""}));
}

}  // namespace
}  // namespace slides
