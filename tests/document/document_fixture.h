// Shared helpers of the core document tests: a catalogue of the operations the
// tests use, and requests written and answered as compact JSON text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/format.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "document/core_document.h"
#include "document/request.h"
#include "model/json_write.h"

namespace slides::document::testing {

inline std::optional<OperationFlags> test_catalogue(std::string_view name) {
  struct Row {
    std::string_view name;
    bool writes;
    bool batchable;
  };
  static constexpr Row kRows[] = {
      {"deck_new", true, false},      {"deck_open", true, false},      {"deck_snapshot", false, false},
      {"slide_add", true, true},      {"slide_remove", true, true},    {"element_update", true, true},
      {"history_undo", true, false},  {"history_redo", true, false},   {"history_batch", true, false},
      {"history_state", false, false}, {"notes_get", false, false},    {"notes_set", true, true},
      {"layout_list", false, false},  {"master_list", false, false},   {"theme_list", false, false},
      {"text_splice", true, true},    {"animation_list", false, false}, {"media_get", false, false},
      {"media_size", false, false},   {"macro_list", false, false},    {"macro_run", true, false},
      {"deck_save", false, false},
      {"slide_hide", true, true},     {"slide_reset", true, true},     {"section_add", true, true},
      {"section_move", true, true},   {"element_group", true, true},   {"element_ungroup", true, true},
      {"element_insert", true, true}, {"elements_update", true, true}, {"element_remove", true, true},
      {"elements_remove", true, true}, {"element_paste", true, true},  {"element_arrange", true, true},
      {"element_alt_text", true, true}, {"element_visibility", true, true}, {"element_lock", true, true},
      {"slide_duplicate", true, true}, {"slide_reorder", true, true},  {"slide_paste", true, true},
      {"slide_advance", true, true},  {"show_settings", true, true},   {"text_body_set", true, true},
      {"shape_fill_alpha", true, true}, {"shape_line_alpha", true, true}, {"shape_gradient_fill", true, true},
      {"shape_gradient_line", true, true}, {"shape_style", true, true}, {"shape_geometry", true, true},
      {"text_outline", true, true},   {"text_effects", true, true},    {"text_gradient_fill", true, true},
      {"text_format", true, true},    {"paragraph_format", true, true}, {"field_insert", true, true},
      // Deck-wide looks.
      {"theme_apply", true, true},    {"theme_colors", true, true},    {"theme_fonts", true, true},
      {"theme_variant_apply", true, true}, {"fonts_replace", true, true}, {"background_apply", true, true},
      {"slide_apply_layout", true, true}, {"slide_set_background", true, true},
      {"slide_background_gradient", true, true}, {"slide_background_alpha", true, true},
      {"slide_background_picture", true, true}, {"slide_hide_master_shapes", true, true},
      {"layout_insert", true, true},  {"layout_remove", true, true},   {"layout_rename", true, true},
      {"layout_duplicate", true, true}, {"placeholder_insert", true, true}, {"placeholder_remove", true, true},
      {"placeholder_update", true, true}, {"notes_master_edit", true, true}, {"handout_master_edit", true, true},
      {"master_preserve", true, true}, {"header_footer_set", true, true}, {"header_footer_notes", true, true},
      {"page_size_set", true, true},  {"page_orientation_set", true, true}, {"document_protect", true, true},
      {"slide_number_start", true, true}, {"element_decorative", true, true}, {"section_rename", true, true},
      {"section_remove", true, true}, {"custom_shows_set", true, true}, {"transition_set", true, true},
      {"transition_options", true, true}, {"transition_duration", true, true}, {"transition_sound", true, true},
      {"transition_apply_all", true, true}, {"animation_add", true, true}, {"animation_remove", true, true},
      {"animation_start", true, true}, {"animation_duration", true, true}, {"animation_reorder", true, true},
      {"animation_options", true, true}, {"animation_trigger", true, true},
  };
  for (const Row& row : kRows) {
    if (row.name == name) return OperationFlags{row.writes, row.batchable};
  }
  return std::nullopt;
}

inline json::Value parse(std::string_view text) {
  auto value = json::parse(text);
  if (!value.ok()) ADD_FAILURE() << "bad JSON in test: " << text;
  return value.ok() ? value.value() : json::Value(nullptr);
}

// The answer as compact JSON, or "code: reason" (with " @step" for a batch step).
inline std::string run(CoreDocument& document, std::string_view op, std::string_view params = "{}") {
  auto answer = apply_request(document, op, parse(params));
  if (!answer.ok()) {
    const DocumentError& e = answer.error();
    std::string out = fill("{}: {}", e.code, e.reason);
    if (e.step) out += fill(" @{}", *e.step);
    return out;
  }
  return json::to_compact(json::Value(answer.value()));
}

inline json::Value run_value(CoreDocument& document, std::string_view op, std::string_view params = "{}") {
  auto answer = apply_request(document, op, parse(params));
  if (!answer.ok()) {
    ADD_FAILURE() << op << " refused: " << answer.error().reason;
    return nullptr;
  }
  return json::Value(answer.value());
}

// A session document with a fresh deck: "deck1" with the slide "slide2".
inline CoreDocument new_deck_document() {
  CoreDocument document = empty_document(test_catalogue);
  run_value(document, "deck_new");
  return document;
}

// The deck as it stands with none of what the reader worked out of its
// masters' and layouts' parts: the records a test edits by hand are then what
// their looks are walked from.
inline void drop_reader_looks(model::Deck& deck) {
  const auto drop = [](std::vector<model::Placeholder>& placeholders) {
    for (model::Placeholder& placeholder : placeholders) {
      placeholder.provenance->passedOn.reset();
      placeholder.provenance->passedOnAs = {};
    }
  };
  for (model::Master& master : deck.masters) {
    drop(master.placeholders);
    master.provenance->textStyleLooks = {};
  }
  for (model::Layout& layout : deck.layouts) drop(layout.placeholders);
}

inline std::string compact(const json::Value* value) { return value ? json::to_compact(*value) : "<missing>"; }

// Runs as their compact JSON, to compare whole lists of runs in one line.
inline std::string runs_json(const std::vector<model::TextRun>& runs) {
  return json::to_compact(model::to_json(runs));
}

// A fresh deck of `count` slides: slide2 on the title layout, then slide3 and on
// from slide_add; the history starts empty.
inline CoreDocument slides_document(int count) {
  CoreDocument document = new_deck_document();
  for (int i = 1; i < count; ++i) run_value(document, "slide_add");
  document.undo.clear();
  return document;
}

// The sections as "id name:slide,slide, " text.
inline std::string sections_text(const model::Deck& deck) {
  std::string out;
  for (const auto& section : deck.sections) {
    out += section.id + " " + section.name + ":";
    for (const auto& id : section.slideIds) out += id + ",";
    out += " ";
  }
  return out;
}

}  // namespace slides::document::testing
