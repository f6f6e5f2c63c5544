// The deck's JSON doors: the model form of a deck and its records (a value
// tree, keys in byte order), the deck read back from it, and the load report
// that the snapshot command prints (keys in declaration order).
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// A deck from its JSON value (object or array form), on the value road.
Result<Deck, ReadError> deck_from_json_value(const json::Value& value);

// The member `key` of an object; a missing member is a broken invariant
// (the callers hand in values they made themselves).
const json::Value& json_object_index(const json::Value& object, std::string_view key);

// One note of a package read: where, what kind, what name.
struct LoadNote {
  std::string location;
  std::string kind;
  std::string name;
  bool operator==(const LoadNote&) const = default;
};
inline auto describe(Tag<LoadNote>) {
  return record<LoadNote>("LoadNote", field("location", &LoadNote::location), field("kind", &LoadNote::kind),
                          field("name", &LoadNote::name));
}

// The load report: {"deck", "skipped", "approximated", "parts"} in that order,
// every record with its keys in declaration order, two-space indentation, no
// final line feed.
std::string print_load_report(const Deck& deck, const std::vector<LoadNote>& skipped,
                              const std::vector<LoadNote>& approximated, const std::vector<std::string>& parts);

// The lists of the save report, as value trees.
json::Value part_names_to_value(const std::vector<std::string>& parts);
json::Value load_notes_to_value(const std::vector<LoadNote>& notes);

}  // namespace slides::model
