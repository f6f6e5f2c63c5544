/*
 * Follows a placeholder reference from layout to master to theme once, in the constructor, and
 * answers later questions from what it found. The colour maps are filled on first ask in mutable
 * members, the layout's falling back on the master's.
 */
#include "document/resolved_binding.h"

#include "catalogue/color_maps.h"
#include "model/deck_lookups.h"

namespace slides::document {

namespace {

const model::Layout* layout_of_ref(const model::Deck& deck, const PlaceholderRef& ref) {
  return model::layout_by_id(deck, ref.layoutId);
}

const model::Master* master_of(const model::Deck& deck, const model::Layout* layout) {
  return layout != nullptr ? model::master_of_layout(deck, *layout) : nullptr;
}

}  // namespace

// Members initialise in the order the class declares them: the master is found from the layout and
// the theme from the master, so reordering the declarations would read pointers not yet set.
ResolvedBinding::ResolvedBinding(const model::Deck& deck, const PlaceholderRef& ref)
    : deck(deck),
      ref(ref),
      layout(layout_of_ref(deck, ref)),
      master(master_of(deck, layout)),
      theme(model::theme_of(deck, master)) {
  if (layout != nullptr && ref.kind) binding = parts_binding(layout, master, ref.idx, *ref.kind);
}

const model::ColorMapping& ResolvedBinding::master_map() const {
  if (!master_map_) master_map_ = catalogue::master_color_map(deck, master);
  return *master_map_;
}

const model::ColorMapping& ResolvedBinding::layout_map() const {
  // A slide's own map aside, as catalogue::effective_color_map gives it.
  if (!layout_map_) {
    // Without a layout the master's map serves; a layout's own map comes next, and only a layout
    // without one inherits.
    if (layout == nullptr) {
      layout_map_ = master_map();
    } else if (layout->colorMap) {
      layout_map_ = *layout->colorMap;
    } else {
      layout_map_ = catalogue::layout_inherited_color_map(theme, *layout, master_map());
    }
  }
  return *layout_map_;
}

const model::Master* ResolvedBinding::master_or_first() const {
  if (master != nullptr || deck.masters.empty()) return master;
  return &deck.masters.front();
}

const model::Theme& ResolvedBinding::theme_or_first() const {
  const model::Master* shown = master_or_first();
  // The stored theme fits unless the deck's first master stood in for a missing one, whose theme
  // is then looked up.
  return shown == master ? theme : model::theme_of(deck, shown);
}

}  // namespace slides::document
