/*
 * Tests match_like on code points and like_operator on VBA values. The matcher is compared with
 * the slow ReferenceLike, first on a fixed table and then on random inputs; inputs too large for
 * the recursion have expected answers worked out by hand. The like helper turns results into the
 * reference's numbers so that the two can be compared directly.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "like_reference.h"
#include "runtime_test_support.h"
#include "vba/runtime/collation.h"
#include "vba/runtime/like.h"

namespace slides::vba {
namespace {

using namespace testing_values;

// 1 true, 0 false, -1 error 93 (or any other error).
int like(std::u32string_view text, std::u32string_view pattern) {
  auto result = match_like(text, pattern);
  // Errors other than 93 give -2, which the reference never returns, so a refusal cannot pass as
  // agreement.
  if (!result.ok()) return result.error().number == 93 ? -1 : -2;
  return *result ? 1 : 0;
}

TEST(Like, Wildcards) {
  struct Case {
    std::u32string_view text, pattern;
    int expected;
  };
  // Whether a bad list is an error depends on the matcher reaching it with a character left.
  // "*a[c-a]" fails with 93 on "ab" but is simply false on "xa", where the text ends after the a.
  // A full-width digit satisfies "#", and an emoji is one character for "?".
  const Case cases[] = {
      {U"", U"", 1},          {U"", U"*", 1},         {U"", U"?", 0},          {U"abc", U"a*c", 1},
      {U"abc", U"a?c", 1},    {U"abc", U"*", 1},      {U"a1", U"a#", 1},       {U"a\uFF11", U"a#", 1},
      {U"ab", U"a#", 0},      {U"b", U"[a-c]", 1},    {U"b", U"[!a-c]", 0},    {U"-", U"[a-]", 1},
      {U"*", U"[*]", 1},      {U"?", U"[?]", 1},      {U"#", U"[#]", 1},       {U"[", U"[[]", 1},
      {U"a", U"a[]", 1},      {U"a", U"[!]", 0},      {U"", U"[!]", 0},        {U"b", U"[c-a]", -1},
      {U"b", U"[a-c", -1},    {U"", U"[a-c", 0},      {U"a", U"a[", 0},        {U"ab", U"a[", -1},
      {U"x", U"a[c-a]", 0},   {U"]", U"]", 1},        {U"abcabc", U"*b*b*", 1}, {U"ab", U"*a[c-a]", -1},
      {U"xa", U"*a[c-a]", 0}, {U"ba", U"*a[c-a]", 0}, {U"aab", U"*a[c-a]*b", -1}, {U"😀x", U"?x", 1},
      {U"abc", U"[!a]bc", 0}, {U"xbc", U"[!a]bc", 1}, {U"a-z", U"a[-]z", 1},  {U"aXb", U"a[]Xb", 1},
      {U"ab", U"**b", 1},     {U"c", U"[a-bc]", 1},   {U"-", U"[a-b-]", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(like(c.text, c.pattern), c.expected) << "pattern of " << c.pattern.size();
    // The reference runs on the same table, so its own reading of the rules is pinned before the
    // random tests rely on it.
    EXPECT_EQ(ReferenceLike(std::u32string(c.text), std::u32string(c.pattern)).run(), c.expected);
  }
}

// The fixed seed repeats the same inputs in every run. The small alphabets make matches, odd
// brackets and reversed ranges frequent, and the short lengths, up to 7 and 8, keep the recursion
// cheap.
TEST(Like, AgreesWithTheMemoisedRecursionOnRandomInputs) {
  std::mt19937 random(20240611);
  const std::u32string text_letters = U"ab1-]";
  const std::u32string pattern_letters = U"ab1-]*?#[!";
  for (int round = 0; round < 20000; ++round) {
    std::u32string text, pattern;
    const size_t text_size = random() % 8;
    const size_t pattern_size = random() % 9;
    for (size_t i = 0; i < text_size; ++i) text.push_back(text_letters[random() % text_letters.size()]);
    for (size_t i = 0; i < pattern_size; ++i) pattern.push_back(pattern_letters[random() % pattern_letters.size()]);
    ASSERT_EQ(like(text, pattern), ReferenceLike(text, pattern).run())
        << "text '" << std::string(text.begin(), text.end()) << "' pattern '"
        << std::string(pattern.begin(), pattern.end()) << "'";
  }
}

TEST(Like, AgreesWithTheRecursionAcrossWordBoundaries) {
  // Texts longer than one 64-position word, with stars that carry outcomes across them.
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    std::u32string text, pattern;
    // Lengths run from 60 to 199, so texts fall on both sides of 64, 128 and 192 positions.
    const size_t text_size = 60 + random() % 140;
    for (size_t i = 0; i < text_size; ++i) text.push_back(U"ab"[random() % 2]);
    const size_t pattern_size = random() % 12;
    // The modulus of 9 equals the number of letters, which keeps the literal's terminator out of
    // the pattern.
    for (size_t i = 0; i < pattern_size; ++i) pattern.push_back(U"ab*?[]-!c"[random() % 9]);
    ASSERT_EQ(like(text, pattern), ReferenceLike(text, pattern).run())
        << "pattern '" << std::string(pattern.begin(), pattern.end()) << "'";
  }
}

TEST(Like, ManyDistinctListsGoThroughTheCharacterIndex) {
  std::u32string text, pattern;
  for (char32_t c = U'a'; c <= U'z'; ++c) {
    text.push_back(c);
    pattern += U"[" + std::u32string(1, c) + U"]";
  }
  EXPECT_EQ(like(text, pattern), 1);
  // The second character from the end is the letter in the last list, so "[z]" becomes "[y]" and
  // only the final position fails.
  pattern[pattern.size() - 2] = U'y';
  EXPECT_EQ(like(text, pattern), 0);
  std::u32string negated;
  // Here the list at a position excludes the next letter, and the last one excludes a, so the
  // alphabet matches throughout.
  for (char32_t c = U'a'; c <= U'z'; ++c) negated += U"[!" + std::u32string(1, c == U'z' ? U'a' : c + 1) + U"]";
  EXPECT_EQ(like(text, negated), 1);
}

TEST(Like, OperandsAndTextComparison) {
  const LocaleSettings settings;
  EXPECT_TRUE(SameValue(*like_operator(S("ABC"), S("a*c"), settings, true), B(true)));
  EXPECT_TRUE(SameValue(*like_operator(S("ABC"), S("a*c"), settings, false), B(false)));
  // Text comparison ignores case and lets ß equal ss, as the next case shows. A list still takes a
  // single character, so "[ß]" cannot cover both S's.
  EXPECT_TRUE(SameValue(*like_operator(S("STRASSE"), S("stra[ß]e"), settings, true), B(false)));
  EXPECT_TRUE(SameValue(*like_operator(S("Straße"), S("STRASSE"), settings, true), B(true)));
  EXPECT_TRUE(SameValue(*like_operator(Null(), S("a"), settings, false), Null()));
  EXPECT_TRUE(SameValue(*like_operator(S("a"), Null(), settings, false), Null()));
  // A Null on the left settles the result before the error value on the right is looked at.
  EXPECT_TRUE(SameValue(*like_operator(Null(), Err(1), settings, false), Null()));
  EXPECT_TRUE(like_operator(Err(1), S("a"), settings, false).error().is_error_number(13));
  EXPECT_TRUE(like_operator(S("a"), Err(1), settings, false).error().is_error_number(13));
  EXPECT_TRUE(like_operator(Nothing(), S("a"), settings, false).error().is_error_number(91));
  EXPECT_TRUE(SameValue(*like_operator(D(1.5), S("1.#"), settings, false), B(true)));
  // A missing operand is a fault of the run, not an error with a VBA number.
  EXPECT_TRUE(like_operator(Missing(), S("a"), settings, false).error().is_fault());
}

// With 50,000 stars and as many letters, a matcher that recursed per position or retried the stars
// in turn would run out of stack or time. Changing the last letter to b forces a false answer that
// has to hold for every way of placing the stars.
TEST(Like, LongSubjectAndPatternFinishWithoutRecursion) {
  std::u32string text(100000, U'a');
  std::u32string pattern;
  for (int i = 0; i < 50000; ++i) pattern += U"*a";
  EXPECT_EQ(like(text, pattern), 1);
  pattern.back() = U'b';
  EXPECT_EQ(like(text, pattern), 0);
  std::u32string exact(100000, U'a');
  EXPECT_EQ(like(text, exact), 1);
  exact[50000] = U'?';
  EXPECT_EQ(like(text, exact), 1);
  // The bracket is reached with the last character still unread, so the unclosed list is an error
  // and not a plain mismatch.
  exact[99999] = U'[';
  EXPECT_EQ(like(text, exact), -1);
}

TEST(Like, WorkBeyondTheLimitIsRefused) {
  // 4,194,304 characters against 5,000 pattern positions make about 21 billion pairs, and the
  // matcher must refuse this instead of starting a very long run.
  std::u32string text(1 << 22, U'a');
  std::u32string pattern(5000, U'?');
  EXPECT_EQ(like(text, pattern), -2);
  // The helper folds the other errors into -2, so the number 7 is checked on the direct result.
  auto result = match_like(text, pattern);
  EXPECT_EQ(result.error().number, 7);
}

}  // namespace
}  // namespace slides::vba
