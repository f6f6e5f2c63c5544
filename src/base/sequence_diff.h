// The common subsequence of two sequences: which elements of the new one stand
// on which of the old one, so that what an edit left alone can be told from
// what it changed however many places it changed.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace slides::diff {

// Per element of `now`, the index of the element of `was` it stands on, or
// none for an element the edit inserted. The pairs form a longest common
// subsequence (fewest insertions and deletions), found by Myers' greedy
// algorithm over what lies between the common head and tail. Where that would
// take more than `max_edits` insertions and deletions (`exact` is then false),
// only the common head and tail pair up. The work and the memory grow with the
// square of the edits, never with the length alone.
struct Alignment {
  std::vector<std::optional<size_t>> old_of_new;
  bool exact = true;
};
Alignment common_subsequence(std::span<const char32_t> was, std::span<const char32_t> now, size_t max_edits);
Alignment common_subsequence(std::span<const std::string_view> was, std::span<const std::string_view> now,
                             size_t max_edits);

}  // namespace slides::diff
