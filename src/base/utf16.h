// Positions in UTF-16 code units over UTF-8 texts: the unit of text positions on the wire.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace slides::utf16 {

// The length of a valid UTF-8 text in UTF-16 code units (a character above U+FFFF counts 2).
size_t length(std::string_view utf8);

std::u16string from_utf8(std::string_view utf8);
// Lone surrogates become U+FFFD.
std::string to_utf8(std::u16string_view units);

inline bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The byte offset of a UTF-16 position, or none when it lies beyond the text or
// between the two halves of a surrogate pair.
std::optional<size_t> byte_offset(std::string_view utf8, size_t unit);
// The UTF-16 position of a byte offset that starts a character (or ends the text).
size_t unit_offset(std::string_view utf8, size_t byte);

// Replaces the units [start, end) by `insert`; none when start > end, end is beyond
// the text, or either position would cut a surrogate pair.
std::optional<std::string> splice(std::string_view utf8, size_t start, size_t end, std::string_view insert);

// The differing middle of two texts in UTF-16 units: [start, old_end) of the older
// text became [start, new_end) of the newer. Never starts or ends inside a pair.
struct DiffSpan {
  size_t start = 0;
  size_t old_end = 0;
  size_t new_end = 0;
  bool operator==(const DiffSpan&) const = default;
};
DiffSpan text_diff_span(std::u16string_view older, std::u16string_view newer);
DiffSpan text_diff_span(std::string_view older_utf8, std::string_view newer_utf8);

}  // namespace slides::utf16
