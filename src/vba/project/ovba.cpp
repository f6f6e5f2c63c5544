#include "vba/project/ovba.h"

#include "base/format.h"
#include "vba/project/byte_reader.h"

namespace slides::vba::project {
namespace {

std::string binary_digits(unsigned value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + (value & 1)));
    value >>= 1;
  } while (value != 0);
  return digits;
}

// How many of a copy token's low bits hold its length, at `position` bytes into
// the chunk's output: 16 minus the bits needed for the position less one, at
// least 4 of those.
unsigned length_bits(uint64_t position) {
  if (position < 2) return 12;
  unsigned bits = 0;
  for (uint64_t v = position - 1; v != 0; v >>= 1) ++bits;
  // A chunk of 4096 data bytes cannot reach position 32769; past it no bits are left.
  if (bits >= 16) return 0;
  return 16 - (bits > 4 ? bits : 4);
}

OoxmlError over_limit(std::string_view location, uint64_t limit) {
  return parse_error(location, fill("decompressed data exceeds the limit of {} bytes", limit));
}

// Appends the tokens of one compressed chunk's data to `out`.
Result<void, OoxmlError> expand_chunk(std::string_view data, std::string& out, std::string_view location,
                                      uint64_t max_output) {
  const size_t chunk_start = out.size();
  size_t at = 0;
  while (at < data.size()) {
    auto flags = static_cast<uint8_t>(data[at++]);
    for (int bit = 0; bit < 8 && at < data.size(); ++bit) {
      if ((flags & (1u << bit)) == 0) {
        if (out.size() >= max_output) return err(over_limit(location, max_output));
        out.push_back(data[at++]);
        continue;
      }
      if (data.size() - at < 2) {
        return err(parse_error(location, "truncated copy token in compressed chunk"));
      }
      unsigned token = u16_le(data, at);
      at += 2;
      uint64_t position = out.size() - chunk_start;
      unsigned bits = length_bits(position);
      uint64_t offset = (token >> bits) + 1;
      uint64_t length = (token & ((1u << bits) - 1)) + 3;
      if (offset > position) {
        return err(parse_error(location,
                               fill("copy token offset {} exceeds decompressed chunk position {}", offset, position)));
      }
      if (out.size() + length > max_output) return err(over_limit(location, max_output));
      // Byte by byte: the copy may overlap the bytes it produces.
      for (uint64_t i = 0; i < length; ++i) out.push_back(out[out.size() - offset]);
    }
  }
  return {};
}

}  // namespace

OoxmlResult<std::string> decompress_ovba(std::string_view input, std::string_view location, uint64_t max_output) {
  if (input.empty() || input[0] != 0x01) {
    return err(parse_error(location, "compressed container is missing 0x01 signature byte"));
  }
  std::string out;
  uint64_t at = 1;
  while (at < input.size()) {
    uint16_t header = SLIDES_TRY(read_u16_at(input, at, location));
    unsigned signature = (header >> 12) & 0x7;
    if (signature != 3) {
      return err(parse_error(location, "invalid compressed chunk signature " + binary_digits(signature)));
    }
    uint64_t size = (header & 0x0FFFu) + 1;
    std::string_view data = SLIDES_TRY(take_bytes(input, at + 2, size, location));
    at += size + 2;
    if ((header & 0x8000) == 0) {
      if (out.size() + data.size() > max_output) return err(over_limit(location, max_output));
      out.append(data);
    } else {
      SLIDES_TRY(expand_chunk(data, out, location, max_output));
    }
  }
  return out;
}

}  // namespace slides::vba::project
