// The table styles the session shows: those the deck defines, and after them
// the built-in styles its tables name that it does not define, as a save gives
// them to the package and a read of the saved package gives them back.
#pragma once

#include <vector>

#include "base/json/value.h"
#include "model/deck.h"
#include "model/theme.h"

namespace slides::document {

// The theme and colour map a deck's table styles are read under: the first
// master's, as a package read resolves them.
struct TableStylesLook {
  model::Theme theme;
  model::ColorMapping mapping;
};
TableStylesLook table_styles_look(const model::Deck& deck);

// The built-in styles a table of the deck names and the deck does not
// define, in their catalogue order, as a read of the saved package gives them.
std::vector<model::TableStyle> table_styles_a_save_adds(const model::Deck& deck);

// The deck's JSON form with those styles shown after its own.
json::Value deck_shown_value(const model::Deck& deck);
// Adds them to a JSON form of the deck (`value`) made without them.
void show_table_styles_a_save_adds(const model::Deck& deck, json::Value& value);
// Adds them to the deck's own styles, for a deck only shown.
void add_table_styles_a_save_adds(model::Deck& deck);

}  // namespace slides::document
