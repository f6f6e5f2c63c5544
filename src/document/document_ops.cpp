// The operations of the document family: the read-only answers (the deck,
// the history, a slide's notes and animations, the layouts, masters and
// themes, a media item and its size), deck_save (refused: the core document
// holds no source package), undo, redo and history_batch, and the family's
// rows in the operation table, deck_new, notes_set and slide_add among them.
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/fatal.h"
#include "base/format.h"
#include "catalogue/builtin_themes.h"
#include "catalogue/theme_catalogue.h"
#include "document/history.h"
#include "document/media_store.h"
#include "document/operations.h"
#include "document/request.h"
#include "document/shared.h"
#include "document/shown_table_styles.h"
#include "model/json_write.h"

namespace slides::document {

namespace {

// An object of one member.
json::Object single(std::string key, json::Value value) {
  // The key and the value are taken by value and moved in, so a caller can hand over a whole
  // serialised deck without a second copy being made here.
  json::Object out;
  out.insert_or_assign(std::move(key), std::move(value));
  return out;
}

// The parameter of notes_get and animation_list. The id is not checked at this level: what given()
// yields goes straight to the slide lookup in read_only_slide_answer, whose failure becomes the
// refusal.
struct SlideIdParams {
  Param slideId;
};
inline auto describe(model::Tag<SlideIdParams>) {
  return model::record<SlideIdParams>("SlideIdParams", model::field("slideId", &SlideIdParams::slideId));
}

// The parameter of media_get and media_size. Its type is checked in media_answer, so both
// operations refuse a missing or non-string id with the same words.
struct MediaIdParams {
  Param mediaId;
};
inline auto describe(model::Tag<MediaIdParams>) {
  return model::record<MediaIdParams>("MediaIdParams", model::field("mediaId", &MediaIdParams::mediaId));
}

// The steps stay an unread JSON value here; run_history_batch receives them as they came.
struct HistoryBatchParams {
  Param steps;
};
inline auto describe(model::Tag<HistoryBatchParams>) {
  return model::record<HistoryBatchParams>("HistoryBatchParams", model::field("steps", &HistoryBatchParams::steps));
}

// Answers both media operations, so that they share the checks and the lookup and differ only in
// what they say of the bytes: with size set the answer holds the natural size, otherwise the
// content type and the base64 text. The document is only read, and the reply carries the deck's
// current rev.
DocResult<json::Object> media_answer(CoreDocument& document, const json::Value* media_id, bool size) {
  const model::Deck& deck = open_deck(document);
  if (media_id == nullptr || !media_id->is_string()) {
    return err(document_error("invalid-params", "mediaId must be a string"));
  }
  // A pass over the media list in its order; the first item of that id answers, and a later one
  // with the same id would not be reached.
  for (const MediaItem& item : document.media) {
    if (item.id != media_id->as_string()) continue;
    json::Object answer;
    static const std::string kEmpty;
    // An item may stand in the list without bytes. It is then treated as an empty string rather
    // than as missing: media_get answers with its content type and an empty data text, not with
    // media-not-found. The static string gives the reference something that outlives the
    // expression and spares a copy of the bytes.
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

// Answers notes_get and animation_list: notes chooses which of the two members the reply holds.
// Both find the slide in the same way and refuse an unknown one with slide-not-found, quoting the
// value as it was given.
DocResult<json::Object> read_only_slide_answer(CoreDocument& document, const json::Value* slide_id, bool notes) {
  const model::Deck& deck = open_deck(document);
  // The index must be tested before it is used on deck.slides; the lookup yields none when no
  // slide answers to the value.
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

// The deck is shown through deck_shown_value, which takes the whole document and not just the
// deck, so this answer need not equal a plain to_json of the deck.
DocResult<json::Object> handle_deck_snapshot(CoreDocument& document, const NoParams&) {
  const model::Deck& deck = open_deck(document);
  return reply_with_rev(deck.rev, single("deck", deck_shown_value(document)));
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

// The deck's own theme comes first, then one theme for each design of the catalogue in catalogue
// order: with 10 designs the list holds 11 themes. Nothing is merged, so a theme that also stands
// in the catalogue is listed twice.
DocResult<json::Object> handle_theme_list(CoreDocument& document, const NoParams&) {
  const model::Deck& deck = open_deck(document);
  std::vector<model::Theme> themes{deck.theme};
  for (const auto& design : catalogue::theme_design_catalogue()) {
    auto theme = catalogue::build_theme_variant(design, 1);
    // Variant 1 is the theme itself, so a design without it means a broken catalogue and not a bad
    // request; that is why this is fatal and not a refusal. The next line takes the value out
    // without a further test.
    if (!theme) fatal("вариант 1 — сама тема, он есть у каждой темы каталога");
    themes.push_back(std::move(*theme));
  }
  return reply_with_rev(deck.rev, single("themes", model::to_json(themes)));
}

// The core document holds no source package; the session saves the decks it opened.
DocResult<json::Object> handle_deck_save(CoreDocument&, const NoParams&) {
  return err(document_error("save-no-source", "the document holds no source package to write pptx over"));
}

// Undo and redo share undo_redo; the flag is true for undo and false for redo.
DocResult<json::Object> handle_history_undo(CoreDocument& document, const NoParams&) {
  return undo_redo(document, true);
}

DocResult<json::Object> handle_history_redo(CoreDocument& document, const NoParams&) {
  return undo_redo(document, false);
}

// The steps pass on unchecked, so their shape is for run_history_batch to judge.
DocResult<json::Object> handle_history_batch(CoreDocument& document, const HistoryBatchParams& params) {
  return run_history_batch(document, given(params.steps));
}

}  // namespace

// Ties each operation name to its handler, which is a template argument and so fixed at compile
// time. The names are what requests are matched by: renaming one changes the interface, not just
// this table.
void register_document_ops(OperationTable& table) {
  // The one row added through add_without_deck, since deck_new has to work on a document that has
  // no deck yet. The other handlers here start from an open deck.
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

}  // namespace slides::document
