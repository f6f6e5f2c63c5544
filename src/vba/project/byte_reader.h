// Bounds-checked reads of little-endian numbers from a byte slice; a read past
// the end fails with the caller's location.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vba/project/ooxml_error.h"

namespace slides::vba::project {

// Little-endian numbers at an offset whose bytes the caller knows to be there.
inline uint16_t u16_le(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
inline uint32_t u32_le(std::string_view b, size_t at) {
  return static_cast<uint32_t>(u16_le(b, at)) | (static_cast<uint32_t>(u16_le(b, at + 2)) << 16);
}

// The bytes [offset, offset + count), or "requested bytes [{}..{}) beyond
// decompressed stream length {}".
OoxmlResult<std::string_view> take_bytes(std::string_view data, uint64_t offset, uint64_t count,
                                         std::string_view location);
OoxmlResult<uint16_t> read_u16_at(std::string_view data, uint64_t offset, std::string_view location);
OoxmlResult<uint32_t> read_u32_at(std::string_view data, uint64_t offset, std::string_view location);

// The error of the reader's parse failures at a location.
OoxmlError parse_error(std::string_view location, std::string message);

}  // namespace slides::vba::project
