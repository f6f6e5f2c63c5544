#include "vba/project/byte_reader.h"

#include "base/format.h"

namespace slides::vba::project {

OoxmlError parse_error(std::string_view location, std::string message) {
  return OoxmlError::vba_project_parse(std::string(location), std::move(message));
}

OoxmlResult<std::string_view> take_bytes(std::string_view data, uint64_t offset, uint64_t count,
                                         std::string_view location) {
  // Offsets and counts come from 32-bit fields and positions within the data, so
  // their sum cannot wrap; it is checked all the same.
  uint64_t end = offset + count;
  if (end < offset || end > data.size()) {
    return err(parse_error(location, fill("requested bytes [{}..{}) beyond decompressed stream length {}",
                                          offset, end, data.size())));
  }
  return data.substr(static_cast<size_t>(offset), static_cast<size_t>(count));
}

OoxmlResult<uint16_t> read_u16_at(std::string_view data, uint64_t offset, std::string_view location) {
  return u16_le(SLIDES_TRY(take_bytes(data, offset, 2, location)), 0);
}

OoxmlResult<uint32_t> read_u32_at(std::string_view data, uint64_t offset, std::string_view location) {
  return u32_le(SLIDES_TRY(take_bytes(data, offset, 4, location)), 0);
}

}  // namespace slides::vba::project
