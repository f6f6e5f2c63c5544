#include "document/media_uploads.h"

#include <memory>

#include "base/base64.h"
#include "base/format.h"
#include "base/text.h"

namespace slides::document {

namespace {

uint32_t big_endian(std::string_view bytes, size_t at, size_t width) {
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

uint32_t little_endian16(std::string_view bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
         (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8);
}

unsigned char byte_at(std::string_view bytes, size_t at) { return static_cast<unsigned char>(bytes[at]); }

bool is_frame_marker(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureSniff> sniff_jpeg(std::string_view bytes) {
  size_t at = 2;
  while (true) {
    if (at >= bytes.size() || byte_at(bytes, at) != 0xFF) return std::nullopt;
    while (at < bytes.size() && byte_at(bytes, at) == 0xFF) ++at;
    if (at >= bytes.size()) return std::nullopt;
    const unsigned char marker = byte_at(bytes, at);
    if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
      ++at;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;
    if (at + 2 >= bytes.size()) return std::nullopt;
    const uint32_t length = big_endian(bytes, at + 1, 2);
    if (is_frame_marker(marker)) {
      if (at + 7 >= bytes.size()) return std::nullopt;
      const uint32_t height = big_endian(bytes, at + 4, 2);
      const uint32_t width = big_endian(bytes, at + 6, 2);
      if (width == 0 || height == 0) return std::nullopt;
      return PictureSniff{"image/jpeg", "jpeg", width, height};
    }
    if (length < 2) return std::nullopt;
    at = at + 1 + length;
    if (at + 4 > bytes.size()) return std::nullopt;
  }
}

constexpr std::string_view kListReason = "media must be a list of { mediaId, data }";

}  // namespace

std::optional<PictureSniff> sniff_picture_format(std::string_view bytes) {
  if (bytes.size() < 6) return std::nullopt;
  static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
  if (bytes.size() >= 8 && bytes.substr(0, 8) == kPng) {
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    const uint32_t width = big_endian(bytes, 16, 4);
    const uint32_t height = big_endian(bytes, 20, 4);
    if (width == 0 || height == 0) return std::nullopt;
    return PictureSniff{"image/png", "png", width, height};
  }
  if (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a") {
    if (bytes.size() < 10) return std::nullopt;
    const uint32_t width = little_endian16(bytes, 6);
    const uint32_t height = little_endian16(bytes, 8);
    if (width == 0 || height == 0) return std::nullopt;
    return PictureSniff{"image/gif", "gif", width, height};
  }
  if (byte_at(bytes, 0) == 0xFF && byte_at(bytes, 1) == 0xD8) return sniff_jpeg(bytes);
  return std::nullopt;
}

std::optional<MediaSniff> sniff_media_format(std::string_view bytes) {
  if (bytes.size() >= 12 && bytes.substr(4, 4) == "ftyp") {
    const std::string_view brand = bytes.substr(8, 4);
    if (brand == "M4A " || brand == "M4B ") return MediaSniff{"audio", "audio/mp4", "m4a"};
    if (brand == "qt  ") return MediaSniff{"video", "video/quicktime", "mov"};
    return MediaSniff{"video", "video/mp4", "mp4"};
  }
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF") {
    if (bytes.substr(8, 4) == "WAVE") return MediaSniff{"audio", "audio/wav", "wav"};
    return std::nullopt;
  }
  if ((bytes.size() >= 3 && bytes.substr(0, 3) == "ID3") ||
      (bytes.size() >= 2 && byte_at(bytes, 0) == 0xFF && byte_at(bytes, 1) >= 0xE0)) {
    return MediaSniff{"audio", "audio/mpeg", "mp3"};
  }
  return std::nullopt;
}

DocResult<std::vector<MediaUpload>> parse_media_uploads(const json::Value* media, const std::vector<MediaRef>& refs) {
  std::vector<MediaUpload> uploads;
  if (media == nullptr || media->is_null()) return uploads;
  const json::Array* list = media->if_array();
  if (list == nullptr) return err(document_error("invalid-params", std::string(kListReason)));
  for (const json::Value& item : *list) {
    const json::Value* id = item.get("mediaId");
    const json::Value* data = item.get("data");
    if (id == nullptr || !id->is_string() || data == nullptr || !data->is_string()) {
      return err(document_error("invalid-params", std::string(kListReason)));
    }
    const std::string& media_id = id->as_string();
    if (base64::decoded_length(data->as_string()) > kMediaSizeLimit) {
      return err(document_error("media-too-large",
                                fill("{}: the part is larger than {} bytes", media_id, kMediaSizeLimit)));
    }
    auto bytes = base64::decode(data->as_string());
    if (!bytes.ok()) return err(document_error("invalid-params", fill("media {}: {}", media_id, bytes.error())));
    MediaUpload upload{media_id, std::move(bytes).value(), {}, {}, false};
    const MediaRef* linked = nullptr;
    for (const MediaRef& ref : refs) {
      if (ref.kind && ref.mediaId == media_id) {
        linked = &ref;
        break;
      }
    }
    if (linked != nullptr) {
      auto sniff = sniff_media_format(upload.bytes);
      if (!sniff || sniff->kind != *linked->kind) {
        return err(document_error("media-format-unknown",
                                  fill("{}: not {}", media_id,
                                       *linked->kind == "video" ? "an mp4 or mov video" : "an mp3, m4a or wav sound")));
      }
      upload.contentType = sniff->contentType;
      upload.extension = sniff->extension;
      upload.isMedia = true;
    } else {
      auto sniff = sniff_picture_format(upload.bytes);
      if (!sniff) {
        return err(document_error("picture-format-unknown", fill("{}: not a png, jpeg or gif picture", media_id)));
      }
      upload.contentType = sniff->contentType;
      upload.extension = sniff->extension;
    }
    uploads.push_back(std::move(upload));
  }
  return uploads;
}

std::string new_media_part_name(CoreDocument& document, std::string_view stem, std::string_view extension) {
  while (true) {
    const uint64_t n = document.next_media_number++;
    const std::string prefix = fill("/ppt/media/{}{}.", stem, n);
    bool taken = false;
    for (const std::string& part : document.package_parts) taken = taken || text::starts_with(part, prefix);
    for (const MediaItem& item : document.media) taken = taken || text::starts_with(item.id, prefix);
    if (!taken) return prefix + std::string(extension);
  }
}

std::vector<std::pair<std::string, std::string>> store_media_uploads(CoreDocument& document,
                                                                     std::vector<MediaUpload> uploads) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (MediaUpload& upload : uploads) {
    const MediaItem* same = nullptr;
    for (const MediaItem& item : document.media) {
      if (item.contentType == upload.contentType && item.data && *item.data == upload.bytes) {
        same = &item;
        break;
      }
    }
    if (same != nullptr) {
      pairs.emplace_back(upload.mediaId, same->id);
      continue;
    }
    std::string name = new_media_part_name(document, upload.isMedia ? "media" : "image", upload.extension);
    document.media.push_back(
        MediaItem{name, std::make_shared<const std::string>(std::move(upload.bytes)), std::move(upload.contentType)});
    pairs.emplace_back(std::move(upload.mediaId), std::move(name));
  }
  return pairs;
}

namespace {

bool document_has_stored_media(const CoreDocument& document, std::string_view id) {
  for (const MediaItem& item : document.media) {
    if (item.id == id) return true;
  }
  return false;
}

}  // namespace

bool document_has_media(const CoreDocument& document, std::string_view id) {
  return document_has_stored_media(document, id) || document.package_parts.count(std::string(id)) != 0;
}

namespace {

void rename(std::string& id, const std::vector<std::pair<std::string, std::string>>& renames) {
  for (const auto& [from, to] : renames) {
    if (id == from) {
      id = to;
      return;
    }
  }
}

}  // namespace

void rename_element_media(model::Element& element, const std::vector<std::pair<std::string, std::string>>& renames) {
  if (auto* picture = std::get_if<model::PictureElement>(&element)) {
    rename(picture->mediaId, renames);
    if (picture->media) rename(picture->media->mediaId, renames);
  } else if (auto* shape = std::get_if<model::ShapeElement>(&element)) {
    if (shape->pictureFill) rename(shape->pictureFill->mediaId, renames);
  } else if (auto* text = std::get_if<model::TextElement>(&element)) {
    if (text->pictureFill) rename(text->pictureFill->mediaId, renames);
  }
}

void rename_media_ids(model::Slide& slide, const std::vector<std::pair<std::string, std::string>>& renames) {
  for (model::Element& element : slide.elements) rename_element_media(element, renames);
  if (slide.backgroundPicture) rename(slide.backgroundPicture->mediaId, renames);
}

std::optional<std::string> unmeasured_picture_media(const CoreDocument& document, const json::Value* slide_id,
                                                    const json::Value* element_id) {
  if (!document.deck || slide_id == nullptr || !slide_id->is_string() || element_id == nullptr ||
      !element_id->is_string()) {
    return std::nullopt;
  }
  for (const model::Slide& slide : document.deck->slides) {
    if (slide.id != slide_id->as_string()) continue;
    for (const model::Element& element : slide.elements) {
      const auto* picture = std::get_if<model::PictureElement>(&element);
      if (picture == nullptr || picture->id != element_id->as_string() || !picture->media) continue;
      const std::string& media = picture->media->mediaId;
      if (document.media_durations.count(media) != 0 || document_has_stored_media(document, media)) return std::nullopt;
      return media;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

DocResult<std::string> new_animation_id(CoreDocument& document) { return take_next_id(document, "anim"); }

void record_opaque_origin(CoreDocument& document, const std::string& new_id, const std::string& source_id) {
  auto found = document.opaque_origins.find(source_id);
  std::string origin = found != document.opaque_origins.end() ? found->second : source_id;
  document.opaque_origins.insert_or_assign(new_id, std::move(origin));
}

}  // namespace slides::document
