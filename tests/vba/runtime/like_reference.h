// The Like matcher as first described: a memoised recursion over (text
// position, pattern position). Small inputs only; the runtime's matcher must agree
// with it. Shared by the tests and the fuzz target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace slides::vba {

// One object serves one text and pattern. The run starts at the first positions of both, and match
// answers from the memo or calls compute, which in turn calls match on later positions.
class ReferenceLike {
 public:
  ReferenceLike(std::u32string text, std::u32string pattern)
      : t_(std::move(text)), p_(std::move(pattern)), memo_((t_.size() + 1) * (p_.size() + 1), 0) {}

  // 1 true, 0 false, -1 error 93.
  int run() { return match(0, 0); }

 private:
  int match(size_t i, size_t j) {
    // In the memo 0 means not yet worked out, 1 false and 2 true. The reference stays valid
    // through the recursion because the vector is never resized.
    int8_t& entry = memo_[j + i * (p_.size() + 1)];
    if (entry != 0) return entry == 2 ? 1 : 0;
    int result = compute(i, j);
    // Errors are passed up without being stored.
    if (result < 0) return result;
    entry = result == 1 ? 2 : 1;
    return result;
  }

  int compute(size_t i, size_t j) {
    const size_t n = t_.size();
    if (j == p_.size()) return i == n ? 1 : 0;
    const char32_t c = p_[j];
    if (c == U'?') return i == n ? 0 : match(i + 1, j + 1);
    if (c == U'#') {
      if (i == n) return 0;
      const char32_t d = t_[i];
      return ((d >= U'0' && d <= U'9') || (d >= 0xFF10 && d <= 0xFF19)) ? match(i + 1, j + 1) : 0;
    }
    if (c == U'*') {
      // The star tries the shortest stretch first, and the first answer other than false ends the
      // search. An error therefore wins over a match that a longer stretch might give.
      for (size_t k = i; k <= n; ++k) {
        int r = match(k, j + 1);
        if (r != 0) return r;
      }
      return 0;
    }
    if (c == U'[') return bracket(i, j);
    if (i == n) return 0;
    return t_[i] == c ? match(i + 1, j + 1) : 0;
  }

  int bracket(size_t i, size_t j) {
    const size_t n = t_.size();
    const size_t close = p_.find(U']', j + 1);
    // An unclosed list is an error only when a character is left to test.
    if (close == std::u32string::npos) return i == n ? 0 : -1;
    std::u32string list = p_.substr(j + 1, close - j - 1);
    // An empty list matches without using up a character.
    if (list.empty()) return match(i, close + 1);
    bool negated = false;
    if (list[0] == U'!') {
      negated = true;
      list.erase(0, 1);
      if (list.empty()) return 0;
    }
    if (i == n) return 0;
    bool hit = false;
    bool bad = false;
    for (size_t k = 0; k < list.size();) {
      // A hyphen forms a range only with a character on both sides; at the start or end of the
      // list it stands for itself.
      if (k + 2 < list.size() && list[k + 1] == U'-') {
        if (list[k + 2] < list[k]) bad = true;
        if (t_[i] >= list[k] && t_[i] <= list[k + 2]) hit = true;
        k += 3;
      } else {
        if (t_[i] == list[k]) hit = true;
        k += 1;
      }
    }
    // A reversed range is reported after the whole list is read, even if another entry matched.
    if (bad) return -1;
    return hit != negated ? match(i + 1, close + 1) : 0;
  }

  // The constructor sizes the memo from t_ and p_, so both must be declared before it.
  std::u32string t_, p_;
  std::vector<int8_t> memo_;
};

}  // namespace slides::vba
