// The media of the open document: new part names in the media store, stored
// bytes reused when equal, pictures given as base64 and the boxes of new
// pictures and media, the lengths of audio and video (measured from stored
// bytes, or recorded by the session for media of the source package) and the
// default durations of animation effects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "document/core_document.h"
#include "model/picture.h"

namespace slides::document {

// A media item or picture given as base64 in a request holds at most this many
// decoded bytes (the limit itself allowed), judged before decoding.
inline constexpr uint64_t kRequestMediaLimit = 16777216;

// "/ppt/media/{stem}{n}.{extension}" (stem "image", "media" or "track") with the
// first n from the media counter whose "{stem}{n}." begins no name of the store
// or of the source package.
std::string new_media_part_name(CoreDocument& document, std::string_view stem, std::string_view extension);

// The id of an entry with the same content type and bytes, else of a new entry
// under a new part name. Entries are added outside the history.
std::string store_media(CoreDocument& document, std::string_view stem, std::string bytes, std::string_view content_type,
                        std::string_view extension);

// The bytes of a stored media item, or null.
const MediaItem* find_media_item(const CoreDocument& document, std::string_view id);

struct DecodedPicture {
  std::string mediaId;
  model::NaturalSize size;
};
// The "box" of a new picture or media element: a transform object with x, y,
// width and height (the rotation may be left out), positive sizes, whole EMU
// within range. None when it passes, else the reason.
std::optional<std::string> check_box_param(const json::Value* box);

// A PNG, JPEG or GIF picture given as base64, stored with reuse: refuses
// media-too-large (before decoding), invalid-params "data: {}" and
// picture-format-unknown. Nothing is stored on a refusal.
DocResult<DecodedPicture> decode_picture_param(CoreDocument& document, std::string_view name, std::string_view base64);

// The length of a media item: measured from the store's bytes when it is
// there, else the length the session recorded; none when unknown.
std::optional<uint32_t> media_length_of(const CoreDocument& document, std::string_view id);
// Records a length the session measured (none records nothing).
void record_media_length(CoreDocument& document, std::string_view id, std::optional<uint32_t> length);

// The default duration of an effect (500 for a name the table lacks).
uint32_t table_effect_duration(std::string_view effect);
// The same, but "play" on a picture with a media link lasts as long as its media when that is known.
uint32_t default_effect_duration(const CoreDocument& document, size_t slide_index, std::string_view element_id,
                                 std::string_view effect);

// {"pixelWidth", "pixelHeight", "width", "height"}, or null.
json::Value natural_size_value(const std::optional<model::NaturalSize>& size);

}  // namespace slides::document
