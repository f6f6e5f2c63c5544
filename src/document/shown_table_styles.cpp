#include "document/shown_table_styles.h"

#include <algorithm>
#include <string>
#include <utility>

#include "catalogue/color_maps.h"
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

std::vector<model::TableStyle> table_styles_a_save_adds(const model::Deck& deck) {
  std::vector<const model::BuiltinTableStyle*> missing = model::builtin_table_styles_named(deck);
  std::erase_if(missing, [&deck](const model::BuiltinTableStyle* style) {
    return std::any_of(deck.tableStyles.begin(), deck.tableStyles.end(),
                       [style](const model::TableStyle& defined) { return defined.id == style->id; });
  });
  if (missing.empty()) return {};
  const TableStylesLook look = table_styles_look(deck);
  return pptx::table_styles_under(pptx::markup::builtin_table_styles_part(missing), pptx::style_theme_of(look.theme),
                                  look.mapping);
}

void show_table_styles_a_save_adds(const model::Deck& deck, json::Value& value) {
  json::Object* object = value.if_object();
  if (object == nullptr) return;
  std::vector<model::TableStyle> added = table_styles_a_save_adds(deck);
  if (added.empty()) return;
  if (json::Value* shown = object->find("tableStyles"); shown != nullptr && shown->is_array()) {
    for (const model::TableStyle& style : added) shown->as_array().push_back(model::to_json(style));
    return;
  }
  json::Array list;
  for (const model::TableStyle& style : added) list.push_back(model::to_json(style));
  object->insert_or_assign("tableStyles", json::Value(std::move(list)));
}

json::Value deck_shown_value(const model::Deck& deck) {
  json::Value value = model::to_json(deck);
  show_table_styles_a_save_adds(deck, value);
  return value;
}

void add_table_styles_a_save_adds(model::Deck& deck) {
  for (model::TableStyle& style : table_styles_a_save_adds(deck)) deck.tableStyles.push_back(std::move(style));
}

}  // namespace slides::document
