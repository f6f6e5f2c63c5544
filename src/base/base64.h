// Base64 (standard alphabet, "=" fill) for package and media bytes on the wire.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace slides::base64 {

std::string encode(std::string_view bytes);
// The decoded bytes, or the Russian error text.
Result<std::string, std::string> decode(std::string_view text);
// The number of bytes the text announces, read without validating or allocating,
// so that callers can refuse oversized payloads before decoding them.
uint64_t decoded_length(std::string_view text);

}  // namespace slides::base64
