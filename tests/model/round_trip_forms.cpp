// The round trip of the deck records through their two JSON forms: see
// round_trip_forms.h.
#include "model/round_trip_forms.h"

namespace slides::model::testing {

// The texts under "mediaId" or "part" anywhere in a value tree.
void media_names(const json::Value& v, std::set<std::string>& out) {
  if (const json::Object* object = v.if_object()) {
    for (const auto& [key, item] : *object) {
      if ((key == "mediaId" || key == "part") && item.is_string()) out.insert(item.as_string());
      media_names(item, out);
    }
  } else if (const json::Array* array = v.if_array()) {
    for (const json::Value& item : *array) media_names(item, out);
  }
}

}  // namespace slides::model::testing
