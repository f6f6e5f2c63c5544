// How long a sound or video plays, read from the bytes of the file alone: the
// movie header of an MP4 or QuickTime file, or the format and data chunks of a
// WAV file. Truncated, malformed or other bytes give none; no read goes past
// the input.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace slides::model {

// One box of an ISO base media file: where its body starts, its type, and where it ends.
struct BoxSpan {
  uint64_t body = 0;
  std::string_view type;
  uint64_t end = 0;
  bool operator==(const BoxSpan&) const = default;
};

// The boxes that follow one another from `start` up to `end`; a box that does
// not fit ends the list quietly.
std::vector<BoxSpan> list_media_boxes(std::string_view bytes, uint64_t start, uint64_t end);

// The length in whole milliseconds (1 to 4,294,967,295), or none.
std::optional<uint32_t> media_duration_ms(std::string_view bytes);

}  // namespace slides::model
