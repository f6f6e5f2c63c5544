// The VBScript regular-expression objects that macros use: RegExp, and the
// MatchCollection, Match and SubMatches that its Execute makes. Patterns are
// translated into RE2's syntax and compiled afresh on every Execute, Test and
// Replace; a construct whose VBScript meaning the translation does not reproduce
// stops the run with a named reason instead of letting the engine guess.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "vba/runtime/locale_settings.h"
#include "vba/runtime/run_error.h"
#include "vba/runtime/value.h"

namespace re2 {
class RE2;
}

namespace slides::vba {

// A copy of a RegExp object's settings, taken under its lock; the methods and the
// display text work on a snapshot, never on the locked state.
struct RegExpSnapshot {
  std::string pattern;
  bool global = false;
  bool ignore_case = false;
  bool multiline = false;
  bool operator==(const RegExpSnapshot&) const = default;
};

// One match found by Execute. Positions count UTF-16 code units.
struct RegExpMatch {
  std::string value;
  // One text per capture group, absent where the group took no part.
  std::vector<std::optional<std::string>> submatches;
  int32_t first_index = 0;
  int32_t length = 0;
  bool operator==(const RegExpMatch&) const = default;
};

// A new RegExp: empty pattern, Global, IgnoreCase and MultiLine off.
VbaValue create_regexp();

// Reads, calls or assigns one member of a RegExp-family object. `member` is
// absent for the default member; `assigned` is the value of a property
// assignment, absent for a read or a call. Names are matched ignoring ASCII case.
Result<VbaValue, RunError> access_regexp_member(const VbaValue& object, std::optional<std::string_view> member,
                                                std::span<const VbaValue> arguments, const VbaValue* assigned,
                                                const LocaleSettings& locale);

// "<RegExp /{}/>", "<MatchCollection of {}>", "<Match \"{}\">", "<SubMatches of {}>".
std::string describe_regexp_object(const VbaValue& object);

// The items a For Each visits: the Matches of a MatchCollection, the groups of a
// SubMatches; none for a RegExp or a Match.
std::optional<std::vector<VbaValue>> enumerate_regexp_object(const VbaValue& object);

// The settings of a RegExp value (the value must be a RegExp of sub-kind RegExp).
RegExpSnapshot snapshot_regexp(const VbaValue& regexp);

// The index of an Item call: one argument, rounded half to even, not negative.
Result<int32_t, RunError> read_item_index(std::span<const VbaValue> arguments, const LocaleSettings& locale);

// A pattern translated and compiled for one call.
class CompiledPattern {
 public:
  explicit CompiledPattern(std::unique_ptr<re2::RE2> engine);
  CompiledPattern(CompiledPattern&&) noexcept;
  CompiledPattern& operator=(CompiledPattern&&) noexcept;
  ~CompiledPattern();

  const re2::RE2& engine() const { return *engine_; }
  // The number of capture groups: the "(" groups of the VBScript pattern.
  int group_count() const;

 private:
  std::unique_ptr<re2::RE2> engine_;
};

// The translation of a VBScript pattern into RE2's syntax, before the checks
// against the subject: the translated text, or the detail of the refusal.
struct PatternTranslation {
  std::string text;
  bool word_boundary_used = false;
};
Result<PatternTranslation, Fault> translate_regexp_syntax(std::string_view pattern);

// Translates and compiles the snapshot's pattern for a call on `subject`.
// Refusals are faults; an unclosed group is error 5020 and a repetition with
// nothing to repeat error 5018.
Result<CompiledPattern, RunError> translate_regexp_pattern(const RegExpSnapshot& snapshot, std::string_view subject);

// The matches of a compiled pattern in a text, all of them or the first only,
// with the bytes they hold taken from the run's budget (error 7 "Out of memory"
// when they do not fit).
struct MatchList {
  std::vector<RegExpMatch> matches;
  SizeCharge charge;
};
Result<MatchList, VbaError> regexp_execute(const CompiledPattern& pattern, std::string_view text, bool global,
                                           const SizeBudget& budget);
bool regexp_test(const CompiledPattern& pattern, std::string_view text);
// The source with its matches replaced by the expansion of `replacement`, as a
// String value whose bytes are charged to the run's budget.
Result<VbaValue, RunError> regexp_replace(const CompiledPattern& pattern, std::string_view source,
                                          std::string_view replacement, bool global, const SizeBudget& budget);

}  // namespace slides::vba
