// The media of the document's store that its deck refers to, for a save.
#pragma once

#include <vector>

#include "base/json/value.h"
#include "document/core_document.h"
#include "model/json_write.h"

namespace slides::document {

// The media store entries, in store order, whose id the deck names as a
// "mediaId" or "part" anywhere in its JSON form (pictures, picture fills, audio
// and video, caption tracks of slides, layouts and masters).
std::vector<MediaItem> media_in_use(const CoreDocument& document);
// The same, given the deck's JSON form the caller already holds.
std::vector<MediaItem> media_in_use(const CoreDocument& document, const json::Value& deck);
// The same, given a scan of the deck's form (model::scan_json) through a
// FormScan made by media_name_scan.
std::vector<MediaItem> media_in_use(const CoreDocument& document, const model::FormScan& scan);

// A scan that gathers the texts a form holds under the keys that name media.
model::FormScan media_name_scan();

}  // namespace slides::document
