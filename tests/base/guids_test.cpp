/*
 * Checks two ways of making a braced GUID from text: one keeps an id that already is such a GUID,
 * the other hashes whatever it gets. Both must give the same result for the same text, and the
 * fixed digits and hyphens are checked by position.
 */
#include <gtest/gtest.h>

#include "base/guids.h"

namespace slides::guids {
namespace {

TEST(Guids, BracedGuidsStayAndOtherIdsHashStably) {
  EXPECT_EQ(guid_from_id("{0A1b2C3d-0000-4000-8000-ABCDEFabcdef}"), "{0A1b2C3d-0000-4000-8000-ABCDEFabcdef}");
  // The last two miss the form by one character each, a 'g' and an underscore, so they are hashed
  // too.
  for (std::string_view id : {"", "track1", "{0A1b2C3d-0000-4000-8000-ABCDEFabcdeg}", "{0A1b2C3d_0000-4000-8000-ABCDEFabcdef}"}) {
    const std::string guid = guid_from_id(id);
    EXPECT_TRUE(is_braced_guid(guid)) << guid;
    // For the empty id, CBF2 and 9CE4 follow this prefix, then 842 after the 4 and 223 after the
    // 8.
    EXPECT_EQ(guid.substr(0, 5), "{5EC7") << guid;
    EXPECT_EQ(guid[15], '4') << guid;
    EXPECT_EQ(guid[20], '8') << guid;
    EXPECT_EQ(guid_from_id(id), guid);
  }
  // FNV-1a of the empty text is its offset basis, cbf29ce484222325.
  EXPECT_EQ(guid_from_id(""), "{5EC7CBF2-9CE4-4842-8223-9CE484222325}");
  EXPECT_NE(guid_from_id("a"), guid_from_id("b"));
}

TEST(Guids, HashedGuidsHaveTheGuidShape) {
  // Nothing hashed: the two offset bases themselves.
  EXPECT_EQ(hashed_guid(""), "{CBF29CE4-8422-4325-8842-2325CBF29CE4}");
  for (std::string_view key : {"slide1:r1:2024-01-01T00:00:00Z", "author:Ann"}) {
    std::string guid = hashed_guid(key);
    // 32 digits, 4 hyphens and 2 braces; stopping here keeps the indexing below in range.
    ASSERT_EQ(guid.size(), 38u) << key;
    EXPECT_EQ(guid.front(), '{');
    EXPECT_EQ(guid[9], '-');
    EXPECT_EQ(guid.substr(14, 2), "-4") << guid;
    EXPECT_EQ(guid.substr(19, 2), "-8") << guid;
    EXPECT_EQ(guid[24], '-');
    EXPECT_EQ(guid.back(), '}');
  }
  EXPECT_EQ(hashed_guid("k"), hashed_guid("k"));
  EXPECT_NE(hashed_guid("k"), hashed_guid("l"));
}

}  // namespace
}  // namespace slides::guids
