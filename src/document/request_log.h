// What a request may change besides the deck and its history, noted in the
// request's undo log before anything changes: a request refused after it ran
// (out of memory, past the memory budget, or leaving the deck as no save could
// write it) then leaves the document as it found it. The counters, the media
// store's length, the text-splice marks, the revision state and the caches;
// deck_new replaces the whole document, and a copy of it is kept instead.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "base/undo_log.h"
#include "document/core_document.h"

namespace slides::document {

// The counters, the media store's length and the text-splice mark, noted for the log.
void note_counters(CoreDocument& document, UndoLog& log);

// Notes what the request may change before it runs (above).
void note_request_start(CoreDocument& document, UndoLog& log, std::string_view op);

// Keeps what the revision bookkeeping is about to change, for the log: the
// touched slides' entries, or the whole state when every slide may move.
void note_revisions(CoreDocument& document, const std::set<std::string>* touched);

}  // namespace slides::document
