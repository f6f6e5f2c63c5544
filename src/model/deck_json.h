// The deck's JSON doors: the model form of a deck and its records (a value
// tree, keys in byte order) and the deck read back from it.
#pragma once

#include <string>
#include <string_view>

#include "base/json/value.h"
#include "base/result.h"
#include "model/deck.h"
#include "model/json_read.h"

namespace slides::model {

json::Value serialize_deck(const Deck& deck);
json::Value serialize_slide(const Slide& slide);
json::Value serialize_layout(const Layout& layout);
json::Value serialize_master(const Master& master);
json::Value serialize_theme(const Theme& theme);
json::Value serialize_comment(const Comment& comment);
json::Value serialize_media_link(const MediaLink& link);
json::Value serialize_animations(const std::vector<Animation>& animations);

// A deck from its JSON value (object or array form), on the value road.
Result<Deck, ReadError> deck_from_json_value(const json::Value& value);

// The member `key` of an object; a missing member is a broken invariant
// (the callers hand in values they made themselves).
const json::Value& json_object_index(const json::Value& object, std::string_view key);

}  // namespace slides::model
