// Decompression of the compressed containers in which VBA projects store their
// dir stream and module sources.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vba/project/ooxml_error.h"

namespace slides::vba::project {

// The most bytes a module stream, or a decompressed container, may hold: the
// package's limit for one part.
inline constexpr uint64_t kPartLimit = uint64_t{1} << 26;

// Decompresses one container: a signature byte 0x01, then chunks. A raw chunk
// contributes exactly its bytes, a compressed chunk is not limited to 4096 bytes
// of output and nothing is padded. The output grows with what the data yields and
// may not exceed `max_output` bytes. Failures are VbaProjectParse errors at
// `location`.
OoxmlResult<std::string> decompress_ovba(std::string_view input, std::string_view location,
                                         uint64_t max_output = kPartLimit);

}  // namespace slides::vba::project
