#include "vba/runtime/like.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vba/runtime/builtins_common.h"
#include "vba/runtime/collation.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// ---------------------------------------------------------------------------
// The pattern, compiled into elements.
//
// What the classic matcher answers for text position i and pattern element j
// (true, false or error 93), the outcome of (i, j), is:
//   end of pattern   true exactly at the end of the text
//   one character    false at the end of the text or when the element does not
//                    match the character, else the outcome of (i + 1, j + 1)
//   "*"              the first outcome of (k, j + 1), k = i, i + 1, ..., n, that
//                    is not false; false when all are
//   a malformed list false at the end of the text, else error 93 (an unclosed "["
//                    or a descending range: every item of a list is evaluated)
//   "[]"             the outcome of (i, j + 1)
//   "[!]"            false
// Later elements do not matter after a malformed list, and "[]" is dropped.

struct CharSet {
  bool negated = false;
  // Inclusive ranges, sorted and merged.
  std::vector<std::pair<char32_t, char32_t>> ranges;

  bool contains(char32_t c) const {
    if (ranges.size() == 1) return (c >= ranges.front().first && c <= ranges.front().second) != negated;
    auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                               [](char32_t v, const std::pair<char32_t, char32_t>& r) { return v < r.first; });
    bool inside = it != ranges.begin() && c <= std::prev(it)->second;
    return inside != negated;
  }
  bool operator<(const CharSet& other) const {
    return std::tie(negated, ranges) < std::tie(other.negated, other.ranges);
  }
};

enum class Step : uint8_t { Any, Consume, Star, Never, Malformed };

struct Element {
  Step kind = Step::Any;
  // The set of characters a Consume element takes (an index into the pattern's sets).
  size_t set = 0;
};

struct Pattern {
  std::vector<Element> elements;
  std::vector<CharSet> sets;
};

CharSet merged(CharSet set) {
  std::sort(set.ranges.begin(), set.ranges.end());
  std::vector<std::pair<char32_t, char32_t>> out;
  for (const auto& range : set.ranges) {
    if (!out.empty() && range.first <= out.back().second + 1) {
      out.back().second = std::max(out.back().second, range.second);
    } else {
      out.push_back(range);
    }
  }
  set.ranges = std::move(out);
  return set;
}

class PatternCompiler {
 public:
  Pattern compile(std::u32string_view p) {
    size_t j = 0;
    while (j < p.size()) {
      const char32_t c = p[j];
      if (c == U'*') {
        if (pattern_.elements.empty() || pattern_.elements.back().kind != Step::Star) push(Step::Star);
        ++j;
      } else if (c == U'?') {
        push(Step::Any);
        ++j;
      } else if (c == U'#') {
        consume(CharSet{false, {{U'0', U'9'}, {0xFF10, 0xFF19}}});
        ++j;
      } else if (c == U'[') {
        const size_t close = p.find(U']', j + 1);
        if (close == std::u32string_view::npos) {
          push(Step::Malformed);
          break;
        }
        if (!list(p.substr(j + 1, close - j - 1))) break;
        j = close + 1;
      } else {
        consume(CharSet{false, {{c, c}}});
        ++j;
      }
    }
    return std::move(pattern_);
  }

 private:
  // Adds the element of a bracket list; false when the list is malformed, which
  // ends the pattern.
  bool list(std::u32string_view items) {
    if (items.empty()) return true;  // "[]" matches no character and takes none
    CharSet set;
    if (items.front() == U'!') {
      set.negated = true;
      items.remove_prefix(1);
      if (items.empty()) {
        push(Step::Never);
        return true;
      }
    }
    size_t k = 0;
    while (k < items.size()) {
      if (k + 2 < items.size() && items[k + 1] == U'-') {
        if (items[k + 2] < items[k]) {
          push(Step::Malformed);
          return false;
        }
        set.ranges.emplace_back(items[k], items[k + 2]);
        k += 3;
      } else {
        set.ranges.emplace_back(items[k], items[k]);
        k += 1;
      }
    }
    consume(std::move(set));
    return true;
  }

  void push(Step kind) { pattern_.elements.push_back(Element{kind, 0}); }

  void consume(CharSet set) {
    set = merged(std::move(set));
    auto [it, added] = set_ids_.emplace(set, pattern_.sets.size());
    if (added) pattern_.sets.push_back(std::move(set));
    pattern_.elements.push_back(Element{Step::Consume, it->second});
  }

  Pattern pattern_;
  std::map<CharSet, size_t> set_ids_;
};

// ---------------------------------------------------------------------------
// Bit sets over the text positions. Position r stands for text position n - r, so
// that r = 0 is the end of the text and the outcome at the start of the text is
// the bit of r = n.

using BitWords = std::vector<uint64_t>;

void set_bit(BitWords& words, size_t r) { words[r / 64] |= uint64_t{1} << (r % 64); }
bool test_bit(const BitWords& words, size_t r) { return (words[r / 64] >> (r % 64)) & 1; }

// Bit r for every position r from `first` to `last`.
BitWords position_range(size_t words, size_t first, size_t last) {
  BitWords out(words, 0);
  for (size_t k = first / 64; k <= last / 64; ++k) out[k] = ~uint64_t{0};
  out[first / 64] &= ~uint64_t{0} << (first % 64);
  out[last / 64] &= ~uint64_t{0} >> (63 - last % 64);
  return out;
}

// The outcomes of every text position against the rest of the pattern: the
// positions whose outcome is true and those whose outcome is error 93, and the
// window of words outside which both are empty. Each step updates them in place
// for one more pattern element to the left.
class Outcomes {
 public:
  Outcomes(const BitWords& all, const BitWords& reachable)
      : all_(all), reachable_(reachable), yes_(all.size(), 0), error_(all.size(), 0) {
    yes_[0] = 1;  // the end of the pattern matches the end of the text alone
  }

  bool empty() const { return low_ > high_; }
  bool yes(size_t r) const { return test_bit(yes_, r); }
  bool error(size_t r) const { return test_bit(error_, r); }

  // One character that `mask` admits: the outcome of the next position where the
  // character is admitted, else false.
  void consume(const BitWords& mask) {
    const size_t top = std::min(high_ + 1, yes_.size() - 1);
    for (size_t k = top + 1; k-- > low_;) {
      const uint64_t below_yes = k > 0 ? yes_[k - 1] >> 63 : 0;
      yes_[k] = ((yes_[k] << 1) | below_yes) & mask[k];
      if (errors_) {
        const uint64_t below_error = k > 0 ? error_[k - 1] >> 63 : 0;
        error_[k] = ((error_[k] << 1) | below_error) & mask[k];
      }
    }
    high_ = top;
    shrink();
  }

  // "*": every position takes the outcome of the nearest position at or after it
  // (at or below it here) that is not false. Adding a bit just above each marked
  // position to the unmarked ones carries through the run above it and clears it.
  void star() {
    uint64_t carry_yes = 0, carry_error = 0;  // of the additions
    uint64_t seed_yes = 0, seed_error = 0;    // top bits of the word below
    for (size_t k = low_; k < yes_.size(); ++k) {
      const uint64_t yes = yes_[k];
      const uint64_t error = error_[k];
      const uint64_t open = all_[k] & ~(yes | error);
      yes_[k] = yes | (open & ~add(open, (yes << 1) | seed_yes, carry_yes));
      seed_yes = yes >> 63;
      if (errors_) {
        error_[k] = error | (open & ~add(open, (error << 1) | seed_error, carry_error));
        seed_error = error >> 63;
      }
    }
    high_ = yes_.size() - 1;
    shrink();
  }

  // "[!]": false everywhere.
  void never() {
    low_ = 1;
    high_ = 0;
  }

  // A malformed list: error 93 wherever a character is left, false at the end.
  void malformed() {
    std::fill(yes_.begin(), yes_.end(), 0);
    error_ = reachable_;
    errors_ = true;
    low_ = 0;
    high_ = yes_.size() - 1;
    shrink();
  }

 private:
  static uint64_t add(uint64_t a, uint64_t b, uint64_t& carry) {
    const uint64_t partial = a + b;
    const uint64_t sum = partial + carry;
    carry = (partial < a || sum < partial) ? 1 : 0;
    return sum;
  }

  void shrink() {
    while (low_ <= high_ && yes_[low_] == 0 && error_[low_] == 0) ++low_;
    while (high_ >= low_ && high_ > 0 && yes_[high_] == 0 && error_[high_] == 0) --high_;
    if (low_ > high_) {  // nothing is left: keep the words clean for no one
      low_ = 1;
      high_ = 0;
    }
  }

  const BitWords& all_;
  const BitWords& reachable_;
  BitWords yes_;
  BitWords error_;
  bool errors_ = false;
  size_t low_ = 0;
  size_t high_ = 0;
};

// The masks of the characters that each set takes, by text position.
class SetMasks {
 public:
  SetMasks(std::u32string_view text, const std::vector<CharSet>& sets, const BitWords& reachable)
      : text_(text), sets_(sets), reachable_(reachable), cached_(sets.size()), scratch_(reachable.size()) {}

  const BitWords& mask(size_t set) {
    if (cached_[set]) return *cached_[set];
    const size_t words = reachable_.size();
    if (cached_words_ + words <= kCacheWords) {
      BitWords& out = cached_[set].emplace(words, 0);
      cached_words_ += words;
      build(sets_[set], out);
      return out;
    }
    std::fill(scratch_.begin(), scratch_.end(), 0);
    build(sets_[set], scratch_);
    return scratch_;
  }

 private:
  // Few sets are found by reading the text once for each; many through an index
  // of the text's characters.
  static constexpr size_t kScanSets = 16;
  static constexpr size_t kCacheWords = size_t{1} << 22;

  void build(const CharSet& set, BitWords& out) {
    const size_t n = text_.size();
    if (sets_.size() <= kScanSets) {
      for (size_t i = 0; i < n; ++i) {
        if (set.contains(text_[i])) set_bit(out, n - i);
      }
      return;
    }
    if (index_.empty() && n > 0) {
      index_.reserve(n);
      for (size_t i = 0; i < n; ++i) index_.emplace_back(text_[i], static_cast<uint32_t>(n - i));
      std::sort(index_.begin(), index_.end());
    }
    for (const auto& [low, high] : set.ranges) {
      auto from = std::lower_bound(index_.begin(), index_.end(), std::make_pair(low, uint32_t{0}));
      for (auto it = from; it != index_.end() && it->first <= high; ++it) set_bit(out, it->second);
    }
    if (set.negated) {
      for (size_t k = 0; k < out.size(); ++k) out[k] = reachable_[k] & ~out[k];
    }
  }

  std::u32string_view text_;
  const std::vector<CharSet>& sets_;
  const BitWords& reachable_;
  std::vector<std::optional<BitWords>> cached_;
  size_t cached_words_ = 0;
  BitWords scratch_;
  std::vector<std::pair<char32_t, uint32_t>> index_;
};

}  // namespace

Result<bool, VbaError> match_like(std::u32string_view text, std::u32string_view pattern_text) {
  const Pattern pattern = PatternCompiler().compile(pattern_text);
  const size_t n = text.size();
  const size_t words = (n + 1) / 64 + 1;
  if (static_cast<uint64_t>(pattern.elements.size()) * words > kLikeWorkLimit) return err(make_runtime_error(7));

  const BitWords all = position_range(words, 0, n);
  const BitWords reachable = position_range(words, 1, n);  // a character is left
  SetMasks masks(text, pattern.sets, reachable);
  Outcomes outcomes(all, reachable);
  for (size_t j = pattern.elements.size(); j-- > 0;) {
    const Element& element = pattern.elements[j];
    switch (element.kind) {
      case Step::Star:
        outcomes.star();
        break;
      case Step::Any:
        outcomes.consume(reachable);
        break;
      case Step::Consume:
        outcomes.consume(masks.mask(element.set));
        break;
      case Step::Never:
        outcomes.never();
        break;
      case Step::Malformed:
        outcomes.malformed();
        break;
    }
    // Nothing comes back from all-false outcomes: a malformed list can only be last.
    if (outcomes.empty()) return false;
  }
  if (outcomes.yes(n)) return true;
  if (outcomes.error(n)) return err(make_runtime_error(93));
  return false;
}

namespace {

// The characters an operand is matched by: its code points, or its folded
// units for a text comparison.
std::u32string like_characters(std::string_view text, bool text_compare) {
  return text_compare ? folded_units(text) : to_code_points(text);
}

}  // namespace

Result<VbaValue, RunError> like_operator(const VbaValue& text, const VbaValue& pattern, const LocaleSettings& settings,
                                         bool text_compare) {
  if (text.is(ValueKind::Null) || pattern.is(ValueKind::Null)) return VbaValue::null();
  if (text.is(ValueKind::Error) || pattern.is(ValueKind::Error)) return err(make_runtime_error(13));
  const TextArgument subject_text = SLIDES_TRY(TextArgument::read(text, settings));
  const TextArgument pattern_text = SLIDES_TRY(TextArgument::read(pattern, settings));
  // What the match holds while it runs: both operands as characters (a folded
  // character may take two), an index of the text's characters, and the masks
  // of the pattern's sets over the text's positions. The bit sets are read once
  // for each pattern element.
  const uint64_t n = subject_text.size();
  const uint64_t m = pattern_text.size();
  const uint64_t words = n / 64 + 2;
  const uint64_t masks = std::min<uint64_t>(m * words, uint64_t{1} << 22);
  const SizeCharge held =
      SLIDES_TRY(settings.size_budget.charge(2 * sizeof(char32_t) * (n + m) + 8 * n + 8 * (masks + 4 * words)));
  settings.size_budget.note_work((n + m) * kCharacterWork + std::min<uint64_t>(m * words, kLikeWorkLimit) * 8);
  const std::u32string subject = like_characters(subject_text.view(), text_compare);
  const std::u32string wildcard = like_characters(pattern_text.view(), text_compare);
  bool matched = SLIDES_TRY(match_like(subject, wildcard));
  return VbaValue::from_boolean(matched);
}

}  // namespace slides::vba
