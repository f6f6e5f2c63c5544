/*
 * Takes media through a paste and tells whether pasted content belongs to this document.
 * parse_media_uploads vets the list without touching the document, store_media_uploads then stores
 * it and returns pairs of old and new ids, and the rename functions apply those pairs to the
 * pasted elements or slide. Beside that path, media_of_other_decks with names_media_of, and
 * pastes_frame_of_document, compare pasted data with what the document holds. Lookups by element
 * or slide id try the current deck first and then the slides as opened. The origin maps tie copies
 * to the first source they came from.
 */
#include "document/media_uploads.h"

#include <memory>

#include "base/base64.h"
#include "base/format.h"
#include "base/text.h"
#include "document/media_store.h"
#include "document/opened_slides.h"
#include "model/json_read.h"
#include "model/json_write.h"
#include "model/picture.h"

namespace slides::document {

namespace {

constexpr std::string_view kListReason = "media must be a list of { mediaId, data }";

}  // namespace

// The result is everything or an error: one bad item refuses the whole list, and nothing has been
// stored by then. A missing or null list counts as empty. Uploads keep the order of the list, and
// an id listed twice gives two uploads.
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
    // This limit of 67108864 bytes is four times the one for a picture given in a request, and
    // like that one it is tested before decoding.
    if (base64::decoded_length(data->as_string()) > kMediaSizeLimit) {
      return err(document_error("media-too-large",
                                fill("{}: the part is larger than {} bytes", media_id, kMediaSizeLimit)));
    }
    auto bytes = base64::decode(data->as_string());
    if (!bytes.ok()) return err(document_error("invalid-params", fill("media {}: {}", media_id, bytes.error())));
    MediaUpload upload{media_id, std::move(bytes).value(), {}, {}, false};
    const MediaRef* linked = nullptr;
    for (const MediaRef& ref : refs) {
      // References without a kind are passed over, so an id named by those alone is vetted as a
      // picture below. The first reference with a kind decides whether video or sound is expected.
      if (ref.kind && ref.mediaId == media_id) {
        linked = &ref;
        break;
      }
    }
    if (linked != nullptr) {
      // A pasted link may play any sound or video part a deck holds.
      auto sniff = model::sniff_media_format(upload.bytes);
      // The wider part check runs when the first one finds nothing or finds the other kind. It is
      // told the kind of the link, so a video link is judged as video even if the first check took
      // the bytes for sound.
      if (!sniff || sniff->kind != *linked->kind) sniff = model::sniff_media_part_format(upload.bytes, *linked->kind);
      if (!sniff) {
        return err(document_error("media-format-unknown",
                                  fill("{}: not {}", media_id,
                                       *linked->kind == "video" ? "an mp4 or mov video" : "an mp3, m4a or wav sound")));
      }
      upload.contentType = sniff->contentType;
      upload.extension = sniff->extension;
      upload.isMedia = true;
    } else {
      // A pasted picture may show any picture part a deck holds: a metafile
      // or a PDF too, which no picture is placed anew from.
      if (auto sniff = model::sniff_picture_format(upload.bytes)) {
        upload.contentType = sniff->contentType;
        upload.extension = sniff->extension;
      } else if (auto part = model::sniff_picture_part_format(upload.bytes)) {
        upload.contentType = part->contentType;
        upload.extension = part->extension;
      } else {
        return err(document_error("picture-format-unknown", fill("{}: not a png, jpeg or gif picture", media_id)));
      }
    }
    uploads.push_back(std::move(upload));
  }
  return uploads;
}

// Takes the list by value and empties each upload as it goes. A caller that moves its list in has
// to run media_of_other_decks beforehand, since that one needs the bytes. Two uploads with equal
// bytes and type end up with the same stored id but keep separate pairs.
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

// Presence alone counts here; whether the entry has data is not looked at.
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

// Stops after one replacement, so renames do not chain. With the pairs (a, b) and (b, c), an id
// "a" becomes "b" and stays so. This matters because a stored name can equal the upload id of
// another item. An id without a pair is left as it is.
void rename(std::string& id, const std::vector<std::pair<std::string, std::string>>& renames) {
  for (const auto& [from, to] : renames) {
    if (id == from) {
      id = to;
      return;
    }
  }
}

}  // namespace

// A picture element can name two items: the image it shows and the sound or video it plays. Both
// are looked up in the same pairs. Opaque frames are not handled here, nor by rename_media_ids,
// which builds on this; their shapes need rename_frame_media.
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

void rename_frame_media(model::Element& element, const std::vector<std::pair<std::string, std::string>>& renames) {
  auto* frame = std::get_if<model::OpaqueElement>(&element);
  if (frame == nullptr) return;
  for (model::ShapeElement& shape : frame->shapes) {
    if (shape.pictureFill) rename(shape.pictureFill->mediaId, renames);
  }
}

void rename_media_ids(model::Slide& slide, const std::vector<std::pair<std::string, std::string>>& renames) {
  for (model::Element& element : slide.elements) rename_element_media(element, renames);
  // The background belongs to the slide and not to an element, so the loop above does not reach
  // it.
  if (slide.backgroundPicture) rename(slide.backgroundPicture->mediaId, renames);
}

// Bad or missing ids, an unknown slide and a picture without a media link give none, the same
// answer as media that needs no measuring. A caller cannot tell these cases apart from the result.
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
      // Asks the store and not document_has_media: a part that is merely in the source package,
      // with no recorded length, still has to be reported.
      if (document.media_durations.count(media) != 0 || document_has_stored_media(document, media)) return std::nullopt;
      return media;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

DocResult<std::string> new_animation_id(CoreDocument& document) { return take_next_id(document, "anim"); }

std::set<std::string> media_of_other_decks(const CoreDocument& document, const std::vector<MediaUpload>& uploads) {
  std::set<std::string> ids;
  for (const MediaUpload& upload : uploads) {
    std::optional<std::string_view> held;
    // A stored entry without data does not count as held, so the question passes on to the source
    // package. The view refers to bytes owned elsewhere and is used within this round of the loop.
    if (const MediaItem* item = find_media_item(document, upload.mediaId); item != nullptr && item->data) {
      held = *item->data;
    }
    if (!held && document.source_part) held = document.source_part(upload.mediaId);
    // An id that the document holds nowhere is left out of the set: there is nothing to differ
    // from. Equal bytes under the same id are left out too.
    if (held && *held != upload.bytes) ids.insert(upload.mediaId);
  }
  return ids;
}

// Walks objects and lists to any depth and stops at the first hit. A matching string under a key
// other than "mediaId" or "preview" does not count, so a text that happens to equal an id is no
// match.
bool names_media_of(const json::Value& snapshot, const std::set<std::string>& ids) {
  if (ids.empty()) return false;
  if (const json::Object* object = snapshot.if_object()) {
    for (const auto& [key, value] : *object) {
      if ((key == "mediaId" || key == "preview") && value.is_string() && ids.contains(value.as_string())) return true;
      if (names_media_of(value, ids)) return true;
    }
  } else if (const json::Array* list = snapshot.if_array()) {
    for (const json::Value& value : *list) {
      if (names_media_of(value, ids)) return true;
    }
  }
  return false;
}

namespace {

// What a copy of a frame's parts shows wherever it stands: the frame without
// its id, group, place, flips and flags, which a copy takes from the model,
// and without the ids a read makes up for a diagram's shapes.
std::optional<model::OpaqueElement> frame_content(const json::Value& value) {
  // A value that cannot be read as an element, or reads as something other than an opaque frame,
  // gives none, which callers take as no match.
  auto read = model::from_json<model::Element>(value);
  if (!read.ok()) return std::nullopt;
  auto* frame = std::get_if<model::OpaqueElement>(&read.value());
  if (frame == nullptr) return std::nullopt;
  model::OpaqueElement content = std::move(*frame);
  // The fields cleared from here on are left out of the comparison, since both sides go through
  // this function. Clearing a further field makes more frames count as equal.
  content.id.clear();
  content.groupId.reset();
  content.transform = model::Transform{};
  content.flipH = false;
  content.flipV = false;
  content.altText.reset();
  content.decorative.reset();
  content.hidden.reset();
  content.noSelect.reset();
  for (model::ShapeElement& shape : content.shapes) shape.id.clear();
  return content;
}

// Whether the slide holds a graphic frame of the id showing the content; a
// slide may give its id to other shapes as well.
bool slide_shows_frame(const model::Slide* slide, std::string_view id, const model::OpaqueElement& content,
                       bool& seen) {
  if (slide == nullptr) return false;
  for (const model::Element& element : slide->elements) {
    if (model::element_id(element) != id) continue;
    // Set for any element with the id, even one that is no frame or shows something else.
    // pastes_frame_of_document uses it to tell an id that is gone from the deck from one that now
    // holds other content.
    seen = true;
    // Goes on instead of giving up, as a later element may carry the same id and be the frame
    // sought.
    if (!std::holds_alternative<model::OpaqueElement>(element)) continue;
    // Read from its JSON form, as the pasted one is, so that what the form
    // does not carry counts on neither side.
    const std::optional<model::OpaqueElement> shown = frame_content(model::to_json(element));
    if (shown && *shown == content) return true;
  }
  return false;
}

// The element of the id on the slide, if it holds one; the first where the
// slide gives its id to several.
const model::Element* element_on(const model::Slide* slide, std::string_view id) {
  if (slide == nullptr) return nullptr;
  for (const model::Element& element : slide->elements) {
    if (model::element_id(element) == id) return &element;
  }
  return nullptr;
}

}  // namespace

// The slide part of the element id picks the slide, so an element is not searched for across the
// deck. An id that cannot be split gives both pointers null. The pointers refer into the deck or
// the opened slides and own nothing.
DocumentElement element_of_document(const CoreDocument& document, std::string_view id) {
  const std::optional<model::ElementIdParts> parts = model::split_element_id(id);
  if (!document.deck || !parts) return {};
  const std::string_view slide_id = parts->slide;
  const model::Deck& deck = *document.deck;
  for (const model::Slide& slide : deck.slides) {
    if (slide.id != slide_id) continue;
    if (const model::Element* element = element_on(&slide, id)) return {element, &slide};
    // The slide is there but lacks the element; leaving the loop, not the function, lets the slide
    // as opened be tried.
    break;
  }
  // An element cut from its slide since: the slide as opened holds it, as it
  // showed then, which is how it shows now only while the deck draws as opened.
  if (!document.openedSlides || !document.openedSlides->draws_as_opened(deck)) return {};
  const model::Slide* opened = document.openedSlides->find(slide_id, deck);
  const model::Element* element = element_on(opened, id);
  // The slide is handed out only along with an element, so the two pointers are set together or
  // both null.
  return element != nullptr ? DocumentElement{element, opened} : DocumentElement{};
}

const model::Slide* slide_of_document(const CoreDocument& document, std::string_view slide_id) {
  if (!document.deck) return nullptr;
  for (const model::Slide& slide : document.deck->slides) {
    if (slide.id == slide_id) return &slide;
  }
  // Unlike element_of_document, this does not ask whether the deck still draws as opened, so the
  // slide found may look different from how it would be drawn now.
  return document.openedSlides ? document.openedSlides->find(slide_id, *document.deck) : nullptr;
}

// Matching ids are not enough, the content has to agree as well. If the deck still holds the id
// but its frame has been changed since the copy, seen is true and the answer is false, even where
// the slide as opened would match.
bool pastes_frame_of_document(const CoreDocument& document, const json::Value& snapshot) {
  const json::Value* id = snapshot.get("id");
  if (!document.deck || id == nullptr || !id->is_string()) return false;
  const std::string& source_id = id->as_string();
  const std::optional<model::ElementIdParts> parts = model::split_element_id(source_id);
  if (!parts) return false;
  const std::string_view slide_id = parts->slide;
  const std::optional<model::OpaqueElement> pasted = frame_content(snapshot);
  if (!pasted) return false;
  const model::Deck& deck = *document.deck;
  bool seen = false;
  for (const model::Slide& slide : deck.slides) {
    if (slide.id == slide_id && slide_shows_frame(&slide, source_id, *pasted, seen)) return true;
  }
  // A frame cut from its slide since: the slide as opened holds it.
  return !seen && document.openedSlides &&
         slide_shows_frame(document.openedSlides->find(slide_id, deck), source_id, *pasted, seen);
}

void show_frame_made_anew(model::OpaqueElement& frame) {
  // The kind alone does not do: an equation, chart or diagram whose model content is missing keeps
  // its preview, as there is nothing to make it from.
  const bool made = (frame.part == model::OpaqueKind::Equation && frame.equation) ||
                    (frame.part == model::OpaqueKind::Chart && frame.chart) ||
                    (frame.part == model::OpaqueKind::Smartart && !frame.shapes.empty());
  if (!made) return;
  frame.preview.reset();
  // The reason is replaced for equations alone; charts and diagrams keep the one they were pasted
  // with.
  if (frame.part == model::OpaqueKind::Equation) frame.reason = model::NoPreviewReason{};
}

namespace {

// Records `new_id` in an origin map as a copy of what `source_id` was first
// copied from (of `source_id` itself when it is no copy).
void record_origin(CoreDocument& document, std::map<std::string, std::string>& origins, const std::string& new_id,
                   const std::string& source_id) {
  auto found = origins.find(source_id);
  // Origins are stored flattened. Copying A to B records B as from A; copying B to C finds that
  // entry and records C as from A too, so one lookup reaches the source. The string is copied out
  // before the map is changed.
  std::string origin = found != origins.end() ? found->second : source_id;
  // Has to come before the insertion, while the map still shows what new_id held earlier, if
  // anything.
  note_map_entry(document, origins, new_id);
  origins.insert_or_assign(new_id, std::move(origin));
}

}  // namespace

void record_element_origin(CoreDocument& document, const std::string& new_id, const std::string& source_id) {
  record_origin(document, document.element_origins, new_id, source_id);
}

void record_slide_origin(CoreDocument& document, const std::string& new_id, const std::string& source_id) {
  record_origin(document, document.slide_origins, new_id, source_id);
}

}  // namespace slides::document
