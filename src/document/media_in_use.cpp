#include "document/media_in_use.h"

#include <set>
#include <string>
#include <string_view>

#include "model/deck_json.h"

namespace slides::document {

namespace {

void collect_media_names(const json::Value& value, std::set<std::string_view>& out) {
  if (const json::Object* object = value.if_object()) {
    for (const auto& [key, item] : *object) {
      if ((key == "mediaId" || key == "part") && item.is_string()) out.insert(item.as_string());
      collect_media_names(item, out);
    }
  } else if (const json::Array* array = value.if_array()) {
    for (const json::Value& item : *array) collect_media_names(item, out);
  }
}

}  // namespace

std::vector<MediaItem> media_in_use(const CoreDocument& document, const json::Value& deck) {
  std::vector<MediaItem> out;
  if (document.media.empty()) return out;
  std::set<std::string_view> named;
  collect_media_names(deck, named);
  for (const MediaItem& item : document.media) {
    if (named.contains(item.id)) out.push_back(item);
  }
  return out;
}

std::vector<MediaItem> media_in_use(const CoreDocument& document) {
  if (document.media.empty() || !document.deck) return {};
  return media_in_use(document, model::serialize_deck(*document.deck));
}

}  // namespace slides::document
