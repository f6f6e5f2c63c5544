// Picture recompression: the media list that picture_compress carries, the
// count of an element's uses of a media item, and the recompression of one
// PNG picture to a target pixel size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "base/result.h"
#include "model/element.h"

namespace slides::document {

// The plan for one media item: the crop every selected use shares (none when
// they differ or have none), how often the deck's slides use the item, and the
// target size in pixels of the whole, uncropped picture (1 to 2^32 - 1).
struct CompressTarget {
  std::optional<model::Crop> crop;
  std::string mediaId;
  uint64_t uses = 0;
  uint32_t width = 1;
  uint32_t height = 1;
  bool operator==(const CompressTarget&) const = default;
};

// One item of the "media" list: its id and its base64 text, checked when the
// list was read and decoded only when a picture needs the bytes, so that the
// list never holds every picture decoded at once. The text lives in the
// request's params.
struct UploadedPicture {
  std::string mediaId;
  std::string_view data;
  std::string bytes() const;
};

// Reads "media": absent or null gives an empty list; an array of objects with
// text "mediaId" and base64 text "data" gives one item each, in order; anything
// else is refused with the message the request's refusal carries.
Result<std::vector<UploadedPicture>, std::string> parse_compress_media(const json::Value* media);

// 0, 1 or 2: how often the element refers to the media item (a picture by its
// picture and by its linked sound or video, a shape or text box by its picture fill).
unsigned count_media_refs(const model::Element& element, std::string_view media_id);

// The share of a crop edge: min(share, 1) when finite and above 0, else 0.
double crop_edge_share(double share);

// The picture decoded as PNG, cut to its crop when cropped areas are to be
// discarded, scaled down (never up) to the target and encoded again; the new
// bytes only when they are shorter and the picture became smaller (or cropped
// areas are discarded). Not a PNG, or any raster refusal, gives none.
std::optional<std::string> recompress_picture(std::string_view bytes, const CompressTarget& target,
                                              bool discard_cropped);

}  // namespace slides::document
