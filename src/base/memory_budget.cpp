/*
 * Turns a budget's text into a count of bytes, and asks glibc to release free heap memory where it
 * is the C library.
 */
#include "base/memory_budget.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <charconv>
#include <system_error>

namespace slides {

std::optional<uint64_t> parse_memory_budget(std::string_view text) {
  unsigned shift = 0;
  if (!text.empty()) {
    switch (text.back()) {
      case 'K':
        shift = 10;
        break;
      case 'M':
        shift = 20;
        break;
      case 'G':
        shift = 30;
        break;
      default:
        break;
    }
  }
  if (shift != 0) text.remove_suffix(1);
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  // The suffix is gone by now, so a bare "K" is refused here as empty text.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  // Tested before the shift, which would drop high bits silently: with G the largest number is
  // 2^34 - 1.
  if (value == 0 || value > (UINT64_MAX >> shift)) return std::nullopt;
  return value << shift;
}

void give_back_free_memory() noexcept {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace slides
