#include "document/placeholder_boxes.h"

#include "document/passed_on_look.h"
#include "document/shared.h"
#include "model/deck_lookups.h"

namespace slides::document {

namespace {

// Whether a text shows a preset geometry of its own in the file: it is bound
// to no placeholder, or its binding passes on another geometry or fill.
bool own_visual(const model::Deck& deck, std::string_view layout_id, const model::TextElement& text) {
  if (text.preset.empty() || text.textRect) return false;
  const std::optional<model::PlaceholderVisual> own = model::visual_of(text);
  if (!own) return false;
  if (!text.placeholder) return true;
  const std::optional<model::PassedOnLook> look =
      passed_on_look(deck, PlaceholderRef{layout_id, text.placeholderIdx.value_or(0), text.placeholder});
  return !look || !look->drawn || !(*own == *look->drawn);
}

}  // namespace

void own_layout_outline(const model::Deck& deck, std::string_view layout_id, model::Element& element) {
  const auto* text = std::get_if<model::TextElement>(&element);
  if (text != nullptr && own_visual(deck, layout_id, *text)) refit_preset_outline(element);
}

void own_layout_outlines(const model::Deck& deck, model::Slide& slide) {
  for (model::Element& element : slide.elements) own_layout_outline(deck, slide.layoutId, element);
}

void own_unpassed_boxes(const model::Deck& deck, model::Slide& slide) {
  own_layout_outlines(deck, slide);
  for (model::Element& element : slide.elements) {
    auto* text = std::get_if<model::TextElement>(&element);
    if (text == nullptr || !text->placeholder || !text->inherited) continue;
    const ReadPlacement placement =
        read_placement(deck, slide.layoutId, text->placeholderIdx.value_or(0), *text->placeholder);
    if (placement.at != text->transform) text->inherited = false;
  }
}

std::optional<model::Transform> inherited_box(const model::Deck& deck, std::string_view layout_id,
                                              model::PlaceholderKind kind, const ReadPlacement& placement) {
  if (!placement.unlisted || placement.at) return placement.at;
  // A placeholder shape the list leaves out without a box of its own: the
  // master's placeholder of the kind gives the box, as a read takes it.
  const model::Master* master = model::master_of_layout_id(deck, layout_id);
  const model::Placeholder* inherited = master != nullptr ? master_placeholder_of_kind(*master, kind) : nullptr;
  return inherited != nullptr ? inherited->transform : std::nullopt;
}

std::optional<model::Transform> inherited_box(const ResolvedBinding& at, const ReadPlacement& placement) {
  if (!placement.unlisted || placement.at) return placement.at;
  const model::Placeholder* inherited =
      at.master != nullptr && at.ref.kind ? master_placeholder_of_kind(*at.master, *at.ref.kind) : nullptr;
  return inherited != nullptr ? inherited->transform : std::nullopt;
}

std::optional<model::Transform> inherited_placeholder_box(const model::Deck& deck, std::string_view layout_id,
                                                          uint32_t idx, model::PlaceholderKind kind) {
  return inherited_box(deck, layout_id, kind, read_placement(deck, layout_id, idx, kind));
}

}  // namespace slides::document
