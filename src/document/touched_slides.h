// Which slides a request may have changed, told from the steps of the history
// it can have added, changed, undone or redone, rather than by comparing every
// slide: the report and the revisions then cost the slides a request touched.
#pragma once

#include <set>
#include <string>

#include "document/core_document.h"

namespace slides::document {

// The slides whose values a change may have altered; `all` when it may reach
// every slide or the kind is one this walk does not follow.
struct TouchedSlides {
  std::set<std::string> ids;
  bool all = false;
  // Whether a change may have added, removed or moved slides.
  bool listChanged = false;
};

// The steps a request can have changed or dropped: the newest of each stack and
// the author's newest undo step, which typing extends (or drops when it comes
// back to where it started).
void add_touched_by_history(const CoreDocument& document, TouchedSlides& out);
// The slides one step changes, done or undone.
void add_touched_by_step(const DeckChange& change, const model::Deck* deck, TouchedSlides& out);

// The step of the history a request applied, and which way: the new or
// redone step on top of the undo stack, the undone one on top of the redo
// stack, or the splice that typing joined (the stacks unmoved); none where the
// stacks moved otherwise.
struct AppliedStep {
  const DeckChange* change = nullptr;
  bool forward = true;
};

}  // namespace slides::document
