#include "document/resolved_style.h"

#include <array>
#include <tuple>
#include <utility>

#include "catalogue/color_maps.h"
#include "document/designed_looks.h"
#include "document/level_looks.h"
#include "document/placeholder_boxes.h"
#include "document/placeholder_ink.h"
#include "document/shared.h"
#include "model/deck_lookups.h"
#include "pptx/read/placeholder_element.h"
#include "pptx/read/text_box_looks.h"
#include "pptx/read/text_style.h"

namespace slides::document {

std::pair<model::ParagraphAlign, model::TextAnchor> inherited_placeholder_look(const model::Deck& deck,
                                                                               const PlaceholderRef& ref) {
  if (auto passed = passed_on_look(deck, ref)) return {passed->align, passed->anchor};
  const model::Layout* layout = model::layout_by_id(deck, ref.layoutId);
  if (!ref.kind || layout == nullptr) return {model::ParagraphAlign::Left, model::TextAnchor::Top};
  // Parts whose looks no read worked out: what the reader passes on from the
  // placeholders bound to and the master's text style of the kind.
  const model::Master* master = model::master_of_layout(deck, *layout);
  const model::PartsBinding<model::Placeholder> binding = parts_binding(layout, master, ref.idx, *ref.kind);
  const std::array<const model::Placeholder*, 2> bound{binding.layout, binding.master};
  std::optional<model::ParagraphAlign> style_align;
  if (master != nullptr && !binding.ambiguous) {
    if (const std::optional<model::LevelStyle> first = first_level_style(master_text_style_of(*master, *ref.kind))) {
      style_align = first->align;
    }
  }
  return pptx::passed_on_settings(bound, &model::Placeholder::align, &model::Placeholder::anchor, style_align);
}

std::string inherited_placeholder_string(const model::Deck& deck, std::string_view layout_id, uint32_t idx,
                                         model::PlaceholderKind kind) {
  // The model keeps no own text colour of placeholders, so every path ends in
  // the resolved text style.
  static_cast<void>(kNoIdx);
  return resolve_text_style(deck, PlaceholderRef{layout_id, idx, kind}).color;
}

std::string inherited_placeholder_font(const model::Deck& deck, std::string_view layout_id, uint32_t idx,
                                       model::PlaceholderKind kind) {
  return resolve_text_style(deck, PlaceholderRef{layout_id, idx, kind}).fontFamily;
}

std::string text_box_color(const model::Deck& deck, std::string_view layout_id,
                           const std::optional<model::ColorMapping>& slide_map) {
  return text_box_style(deck, layout_id, slide_map).color;
}

model::TextStyle text_box_look(const model::Deck& deck, const model::Theme& theme, const model::ColorMapping& map) {
  return pptx::text_box_looks_of(*deck.provenance).look(theme, map);
}

model::TextStyle text_box_style(const model::Deck& deck, std::string_view layout_id,
                                const std::optional<model::ColorMapping>& slide_map) {
  const model::Layout* layout = model::layout_by_id(deck, layout_id);
  const model::Master* master = layout != nullptr ? model::master_of_layout(deck, *layout) : nullptr;
  if (master == nullptr && !deck.masters.empty()) master = &deck.masters.front();
  const model::ColorMapping map = slide_map || layout != nullptr ? effective_color_map(deck, layout_id, slide_map)
                                                                 : master_color_map(deck, master);
  return text_box_look(deck, model::theme_of(deck, master), map);
}

model::TextStyle text_box_style(const model::Deck& deck, const model::Slide& slide) {
  return text_box_style(deck, slide.layoutId, slide.colorMap);
}

namespace {

// The style a placeholder shows of what its binding passes on: what passes on
// keeps every link for a theme change; the placeholder's own style keeps
// those a package read gives it.
model::TextStyle shown_style(model::PassedOnLook passed) {
  passed.style.colorTheme = pptx::style_color_link(std::move(passed.style.colorTheme));
  if (passed.colorUnstated) passed.style.colorTheme.reset();
  return std::move(passed.style);
}

}  // namespace

model::TextStyle resolve_text_style(const model::Deck& deck, const PlaceholderRef& ref, DesignedParts designed) {
  if (auto passed = passed_on_look(deck, ref, designed)) return shown_style(std::move(*passed));
  return designed_text_style(deck, ref);
}

BindingLook binding_look(const model::Deck& deck, const PlaceholderRef& ref,
                         const std::optional<model::ColorMapping>& slide_map) {
  // As resolve_text_style and inherited_placeholder_look give them, what
  // passes on asked once.
  BindingLook look;
  look.answered = layout_answers(model::layout_by_id(deck, ref.layoutId), ref.idx, *ref.kind);
  const ReadPlacement placement = read_placement(deck, ref.layoutId, ref.idx, *ref.kind);
  look.box = inherited_box(deck, ref.layoutId, *ref.kind, placement);
  look.placed = placement.box;
  look.ambiguous = placement.ambiguous;
  look.passedOn = passed_on_look(deck, ref);
  if (look.passedOn) {
    look.style = shown_style(*look.passedOn);
    look.align = look.passedOn->align;
    look.anchor = look.passedOn->anchor;
  } else {
    look.style = designed_text_style(deck, ref);
    std::tie(look.align, look.anchor) = inherited_placeholder_look(deck, ref);
  }
  look.ink = inherited_ink(deck, ref, look.style, slide_map).color;
  look.levelFlags = binding_flags(deck, ref);
  look.levelLooks = binding_level_looks(deck, ref, slide_map);
  return look;
}

}  // namespace slides::document
