/*
 * Saves state as closures in the undo log, each holding the old values and writing them back when
 * run. apply_request calls note_request_start before it resets or dispatches anything, since a
 * value noted later would already be the changed one. The closures hold the document by reference,
 * so it must stay in place for as long as they may run.
 */
#include "document/request_log.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace slides::document {

void note_counters(CoreDocument& document, UndoLog& log) {
  log.add([&document, next_id = document.next_id, next_media = document.next_media_number,
           media = document.media.size(), undone = document.undoneTextStep, copying = document.table_cells_copying] {
    document.next_id = next_id;
    document.table_cells_copying = copying;
    document.next_media_number = next_media;
    // Drops only what was appended: with 3 media noted and 5 now, the entries at 3 and 4 go.
    if (document.media.size() > media) {
      document.media.erase(document.media.begin() + static_cast<std::ptrdiff_t>(media), document.media.end());
    }
    document.undoneTextStep = undone;
  });
}

void note_request_start(CoreDocument& document, UndoLog& log, std::string_view op) {
  if (op == "deck_new") {
    // The shared pointer keeps the closure copyable though the document is moved out of it, which
    // makes the closure good for one run.
    auto held = std::make_shared<CoreDocument>(clone_document(document));
    log.add([&document, held] { document = std::move(*held); });
    return;
  }
  log.add([&document, had_revisions = document.revisions.has_value()] {
    if (!had_revisions) document.revisions.reset();
    // The caches are built again from the deck by the next request (a revision
    // text left out is then made from the value built for its slide).
    document.slideValues.reset();
    document.slideIds.clear();
    forget_slide_id_list(document);
    document.deckFields.reset();
    document.element_index.reset();
    document.spliceTexts = CoreDocument::SpliceTexts{};
  });
  note_counters(document, log);
}

// A null `touched` keeps the whole state. Otherwise only the named slides' texts and revisions are
// kept, so a caller that changes anything else in the state must pass null.
void note_revisions(CoreDocument& document, const std::set<std::string>* touched) {
  UndoLog* log = document.undo_log.get();
  if (log == nullptr || !document.revisions) return;
  const RevisionState& state = *document.revisions;
  if (touched == nullptr) {
    auto held = std::make_shared<RevisionState>(state);
    log->add([&document, held] { document.revisions = std::move(*held); });
    return;
  }
  struct Entry {
    std::string id;
    std::optional<std::string> text;
    std::optional<uint64_t> revision;
  };
  auto held = std::make_shared<std::vector<Entry>>();
  held->reserve(touched->size());
  for (const std::string& id : *touched) {
    // An empty optional records that the map had no entry, so restoring erases what the request
    // added: a slide new in this request loses both its text and its revision.
    Entry entry{id, std::nullopt, std::nullopt};
    if (auto found = state.snapshot.slides.find(id); found != state.snapshot.slides.end()) entry.text = found->second;
    if (auto found = state.slideRevisions.find(id); found != state.slideRevisions.end()) entry.revision = found->second;
    held->push_back(std::move(entry));
  }
  log->add([&document, held] {
    if (!document.revisions) return;
    RevisionState& restored = *document.revisions;
    for (Entry& entry : *held) {
      if (entry.text) restored.snapshot.slides.insert_or_assign(entry.id, std::move(*entry.text));
      else restored.snapshot.slides.erase(entry.id);
      if (entry.revision) restored.slideRevisions.insert_or_assign(entry.id, *entry.revision);
      else restored.slideRevisions.erase(entry.id);
    }
  });
}

}  // namespace slides::document
