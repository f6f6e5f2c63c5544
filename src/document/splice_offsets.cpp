#include "document/splice_offsets.h"

#include <limits>
#include <memory>
#include <string_view>
#include <utility>
#include <variant>

#include "base/undo_log.h"
#include "base/utf16.h"
#include "document/shared.h"

namespace slides::document {

namespace {

constexpr uint64_t kConflictOffset = 9223372036854775807ULL;

template <class F>
void for_each_splice(DeckChange& change, const F& visit) {
  if (auto* splice = std::get_if<change::TextSplice>(&change.kind)) {
    visit(*splice);
  } else if (auto* batch = std::get_if<change::Batch>(&change.kind)) {
    for (DeckChange& inner : batch->changes) for_each_splice(inner, visit);
  }
}

}  // namespace

void collect_splice_targets(CoreDocument& document, std::vector<SpliceTarget>& targets) {
  if (!document.textSplicesRecorded) return;
  const model::Deck* deck = document.deck ? &*document.deck : nullptr;
  auto add = [&targets, deck](change::TextSplice& splice) {
    for (const auto& t : targets) {
      if (t.slide_id == splice.slideId && t.element_id == splice.elementId) return;
    }
    targets.push_back(SpliceTarget{splice.slideId, splice.elementId,
                                   element_text_by_ids(deck, splice.slideId, splice.elementId)});
  };
  for (auto& entry : document.undo) for_each_splice(entry.change, add);
  for (auto& entry : document.redo) for_each_splice(entry.change, add);
}

void shift_splice_offsets(CoreDocument& document, const std::vector<SpliceTarget>& targets) {
  const model::Deck* deck = document.deck ? &*document.deck : nullptr;
  // Each offset is noted before it moves, for the log to put back.
  std::shared_ptr<std::vector<std::pair<uint64_t*, uint64_t>>> moved;
  if (UndoLog* log = document.undo_log.get(); log != nullptr && !targets.empty()) {
    moved = std::make_shared<std::vector<std::pair<uint64_t*, uint64_t>>>();
    log->add([moved] {
      for (auto it = moved->rbegin(); it != moved->rend(); ++it) *it->first = it->second;
    });
  }
  for (const SpliceTarget& target : targets) {
    auto after = element_text_by_ids(deck, target.slide_id, target.element_id);
    if (!target.before || !after || *target.before == *after) continue;
    utf16::DiffSpan span = utf16::text_diff_span(std::string_view(*target.before), std::string_view(*after));
    auto shift = [&target, &span, &moved](change::TextSplice& splice, bool on_undo) {
      if (splice.slideId != target.slide_id || splice.elementId != target.element_id) return;
      uint64_t len = utf16::length(on_undo ? splice.inserted : splice.removed);
      uint64_t& offset = splice.start;
      if (moved) moved->emplace_back(&offset, offset);
      if (offset >= span.old_end) {
        if (span.new_end >= span.old_end) {
          uint64_t delta = span.new_end - span.old_end;
          offset = offset > std::numeric_limits<uint64_t>::max() - delta ? std::numeric_limits<uint64_t>::max()
                                                                          : offset + delta;
        } else {
          offset -= span.old_end - span.new_end;
        }
      } else if (span.start >= offset + len) {
        // the edit lies after the step's text
      } else {
        offset = kConflictOffset;
      }
    };
    for (auto& entry : document.undo) {
      if (document.undoneTextStep && entry.rev == *document.undoneTextStep) continue;
      for_each_splice(entry.change, [&shift](change::TextSplice& s) { shift(s, true); });
    }
    for (auto& entry : document.redo) {
      if (document.undoneTextStep && entry.rev == *document.undoneTextStep) continue;
      for_each_splice(entry.change, [&shift](change::TextSplice& s) { shift(s, false); });
    }
  }
}

}  // namespace slides::document
