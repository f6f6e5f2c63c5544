#include "support/doc_text.h"

#include <algorithm>

namespace slides::testing {

namespace {
constexpr std::string_view kEllipsis = "\u2026";
}

std::vector<std::string> fenced_block_after(std::string_view text, std::string_view marker) {
  std::vector<std::string> lines;
  size_t at = text.find(marker);
  at = at == std::string_view::npos ? at : text.find("```", at);
  at = at == std::string_view::npos ? at : text.find('\n', at);
  if (at == std::string_view::npos) return lines;
  for (size_t begin = at + 1, end = text.find('\n', begin); end != std::string_view::npos;
       begin = end + 1, end = text.find('\n', begin)) {
    const std::string_view line = text.substr(begin, end - begin);
    if (line.starts_with("```")) break;
    lines.emplace_back(line);
  }
  return lines;
}

bool matches_shortened(std::string_view shown, std::string_view text) {
  // Glob matching with "…" as the star: on a mismatch the last star takes one
  // more character.
  size_t s = 0, t = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (shown.substr(s).starts_with(kEllipsis)) {
      star = s;
      s += kEllipsis.size();
      resume = t;
    } else if (s < shown.size() && shown[s] == text[t]) {
      ++s;
      ++t;
    } else if (star != std::string_view::npos) {
      s = star + kEllipsis.size();
      t = ++resume;
    } else {
      return false;
    }
  }
  while (shown.substr(s).starts_with(kEllipsis)) s += kEllipsis.size();
  return s == shown.size();
}

bool fill_shortened(std::string& line, const std::vector<std::string>& whole, std::string& unknown) {
  const std::string end = std::string(kEllipsis) + "\"";
  for (size_t at = line.find(end); at != std::string::npos; at = line.find(end)) {
    const size_t start = line.rfind('"', at);
    if (start == std::string::npos) break;
    const std::string prefix = line.substr(start + 1, at - start - 1);
    auto found = std::find_if(whole.begin(), whole.end(),
                              [&](const std::string& text) { return !prefix.empty() && text.starts_with(prefix); });
    if (found == whole.end()) {
      unknown = prefix + std::string(kEllipsis);
      return false;
    }
    line.replace(start + 1, at + kEllipsis.size() - (start + 1), *found);
  }
  return true;
}

}  // namespace slides::testing
