#include "document/media_uploads.h"

#include <memory>

#include "base/base64.h"
#include "base/format.h"
#include "base/text.h"
#include "document/media_store.h"
#include "model/picture.h"

namespace slides::document {

namespace {

constexpr std::string_view kListReason = "media must be a list of { mediaId, data }";

}  // namespace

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
      auto sniff = model::sniff_media_format(upload.bytes);
      if (!sniff || sniff->kind != *linked->kind) {
        return err(document_error("media-format-unknown",
                                  fill("{}: not {}", media_id,
                                       *linked->kind == "video" ? "an mp4 or mov video" : "an mp3, m4a or wav sound")));
      }
      upload.contentType = sniff->contentType;
      upload.extension = sniff->extension;
      upload.isMedia = true;
    } else {
      auto sniff = model::sniff_picture_format(upload.bytes);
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

std::vector<std::pair<std::string, std::string>> store_media_uploads(CoreDocument& document,
                                                                     std::vector<MediaUpload> uploads) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (MediaUpload& upload : uploads) {
    std::string id = store_media(document, upload.isMedia ? "media" : "image", std::move(upload.bytes),
                                 upload.contentType, upload.extension);
    pairs.emplace_back(std::move(upload.mediaId), std::move(id));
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
  note_map_entry(document, document.opaque_origins, new_id);
  document.opaque_origins.insert_or_assign(new_id, std::move(origin));
}

void record_slide_origin(CoreDocument& document, const std::string& new_id, const std::string& source_id) {
  auto found = document.slide_origins.find(source_id);
  std::string origin = found != document.slide_origins.end() ? found->second : source_id;
  note_map_entry(document, document.slide_origins, new_id);
  document.slide_origins.insert_or_assign(new_id, std::move(origin));
}

}  // namespace slides::document
