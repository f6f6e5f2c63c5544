// VBScript patterns on RE2: translation, refusals, and Execute, Test and Replace.
#include <gtest/gtest.h>

#include "builtins_test_support.h"
#include "runtime_test_support.h"
#include "vba/runtime/builtins.h"
#include "vba/runtime/regexp.h"

namespace slides::vba {
namespace {

// Gives the translated pattern or the rendered fault as one string, so accepted and refused
// patterns can share the same kind of table.
std::string translated(std::string_view pattern) {
  auto t = translate_regexp_syntax(pattern);
  return t.ok() ? t->text : render_fault(t.error());
}

// The shorthand classes become explicit ASCII sets. Inside brackets only the ranges are inserted,
// so [\d,] becomes [0-9,] and not a nested class. The characters &, ~ and [ are escaped inside
// brackets but left alone outside. In [(^-] the parenthesis opens no group and the caret does not
// negate, so the text passes unchanged.
TEST(RegExpTranslation, RewritesWhatDiffersBetweenTheDialects) {
  const std::pair<const char*, const char*> cases[] = {
      {"\\d+", "[0-9]+"},
      {"[\\d,]", "[0-9,]"},
      {"\\W", "[^0-9A-Za-z_]"},
      {"[^\\s]", "[^ \\t\\n\\r\\x0B\\x0C]"},
      {"\\S", "[^ \\t\\n\\r\\x0B\\x0C]"},
      {"[\\w-]", "[0-9A-Za-z_-]"},
      {"(?:ab)+", "(?:ab)+"},
      {"[a&&b]", "[a\\&\\&b]"},
      {"[~[]", "[\\~\\[]"},
      {"a&b~c]", "a&b~c]"},
      {"\\.\\$\\ ", "\\.\\$\\ "},
      {"\\t\\n\\x41", "\\t\\n\\x41"},
      {"\\u20AC", "\\x{20AC}"},
      {"\\bcat\\B", "\\bcat\\B"},
      {"[(^-]", "[(^-]"},
  };
  for (const auto& [pattern, expected] : cases) EXPECT_EQ(translated(pattern), expected) << pattern;
}

// Each refusal names its reason and quotes the whole pattern. An escape is also quoted by itself,
// and for \é that must be the full character, not its first byte. \b is accepted outside brackets
// but refused inside them.
TEST(RegExpTranslation, RefusesWhatItDoesNotModel) {
  const std::pair<const char*, const char*> cases[] = {
      {"[\\D]", "language-feature-pending: regexp-negated-class-escape-inside-brackets: [\\D]"},
      {"(?=a)", "language-feature-pending: regexp-lookaround-or-group-flag: (?=a)"},
      {"(?!a)", "language-feature-pending: regexp-lookaround-or-group-flag: (?!a)"},
      {"a(?", "language-feature-pending: regexp-lookaround-or-group-flag: a(?"},
      {"(a)\\1", "language-feature-pending: regexp-backreference: (a)\\1"},
      {"\\0", "language-feature-pending: regexp-escape-not-modelled: \\0 in \\0"},
      {"\\c", "language-feature-pending: regexp-escape-not-modelled: \\c in \\c"},
      {"\\é", "language-feature-pending: regexp-escape-not-modelled: \\é in \\é"},
      {"[\\b]", "language-feature-pending: regexp-escape-not-modelled: \\b in [\\b]"},
      {"ab\\", "language-feature-pending: regexp-pattern-not-modelled: ab\\"},
  };
  for (const auto& [pattern, expected] : cases) EXPECT_EQ(translated(pattern), expected) << pattern;
}

// The flags are positional: global, ignore case, multiline.
RegExpSnapshot snapshot(std::string pattern, bool global = false, bool ignore_case = false, bool multiline = false) {
  return RegExpSnapshot{std::move(pattern), global, ignore_case, multiline};
}

// Returns "compiled", the rendered fault of a feature that is not modelled, or "error n" for an
// error a script can see. The subject is needed because some patterns are refused only for certain
// texts.
std::string refusal(const RegExpSnapshot& s, std::string_view subject) {
  auto compiled = translate_regexp_pattern(s, subject);
  if (compiled.ok()) return "compiled";
  const RunError& e = compiled.error();
  return e.is_fault() ? render_fault(e.fault()) : "error " + std::to_string(e.error().number);
}

// \b is refused when the subject holds a non-ASCII character, even if it is far from the match, as
// with the é of "café" here. Multiline is refused when the text has a carriage return, and the
// same text passes without the flag. An unclosed group and a leading star have VBScript error
// numbers, other patterns the engine rejects end as faults.
TEST(RegExpTranslation, ChecksTheSubjectAndTheEngine) {
  EXPECT_EQ(refusal(snapshot("\\bcat\\b"), "a cat sat"), "compiled");
  EXPECT_EQ(refusal(snapshot("\\bcat\\b"), "a cat in a café"),
            "language-feature-pending: regexp-word-boundary-beside-non-ascii: VBScript decides by code page "
            "(measured E06)");
  EXPECT_EQ(refusal(snapshot("x", false, false, true), "a\r\nb"),
            "language-feature-pending: regexp-multiline-with-carriage-return");
  EXPECT_EQ(refusal(snapshot("x"), "a\r\nb"), "compiled");
  EXPECT_EQ(refusal(snapshot("(ab"), ""), "error 5020");
  EXPECT_EQ(refusal(snapshot("*a"), ""), "error 5018");
  EXPECT_EQ(refusal(snapshot("ab)"), ""), "language-feature-pending: regexp-pattern-not-modelled: ab)");
  EXPECT_EQ(refusal(snapshot("a**"), ""), "language-feature-pending: regexp-pattern-not-modelled: a**");
  EXPECT_EQ(refusal(snapshot("\\u12"), ""), "language-feature-pending: regexp-pattern-not-modelled: \\u12");
}

TEST(RegExpTranslation, PrefixesTheFlags) {
  // Matching needs both flags: multiline lets ^ stand after the line feed, and ignoring case lets
  // a match A. The same pattern and text without flags must fail.
  auto both = translate_regexp_pattern(snapshot("^a", false, true, true), "x\nA");
  ASSERT_TRUE(both.ok());
  EXPECT_TRUE(regexp_test(*both, "x\nA"));
  auto neither = translate_regexp_pattern(snapshot("^a"), "x\nA");
  ASSERT_TRUE(neither.ok());
  EXPECT_FALSE(regexp_test(*neither, "x\nA"));
  EXPECT_EQ(both->group_count(), 0);
  // Only capturing groups count, so (?:b) adds nothing and the count is 2.
  auto groups = translate_regexp_pattern(snapshot("(a)(?:b)(c)"), "");
  ASSERT_TRUE(groups.ok());
  EXPECT_EQ(groups->group_count(), 2);
}

// Compiles and runs in one step under a default budget. The text goes to the translation as well,
// since that step checks the subject too.
std::vector<RegExpMatch> execute(std::string pattern, std::string_view text, bool global) {
  auto compiled = translate_regexp_pattern(snapshot(std::move(pattern), global), text);
  EXPECT_TRUE(compiled.ok());
  auto found = regexp_execute(*compiled, text, global, SizeBudget());
  EXPECT_TRUE(found.ok());
  return found->matches;
}

// A match reduced to position and length, both in UTF-16 units, so whole result lists can be
// compared.
struct Span {
  int32_t first_index;
  int32_t length;
  bool operator==(const Span&) const = default;
};
std::vector<Span> spans(const std::vector<RegExpMatch>& matches) {
  std::vector<Span> out;
  for (const RegExpMatch& m : matches) out.push_back({m.first_index, m.length});
  return out;
}

TEST(RegExpExecute, CollectsMatchesInUtf16Positions) {
  EXPECT_EQ(spans(execute("a", "banana", true)), (std::vector<Span>{{1, 1}, {3, 1}, {5, 1}}));
  EXPECT_EQ(spans(execute("a", "banana", false)), (std::vector<Span>{{1, 1}}));
  // An empty match moves the search on by one character and is also found at the end of the text,
  // so two letters give three matches.
  EXPECT_EQ(spans(execute("x*", "ab", true)), (std::vector<Span>{{0, 0}, {1, 0}, {2, 0}}));
  // After the match of "aa" ends at 3, the empty match at that same position is still reported.
  EXPECT_EQ(spans(execute("a*", "baa", true)), (std::vector<Span>{{0, 0}, {1, 2}, {3, 0}}));
  // The emoji takes four bytes in UTF-8 but two UTF-16 units, so the letter after it is at 2. The
  // literal is split because a following "a" would be read as part of the hex escape.
  EXPECT_EQ(spans(execute("a", "\xF0\x9F\x98\x80" "a", true)), (std::vector<Span>{{2, 1}}));
  EXPECT_EQ(spans(execute("\xF0\x9F\x98\x80", "x\xF0\x9F\x98\x80", true)), (std::vector<Span>{{1, 2}}));
  EXPECT_EQ(spans(execute(".", "\xF0\x9F\x98\x80\xC3\xA9", true)), (std::vector<Span>{{0, 2}, {2, 1}}));
  EXPECT_TRUE(execute("q", "banana", true).empty());
}

// A group that took no part is nullopt, and one that matched nothing is an empty string. Later
// code shows the first as Empty, so the two must stay apart.
TEST(RegExpExecute, KeepsGroupsThatTookNoPart) {
  const auto matches = execute("(a)|(b)", "b", true);
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0].submatches, (std::vector<std::optional<std::string>>{std::nullopt, "b"}));
  const auto empty_group = execute("a()", "a", true);
  EXPECT_EQ(empty_group[0].submatches, (std::vector<std::optional<std::string>>{""}));
}

// The matched text is only 20000 bytes, yet 1 MiB is refused, so the charge covers the match
// records and not just their characters.
TEST(RegExpExecute, ChargesTheMatchesToTheBudget) {
  const std::string text(20000, 'a');
  auto compiled = translate_regexp_pattern(snapshot("a", true), text);
  ASSERT_TRUE(compiled.ok());
  auto refused = regexp_execute(*compiled, text, true, SizeBudget(1 << 20));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().number, 7);
  SizeBudget budget(64 << 20);
  {
    // The inner block ends the life of the result, so the check after it sees whether the charge
    // was returned.
    auto found = regexp_execute(*compiled, text, true, budget);
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found->matches.size(), 20000u);
    EXPECT_GT(budget.used(), 20000u);
  }
  EXPECT_EQ(budget.used(), 0u);
}

// An empty pattern matches in any text, the empty one included.
TEST(RegExpTest, MatchesAnywhere) {
  auto empty = translate_regexp_pattern(snapshot(""), "");
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(regexp_test(*empty, ""));
  EXPECT_TRUE(regexp_test(*empty, "abc"));
}

// Turns the outcome into one string: the new text, a rendered fault, or "error" for a numbered
// error.
std::string replaced(std::string pattern, std::string_view source, std::string_view replacement, bool global) {
  auto compiled = translate_regexp_pattern(snapshot(std::move(pattern), global), source);
  if (!compiled.ok()) return "not compiled";
  auto out = regexp_replace(*compiled, source, replacement, global, SizeBudget());
  if (!out.ok()) return out.error().is_fault() ? render_fault(out.error().fault()) : "error";
  return std::string(out->text());
}

// $10 means group 10 only if the pattern has that many groups. With one group it is $1 followed by
// a 0, giving "a0", and with ten groups $10$1 gives "ja". A group that took no part expands to
// nothing, and a $ that starts no known token stays as written.
TEST(RegExpReplace, ExpandsTheReplacement) {
  struct Case {
    const char* pattern;
    const char* source;
    const char* replacement;
    bool global;
    const char* expected;
  };
  // An empty match never falls inside the four bytes of the emoji. ^a replaces only the first
  // letter of "aaa", because the rest is not searched as a new text. Tokens are looked at only
  // when there is a match, so the last row returns its source although $' is refused elsewhere.
  const Case cases[] = {
      {"a", "banana", "[$&]", true, "b[a]n[a]n[a]"},
      {"a", "banana", "[$&]", false, "b[a]nana"},
      {"x*", "abc", "-", true, "-a-b-c-"},
      {"x*", "\xF0\x9F\x98\x80", "-", true, "-\xF0\x9F\x98\x80-"},
      {"(a)", "a", "$10", true, "a0"},
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "abcdefghij", "$10$1", true, "ja"},
      {"(a)|(b)", "b", "<$1>", true, "<>"},
      {"a", "a", "$$", true, "$"},
      {"a", "a", "$x", true, "$x"},
      {"a", "a", "b$", true, "b$"},
      {"^a", "aaa", "b", true, "baa"},
      {"(\\w+) (\\w+)", "hello world", "$2 $1", false, "world hello"},
      {"a", "a", "$1", true, "language-feature-pending: regexp-replace-group-not-in-pattern"},
      {"(a)", "a", "$0", true, "language-feature-pending: regexp-replace-group-not-in-pattern"},
      {"a", "a", "$`", true, "language-feature-pending: regexp-replace-context-token"},
      {"a", "a", "$'", true, "language-feature-pending: regexp-replace-context-token"},
      {"a", "bcd", "$'", true, "bcd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(replaced(c.pattern, c.source, c.replacement, c.global), c.expected) << c.pattern << " / " << c.replacement;
  }
}

TEST(RegExpReplace, RefusesATextBeyondTheBudget) {
  const std::string source(1000, 'a');
  auto compiled = translate_regexp_pattern(snapshot("a", true), source);
  ASSERT_TRUE(compiled.ok());
  // 1000 matches times 10000 bytes would be about 10 million bytes, far above the 1 MiB budget.
  const std::string replacement(10000, 'b');
  auto out = regexp_replace(*compiled, source, replacement, true, SizeBudget(1 << 20));
  ASSERT_FALSE(out.ok());
  EXPECT_TRUE(out.error().is_error_number(7));
}

}  // namespace
}  // namespace slides::vba

namespace slides::vba {
namespace {

using namespace testing_values;

// Calls one member of a RegExp-family value.
struct Member {
  // Held by reference, so the value must be a named one that outlives the Member.
  const VbaValue& object;
  const LocaleSettings locale;
  // No name means the default member. The null pointer marks the access as a read.
  Result<VbaValue, RunError> call(std::optional<std::string_view> name, Args args = {}) const {
    return access_regexp_member(object, name, args, nullptr, locale);
  }
  // A non-null value pointer marks a write. It points at this function's own parameter, so it is
  // valid only during the call.
  Result<VbaValue, RunError> assign(std::string_view name, VbaValue value) const {
    return access_regexp_member(object, name, {}, &value, locale);
  }
};

TEST(RegExpObjects, ANewRegExpHasEmptySettings) {
  const VbaValue re = create_regexp();
  const Member m{re, {}};
  EXPECT_EQ(outcome(m.call("Pattern")), is(S("")));
  // Member names are matched without regard to case, so these spellings vary on purpose.
  EXPECT_EQ(outcome(m.call("GLOBAL")), is(B(false)));
  EXPECT_EQ(outcome(m.call("ignorecase")), is(B(false)));
  EXPECT_EQ(outcome(m.call("MultiLine")), is(B(false)));
  EXPECT_EQ(snapshot_regexp(re), RegExpSnapshot{});
}

TEST(RegExpObjects, AssignmentsConvertAndKeepTheOldValueOnFailure) {
  const VbaValue re = create_regexp();
  const Member m{re, {}};
  ASSERT_TRUE(m.assign("Global", S("true")).ok());
  EXPECT_EQ(outcome(m.call("Global")), is(B(true)));
  // The conversion must come before the store: after the failed write the earlier True is still
  // there.
  EXPECT_EQ(outcome(m.assign("Global", S("maybe"))), error(13));
  EXPECT_EQ(outcome(m.call("Global")), is(B(true)));
  ASSERT_TRUE(m.assign("pattern", D(1.5)).ok());
  EXPECT_EQ(outcome(m.call("Pattern")), is(S("1.5")));
  EXPECT_EQ(outcome(m.assign("Foo", I(1))), "language-feature-pending: regexp-member-write: Foo");
  EXPECT_EQ(outcome(access_regexp_member(re, std::nullopt, {}, &re, {})),
            "language-feature-pending: regexp-member-write: <default>");
  // Copying the value copies a reference to the same RegExp, so a pattern set through the copy
  // shows in the original.
  const VbaValue copy = re;
  const Member through_copy{copy, {}};
  ASSERT_TRUE(through_copy.assign("Pattern", S("a+")).ok());
  EXPECT_EQ(describe_regexp_object(re), "<RegExp /a+/>");
}

// A known member called with the wrong number of arguments is reported like an unknown one, as
// Execute without a text and Pattern with an argument show.
TEST(RegExpObjects, UnknownMembersAndWrongCallsStopTheRun) {
  const VbaValue re = create_regexp();
  const Member m{re, {}};
  EXPECT_EQ(outcome(m.call("Foo")), "language-feature-pending: regexp-member: Foo");
  EXPECT_EQ(outcome(m.call("Execute")), "language-feature-pending: regexp-member: Execute");
  EXPECT_EQ(outcome(m.call("Pattern", {I(1)})), "language-feature-pending: regexp-member: Pattern");
  EXPECT_EQ(outcome(m.call(std::nullopt)), "language-feature-pending: regexp-member: <default>");
}

// Returns the collection after the RegExp that made it has gone out of scope, so the matches must
// not depend on that object. If Execute fails, the test is marked as failed and an empty value is
// returned.
VbaValue matches_of(std::string pattern, std::string text, bool global = true) {
  VbaValue re = create_regexp();
  const Member m{re, {}};
  EXPECT_TRUE(m.assign("Pattern", S(std::move(pattern))).ok());
  EXPECT_TRUE(m.assign("Global", B(global)).ok());
  auto found = m.call("Execute", {S(std::move(text))});
  EXPECT_TRUE(found.ok());
  return found.ok() ? *found : VbaValue();
}

TEST(RegExpObjects, MatchCollectionsIndexTheirMatches) {
  const VbaValue matches = matches_of("a", "banana");
  const Member m{matches, {}};
  EXPECT_EQ(type_name_of(matches), "MatchCollection");
  EXPECT_EQ(outcome(m.call("Count")), is(L(3)));
  EXPECT_EQ(describe_regexp_object(matches), "<MatchCollection of 3>");
  // The default member with an argument is the same as Item, and indexes start at 0.
  const auto first = m.call(std::nullopt, {I(0)});
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(describe_regexp_object(*first), "<Match \"a\">");
  const Member first_match{*first, {}};
  EXPECT_EQ(outcome(first_match.call("FirstIndex")), is(L(1)));
  // The index rounds half to even, so 1.5 becomes 2 and picks the third match, at position 5 of
  // "banana".
  const auto third = m.call("Item", {D(1.5)});
  ASSERT_TRUE(third.ok());
  const Member third_match{*third, {}};
  EXPECT_EQ(outcome(third_match.call("FirstIndex")), is(L(5)));
  // Just past the end and below zero are both error 5. A missing index is error 450, and one too
  // large for a Long is error 6.
  EXPECT_EQ(outcome(m.call("Item", {I(3)})), error(5));
  EXPECT_EQ(outcome(m.call("Item", {I(-1)})), error(5));
  EXPECT_EQ(outcome(m.call("Item")), error(450));
  EXPECT_EQ(outcome(m.call("Item", {D(3e9)})), error(6));
  EXPECT_EQ(outcome(m.call("Foo")), "language-feature-pending: matchcollection-member: Foo");
  const auto items = enumerate_regexp_object(matches);
  ASSERT_TRUE(items);
  EXPECT_EQ(items->size(), 3u);
  // Finding nothing is not a failure: Execute still returns a collection, with a Count of 0.
  const VbaValue none = matches_of("q", "banana");
  const Member none_member{none, {}};
  EXPECT_EQ(outcome(none_member.call("Count")), is(L(0)));
}

TEST(RegExpObjects, MatchesShowTheirGroups) {
  const VbaValue matches = matches_of("(a)|(b)", "b");
  const Member collection{matches, {}};
  const auto match = collection.call("Item", {I(0)});
  ASSERT_TRUE(match.ok());
  const Member m{*match, {}};
  // The default member of a match is its Value, but only without arguments.
  EXPECT_EQ(outcome(m.call(std::nullopt)), is(S("b")));
  EXPECT_EQ(outcome(m.call("Value")), is(S("b")));
  EXPECT_EQ(outcome(m.call("Length")), is(L(1)));
  EXPECT_EQ(outcome(m.call(std::nullopt, {I(0)})), "language-feature-pending: match-member: <default>");
  // Group 0 here is (a), which took no part in matching "b", so it reads as Empty and not as an
  // empty text. With an index SubMatches gives the group itself, without one it gives the
  // collection.
  EXPECT_EQ(outcome(m.call("SubMatches", {I(0)})), is(E()));
  EXPECT_EQ(outcome(m.call("SubMatches", {I(1)})), is(S("b")));
  const auto groups = m.call("SubMatches");
  ASSERT_TRUE(groups.ok());
  EXPECT_EQ(type_name_of(*groups), "SubMatches");
  const Member g{*groups, {}};
  EXPECT_EQ(outcome(g.call("Count")), is(L(2)));
  // Unlike the match collection, which raises error 5, an index past the last group ends in a
  // fault.
  EXPECT_EQ(outcome(g.call(std::nullopt, {I(2)})), "language-feature-pending: submatches-index-out-of-range");
  EXPECT_EQ(outcome(g.call("Foo")), "language-feature-pending: submatches-member: Foo");
  EXPECT_EQ(describe_regexp_object(*groups), "<SubMatches of 2>");
  const auto items = enumerate_regexp_object(*groups);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 2u);
  EXPECT_TRUE((*items)[0].is(ValueKind::Empty));
  EXPECT_EQ((*items)[1].text(), "b");
  // A single match and a RegExp cannot be enumerated, so these return nothing, which differs from
  // an empty list.
  EXPECT_FALSE(enumerate_regexp_object(*match));
  EXPECT_FALSE(enumerate_regexp_object(create_regexp()));
}

TEST(RegExpObjects, MethodsWorkOnASnapshotAndConvertTheirArguments) {
  VbaValue re = create_regexp();
  const Member m{re, {}};
  ASSERT_TRUE(m.assign("Pattern", S("a")).ok());
  EXPECT_EQ(outcome(m.call("Test", {S("cat")})), is(B(true)));
  // The number is converted to the text "12" first, which holds no "a". Null has no such
  // conversion and is error 94.
  EXPECT_EQ(outcome(m.call("Test", {I(12)})), is(B(false)));
  EXPECT_EQ(outcome(m.call("Test", {Null()})), error(94));
  EXPECT_EQ(outcome(m.call("Replace", {S("banana"), S("o")})), is(S("bonana")));
  ASSERT_TRUE(m.assign("Global", B(true)).ok());
  EXPECT_EQ(outcome(m.call("Replace", {S("banana"), S("o")})), is(S("bonono")));
  // Setting a pattern does not compile it. The fault or error 5020 appears only when a method uses
  // it, and the bad pattern can still be read back afterwards.
  ASSERT_TRUE(m.assign("Pattern", S("(?=a)")).ok());
  EXPECT_EQ(outcome(m.call("Test", {S("a")})), "language-feature-pending: regexp-lookaround-or-group-flag: (?=a)");
  ASSERT_TRUE(m.assign("Pattern", S("(a")).ok());
  EXPECT_EQ(outcome(m.call("Execute", {S("a")})), error(5020));
  EXPECT_EQ(outcome(m.call("Pattern")), is(S("(a")));
}

}  // namespace
}  // namespace slides::vba
