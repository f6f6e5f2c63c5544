/*
 * Keeps a revision number for each slide and works out which numbers a request moved. The state is
 * filled once from the deck, after which an update reads the numbers, has the undo log note them,
 * moves them in place and reads them again. The difference between the two readings is the result.
 * An update dereferences both the deck and the revision state, so start_revisions has to have run
 * on a document with a deck first.
 */
#include "document/request_revisions.h"

#include <utility>

#include "document/request.h"
#include "document/request_log.h"

namespace slides::document {

void start_revisions(CoreDocument& document) {
  // State that exists is kept, so a repeated call does not set the slides' revisions back.
  if (!document.deck || document.revisions) return;
  document.revisions.emplace();
  reset_revisions(*document.revisions, *document.deck, document.slideValues ? &*document.slideValues : nullptr);
}

json::Object revisions_of(const RevisionState& state, const SlideIdList& ids) {
  // Gathered in list order and sorted once: inserting each id into the sorted
  // object would cost the square of the slides.
  std::vector<json::Object::Member> members;
  for (const std::string& id : ids) {
    // An id without an entry and one at revision zero are both left out, so a caller reads absence
    // as zero.
    auto found = state.slideRevisions.find(id);
    if (found != state.slideRevisions.end() && found->second > 0) members.emplace_back(id, json::Value(found->second));
  }
  return json::Object::from_unsorted(std::move(members));
}

json::Object touched_revisions_of(const RevisionState& state, const std::map<std::string, json::Value>& slides) {
  json::Object out;
  for (const auto& entry : slides) add_slide_revision(out, state, entry.first);
  return out;
}

json::Object update_touched_slide_revisions(CoreDocument& document, const std::set<std::string>& touched,
                                            const SlideIdList& before_ids,
                                            const SlideIdList& after_ids,
                                            const std::map<std::string, json::Value>& old_values,
                                            const std::map<std::string, json::Value>& new_values,
                                            const std::map<std::string, bool>& known_changes,
                                            const std::set<std::string>& kept, bool shared_inputs_unchanged,
                                            bool& shared_inputs_of_deck) {
  model::Deck& deck = *document.deck;
  RevisionState& state = *document.revisions;
  // The revisions before, of every slide when a shared input changes them all, else of the touched ones.
  shared_inputs_of_deck = shared_inputs_unchanged || shared_inputs_as_deck(state, deck);
  // The comparison of shared revisions runs only where the shared inputs are neither known nor
  // found to be the deck's. One changed shared input then moves every slide, not just the touched
  // ones.
  const bool every_slide = !shared_inputs_of_deck && shared_revisions_changed(state, deck);
  // The shared inputs are made from the deck again below.
  if (every_slide) shared_inputs_of_deck = true;
  // Read before the update, which changes the state in place; read later, both sides would be
  // equal and the delta empty.
  json::Object revisions_before =
      every_slide ? revisions_of(state, before_ids) : touched_revisions_of(state, old_values);
  // The log must note the old revisions while they still stand. A null set stands for every slide.
  note_revisions(document, every_slide ? nullptr : &touched);
  if (every_slide) {
    update_revisions_beside_touched(state, deck, touched, new_values, old_values, known_changes, kept);
  } else {
    update_touched_revisions(state, deck, touched, new_values, old_values, known_changes, kept);
  }
  json::Object revisions_after =
      every_slide ? revisions_of(state, after_ids) : touched_revisions_of(state, new_values);
  json::Object delta;
  for (const auto& [id, value] : revisions_after) {
    const json::Value* was = revisions_before.find(id);
    // From {a:3, b:1} to {a:4, b:1, c:1} the delta is {a:4, c:1}: a slide new to the readings
    // counts as changed, while one that is gone after the request is not listed.
    if (was == nullptr || !(*was == value)) delta.insert_or_assign(id, value);
  }
  return delta;
}

}  // namespace slides::document
