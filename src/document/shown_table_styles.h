// The table styles the session shows: those the deck defines, and after them
// the built-in styles its tables name that it does not define, as a save gives
// them to the package and a read of the saved package gives them back.
#pragma once

#include <vector>

#include "base/json/value.h"
#include "model/deck.h"
#include "model/theme.h"

namespace slides::document {

struct CoreDocument;

// The theme and colour map a deck's table styles are read under: the first
// master's, as a package read resolves them.
struct TableStylesLook {
  model::Theme theme;
  model::ColorMapping mapping;
};
TableStylesLook table_styles_look(const model::Deck& deck);

// Which of the document's tables it holds as the package it was opened from
// held them (by their part's id and their own, naming the same style); none
// for a document opened from no package, whose every table an edit made.
model::TableAsRead tables_as_opened(const CoreDocument& document);

// The built-in styles a table of the deck names and the deck does not
// define, in their catalogue order, as a read of the saved package gives them:
// those of the tables an edit made or restyled (every table but those
// `as_read` takes for ones the package held).
std::vector<model::TableStyle> table_styles_a_save_adds(const model::Deck& deck, const model::TableAsRead& as_read);

// The document's deck in its JSON form with those styles shown after its own.
json::Value deck_shown_value(const CoreDocument& document);
json::Value deck_shown_value(const model::Deck& deck, const model::TableAsRead& as_read);
// Adds them to a JSON form of the deck (`value`) made without them.
void show_table_styles_a_save_adds(const model::Deck& deck, const model::TableAsRead& as_read, json::Value& value);

}  // namespace slides::document
