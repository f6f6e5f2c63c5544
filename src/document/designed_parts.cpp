#include "document/designed_parts.h"

#include <algorithm>

#include "catalogue/color_maps.h"
#include "document/inheritance.h"
#include "pptx/markup/layout_part.h"
#include "pptx/read/masters.h"

namespace slides::document {

std::optional<catalogue::DesignInk> made_layout_placeholder_ink(const model::Deck& deck, const model::Layout& layout,
                                                                const model::Placeholder& placeholder) {
  const model::PlaceholderKind kind = placeholder.kind.value_or(model::PlaceholderKind::Body);
  if (passed_on_look(deck, PlaceholderRef{layout.id, placeholder.idx, kind}, LooksFrom::UndesignedParts)) {
    return std::nullopt;
  }
  return designed_placeholder_ink(deck, layout, placeholder.idx, kind);
}

std::string designed_layout_part(const model::Deck& deck, const model::Layout& layout) {
  const pptx::markup::MarkupPrefixes prefixes = pptx::markup::default_prefixes();
  std::string shapes;
  uint32_t id = 2;
  for (const model::Placeholder& placeholder : layout.placeholders) {
    shapes += pptx::markup::write_placeholder_shape(prefixes, id++, placeholder, std::nullopt,
                                                    made_layout_placeholder_ink(deck, layout, placeholder));
  }
  return pptx::markup::write_layout_part(layout, "", shapes, layout_own_color_map(deck, layout));
}

std::string designed_master_part(const model::Deck& deck, const model::Master& master,
                                 const pptx::markup::MasterPartPieces& pieces) {
  const model::ColorMapping map = master_color_map(deck, &master);
  std::vector<pptx::markup::PlaceholderLook> looks;
  looks.reserve(master.placeholders.size());
  for (const model::Placeholder& placeholder : master.placeholders) {
    looks.push_back(designed_master_placeholder_ink(deck, master, placeholder.kind.value_or(model::PlaceholderKind::Body)));
  }
  const pptx::markup::PlaceholderLook text = model::ThemeColorRef{map.tx1, {}, std::string("tx1")};
  return pptx::markup::write_master_part(master, map, looks, pptx::markup::MasterTextLooks{text, text, text}, pieces);
}

namespace {

bool made_by_design(const model::Layout& layout) {
  return !layout.placeholders.empty() &&
         std::all_of(layout.placeholders.begin(), layout.placeholders.end(),
                     [](const model::Placeholder& placeholder) { return placeholder.provenance->fromDesign; });
}

}  // namespace

void read_designed_layouts(model::Deck& deck) {
  for (model::Layout& layout : deck.layouts) {
    if (!made_by_design(layout)) continue;
    const model::Master* master = catalogue::master_of_layout(deck, layout);
    if (master == nullptr || !master->provenance->textStyleLooks.source) continue;
    // What the part states of each placeholder hangs on no design's
    // placeholder's looks (see made_layout_placeholder_ink), so the layout's
    // own may be given the reader's in place.
    const std::string part = designed_layout_part(deck, layout);
    pptx::read_layout_of(*master->provenance->textStyleLooks.source, part, layout.id, layout.placeholders);
  }
}

}  // namespace slides::document
