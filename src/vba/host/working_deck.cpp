/*
 * Applies a macro run's deck operations to a copy that grows on demand, and answers the run's
 * reads from whichever deck holds the current state. An operation confined to one slide goes to a
 * partial document, which receives that slide just before its first edit; any other operation
 * turns the copy whole, and it never goes back. Until then the slide list is read from the source
 * document, and each slide found there is swapped for its edited copy if one exists. Once the copy
 * is whole, it alone serves both reads and operations.
 */
#include "vba/host/working_deck.h"

#include "document/request.h"

namespace slides::vba {

namespace {

// The deck without its slides and the lists that name them: what an element
// operation reads besides its own slide.
model::Deck deck_without_slides(const model::Deck& deck) {
  // A field added to the deck must be copied here unless it names slides.
  static_assert(sizeof(model::Deck) == 1496, "model::Deck changed: copy its new field below unless it names slides");
  model::Deck out;
  out.id = deck.id;
  out.title = deck.title;
  out.pageSize = deck.pageSize;
  out.firstSlideNumber = deck.firstSlideNumber;
  out.notesSize = deck.notesSize;
  out.theme = deck.theme;
  out.masterThemes = deck.masterThemes;
  out.masters = deck.masters;
  out.layouts = deck.layouts;
  out.show = deck.show;
  out.notesHeaderFooter = deck.notesHeaderFooter;
  out.notesMaster = deck.notesMaster;
  out.handoutMaster = deck.handoutMaster;
  out.tableStyles = deck.tableStyles;
  out.readOnlyRecommended = deck.readOnlyRecommended;
  // The partial copy counts on from the document's revision, and both deck() and become_whole()
  // take the result back from it.
  out.rev = deck.rev;
  out.provenance = deck.provenance;
  return out;
}

// The pointer refers into `params` and lives only as long as it does. Null covers params that are
// no object, a missing key and a value that is not a string.
const std::string* string_at(const json::Value& params, std::string_view key) {
  const json::Object* object = params.if_object();
  const json::Value* value = object != nullptr ? object->find(key) : nullptr;
  return value != nullptr && value->is_string() ? &value->as_string() : nullptr;
}

// The slide an element operation of one slide edits: the operations whose
// effect stays on that slide (a shape or text inserted, an element updated
// without a link, which may name another slide, or removed).
const std::string* edited_slide_of(std::string_view op, const json::Value& params) {
  if (op == "element_insert") {
    const json::Object* object = params.if_object();
    const json::Value* element = object != nullptr ? object->find("element") : nullptr;
    const std::string* kind = element != nullptr ? string_at(*element, "kind") : nullptr;
    if (kind == nullptr || (*kind != "shape" && *kind != "text")) return nullptr;
  } else if (op == "element_update") {
    const json::Object* object = params.if_object();
    // The key alone decides: a "link" with a null value also sends the update to the whole copy.
    if (object == nullptr || object->find("link") != nullptr) return nullptr;
  } else if (op != "element_remove") {
    return nullptr;
  }
  // Without a string "slideId" this is null too, so the operation is dispatched on the whole copy.
  return string_at(params, "slideId");
}

json::Object reply_of(document::DocResult<json::Object> answer) {
  if (!answer.ok()) {
    const document::DocumentError& error = answer.error();
    return json::Object{{"ok", json::Value(false)},
                        {"code", json::Value(std::string(error.code))},
                        {"reason", json::Value(error.reason)}};
  }
  json::Object reply = std::move(answer).value();
  // Set last, so it replaces an "ok" that the answer itself may carry.
  reply.insert_or_assign("ok", json::Value(true));
  return reply;
}

// A run's copy keeps no history: nothing undoes its operations, and the steps
// a run records are what a commit replays.
void forget_history(document::CoreDocument& document) {
  document.undo.clear();
  document.redo.clear();
}

}  // namespace

WorkingDeck::WorkingDeck(const document::CoreDocument& document) : source_(document) {}

json::Object WorkingDeck::apply(std::string_view op, const json::Value& params) {
  if (!whole_ && source_.deck) {
    if (const std::string* slide_id = edited_slide_of(op, params)) {
      document::CoreDocument& copy = partial();
      // Must follow partial(), because the slide is appended to the deck that partial() creates.
      // It must also precede the dispatch, which can only edit slides present in the copy.
      take_slide(*slide_id);
      json::Object reply = reply_of(document::dispatch_operation(copy, op, params));
      forget_history(copy);
      return reply;
    }
  }
  if (!whole_) become_whole();
  json::Object reply = reply_of(document::dispatch_operation(*copy_, op, params));
  forget_history(*copy_);
  return reply;
}

bool WorkingDeck::has_deck() const { return whole_ ? copy_->deck.has_value() : source_.deck.has_value(); }

const model::Deck& WorkingDeck::listed_deck() const { return whole_ ? *copy_->deck : *source_.deck; }

size_t WorkingDeck::slide_count() const { return has_deck() ? listed_deck().slides.size() : 0; }

const model::Slide* WorkingDeck::edited(std::string_view id) const {
  // A whole copy has its edits in its own slide list, so there is no separate version to look up.
  if (whole_ || edited_.empty()) return nullptr;
  auto found = edited_.find(std::string(id));
  return found != edited_.end() ? &copy_->deck->slides[found->second] : nullptr;
}

const model::Slide* WorkingDeck::slide_at(size_t index) {
  if (!has_deck()) return nullptr;
  const model::SlideList& slides = listed_deck().slides;
  if (index >= slides.size()) return nullptr;
  const model::Slide& slide = slides[index];
  positions_.insert_or_assign(slide.id, index);
  if (const model::Slide* copy = edited(slide.id)) return copy;
  return &slide;
}

std::optional<size_t> WorkingDeck::listed_position(std::string_view id) {
  if (!has_deck()) return std::nullopt;
  const model::SlideList& slides = listed_deck().slides;
  const std::string key(id);
  // A remembered position is only a hint, since an operation on the whole copy may move slides. If
  // a slide remembered at 4 now stands at 5, the id at 4 no longer matches, the scan finds 5 and
  // the entry is overwritten.
  if (auto known = positions_.find(key); known != positions_.end()) {
    if (known->second < slides.size() && slides[known->second].id == id) return known->second;
  }
  for (size_t i = 0; i < slides.size(); ++i) {
    if (slides[i].id == id) {
      positions_.insert_or_assign(key, i);
      return i;
    }
  }
  return std::nullopt;
}

const model::Slide* WorkingDeck::find_slide(std::string_view id) {
  const std::optional<size_t> position = listed_position(id);
  // Going through slide_at() rather than the list itself is what returns the edited version of a
  // changed slide.
  return position ? slide_at(*position) : nullptr;
}

const model::Element* WorkingDeck::find_element(std::string_view slide_id, std::string_view element_id) {
  const model::Slide* slide = find_slide(slide_id);
  if (slide == nullptr) return nullptr;
  document::ElementIndex* index = nullptr;
  // The index must belong to the deck the slide came from: an edited slide stands at another
  // position in the partial copy than in the source, and its elements may differ.
  if (whole_ || edited(slide->id) != nullptr) {
    index = document::element_index_of(*copy_);
  } else {
    // Built at the first such read and kept, which holds because the source does not change during
    // the run.
    if (!source_index_) source_index_.emplace(*source_.deck);
    index = &*source_index_;
  }
  const std::optional<size_t> at = document::element_position(*slide, element_id, index);
  return at ? &slide->elements[*at] : nullptr;
}

const std::vector<model::Layout>& WorkingDeck::layouts() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::vector<model::Layout> kNone;
  return has_deck() ? listed_deck().layouts : kNone;
}

model::Deck WorkingDeck::deck() const {
  if (!has_deck()) return model::Deck{};
  model::Deck out = listed_deck();
  // The listed deck is still the source here, so the edited slides and the revision are laid over
  // its copy.
  if (!whole_ && copy_) {
    for (model::Slide& slide : out.slides) {
      if (const model::Slide* copy = edited(slide.id)) slide = *copy;
    }
    out.rev = copy_->deck->rev;
  }
  return out;
}

document::CoreDocument& WorkingDeck::partial() {
  if (!copy_) {
    document::CoreDocument copy = document::empty_document(source_.operations);
    copy.author = source_.author;
    copy.next_id = source_.next_id;
    copy.media = source_.media;
    copy.next_media_number = source_.next_media_number;
    // The slide list starts empty and grows only in take_slide(), so its order is that of first
    // edits: if slide 7 is edited first and slide 2 next, they stand at 0 and 1.
    copy.deck = deck_without_slides(*source_.deck);
    copy_ = std::move(copy);
    // Every change of the copy goes through the document: its index stays right.
    copy_->element_index = std::make_shared<document::ElementIndex>(*copy_->deck);
  }
  return *copy_;
}

void WorkingDeck::take_slide(const std::string& id) {
  // A second copy from the source would lose the edits already made to the slide.
  if (edited_.count(id) != 0) return;
  const std::optional<size_t> position = listed_position(id);
  if (!position) return;
  model::SlideList& slides = copy_->deck->slides;
  slides.push_back(source_.deck->slides[*position]);
  // A position is kept rather than a pointer, since a later push_back may move the slides.
  edited_.emplace(id, slides.size() - 1);
  // The slide's element counter comes along, so that numbering in the copy continues from the
  // document's.
  if (auto counter = source_.element_counters.find(id); counter != source_.element_counters.end()) {
    copy_->element_counters.insert_or_assign(id, counter->second);
  }
}

// Starts from a fresh clone of the source and carries the partial edits over. The old copy_ and
// edited_ are read until that is done, so they are cleared and replaced only afterwards.
void WorkingDeck::become_whole() {
  document::CoreDocument whole = document::clone_document(source_);
  forget_history(whole);
  if (copy_) {
    // The slides and counters that element operations changed, the shared
    // counters and the revision they moved.
    for (const auto& [id, position] : edited_) {
      document::put_slide_past_history(whole, copy_->deck->slides[position]);
      if (auto counter = copy_->element_counters.find(id); counter != copy_->element_counters.end()) {
        whole.element_counters.insert_or_assign(id, counter->second);
      }
    }
    whole.next_id = copy_->next_id;
    whole.deck->rev = copy_->deck->rev;
  }
  // These positions refer to the partial slide list and mean nothing in the whole one. positions_
  // may stay, as its entries are checked on use.
  edited_.clear();
  copy_ = std::move(whole);
  copy_->element_index = std::make_shared<document::ElementIndex>(*copy_->deck);
  whole_ = true;
}

}  // namespace slides::vba
