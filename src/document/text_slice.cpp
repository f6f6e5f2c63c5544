/*
 * Cuts by turning both unit positions into byte offsets, and refuses when either has none.
 */
#include "document/text_slice.h"

#include "base/utf16.h"

namespace slides::document {

std::optional<std::string> utf16_slice(std::string_view text, size_t start, size_t count) {
  // Checked first, as start + count could wrap.
  if (count > SIZE_MAX - start) return std::nullopt;
  auto from = utf16::byte_offset(text, start);
  auto to = utf16::byte_offset(text, start + count);
  if (!from || !to) return std::nullopt;
  return std::string(text.substr(*from, *to - *from));
}

}  // namespace slides::document
