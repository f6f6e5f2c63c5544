// Small text helpers of the timing and transition writers: appending pieces to
// markup and splitting a constant notation at a separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/format.h"

namespace slides::pptx::pieces {

template <class... Pieces>
void append(std::string& out, const Pieces&... pieces) {
  (detail::append_arg(out, pieces), ...);
}

inline std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    out.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  out.push_back(text.substr(start));
  return out;
}

}  // namespace slides::pptx::pieces
