#include "model/deck.h"

namespace slides::model {

const Theme& theme_of_master(const Deck& deck, const Master& master) {
  if (master.themeId == deck.theme.id) return deck.theme;
  for (const Theme& t : deck.masterThemes) {
    if (t.id == master.themeId) return t;
  }
  return deck.theme;
}

}  // namespace slides::model
