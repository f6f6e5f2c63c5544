/*
 * Shrinks a PNG by decoding it, optionally cutting it to its crop, scaling it down and encoding it
 * again, and gives nothing when a step fails or the result is not shorter. The uploaded media list
 * is checked once while it is parsed, and each item is decoded again when its bytes are asked for.
 * A target size describes the whole picture, so a cut picture has its target reduced by the same
 * crop shares before scaling.
 */
#include "document/picture_recompress.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/base64.h"
#include "base/format.h"
#include "raster/png.h"
#include "raster/resample.h"

namespace slides::document {

namespace {

constexpr std::string_view kMediaShape = "media must be a list of { mediaId, data }";

// share x side rounded half away from zero, held to 1 .. 2^32 - 1.
uint32_t scaled_side(double share, uint32_t side) {
  const double scaled = std::round(share * side);
  // Written as a negation so that NaN also gives 1. The upper bound is tested before the cast,
  // which is undefined for a value out of range.
  if (!(scaled >= 1)) return 1;
  if (scaled >= static_cast<double>(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(scaled);
}

// The target side for the visible part of a cropped side; unchanged when
// nothing of the side is visible.
uint32_t visible_target(uint32_t side, double from_start, double from_end) {
  // For a side of 1000 with 0.1 cut from the start and 0.25 from the end, the share is 0.65 and
  // the target 650.
  const double share = 1 - crop_edge_share(from_start) - crop_edge_share(from_end);
  return share > 0 ? scaled_side(share, side) : side;
}

}  // namespace

double crop_edge_share(double share) { return std::isfinite(share) && share > 0 ? std::min(share, 1.0) : 0.0; }

Result<std::vector<UploadedPicture>, std::string> parse_compress_media(const json::Value* media) {
  std::vector<UploadedPicture> out;
  if (media == nullptr || media->is_null()) return out;
  const json::Array* items = media->if_array();
  if (items == nullptr) return err(std::string(kMediaShape));
  out.reserve(items->size());
  for (const json::Value& item : *items) {
    const json::Value* id = item.get("mediaId");
    const json::Value* data = item.get("data");
    if (!item.is_object() || id == nullptr || data == nullptr || !id->is_string() || !data->is_string()) {
      return err(std::string(kMediaShape));
    }
    // Decoded only to validate the text; the bytes are dropped and the text is kept.
    auto bytes = base64::decode(data->as_string());
    if (!bytes.ok()) return err(fill("media {}: {}", id->as_string(), bytes.error()));
    out.push_back(UploadedPicture{id->as_string(), data->as_string()});
  }
  return out;
}

// Calls value() without a check, relying on parse_compress_media having already decoded the same
// text.
std::string UploadedPicture::bytes() const { return base64::decode(data).value(); }

unsigned count_media_refs(const model::Element& element, std::string_view media_id) {
  if (const auto* picture = std::get_if<model::PictureElement>(&element)) {
    return (picture->mediaId == media_id ? 1u : 0u) + (picture->media && picture->media->mediaId == media_id ? 1u : 0u);
  }
  if (const auto* shape = std::get_if<model::ShapeElement>(&element)) {
    return shape->pictureFill && shape->pictureFill->mediaId == media_id ? 1u : 0u;
  }
  if (const auto* text = std::get_if<model::TextElement>(&element)) {
    return text->pictureFill && text->pictureFill->mediaId == media_id ? 1u : 0u;
  }
  return 0;
}

std::optional<std::string> recompress_picture(std::string_view bytes, const CompressTarget& target,
                                              bool discard_cropped) {
  auto decoded = raster::decode_png(bytes);
  if (!decoded.ok()) return std::nullopt;
  raster::RgbaRaster picture = std::move(decoded).value();
  uint32_t width = target.width;
  uint32_t height = target.height;
  if (discard_cropped && target.crop) {
    const model::Crop& crop = *target.crop;
    auto cropped = raster::crop_fractions(picture, crop.left, crop.top, crop.right, crop.bottom);
    if (!cropped.ok()) return std::nullopt;
    picture = std::move(cropped).value();
    width = visible_target(width, crop.left, crop.right);
    height = visible_target(height, crop.top, crop.bottom);
  }
  // Each side is capped separately, so one may shrink while the other stays.
  width = std::min(width, picture.width);
  height = std::min(height, picture.height);
  const bool smaller = width < picture.width || height < picture.height;
  // A picture that keeps its size is worth encoding only when its crop goes.
  if (!smaller && !discard_cropped) return std::nullopt;
  if (smaller) {
    auto scaled = raster::downscale_nearest(picture, width, height);
    if (!scaled.ok()) return std::nullopt;
    picture = std::move(scaled).value();
  }
  // The limit is the length of the original file, so a re-encoding that saves nothing is
  // discarded.
  auto encoded = raster::encode_png_shorter_than(picture, bytes.size());
  if (!encoded.ok()) return std::nullopt;
  return std::move(encoded).value();
}

}  // namespace slides::document
