// history_batch: steps run one after the other as one undoable action, each
// step's params able to name what an earlier step answered ("$ref"). A step
// refused, or one that takes the batch past its byte budget or the program
// past its memory budget, takes the whole batch back; the steps that succeed
// become one entry of the history, of one revision.
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/format.h"
#include "base/memory_budget.h"
#include "base/texts.h"
#include "base/undo_log.h"
#include "document/element_index.h"
#include "document/history.h"
#include "document/request.h"
#include "document/request_log.h"
#include "document/shared.h"

namespace slides::document {

namespace {

constexpr std::string_view kStepsReason = "steps must be a non-empty array of { op, params }";

// What a step's answer leaves out inside a batch: the lists that give again a
// whole collection as the step left it (every slide id, the sections, the
// layout ids, the ids of every element of a slide, a slide's comments or
// animations, the whole deck). Each step would add one more copy of a
// collection that the steps themselves make grow, and the batch's answer would
// grow with the square of its steps; its "changed" reports each collection
// once, as the whole batch left it.
struct WholeCollectionLists {
  std::string_view op;
  std::string_view keys[2];
};
constexpr WholeCollectionLists kWholeCollectionLists[] = {
    {"slide_add", {"slideIds"}},           {"slide_remove", {"slideIds"}},
    {"slide_duplicate", {"slideIds"}},     {"slide_reorder", {"slideIds"}},
    {"slide_paste", {"slideIds"}},         {"transition_apply_all", {"slideIds"}},
    {"comments_clear", {"slideIds"}},      {"section_add", {"sections"}},
    {"section_remove", {"sections"}},      {"section_move", {"sections", "slideIds"}},
    {"layout_insert", {"layoutIds"}},      {"layout_duplicate", {"layoutIds"}},
    {"layout_remove", {"layoutIds"}},      {"element_remove", {"elementIds"}},
    {"elements_remove", {"elementIds"}},   {"element_arrange", {"elementIds"}},
    {"comment_delete", {"comments"}},      {"animation_remove", {"animations"}},
    {"theme_apply", {"deck"}},             {"theme_colors", {"deck"}},
    {"theme_fonts", {"deck"}},             {"theme_variant_apply", {"deck"}},
    {"fonts_replace", {"deck"}},           {"background_apply", {"deck"}},
};

void leave_out_whole_collection_lists(std::string_view op, json::Object& answer) {
  for (const WholeCollectionLists& row : kWholeCollectionLists) {
    if (row.op != op) continue;
    for (std::string_view key : row.keys) {
      if (!key.empty()) answer.erase(key);
    }
    return;
  }
}

constexpr std::string_view kBatchBudgetMessage =
    "the batch would build more than {} bytes (its answers, the values its references copy and the table cells "
    "it makes)";

// A step's answer whose members are each one shared tree: a reference to an
// answer or to one of its members copies a count, not the tree.
json::Value shared_members(json::Object answer) {
  for (auto& [key, member] : answer) member = json::Value::shared(std::move(member));
  return json::Value(std::move(answer));
}

const json::Value* follow(const json::Value* at, std::string_view part) {
  if (part.empty()) return nullptr;
  if (const json::Array* array = at->if_array()) {
    auto index = parse_u64(part);
    if (!index || *index >= array->size()) return nullptr;
    return &(*array)[*index];
  }
  if (const json::Object* object = at->if_object()) return object->find(part);
  return nullptr;
}

// Makes the steps a batch committed, the undo entries above `height`, one entry
// of the batch's revision; the log learns how to take them apart again.
void fold_steps(CoreDocument& document, size_t height, uint64_t rev, UndoLog& log) {
  // Everything that allocates comes first; the entries then only move.
  change::Batch batch;
  batch.changes.reserve(document.undo.size() - height);
  struct Head {
    uint64_t rev = 0;
    std::optional<std::string> author;
    uint64_t copiedCells = 0;
  };
  auto heads = std::make_shared<std::vector<Head>>();
  heads->reserve(document.undo.size() - height);
  uint64_t copied_cells = 0;
  for (size_t i = height; i < document.undo.size(); ++i) {
    const HistoryEntry& entry = document.undo[i];
    heads->push_back(Head{entry.rev, entry.author, entry.copiedCells});
    copied_cells += entry.copiedCells;
  }
  std::optional<std::string> author = document.author;
  model::Deck& deck = open_deck(document);
  log.add([&document, heads, rev_before = deck.rev] {
    HistoryEntry folded = std::move(document.undo.back());
    document.undo.pop_back();
    auto& changes = std::get<change::Batch>(folded.change.kind).changes;
    for (size_t i = 0; i < changes.size(); ++i) {
      Head& head = (*heads)[i];
      document.undo.push_back(HistoryEntry{std::move(head.author), std::move(changes[i]), head.rev, head.copiedCells});
    }
    open_deck(document).rev = rev_before;
  });
  for (size_t i = height; i < document.undo.size(); ++i) batch.changes.push_back(std::move(document.undo[i].change));
  document.undo.resize(height);
  deck.rev = rev;
  document.undo.push_back(HistoryEntry{std::move(author), DeckChange{std::move(batch)}, deck.rev, copied_cells});
}

}  // namespace

Result<json::Value, std::string> resolve_step_refs(const json::Value& value, const std::vector<json::Value>& answers,
                                                   uint64_t* room) {
  if (const json::Array* array = value.if_array()) {
    json::Array out;
    out.reserve(array->size());
    for (const json::Value& item : *array) {
      auto resolved = resolve_step_refs(item, answers, room);
      if (!resolved.ok()) return resolved;
      out.push_back(std::move(resolved).value());
    }
    return json::Value(std::move(out));
  }
  if (const json::Object* object = value.if_object()) {
    if (object->size() == 1 && object->begin()->first == "$ref" && object->begin()->second.is_string()) {
      const std::string& text = object->begin()->second.as_string();
      std::string_view rest = text;
      size_t dot = rest.find('.');
      std::string_view head = rest.substr(0, dot);
      auto index = parse_u64(head);
      if (!index || *index >= answers.size()) {
        return err(fill("$ref {} names a step that has not run before this one", text));
      }
      const json::Value* at = &answers[*index];
      while (dot != std::string_view::npos) {
        rest = rest.substr(dot + 1);
        dot = rest.find('.');
        at = follow(at, rest.substr(0, dot));
        if (at == nullptr) return err(fill("$ref {} is empty in the answer of step {}", text, *index));
      }
      if (room != nullptr) {
        const uint64_t bytes = sizeof(json::Value) + json::held_bytes(*at);
        if (bytes > *room) return err(fill(kBatchBudgetMessage, kBatchByteBudget));
        *room -= bytes;
      }
      return *at;
    }
    json::Object out;
    for (const auto& [key, item] : *object) {
      auto resolved = resolve_step_refs(item, answers, room);
      if (!resolved.ok()) return resolved;
      out.insert_or_assign(key, std::move(resolved).value());
    }
    return json::Value(std::move(out));
  }
  return value;
}

DocResult<json::Object> run_history_batch(CoreDocument& document, const json::Value* steps) {
  if (steps == nullptr || !steps->is_array() || steps->as_array().empty()) {
    return err(document_error("invalid-params", std::string(kStepsReason)));
  }
  const json::Array& list = steps->as_array();
  if (list.size() > kMaxBatchSteps) {
    return err(document_error("invalid-params", fill("steps: {} steps, a batch runs at most {}", list.size(),
                                                     kMaxBatchSteps)));
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const json::Value* op = param(list[i], "op");
    auto flags = op != nullptr && op->is_string() ? operation_flags(document, op->as_string()) : std::nullopt;
    if (!flags || !flags->batchable) {
      DocumentError error =
          document_error("invalid-params", fill("step {}: {} cannot go into a batch", i, value_as_text(op)));
      error.step = i;
      return err(std::move(error));
    }
  }
  // What the steps change goes into a log of the batch's own, which takes it
  // back when a step is refused (or runs out of memory); when all succeed the
  // request's log, if there is one, keeps the batch's to run should the rest of
  // the request fail.
  auto step_log = std::make_shared<UndoLog>();
  UndoLog* outer = document.undo_log.get();
  struct Swap {
    UndoLogHandle& handle;
    UndoLog* outer;
    ~Swap() { handle.set(outer); }
  } swap{document.undo_log, outer};
  document.undo_log.set(step_log.get());
  auto refuse = [&](DocumentError error, size_t step) -> DocResult<json::Object> {
    step_log->undo();
    error.step = step;
    return err(std::move(error));
  };
  // The steps find their elements through an index while the batch runs, so
  // that many edits of one slide cost time linear in the steps.
  ElementIndexScope indexed(document);
  try {
    note_counters(document, *step_log);
    const size_t height = document.undo.size();
    struct Floor {
      CoreDocument& document;
      ~Floor() { document.batchFloor.reset(); }
    } floor{document};
    document.batchFloor = height;
    const uint64_t rev = open_deck(document).rev;
    std::vector<json::Value> answers;
    uint64_t room = kBatchByteBudget;
    auto over_budget = [&](size_t step) {
      return refuse(document_error("invalid-params", fill("step {}: {}", step, fill(kBatchBudgetMessage, kBatchByteBudget))),
                    step);
    };
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string& op = param(list[i], "op")->as_string();
      const json::Value* raw = param(list[i], "params");
      json::Value params = raw != nullptr ? *raw : json::Value(json::Object{});
      auto resolved = resolve_step_refs(params, answers, &room);
      if (!resolved.ok()) return refuse(document_error("invalid-params", fill("step {}: {}", i, resolved.error())), i);
      const uint64_t cells_before = document.table_cells_made;
      auto answer = dispatch_operation(document, op, resolved.value());
      if (!answer.ok()) return refuse(std::move(answer).error(), i);
      json::Object step_answer = std::move(answer).value();
      step_answer.erase("rev");
      leave_out_whole_collection_lists(op, step_answer);
      const uint64_t cells = document.table_cells_made - cells_before;
      const uint64_t built = sizeof(json::Value) + json::held_bytes(step_answer);
      if (cells > room / kBatchCellBytes || built > room - cells * kBatchCellBytes) return over_budget(i);
      room -= cells * kBatchCellBytes + built;
      answers.push_back(shared_members(std::move(step_answer)));
      // The steps are bounded by what the program may hold as well: a long
      // batch stops at the step that takes it past its memory budget.
      if (!within_memory_budget()) {
        return refuse(document_error(texts::kOutOfMemoryCode, fill(texts::kStepOverBudget, i, heap_bytes_held(),
                                                                   memory_budget(), texts::kMemoryBudgetVariable)),
                      i);
      }
    }
    if (document.undo.size() > height) fold_steps(document, height, rev + 1, *step_log);
    json::Object answer;
    answer.insert_or_assign("answers", json::Value(json::Array(std::make_move_iterator(answers.begin()),
                                                               std::make_move_iterator(answers.end()))));
    answer.insert_or_assign("history", history_state_object(document));
    json::Object reply = reply_with_rev(open_deck(document).rev, json::Value(std::move(answer)));
    if (outer != nullptr) outer->add([step_log] { step_log->undo(); });
    return reply;
  } catch (...) {
    step_log->undo();
    throw;
  }
}

}  // namespace slides::document
