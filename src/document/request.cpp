// The one door through which an operation reaches the open document. A
// request passes these stages, each in a file of its own: its modes
// (request_modes), the notes its undo log takes first (request_log), what a
// writing request holds on to before it runs (before_request, slide_values)
// and the text splices it may move (splice_offsets), the dispatch through the
// operation table, and after it the report of what changed with the slides'
// revisions (request_report, request_revisions).
#include "document/request.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/format.h"
#include "document/before_request.h"
#include "document/element_index.h"
#include "document/operations.h"
#include "document/param_checks.h"
#include "document/request_log.h"
#include "document/request_modes.h"
#include "document/request_report.h"
#include "document/request_revisions.h"
#include "document/slide_values.h"
#include "document/splice_offsets.h"

namespace slides::document {

std::optional<OperationFlags> operation_flags(const CoreDocument& document, std::string_view op) {
  if (!document.operations) return std::nullopt;
  return document.operations(op);
}

DocResult<json::Object> dispatch_operation(CoreDocument& document, std::string_view op, const json::Value& params) {
  if (!operation_flags(document, op)) {
    return err(document_error("unknown-operation", fill("operation {} is not in the contract", op)));
  }
  const OperationRow* row = operation_table().find(op);
  if (row != nullptr && row->needs_deck && !document.deck) {
    return err(document_error("no-deck", "open or create a deck first"));
  }
  if (row != nullptr) {
    // Text that a saved deck cannot hold never enters it, whatever operation
    // (or macro, or batch step) brings it.
    if (Check unstorable = check_xml_texts(params)) {
      return err(document_error("invalid-params", std::move(*unstorable)));
    }
    return row->run(document, params);
  }
  if (!document.deck) return err(document_error("no-deck", "open or create a deck first"));
  if (op == "deck_open" || op == "macro_list" || op == "macro_run") {
    return err(document_error("operation-not-implemented",
                              fill("operation {} has no branch in the core document", op)));
  }
  return err(document_error("operation-not-implemented",
                            fill("operation {} is not implemented by the core document yet", op)));
}

DocResult<json::Object> apply_request(CoreDocument& document, std::string_view op, const json::Value& params) {
  auto modes = read_request_modes(op, params);
  if (!modes.ok()) return err(std::move(modes).error());
  if (modes.value().preview) return preview_request(document, op, params);
  const bool check = modes.value().check;
  auto flags = operation_flags(document, op);
  const bool tracked = flags && flags->writes && op != "deck_new";
  if (UndoLog* log = document.undo_log.get()) note_request_start(document, *log, op);
  start_revisions(document);
  if (op == "deck_new" || document.wholeDeckReports) {
    document.slideValues.reset();
    document.slideIds.clear();
    forget_slide_id_list(document);
    document.deckFields.reset();
  }
  // The requests keep an index of the elements from one to the next: every
  // change of the deck comes through them and the history, which keeps the
  // index in step, so that an edit of a slide of many elements does not look
  // for ids along the whole slide.
  if (tracked && document.deck && element_index_of(document) == nullptr) {
    document.element_index = std::make_shared<ElementIndex>(*document.deck);
  }
  std::optional<json::Value> before;
  std::optional<BeforeRequest> partial;
  if (tracked && document.deck) {
    if (document.wholeDeckReports) before = tracked_deck_value(document);
    else partial = capture_before(document);
  }
  note_splice_texts(document);
  document.undoneTextStep.reset();
  // With the slide values kept, an undo's or redo's "deck" is made from them below.
  struct Deferral {
    CoreDocument& document;
    ~Deferral() {
      document.deckAnswerDeferred = false;
      document.madeSlideValue.reset();
    }
  } deferral{document};
  document.deckAnswerDeferred = partial.has_value();
  auto dispatched = dispatch_operation(document, op, params);
  document.deckAnswerDeferred = false;
  if (!dispatched.ok()) {
    // What a refused request left of the fields is copied afresh by the next;
    // the cells it charged for copies it did not make go with it.
    document.deckFields.reset();
    forget_slide_id_list(document);
    document.table_cells_copying = 0;
    // Nor are the index and the texts held believed after a refusal: the next
    // request makes them again.
    document.element_index.reset();
    document.spliceTexts = CoreDocument::SpliceTexts{};
    return dispatched;
  }
  json::Object answer = std::move(dispatched).value();
  if (!document.deck) {
    shift_splice_offsets(document, nullptr);
    return answer;
  }
  if (!document.revisions) document.revisions.emplace();
  if (partial && !history_moved_as_expected(document, *partial)) partial->touched.all = true;
  if (partial) add_touched_by_history(document, partial->touched);
  // The slides the request may have changed, as its report tells them.
  shift_splice_offsets(document, partial ? &partial->touched : nullptr);
  if (partial && !partial->touched.all) {
    report_touched_slides(document, *partial, answer);
  } else {
    report_whole_deck(document, op, tracked, before, partial ? &*partial : nullptr, answer);
  }
  if (check) add_quality_report(document, answer);
  return answer;
}

}  // namespace slides::document
