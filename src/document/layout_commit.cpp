#include "document/layout_commit.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "document/history.h"
#include "document/inheritance.h"
#include "document/paragraph_formats.h"
#include "document/shared.h"

namespace slides::document {

namespace {

bool is_content_kind(model::PlaceholderKind kind) {
  using K = model::PlaceholderKind;
  return kind == K::Title || kind == K::Subtitle || kind == K::Body || kind == K::Picture;
}

// Whether the layout holds a placeholder the element still answers to: one of
// its kind (idx 0 goes by kind alone), or one with its idx.
bool layout_answers(const model::Layout* layout, uint32_t idx, model::PlaceholderKind kind) {
  if (layout == nullptr) return false;
  return std::any_of(layout->placeholders.begin(), layout->placeholders.end(), [&](const model::Placeholder& p) {
    return p.kind == kind || (idx != 0 && p.idx == idx);
  });
}

const model::Placeholder* same_placeholder(const std::vector<model::Placeholder>& list, const model::Placeholder& p) {
  for (const model::Placeholder& each : list) {
    if (each.idx == p.idx && each.kind == p.kind) return &each;
  }
  return nullptr;
}

template <class T>
void follow(T& value, const T& was, const T& now) {
  if (value == was) value = now;
}

// What of a layout's own first list level outweighs its master's: a size or
// an alignment it states.
struct OwnLevel {
  bool size = false;
  bool align = false;
};

OwnLevel own_level(const std::vector<model::LevelStyle>& levels) {
  const std::optional<model::LevelStyle> level = first_level_style(levels);
  return {level && level->size, level && level->align};
}

// A look that a layout passes on and that binds to the master placeholder
// changed from `was` to `now` shows each changed size, alignment and anchor
// where it still shows the old one, and where its own level does not state it.
void follow_master_change(model::PassedOnLook& own, const model::Placeholder& now, const model::Placeholder& was,
                          OwnLevel level) {
  const model::PassedOnLook& look = *now.passedOn.value;
  const model::PassedOnLook& old_look = *was.passedOn.value;
  if (now.fontSize != was.fontSize && !level.size) {
    follow(own.style.fontSize, old_look.style.fontSize, look.style.fontSize);
  }
  if (now.align != was.align && !level.align) follow(own.align, old_look.align, look.align);
  if (now.anchor != was.anchor) follow(own.anchor, old_look.anchor, look.anchor);
}

// The changes of one master placeholder, from `was` to `now`, reach the
// layout placeholders bound to it: wherever one still shows the old size,
// alignment or anchor, in its own fields (a read layout states what it
// inherits) and in the look it passes on, what changed shows the new value.
// A size or alignment its own first list level states stays. What a shape
// the layout's list leaves out passes on follows in the same way.
void pass_on_to_layouts(model::Deck& deck, const model::Master& master, const model::Placeholder& now,
                        const model::Placeholder& was) {
  const bool had_look = was.passedOn.value.has_value();
  for (model::Layout& layout : deck.layouts) {
    if (layout.masterId != master.id) continue;
    for (model::Placeholder& placeholder : layout.placeholders) {
      if (!placeholder.kind) continue;
      const OwnLevel level = own_level(placeholder.levels);
      const auto size_was = placeholder.fontSize;
      const auto align_was = placeholder.align;
      const auto anchor_was = placeholder.anchor;
      if (master_placeholder_of_kind(master, *placeholder.kind) == &now) {
        if (!level.size) follow(placeholder.fontSize, was.fontSize, now.fontSize);
        if (!level.align) follow(placeholder.align, was.align, now.align);
        follow(placeholder.anchor, was.anchor, now.anchor);
      }
      if (!had_look) continue;
      // Each look it passes on that binds to this master placeholder follows.
      edit_passed_on_looks(placeholder, [&](model::PassedOnLook& own, model::PlaceholderKind kind) {
        if (master_placeholder_of_kind(master, kind) != &now) {
          // A slide placeholder of another kind bound to it by idx, which
          // binds to nothing of this master, shows the size, alignment and
          // anchor the layout's placeholder now states.
          if (kind == *placeholder.kind || master_placeholder_of_kind(master, kind) != nullptr) return;
          if (size_was && placeholder.fontSize) follow(own.style.fontSize, *size_was, *placeholder.fontSize);
          if (align_was && placeholder.align) follow(own.align, *align_was, *placeholder.align);
          // It showed the layout's anchor, or the top where the layout stated
          // none: a read takes that look's anchor from the layout's alone.
          if (placeholder.anchor) {
            follow(own.anchor, anchor_was.value_or(model::TextAnchor::Top), *placeholder.anchor);
          }
          return;
        }
        follow_master_change(own, now, was, level);
      });
    }
    if (!had_look) continue;
    // What a shape the layout's list leaves out passes on to a kind bound
    // further to this master placeholder.
    for (model::HeldPlaceholder& held : layout.held.value) {
      const OwnLevel level = own_level(held.levels);
      for (auto& [kind, own] : held.passedOnAs.edit()) {
        if (master_placeholder_of_kind(master, kind) == &now) follow_master_change(own, now, was, level);
      }
    }
  }
}

}  // namespace

void reinherit_placeholder(model::TextElement& element, const model::Deck& old_deck, std::string_view old_layout,
                           const model::Deck& new_deck, std::string_view new_layout,
                           const std::optional<model::ColorMapping>& slide_map) {
  const model::PlaceholderKind kind = *element.placeholder;
  const uint32_t idx = element.placeholderIdx.value_or(kNoIdx);
  if (element.inherited) {
    if (auto box = inherited_placeholder_box(new_deck, new_layout, idx, kind)) element.transform = *box;
    if (!layout_answers(find_layout(new_deck, new_layout), idx, kind) && is_content_kind(kind)) {
      element.inherited = false;
    }
    // Bound to nothing that gives it a box, it keeps the one it has as its
    // own: a read finds it stated on the slide.
    const ReadPlacement placement = read_placement(new_deck, new_layout, idx, kind);
    if (!placement.box && !placement.ambiguous) element.inherited = false;
  }
  // What the style still shows of the old binding follows the new one; what
  // the element set itself stays.
  const model::TextStyle was = resolve_text_style(old_deck, PlaceholderRef{old_layout, idx, kind});
  const model::TextStyle now = resolve_text_style(new_deck, PlaceholderRef{new_layout, idx, kind});
  const model::TextStyle before = element.style;
  model::TextStyle& style = element.style;
  follow(style.fontFamily, was.fontFamily, now.fontFamily);
  follow(style.fontSize, was.fontSize, now.fontSize);
  // The colour's theme link goes with the colour, as the slide's colour map
  // shows both.
  const PlaceholderRef old_ref{old_layout, idx, kind};
  const PlaceholderRef new_ref{new_layout, idx, kind};
  if (style.color == was.color || inherited_ink(old_deck, old_ref, was, slide_map).color == style.color) {
    TextInk ink = inherited_ink(new_deck, new_ref, now, slide_map);
    style.color = std::move(ink.color);
    style.colorTheme = std::move(ink.colorTheme);
  }
  follow(style.bold, was.bold, now.bold);
  follow(style.italic, was.italic, now.italic);
  follow(style.caps, was.caps, now.caps);
  // So do the flags a read pins on its runs.
  rebase_pinned_run_flags(element, before, old_deck, PlaceholderRef{old_layout, idx, kind}, new_deck,
                          PlaceholderRef{new_layout, idx, kind});
  // Body properties, geometry and fill still equal to those the old binding
  // passed on follow the new one.
  const auto old_look = passed_on_look(old_deck, PlaceholderRef{old_layout, idx, kind});
  const auto new_look = passed_on_look(new_deck, PlaceholderRef{new_layout, idx, kind});
  element.body = rebased_body(element.body, old_look, new_look);
  rebase_visual(element, old_look, new_look);
  const auto [old_align, old_anchor] = inherited_placeholder_look(old_deck, PlaceholderRef{old_layout, idx, kind});
  const auto [new_align, new_anchor] = inherited_placeholder_look(new_deck, PlaceholderRef{new_layout, idx, kind});
  follow(element.align, old_align, new_align);
  follow(element.anchor, old_anchor, new_anchor);
  hoist_element_paragraph_align(element);
}

void follow_master_placeholders(model::Deck& deck, const model::Deck& before) {
  for (model::Master& master : deck.masters) {
    const auto old = std::find_if(before.masters.begin(), before.masters.end(),
                                  [&](const model::Master& m) { return m.id == master.id; });
    if (old == before.masters.end()) continue;
    for (model::Placeholder& placeholder : master.placeholders) {
      const model::Placeholder* was = same_placeholder(old->placeholders, placeholder);
      std::optional<model::PassedOnLook>& look = placeholder.passedOn.value;
      if (was == nullptr || !look) continue;
      if (placeholder.fontSize == was->fontSize && placeholder.align == was->align && placeholder.anchor == was->anchor) {
        continue;
      }
      if (placeholder.fontSize) look->style.fontSize = *placeholder.fontSize;
      if (placeholder.align) look->align = *placeholder.align;
      if (placeholder.anchor) look->anchor = *placeholder.anchor;
      pass_on_to_layouts(deck, master, placeholder, *was);
    }
  }
}

std::vector<model::Slide> reinherit_slide_placeholders(const model::Deck& old_deck,
                                                       const std::vector<model::Slide>& new_slides,
                                                       const model::Deck& new_deck) {
  const size_t count = std::min(old_deck.slides.size(), new_slides.size());
  std::vector<model::Slide> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    model::Slide slide = old_deck.slides[i];
    const std::string& new_layout = new_slides[i].layoutId;
    for (model::Element& element : slide.elements) {
      auto* text = std::get_if<model::TextElement>(&element);
      if (text != nullptr && text->placeholder) {
        reinherit_placeholder(*text, old_deck, slide.layoutId, new_deck, new_layout, slide.colorMap);
      }
    }
    slide.layoutId = new_layout;
    out.push_back(std::move(slide));
  }
  return out;
}

std::vector<model::Slide> refresh_placeholder_boxes(const std::vector<model::Slide>& slides, const model::Deck& deck) {
  std::vector<model::Slide> out = slides;
  for (model::Slide& slide : out) {
    for (model::Element& element : slide.elements) {
      auto* text = std::get_if<model::TextElement>(&element);
      if (text == nullptr || !text->placeholder || !text->inherited) continue;
      const uint32_t idx = text->placeholderIdx.value_or(kNoIdx);
      if (auto box = inherited_placeholder_box(deck, slide.layoutId, idx, *text->placeholder)) text->transform = *box;
    }
  }
  return out;
}

DeckChange layouts_change(const model::Deck& before, const model::Deck& after) {
  auto old_state = std::make_shared<LayoutsState>(capture_layouts_state(before));
  auto new_state = std::make_shared<LayoutsState>();
  new_state->layouts = after.layouts;
  new_state->masters = after.masters;
  new_state->slides.reserve(after.slides.size());
  for (size_t i = 0; i < after.slides.size(); ++i) {
    const bool same = i < old_state->slides.size() && *old_state->slides[i] == after.slides[i];
    new_state->slides.push_back(same ? old_state->slides[i] : std::make_shared<const model::Slide>(after.slides[i]));
  }
  return DeckChange{change::SetLayoutsState{std::move(old_state), std::move(new_state)}};
}

uint64_t commit_layouts_edit(CoreDocument& document, std::optional<std::vector<model::Layout>> layouts,
                             std::optional<std::vector<model::Master>> masters) {
  const model::Deck& deck = open_deck(document);
  model::Deck edited;
  edited.pageSize = deck.pageSize;
  edited.theme = deck.theme;
  edited.masterThemes = deck.masterThemes;
  edited.layouts = layouts ? std::move(*layouts) : deck.layouts;
  edited.masters = masters ? std::move(*masters) : deck.masters;
  follow_master_placeholders(edited, deck);
  edited.slides = reinherit_slide_placeholders(deck, deck.slides, edited);
  return commit_change(document, layouts_change(deck, edited));
}

}  // namespace slides::document
