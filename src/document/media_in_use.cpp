/*
 * Selects the media store entries whose id the deck's JSON holds under one of the media keys. The
 * names come either from a recursive walk over a JSON value or from a FormScan fed by
 * model::scan_json, and both routes end in the same filter. That filter walks the store and not
 * the names, so the result keeps store order and a name without an entry is passed over.
 */
#include "document/media_in_use.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace slides::document {

namespace {

constexpr std::string_view kMediaKeys[] = {"mediaId", "part"};

bool is_media_key(std::string_view key) {
  return std::find(std::begin(kMediaKeys), std::end(kMediaKeys), key) != std::end(kMediaKeys);
}

// The views in `out` point into the strings of `value`, so `value` must outlive the set. A media
// key whose item is no string is not collected, but its contents are still searched.
void collect_media_names(const json::Value& value, std::set<std::string_view>& out) {
  if (const json::Object* object = value.if_object()) {
    for (const auto& [key, item] : *object) {
      if (is_media_key(key) && item.is_string()) out.insert(item.as_string());
      collect_media_names(item, out);
    }
  } else if (const json::Array* array = value.if_array()) {
    for (const json::Value& item : *array) collect_media_names(item, out);
  }
}

std::vector<MediaItem> media_named(const CoreDocument& document, const std::set<std::string_view>& named) {
  std::vector<MediaItem> out;
  for (const MediaItem& item : document.media) {
    if (named.contains(item.id)) out.push_back(item);
  }
  return out;
}

}  // namespace

model::FormScan media_name_scan() { return model::FormScan({std::begin(kMediaKeys), std::end(kMediaKeys)}); }

std::vector<MediaItem> media_in_use(const CoreDocument& document, const json::Value& deck) {
  if (document.media.empty()) return {};
  std::set<std::string_view> named;
  collect_media_names(deck, named);
  return media_named(document, named);
}

std::vector<MediaItem> media_in_use(const CoreDocument& document, const model::FormScan& scan) {
  return media_named(document, scan.texts());
}

std::vector<MediaItem> media_in_use(const CoreDocument& document) {
  if (document.media.empty() || !document.deck) return {};
  model::FormScan scan = media_name_scan();
  model::scan_json(scan, *document.deck);
  return media_in_use(document, scan);
}

}  // namespace slides::document
