/*
 * Checks how colour mappings fall back: an id found nowhere yields the mapping passed in, and a
 * master without a map takes one by its background style.
 */
#include <gtest/gtest.h>

#include "document/placeholder_ink.h"
#include "bare_deck_fixture.h"

namespace slides::document {
namespace {

using testing::bare_deck;

TEST(ColorMaps, FollowSlideLayoutMasterAndBackgroundStyle) {
  model::Deck deck = bare_deck();
  model::ColorMapping dark{"dk1", "lt1", "dk2", "lt2"};
  EXPECT_EQ(effective_color_map(deck, "nowhere", dark), dark);
  deck.masters[0].colorMap.reset();
  deck.masters[0].backgroundStyle = 4;
  EXPECT_EQ(master_color_map(deck, &deck.masters[0]), dark);
  deck.masters[0].backgroundStyle = 5;
  EXPECT_EQ(master_color_map(deck, &deck.masters[0]), model::ColorMapping{});
  // A layout map equal to its master's does not count as the layout's own.
  deck.layouts[1].colorMap = master_color_map(deck, &deck.masters[0]);
  EXPECT_FALSE(layout_own_color_map(deck, deck.layouts[1]));
}

}  // namespace
}  // namespace slides::document
