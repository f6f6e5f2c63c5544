/*
 * Matches the elements of a new sequence to equal ones of the old, in order, with Myers's greedy
 * edit search. Equal ends are paired off first, and the search runs on the middle alone, going
 * forward by number of edits and then back along the path it found. For "abc" and "axc" the result
 * is 0, none, 2.
 */
#include "base/sequence_diff.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace slides::diff {

namespace {

template <class T>
Alignment common(std::span<const T> was, std::span<const T> now, size_t max_edits) {
  Alignment result;
  std::vector<std::optional<size_t>>& out = result.old_of_new;
  out.resize(now.size());
  size_t head = 0;
  while (head < was.size() && head < now.size() && was[head] == now[head]) {
    out[head] = head;
    ++head;
  }
  size_t tail = 0;
  // The bounds leave out what the head took, so no element is paired twice: for "aa" and "a" the
  // head takes the only new element and the tail stays 0.
  while (tail < was.size() - head && tail < now.size() - head &&
         was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) {
    out[now.size() - 1 - tail] = was.size() - 1 - tail;
    ++tail;
  }
  const std::span<const T> a = was.subspan(head, was.size() - head - tail);
  const std::span<const T> b = now.subspan(head, now.size() - head - tail);
  if (a.empty() || b.empty()) return result;

  const int64_t n = static_cast<int64_t>(a.size());
  const int64_t m = static_cast<int64_t>(b.size());
  const int64_t limit = std::min<int64_t>(n + m, static_cast<int64_t>(max_edits));
  // The furthest x reached on each diagonal k = x - y, kept per round so that
  // the path can be traced back; round d holds diagonals -d - 1 to d + 1.
  std::vector<std::vector<int64_t>> rounds;
  // One spare diagonal on each side, as round d reads k - 1 and k + 1: a limit of 2 needs -3 to 3,
  // seven entries.
  std::vector<int64_t> reach(2 * static_cast<size_t>(limit) + 3, 0);
  const int64_t offset = limit + 1;
  int64_t rounds_taken = -1;
  for (int64_t d = 0; d <= limit && rounds_taken < 0; ++d) {
    // Saved before the round writes to reach, so it holds what the round started from, which the
    // trace back needs.
    rounds.emplace_back(reach.begin() + (offset - d - 1), reach.begin() + (offset + d + 2));
    // After d edits k has the parity of d, so the neighbours read here are not overwritten within
    // the round.
    for (int64_t k = -d; k <= d; k += 2) {
      // Coming from k + 1 adds a new element and keeps x; coming from k - 1 drops an old one. A
      // tie takes k - 1.
      int64_t x = (k == -d || (k != d && reach[offset + k - 1] < reach[offset + k + 1])) ? reach[offset + k + 1]
                                                                                          : reach[offset + k - 1] + 1;
      int64_t y = x - k;
      while (x < n && y < m && a[x] == b[y]) {
        ++x;
        ++y;
      }
      reach[offset + k] = x;
      if (x >= n && y >= m) {
        rounds_taken = d;
        break;
      }
    }
  }
  if (rounds_taken < 0) {
    // Over the limit, only the pairs of the common head and tail stand.
    result.exact = false;
    return result;
  }

  int64_t x = n;
  int64_t y = m;
  for (int64_t d = rounds_taken; d >= 0; --d) {
    const std::vector<int64_t>& before = rounds[static_cast<size_t>(d)];
    const auto at = [&](int64_t k) { return before[static_cast<size_t>(k + d + 1)]; };
    const int64_t k = x - y;
    // Must choose exactly as the forward search did, ties included, or the trace leaves the path
    // taken.
    const int64_t prev_k = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
    const int64_t prev_x = d == 0 ? 0 : at(prev_k);
    const int64_t prev_y = d == 0 ? 0 : prev_x - prev_k;
    // The snake of equal elements that ends the round.
    const int64_t snake_start_x = d == 0 ? 0 : (prev_k == k + 1 ? prev_x : prev_x + 1);
    while (x > snake_start_x && y > 0) {
      --x;
      --y;
      out[head + static_cast<size_t>(y)] = head + static_cast<size_t>(x);
    }
    x = prev_x;
    y = prev_y;
  }
  return result;
}

}  // namespace

Alignment common_subsequence(std::span<const char32_t> was, std::span<const char32_t> now, size_t max_edits) {
  return common(was, now, max_edits);
}

Alignment common_subsequence(std::span<const std::string_view> was, std::span<const std::string_view> now,
                             size_t max_edits) {
  return common(was, now, max_edits);
}

}  // namespace slides::diff
