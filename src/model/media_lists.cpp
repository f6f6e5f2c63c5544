/*
 * Picks plain lists out of a media link's caption tracks and bookmarks and deletes bookmarks by
 * name. The one step with rules of its own is parsing a number out of a bookmark name, where a
 * name that does not fit is skipped and causes no error.
 */
#include "model/media_lists.h"

#include <algorithm>

#include "base/text.h"

namespace slides::model {

namespace {

constexpr std::string_view kBookmarkWord = "Bookmark ";

// "Bookmark 7" and "Bookmark +007" both give 7, while "Bookmark ++7", "Bookmark -1" and "Bookmark"
// alone give none.
std::optional<uint32_t> bookmark_number(std::string_view name) {
  if (!name.starts_with(kBookmarkWord)) return std::nullopt;
  std::string_view digits = text::trim(name.substr(kBookmarkWord.size()));
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Checked after each digit, so value is at most 4,294,967,295 before the next multiplication
    // and the 64-bit sum cannot wrap, however long the name is.
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

std::vector<CaptionTrack> media_caption_tracks(const std::optional<MediaLink>& link) {
  return link ? link->captions : std::vector<CaptionTrack>{};
}

std::vector<std::string> caption_track_parts(const std::vector<CaptionTrack>& tracks) {
  std::vector<std::string> parts;
  parts.reserve(tracks.size());
  for (const CaptionTrack& track : tracks) parts.push_back(track.part);
  return parts;
}

std::vector<uint32_t> bookmark_numbers(const std::vector<MediaBookmark>& bookmarks) {
  std::vector<uint32_t> numbers;
  for (const MediaBookmark& bookmark : bookmarks) {
    if (auto number = bookmark_number(bookmark.name)) numbers.push_back(*number);
  }
  return numbers;
}

void remove_bookmarks_named(std::vector<MediaBookmark>& bookmarks, std::string_view name) {
  std::erase_if(bookmarks, [name](const MediaBookmark& bookmark) { return bookmark.name == name; });
}

}  // namespace slides::model
