// Lists over the caption tracks and bookmarks of a video's or sound's link.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/table.h"

namespace slides::model {

// Copies of the link's caption tracks; none without a link.
std::vector<CaptionTrack> media_caption_tracks(const std::optional<MediaLink>& link);
// The part of each track, in order.
std::vector<std::string> caption_track_parts(const std::vector<CaptionTrack>& tracks);
// The number of each bookmark named "Bookmark " and an unsigned 32-bit decimal
// (white space around it and a leading "+" allowed), in bookmark order.
std::vector<uint32_t> bookmark_numbers(const std::vector<MediaBookmark>& bookmarks);
// Removes every bookmark of exactly that name; the others keep their order.
void remove_bookmarks_named(std::vector<MediaBookmark>& bookmarks, std::string_view name);

}  // namespace slides::model
