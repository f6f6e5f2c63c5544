#include "model/deck_lookups.h"

#include <gtest/gtest.h>

namespace slides::model {
namespace {

// Masters m1 on the deck theme t1 and m2 on the master theme t2, a master m3
// on a theme the deck lacks, and a layout on each of them plus one on a
// master the deck lacks.
Deck lookups_deck() {
  Deck deck;
  deck.theme.id = "t1";
  Theme second;
  second.id = "t2";
  deck.masterThemes.push_back(second);
  for (const auto& [master_id, theme_id] : {std::pair{"m1", "t1"}, {"m2", "t2"}, {"m3", "t9"}}) {
    Master master;
    master.id = master_id;
    master.themeId = theme_id;
    deck.masters.push_back(master);
  }
  for (const auto& [layout_id, master_id] : {std::pair{"l1", "m1"}, {"l2", "m2"}, {"l3", "m3"}, {"l4", "m9"}}) {
    Layout layout;
    layout.id = layout_id;
    layout.masterId = master_id;
    deck.layouts.push_back(layout);
  }
  return deck;
}

TEST(DeckLookups, ThemeOfAMasterFallsBackToTheDeckTheme) {
  const Deck deck = lookups_deck();
  EXPECT_EQ(&theme_of(deck, &deck.masters[0]), &deck.theme);
  EXPECT_EQ(&theme_of(deck, &deck.masters[1]), &deck.masterThemes[0]);
  EXPECT_EQ(&theme_of(deck, &deck.masters[2]), &deck.theme);
  EXPECT_EQ(&theme_of(deck, nullptr), &deck.theme);
  EXPECT_EQ(&theme_of_layout(deck, "l2"), &deck.masterThemes[0]);
  EXPECT_EQ(&theme_of_layout(deck, "l4"), &deck.theme);
  EXPECT_EQ(&theme_of_layout(deck, "none"), &deck.theme);
}

TEST(DeckLookups, LayoutsAndMastersByIdAreNullWhereMissing) {
  Deck deck = lookups_deck();
  Layout again;
  again.id = "l2";
  again.masterId = "m1";
  deck.layouts.push_back(again);
  EXPECT_EQ(layout_by_id(deck, "l2"), &deck.layouts[1]);
  EXPECT_EQ(layout_by_id(deck, "none"), nullptr);
  EXPECT_EQ(master_of_layout(deck, deck.layouts[2]), &deck.masters[2]);
  EXPECT_EQ(master_of_layout(deck, deck.layouts[3]), nullptr);
  EXPECT_EQ(master_of_layout_id(deck, "l2"), &deck.masters[1]);
  EXPECT_EQ(master_of_layout_id(deck, "l4"), nullptr);
  EXPECT_EQ(master_of_layout_id(deck, "none"), nullptr);
}

}  // namespace
}  // namespace slides::model
