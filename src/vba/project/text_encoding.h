// Decoding of the WHATWG Encoding Standard's encodings into UTF-8: the decoders of
// the single-byte encodings, UTF-8, UTF-16LE/BE and the CJK multi-byte encodings,
// with the standard's own index data and its replacement rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace slides::vba::project {

enum class Encoding : uint8_t {
  Utf8,
  Utf16Le,
  Utf16Be,
  Ibm866,
  Iso8859_2,
  Iso8859_3,
  Iso8859_4,
  Iso8859_5,
  Iso8859_6,
  Iso8859_7,
  Iso8859_8,
  Iso8859_8I,
  Iso8859_10,
  Iso8859_13,
  Iso8859_14,
  Iso8859_15,
  Iso8859_16,
  Koi8R,
  Koi8U,
  Macintosh,
  Windows874,
  Windows1250,
  Windows1251,
  Windows1252,
  Windows1253,
  Windows1254,
  Windows1255,
  Windows1256,
  Windows1257,
  Windows1258,
  XMacCyrillic,
  Gbk,
  Gb18030,
  Big5,
  EucJp,
  Iso2022Jp,
  ShiftJis,
  EucKr,
};

// The encoding's name in the Encoding Standard ("windows-1252", "Shift_JIS").
std::string_view encoding_name(Encoding encoding);

// The most UTF-8 bytes that decoding `input_length` bytes can write, replacements
// included; none when that number does not fit a size_t.
std::optional<size_t> max_utf8_length(Encoding encoding, size_t input_length);

struct DecodeOutcome {
  size_t read = 0;        // input bytes accounted for in the output
  size_t written = 0;     // UTF-8 bytes written
  bool replaced = false;  // some malformed sequence became U+FFFD
  bool operator==(const DecodeOutcome&) const = default;
};

// Decodes the whole input as the complete stream (a sequence left open at its end
// is malformed) into `out`. A byte-order mark is neither looked for nor removed:
// it decodes like any other character. Every malformed sequence becomes U+FFFD
// as the standard's decoder for the encoding reports it. When `out` has no room
// for the next character the decoding stops there; a buffer of
// `max_utf8_length` bytes always suffices.
DecodeOutcome decode_to_utf8(Encoding encoding, std::string_view input, std::span<char> out);

}  // namespace slides::vba::project
