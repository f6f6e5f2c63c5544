// Texts as the bytes of UTF-16, for parts encoded so.
#pragma once

#include <string>
#include <string_view>

#include "base/utf16.h"

namespace slides::testing {

enum class ByteOrder { Little, Big };

// The UTF-16 code units of a UTF-8 text in the byte order, after the byte
// order mark when `marked`.
inline std::string utf16_bytes(std::string_view utf8, ByteOrder order, bool marked = true) {
  std::u16string units = utf16::from_utf8(utf8);
  if (marked) units.insert(units.begin(), u'\uFEFF');
  std::string out;
  out.reserve(units.size() * 2);
  for (char16_t unit : units) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += order == ByteOrder::Big ? high : low;
    out += order == ByteOrder::Big ? low : high;
  }
  return out;
}

}  // namespace slides::testing
