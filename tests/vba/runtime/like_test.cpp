#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "runtime_test_support.h"
#include "vba/runtime/collation.h"
#include "vba/runtime/like.h"

namespace slides::vba {
namespace {

using namespace testing_values;

// The matcher as first described: a memoised recursion over (text position,
// pattern position). Small inputs only; the runtime's matcher must agree with it.
class ReferenceLike {
 public:
  ReferenceLike(std::u32string text, std::u32string pattern)
      : t_(std::move(text)), p_(std::move(pattern)), memo_((t_.size() + 1) * (p_.size() + 1), 0) {}

  // 1 true, 0 false, -1 error 93.
  int run() { return match(0, 0); }

 private:
  int match(size_t i, size_t j) {
    int8_t& entry = memo_[j + i * (p_.size() + 1)];
    if (entry != 0) return entry == 2 ? 1 : 0;
    int result = compute(i, j);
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
    if (close == std::u32string::npos) return i == n ? 0 : -1;
    std::u32string list = p_.substr(j + 1, close - j - 1);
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
      if (k + 2 < list.size() && list[k + 1] == U'-') {
        if (list[k + 2] < list[k]) bad = true;
        if (t_[i] >= list[k] && t_[i] <= list[k + 2]) hit = true;
        k += 3;
      } else {
        if (t_[i] == list[k]) hit = true;
        k += 1;
      }
    }
    if (bad) return -1;
    return hit != negated ? match(i + 1, close + 1) : 0;
  }

  std::u32string t_, p_;
  std::vector<int8_t> memo_;
};

// 1 true, 0 false, -1 error 93 (or any other error).
int like(std::u32string_view text, std::u32string_view pattern) {
  auto result = match_like(text, pattern);
  if (!result.ok()) return result.error().number == 93 ? -1 : -2;
  return *result ? 1 : 0;
}

TEST(Like, Wildcards) {
  struct Case {
    std::u32string_view text, pattern;
    int expected;
  };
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
    EXPECT_EQ(ReferenceLike(std::u32string(c.text), std::u32string(c.pattern)).run(), c.expected);
  }
}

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
    const size_t text_size = 60 + random() % 140;
    for (size_t i = 0; i < text_size; ++i) text.push_back(U"ab"[random() % 2]);
    const size_t pattern_size = random() % 12;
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
  pattern[pattern.size() - 2] = U'y';
  EXPECT_EQ(like(text, pattern), 0);
  std::u32string negated;
  for (char32_t c = U'a'; c <= U'z'; ++c) negated += U"[!" + std::u32string(1, c == U'z' ? U'a' : c + 1) + U"]";
  EXPECT_EQ(like(text, negated), 1);
}

TEST(Like, OperandsAndTextComparison) {
  const LocaleSettings settings;
  EXPECT_TRUE(SameValue(*like_operator(S("ABC"), S("a*c"), settings, true), B(true)));
  EXPECT_TRUE(SameValue(*like_operator(S("ABC"), S("a*c"), settings, false), B(false)));
  EXPECT_TRUE(SameValue(*like_operator(S("STRASSE"), S("stra[ß]e"), settings, true), B(false)));
  EXPECT_TRUE(SameValue(*like_operator(S("Straße"), S("STRASSE"), settings, true), B(true)));
  EXPECT_TRUE(SameValue(*like_operator(Null(), S("a"), settings, false), Null()));
  EXPECT_TRUE(SameValue(*like_operator(S("a"), Null(), settings, false), Null()));
  EXPECT_TRUE(SameValue(*like_operator(Null(), Err(1), settings, false), Null()));
  EXPECT_TRUE(like_operator(Err(1), S("a"), settings, false).error().is_error_number(13));
  EXPECT_TRUE(like_operator(S("a"), Err(1), settings, false).error().is_error_number(13));
  EXPECT_TRUE(like_operator(Nothing(), S("a"), settings, false).error().is_error_number(91));
  EXPECT_TRUE(SameValue(*like_operator(D(1.5), S("1.#"), settings, false), B(true)));
  EXPECT_TRUE(like_operator(Missing(), S("a"), settings, false).error().is_fault());
}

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
  exact[99999] = U'[';
  EXPECT_EQ(like(text, exact), -1);
}

TEST(Like, WorkBeyondTheLimitIsRefused) {
  std::u32string text(1 << 22, U'a');
  std::u32string pattern(5000, U'?');
  EXPECT_EQ(like(text, pattern), -2);
  auto result = match_like(text, pattern);
  EXPECT_EQ(result.error().number, 7);
}

}  // namespace
}  // namespace slides::vba
