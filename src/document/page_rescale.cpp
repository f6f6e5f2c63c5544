#include "document/page_rescale.h"

#include <limits>

#include "document/layout_commit.h"
#include "model/wide_math.h"

namespace slides::document {

namespace {

using model::Wide;

// value × to ÷ from in whole numbers, truncating toward zero, saturated.
int64_t rescale(int64_t value, int64_t to, int64_t from) {
  const Wide product = static_cast<Wide>(value) * to / from;
  if (product > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (product < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(product);
}

void rescale_placeholders(std::vector<model::Placeholder>& placeholders, model::PageSize from, model::PageSize to) {
  for (model::Placeholder& placeholder : placeholders) {
    if (placeholder.transform) placeholder.transform = rescale_box(*placeholder.transform, from, to);
  }
}

}  // namespace

model::Transform rescale_box(model::Transform box, model::PageSize from, model::PageSize to) {
  box.x = rescale(box.x, to.width, from.width);
  box.width = rescale(box.width, to.width, from.width);
  box.y = rescale(box.y, to.height, from.height);
  box.height = rescale(box.height, to.height, from.height);
  return box;
}

std::optional<DeckChange> rescale_layouts_to_page(const model::Deck& deck, model::PageSize from, model::PageSize to) {
  if (from.width <= 0 || from.height <= 0) return std::nullopt;
  model::Deck scaled;
  scaled.layouts = deck.layouts;
  scaled.masters = deck.masters;
  for (model::Layout& layout : scaled.layouts) rescale_placeholders(layout.placeholders, from, to);
  for (model::Master& master : scaled.masters) rescale_placeholders(master.placeholders, from, to);
  if (scaled.layouts == deck.layouts && scaled.masters == deck.masters) return std::nullopt;
  scaled.slides = refresh_placeholder_boxes(deck.slides, scaled);
  return layouts_change(deck, scaled);
}

}  // namespace slides::document
