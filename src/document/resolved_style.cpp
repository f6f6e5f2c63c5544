/*
 * Works out the text look of placeholders and text boxes. For a placeholder, passed_on_look is
 * asked first; where it gives nothing, the style comes from designed_text_style and the alignment
 * and anchor from the bound placeholders and the master's text style. Text boxes take their look
 * from the deck's provenance under a theme and colour map. The overloads taking a deck resolve the
 * reference and hand it to those taking a ResolvedBinding, so a caller with several questions
 * should resolve once and use the latter.
 */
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
  // A reference without a kind binds to no placeholder, so the answer is left and top without
  // resolving anything.
  if (!ref.kind) return {model::ParagraphAlign::Left, model::TextAnchor::Top};
  return inherited_placeholder_look(resolve_binding(deck, ref));
}

namespace {

// What a placeholder whose binding passes on no look inherits of alignment
// and anchor.
std::pair<model::ParagraphAlign, model::TextAnchor> unpassed_placeholder_look(const ResolvedBinding& at) {
  const PlaceholderRef& ref = at.ref;
  const model::Master* master = at.master;
  if (!ref.kind || at.layout == nullptr) return {model::ParagraphAlign::Left, model::TextAnchor::Top};
  // Parts whose looks no read worked out: what the reader passes on from the
  // placeholders bound to and the master's text style of the kind.
  const model::PartsBinding<model::Placeholder>& binding = at.binding;
  // The layout's placeholder stands before the master's; either pointer may be null.
  const std::array<const model::Placeholder*, 2> bound{binding.layout, binding.master};
  std::optional<model::ParagraphAlign> style_align;
  // With an ambiguous binding the master's text style is not consulted, and style_align stays
  // empty.
  if (master != nullptr && !binding.ambiguous) {
    if (const std::optional<model::LevelStyle> first = first_level_style(master_text_style_of(*master, *ref.kind))) {
      style_align = first->align;
    }
  }
  return pptx::passed_on_settings(bound, &model::Placeholder::align, &model::Placeholder::anchor, style_align);
}

}  // namespace

std::pair<model::ParagraphAlign, model::TextAnchor> inherited_placeholder_look(const ResolvedBinding& at) {
  if (auto passed = passed_on_look(at)) return {passed->align, passed->anchor};
  return unpassed_placeholder_look(at);
}

// Resolves the whole style and returns its colour alone; a caller that needs the font as well does
// better to call resolve_text_style once.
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

// Dereferences the deck's provenance unchecked, so the deck must have one.
model::TextStyle text_box_look(const model::Deck& deck, const model::Theme& theme, const model::ColorMapping& map) {
  return pptx::text_box_looks_of(*deck.provenance).look(theme, map);
}

model::TextStyle text_box_style(const model::Deck& deck, std::string_view layout_id,
                                const std::optional<model::ColorMapping>& slide_map) {
  // Only the layout id is given: a text box binds to no placeholder, and just the layout, master,
  // theme and colour maps are used.
  return text_box_style(resolve_binding(deck, PlaceholderRef{layout_id}), slide_map);
}

model::TextStyle text_box_style(const ResolvedBinding& at, const std::optional<model::ColorMapping>& slide_map) {
  const model::Master* master = at.master_or_first();
  // A slide's own map wins, then the layout's. With neither, at.master is null as well, so the
  // second case holds only for a deck without masters; otherwise the deck's first master stands in
  // and its map is worked out here, matching the theme that theme_or_first gives.
  const model::ColorMapping map = slide_map || at.layout != nullptr ? at.on_slide(slide_map)
                                  : master == at.master             ? at.master_map()
                                                                    : master_color_map(at.deck, master);
  return text_box_look(at.deck, at.theme_or_first(), map);
}

model::TextStyle text_box_style(const model::Deck& deck, const model::Slide& slide) {
  return text_box_style(deck, slide.layoutId, slide.colorMap);
}

namespace {

// The style a placeholder shows of what its binding passes on: what passes on
// keeps every link for a theme change; the placeholder's own style keeps
// those a package read gives it.
model::TextStyle shown_style(model::PassedOnLook passed) {
  // Works on its own copy of the passed-on look, so the links dropped here remain in the one the
  // caller keeps.
  passed.style.colorTheme = pptx::style_color_link(std::move(passed.style.colorTheme));
  // A colour that nobody stated loses its theme link but keeps its value.
  if (passed.colorUnstated) passed.style.colorTheme.reset();
  return std::move(passed.style);
}

}  // namespace

model::TextStyle resolve_text_style(const model::Deck& deck, const PlaceholderRef& ref, DesignedParts designed) {
  return resolve_text_style(resolve_binding(deck, ref), designed);
}

model::TextStyle resolve_text_style(const ResolvedBinding& at, DesignedParts designed) {
  // The look is not needed afterwards and is moved from, unlike in bound_look, which still reports
  // it.
  if (auto passed = passed_on_look(at, designed)) return shown_style(std::move(*passed));
  return designed_text_style(at);
}

// Asks passed_on_look once and takes style, alignment and anchor from the same answer, so that the
// three cannot come from different sources.
BoundLook bound_look(const ResolvedBinding& at) {
  BoundLook look;
  look.passedOn = passed_on_look(at);
  if (look.passedOn) {
    // Copied, not moved: passedOn is part of the result, and its alignment and anchor are read
    // next.
    look.style = shown_style(*look.passedOn);
    look.align = look.passedOn->align;
    look.anchor = look.passedOn->anchor;
  } else {
    look.style = designed_text_style(at);
    std::tie(look.align, look.anchor) = unpassed_placeholder_look(at);
  }
  return look;
}

// The reference must have a kind, as it is dereferenced without a check. All parts are asked of
// one resolved binding, so a colour map worked out for one of them is kept for the next.
BindingLook binding_look(const model::Deck& deck, const PlaceholderRef& ref,
                         const std::optional<model::ColorMapping>& slide_map) {
  // As resolve_text_style and inherited_placeholder_look give them, what
  // passes on asked once.
  const ResolvedBinding at = resolve_binding(deck, ref);
  BindingLook look;
  look.answered = layout_answers(at.layout, ref.idx, *ref.kind);
  // Found once, since the box depends on it and the placed and ambiguous flags are read from it.
  const ReadPlacement placement = read_placement(at);
  look.box = inherited_box(at, placement);
  look.placed = placement.box;
  look.ambiguous = placement.ambiguous;
  BoundLook bound = bound_look(at);
  // The parts of bound are moved out here, so code added below should read them from look.
  look.passedOn = std::move(bound.passedOn);
  look.style = std::move(bound.style);
  look.align = bound.align;
  look.anchor = bound.anchor;
  // Needs look.style, so it has to follow the assignment above. The slide's own map enters here
  // and in the level looks, while look.style is resolved without it.
  look.ink = inherited_ink(at, look.style, slide_map).color;
  look.levelFlags = binding_flags(at);
  look.levelLooks = binding_level_looks(at, slide_map);
  look.rightToLeft = binding_right_to_left(at);
  look.levelAligns = binding_level_aligns(at);
  return look;
}

}  // namespace slides::document
