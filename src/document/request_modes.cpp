/*
 * Reads the flags that steer deck_new and history_batch before dispatch, and carries out what they
 * ask. apply_request reads them first; a preview then goes through preview_request to a clone of
 * the document, on which apply_request runs again without the flag. The quality report is added at
 * the end of a checked request, from the slides its answer names.
 */
#include "document/request_modes.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "document/history.h"
#include "document/operations.h"
#include "document/request.h"
#include "document/shared.h"
#include "model/json_write.h"

namespace slides::document {

namespace {

// What deck_new and history_batch are asked to do besides running: only
// preview the result, and (the batch) check it first.
struct RequestModes {
  Param preview;
  Param check;
};
// The names given here are the JSON keys that read_params looks up and that request_mode_keys
// compares with "check".
inline auto describe(model::Tag<RequestModes>) {
  return model::record<RequestModes>("RequestModes", model::field("preview", &RequestModes::preview),
                                     model::field("check", &RequestModes::check));
}

// A flag given as a boolean, false when absent.
DocResult<bool> flag_of(const Param& param, std::string_view name) {
  // Nothing is converted: a number 1 or a text "true" is refused like any other value that is not
  // a boolean.
  if (!param) return false;
  if (!param->is_bool()) return err(document_error("invalid-params", std::string(name) + " must be a boolean"));
  return param->as_bool();
}

// The request run without its "preview" flag on a copy of the document, the
// document left as it was.
DocResult<json::Object> apply_to_copy(const CoreDocument& document, std::string_view op, const json::Value& params) {
  json::Value copy = params;
  // With the key left in, the nested apply_request would preview again and clone without end.
  // "check" stays, so a previewed batch still gets its quality report.
  if (json::Object* object = copy.if_object()) object->erase("preview");
  CoreDocument scratch = clone_document(document);
  return apply_request(scratch, op, copy);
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
    // deck_new gets "preview" alone, history_batch both keys.
    if (key.key != "check" || op == "history_batch") keys.push_back(std::move(key));
  }
  return keys;
}

DocResult<RequestModeFlags> read_request_modes(std::string_view op, const json::Value& params) {
  RequestModeFlags flags;
  // Other operations leave with both flags false and their params unread, so a "check" or
  // "preview" of their own is not taken for a mode.
  if (op != "deck_new" && op != "history_batch") return flags;
  auto modes = read_params<RequestModes>(params);
  if (!modes.ok()) return err(std::move(modes).error());
  // For deck_new a "check" is not looked at and the flag stays false. In a batch it is tested
  // before "preview", so its error is the one reported when both are wrong.
  if (op == "history_batch") {
    auto checked = flag_of(modes.value().check, "check");
    if (!checked.ok()) return err(std::move(checked).error());
    flags.check = checked.value();
  }
  auto preview = flag_of(modes.value().preview, "preview");
  if (!preview.ok()) return err(std::move(preview).error());
  flags.preview = preview.value();
  return flags;
}

DocResult<json::Object> preview_request(CoreDocument& document, std::string_view op, const json::Value& params) {
  // Whatever is not deck_new is taken for a batch, which holds because read_request_modes sets the
  // preview flag for these two operations only.
  return op == "deck_new" ? preview_new_deck(document, params) : preview_history_batch(document, params);
}

DocResult<json::Object> preview_history_batch(CoreDocument& document, const json::Value& params) {
  auto result = apply_to_copy(document, "history_batch", params);
  if (!result.ok()) return result;
  json::Object answer = std::move(result).value();
  if (auto changed = answer.take("changed")) answer.insert_or_assign("proposed", std::move(*changed));
  // The clone's revision and history describe a state that is thrown away, so the open document's
  // own replace them: a batch previewed at rev 7 answers 7, and 0 stands for no deck.
  answer.insert_or_assign("rev", json::Value(document.deck ? document.deck->rev : uint64_t{0}));
  answer.insert_or_assign("history", history_state_object(document));
  answer.insert_or_assign("preview", json::Value(true));
  return answer;
}

// Needs a deck, which apply_request has made sure of by returning early without one, and an answer
// whose "changed" is already filled in. In a preview it runs on the clone's answer, before
// "changed" is renamed to "proposed".
void add_quality_report(const CoreDocument& document, json::Object& answer) {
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
  // Walking the deck rather than the ids gives each slide once and in deck order, and passes over
  // ids of slides no longer there: ids s2, s1, s2 select s1, then s2.
  for (const model::Slide& slide : document.deck->slides) {
    if (std::find(ids.begin(), ids.end(), slide.id) != ids.end()) selected.push_back(model::to_json(slide));
  }
  json::Array quality;
  for (std::string& text : quality_report(selected, static_cast<double>(document.deck->pageSize.width),
                                          static_cast<double>(document.deck->pageSize.height))) {
    quality.emplace_back(std::move(text));
  }
  // The key is written even when there are no warnings, as an empty list.
  answer.insert_or_assign("quality", json::Value(std::move(quality)));
}

}  // namespace slides::document
