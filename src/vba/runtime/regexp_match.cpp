// Execute, Test and Replace of a compiled pattern. RE2 reports spans in bytes of
// the UTF-8 text; the positions a macro sees are counted in UTF-16 code units.
#include <re2/re2.h>

#include "base/utf16.h"
#include "vba/runtime/builtins_common.h"
#include "vba/runtime/regexp.h"

namespace slides::vba {

namespace {

// Reads the length from the lead byte: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives 4.
// `pos` must be inside the text and at the start of a character; neither is checked.
size_t char_length_at(std::string_view text, size_t pos) {
  const auto b = static_cast<unsigned char>(text[pos]);
  return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}

// The matches of one search: group 0 and every capture group, as byte spans.
class Searcher {
 public:
  // Keeps a reference to the engine and a view of the text, so both must outlive the searcher. One
  // slot is added for group 0, the whole match.
  Searcher(const CompiledPattern& pattern, std::string_view text)
      : engine_(pattern.engine()), text_(text), groups_(static_cast<size_t>(pattern.group_count()) + 1) {}

  // The first match at or after byte `from`.
  bool find(size_t from) {
    // The whole text is passed with a start offset, not a substring: ^ and \b still see what
    // precedes `from`, and the spans stay relative to the full text. Each call overwrites the
    // spans of the previous one.
    return engine_.Match(re2::StringPiece(text_.data(), text_.size()), from, text_.size(), re2::RE2::UNANCHORED,
                         groups_.data(), static_cast<int>(groups_.size()));
  }
  // Valid only after find has returned true, when the group spans point into the text and the
  // pointer difference is a byte offset.
  size_t start() const { return offset(groups_[0]); }
  size_t end() const { return start() + groups_[0].size(); }
  std::string_view whole() const { return {groups_[0].data(), groups_[0].size()}; }
  // Group `n` (from 1), absent when it took no part in the match.
  std::optional<std::string_view> group(size_t n) const {
    // A null data pointer marks a group that took no part; a group that matched nothing has a
    // pointer and size 0.
    if (n >= groups_.size() || groups_[n].data() == nullptr) return std::nullopt;
    return std::string_view(groups_[n].data(), groups_[n].size());
  }
  size_t group_count() const { return groups_.size() - 1; }

 private:
  size_t offset(const re2::StringPiece& piece) const { return static_cast<size_t>(piece.data() - text_.data()); }

  const re2::RE2& engine_;
  std::string_view text_;
  std::vector<re2::StringPiece> groups_;
};

// Appends the expansion of a replacement for the current match.
Result<void, RunError> expand_replacement(std::string_view replacement, const Searcher& match, BudgetedText& out) {
  const size_t n = match.group_count();
  // Gives -1 past the end as well as for a non-digit, so looking two characters ahead needs no
  // bounds check by the caller.
  auto digit = [&](size_t i) -> int {
    return i < replacement.size() && replacement[i] >= '0' && replacement[i] <= '9' ? replacement[i] - '0' : -1;
  };
  // A group that took no part adds nothing and is not an error.
  auto append_group = [&](size_t g) -> Result<void, VbaError> {
    if (auto text = match.group(g)) return out.append(*text);
    return {};
  };
  size_t i = 0;
  while (i < replacement.size()) {
    const char c = replacement[i];
    // A "$" at the very end has nothing to introduce and is copied as it is. Copying byte by byte
    // keeps UTF-8 intact, because no byte of a multi-byte character equals "$".
    if (c != '$' || i + 1 >= replacement.size()) {
      SLIDES_TRY(out.append(std::string_view(&c, 1)));
      ++i;
      continue;
    }
    const char next = replacement[i + 1];
    if (next == '$') {
      SLIDES_TRY(out.append("$"));
      i += 2;
    } else if (next == '&') {
      SLIDES_TRY(out.append(match.whole()));
      i += 2;
    } else if (next == '`' || next == '\'') {
      return err(Fault::language_feature_pending("regexp-replace-context-token"));
    } else if (digit(i + 1) >= 0) {
      const int first = digit(i + 1);
      const int second = digit(i + 2);
      // Two digits are tried first, then one. "$12" is group 12 when the pattern has 12 groups,
      // but with 3 groups it is group 1 followed by a literal "2". "$01" means group 1, while
      // "$0", "$00" and, with 3 groups, "$5" are refused.
      if (second >= 0 && first * 10 + second >= 1 && static_cast<size_t>(first * 10 + second) <= n) {
        SLIDES_TRY(append_group(static_cast<size_t>(first * 10 + second)));
        i += 3;
      } else if (first >= 1 && static_cast<size_t>(first) <= n) {
        SLIDES_TRY(append_group(static_cast<size_t>(first)));
        i += 2;
      } else {
        return err(Fault::language_feature_pending("regexp-replace-group-not-in-pattern"));
      }
    } else {
      // Only the "$" is consumed; the character after it is handled by the next pass.
      SLIDES_TRY(out.append("$"));
      ++i;
    }
  }
  return {};
}

// What one Match takes besides its texts: the record, its shared object and the
// value that refers to it.
constexpr uint64_t kMatchOverhead = sizeof(RegExpMatch) + 96;

}  // namespace

Result<MatchList, VbaError> regexp_execute(const CompiledPattern& pattern, std::string_view text, bool global,
                                           const SizeBudget& budget) {
  MatchList list;
  // Starts as a charge of zero that grows with each match, so one object covers the whole list.
  list.charge = SLIDES_TRY(budget.charge(0));
  Searcher search(pattern, text);
  size_t position = 0;
  // UTF-16 units before byte `counted_bytes`, kept as the search moves forward.
  size_t counted_bytes = 0;
  size_t counted_units = 0;
  while (position <= text.size() && search.find(position)) {
    uint64_t bytes = kMatchOverhead + search.whole().size();
    for (size_t g = 1; g <= search.group_count(); ++g) {
      bytes += sizeof(std::optional<std::string>) + (search.group(g) ? search.group(g)->size() : 0);
    }
    // Grown before the texts are copied, so a match that does not fit fails before it is stored.
    SLIDES_TRY(list.charge.grow(bytes));
    list.charge.note_work(bytes);
    // Counts only the stretch since the previous match start, so the text before it is not
    // rescanned for each match. Before the "x" of "é😀x" lie 6 bytes but 1 + 2 = 3 units, so its
    // first index is 3.
    counted_units += utf16::length(text.substr(counted_bytes, search.start() - counted_bytes));
    counted_bytes = search.start();
    RegExpMatch match;
    match.value = std::string(search.whole());
    for (size_t g = 1; g <= search.group_count(); ++g) {
      auto group = search.group(g);
      match.submatches.push_back(group ? std::optional<std::string>(std::string(*group)) : std::nullopt);
    }
    match.first_index = static_cast<int32_t>(counted_units);
    match.length = static_cast<int32_t>(utf16::length(match.value));
    list.matches.push_back(std::move(match));
    if (!global) break;
    if (search.end() > search.start()) {
      position = search.end();
    } else {
      // An empty match must step over one whole character, or the search would find it again
      // without end. At the end of the text nothing is left to step over: x* on "ab" gives empty
      // matches at 0, 1 and 2, then stops.
      if (search.end() >= text.size()) break;
      position = search.end() + char_length_at(text, search.end());
    }
  }
  return list;
}

bool regexp_test(const CompiledPattern& pattern, std::string_view text) {
  return re2::RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), pattern.engine());
}

// `copied` is the first source byte not yet in the output. Each round appends the gap before the
// match, then the expansion, and moves `copied` on, so no source byte is lost or repeated.
Result<VbaValue, RunError> regexp_replace(const CompiledPattern& pattern, std::string_view source,
                                          std::string_view replacement, bool global, const SizeBudget& budget) {
  BudgetedText out(budget);
  Searcher search(pattern, source);
  size_t copied = 0;
  size_t position = 0;
  while (position <= source.size() && search.find(position)) {
    SLIDES_TRY(out.append(source.substr(copied, search.start() - copied)));
    SLIDES_TRY(expand_replacement(replacement, search, out));
    if (!global) {
      copied = search.end();
      break;
    }
    if (search.end() > search.start()) {
      position = copied = search.end();
    } else if (search.end() >= source.size()) {
      copied = source.size();
      break;
    } else {
      const size_t length = char_length_at(source, search.end());
      // The next search starts after this character, so it is copied here. Replacing x* with "-"
      // in "ab" gives "-a-b-".
      SLIDES_TRY(out.append(source.substr(search.end(), length)));
      position = copied = search.end() + length;
    }
  }
  // The tail after the last match, or the whole source when nothing matched.
  SLIDES_TRY(out.append(source.substr(copied)));
  return std::move(out).into_value();
}

}  // namespace slides::vba
