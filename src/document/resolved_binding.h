// A placeholder reference resolved against the deck once: the layout and
// master it binds on, what it binds to there, and the theme and colour maps
// its text is read under. The look questions of a placeholder (what passes
// on, the designed look, its levels, flags and colour) are asked of this
// value, so that each is not looked up again by every one of them.
#pragma once

#include <optional>

#include "document/binding.h"
#include "model/deck.h"
#include "model/placeholder_binding.h"

namespace slides::document {

// The value holds pointers into the deck: it answers only while the deck is
// as it was resolved against. The colour maps are worked out on first ask
// and kept, as many questions need none.
class ResolvedBinding {
 public:
  ResolvedBinding(const model::Deck& deck, const PlaceholderRef& ref);

  const model::Deck& deck;
  PlaceholderRef ref;
  // The reference's layout (null where the deck holds none of its id) and
  // that layout's master (null without one).
  const model::Layout* layout = nullptr;
  const model::Master* master = nullptr;
  // The theme of the layout's master; the deck's own without one.
  const model::Theme& theme;
  // What a placeholder of the reference binds to on the layout and master
  // (parts_binding); nothing without a kind or the layout.
  model::PartsBinding<model::Placeholder> binding;

  // The colour map in force on the layout's slides that have none of their
  // own (catalogue::effective_color_map), and the master's
  // (catalogue::master_color_map).
  const model::ColorMapping& layout_map() const;
  const model::ColorMapping& master_map() const;
  // The colour map in force on a slide of the layout whose own map is
  // `slide_map`.
  const model::ColorMapping& on_slide(const std::optional<model::ColorMapping>& slide_map) const {
    return slide_map ? *slide_map : layout_map();
  }
  // The layout's master, else the deck's first (null in a deck without
  // one): what a design's look and a text box's are asked under.
  const model::Master* master_or_first() const;
  // The theme of master_or_first.
  const model::Theme& theme_or_first() const;

 private:
  mutable std::optional<model::ColorMapping> layout_map_;
  mutable std::optional<model::ColorMapping> master_map_;
};

inline ResolvedBinding resolve_binding(const model::Deck& deck, const PlaceholderRef& ref) {
  return ResolvedBinding(deck, ref);
}

}  // namespace slides::document
