#include "document/before_request.h"

#include <variant>

namespace slides::document {

BeforeRequest capture_before(CoreDocument& document) {
  model::Deck& deck = *document.deck;
  if (!document.slideValues || document.slideValues->size() != deck.slides.size()) {
    document.slideValues.emplace();
    for (const model::Slide& slide : deck.slides) {
      document.slideValues->insert_or_assign(slide.id, slide_value(slide));
    }
    document.slideIds.clear();
    forget_slide_id_list(document);
  }
  BeforeRequest before;
  before.fields = DeckFieldsCopy(document);
  // Only requests change the slides, and each leaves the list of its slide ids
  // behind: a list of the right length is that list.
  if (document.slideIds.size() == deck.slides.size()) {
    before.slideIds.swap(document.slideIds);
    if (document.slideIdPlacesRev == deck.rev) before.slideIdPlaces.swap(document.slideIdPlaces);
  } else {
    before.slideIds = slide_id_list_of(deck.slides);
  }
  document.slideIdPlaces.clear();
  // The text list of the ids stands for the list taken where it is of this revision.
  const json::TextList* listed = document.slideIdList.if_text_list();
  if (document.slideIdListRev != deck.rev || listed == nullptr || listed->size() != deck.slides.size()) {
    forget_slide_id_list(document);
  }
  document.slideIds.clear();
  before.undoHeight = document.undo.size();
  before.redoHeight = document.redo.size();
  before.nextId = document.next_id;
  add_touched_by_history(document, before.touched);
  return before;
}

AppliedStep applied_step(const CoreDocument& document, const BeforeRequest& before) {
  const size_t u0 = before.undoHeight;
  const size_t r0 = before.redoHeight;
  const size_t u1 = document.undo.size();
  const size_t r1 = document.redo.size();
  if (u1 == u0 + 1 && (r1 == 0 || r1 + 1 == r0)) return {&document.undo.back().change, true};
  if (u0 > 0 && u1 + 1 == u0 && r1 == r0 + 1) return {&document.redo.back().change, false};
  // Typing that joined its author's last step leaves the stacks as they were:
  // that step, the splice it grew, is the one applied.
  if (u1 == u0 && r1 == r0 && document.undoneTextStep) {
    for (auto entry = document.undo.rbegin(); entry != document.undo.rend(); ++entry) {
      if (entry->rev != *document.undoneTextStep) continue;
      if (std::holds_alternative<change::TextSplice>(entry->change.kind)) return {&entry->change, true};
      break;
    }
  }
  return {};
}

bool history_moved_as_expected(const CoreDocument& document, const BeforeRequest& before) {
  const size_t u0 = before.undoHeight;
  const size_t r0 = before.redoHeight;
  const size_t u1 = document.undo.size();
  const size_t r1 = document.redo.size();
  if (u1 == u0 + 1 && r1 == 0) return true;              // a new step
  if (u0 > 0 && u1 == u0 - 1 && r1 == r0 + 1) return true;  // undo
  if (r0 > 0 && u1 == u0 + 1 && r1 == r0 - 1) return true;  // redo
  if (u1 == u0 && r1 == r0) return true;                  // typing joined a step, or nothing changed
  return u0 > 0 && u1 == u0 - 1 && r1 == r0;              // typing undid its own step
}

}  // namespace slides::document
