/*
 * Resolves ids by walking the deck's lists front to back and hands out pointers and references
 * into the deck itself, so a result holds only while the deck lives and its lists stay unchanged.
 */
#include "model/deck_lookups.h"

namespace slides::model {

const Master* master_by_id(const Deck& deck, std::string_view id) {
  for (const Master& master : deck.masters) {
    if (master.id == id) return &master;
  }
  return nullptr;
}

const Master* master_of_layout(const Deck& deck, const Layout& layout) { return master_by_id(deck, layout.masterId); }

const Layout* layout_by_id(const Deck& deck, std::string_view id) {
  for (const Layout& layout : deck.layouts) {
    if (layout.id == id) return &layout;
  }
  return nullptr;
}

const Master* master_of_layout_id(const Deck& deck, std::string_view layout_id) {
  const Layout* layout = layout_by_id(deck, layout_id);
  return layout != nullptr ? master_of_layout(deck, *layout) : nullptr;
}

const Theme* theme_by_id(const Deck& deck, std::string_view id) {
  // Tested before masterThemes, so the deck theme wins when a master theme shares its id.
  if (deck.theme.id == id) return &deck.theme;
  for (const Theme& theme : deck.masterThemes) {
    if (theme.id == id) return &theme;
  }
  return nullptr;
}

const Theme& theme_of(const Deck& deck, const Master* master) {
  if (master == nullptr) return deck.theme;
  const Theme* theme = theme_by_id(deck, master->themeId);
  // A themeId that names no theme is tolerated and falls back to the deck theme.
  return theme != nullptr ? *theme : deck.theme;
}

const Theme& theme_of_layout(const Deck& deck, std::string_view layout_id) {
  return theme_of(deck, master_of_layout_id(deck, layout_id));
}

}  // namespace slides::model
