// Helpers of the tests of the comment, media, picture, table and graphic-frame
// operations: their catalogue rows, a fresh deck with chosen elements, and
// requests that check undo and redo after every change they make.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/base64.h"
#include "document_fixture.h"
#include "model/element.h"

namespace slides::document::testing {

inline std::optional<OperationFlags> edit_catalogue(std::string_view name) {
  static constexpr std::string_view kWriting[] = {
      "comment_add",         "comment_reply",        "comment_edit",       "comment_delete",
      "comment_resolve",     "comments_clear",       "picture_insert",     "picture_crop",
      "picture_transparency", "shape_picture_fill",  "media_insert",       "media_trim",
      "media_start",         "media_options",        "media_captions",     "media_bookmark_add",
      "media_bookmark_remove", "table_insert",       "chart_insert",       "smartart_insert",
      "smartart_convert",    "equation_insert",      "table_row_insert",   "table_column_insert",
      "table_style_options", "table_cell_format",    "table_text_format",  "table_cell_size",
      "table_distribute",    "table_cells_merge",    "table_cell_split",
  };
  for (std::string_view op : kWriting) {
    if (op == name) return OperationFlags{true, true};
  }
  return test_catalogue(name);
}

// A new deck ("deck1", one slide "slide2" on the title layout, a 12192000 x
// 6858000 page) with the elements appended to slide2, opened afresh.
inline CoreDocument edit_document(std::vector<model::Element> elements = {}) {
  CoreDocument made = new_deck_document();
  model::Deck deck = *made.deck;
  deck.rev = 0;
  for (model::Element& element : elements) deck.slides[0].elements.push_back(std::move(element));
  return open_document(std::move(deck), edit_catalogue);
}

// The deck with its revision left out, for comparing states.
inline model::Deck without_rev(model::Deck deck) {
  deck.rev = 0;
  return deck;
}

// Runs the request; after a change, one undo must give back the deck as it was
// and one redo the deck as the request left it. The answer's `key` member as
// compact JSON ("" for the whole answer), or "code: reason".
inline std::string probe(CoreDocument& document, std::string_view op, std::string_view params,
                         std::string_view key = "") {
  const model::Deck before = without_rev(*document.deck);
  const uint64_t rev = document.deck->rev;
  auto answer = apply_request(document, op, parse(params));
  if (!answer.ok()) {
    EXPECT_EQ(without_rev(*document.deck), before) << op << " refused but changed the deck";
    EXPECT_EQ(document.deck->rev, rev) << op;
    return fill("{}: {}", answer.error().code, answer.error().reason);
  }
  if (document.deck->rev != rev) {
    EXPECT_EQ(document.deck->rev, rev + 1) << op;
    const model::Deck after = without_rev(*document.deck);
    EXPECT_TRUE(apply_request(document, "history_undo", parse("{}")).ok()) << op;
    EXPECT_EQ(without_rev(*document.deck), before) << op << " " << params << ": undo";
    EXPECT_TRUE(apply_request(document, "history_redo", parse("{}")).ok()) << op;
    EXPECT_EQ(without_rev(*document.deck), after) << op << " " << params << ": redo";
  }
  if (key.empty()) return json::to_compact(json::Value(answer.value()));
  const json::Value* value = answer.value().find(key);
  return value != nullptr ? json::to_compact(*value) : std::string("<no ") + std::string(key) + ">";
}

inline std::string b64(std::string_view bytes) { return base64::encode(bytes); }

inline model::Element text_box(std::string id, std::string text, model::Transform box = {1000, 2000, 3000000, 1000000, 0},
                               std::optional<model::PlaceholderKind> placeholder = std::nullopt) {
  model::TextElement element;
  element.id = std::move(id);
  element.text = std::move(text);
  element.transform = box;
  element.placeholder = placeholder;
  return element;
}

inline model::Element shape(std::string id, std::string text = "") {
  model::ShapeElement element;
  element.id = std::move(id);
  element.preset = "rect";
  element.text = std::move(text);
  element.transform = model::Transform{100, 200, 3000000, 2000000, 0};
  return element;
}

inline model::Element picture(std::string id, std::optional<model::MediaLink> media = std::nullopt) {
  model::PictureElement element;
  element.id = std::move(id);
  element.mediaId = "/ppt/media/image1.png";
  element.transform = model::Transform{0, 0, 1000000, 1000000, 0};
  element.media = std::move(media);
  return element;
}

inline model::MediaLink video_link(std::string media_id = "/ppt/media/media1.mp4") {
  model::MediaLink link;
  link.kind = "video";
  link.mediaId = std::move(media_id);
  return link;
}

}  // namespace slides::document::testing
