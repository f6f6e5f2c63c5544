#include "model/deck_json.h"

#include "base/fatal.h"
#include "base/json/write.h"
#include "model/json_write.h"

namespace slides::model {

json::Value serialize_deck(const Deck& deck) { return to_json(deck); }
json::Value serialize_slide(const Slide& slide) { return to_json(slide); }
json::Value serialize_layout(const Layout& layout) { return to_json(layout); }
json::Value serialize_master(const Master& master) { return to_json(master); }
json::Value serialize_theme(const Theme& theme) { return to_json(theme); }
json::Value serialize_comment(const Comment& comment) { return to_json(comment); }

Result<Deck, ReadError> deck_from_json_value(const json::Value& value) {
  return from_json<Deck>(value, Road::Value);
}

const json::Value& json_object_index(const json::Value& object, std::string_view key) {
  const json::Value* v = object.get(key);
  if (!v) fatal("no entry found for key");
  return *v;
}

std::string print_load_report(const Deck& deck, const std::vector<LoadNote>& skipped,
                              const std::vector<LoadNote>& approximated, const std::vector<std::string>& parts) {
  json::Writer w(json::Writer::Style::Pretty);
  w.begin_object();
  w.key("deck");
  write_json(w, deck);
  w.key("skipped");
  write_json(w, skipped);
  w.key("approximated");
  write_json(w, approximated);
  w.key("parts");
  write_json(w, parts);
  w.end_object();
  return w.take();
}

json::Value part_names_to_value(const std::vector<std::string>& parts) { return to_json(parts); }

json::Value load_notes_to_value(const std::vector<LoadNote>& notes) { return to_json(notes); }

}  // namespace slides::model
