#include "model/text_origins.h"

#include <algorithm>
#include <utility>

namespace slides::model {

namespace {

// The origins as a list of stretches: bytes put in, bytes of the text as read
// taken out (none of the text's own) and bytes kept.
enum class Stretch { Put, Taken, Kept };
struct Segment {
  Stretch kind = Stretch::Kept;
  size_t length = 0;
};

std::vector<Segment> segments_of(const TextOrigins& origins, size_t size) {
  std::vector<Segment> out;
  // No pieces: the text stands as read, whole.
  if (origins.pieces.empty()) {
    if (size > 0) out.push_back({Stretch::Kept, size});
    return out;
  }
  out.reserve(origins.pieces.size() * 3);
  for (const TextOrigin& piece : origins.pieces) {
    if (piece.inserted > 0) out.push_back({Stretch::Put, piece.inserted});
    if (piece.removed > 0) out.push_back({Stretch::Taken, piece.removed});
    if (piece.kept > 0) out.push_back({Stretch::Kept, piece.kept});
  }
  return out;
}

// The pieces of a list of stretches: what is put in and taken out between two
// kept stretches adds up in the piece of the second.
std::vector<TextOrigin> pieces_of(const std::vector<Segment>& segments) {
  std::vector<TextOrigin> out;
  TextOrigin gap;
  for (const Segment& segment : segments) {
    if (segment.kind == Stretch::Put) {
      gap.inserted += segment.length;
    } else if (segment.kind == Stretch::Taken) {
      gap.removed += segment.length;
    } else if (!out.empty() && gap.inserted == 0 && gap.removed == 0) {
      out.back().kept += segment.length;
    } else {
      gap.kept = segment.length;
      out.push_back(gap);
      gap = TextOrigin{};
    }
  }
  if (gap.inserted > 0 || gap.removed > 0) out.push_back(gap);
  return out;
}

}  // namespace

void splice_origins(Provenance<TextOrigins>& origins, size_t size, size_t from, size_t to, size_t inserted) {
  const TextOrigins& known = *std::as_const(origins);
  if (known.unknown || from > to || to > size) return;
  if (from == to && inserted == 0) return;
  // The stretches before the splice, those it took out, and those after it.
  std::vector<Segment> before;
  std::vector<Segment> taken;
  std::vector<Segment> after;
  size_t at = 0;
  for (const Segment& segment : segments_of(known, size)) {
    if (segment.kind == Stretch::Taken) {
      (at <= from ? before : at >= to ? after : taken).push_back(segment);
      continue;
    }
    const size_t end = at + segment.length;
    const size_t head = std::min(end, from) > at ? std::min(end, from) - at : 0;
    const size_t tail = end > std::max(at, to) ? end - std::max(at, to) : 0;
    const size_t middle = segment.length - head - tail;
    if (head > 0) before.push_back({segment.kind, head});
    // A kept byte the splice takes out is taken out of the text as read; a
    // byte that was put in goes without a trace.
    if (middle > 0 && segment.kind == Stretch::Kept) taken.push_back({Stretch::Taken, middle});
    if (tail > 0) after.push_back({segment.kind, tail});
    at = end;
  }
  std::vector<Segment> all = std::move(before);
  all.insert(all.end(), taken.begin(), taken.end());
  if (inserted > 0) all.push_back({Stretch::Put, inserted});
  all.insert(all.end(), after.begin(), after.end());
  std::vector<TextOrigin> pieces = pieces_of(all);
  // Back to the text as read, whole: nothing to keep.
  const bool whole = pieces.size() == 1 && pieces.front().inserted == 0 && pieces.front().removed == 0;
  if (whole) pieces.clear();
  if (pieces.empty() && std::as_const(origins)->pieces.empty()) return;
  origins->pieces = std::move(pieces);
  drop_defaults(origins);
}

void lose_origins(Provenance<TextOrigins>& origins) {
  if (std::as_const(origins)->unknown) return;
  origins->pieces.clear();
  origins->unknown = true;
}

std::optional<size_t> read_byte(const TextOrigins& origins, size_t at) {
  if (origins.unknown) return std::nullopt;
  if (origins.pieces.empty()) return at;
  size_t now = 0;
  size_t read = 0;
  for (const TextOrigin& piece : origins.pieces) {
    if (at < now + piece.inserted) return std::nullopt;
    now += piece.inserted;
    read += piece.removed;
    if (at < now + piece.kept) return read + (at - now);
    now += piece.kept;
    read += piece.kept;
  }
  return std::nullopt;
}

bool is_read_line_break(const TextOrigins& origins, size_t at) {
  if (origins.lineBreaks.empty()) return false;
  const std::optional<size_t> read = read_byte(origins, at);
  return read && std::binary_search(origins.lineBreaks.begin(), origins.lineBreaks.end(), *read);
}

std::vector<uint32_t> line_break_lines(const TextOrigins& origins, std::string_view text) {
  std::vector<uint32_t> out;
  if (origins.lineBreaks.empty()) return out;
  uint32_t line = 0;
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    ++line;
    if (is_read_line_break(origins, at)) out.push_back(line);
  }
  return out;
}

namespace {

// Whether bytes first..end stand on one of `spans` of the text as read, by
// the first of them that stands as read.
bool stands_on_read_span(const TextOrigins& origins, const std::vector<ReadParagraphSpan>& spans, size_t first,
                         size_t end) {
  if (spans.empty() || origins.unknown) return false;
  for (size_t at = first; at <= end; ++at) {
    const std::optional<size_t> read = read_byte(origins, at);
    if (!read) continue;
    return std::any_of(spans.begin(), spans.end(),
                       [&](const ReadParagraphSpan& span) { return span.first <= *read && *read <= span.end; });
  }
  return false;
}

}  // namespace

bool states_direction_as_read(const TextOrigins& origins, size_t first, size_t end) {
  return stands_on_read_span(origins, origins.statedDirections, first, end);
}

bool states_align_as_read(const TextOrigins& origins, size_t first, size_t end) {
  return stands_on_read_span(origins, origins.statedAligns, first, end);
}

std::optional<std::vector<KeptBytes>> kept_bytes(const TextOrigins& origins, std::string_view read_text,
                                                 std::string_view text) {
  if (origins.unknown) return std::nullopt;
  if (origins.pieces.empty()) {
    if (read_text != text) return std::nullopt;
    std::vector<KeptBytes> out;
    if (!text.empty()) out.push_back({0, 0, text.size()});
    return out;
  }
  // A stretch starts and ends between characters: not on a byte that
  // continues one.
  const auto between = [](std::string_view s, size_t at) {
    return at == s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80;
  };
  std::vector<KeptBytes> out;
  out.reserve(origins.pieces.size());
  size_t now = 0;
  size_t read = 0;
  for (const TextOrigin& piece : origins.pieces) {
    if (piece.inserted > text.size() - now || piece.removed > read_text.size() - read) return std::nullopt;
    now += piece.inserted;
    read += piece.removed;
    if (piece.kept > text.size() - now || piece.kept > read_text.size() - read) return std::nullopt;
    if (piece.kept > 0) {
      if (!between(text, now) || !between(text, now + piece.kept) || !between(read_text, read) ||
          !between(read_text, read + piece.kept) ||
          text.substr(now, piece.kept) != read_text.substr(read, piece.kept)) {
        return std::nullopt;
      }
      out.push_back({now, read, piece.kept});
    }
    now += piece.kept;
    read += piece.kept;
  }
  if (now != text.size() || read != read_text.size()) return std::nullopt;
  return out;
}

}  // namespace slides::model
