// What a writing request holds on to before it runs, where the document keeps
// its slides' values from one request to the next: the deck's fields, the
// slide ids, the heights of the history's stacks and the slides the history's
// newest steps touch. After it, how the stacks moved tells which step it
// applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/core_document.h"
#include "document/slide_values.h"
#include "document/touched_slides.h"

namespace slides::document {

// What a tracked request holds on to before its dispatch.
struct BeforeRequest {
  DeckFieldsCopy fields;
  SlideIdList slideIds;
  // Every place in slideIds of some ids, where the last request found them.
  std::vector<std::pair<std::string, std::vector<size_t>>> slideIdPlaces;
  size_t undoHeight = 0;
  size_t redoHeight = 0;
  // The shared id counter as the request found it.
  uint64_t nextId = 0;
  TouchedSlides touched;
};

// Fills the document's slide values where they do not cover the deck, and
// takes the list of slide ids the last request left.
BeforeRequest capture_before(CoreDocument& document);

// The step of the history the request applied, told from the stacks before it.
AppliedStep applied_step(const CoreDocument& document, const BeforeRequest& before);

// Whether the stacks moved as one commit, undo, redo or typing step moves them.
bool history_moved_as_expected(const CoreDocument& document, const BeforeRequest& before);

}  // namespace slides::document
