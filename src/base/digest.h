// Digests of byte strings.
#pragma once

#include <string>
#include <string_view>

namespace slides::digest {

// The SHA-256 of the bytes in lower-case hexadecimal (64 digits).
std::string sha256_hex(std::string_view bytes);

}  // namespace slides::digest
