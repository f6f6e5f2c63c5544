// Bounds-checked reads of little-endian numbers from a byte slice; a read past
// the end fails with the caller's location.
#pragma once

#include <cstdint>
#include <string_view>

#include "vba/project/ooxml_error.h"

namespace slides::vba::project {

// The bytes [offset, offset + count), or "requested bytes [{}..{}) beyond
// decompressed stream length {}".
OoxmlResult<std::string_view> take_bytes(std::string_view data, uint64_t offset, uint64_t count,
                                         std::string_view location);
OoxmlResult<uint16_t> read_u16_at(std::string_view data, uint64_t offset, std::string_view location);
OoxmlResult<uint32_t> read_u32_at(std::string_view data, uint64_t offset, std::string_view location);

// The error of the reader's parse failures at a location.
OoxmlError parse_error(std::string_view location, std::string message);

}  // namespace slides::vba::project
