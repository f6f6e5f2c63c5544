#include "model/deck_lookups.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace slides::model {
namespace {

// Masters m1 on the deck theme t1 and m2 on the master theme t2, a master m3
// on a theme the deck lacks, and a layout on each of them plus one on a
// master the deck lacks; then a second master m2, a second layout l2 and
// master themes t1 and t2 again, which no look-up of their ids answers.
Deck lookups_deck() {
  Deck deck;
  deck.theme.id = "t1";
  for (const char* id : {"t2", "t1", "t2"}) {
    Theme theme;
    theme.id = id;
    deck.masterThemes.push_back(theme);
  }
  for (const auto& [master_id, theme_id] : {std::pair{"m1", "t1"}, {"m2", "t2"}, {"m3", "t9"}, {"m2", "t1"}}) {
    Master master;
    master.id = master_id;
    master.themeId = theme_id;
    deck.masters.push_back(master);
  }
  for (const auto& [layout_id, master_id] :
       {std::pair{"l1", "m1"}, {"l2", "m2"}, {"l3", "m3"}, {"l4", "m9"}, {"l2", "m1"}}) {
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
  const Deck deck = lookups_deck();
  EXPECT_EQ(layout_by_id(deck, "l2"), &deck.layouts[1]);
  EXPECT_EQ(layout_by_id(deck, "none"), nullptr);
  EXPECT_EQ(master_of_layout(deck, deck.layouts[2]), &deck.masters[2]);
  EXPECT_EQ(master_of_layout(deck, deck.layouts[3]), nullptr);
  EXPECT_EQ(master_of_layout_id(deck, "l2"), &deck.masters[1]);
  EXPECT_EQ(master_of_layout_id(deck, "l4"), nullptr);
  EXPECT_EQ(master_of_layout_id(deck, "none"), nullptr);
}

// A master or theme id answers the first record of that id; the deck theme
// comes before a master theme of its id; a missing id answers null.
TEST(DeckLookups, MastersAndThemesById) {
  const Deck deck = lookups_deck();
  // The deck's masters m1, m2, m3, m2 and its master themes t2, t1, t2 by index.
  const struct {
    std::string_view id;
    std::optional<size_t> master;
  } masters[] = {{"m1", 0}, {"m2", 1}, {"m3", 2}, {"m9", std::nullopt}, {"", std::nullopt}, {"t1", std::nullopt}};
  for (const auto& c : masters) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(master_by_id(deck, c.id), c.master ? &deck.masters[*c.master] : nullptr);
  }
  const Theme* deck_theme = &deck.theme;
  const struct {
    std::string_view id;
    const Theme* theme;
  } themes[] = {{"t1", deck_theme},
                {"t2", &deck.masterThemes[0]},
                {"t9", nullptr},
                {"", nullptr},
                {"m1", nullptr}};
  for (const auto& c : themes) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(theme_by_id(deck, c.id), c.theme);
  }
}

}  // namespace
}  // namespace slides::model
