// The edits of a text kept in its record of where its characters stand in the
// text as read (model::TextOrigins), and that record read back: which bytes
// of the text stand as read, and where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/provenance.h"
#include "model/text.h"

namespace slides::model {

// The origins of a text of `size` bytes once bytes [from, to) of it gave way
// to `inserted` bytes put in. Nothing is recorded of a text whose origins are
// unknown.
void splice_origins(Provenance<TextOrigins>& origins, size_t size, size_t from, size_t to, size_t inserted);

// The origins of a text that an edit changed without saying where: unknown
// from now on (the line breaks of the text as read stay).
void lose_origins(Provenance<TextOrigins>& origins);

// The byte of the text as read that byte `at` of the text is; none for a byte
// the session put in, past the text or where the origins are unknown.
std::optional<size_t> read_byte(const TextOrigins& origins, size_t at);

// Whether byte `at` of the text is a line feed that the text as read holds as
// a line break within a paragraph.
bool is_read_line_break(const TextOrigins& origins, size_t at);

// The lines of `text` (its "\n"-separated pieces, the first 0) that a line
// break within a paragraph starts, ascending: those after a line feed that is
// one of the line breaks of the text as read (is_read_line_break). Every
// other line starts a paragraph of its own, one after a line feed the session
// put in among them. None where the origins are unknown.
std::vector<uint32_t> line_break_lines(const TextOrigins& origins, std::string_view text);

// Whether the paragraph of `text` from byte `first` to `end` (the line feed
// that ends it, or the end of the text) stands on one of the paragraphs as
// read that state their direction (statedDirections): the one that holds the
// first of its bytes, its line feed included, that stands as read. None
// stands on such a paragraph where the origins are unknown.
bool states_direction_as_read(const TextOrigins& origins, size_t first, size_t end);
// The same for the paragraphs as read that state their alignment (statedAligns).
bool states_align_as_read(const TextOrigins& origins, size_t first, size_t end);

// A stretch of a text that stands as read: bytes [at, at + length) of the
// text are bytes [read_at, read_at + length) of the text as read.
struct KeptBytes {
  size_t at = 0;
  size_t read_at = 0;
  size_t length = 0;
  bool operator==(const KeptBytes&) const = default;
};
// The stretches of `text` that stand as read in `read_text`, in order, each a
// whole number of characters; none where the origins do not describe these
// two texts (unknown, or another text's: the stretches would not hold the
// same bytes on both sides, or their lengths would not add up).
std::optional<std::vector<KeptBytes>> kept_bytes(const TextOrigins& origins, std::string_view read_text,
                                                 std::string_view text);

}  // namespace slides::model
