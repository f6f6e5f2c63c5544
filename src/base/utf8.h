// UTF-8 validation and decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace slides::utf8 {

// Where a text stops being valid UTF-8: every byte before `valid_up_to` is valid;
// `bad_length` is the length (1 to 3) of the invalid sequence that follows, or
// absent when the text ends in the middle of a sequence.
struct Utf8Error {
  size_t valid_up_to = 0;
  std::optional<uint8_t> bad_length;

  // "invalid utf-8 sequence of {} bytes from index {}" or
  // "incomplete utf-8 byte sequence from index {}".
  std::string message() const;
  bool operator==(const Utf8Error&) const = default;
};

// The first error of the text, or none when all of it is valid UTF-8.
std::optional<Utf8Error> validate(std::string_view bytes);
inline bool is_valid(std::string_view bytes) { return !validate(bytes).has_value(); }

// Decodes the scalar value starting at `pos` of valid UTF-8 and advances `pos`.
char32_t decode_at(std::string_view text, size_t& pos);
// Appends the UTF-8 form of a scalar value (surrogates are written as U+FFFD).
void append(std::string& out, char32_t c);

}  // namespace slides::utf8
