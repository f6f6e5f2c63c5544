// The one door through which an operation reaches the open document.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "document/core_document.h"
#include "document/operations.h"

namespace slides::document {

// Applies one request: the answer with "rev" (and "changed" for a writing
// operation that changed something), or a refusal that leaves the document as it was.
DocResult<json::Object> apply_request(CoreDocument& document, std::string_view op, const json::Value& params);

// The keys of the params that apply_request reads itself before the dispatch:
// "preview" of deck_new and history_batch, and "check" of history_batch.
std::vector<ParamKey> request_mode_keys(std::string_view op);

// Routes one operation by name through the operation table; no bookkeeping of
// revisions or changes.
DocResult<json::Object> dispatch_operation(CoreDocument& document, std::string_view op, const json::Value& params);
// The flags of an operation the document's contract holds; none for another.
std::optional<OperationFlags> operation_flags(const CoreDocument& document, std::string_view op);

// The most steps one history_batch runs: far above what a host groups into one
// undoable action; a longer list is refused before any step runs.
inline constexpr size_t kMaxBatchSteps = 100000;
// The most bytes one history_batch builds: what the values its "$ref"s copy
// and its steps' answers hold (json::held_bytes), and kBatchCellBytes for each
// table cell its steps make (a cell in the deck and in the history). Far above
// what a host groups into one undoable action, and above what the steps of a
// macro run answer, which a batch commits (a run's reply is bounded to 64 MiB
// of JSON text, whose tree holds about six times that); the step that would
// pass it is refused, and the batch with it.
inline constexpr uint64_t kBatchByteBudget = uint64_t{512} << 20;
inline constexpr uint64_t kBatchCellBytes = 2 * sizeof(model::TableCell);

DocResult<json::Object> run_history_batch(CoreDocument& document, const json::Value* steps);
DocResult<json::Object> preview_history_batch(CoreDocument& document, const json::Value& params);

// A reference "$ref" replaced by the value it names in the answers so far, or
// a message. With `room`, each value a reference copies takes the bytes it
// holds from it first; one that does not fit is the message instead.
Result<json::Value, std::string> resolve_step_refs(const json::Value& value, const std::vector<json::Value>& answers,
                                                   uint64_t* room = nullptr);

// What changed between two deck values; none when nothing did.
std::optional<json::Object> changed_parts_reply(const json::Value& before, const json::Value& after);
// The slides of one side of a change: ids in deck order and, for each, its value,
// or null for a slide left untouched (equal to its namesake on the other side).
// The ids of the elements a slide's value lists, in their order, where it is
// known that none stands twice, and a way to find where one stands (the first
// position of an id; none when the value lists no element of it).
struct KnownElementIds {
  // A list of texts, which the report's "order" may share.
  json::Value ids;
  std::function<std::optional<size_t>(std::string_view)> position;
};
// The report of a slide that one element step changed (one element put in
// place of its namesake, added at the end or taken from the end), told from
// the step: what comparing its value before (`before`) with its value after
// (`after`) gives, taken in place of the comparison for those two values.
// Same: the values are equal; Elements: they differ in their elements alone,
// reported as `entry`; Whole: the slide's own fields differ too.
struct SteppedSlideReport {
  enum class Outcome { Same, Elements, Whole };
  const json::Value* before = nullptr;
  const json::Value* after = nullptr;
  Outcome outcome = Outcome::Whole;
  json::Object entry;
};
struct SlideValues {
  // What the report is given of the slide at one place of the list.
  struct Given {
    size_t place = 0;
    // The slide's value; null for none.
    const json::Value* value = nullptr;
    // Of the side after the change: the ids of the value's elements, where
    // known (the report then need not read them out of the value).
    const KnownElementIds* known = nullptr;
    // Of the same: the report a step told of the slide, where it did.
    const SteppedSlideReport* stepped = nullptr;
  };
  const SlideIdList& ids;
  // By place, in the order of the places: the slides the report is of. Those
  // of no place here are untouched; a request that touches a few slides of a
  // long deck gives a few.
  std::vector<Given> given = {};
  // Of the side before, where given: the first position of an id in `ids`,
  // none where it holds none (the report otherwise searches the list).
  std::function<std::optional<size_t>(const std::string&)> first_position = {};
  // Of the side after, where known: `ids` as a text list, which the report's
  // "order" then shares.
  const json::Value* id_list = nullptr;
  // Of the side after, where a step told it: how many ids the two lists
  // share at their start and, after those, at their end (the report
  // otherwise compares the lists).
  std::optional<std::pair<size_t, size_t>> shared_ends = std::nullopt;

  // What is given at `place`, put there first where nothing is.
  Given& at(size_t place);
  // What is given at `place`; null where nothing is.
  const Given* find(size_t place) const;
};
// The same report from the deck values without their slides (`before` and `after`
// objects), the slide lists and the change of the slide revisions.
std::optional<json::Object> changed_report(const json::Object& before_fields, const json::Object& after_fields,
                                           const SlideValues& before, const SlideValues& after,
                                           std::optional<json::Object> revisions);

// Gives the open document the slides it was opened from (made from its deck
// before any request), which its saves compare with. Its requests then make
// the values of its slides, which they compare and report, from those wherever
// the slides were never changed: its first request costs the slides it touches
// rather than every slide. Those values are made as before when the slide ids
// of either deck repeat.
void use_opened_slides(CoreDocument& document, std::shared_ptr<OpenedSlides> opened);

// Makes beforehand what the first request would otherwise make of the whole
// deck, so that it costs what it touches: the revision state of every slide
// and the copy of the deck's fields it compares them with.
void prepare_requests(CoreDocument& document);

// Per-slide revisions. A slide's revision text may be left out of the
// snapshot until it is needed: it is then that of the slide's value before
// the request (complete_revision_text).
// `value`, where given, is the deck's value as model::to_json gives it: its
// slides' values give the slides' texts.
RevisionSnapshot compute_revisions(const model::Deck& deck, const json::Value* value = nullptr);
// The texts of the slides whose entry in `pending` is null are left out.
void reset_revisions(RevisionState& state, const model::Deck& deck, const SlideValueMap* pending = nullptr);
// Puts the slide's text in the snapshot, made from its value, when it is left out.
void complete_revision_text(RevisionState& state, const std::string& slide_id, const json::Value& value);
void update_revisions(RevisionState& state, const model::Deck& deck, const json::Value* value = nullptr);
// Whether an input that many slides share (page size, table styles, a layout, a
// master or its theme) differs from the last update.
bool shared_revisions_changed(const RevisionState& state, const model::Deck& deck);
// Whether the shared inputs of the last update equal the deck's, compared as records.
bool shared_inputs_as_deck(const RevisionState& state, const model::Deck& deck);
// Whether two slide values give the same revision text (the values' compact
// texts without the keys the revision input leaves out), without the texts.
bool same_revision_input(const json::Value& a, const json::Value& b);
// The same with the values' "elements" left out as well.
bool same_revision_input_beside_elements(const json::Value& a, const json::Value& b);
// Whether two values have the same compact text (floats told apart by their bits).
bool same_compact_text(const json::Value& a, const json::Value& b);
// Whether two slide values are equal once their "elements" are left out.
bool equal_beside_elements(const json::Value& a, const json::Value& b);
// The same update when no shared input changed and only the `touched` slides can
// have; `values` holds the value of each touched slide the deck still has,
// `before` that of each touched slide the deck had. For the slides in
// `known_changes` whether their revision input changed is known without the
// texts (what they are mapped to), and their value before may be a stand-in:
// no text is made of either, and their texts are left out, until a request
// needs them, from then on.
// The touched slides in `kept` are known to hold the value they held before,
// whose revision text the snapshot holds: their texts stay as they are.
void update_touched_revisions(RevisionState& state, const model::Deck& deck, const std::set<std::string>& touched,
                              const std::map<std::string, json::Value>& values,
                              const std::map<std::string, json::Value>& before,
                              const std::map<std::string, bool>& known_changes = {},
                              const std::set<std::string>& kept = {});
// The same update when shared inputs may have changed too: every slide's
// revision follows them, while of the slides' own texts only the touched ones
// are made again (the others are as they were, or still left out).
void update_revisions_beside_touched(RevisionState& state, const model::Deck& deck, const std::set<std::string>& touched,
                                     const std::map<std::string, json::Value>& values,
                                     const std::map<std::string, json::Value>& before,
                                     const std::map<std::string, bool>& known_changes = {},
                                     const std::set<std::string>& kept = {});
void add_slide_revisions(const RevisionState& state, const model::Deck& deck, json::Value& value);
// Adds one slide's revision to a "slideRevisions" object when it is above zero.
void add_slide_revision(json::Object& revisions, const RevisionState& state, const std::string& slide_id);
std::optional<json::Object> slide_revisions_delta(const json::Value& before, const json::Value& after);

// Plain-language warnings about the given slide values.
std::vector<std::string> quality_report(const std::vector<json::Value>& slides, double page_width,
                                        double page_height);
std::optional<std::array<double, 3>> hex_color_fractions(const json::Value* value);

// Params and handlers of this layer.
struct DeckNewParams {
  Param title, themeId;
};
inline auto describe(model::Tag<DeckNewParams>) {
  return model::record<DeckNewParams>("DeckNewParams", model::field("title", &DeckNewParams::title),
                                      model::field("themeId", &DeckNewParams::themeId));
}
struct SlideAddParams {
  Param after, layoutId;
};
inline auto describe(model::Tag<SlideAddParams>) {
  return model::record<SlideAddParams>("SlideAddParams", model::field("after", &SlideAddParams::after),
                                       model::field("layoutId", &SlideAddParams::layoutId));
}
struct NotesSetParams {
  Param slideId, notes;
};
inline auto describe(model::Tag<NotesSetParams>) {
  return model::record<NotesSetParams>("NotesSetParams", model::field("slideId", &NotesSetParams::slideId),
                                       model::field("notes", &NotesSetParams::notes));
}
DocResult<json::Object> create_deck(CoreDocument& document, const DeckNewParams& params);
DocResult<json::Object> handle_slide_add(CoreDocument& document, const SlideAddParams& params);
DocResult<json::Object> handle_notes_set(CoreDocument& document, const NotesSetParams& params);
// A new slide on a layout, not yet in the deck; its id takes the shared counter.
DocResult<model::Slide> new_slide_from_layout(CoreDocument& document, const std::string& layout_id);
// A placeholder element with the box and look it inherits on the layout; none
// when nothing gives it a box.
std::optional<model::Element> new_placeholder_element(const model::Deck& deck, std::string_view layout_id,
                                                      uint32_t idx, model::PlaceholderKind kind, std::string id,
                                                      std::string text);

}  // namespace slides::document
