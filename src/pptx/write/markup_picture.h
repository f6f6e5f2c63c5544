// New pictures and media: the whole p:pic of a picture element that the source
// part does not have and, for a picture that plays audio or video, its click
// action and the p14:media extension with trim, fade, bookmarks and caption
// tracks. The caller resolves every relationship id beforehand.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/element.h"
#include "model/table.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

// A caption track with the relationship id of its part.
struct CaptionTrackLink {
  std::string relationship_id;
  model::CaptionTrack track;
  bool operator==(const CaptionTrackLink&) const = default;
};

// The relationships of a media picture: the audio or video link (r:link), the
// media embed (r:embed of the extension) and the caption tracks in the order
// of the model's captions.
struct MediaRelationshipIds {
  std::string link;
  std::string embed;
  std::vector<CaptionTrackLink> tracks;
  bool operator==(const MediaRelationshipIds&) const = default;
};

// The p:pic of a new picture whose image has the relationship id; with media
// ids and a media link on the element, a media picture.
std::string write_new_picture(const MarkupPrefixes& prefixes, uint32_t id, const model::PictureElement& picture,
                              std::string_view picture_relationship_id, const MediaRelationshipIds* media);

// The tail of a p14:media element: "/>", or ">" + trim, fade, bookmarks and
// tracks + "</p14:media>".
std::string write_media_extension(const MarkupPrefixes& prefixes, const model::MediaLink& media,
                                  std::span<const CaptionTrackLink> tracks);

// <p14:bmk name time/> per bookmark.
std::string write_media_bookmarks(std::span<const model::MediaBookmark> bookmarks);
// <p173:track id label lang r:embed/> per track; the id is the track id's GUID.
std::string write_caption_tracks(const MarkupPrefixes& prefixes, std::span<const CaptionTrackLink> tracks);

// A bookmark time: a whole number without a decimal point, otherwise the
// shortest decimal that reads back to the same number ("NaN", "inf", "-inf").
std::string bookmark_time(double time);

}  // namespace slides::pptx::markup
