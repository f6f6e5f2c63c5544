// Layout and master edits reach the history here: the slides' placeholder
// elements are brought up to date with the edited layouts and masters, and the
// layouts, masters and slides before and after go into one history step.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "document/core_document.h"
#include "document/resolved_style.h"
#include "model/deck.h"

namespace slides::document {

// A master placeholder whose size, alignment or anchor differs from the one
// of `before` (same master, idx and kind) passes the new value on, and the
// layout placeholders bound to it that still show the old value show the new.
// What the masters' and layouts' placeholders pass on the reader works out
// again, with each box, size, alignment and anchor that differs from
// `before` stated in its part; what the shapes the layouts' lists leave out
// pass on goes with them. Parts a design made are read again whole, and the
// other layouts on their masters over them. A placeholder without the
// reader's source of its looks keeps those it has.
void follow_master_placeholders(model::Deck& deck, const model::Deck& before);

// The looks a layout's placeholders pass on, where the reader works them
// out, worked out again by the reader with each size, alignment, anchor and
// box that differs from the same placeholder of `before` (the list before an
// edit) stated in its part; what the shapes its list leaves out pass on with
// them. A placeholder without the reader's source keeps the looks it has.
void rederive_layout_looks(model::Layout& layout, const std::vector<model::Placeholder>& before);

// One placeholder element bound again, from the old layout of the old deck to
// the new layout of the new deck: the inherited box and flag, and whatever of
// its style, body properties, alignment and anchor still shows the old binding.
// A colour that shows the old binding through the slide's own colour map
// (`slide_map`) shows the new one through it.
void reinherit_placeholder(model::TextElement& element, const model::Deck& old_deck, std::string_view old_layout,
                           const model::Deck& new_deck, std::string_view new_layout,
                           const std::optional<model::ColorMapping>& slide_map);
// The same from what the old binding gave it (binding_look of the old deck)
// under the theme and colour map in force there, which give what its list
// levels drew.
void reinherit_placeholder(model::TextElement& element, const BindingLook& was, const model::Theme& was_theme,
                           const model::ColorMapping& was_mapping, const model::Deck& new_deck,
                           std::string_view new_layout, const std::optional<model::ColorMapping>& slide_map);

// The slides of `old_deck`, each with its placeholder elements worked out again
// against `new_deck` and the layout that the slide at the same position of
// `new_slides` names (its layout id is taken): the inherited box and flag, the
// text style, the alignment and anchor that still equal the old inherited
// ones, and the paragraph alignment. Up to the shorter of the two lists.
model::SlideList reinherit_slide_placeholders(const model::Deck& old_deck,
                                                       const model::SlideList& new_slides,
                                                       const model::Deck& new_deck);

// The slides with every inherited placeholder on the box its layout now gives.
model::SlideList refresh_placeholder_boxes(const model::SlideList& slides, const model::Deck& deck);

// The layouts state that the newest step of the history to hold one left;
// none when no step does.
const LayoutsState* newest_layouts_state(const CoreDocument& document);

// The change that replaces the deck's layouts, masters and slides by those of
// `after`. Each record the two sides hold alike is held once, and so is each
// record equal to its namesake in `held` (a state the history holds: see
// newest_layouts_state), so that a run of layout edits holds each layout it
// did not change once, not once for each edit.
DeckChange layouts_change(const model::Deck& before, const model::Deck& after, const LayoutsState* held = nullptr);
// The same with `after` let go: its layouts, masters and slides are moved into the state.
DeckChange layouts_change(const model::Deck& before, model::Deck&& after, const LayoutsState* held = nullptr);

// Replaces the layouts and/or masters (none keeps the deck's), refits the
// slides and records the three lists before and after as one history step.
// Always records a step; gives the new revision.
uint64_t commit_layouts_edit(CoreDocument& document, std::optional<std::vector<model::Layout>> layouts,
                             std::optional<std::vector<model::Master>> masters);

}  // namespace slides::document
