#include "document/page_rescale.h"

#include <memory>

#include "document/inheritance.h"
#include "document/shared.h"

namespace slides::document {

namespace {

__extension__ typedef __int128 Wide;

constexpr uint32_t kNoIdx = 4294967295u;

int64_t scaled(int64_t value, int64_t to, int64_t from) {
  const Wide v = static_cast<Wide>(value) * to / from;
  if (v > INT64_MAX) return INT64_MAX;
  if (v < INT64_MIN) return INT64_MIN;
  return static_cast<int64_t>(v);
}

void scale_boxes(std::vector<model::Placeholder>& placeholders, int64_t old_width, int64_t old_height,
                 int64_t new_width, int64_t new_height) {
  for (model::Placeholder& placeholder : placeholders) {
    if (!placeholder.transform) continue;
    model::Transform& box = *placeholder.transform;
    box.x = scaled(box.x, new_width, old_width);
    box.width = scaled(box.width, new_width, old_width);
    box.y = scaled(box.y, new_height, old_height);
    box.height = scaled(box.height, new_height, old_height);
  }
}

}  // namespace

std::optional<DeckChange> rescale_masters_and_layouts(const CoreDocument& document, int64_t old_width,
                                                      int64_t old_height, int64_t new_width, int64_t new_height) {
  const model::Deck& deck = open_deck(document);
  if (old_width <= 0 || old_height <= 0) return std::nullopt;
  model::Deck scaled_deck;
  scaled_deck.layouts = deck.layouts;
  scaled_deck.masters = deck.masters;
  for (model::Layout& layout : scaled_deck.layouts) {
    scale_boxes(layout.placeholders, old_width, old_height, new_width, new_height);
  }
  for (model::Master& master : scaled_deck.masters) {
    scale_boxes(master.placeholders, old_width, old_height, new_width, new_height);
  }
  if (scaled_deck.layouts == deck.layouts && scaled_deck.masters == deck.masters) return std::nullopt;

  auto before = std::make_shared<LayoutsState>(capture_layouts_state(deck));
  auto after = std::make_shared<LayoutsState>();
  for (const SlidePtr& slide : before->slides) {
    model::Slide copy = *slide;
    for (model::Element& element : copy.elements) {
      auto* text = std::get_if<model::TextElement>(&element);
      if (text == nullptr || !text->placeholder || !text->inherited) continue;
      if (auto box = inherited_placeholder_box(scaled_deck, copy.layoutId, text->placeholderIdx.value_or(kNoIdx),
                                               *text->placeholder)) {
        text->transform = *box;
      }
    }
    after->slides.push_back(std::make_shared<const model::Slide>(std::move(copy)));
  }
  after->layouts = std::move(scaled_deck.layouts);
  after->masters = std::move(scaled_deck.masters);
  return DeckChange{change::SetLayoutsState{std::move(before), std::move(after)}};
}

}  // namespace slides::document
