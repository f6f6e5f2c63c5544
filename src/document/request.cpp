#include "document/request.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

#include "base/base64.h"
#include "base/fatal.h"
#include "base/format.h"
#include "base/json/write.h"
#include "base/memory_budget.h"
#include "base/texts.h"
#include "base/utf16.h"
#include "catalogue/builtin_themes.h"
#include "catalogue/theme_catalogue.h"
#include "document/element_index.h"
#include "document/history.h"
#include "document/media_store.h"
#include "document/opened_slides.h"
#include "document/operations.h"
#include "document/param_checks.h"
#include "document/shared.h"
#include "document/shown_table_styles.h"
#include "document/slide_ops.h"
#include "document/text_edit.h"
#include "model/json_write.h"

namespace slides::document {

namespace {

constexpr uint64_t kConflictOffset = 9223372036854775807ULL;

std::optional<OperationFlags> lookup(const CoreDocument& document, std::string_view op) {
  if (!document.operations) return std::nullopt;
  return document.operations(op);
}

json::Value deck_value(const CoreDocument& document) { return deck_shown_value(document); }

json::Object single(std::string key, json::Value value) {
  json::Object out;
  out.insert_or_assign(std::move(key), std::move(value));
  return out;
}

// ---- read-only answers -------------------------------------------------------------

struct SlideIdParams {
  Param slideId;
};
inline auto describe(model::Tag<SlideIdParams>) {
  return model::record<SlideIdParams>("SlideIdParams", model::field("slideId", &SlideIdParams::slideId));
}

struct MediaIdParams {
  Param mediaId;
};
inline auto describe(model::Tag<MediaIdParams>) {
  return model::record<MediaIdParams>("MediaIdParams", model::field("mediaId", &MediaIdParams::mediaId));
}

struct HistoryBatchParams {
  Param steps;
};
inline auto describe(model::Tag<HistoryBatchParams>) {
  return model::record<HistoryBatchParams>("HistoryBatchParams", model::field("steps", &HistoryBatchParams::steps));
}

DocResult<json::Object> media_answer(CoreDocument& document, const json::Value* media_id, bool size) {
  const model::Deck& deck = open_deck(document);
  if (media_id == nullptr || !media_id->is_string()) {
    return err(document_error("invalid-params", "mediaId must be a string"));
  }
  for (const MediaItem& item : document.media) {
    if (item.id != media_id->as_string()) continue;
    json::Object answer;
    static const std::string kEmpty;
    const std::string& bytes = item.data ? *item.data : kEmpty;
    if (size) {
      answer.insert_or_assign("size", natural_size_value(model::picture_natural_size(bytes)));
    } else {
      answer.insert_or_assign("contentType", json::Value(item.contentType));
      answer.insert_or_assign("data", json::Value(base64::encode(bytes)));
    }
    return reply_with_rev(deck.rev, json::Value(std::move(answer)));
  }
  return err(document_error("media-not-found",
                            fill("the document holds no media of a package: {}", media_id->as_string())));
}

DocResult<json::Object> handle_media_get(CoreDocument& document, const MediaIdParams& params) {
  return media_answer(document, given(params.mediaId), false);
}

DocResult<json::Object> handle_media_size(CoreDocument& document, const MediaIdParams& params) {
  return media_answer(document, given(params.mediaId), true);
}

DocResult<json::Object> read_only_slide_answer(CoreDocument& document, const json::Value* slide_id, bool notes) {
  const model::Deck& deck = open_deck(document);
  auto index = slide_index_of_value(deck, slide_id);
  if (!index) return err(document_error("slide-not-found", fill("no slide {}", value_as_text(slide_id))));
  const model::Slide& slide = deck.slides[*index];
  json::Object answer;
  if (notes) answer.insert_or_assign("notes", json::Value(slide.notes));
  else answer.insert_or_assign("animations", model::to_json(slide.animations));
  return reply_with_rev(deck.rev, json::Value(std::move(answer)));
}

DocResult<json::Object> handle_notes_get(CoreDocument& document, const SlideIdParams& params) {
  return read_only_slide_answer(document, given(params.slideId), true);
}

DocResult<json::Object> handle_animation_list(CoreDocument& document, const SlideIdParams& params) {
  return read_only_slide_answer(document, given(params.slideId), false);
}

DocResult<json::Object> handle_deck_snapshot(CoreDocument& document, const NoParams&) {
  const model::Deck& deck = open_deck(document);
  return reply_with_rev(deck.rev, single("deck", deck_value(document)));
}

DocResult<json::Object> handle_history_state(CoreDocument& document, const NoParams&) {
  return reply_with_rev(open_deck(document).rev, single("history", history_state_object(document)));
}

DocResult<json::Object> handle_layout_list(CoreDocument& document, const NoParams&) {
  const model::Deck& deck = open_deck(document);
  return reply_with_rev(deck.rev, single("layouts", model::to_json(deck.layouts)));
}

DocResult<json::Object> handle_master_list(CoreDocument& document, const NoParams&) {
  const model::Deck& deck = open_deck(document);
  return reply_with_rev(deck.rev, single("masters", model::to_json(deck.masters)));
}

DocResult<json::Object> handle_theme_list(CoreDocument& document, const NoParams&) {
  const model::Deck& deck = open_deck(document);
  std::vector<model::Theme> themes{deck.theme};
  for (const auto& design : catalogue::theme_design_catalogue()) {
    auto theme = catalogue::build_theme_variant(design, 1);
    if (!theme) fatal("вариант 1 — сама тема, он есть у каждой темы каталога");
    themes.push_back(std::move(*theme));
  }
  return reply_with_rev(deck.rev, single("themes", model::to_json(themes)));
}

// The core document holds no source package; the session saves the decks it opened.
DocResult<json::Object> handle_deck_save(CoreDocument&, const NoParams&) {
  return err(document_error("save-no-source", "the document holds no source package to write pptx over"));
}

DocResult<json::Object> handle_history_undo(CoreDocument& document, const NoParams&) {
  return undo_redo(document, true);
}

DocResult<json::Object> handle_history_redo(CoreDocument& document, const NoParams&) {
  return undo_redo(document, false);
}

DocResult<json::Object> handle_history_batch(CoreDocument& document, const HistoryBatchParams& params) {
  return run_history_batch(document, given(params.steps));
}

}  // namespace

void register_document_ops(OperationTable& table) {
  table.add_without_deck<create_deck>("deck_new");
  table.add<handle_deck_snapshot>("deck_snapshot");
  table.add<handle_deck_save>("deck_save");
  table.add<handle_history_state>("history_state");
  table.add<handle_history_undo>("history_undo");
  table.add<handle_history_redo>("history_redo");
  table.add<handle_history_batch>("history_batch");
  table.add<handle_notes_get>("notes_get");
  table.add<handle_notes_set>("notes_set");
  table.add<handle_animation_list>("animation_list");
  table.add<handle_layout_list>("layout_list");
  table.add<handle_master_list>("master_list");
  table.add<handle_theme_list>("theme_list");
  table.add<handle_media_get>("media_get");
  table.add<handle_media_size>("media_size");
  table.add<handle_slide_add>("slide_add");
}

DocResult<json::Object> dispatch_operation(CoreDocument& document, std::string_view op, const json::Value& params) {
  if (!lookup(document, op)) {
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

// ---- text-splice offsets ---------------------------------------------------------

namespace {

struct SpliceTarget {
  std::string slide_id;
  std::string element_id;
  std::optional<std::string> before;
};

template <class F>
void for_each_splice(DeckChange& change, const F& visit) {
  if (auto* splice = std::get_if<change::TextSplice>(&change.kind)) {
    visit(*splice);
  } else if (auto* batch = std::get_if<change::Batch>(&change.kind)) {
    for (DeckChange& inner : batch->changes) for_each_splice(inner, visit);
  }
}

void collect_targets(CoreDocument& document, std::vector<SpliceTarget>& targets) {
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

void shift_offsets(CoreDocument& document, const std::vector<SpliceTarget>& targets) {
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

json::Value tracked_deck_value(const CoreDocument& document) {
  json::Value value = deck_value(document);
  if (document.revisions) add_slide_revisions(*document.revisions, *document.deck, value);
  return value;
}

// ---- reports that cost the slides a request touched ---------------------------------

// The slides whose values a change may have altered; `all` when it may reach
// every slide or the kind is one this walk does not follow.
struct TouchedSlides {
  std::set<std::string> ids;
  bool all = false;
  // Whether a change may have added, removed or moved slides.
  bool listChanged = false;
};

// The slides of two whole slide lists that the lists do not share (one
// record at one place), as a change that puts either in place of the other
// changes them; every slide of both when the lists differ in length.
void add_replaced(const std::vector<SlidePtr>& before, const std::vector<SlidePtr>& after, TouchedSlides& out) {
  const bool in_step = before.size() == after.size();
  for (size_t i = 0; i < before.size() || i < after.size(); ++i) {
    const SlidePtr* was = i < before.size() ? &before[i] : nullptr;
    const SlidePtr* now = i < after.size() ? &after[i] : nullptr;
    if (in_step && *was == *now) continue;
    for (const SlidePtr* slide : {was, now}) {
      if (slide == nullptr) continue;
      if (*slide) out.ids.insert((*slide)->id);
      else out.all = true;
    }
    if (!in_step || !*was || !*now || (*was)->id != (*now)->id) out.listChanged = true;
  }
}

void add_touched(const DeckChange& change, TouchedSlides& out) {
  const auto& kind = change.kind;
  auto add = [&out](const SlidePtr& slide) {
    if (slide) out.ids.insert(slide->id);
    else out.all = true;
  };
  if (const auto* c = std::get_if<change::InsertSlide>(&kind)) {
    add(c->slide);
    out.listChanged = true;
  } else if (const auto* c = std::get_if<change::RemoveSlide>(&kind)) {
    add(c->slide);
    out.listChanged = true;
  } else if (const auto* c = std::get_if<change::ReplaceSlide>(&kind)) {
    add(c->before);
    add(c->after);
    if (!c->before || !c->after || c->before->id != c->after->id) out.listChanged = true;
  } else if (const auto* c = std::get_if<change::InsertSlides>(&kind)) {
    for (const SlidePtr& slide : c->slides) add(slide);
    out.listChanged = true;
  } else if (const auto* c = std::get_if<change::SetSections>(&kind)) {
    if (c->inner) add_touched(*c->inner, out);
  } else if (const auto* c = std::get_if<change::EditElements>(&kind)) {
    out.ids.insert(c->slideId);
  } else if (const auto* c = std::get_if<change::TextSplice>(&kind)) {
    out.ids.insert(c->slideId);
  } else if (const auto* c = std::get_if<change::SetNotes>(&kind)) {
    out.ids.insert(c->slideId);
  } else if (const auto* c = std::get_if<change::Batch>(&kind)) {
    for (const DeckChange& inner : c->changes) add_touched(inner, out);
  } else if (const auto* c = std::get_if<change::ReplaceSlideList>(&kind)) {
    add_replaced(c->before, c->after, out);
  } else if (const auto* c = std::get_if<change::SetLayoutsState>(&kind)) {
    if (c->before && c->after) add_replaced(c->before->slides, c->after->slides, out);
    else out.all = true;
  } else if (const auto* c = std::get_if<change::SetThemeState>(&kind)) {
    // Without text styles the state holds the deck's own fields only.
    if (!c->before || !c->after || !c->before->textStyles.empty() || !c->after->textStyles.empty()) out.all = true;
  } else if (std::holds_alternative<change::MoveSlide>(kind) || std::holds_alternative<change::ReorderSlides>(kind) ||
             std::holds_alternative<change::SetPageSize>(kind) ||
             std::holds_alternative<change::SetFirstSlideNumber>(kind) ||
             std::holds_alternative<change::SetReadOnlyRecommended>(kind) ||
             std::holds_alternative<change::SetNotesSize>(kind) || std::holds_alternative<change::SetShow>(kind) ||
             std::holds_alternative<change::SetCustomShows>(kind) ||
             std::holds_alternative<change::SetNotesHeaderFooter>(kind) ||
             std::holds_alternative<change::SetMasterPlaceholders>(kind)) {
    // the order of the slides or deck-wide fields only
    if (std::holds_alternative<change::MoveSlide>(kind) || std::holds_alternative<change::ReorderSlides>(kind)) {
      out.listChanged = true;
    }
  } else {
    out.all = true;
  }
}

// The steps a request can have changed or dropped: the newest of each stack and
// the author's newest undo step, which typing extends (or drops when it comes
// back to where it started).
void add_touched_by_history(const CoreDocument& document, TouchedSlides& out) {
  if (!document.undo.empty()) add_touched(document.undo.back().change, out);
  if (!document.redo.empty()) add_touched(document.redo.back().change, out);
  for (size_t i = document.undo.size(); i-- > 0;) {
    if (document.undo[i].author == document.author) {
      add_touched(document.undo[i].change, out);
      break;
    }
  }
}

// The deck's value without its slides: the deck-wide fields, layouts, masters and theme.
json::Value deck_fields_value(model::Deck& deck) {
  return without_slides(deck, [](const model::Deck& fields) { return model::to_json(fields); });
}

// Starts the revision state of every slide, unless the document has one.
void start_revisions(CoreDocument& document) {
  if (!document.deck || document.revisions) return;
  document.revisions.emplace();
  reset_revisions(*document.revisions, *document.deck, document.slideValues ? &*document.slideValues : nullptr);
}

// A copy of the deck's fields, its slides left out.
std::shared_ptr<const model::Deck> copy_deck_fields(model::Deck& deck) {
  return without_slides(deck, [](const model::Deck& fields) { return std::make_shared<const model::Deck>(fields); });
}

// The deck's fields as a request found them: the document's copy of them,
// which the last writing request left equal to them, or a copy made now. Most
// requests leave them alone: comparing records then spares serialising them
// before and after, and copying them again.
class DeckFieldsCopy {
 public:
  DeckFieldsCopy() = default;
  explicit DeckFieldsCopy(CoreDocument& document)
      : fields_(document.deckFields ? document.deckFields : copy_deck_fields(*document.deck)),
        rev_(document.deck->rev) {}

  // Whether the deck's fields still equal the copy, the revision aside.
  bool unchanged_in(model::Deck& deck) const {
    const uint64_t rev = deck.rev;
    deck.rev = fields_->rev;
    const bool same = without_slides(deck, [this](const model::Deck& fields) { return fields == *fields_; });
    deck.rev = rev;
    return same;
  }

  json::Value value() const {
    json::Value value = model::to_json(*fields_);
    if (json::Object* object = value.if_object()) object->insert_or_assign("rev", json::Value(rev_));
    return value;
  }
  uint64_t rev() const { return rev_; }
  const std::shared_ptr<const model::Deck>& fields() const { return fields_; }

 private:
  std::shared_ptr<const model::Deck> fields_;
  uint64_t rev_ = 0;
};

// A slide's value as model::to_json gives it, its elements each held as a
// shared tree: a value made from it for the slide changed since, where an
// element stayed as it was, takes that element's tree without a copy, and
// comparing the two passes over it at the cost of a count.
json::Value slide_value(const model::Slide& slide) {
  json::Value value = model::to_json(slide);
  if (json::Object* object = value.if_object()) {
    if (json::Value* elements = object->find("elements")) {
      if (json::Array* items = elements->if_array()) {
        for (json::Value& item : *items) item = json::Value::shared(std::move(item));
      }
    }
  }
  return json::Value::shared(std::move(value));
}

// The value the cache holds for a slide, made from its namesake among the
// opened slides when it is still pending (null).
json::Value& resolved(const CoreDocument& document, const std::string& id, json::Value& value) {
  if (!value.is_null()) return value;
  const OpenedSlides* opened = document.openedSlides.get();
  const model::Slide* slide = opened != nullptr && document.deck ? opened->find(id, *document.deck) : nullptr;
  if (slide == nullptr) fatal("значение слайда без образца");
  value = slide_value(*slide);
  return value;
}

// The keys of a slide's value that its revision input leaves out
// (slide_revision_text, changes.cpp).
constexpr std::string_view kNotRevisionKeys[] = {"notes", "comments", "animations", "transition", "hidden"};
// The same with the elements, for the slide's own fields.
constexpr std::string_view kNotOwnRevisionKeys[] = {"elements", "notes", "comments", "animations", "transition", "hidden"};
constexpr std::string_view kElementsKey[] = {"elements"};

// What the report and the revisions need of the value a slide had before a
// request where that value was never made (the slide as opened): a stand-in
// that compares with the slide's value now as the value before would, and
// whether its revision input changed. Made from the two records: where an
// element, or the slide's own fields, stayed as their forms show them, the
// stand-in holds the value now; where they changed, a value no form equals.
// None where ids repeat on either side, which makes the value before itself.
struct BeforeStandIn {
  json::Value value;
  bool revision_changed = false;
};

json::Value changed_mark(std::string_view id) {
  json::Object object;
  object.insert_or_assign("id", json::Value(id));
  // No form has a key of this name: the mark equals no value of a form.
  object.insert_or_assign(std::string(1, '\0'), json::Value(true));
  return json::Value(std::move(object));
}

std::optional<BeforeStandIn> stand_in_before(const model::Slide& was, const model::Slide& now,
                                             const json::Value& now_value) {
  const json::Object* now_object = now_value.if_object();
  const json::Value* now_elements = now_object != nullptr ? now_object->find("elements") : nullptr;
  const json::Array* now_items = now_elements != nullptr ? now_elements->if_array() : nullptr;
  if (now_items == nullptr || now_items->size() != now.elements.size()) return std::nullopt;
  BeforeStandIn out;
  // Whether the forms differ in what the revision input holds; where they do
  // not, its text (which tells either zero apart) decides below.
  bool revision_changed = false;
  if (was == now) {
    out.value = now_value;
  } else {
    if (model::has_repeated_ids(was.elements) || model::has_repeated_ids(now.elements)) return std::nullopt;
    // The slide's own fields that its revision input holds (its elements aside).
    revision_changed = model::form_tokens_but(was, kNotOwnRevisionKeys) != model::form_tokens_but(now, kNotOwnRevisionKeys);
    const bool whole = model::form_tokens_but(was, kElementsKey) != model::form_tokens_but(now, kElementsKey);
    std::unordered_map<std::string_view, size_t> now_at;
    now_at.reserve(now.elements.size());
    for (size_t i = 0; i < now.elements.size(); ++i) now_at.emplace(model::element_id(now.elements[i]), i);
    json::Array items;
    items.reserve(was.elements.size());
    if (was.elements.size() != now.elements.size()) revision_changed = true;
    for (size_t k = 0; k < was.elements.size(); ++k) {
      const model::Element& element = was.elements[k];
      const std::string_view id = model::element_id(element);
      const auto found = now_at.find(id);
      const bool same = found != now_at.end() &&
                        (element == now.elements[found->second] ||
                         model::form_tokens(element) == model::form_tokens(now.elements[found->second]));
      if (!same || found->second != k) revision_changed = true;
      if (!whole) items.push_back(same ? (*now_items)[found->second] : changed_mark(id));
    }
    if (whole) {
      // The slide is reported whole: its own fields differ.
      out.value = changed_mark(was.id);
    } else {
      json::Object object = *now_object;
      object.insert_or_assign("elements", json::Value(std::move(items)));
      out.value = json::Value(std::move(object));
    }
  }
  out.revision_changed = revision_changed || model::form_tokens_but(was, kNotRevisionKeys, true) !=
                                                 model::form_tokens_but(now, kNotRevisionKeys, true);
  return out;
}

#ifdef SLIDES_CHECK_OPENED_SLIDES
// The checking build makes the value before as well and checks that the
// stand-in gives the report and the revision it gives.
void check_stand_in(const model::Slide& was, const json::Value& now_value, const BeforeStandIn& stand_in) {
  const json::Value exact = slide_value(was);
  const auto deck_of = [](const json::Value& slide) {
    json::Object deck;
    deck.insert_or_assign("slides", json::Value(json::Array{slide}));
    return json::Value(std::move(deck));
  };
  const auto report = [&](const json::Value& before) {
    auto changed = changed_parts_reply(deck_of(before), deck_of(now_value));
    return changed ? json::to_compact(json::Value(std::move(*changed))) : std::string();
  };
  RevisionState before;
  RevisionState after;
  complete_revision_text(before, was.id, exact);
  complete_revision_text(after, was.id, now_value);
  const bool revision_changed = before.snapshot.slides != after.snapshot.slides;
  if (report(exact) != report(stand_in.value) || revision_changed != stand_in.revision_changed) {
    fatal("заместитель значения слайда разошёлся со значением");
  }
}
#endif

// The deck's value with each slide's value taken from `values` (by id), as
// model::to_json gives it; serialised whole when the values do not cover every
// slide exactly once.
json::Value deck_value_from(const CoreDocument& document, model::Deck& deck, SlideValueMap& values) {
  if (values.size() != deck.slides.size()) return deck_value(document);
  json::Array slides;
  slides.reserve(deck.slides.size());
  for (const model::Slide& slide : deck.slides) {
    auto found = values.find(slide.id);
    if (found == values.end()) return deck_value(document);
    slides.push_back(resolved(document, found->first, found->second));
  }
  json::Value value = deck_fields_value(deck);
  if (json::Object* object = value.if_object()) object->insert_or_assign("slides", json::Value(std::move(slides)));
  show_table_styles_a_save_adds(deck, tables_as_opened(document), value);
  return value;
}

json::Value stand_in(const std::string& id) {
  json::Object object;
  object.insert_or_assign("id", json::Value(id));
  return json::Value(std::move(object));
}

void fill_slide_values(SlideValueMap& values, const json::Value& deck) {
  values.clear();
  const json::Value* slides = param(deck, "slides");
  if (slides == nullptr || !slides->is_array()) return;
  for (const json::Value& slide : slides->as_array()) {
    const json::Value* id = param(slide, "id");
    if (id != nullptr && id->is_string()) values.insert_or_assign(id->as_string(), json::Value::shared(slide));
  }
}

// The revisions above zero of the listed slides, by id.
json::Object revisions_of(const RevisionState& state, const std::vector<std::string>& ids) {
  // Gathered in list order and sorted once: inserting each id into the sorted
  // object would cost the square of the slides.
  std::vector<json::Object::Member> members;
  for (const std::string& id : ids) {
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

// How many ids two lists share at their start and, after that, at their end.
std::pair<size_t, size_t> common_ends(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  size_t head = 0;
  while (head < a.size() && head < b.size() && same_slide_id(a[head], b[head])) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         same_slide_id(a[a.size() - 1 - tail], b[b.size() - 1 - tail])) {
    ++tail;
  }
  return {head, tail};
}

// The positions of ids in a list, for `asked` ids: searched along the list
// for a few, by a table of the list's ids for more.
class IdPositions {
 public:
  IdPositions(const std::vector<std::string>& ids, size_t asked) : ids_(ids) {
    if (asked <= kFew) return;
    at_.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) at_[ids[i]].push_back(i);
  }

  // Calls `visit` with each position of `id` in the list, in order.
  template <class F>
  void for_each(const std::string& id, const F& visit) const {
    if (at_.empty()) {
      for (size_t i = 0; i < ids_.size(); ++i) {
        if (same_slide_id(ids_[i], id)) visit(i);
      }
      return;
    }
    auto found = at_.find(id);
    if (found == at_.end()) return;
    for (size_t i : found->second) visit(i);
  }

 private:
  static constexpr size_t kFew = 8;
  const std::vector<std::string>& ids_;
  std::unordered_map<std::string_view, std::vector<size_t>> at_;
};

// What a tracked request holds on to before its dispatch.
struct BeforeRequest {
  DeckFieldsCopy fields;
  std::vector<std::string> slideIds;
  size_t undoHeight = 0;
  size_t redoHeight = 0;
  TouchedSlides touched;
};

BeforeRequest capture_before(CoreDocument& document) {
  model::Deck& deck = *document.deck;
  if (!document.slideValues || document.slideValues->size() != deck.slides.size()) {
    document.slideValues.emplace();
    for (const model::Slide& slide : deck.slides) {
      document.slideValues->insert_or_assign(slide.id, slide_value(slide));
    }
    document.slideIds.clear();
  }
  BeforeRequest before;
  before.fields = DeckFieldsCopy(document);
  // Only requests change the slides, and each leaves the list of its slide ids
  // behind: a list of the right length is that list.
  if (document.slideIds.size() == deck.slides.size()) before.slideIds.swap(document.slideIds);
  else before.slideIds = slide_ids_of(deck.slides);
  document.slideIds.clear();
  before.undoHeight = document.undo.size();
  before.redoHeight = document.redo.size();
  add_touched_by_history(document, before.touched);
  return before;
}

// The step of the history a request applied, and which way: the new or
// redone step on top of the undo stack, or the undone one on top of the redo
// stack; none where the stacks moved otherwise.
struct AppliedStep {
  const DeckChange* change = nullptr;
  bool forward = true;
};

AppliedStep applied_step(const CoreDocument& document, const BeforeRequest& before) {
  const size_t u0 = before.undoHeight;
  const size_t r0 = before.redoHeight;
  const size_t u1 = document.undo.size();
  const size_t r1 = document.redo.size();
  if (u1 == u0 + 1 && (r1 == 0 || r1 + 1 == r0)) return {&document.undo.back().change, true};
  if (u0 > 0 && u1 + 1 == u0 && r1 == r0 + 1) return {&document.redo.back().change, false};
  return {};
}

// The element items of a slide value; null where it has none.
const json::Array* element_items(const json::Value& value) {
  const json::Value* elements = value.get("elements");
  return elements != nullptr ? elements->if_array() : nullptr;
}

std::string_view item_id(const json::Value& item) {
  const json::Value* id = item.get("id");
  const std::string* text = id != nullptr ? id->if_string() : nullptr;
  return text != nullptr ? std::string_view(*text) : std::string_view();
}

// The value of a slide after an element step of the request that put one
// element in place of the one of its id, added one at the end or took the
// last one away, made from its value before: the other elements keep their
// trees and only the one the step brought is made, with the slide's own
// fields. None for other steps, or where the value before does not fit the
// step as the slide shows it now (it is then made whole).
std::optional<json::Value> value_after_step(model::Slide& now, const json::Value& before, const AppliedStep& step) {
  if (step.change == nullptr) return std::nullopt;
  const auto* edit = std::get_if<change::EditElements>(&step.change->kind);
  if (edit == nullptr || edit->slideId != now.id || edit->changes.size() != 1) return std::nullopt;
  const change::ElementChange& c = edit->changes.front();
  const auto& leaving = step.forward ? c.before : c.after;
  const auto& arriving = step.forward ? c.after : c.before;
  const json::Array* items = element_items(before);
  if (items == nullptr) return std::nullopt;
  const size_t n = items->size();
  const std::vector<model::Element>& elements = now.elements;
  json::Array out;
  if (leaving && arriving) {
    const size_t at = leaving->index;
    if (arriving->index != at || at >= n || elements.size() != n || item_id((*items)[at]) != c.elementId ||
        model::element_id(elements[at]) != c.elementId) {
      return std::nullopt;
    }
    out = *items;
    out[at] = json::Value::shared(model::to_json(elements[at]));
  } else if (arriving) {
    if (elements.size() != n + 1 || model::element_id(elements.back()) != c.elementId) return std::nullopt;
    out.reserve(n + 1);
    out = *items;
    out.push_back(json::Value::shared(model::to_json(elements.back())));
  } else if (leaving) {
    if (n == 0 || elements.size() + 1 != n || item_id(items->back()) != c.elementId) return std::nullopt;
    out.assign(items->begin(), items->end() - 1);
  } else {
    return std::nullopt;
  }
  // The value before is that of the slide as the step found it (the values
  // kept follow every change, which comes through the history), so the
  // elements kept stand where they stood, under their ids: the checking build
  // asks each of them.
#ifdef SLIDES_CHECK_OPENED_SLIDES
  for (size_t i = 0; i < out.size(); ++i) {
    if (item_id(out[i]) != model::element_id(elements[i])) fatal("значение слайда до шага разошлось со слайдом");
  }
#endif
  // The slide's own fields as they are now, its elements set aside meanwhile.
  struct SetAside {
    model::Slide& slide;
    std::vector<model::Element> elements;
    explicit SetAside(model::Slide& s) : slide(s) { elements.swap(slide.elements); }
    ~SetAside() { slide.elements.swap(elements); }
  };
  json::Value value;
  {
    SetAside aside(now);
    value = model::to_json(static_cast<const model::Slide&>(now));
  }
  json::Object* object = value.if_object();
  if (object == nullptr) return std::nullopt;
  object->insert_or_assign("elements", json::Value(std::move(out)));
  return json::Value::shared(std::move(value));
}

// Whether the stacks moved as one commit, undo, redo or typing step moves them.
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

// The deck value with the given slides in full and the others as stand-ins,
// plus the revisions given.
json::Value partial_deck_value(const CoreDocument& document, json::Value fields, const std::vector<std::string>& ids,
                               SlideValueMap& values, json::Value revisions) {
  json::Array slides;
  slides.reserve(ids.size());
  for (const std::string& id : ids) {
    auto found = values.find(id);
    slides.push_back(found != values.end() ? resolved(document, found->first, found->second) : stand_in(id));
  }
  if (json::Object* object = fields.if_object()) {
    object->insert_or_assign("slides", json::Value(std::move(slides)));
    object->insert_or_assign("slideRevisions", std::move(revisions));
  }
  return fields;
}

// What deck_new and history_batch are asked to do besides running: only
// preview the result, and (the batch) check it first.
struct RequestModes {
  Param preview;
  Param check;
};
inline auto describe(model::Tag<RequestModes>) {
  return model::record<RequestModes>("RequestModes", model::field("preview", &RequestModes::preview),
                                     model::field("check", &RequestModes::check));
}

// A flag given as a boolean, false when absent.
DocResult<bool> flag_of(const Param& param, std::string_view name) {
  if (!param) return false;
  if (!param->is_bool()) return err(document_error("invalid-params", std::string(name) + " must be a boolean"));
  return param->as_bool();
}

// The request run without its "preview" flag on a copy of the document, the
// document left as it was.
DocResult<json::Object> apply_to_copy(const CoreDocument& document, std::string_view op, const json::Value& params) {
  json::Value copy = params;
  if (json::Object* object = copy.if_object()) object->erase("preview");
  CoreDocument scratch = clone_document(document);
  return apply_request(scratch, op, copy);
}

// What a request may change besides the deck and its history, noted for the
// log before anything changes: the counters, the media store's length, the
// text-splice marks, the revision state and the caches. deck_new replaces the
// whole document: a copy of it is kept instead.
// The counters, the media store's length and the text-splice mark, noted for the log.
void note_counters(CoreDocument& document, UndoLog& log) {
  log.add([&document, next_id = document.next_id, next_media = document.next_media_number,
           media = document.media.size(), undone = document.undoneTextStep, copying = document.table_cells_copying] {
    document.next_id = next_id;
    document.table_cells_copying = copying;
    document.next_media_number = next_media;
    if (document.media.size() > media) {
      document.media.erase(document.media.begin() + static_cast<std::ptrdiff_t>(media), document.media.end());
    }
    document.undoneTextStep = undone;
  });
}

void note_request_start(CoreDocument& document, UndoLog& log, std::string_view op) {
  if (op == "deck_new") {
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
    document.deckFields.reset();
    document.element_index.reset();
  });
  note_counters(document, log);
}

// Keeps what the revision bookkeeping is about to change, for the log: the
// touched slides' entries, or the whole state when every slide may move.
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

// deck_new previewed: the answer of the new deck.
DocResult<json::Object> preview_new_deck(CoreDocument& document, const json::Value& params) {
  auto answer = apply_to_copy(document, "deck_new", params);
  if (!answer.ok()) return answer;
  answer.value().insert_or_assign("preview", json::Value(true));
  return answer;
}

}  // namespace

std::vector<ParamKey> request_mode_keys(std::string_view op) {
  std::vector<ParamKey> keys;
  if (op != "deck_new" && op != "history_batch") return keys;
  for (ParamKey& key : param_keys<RequestModes>()) {
    if (key.key != "check" || op == "history_batch") keys.push_back(std::move(key));
  }
  return keys;
}

void prepare_requests(CoreDocument& document) {
  start_revisions(document);
  if (document.deck && !document.deckFields && !document.wholeDeckReports) {
    document.deckFields = copy_deck_fields(*document.deck);
  }
}

void use_opened_slides(CoreDocument& document, std::shared_ptr<OpenedSlides> opened) {
  document.openedSlides = std::move(opened);
  const OpenedSlides* slides = document.openedSlides.get();
  if (!document.deck || slides == nullptr || !slides->ids_unique() || document.wholeDeckReports) return;
  // The document's slides are the opened ones but for those copied already,
  // which may have changed since.
  const model::Deck& deck = *document.deck;
  SlideValueMap values;
  values.reserve(deck.slides.size());
  for (const model::Slide& slide : deck.slides) {
    json::Value value = slides->kept(slide.id) ? slide_value(slide) : json::Value();
    if (!values.emplace(slide.id, std::move(value)).second) return;
  }
  document.slideValues = std::move(values);
  document.slideIds = slide_ids_of(deck.slides);
}

DocResult<json::Object> apply_request(CoreDocument& document, std::string_view op, const json::Value& params) {
  bool check = false;
  if (op == "deck_new" || op == "history_batch") {
    auto modes = read_params<RequestModes>(params);
    if (!modes.ok()) return err(std::move(modes).error());
    if (op == "history_batch") {
      auto checked = flag_of(modes.value().check, "check");
      if (!checked.ok()) return err(std::move(checked).error());
      check = checked.value();
    }
    auto preview = flag_of(modes.value().preview, "preview");
    if (!preview.ok()) return err(std::move(preview).error());
    if (preview.value()) {
      return op == "deck_new" ? preview_new_deck(document, params) : preview_history_batch(document, params);
    }
  }
  auto flags = lookup(document, op);
  const bool tracked = flags && flags->writes && op != "deck_new";
  if (UndoLog* log = document.undo_log.get()) note_request_start(document, *log, op);
  start_revisions(document);
  if (op == "deck_new" || document.wholeDeckReports) {
    document.slideValues.reset();
    document.slideIds.clear();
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
  std::vector<SpliceTarget> targets;
  collect_targets(document, targets);
  document.undoneTextStep.reset();
  // With the slide values kept, an undo's or redo's "deck" is made from them below.
  struct Deferral {
    CoreDocument& document;
    ~Deferral() { document.deckAnswerDeferred = false; }
  } deferral{document};
  document.deckAnswerDeferred = partial.has_value();
  auto dispatched = dispatch_operation(document, op, params);
  document.deckAnswerDeferred = false;
  if (!dispatched.ok()) {
    // What a refused request left of the fields is copied afresh by the next;
    // the cells it charged for copies it did not make go with it.
    document.deckFields.reset();
    document.table_cells_copying = 0;
    // Nor is the index believed after a refusal: the next request builds it again.
    document.element_index.reset();
    return dispatched;
  }
  json::Object answer = std::move(dispatched).value();
  shift_offsets(document, targets);
  if (!document.deck) return answer;
  if (!document.revisions) document.revisions.emplace();
  if (partial && !history_moved_as_expected(document, *partial)) partial->touched.all = true;
  if (partial) add_touched_by_history(document, partial->touched);
  if (partial && !partial->touched.all) {
    model::Deck& deck = *document.deck;
    RevisionState& state = *document.revisions;
    std::map<std::string, json::Value> old_values;
    std::map<std::string, json::Value> new_values;
    // The touched slides whose values were never made: they are compared as
    // records below rather than made, with the slide as opened.
    std::map<std::string, const model::Slide*> unmade;
    const OpenedSlides* opened = document.openedSlides.get();
    for (const std::string& id : partial->touched.ids) {
      auto cached = document.slideValues->find(id);
      if (cached == document.slideValues->end()) continue;
      const model::Slide* was = cached->second.is_null() && opened != nullptr ? opened->find(id, deck) : nullptr;
      if (was != nullptr) unmade.emplace(id, was);
      else old_values.insert_or_assign(id, std::move(resolved(document, id, cached->second)));
      document.slideValues->erase(cached);
    }
    // The ids after the request: the list from before unless a change may have altered it.
    const std::vector<std::string>& before_ids = partial->slideIds;
    std::vector<std::string> listed_after;
    const bool same_list = !partial->touched.listChanged && before_ids.size() == deck.slides.size();
    if (!same_list) listed_after = slide_ids_of(deck.slides);
    const std::vector<std::string>& after_ids = same_list ? before_ids : listed_after;
    // A slide the deck did not hold before is new whatever the history says; the
    // slides the lists share at their ends were there (the cache holds every one).
    const auto [head, tail] = common_ends(before_ids, after_ids);
    for (size_t i = head; i < after_ids.size() - tail; ++i) {
      const std::string& id = after_ids[i];
      if (document.slideValues->count(id) == 0 && old_values.count(id) == 0) partial->touched.ids.insert(id);
    }
    const IdPositions in_after(after_ids, partial->touched.ids.size());
    std::map<std::string, const model::Slide*> now_slides;
    // Whether the revision inputs of some slides changed, known without their
    // texts: those made from their values before by the request's step, and
    // those whose values before were never made (below).
    std::map<std::string, bool> unmade_changes;
    const AppliedStep step = applied_step(document, *partial);
    for (const std::string& id : partial->touched.ids) {
      in_after.for_each(id, [&](size_t i) {
        auto was = old_values.find(id);
        std::optional<json::Value> stepped =
            was != old_values.end() ? value_after_step(deck.slides[i], was->second, step) : std::nullopt;
        if (stepped) unmade_changes.insert_or_assign(id, !same_revision_input(was->second, *stepped));
#ifdef SLIDES_CHECK_OPENED_SLIDES
        // The checking build makes the value whole as well and compares.
        if (stepped) {
          RevisionState x;
          RevisionState y;
          complete_revision_text(x, id, was->second);
          complete_revision_text(y, id, *stepped);
          if (json::to_compact(*stepped) != json::to_compact(slide_value(deck.slides[i])) ||
              (x.snapshot.slides != y.snapshot.slides) != unmade_changes.at(id)) {
            fatal("значение слайда после шага разошлось со значением");
          }
        }
#endif
        new_values.insert_or_assign(id, stepped ? std::move(*stepped) : slide_value(deck.slides[i]));
        now_slides.insert_or_assign(id, &deck.slides[i]);
      });
    }
    for (const auto& [id, was] : unmade) {
      auto now = new_values.find(id);
      std::optional<BeforeStandIn> made =
          now != new_values.end() ? stand_in_before(*was, *now_slides.at(id), now->second) : std::nullopt;
      if (now == new_values.end()) {
        // Gone from the deck: only its id is asked for.
        old_values.insert_or_assign(id, stand_in(id));
        unmade_changes.emplace(id, true);
        continue;
      }
      if (!made) {
        // Of repeated ids: the value before itself.
        old_values.insert_or_assign(id, slide_value(*was));
        continue;
      }
#ifdef SLIDES_CHECK_OPENED_SLIDES
      check_stand_in(*was, now->second, *made);
#endif
      old_values.insert_or_assign(id, std::move(made->value));
      unmade_changes.emplace(id, made->revision_changed);
    }
    SlideValues before_list{before_ids, std::vector<const json::Value*>(before_ids.size(), nullptr)};
    const IdPositions in_before(before_ids, old_values.size());
    for (const auto& entry : old_values) {
      in_before.for_each(entry.first, [&](size_t i) { before_list.values[i] = &entry.second; });
    }
    SlideValues after_list{after_ids, std::vector<const json::Value*>(after_ids.size(), nullptr)};
    for (const auto& entry : new_values) {
      in_after.for_each(entry.first, [&](size_t i) { after_list.values[i] = &entry.second; });
    }
    // The element ids of each slide the request touched, as the slide holds
    // them now, where the index tells that none stands twice: the report reads
    // them from there rather than out of the slide's value.
    std::vector<KnownElementIds> known_ids;
    if (ElementIndex* index = element_index_of(document)) {
      known_ids.reserve(now_slides.size());
      for (const auto& entry : now_slides) {
        const model::Slide* slide = entry.second;
        const size_t i = static_cast<size_t>(slide - deck.slides.data());
        auto value = new_values.find(entry.first);
        if (i >= after_ids.size() || value == new_values.end() || after_list.values[i] != &value->second ||
            index->has_repeated_ids(*slide)) {
          continue;
        }
        KnownElementIds& known = known_ids.emplace_back();
        known.ids.reserve(slide->elements.size());
        for (const model::Element& element : slide->elements) known.ids.push_back(model::element_id(element));
        known.position = [index, slide](std::string_view id) { return index->find(*slide, id); };
        if (after_list.known.empty()) after_list.known.assign(after_ids.size(), nullptr);
        after_list.known[i] = &known;
      }
    }
    // The revisions before, of every slide when a shared input changes them all, else of the touched ones.
    const bool every_slide = shared_revisions_changed(state, deck);
    json::Object revisions_before =
        every_slide ? revisions_of(state, before_list.ids) : touched_revisions_of(state, old_values);
    note_revisions(document, every_slide ? nullptr : &partial->touched.ids);
    if (every_slide) {
      update_revisions_beside_touched(state, deck, partial->touched.ids, new_values, old_values, unmade_changes);
    } else {
      update_touched_revisions(state, deck, partial->touched.ids, new_values, old_values, unmade_changes);
    }
    json::Object revisions_after =
        every_slide ? revisions_of(state, after_list.ids) : touched_revisions_of(state, new_values);
    json::Object delta;
    for (const auto& [id, value] : revisions_after) {
      const json::Value* was = revisions_before.find(id);
      if (was == nullptr || !(*was == value)) delta.insert_or_assign(id, value);
    }
    // Deck fields that did not change are reported from their revision alone.
    json::Value before_fields;
    json::Value after_fields;
    if (partial->fields.unchanged_in(deck)) {
      before_fields = json::Value(single("rev", json::Value(partial->fields.rev())));
      document.deckFields = partial->fields.fields();
    } else {
      before_fields = partial->fields.value();
      after_fields = deck_fields_value(deck);
      document.deckFields = copy_deck_fields(deck);
    }
    static const json::Object kNone;
    const json::Object* before_object = before_fields.if_object();
    const json::Object* after_object = after_fields.is_null() ? before_object : after_fields.if_object();
    if (auto changed = changed_report(before_object ? *before_object : kNone, after_object ? *after_object : kNone,
                                      before_list, after_list, std::move(delta))) {
      answer.insert_or_assign("changed", std::move(*changed));
    }
    for (auto& [id, value] : new_values) document.slideValues->insert_or_assign(id, std::move(value));
    document.slideIds = same_list ? std::move(partial->slideIds) : std::move(listed_after);
    if (json::Value* value = answer.find("deck")) {
      if (value->is_null()) *value = deck_value_from(document, deck, *document.slideValues);
      add_slide_revisions(state, deck, *value);
    }
  } else {
    document.deckFields.reset();
    if (partial) {
      before = partial_deck_value(document, partial->fields.value(), partial->slideIds, *document.slideValues,
                                  json::Value(revisions_of(*document.revisions, partial->slideIds)));
      // Every slide's revision text before the request, for the update below.
      for (auto& [id, value] : *document.slideValues) complete_revision_text(*document.revisions, id, value);
    }
    // The deck's value after the request, made once where the report or the
    // answer asks for it: the slides' revision texts come from it too.
    json::Value* deck_answer = answer.find("deck");
    std::optional<json::Value> after;
    if (before || (deck_answer != nullptr && deck_answer->is_null())) after = deck_value(document);
    if (op == "deck_new") {
      reset_revisions(*document.revisions, *document.deck);
    } else if (tracked) {
      note_revisions(document, nullptr);
      update_revisions(*document.revisions, *document.deck, after ? &*after : nullptr);
    }
    if (after) {
      add_slide_revisions(*document.revisions, *document.deck, *after);
      if (before) after = json::Value::shared(std::move(*after));
    }
    if (deck_answer != nullptr) {
      if (deck_answer->is_null()) {
        *deck_answer = before ? *after : std::move(*after);
      } else {
        add_slide_revisions(*document.revisions, *document.deck, *deck_answer);
      }
    }
    if (before) {
      if (auto changed = changed_parts_reply(*before, *after)) answer.insert_or_assign("changed", std::move(*changed));
      if (partial) {
        if (!document.slideValues) document.slideValues.emplace();
        fill_slide_values(*document.slideValues, *after);
        document.slideIds = slide_ids_of(document.deck->slides);
      }
    }
  }
  if (check) {
    std::vector<std::string> ids;
    if (const json::Value* changed = answer.find("changed")) {
      if (const json::Value* slides = param(*changed, "slides"); slides && slides->is_array()) {
        for (const auto& s : slides->as_array()) {
          if (const json::Value* id = param(s, "id"); id && id->is_string()) ids.push_back(id->as_string());
        }
      }
      if (const json::Value* elements = param(*changed, "elements"); elements && elements->is_array()) {
        for (const auto& e : elements->as_array()) {
          if (const json::Value* id = param(e, "slideId"); id && id->is_string()) ids.push_back(id->as_string());
        }
      }
    }
    std::vector<json::Value> selected;
    for (const model::Slide& slide : document.deck->slides) {
      if (std::find(ids.begin(), ids.end(), slide.id) != ids.end()) selected.push_back(model::to_json(slide));
    }
    json::Array quality;
    for (std::string& text : quality_report(selected, static_cast<double>(document.deck->pageSize.width),
                                            static_cast<double>(document.deck->pageSize.height))) {
      quality.emplace_back(std::move(text));
    }
    answer.insert_or_assign("quality", json::Value(std::move(quality)));
  }
  return answer;
}

// ---- history batches -----------------------------------------------------------------

namespace {

constexpr std::string_view kStepsReason = "steps must be a non-empty array of { op, params }";

// What a step's answer leaves out inside a batch: the lists that restate a
// whole collection as the step left it (every slide id, the sections, the
// layout ids, the ids of every element of a slide, a slide's comments or
// animations, the whole deck). Each step would add one more copy of a
// collection that the steps themselves make grow, and the batch's answer would
// grow with the square of its steps; its "changed" reports each collection
// once, as the whole batch left it.
struct RestatedLists {
  std::string_view op;
  std::string_view keys[2];
};
constexpr RestatedLists kRestatedLists[] = {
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

void leave_out_restated_lists(std::string_view op, json::Object& answer) {
  for (const RestatedLists& row : kRestatedLists) {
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

}  // namespace

namespace {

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
    auto flags = op != nullptr && op->is_string() ? lookup(document, op->as_string()) : std::nullopt;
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
      leave_out_restated_lists(op, step_answer);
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

DocResult<json::Object> preview_history_batch(CoreDocument& document, const json::Value& params) {
  auto result = apply_to_copy(document, "history_batch", params);
  if (!result.ok()) return result;
  json::Object answer = std::move(result).value();
  if (auto changed = answer.take("changed")) answer.insert_or_assign("proposed", std::move(*changed));
  answer.insert_or_assign("rev", json::Value(document.deck ? document.deck->rev : uint64_t{0}));
  answer.insert_or_assign("history", history_state_object(document));
  answer.insert_or_assign("preview", json::Value(true));
  return answer;
}

}  // namespace slides::document
