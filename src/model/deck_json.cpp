/*
 * Converts deck records to JSON values through to_json, and reads a whole deck back through
 * from_json, which hands back either the Deck or a ReadError.
 */
#include "model/deck_json.h"

#include "base/fatal.h"
#include "model/json_write.h"

namespace slides::model {

json::Value serialize_deck(const Deck& deck) { return to_json(deck); }
json::Value serialize_slide(const Slide& slide) { return to_json(slide); }
json::Value serialize_layout(const Layout& layout) { return to_json(layout); }
json::Value serialize_master(const Master& master) { return to_json(master); }
json::Value serialize_theme(const Theme& theme) { return to_json(theme); }
json::Value serialize_comment(const Comment& comment) { return to_json(comment); }
json::Value serialize_media_link(const MediaLink& link) { return to_json(link); }
json::Value serialize_animations(const std::vector<Animation>& animations) { return to_json(animations); }

Result<Deck, ReadError> deck_from_json_value(const json::Value& value) {
  return from_json<Deck>(value, Road::Value);
}

// For keys the caller knows to be there: a missing one ends in fatal instead of a null to test.
// The reference is to the value get found, not to a copy.
const json::Value& json_object_index(const json::Value& object, std::string_view key) {
  const json::Value* v = object.get(key);
  if (!v) fatal("no entry found for key");
  return *v;
}

}  // namespace slides::model
