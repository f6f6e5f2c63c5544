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
  std::string_view b = SLIDES_TRY(take_bytes(data, offset, 2, location));
  return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | (static_cast<uint8_t>(b[1]) << 8));
}

OoxmlResult<uint32_t> read_u32_at(std::string_view data, uint64_t offset, std::string_view location) {
  std::string_view b = SLIDES_TRY(take_bytes(data, offset, 4, location));
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(b[static_cast<size_t>(i)]);
  return value;
}

}  // namespace slides::vba::project
