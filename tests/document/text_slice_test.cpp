/*
 * Checks that utf16_slice takes a start and length in UTF-16 units and refuses bad ranges with
 * nullopt.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "document/text_slice.h"

namespace slides::document {
namespace {

TEST(TextSlice, CutsOnlyBetweenCharacters) {
  EXPECT_EQ(utf16_slice("abc", 1, 2), "bc");
  EXPECT_EQ(utf16_slice("abc", 3, 0), "");
  EXPECT_EQ(utf16_slice("abc", 2, 2), std::nullopt);
  // The emoji is two units; length 1 would split its surrogate pair.
  EXPECT_EQ(utf16_slice("\xF0\x9F\x98\x80x", 0, 1), std::nullopt);
  EXPECT_EQ(utf16_slice("\xF0\x9F\x98\x80x", 0, 2), "\xF0\x9F\x98\x80");
  // SIZE_MAX + 2 wraps to 1, which a plain sum check would accept.
  EXPECT_EQ(utf16_slice("abc", SIZE_MAX, 2), std::nullopt);
}

}  // namespace
}  // namespace slides::document
