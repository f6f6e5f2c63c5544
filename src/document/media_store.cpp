/*
 * Puts picture and media bytes into the document's store and works out how long stored media and
 * animation effects last. A picture arrives as base64, is checked for size and format, and then
 * goes to store_media, which either finds an equal entry or asks new_media_part_name for a free
 * name. Lengths run the other way: default_effect_duration asks media_length_of, which looks at
 * stored bytes first and then at what record_media_length has put in media_durations. The
 * functions share no state but the CoreDocument passed in, whose media list, media counter and
 * durations map they read and change.
 */
#include "document/media_store.h"


#include "base/base64.h"
#include "base/format.h"
#include "document/param_checks.h"
#include "model/media_length.h"

namespace slides::document {

namespace {

// The prefix ends in a dot, so the number is compared whole and the extension is ignored:
// "/ppt/media/image1." is taken by image1.png or image1.gif but not by image12.png.
bool name_taken(const CoreDocument& document, std::string_view prefix) {
  for (const MediaItem& item : document.media) {
    if (item.id.starts_with(prefix)) return true;
  }
  // Source part names are sorted: the first name not below the prefix decides.
  auto next = document.package_parts.lower_bound(std::string(prefix));
  return next != document.package_parts.end() && next->starts_with(prefix);
}

struct EffectDuration {
  std::string_view name;
  uint32_t ms;
};

// Looked up by name from the top, so the order of rows is free and the first row of a name counts.
// Durations are in milliseconds.
constexpr EffectDuration kEffectDurations[] = {
    {"appear", 1},
    {"exit-disappear", 1},
    {"blinds", 500},
    {"checkerboard", 500},
    {"dissolve-in", 500},
    {"fly-in", 500},
    {"peek-in", 500},
    {"random-bars", 500},
    {"split", 500},
    {"strips", 500},
    {"wipe", 500},
    {"fade", 500},
    {"whip", 500},
    {"complementary-color", 500},
    {"complementary-color-2", 500},
    {"contrasting-color", 500},
    {"darken", 500},
    {"desaturate", 500},
    {"lighten", 500},
    {"underline", 500},
    {"grow-with-color", 500},
    {"shimmer", 500},
    {"wave", 500},
    {"exit-blinds", 500},
    {"exit-checkerboard", 500},
    {"exit-dissolve-out", 500},
    {"exit-fly-out", 500},
    {"exit-peek-out", 500},
    {"exit-random-bars", 500},
    {"exit-split", 500},
    {"exit-strips", 500},
    {"exit-wipe", 500},
    {"exit-fade", 500},
    {"exit-zoom", 500},
    {"exit-collapse", 500},
    {"exit-spinner", 500},
    {"exit-whip", 500},
    {"expand", 1000},
    {"curve-up", 1000},
    {"flip", 1000},
    {"float", 1000},
    {"spiral-in", 1000},
    {"teeter", 1000},
    {"exit-contract", 1000},
    {"exit-center-revolve", 1000},
    {"exit-sink-down", 1000},
    {"exit-stretchy", 1000},
    {"exit-boomerang", 1000},
    {"exit-curve-down", 1000},
    {"exit-flip", 1000},
    {"exit-float", 1000},
    {"exit-spiral-out", 1000},
    {"wedge", 2000},
    {"wheel", 2000},
    {"bounce", 2000},
    {"pinwheel", 2000},
    {"fill-color", 2000},
    {"font-color", 2000},
    {"grow-shrink", 2000},
    {"line-color", 2000},
    {"spin", 2000},
    {"bold-flash", 2000},
    {"exit-wedge", 2000},
    {"exit-wheel", 2000},
    {"exit-bounce", 2000},
    {"exit-pinwheel", 2000},
    {"exit-swivel", 5000},
    {"credits", 15000},
    {"exit-credits", 15000},
};

constexpr uint32_t kDefaultEffectDuration = 500;

}  // namespace

std::string new_media_part_name(CoreDocument& document, std::string_view stem, std::string_view extension) {
  while (true) {
    // The counter moves on even when the name turns out to be taken, and it is shared by the
    // stems. With the counter at 1 and image1.png and image2.jpeg in the package, the stem "image"
    // gets number 3, and a "media" part asked for next starts its search at 4.
    const uint64_t number = document.next_media_number++;
    const std::string prefix = fill("/ppt/media/{}{}.", stem, number);
    if (!name_taken(document, prefix)) return prefix + std::string(extension);
  }
}

std::string store_media(CoreDocument& document, std::string_view stem, std::string bytes, std::string_view content_type,
                        std::string_view extension) {
  // The cheap type comparison comes before the byte comparison. A match keeps the name it was
  // stored under, whatever stem and extension this call asks for, and leaves the counter alone.
  for (const MediaItem& item : document.media) {
    if (item.contentType == content_type && item.data && *item.data == bytes) return item.id;
  }
  std::string id = new_media_part_name(document, stem, extension);
  document.media.push_back(
      MediaItem{id, std::make_shared<const std::string>(std::move(bytes)), std::string(content_type)});
  return id;
}

// The pointer aims into document.media, so it must not outlive the entry. An entry can be found
// and still have null data, which callers have to test for.
const MediaItem* find_media_item(const CoreDocument& document, std::string_view id) {
  for (const MediaItem& item : document.media) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

std::optional<std::string> check_box_param(const json::Value* box) {
  // The complete form of a transform asks for every field; a box may leave its rotation out.
  json::Value upright = box != nullptr ? *box : json::Value(nullptr);
  if (json::Object* fields = upright.if_object(); fields != nullptr && !fields->contains("rotation")) {
    fields->insert_or_assign("rotation", json::Value(0));
  }
  // Reading comes first and its reason wins; the second check runs on a box that could be read.
  if (auto reason = parse_transform_param(&upright, true, false)) return reason;
  return check_transform_param(&upright);
}

DocResult<DecodedPicture> decode_picture_param(CoreDocument& document, std::string_view name, std::string_view base64) {
  // The length is worked out from the base64 text, so an oversized picture is refused without
  // allocating its decoded bytes.
  if (base64::decoded_length(base64) > kRequestMediaLimit) {
    return err(document_error("media-too-large",
                              fill("{}: the picture is larger than {} bytes", name, kRequestMediaLimit)));
  }
  auto bytes = base64::decode(base64);
  if (!bytes.ok()) return err(document_error("invalid-params", fill("data: {}", bytes.error())));
  const std::optional<model::PictureSniff> sniff = model::sniff_picture_format(bytes.value());
  // A size is looked for when the signature is known. A known signature without a readable size is
  // refused the same way as an unknown one, so a DecodedPicture always carries a size.
  const std::optional<model::NaturalSize> size = sniff ? model::picture_natural_size(bytes.value()) : std::nullopt;
  if (!sniff || !size) {
    return err(document_error("picture-format-unknown", fill("{}: not a png, jpeg or gif picture", name)));
  }
  // The bytes are moved away here, so sniffing and measuring have to be finished before this line.
  std::string id = store_media(document, "image", std::move(bytes).value(), sniff->contentType, sniff->extension);
  return DecodedPicture{std::move(id), *size};
}

std::optional<uint32_t> media_length_of(const CoreDocument& document, std::string_view id) {
  if (const MediaItem* item = find_media_item(document, id)) {
    // An entry in the store settles the answer: if it has no data or cannot be measured, the
    // result is none and the recorded lengths are not consulted.
    return item->data ? model::media_duration_ms(*item->data) : std::nullopt;
  }
  auto recorded = document.media_durations.find(std::string(id));
  if (recorded != document.media_durations.end()) return recorded->second;
  return std::nullopt;
}

void record_media_length(CoreDocument& document, std::string_view id, std::optional<uint32_t> length) {
  if (!length) return;
  std::string key(id);
  // Called while the map still holds the old entry or none, and before key is moved from in the
  // next line.
  note_map_entry(document, document.media_durations, key);
  document.media_durations.insert_or_assign(std::move(key), *length);
}

uint32_t table_effect_duration(std::string_view effect) {
  for (const EffectDuration& row : kEffectDurations) {
    if (row.name == effect) return row.ms;
  }
  return kDefaultEffectDuration;
}

uint32_t default_effect_duration(const CoreDocument& document, size_t slide_index, std::string_view element_id,
                                 std::string_view effect) {
  // A slide index past the end, or an effect other than "play", goes straight to the table. A
  // picture whose media measures 12340 ms gives 12340; with an unknown length "play" has no row in
  // the table and gets 500.
  if (effect == "play" && document.deck && slide_index < document.deck->slides.size()) {
    for (const model::Element& element : document.deck->slides[slide_index].elements) {
      const auto* picture = std::get_if<model::PictureElement>(&element);
      if (picture == nullptr || picture->id != element_id || !picture->media) continue;
      if (auto length = media_length_of(document, picture->media->mediaId)) return *length;
      // The first picture with this id and a media link decides; one of unknown length ends the
      // search and falls back to the table.
      break;
    }
  }
  return table_effect_duration(effect);
}

json::Value natural_size_value(const std::optional<model::NaturalSize>& size) {
  if (!size) return nullptr;
  json::Object out;
  out.insert_or_assign("pixelWidth", json::Value::from_int(size->pixelWidth));
  out.insert_or_assign("pixelHeight", json::Value::from_int(size->pixelHeight));
  out.insert_or_assign("width", json::Value::from_int(size->width));
  out.insert_or_assign("height", json::Value::from_int(size->height));
  return out;
}

}  // namespace slides::document
