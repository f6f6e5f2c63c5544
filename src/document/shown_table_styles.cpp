/*
 * Finds the built-in table styles that a deck's tables name but the deck lacks, and appends them
 * to the deck's JSON form. The document's opened slides give a test for tables still held as read,
 * which the catalogue look-up takes along with the deck. The styles left over are written as
 * markup and read back under the first master's theme and colour map. The deck itself stays
 * unchanged; only the JSON value grows.
 */
#include "document/shown_table_styles.h"

#include <algorithm>
#include <string>
#include <utility>

#include "catalogue/color_maps.h"
#include "document/core_document.h"
#include "document/opened_slides.h"
#include "document/placeholder_ink.h"
#include "model/builtin_table_styles.h"
#include "model/deck_lookups.h"
#include "model/json_write.h"
#include "pptx/markup/table_style_markup.h"
#include "pptx/read/style_sources.h"

namespace slides::document {

TableStylesLook table_styles_look(const model::Deck& deck) {
  const model::Master* first = deck.masters.empty() ? nullptr : &deck.masters.front();
  return {model::theme_of(deck, first), master_color_map(deck, first)};
}

model::TableAsRead tables_as_opened(const CoreDocument& document) {
  const OpenedSlides* opened = document.openedSlides.get();
  if (opened == nullptr || !document.deck) return {};
  // The function returned holds a pointer to the opened slides and a reference to the deck, so it
  // must not be called once the document has dropped or replaced either.
  return
      [opened, &deck = *document.deck](model::TableOwner owner, std::string_view id, const model::TableElement& table) {
        // Only tables on slides have an opened slide to look up; for other owners the check gets
        // null.
        const model::Slide* slide = owner == model::TableOwner::Slide ? opened->find(id, deck) : nullptr;
        return model::holds_table_as_read(opened->drawn_with(), slide, owner, id, table);
      };
}

std::vector<model::TableStyle> table_styles_a_save_adds(const model::Deck& deck, const model::TableAsRead& as_read) {
  std::vector<const model::BuiltinTableStyle*> missing = model::builtin_table_styles_named(deck, as_read);
  // A definition in the deck wins over the built-in one with the same id, so no id is listed
  // twice.
  std::erase_if(missing, [&deck](const model::BuiltinTableStyle* style) {
    return std::any_of(deck.tableStyles.begin(), deck.tableStyles.end(),
                       [style](const model::TableStyle& defined) { return defined.id == style->id; });
  });
  if (missing.empty()) return {};
  const TableStylesLook look = table_styles_look(deck);
  return pptx::table_styles_under(pptx::markup::builtin_table_styles_part(missing), pptx::style_theme_of(look.theme),
                                  look.mapping);
}

void show_table_styles_a_save_adds(const model::Deck& deck, const model::TableAsRead& as_read, json::Value& value) {
  json::Object* object = value.if_object();
  if (object == nullptr) return;
  std::vector<model::TableStyle> added = table_styles_a_save_adds(deck, as_read);
  if (added.empty()) return;
  // Appending keeps the deck's own styles first; a missing or non-array entry is replaced by a new
  // list below.
  if (json::Value* shown = object->find("tableStyles"); shown != nullptr && shown->is_array()) {
    for (const model::TableStyle& style : added) shown->as_array().push_back(model::to_json(style));
    return;
  }
  json::Array list;
  for (const model::TableStyle& style : added) list.push_back(model::to_json(style));
  object->insert_or_assign("tableStyles", json::Value(std::move(list)));
}

json::Value deck_shown_value(const model::Deck& deck, const model::TableAsRead& as_read) {
  json::Value value = model::to_json(deck);
  show_table_styles_a_save_adds(deck, as_read, value);
  return value;
}

json::Value deck_shown_value(const CoreDocument& document) {
  return deck_shown_value(open_deck(document), tables_as_opened(document));
}

}  // namespace slides::document
