// Video and sound on slides: media_insert, media_trim, media_options, the
// bookmarks, media_captions and media_start. Each works on the `MediaLink` of
// a picture element (or, for media_start, on the slide's animations).
#include <algorithm>
#include <cmath>

#include "base/base64.h"
#include "base/format.h"
#include "base/text.h"
#include "document/element_ops.h"
#include "document/history.h"
#include "document/media_store.h"
#include "document/media_uploads.h"
#include "document/operations.h"
#include "document/param_checks.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "document/targets.h"
#include "document/text_params.h"
#include "model/deck_json.h"
#include "model/media_lists.h"
#include "model/picture.h"

namespace slides::document {

namespace {

// One hour, the bound for each trim and fade a request gives.
constexpr uint32_t kMaxMillis = 3600000;
constexpr uint32_t kMaxVolume = 100000;
constexpr uint32_t kNewMediaVolume = 80000;

// A Param can be absent or hold a JSON null, and the handlers do not treat the two alike
// everywhere: a null volume in media_options clears the stored one, while an absent volume leaves
// it.
struct MediaInsertParams {
  Param slideId, name, data, poster, kind, placeholderId, box;
};
inline auto describe(model::Tag<MediaInsertParams>) {
  using P = MediaInsertParams;
  return model::record<P>("MediaInsertParams", model::field("slideId", &P::slideId), model::field("name", &P::name),
                          model::field("data", &P::data), model::field("poster", &P::poster),
                          model::field("kind", &P::kind), model::field("placeholderId", &P::placeholderId),
                          model::field("box", &P::box));
}
struct MediaTrimParams {
  Param slideId, elementId, trimStart, trimEnd;
};
inline auto describe(model::Tag<MediaTrimParams>) {
  using P = MediaTrimParams;
  return model::record<P>("MediaTrimParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("trimStart", &P::trimStart),
                          model::field("trimEnd", &P::trimEnd));
}
struct MediaOptionsParams {
  Param slideId, elementId, fullScreen, hideDuringShow, loop, rewind, mute, volume, fadeIn, fadeOut;
};
inline auto describe(model::Tag<MediaOptionsParams>) {
  using P = MediaOptionsParams;
  return model::record<P>("MediaOptionsParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("fullScreen", &P::fullScreen),
                          model::field("hideDuringShow", &P::hideDuringShow), model::field("loop", &P::loop),
                          model::field("rewind", &P::rewind), model::field("mute", &P::mute),
                          model::field("volume", &P::volume), model::field("fadeIn", &P::fadeIn),
                          model::field("fadeOut", &P::fadeOut));
}
// Shared by both bookmark operations: adding reads `time` and ignores `name`, removing reads
// `name` and ignores `time`.
struct MediaBookmarkParams {
  Param slideId, elementId, time, name;
};
inline auto describe(model::Tag<MediaBookmarkParams>) {
  using P = MediaBookmarkParams;
  return model::record<P>("MediaBookmarkParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("time", &P::time),
                          model::field("name", &P::name));
}
struct MediaCaptionsParams {
  Param slideId, elementId, tracks;
};
inline auto describe(model::Tag<MediaCaptionsParams>) {
  using P = MediaCaptionsParams;
  return model::record<P>("MediaCaptionsParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("tracks", &P::tracks));
}
struct MediaStartParams {
  Param slideId, elementId, start;
};
inline auto describe(model::Tag<MediaStartParams>) {
  using P = MediaStartParams;
  return model::record<P>("MediaStartParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("start", &P::start));
}


// ---- the media link of a picture -------------------------------------------------

// A slide copy and the picture on it whose media link a request edits.
struct LinkTarget {
  size_t slide = 0;
  model::Slide copy;
  // Points into the elements of `copy`, so edits through it reach the copy and not the open deck.
  // A copied LinkTarget would still point into the one it was copied from, which is why it is
  // handed on by move.
  model::PictureElement* picture = nullptr;
};

// The first element of the slide with the id ("elementId" that is no string is
// looked up as the empty text); it must be a picture with a media link, else
// animation-not-applicable with `not_media`.
DocResult<LinkTarget> find_link_target(const CoreDocument& document, size_t slide_index, const json::Value* element_id,
                                       std::string_view not_media) {
  // `slide_index` is used without a range check here, so it must come from find_slide_index on the
  // same deck. Since the edit works on a copy, a handler may refuse halfway through its changes
  // and the slide stays as it was.
  LinkTarget target{slide_index, open_deck(document).slides[slide_index], nullptr};
  const std::string id = element_id != nullptr && element_id->is_string() ? element_id->as_string() : std::string();
  model::Element* element = model::find_element(target.copy.elements, id);
  if (element == nullptr) {
    return err(document_error("element-not-found",
                              fill("no element {} on slide {}", value_as_text(element_id), target.copy.id)));
  }
  auto* picture = std::get_if<model::PictureElement>(element);
  if (picture == nullptr || !picture->media) return err(document_error("animation-not-applicable", std::string(not_media)));
  target.picture = picture;
  return target;
}

// Commits the slide copy unless it equals the slide, and answers with the link.
json::Object commit_link(CoreDocument& document, LinkTarget target) {
  json::Object answer;
  // Must happen before the commit below, which moves away the copy that `picture` points into.
  answer.insert_or_assign("media", model::serialize_media_link(*target.picture->media));
  uint64_t rev = open_deck(document).rev;
  // A request that changes nothing, such as setting loop on media that already loops, makes no
  // commit and answers with the current rev.
  if (!(target.copy == open_deck(document).slides[target.slide])) {
    rev = commit_slide_edit(document, target.slide, std::move(target.copy));
  }
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// A non-negative integer of milliseconds up to the bound.
std::optional<uint32_t> millis_param(const json::Value* value, uint32_t bound) {
  const std::optional<uint64_t> ms = value != nullptr ? value->to_u64() : std::nullopt;
  // The bound is tested on the 64-bit value before narrowing, so 4294967296 is refused and does
  // not wrap to 0. A missing value gives none as well, so callers test for presence first to tell
  // "not given" from "not valid".
  if (!ms || *ms > bound) return std::nullopt;
  return static_cast<uint32_t>(*ms);
}

// The text names kMaxMillis, so this fits only values read with that bound; volume has a bound and
// a message of its own.
DocumentError millis_refusal(std::string_view key) {
  return invalid_params(fill("{} must be milliseconds from 0 to {}", key, kMaxMillis));
}

// A time field that a given 0 leaves unset.
void set_unless_zero(std::optional<uint32_t>& field, uint32_t value) {
  // Storing no 0 gives "no trim" and "no fade" a single form. A 0 sent for a field that is already
  // unset then leaves the copy equal to the slide, and commit_link makes no new rev.
  if (value == 0) field.reset();
  else field = value;
}

// ---- media_insert ----------------------------------------------------------------

// An empty body placeholder that media may replace: its index and box.
DocResult<std::pair<size_t, model::Transform>> find_media_placeholder(const model::Slide& slide,
                                                                      const json::Value& id) {
  // The caller must have checked that `id` is a string, as handle_media_insert does.
  const std::string& wanted = id.as_string();
  for (size_t i = 0; i < slide.elements.size(); ++i) {
    // The first element with the id decides: if it cannot be replaced the request is refused, and
    // the search does not go on. Only the slide's own element list is looked through.
    if (model::element_id(slide.elements[i]) != wanted) continue;
    const auto* text = std::get_if<model::TextElement>(&slide.elements[i]);
    // An unset `hidden` counts as visible. A placeholder that belongs to a group is refused even
    // when it is empty.
    if (text == nullptr || text->placeholder != model::PlaceholderKind::Body || !text->text.empty() ||
        text->hidden.value_or(false) || text->groupId) {
      return err(invalid_params(fill("{} is not an empty content placeholder", wanted)));
    }
    return std::pair{i, text->transform};
  }
  return err(document_error("element-not-found", fill("no element {}", wanted)));
}

// The checks of the request's values all come before the first store_media call, so bad input is
// refused while the media store is still untouched. Keep new checks above that point.
DocResult<json::Object> handle_media_insert(CoreDocument& document, const MediaInsertParams& params) {
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  const json::Value* name = given(params.name);
  const json::Value* data = given(params.data);
  const json::Value* poster = given(params.poster);
  if (name == nullptr || data == nullptr || poster == nullptr || !name->is_string() || !data->is_string() ||
      !poster->is_string()) {
    return err(invalid_params("name, data and poster must be strings"));
  }
  const json::Value* kind = given(params.kind);
  if (kind == nullptr || !kind->is_string() || (kind->as_string() != "video" && kind->as_string() != "audio")) {
    return err(invalid_params("kind must be video or audio"));
  }
  const model::Deck& deck = open_deck(document);
  const model::Slide& slide = deck.slides[slide_index.value()];
  std::optional<std::pair<size_t, model::Transform>> placeholder;
  if (params.placeholderId) {
    const json::Value* id = given(params.placeholderId);
    if (!id->is_string()) return err(invalid_params("placeholderId must be a string"));
    // Each of the two settles where the media goes, so a request giving both has no single answer.
    if (params.box) return err(invalid_params("box and placeholderId exclude each other"));
    auto found = find_media_placeholder(slide, *id);
    if (!found.ok()) return err(std::move(found).error());
    placeholder = found.value();
  } else if (params.box) {
    if (auto reason = check_box_param(given(params.box))) return err(document_error("invalid-element", std::move(*reason)));
  }
  const std::string& label = name->as_string();
  // The size is worked out from the base64 text, so an oversized payload is refused before
  // anything is decoded. The media and the poster are each held to the limit alone; their sum is
  // not tested.
  if (base64::decoded_length(data->as_string()) > kRequestMediaLimit ||
      base64::decoded_length(poster->as_string()) > kRequestMediaLimit) {
    return err(document_error("media-too-large", fill("{}: the media is larger than {} bytes", label, kRequestMediaLimit)));
  }
  auto media_bytes = base64::decode(data->as_string());
  if (!media_bytes.ok()) return err(invalid_params(fill("data: {}", media_bytes.error())));
  auto poster_bytes = base64::decode(poster->as_string());
  if (!poster_bytes.ok()) return err(invalid_params(fill("poster: {}", poster_bytes.error())));
  const std::string& media_kind = kind->as_string();
  // The format is taken from the bytes and not from the name. The kind found must also equal the
  // kind asked for, so a readable sound sent with kind "video" is refused.
  const std::optional<model::MediaSniff> media = model::sniff_media_format(media_bytes.value());
  if (!media || media->kind != media_kind) {
    return err(document_error("media-format-unknown",
                              fill("{}: not {}", label, media_kind == "video" ? "an mp4 or mov video" : "an mp3, m4a or wav sound")));
  }
  const std::optional<model::PictureSniff> picture = model::sniff_picture_format(poster_bytes.value());
  // A known signature is not enough: the poster's natural size must be readable too, as the
  // placing below works from its pixel dimensions.
  if (!picture || !model::picture_natural_size(poster_bytes.value())) {
    return err(document_error("picture-format-unknown", fill("{}: the poster is not a png, jpeg or gif picture", label)));
  }

  // The byte buffers are moved into the store here, so anything that needs to look at them must do
  // so earlier.
  const std::string media_id =
      store_media(document, "media", std::move(media_bytes).value(), media->contentType, media->extension);
  const std::string poster_id =
      store_media(document, "image", std::move(poster_bytes).value(), picture->contentType, picture->extension);
  model::PictureElement element;
  // With a box given, `placeholder` is never set, since the two were refused together above. The
  // box is laid over a default transform, not over that of another element.
  if (params.box && !placeholder) {
    element.transform = merge_transform_param(model::Transform{}, given(params.box));
  } else {
    // Without a box the media goes into the placeholder's area, or else into the whole page
    // starting at 0, 0. The proportions handed over are those of the poster, not of the media.
    const model::Transform area = placeholder ? placeholder->second
                                              : model::Transform{0, 0, deck.pageSize.width, deck.pageSize.height, 0.0};
    element.transform =
        model::place_media_in_box(media_kind, picture->pixelWidth, picture->pixelHeight, area, placeholder.has_value());
  }
  auto id = new_element_id(document, slide.id, false);
  if (!id.ok()) return err(std::move(id).error());
  element.id = std::move(id).value();
  // The picture element itself refers to the poster, while the link inside it refers to the video
  // or sound. Swapping the two ids would make the element show the media file as its picture.
  element.mediaId = poster_id;
  element.media = model::MediaLink{};
  element.media->kind = media_kind;
  element.media->mediaId = media_id;
  element.media->volume = kNewMediaVolume;
  element.lockAspect = true;

  model::Slide edited = open_deck(document).slides[slide_index.value()];
  json::Object answer;
  // The answer is built from `element` before it is moved into the slide below.
  answer.insert_or_assign("element", element_value(model::Element(element)));
  // Writing to the placeholder's index keeps its position in the element order; otherwise the
  // media goes last. The index was found earlier on the same slide, so nothing between the two
  // steps may add, remove or reorder its elements.
  if (placeholder) edited.elements[placeholder->first] = std::move(element);
  else edited.elements.push_back(std::move(element));
  const uint64_t rev = commit_slide_edit(document, slide_index.value(), std::move(edited));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// ---- media_trim --------------------------------------------------------------------

DocResult<json::Object> handle_media_trim(CoreDocument& document, const MediaTrimParams& params) {
  // None means the key was not given; a given 0 is a value and later clears the stored trim.
  std::optional<uint32_t> start;
  std::optional<uint32_t> end;
  if (params.trimStart) {
    start = millis_param(given(params.trimStart), kMaxMillis);
    if (!start) return err(millis_refusal("trimStart"));
  }
  if (params.trimEnd) {
    end = millis_param(given(params.trimEnd), kMaxMillis);
    if (!end) return err(millis_refusal("trimEnd"));
  }
  // An unreadable value has already been refused, so both are none only when neither key was
  // given. A request with just trimStart 0 therefore passes.
  if (!start && !end) return err(invalid_params("name trimStart or trimEnd"));
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  auto target = find_link_target(document, slide_index.value(), given(params.elementId),
                                 "trim applies only to video or audio");
  if (!target.ok()) return err(std::move(target).error());
  model::MediaLink& link = *target.value().picture->media;
  // The range is judged on the link as it will be, so a side that is not given counts with its
  // stored value, or 0 when unset. Checking only the given side would let it meet the other one in
  // the middle.
  const uint32_t new_start = start.value_or(link.trimStart.value_or(0));
  const uint32_t new_end = end.value_or(link.trimEnd.value_or(0));
  // Media whose length cannot be told skips the range check, and the trims are stored as given.
  if (auto length = media_length_of(document, link.mediaId)) {
    // trimEnd is an amount cut from the end, not a position. For media of 10000 ms, 4000 and 5999
    // pass and leave 1 ms, while 4000 and 6000 leave nothing and are refused. The sum is taken in
    // 64 bits because stored trims need not keep to the request's bound.
    if (uint64_t{new_start} + new_end >= *length) {
      return err(document_error("time-out-of-range", "trimStart and trimEnd must leave part of the media"));
    }
  }
  if (start) set_unless_zero(link.trimStart, *start);
  if (end) set_unless_zero(link.trimEnd, *end);
  return commit_link(document, std::move(target).value());
}

// ---- media_options -----------------------------------------------------------------

struct BoolOption {
  std::string_view key;
  // The two member pointers tie a request key to its link field, so the same loops serve every row
  // of the table.
  Param MediaOptionsParams::*param;
  std::optional<bool> model::MediaLink::*field;
  // The value stored for true (hideDuringShow stores showWhenStopped false).
  bool stored;
};
// The handler runs over this table three times: to see whether a flag is named, to check the types
// and to apply the values. A new flag needs a row here, a Param with its describe entry, and a
// place in the message that lists the accepted names.
constexpr BoolOption kBoolOptions[] = {
    {"fullScreen", &MediaOptionsParams::fullScreen, &model::MediaLink::fullScreen, true},
    {"hideDuringShow", &MediaOptionsParams::hideDuringShow, &model::MediaLink::showWhenStopped, false},
    {"loop", &MediaOptionsParams::loop, &model::MediaLink::loopPlay, true},
    {"rewind", &MediaOptionsParams::rewind, &model::MediaLink::rewind, true},
    {"mute", &MediaOptionsParams::mute, &model::MediaLink::mute, true},
};

// A flag given as null counts as not named and leaves the stored value alone, unlike a null
// volume.
bool named(const Param& param) { return param && !param->is_null(); }

DocResult<json::Object> handle_media_options(CoreDocument& document, const MediaOptionsParams& params) {
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  const bool any_bool = std::any_of(std::begin(kBoolOptions), std::end(kBoolOptions),
                                    [&](const BoolOption& o) { return named(params.*o.param); });
  // Volume and the fades are tested for presence only, so a request holding nothing but a null
  // volume is accepted here, whereas one holding nothing but a null loop is refused.
  if (!any_bool && !params.volume && !params.fadeIn && !params.fadeOut) {
    return err(invalid_params("name fullScreen, hideDuringShow, loop, rewind, volume, mute, fadeIn or fadeOut"));
  }
  std::optional<uint32_t> fade_in;
  std::optional<uint32_t> fade_out;
  // The assignment inside the condition reads the value and catches a failed read in one step;
  // `fade_in` stays none when the key is absent.
  if (params.fadeIn && !(fade_in = millis_param(given(params.fadeIn), kMaxMillis))) return err(millis_refusal("fadeIn"));
  if (params.fadeOut && !(fade_out = millis_param(given(params.fadeOut), kMaxMillis))) {
    return err(millis_refusal("fadeOut"));
  }
  std::optional<uint32_t> volume;
  // A null volume skips the read and leaves `volume` none, which the assignment further down turns
  // into clearing the field.
  if (params.volume && !params.volume->is_null()) {
    // millis_param serves here as a plain reader of bounded whole numbers; no time is involved.
    volume = millis_param(given(params.volume), kMaxVolume);
    if (!volume) return err(invalid_params(fill("volume must be a number from 0 to {}", kMaxVolume)));
  }
  for (const BoolOption& option : kBoolOptions) {
    const Param& value = params.*option.param;
    if (named(value) && !value->is_bool()) return err(invalid_params(fill("{} must be true or false", option.key)));
  }
  auto target = find_link_target(document, slide_index.value(), given(params.elementId),
                                 "playback options apply only to video or audio");
  if (!target.ok()) return err(std::move(target).error());
  model::MediaLink& link = *target.value().picture->media;
  for (const BoolOption& option : kBoolOptions) {
    const Param& value = params.*option.param;
    if (!named(value)) continue;
    // False removes the field and does not store the opposite value. hideDuringShow true stores
    // showWhenStopped false, and hideDuringShow false unsets showWhenStopped; loop true stores
    // true, and loop false unsets it.
    if (value->as_bool()) link.*option.field = option.stored;
    else (link.*option.field).reset();
  }
  // Tests the Param and not `volume`, so that null can clear the field. A volume of 0 is stored as
  // 0, while a fade of 0 is unset below.
  if (params.volume) link.volume = volume;
  if (fade_in) set_unless_zero(link.fadeIn, *fade_in);
  if (fade_out) set_unless_zero(link.fadeOut, *fade_out);
  return commit_link(document, std::move(target).value());
}

// ---- bookmarks -------------------------------------------------------------------

DocResult<json::Object> handle_media_bookmark_add(CoreDocument& document, const MediaBookmarkParams& params) {
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  auto target = find_link_target(document, slide_index.value(), given(params.elementId),
                                 "bookmarks apply only to video or audio");
  if (!target.ok()) return err(std::move(target).error());
  const json::Value* time = given(params.time);
  const std::optional<double> ms = time != nullptr ? time->to_f64() : std::nullopt;
  // NaN would slip through the comparison with 0 and then break the ordering that the sort below
  // relies on, so finiteness is tested as well.
  if (!ms || !std::isfinite(*ms) || *ms < 0) return err(invalid_params("time must be milliseconds from 0"));
  model::MediaLink& link = *target.value().picture->media;
  for (const model::MediaBookmark& bookmark : link.bookmarks) {
    // Times are compared exactly as doubles, so 100 and 100.5 can both be bookmarked but 100
    // cannot be taken twice.
    if (bookmark.time == *ms) return err(invalid_params("bookmark already at this time"));
  }
  const std::vector<uint32_t> numbers = model::bookmark_numbers(link.bookmarks);
  // The new number is one above the highest in use, so gaps stay open: with 1 and 3 present the
  // next is 4. The sum is widened to 64 bits so that the highest 32-bit number does not wrap to 0.
  const uint64_t next = numbers.empty() ? 1 : uint64_t{*std::max_element(numbers.begin(), numbers.end())} + 1;
  link.bookmarks.push_back(model::MediaBookmark{fill("Bookmark {}", next), *ms});
  // The list is kept in time order while the numbers follow the order of adding. "Bookmark 2" at
  // 1000 ms therefore stands before "Bookmark 1" at 5000 ms.
  std::stable_sort(link.bookmarks.begin(), link.bookmarks.end(),
                   [](const model::MediaBookmark& a, const model::MediaBookmark& b) { return a.time < b.time; });
  return commit_link(document, std::move(target).value());
}

DocResult<json::Object> handle_media_bookmark_remove(CoreDocument& document, const MediaBookmarkParams& params) {
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  auto target = find_link_target(document, slide_index.value(), given(params.elementId),
                                 "bookmarks apply only to video or audio");
  if (!target.ok()) return err(std::move(target).error());
  const json::Value* name = given(params.name);
  if (name == nullptr || !name->is_string()) return err(invalid_params("name the bookmark to remove"));
  model::MediaLink& link = *target.value().picture->media;
  const size_t before = link.bookmarks.size();
  model::remove_bookmarks_named(link.bookmarks, name->as_string());
  // An unchanged size is the sign that no bookmark had the name.
  if (link.bookmarks.size() == before) {
    return err(document_error("element-not-found", fill("no bookmark {} on this media", name->as_string())));
  }
  return commit_link(document, std::move(target).value());
}

// ---- media_captions --------------------------------------------------------------

struct RequestedTrack {
  std::string label, lang;
  // read_track sets exactly one of the two. handle_media_captions depends on this when it reads
  // `vtt` for a track without `part`.
  std::optional<std::string> vtt, part;
};

DocResult<RequestedTrack> read_track(const json::Value& item, const std::vector<std::string>& current_parts) {
  const json::Value* label = item.get("label");
  const json::Value* lang = item.get("lang");
  if (label == nullptr || lang == nullptr || !label->is_string() || !lang->is_string()) {
    return err(invalid_params("every track must name label and lang as strings"));
  }
  if (lang->as_string().empty()) return err(invalid_params("lang must not be empty"));
  RequestedTrack track{label->as_string(), lang->as_string(), std::nullopt, std::nullopt};
  // A `vtt` string wins when the track also names `part`, which is then not looked at. A `vtt`
  // that is no string is passed over and `part` must serve instead.
  if (const json::Value* vtt = item.get("vtt"); vtt != nullptr && vtt->is_string()) {
    if (!vtt->as_string().starts_with("WEBVTT")) return err(invalid_params("vtt must start with WEBVTT"));
    track.vtt = vtt->as_string();
    return track;
  }
  const json::Value* part = item.get("part");
  if (part == nullptr || !part->is_string()) return err(invalid_params("every track must name vtt or part"));
  // A track may only keep a part that this media already has as a caption; other entries of the
  // media store cannot be attached by name.
  if (std::find(current_parts.begin(), current_parts.end(), part->as_string()) == current_parts.end()) {
    return err(invalid_params(fill("{} is not a caption of this media", part->as_string())));
  }
  track.part = part->as_string();
  return track;
}

// The list given replaces all captions of the media: a current track that is left out is dropped
// from the link, and an empty list clears them all.
DocResult<json::Object> handle_media_captions(CoreDocument& document, const MediaCaptionsParams& params) {
  const json::Value* tracks = given(params.tracks);
  if (tracks == nullptr || !tracks->is_array()) return err(invalid_params("tracks must be a list"));
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  auto target = find_link_target(document, slide_index.value(), given(params.elementId),
                                 "captions apply only to video or audio");
  if (!target.ok()) return err(std::move(target).error());
  model::MediaLink& link = *target.value().picture->media;
  const std::vector<model::CaptionTrack> current = model::media_caption_tracks(target.value().picture->media);
  const std::vector<std::string> current_parts = model::caption_track_parts(current);
  // All tracks are read before the loop that stores parts and takes ids, so a bad entry late in
  // the list is refused before the earlier ones have changed the document.
  std::vector<RequestedTrack> requested;
  for (const json::Value& item : tracks->as_array()) {
    auto track = read_track(item, current_parts);
    if (!track.ok()) return err(std::move(track).error());
    requested.push_back(std::move(track).value());
  }
  // Parts already given to a track of this request. Two tracks with the same new text thus do not
  // both reuse one current part: the first takes it and the second gets a part of its own.
  std::vector<std::string> taken;
  auto is_taken = [&taken](const std::string& part) { return std::find(taken.begin(), taken.end(), part) != taken.end(); };
  std::vector<model::CaptionTrack> captions;
  for (RequestedTrack& track : requested) {
    std::string part;
    if (track.part) {
      part = *track.part;
    } else {
      for (const std::string& existing : current_parts) {
        const MediaItem* item = find_media_item(document, existing);
        // Text equal to that of a current part reuses the part, so sending the same captions again
        // as text adds nothing to the store. A part with no store entry or no loaded data cannot
        // be compared and is skipped.
        if (!is_taken(existing) && item != nullptr && item->data && *item->data == *track.vtt) {
          part = existing;
          break;
        }
      }
      if (part.empty()) {
        part = new_media_part_name(document, "track", "vtt");
        document.media.push_back(MediaItem{part, std::make_shared<const std::string>(*track.vtt), "text/vtt"});
      }
    }
    taken.push_back(part);
    std::string id;
    for (const model::CaptionTrack& existing : current) {
      // The id is kept only when part, label and language all match. A list sent again unchanged
      // then yields equal captions and no commit, while renaming a label gives that track a new
      // id.
      if (existing.part == part && existing.label == track.label && existing.lang == track.lang) {
        id = existing.id;
        break;
      }
    }
    if (id.empty()) {
      auto fresh = take_next_id(document, "track");
      if (!fresh.ok()) return err(std::move(fresh).error());
      id = std::move(fresh).value();
    }
    captions.push_back(model::CaptionTrack{std::move(id), std::move(track.label), std::move(track.lang), std::move(part)});
  }
  link.captions = std::move(captions);
  return commit_link(document, std::move(target).value());
}

// ---- media_start -----------------------------------------------------------------

constexpr std::string_view kStarts[] = {"in-click-sequence", "automatically", "when-clicked-on"};

// A play that starts through a click on some element has triggeredBy set and is not counted, so
// handle_media_start neither removes nor retimes it.
bool is_main_play(const model::Animation& animation, const std::string& element_id) {
  return animation.elementId == element_id && animation.effect == "play" && !animation.triggeredBy;
}

DocResult<json::Object> handle_media_start(CoreDocument& document, const MediaStartParams& params) {
  // The link is only looked at here and the edit concerns the slide's animations, so this resolves
  // the element without the slide copy that find_link_target makes.
  auto target = find_element_target(document, params.slideId, params.elementId);
  if (!target.ok()) return err(std::move(target).error());
  const auto* picture = std::get_if<model::PictureElement>(&target_element(document, target.value()));
  if (picture == nullptr || !picture->media) {
    return err(document_error("animation-not-applicable", "the start applies only to video or audio"));
  }
  const json::Value* start = given(params.start);
  if (start == nullptr || !start->is_string() ||
      std::find(std::begin(kStarts), std::end(kStarts), start->as_string()) == std::end(kStarts)) {
    return err(invalid_params(fill("start must be one of {}", join_names(kStarts))));
  }
  const size_t slide_index = target.value().slide;
  const std::string element_id = picture->id;
  const model::Slide& slide = open_deck(document).slides[slide_index];
  // Changes go to this copy, as `slide` must keep the old list for the comparison at the end.
  std::vector<model::Animation> animations = slide.animations;
  if (start->as_string() == "when-clicked-on") {
    // Playing on a click replaces the place in the sequence. With a play of media A and a fade of
    // B, the list becomes the fade of B followed by a pause of A triggered by A.
    std::erase_if(animations, [&](const model::Animation& a) { return is_main_play(a, element_id); });
    // Any animation of the element that the element itself triggers is enough, whatever its
    // effect, so repeating the request adds no second one.
    const bool triggered = std::any_of(animations.begin(), animations.end(), [&](const model::Animation& a) {
      return a.elementId == element_id && a.triggeredBy == element_id;
    });
    if (!triggered) {
      auto id = new_animation_id(document);
      if (!id.ok()) return err(std::move(id).error());
      animations.push_back(model::Animation{std::move(id).value(), element_id, "pause", "on-click",
                                            table_effect_duration("pause"), std::nullopt, std::nullopt, std::nullopt,
                                            element_id});
    }
  } else {
    // The remaining start, "in-click-sequence", maps to "on-click".
    const std::string trigger = start->as_string() == "automatically" ? "after-previous" : "on-click";
    auto play = std::find_if(animations.begin(), animations.end(),
                             [&](const model::Animation& a) { return is_main_play(a, element_id); });
    if (play != animations.end()) {
      // Only the trigger changes, so the animation keeps its id, its place in the sequence and its
      // duration. If the element has several such plays, the first is the one changed. Animations
      // triggered by a click on the media stay in the list.
      play->trigger = trigger;
    } else {
      auto id = new_animation_id(document);
      if (!id.ok()) return err(std::move(id).error());
      // A play that did not exist yet goes to the end of the list, after the slide's other
      // animations.
      animations.push_back(model::Animation{std::move(id).value(), element_id, "play", trigger,
                                            default_effect_duration(document, slide_index, element_id, "play"),
                                            std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    }
  }
  json::Object answer;
  // Serialized before the list is moved into the edited slide below.
  answer.insert_or_assign("animations", model::serialize_animations(animations));
  uint64_t rev = open_deck(document).rev;
  // Choosing the start that is already set leaves the lists equal, so no commit is made and the
  // reply carries the current rev.
  if (!(animations == slide.animations)) {
    model::Slide edited = slide;
    edited.animations = std::move(animations);
    rev = commit_slide_edit(document, slide_index, std::move(edited));
  }
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

}  // namespace

// The one function here visible outside; the handlers have internal linkage and are reached
// through the table. The strings are the operation names that requests use.
void register_media_ops(OperationTable& table) {
  table.add<handle_media_insert>("media_insert");
  table.add<handle_media_trim>("media_trim");
  table.add<handle_media_options>("media_options");
  table.add<handle_media_bookmark_add>("media_bookmark_add");
  table.add<handle_media_bookmark_remove>("media_bookmark_remove");
  table.add<handle_media_captions>("media_captions");
  table.add<handle_media_start>("media_start");
}

}  // namespace slides::document
