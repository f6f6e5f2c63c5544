/*
 * Collects the ids of slides that steps of the history may have altered, choosing by the kind of
 * each change. A change that names its slide gives the id directly, whole slide lists are compared
 * place by place, and theme states by the text styles they recorded. Changes that wrap others
 * recurse into the same result. Results only accumulate in the caller's `TouchedSlides`, so
 * several steps can be added in turn; where the ids cannot be told, `all` is set instead.
 */
#include "document/touched_slides.h"

#include <variant>
#include <vector>

namespace slides::document {

namespace {

// The slides of two whole slide lists that the lists do not share (one
// record at one place), as a change that puts either in place of the other
// changes them; every slide of both when the lists differ in length.
void add_replaced(const std::vector<SlidePtr>& before, const std::vector<SlidePtr>& after, TouchedSlides& out) {
  // With unequal lengths a place no longer pairs the same slide, so nothing is skipped: [A, B]
  // against [A, B, C] adds A, B and C and sets `listChanged`.
  const bool in_step = before.size() == after.size();
  for (size_t i = 0; i < before.size() || i < after.size(); ++i) {
    const SlidePtr* was = i < before.size() ? &before[i] : nullptr;
    const SlidePtr* now = i < after.size() ? &after[i] : nullptr;
    if (in_step && *was == *now) continue;
    for (const SlidePtr* slide : {was, now}) {
      if (slide == nullptr) continue;
      // An empty entry has no id to report, so the whole deck counts as touched.
      if (*slide) out.ids.insert((*slide)->id);
      else out.all = true;
    }
    // `!in_step` must be tested first: past the end of the shorter list one of the pointers is
    // null, while in step both point at an entry. The same id at the same place is an edited
    // slide, not a changed list.
    if (!in_step || !*was || !*now || (*was)->id != (*now)->id) out.listChanged = true;
  }
}

// The slides whose text styles differ between two theme states taken of the
// slide list the deck holds, the same text elements styled in both; every
// slide otherwise.
void add_restyled(const ThemeState& before, const ThemeState& after, const model::Deck* deck, TouchedSlides& out) {
  const auto& was = before.textStyles;
  const auto& now = after.textStyles;
  // The recorded styles name slides by their place in the list, so they can be trusted to mean the
  // deck's slides only while ids, order and count all match; a null deck never matches.
  const auto same_list = [deck](const std::vector<std::string>& ids) {
    if (deck == nullptr || deck->slides.size() != ids.size()) return false;
    for (size_t i = 0; i < ids.size(); ++i) {
      if (deck->slides[i].id != ids[i]) return false;
    }
    return true;
  };
  if (was.size() != now.size() || before.slideIds != after.slideIds || !same_list(before.slideIds)) {
    out.all = true;
    return;
  }
  for (size_t k = 0; k < was.size(); ++k) {
    // The range check guards the lookup into `slideIds` below. Ids gathered before a mismatch stay
    // in the result, which does no harm as `all` covers them.
    if (was[k].slide != now[k].slide || was[k].element != now[k].element || was[k].slide >= before.slideIds.size()) {
      out.all = true;
      return;
    }
    if (!(was[k].style == now[k].style)) out.ids.insert(before.slideIds[was[k].slide]);
  }
}

// The deck serves only the theme states, which check their slide ids against it, and may be null.
void add_touched(const DeckChange& change, const model::Deck* deck, TouchedSlides& out) {
  const auto& kind = change.kind;
  auto add = [&out](const SlidePtr& slide) {
    if (slide) out.ids.insert(slide->id);
    else out.all = true;
  };
  if (const auto* c = std::get_if<change::InsertSlide>(&kind)) {
    add(c->slide);
    out.listChanged = true;
  } else if (const auto* c = std::get_if<change::RemoveSlide>(&kind)) {
    add(c->slide);
    out.listChanged = true;
  } else if (const auto* c = std::get_if<change::ReplaceSlide>(&kind)) {
    // Both sides are added because the step may have been done or undone.
    add(c->before);
    add(c->after);
    // Different ids mean that one slide left the list and another came, not that a slide was
    // edited.
    if (!c->before || !c->after || c->before->id != c->after->id) out.listChanged = true;
  } else if (const auto* c = std::get_if<change::InsertSlides>(&kind)) {
    for (const SlidePtr& slide : c->slides) add(slide);
    out.listChanged = true;
  } else if (const auto* c = std::get_if<change::SetSections>(&kind)) {
    // Without an inner change only the sections differ, and no slide is reported.
    if (c->inner) add_touched(*c->inner, deck, out);
  } else if (const auto* c = std::get_if<change::EditElements>(&kind)) {
    out.ids.insert(c->slideId);
  } else if (const auto* c = std::get_if<change::TextSplice>(&kind)) {
    out.ids.insert(c->slideId);
  } else if (const auto* c = std::get_if<change::SetNotes>(&kind)) {
    out.ids.insert(c->slideId);
  } else if (const auto* c = std::get_if<change::Batch>(&kind)) {
    for (const DeckChange& inner : c->changes) add_touched(inner, deck, out);
  } else if (const auto* c = std::get_if<change::ReplaceSlideList>(&kind)) {
    add_replaced(c->before, c->after, out);
  } else if (const auto* c = std::get_if<change::SetLayoutsState>(&kind)) {
    if (c->before && c->after) add_replaced(c->before->slides, c->after->slides, out);
    else out.all = true;
  } else if (const auto* c = std::get_if<change::SetThemeState>(&kind)) {
    // Without text styles the state holds the deck's own fields only; with
    // them, the slides it restyles.
    if (!c->before || !c->after) out.all = true;
    else if (!c->before->textStyles.empty() || !c->after->textStyles.empty()) add_restyled(*c->before, *c->after, deck, out);
  } else if (std::holds_alternative<change::MoveSlide>(kind) || std::holds_alternative<change::ReorderSlides>(kind) ||
             std::holds_alternative<change::SetPageSize>(kind) ||
             std::holds_alternative<change::SetFirstSlideNumber>(kind) ||
             std::holds_alternative<change::SetReadOnlyRecommended>(kind) ||
             std::holds_alternative<change::SetNotesSize>(kind) || std::holds_alternative<change::SetShow>(kind) ||
             std::holds_alternative<change::SetCustomShows>(kind) ||
             std::holds_alternative<change::SetNotesHeaderFooter>(kind) ||
             std::holds_alternative<change::SetMasterPlaceholders>(kind)) {
    // the order of the slides or deck-wide fields only
    if (std::holds_alternative<change::MoveSlide>(kind) || std::holds_alternative<change::ReorderSlides>(kind)) {
      // Moving slides leaves their values alone, so no ids are added.
      out.listChanged = true;
    }
  } else {
    // A kind not named above counts as reaching every slide, so a new kind is covered before it
    // gets a branch. `change::ApplyTransitionToAll` lands here.
    out.all = true;
  }
}

}  // namespace

void add_touched_by_step(const DeckChange& change, const model::Deck* deck, TouchedSlides& out) {
  add_touched(change, deck, out);
}

void add_touched_by_history(const CoreDocument& document, TouchedSlides& out) {
  const model::Deck* deck = document.deck ? &*document.deck : nullptr;
  // The newest step of each stack is taken whoever its author is; the loop below finds the
  // author's own newest step, which may lie deeper.
  if (!document.undo.empty()) add_touched(document.undo.back().change, deck, out);
  if (!document.redo.empty()) add_touched(document.redo.back().change, deck, out);
  // Testing before decrementing visits size - 1 down to 0 and ends at once on an empty stack,
  // although the index is unsigned. A step already added from the top of the stack may be added
  // again without effect.
  for (size_t i = document.undo.size(); i-- > 0;) {
    if (document.undo[i].author == document.author) {
      add_touched(document.undo[i].change, deck, out);
      break;
    }
  }
}

}  // namespace slides::document
