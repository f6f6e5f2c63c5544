#include "document/resolved_binding.h"

#include <utility>

#include "catalogue/color_maps.h"
#include "model/deck_lookups.h"

namespace slides::document {

const model::Master* ResolvedBinding::master_or_first() const {
  if (master != nullptr || deck.masters.empty()) return master;
  return &deck.masters.front();
}

const model::Theme& ResolvedBinding::theme_or_first() const {
  const model::Master* shown = master_or_first();
  return shown == master ? theme : model::theme_of(deck, shown);
}

ResolvedBinding resolve_binding(const model::Deck& deck, const PlaceholderRef& ref) {
  const model::Layout* layout = model::layout_by_id(deck, ref.layoutId);
  const model::Master* master = layout != nullptr ? model::master_of_layout(deck, *layout) : nullptr;
  const model::Theme& theme = model::theme_of(deck, master);
  model::ColorMapping master_map = catalogue::master_color_map(deck, master);
  // A slide's own map aside, as catalogue::effective_color_map gives it.
  model::ColorMapping layout_map = master_map;
  if (layout != nullptr && layout->colorMap) layout_map = *layout->colorMap;
  if (layout != nullptr && !layout->colorMap) {
    layout_map = catalogue::layout_inherited_color_map(theme, *layout, master_map);
  }
  ResolvedBinding out{deck, ref, layout, master, theme, std::move(layout_map), std::move(master_map), {}};
  if (layout != nullptr && ref.kind) out.binding = parts_binding(layout, master, ref.idx, *ref.kind);
  return out;
}

}  // namespace slides::document
