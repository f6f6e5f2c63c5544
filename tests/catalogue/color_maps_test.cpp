/*
 * Checks which colour map applies to a master, layout or slide, and which stored maps can be
 * removed without changing that. Each test builds a small deck with one record of each kind,
 * linked by id, and then sets maps and background styles on it. A record's own map comes first,
 * then that of its parent; a master without one looks at its background style and then at the
 * design of the theme.
 */
#include <gtest/gtest.h>

#include "catalogue/builtin_themes.h"
#include "catalogue/color_maps.h"

namespace slides::catalogue {
namespace {

const model::ColorMapping kLight{};
// The first member is bg1, so this map puts dk1 behind the content.
const model::ColorMapping kDark{"dk1", "lt1", "dk2", "lt2"};

model::Theme theme_of_design(std::string_view id) {
  const ThemeDesign* design = find_theme_design(id);
  // An unknown id gives a default theme, which the "not-a-design" row relies on.
  return design != nullptr ? build_theme_variant(*design, 1).value() : model::Theme{};
}

// One master m1 on layout l1 with slide s1, the deck on the given theme.
model::Deck one_of_each(std::string_view theme_id) {
  // No record gets a map here, so each one inherits until a test sets one.
  model::Deck deck;
  deck.theme = theme_of_design(theme_id);
  model::Master master;
  master.id = "m1";
  master.themeId = deck.theme.id;
  deck.masters.push_back(master);
  model::Layout layout;
  layout.id = "l1";
  layout.masterId = "m1";
  deck.layouts.push_back(layout);
  model::Slide slide;
  slide.id = "s1";
  slide.layoutId = "l1";
  deck.slides.push_back(slide);
  return deck;
}

TEST(MasterColorMap, OwnMapThenBackgroundStyleThenDesign) {
  struct Case {
    std::string_view theme;
    std::optional<uint8_t> style;
    model::ColorMapping expected;
  };
  // The style outranks the design in both directions: 4 turns office-theme dark and 5 turns
  // dark-gradient light. With 0 or 13, dark-gradient gets the same dark map as with no style.
  const Case cases[] = {
      {"office-theme", std::nullopt, kLight}, {"dark-gradient", std::nullopt, kDark},
      {"office-theme", 4, kDark},             {"office-theme", 3, kDark},
      {"dark-gradient", 5, kLight},           {"dark-gradient", 13, kDark},
      {"dark-gradient", 0, kDark},            {"not-a-design", std::nullopt, kLight},
  };
  for (const Case& c : cases) {
    model::Deck deck = one_of_each(c.theme);
    deck.masters[0].backgroundStyle = c.style;
    // A uint8_t would print as a character, hence the cast; 99 stands for no style in the message.
    EXPECT_EQ(master_color_map(deck, &deck.masters[0]), c.expected) << c.theme << " " << int(c.style.value_or(99));
    // The style stays set, so each row also shows that the master's own map wins over it.
    deck.masters[0].colorMap = model::ColorMapping{"lt2", "dk2", "lt1", "dk1"};
    EXPECT_EQ(master_color_map(deck, &deck.masters[0]).bg1, "lt2");
  }
}

TEST(EffectiveColorMap, SlideThenLayoutThenInherited) {
  model::Deck deck = one_of_each("office-theme");
  const model::ColorMapping odd{"lt2", "dk2", "lt1", "dk1"};
  EXPECT_EQ(effective_color_map(deck, "l1", odd), odd);
  EXPECT_EQ(effective_color_map(deck, "l1", std::nullopt), kLight);
  deck.layouts[0].colorMap = odd;
  EXPECT_EQ(effective_color_map(deck, "l1", std::nullopt), odd);
  deck.masters[0].backgroundStyle = 8;
  // With no such layout the master is not reached: the result is light although style 8 has just
  // made the master dark.
  EXPECT_EQ(effective_color_map(deck, "missing", std::nullopt), kLight);
  // What a layout inherits leaves out its own map, here odd, and comes from the master.
  EXPECT_EQ(layout_inherited_color_map(deck, deck.layouts[0]), kDark);
}

// A map goes when it repeats what the record inherits without it, the
// dark-background rule of masters included; every other map stays.
TEST(DropRedundantColorMaps, ComparesWithWhatEachRecordInherits) {
  struct Case {
    std::string_view name, theme;
    std::optional<uint8_t> style;
    model::ColorMapping master, layout, slide;
    bool master_kept, layout_kept, slide_kept;
  };
  // In the last row the style asks for dark, so the light master map stays. The dark layout map
  // differs from that light one and stays too, while the dark slide map repeats the layout's and
  // goes.
  const Case cases[] = {
      {"all light on a light design", "office-theme", std::nullopt, kLight, kLight, kLight, false, false, false},
      {"dark master on a dark design", "dark-gradient", std::nullopt, kDark, kDark, kDark, false, false, false},
      {"light master on a dark design", "dark-gradient", std::nullopt, kLight, kLight, kLight, true, false, false},
      {"dark master by its background style", "office-theme", 4, kDark, kDark, kLight, false, false, true},
      {"light master on a dark background style", "office-theme", 3, kLight, kDark, kDark, true, true, false},
  };
  for (const Case& c : cases) {
    model::Deck deck = one_of_each(c.theme);
    deck.masters[0].backgroundStyle = c.style;
    // All three records start with a map, so a missing one afterwards was dropped by the call.
    deck.masters[0].colorMap = c.master;
    deck.layouts[0].colorMap = c.layout;
    deck.slides[0].colorMap = c.slide;
    drop_redundant_color_maps(deck);
    EXPECT_EQ(deck.masters[0].colorMap.has_value(), c.master_kept) << c.name;
    EXPECT_EQ(deck.layouts[0].colorMap.has_value(), c.layout_kept) << c.name;
    EXPECT_EQ(deck.slides[0].colorMap.has_value(), c.slide_kept) << c.name;
  }
}

}  // namespace
}  // namespace slides::catalogue
