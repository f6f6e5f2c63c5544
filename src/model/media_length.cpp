#include "model/media_length.h"

#include <limits>

#include "model/byte_fields.h"

namespace slides::model {

namespace {

__extension__ typedef unsigned __int128 WideUnsigned;

constexpr uint64_t kMaxMillis = std::numeric_limits<uint32_t>::max();

// Rounded to the nearest millisecond, halves up; none outside 1 .. 2^32 - 1.
std::optional<uint32_t> millis_of(WideUnsigned units, WideUnsigned per_second) {
  if (per_second == 0) return std::nullopt;
  const WideUnsigned ms = (units * 1000 + per_second / 2) / per_second;
  if (ms == 0 || ms > kMaxMillis) return std::nullopt;
  return static_cast<uint32_t>(ms);
}

// Walks the boxes that follow one another from `start` up to `end`, as
// list_media_boxes lists them, and hands each to `visit` until it answers
// true; nothing is kept of the boxes passed.
template <class Visit>
void walk_media_boxes(std::string_view bytes, uint64_t start, uint64_t end, const Visit& visit) {
  uint64_t p = start;
  while (p <= end && end - p >= 8 && has_bytes(bytes, p, 4)) {
    uint64_t size = *read_be32(bytes, p);
    uint64_t header = 8;
    if (size == 1) {
      if (end - p < 16 || !has_bytes(bytes, p, 16)) break;
      size = *read_be64(bytes, p + 8);
      header = 16;
      if (size < 16) break;
    } else if (size == 0) {
      size = end - p;
    } else if (size < 8) {
      break;
    }
    if (size > end - p) break;
    if (visit(BoxSpan{p + header, has_bytes(bytes, p + 4, 4) ? bytes.substr(p + 4, 4) : std::string_view(),
                      p + size})) {
      return;
    }
    p += size;
  }
}

// The first box of the type among those from `start` up to `end`: the walk
// stops there, so a file of many small boxes costs what lies before it.
std::optional<BoxSpan> first_media_box(std::string_view bytes, uint64_t start, uint64_t end, std::string_view type) {
  std::optional<BoxSpan> found;
  walk_media_boxes(bytes, start, end, [&](const BoxSpan& box) {
    if (box.type == type) found = box;
    return found.has_value();
  });
  return found;
}

// The length the movie header of the first "moov" states.
std::optional<uint32_t> movie_header_duration(std::string_view bytes) {
  const std::optional<BoxSpan> moov = first_media_box(bytes, 0, bytes.size(), "moov");
  if (!moov) return std::nullopt;
  const std::optional<BoxSpan> mvhd = first_media_box(bytes, moov->body, moov->end, "mvhd");
  if (!mvhd || mvhd->body >= bytes.size()) return std::nullopt;
  const uint64_t s = mvhd->body;
  auto inside = [&](uint64_t length) { return s + length <= mvhd->end && has_bytes(bytes, s, length); };
  if (bytes[s] == 1) {
    if (!inside(32)) return std::nullopt;
    return millis_of(*read_be64(bytes, s + 24), *read_be32(bytes, s + 20));
  }
  if (!inside(20)) return std::nullopt;
  return millis_of(*read_be32(bytes, s + 16), *read_be32(bytes, s + 12));
}

// The length of a WAV: the data chunk's size over the format's byte rate.
std::optional<uint32_t> wave_duration(std::string_view bytes) {
  if (bytes.size() < 20 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return std::nullopt;
  std::optional<uint32_t> byte_rate;
  uint64_t pos = 12;
  while (has_bytes(bytes, pos, 8)) {
    const std::string_view id = bytes.substr(pos, 4);
    const uint32_t size = *read_le32(bytes, pos + 4);
    if (id == "fmt ") {
      byte_rate = read_le32(bytes, pos + 16);
    } else if (id == "data") {
      if (!byte_rate || *byte_rate == 0) return std::nullopt;
      return millis_of(size, *byte_rate);
    }
    pos += 8 + uint64_t{size} + (size % 2);
  }
  return std::nullopt;
}

}  // namespace

std::vector<BoxSpan> list_media_boxes(std::string_view bytes, uint64_t start, uint64_t end) {
  std::vector<BoxSpan> boxes;
  walk_media_boxes(bytes, start, end, [&](const BoxSpan& box) {
    boxes.push_back(box);
    return false;
  });
  return boxes;
}

std::optional<uint32_t> media_duration_ms(std::string_view bytes) {
  if (bytes.size() < 8) return bytes.size() <= 3 ? std::nullopt : wave_duration(bytes);
  if (bytes.substr(4, 4) == "ftyp") {
    if (auto length = movie_header_duration(bytes)) return length;
  }
  return wave_duration(bytes);
}

}  // namespace slides::model
