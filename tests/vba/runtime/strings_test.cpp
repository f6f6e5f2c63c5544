// The string builtins through their entry: counts, Null rules, UTF-16 positions,
// compare modes, and the budget of the texts they build.
#include <gtest/gtest.h>

#include "builtins_test_support.h"
#include "runtime_test_support.h"
#include "vba/runtime/strings.h"

namespace slides::vba {
namespace {

using namespace testing_values;

// Four bytes in UTF-8 and the units D83D DE00 in UTF-16, so byte, character and unit counts all
// differ. The cases use it to show that positions count units.
const std::string kGrin = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units

// One call and its outcome as text. `expected` is built by is() for a value or error() for an
// error number, or is the rendered message of a fault.
struct StringsCase {
  const char* name;
  Args args;
  std::string expected;
};

// `mode` and `locale` stand for the settings of the calling code, not for arguments of the
// builtin; a compare argument in a row's args overrides `mode`.
void expect_strings_cases(const std::vector<StringsCase>& cases, CompareMode mode = CompareMode::Binary,
                  const LocaleSettings& locale = LocaleSettings()) {
  for (const StringsCase& c : cases) {
    EXPECT_EQ(outcome(eval_string_builtin(c.name, c.args, locale, mode)), c.expected)
        << c.name << " with " << c.args.size() << " arguments";
  }
}

// A wrong count is reported before any argument is looked at: left with a lone Null gives the
// count fault, not Null or error 94. Names that aren't string builtins end as unknown-procedure.
TEST(StringBuiltins, CheckTheirArgumentCountsFirst) {
  expect_strings_cases({
      {"instr", {S("abc")}, "argument-count: instr expects 2, 3 or 4, got 1"},
      {"replace", {S("a"), S("b")}, "argument-count: replace expects 3 to 6, got 2"},
      {"left", {Null()}, "argument-count: left expects 2, got 1"},
      {"split", {}, "argument-count: split expects 1 to 4, got 0"},
      {"mid", {S("a"), I(1), I(1), I(1)}, "argument-count: mid expects 2 or 3, got 4"},
      {"nosuch", {S("a")}, "unknown-procedure: nosuch"},
  });
}

TEST(StringBuiltins, LengthsAndSubstrings) {
  // Counts round half to even, so 1.5 and 2.5 both take two characters. A Null text gives Null
  // even beside a bad count such as -1, while a Null count is error 94. A cut through a surrogate
  // pair is a fault naming the half left alone: "a" plus the grin is a, D83D, DE00, so left 2 ends
  // on D83D and right 1 starts on DE00. Trimming takes the space and the ideographic space U+3000
  // but leaves a tab.
  expect_strings_cases({
      {"len", {S("")}, is(L(0))},
      {"len", {E()}, is(L(0))},
      {"len", {Null()}, is(Null())},
      {"len", {I(123)}, is(L(3))},
      {"len", {B(true)}, is(L(4))},
      {"len", {Err(5)}, error(13)},
      {"len", {S(kGrin)}, is(L(2))},
      {"len", {Nothing()}, error(91)},
      {"left", {S("abc"), I(5)}, is(S("abc"))},
      {"left", {S("abc"), I(0)}, is(S(""))},
      {"left", {S("abc"), I(-1)}, error(5)},
      {"left", {S("abc"), D(1.5)}, is(S("ab"))},
      {"left", {S("abc"), D(2.5)}, is(S("ab"))},
      {"left", {S("abc"), Null()}, error(94)},
      {"left", {Null(), I(-1)}, is(Null())},
      {"left", {S("abc"), D(3e9)}, error(6)},
      {"right", {S("abc"), I(2)}, is(S("bc"))},
      {"left", {S("a" + kGrin), I(2)}, "language-feature-pending: utf16-lone-surrogate:left:U+D83D"},
      {"left", {S(kGrin), I(1)}, "language-feature-pending: utf16-lone-surrogate:left:U+D83D"},
      {"right", {S("a" + kGrin), I(1)}, "language-feature-pending: utf16-lone-surrogate:right:U+DE00"},
      {"left", {S("a" + kGrin + "b"), I(3)}, is(S("a" + kGrin))},
      {"mid", {S("abc"), I(2)}, is(S("bc"))},
      {"mid", {S("abc"), I(2), I(1)}, is(S("b"))},
      {"mid", {S("abc"), I(4)}, is(S(""))},
      {"mid", {S("abc"), I(3), I(10)}, is(S("c"))},
      {"mid", {S("abc"), I(0)}, error(5)},
      {"mid", {S("abc"), I(1), I(-1)}, error(5)},
      {"mid", {Null(), I(0)}, is(Null())},
      {"mid", {S("abc"), I(2), Missing()}, is(S("bc"))},
      {"mid", {S("a" + kGrin + "b"), I(3)}, "language-feature-pending: utf16-lone-surrogate:mid:U+DE00"},
      {"mid", {S("a" + kGrin + "b"), I(1), I(2)}, "language-feature-pending: utf16-lone-surrogate:mid:U+D83D"},
      {"mid", {S("a" + kGrin + "b"), I(2), I(2)}, is(S(kGrin))},
      {"trim", {S("  a b  ")}, is(S("a b"))},
      {"trim", {S("\ta ")}, is(S("\ta"))},
      {"ltrim", {S("  a  ")}, is(S("a  "))},
      {"rtrim", {S("  a  ")}, is(S("  a"))},
      {"trim", {S("\xE3\x80\x80" "a\xE3\x80\x80")}, is(S("a"))},
      {"trim", {Null()}, is(Null())},
  });
}

TEST(StringBuiltins, SpaceStringAndStrReverse) {
  // A character code is taken modulo 256 and read as Windows-1252: 321 - 256 = 65 is "A", and 128
  // is the euro sign; a negative code is error 5. For string, a Null character gives Null but a
  // Null count is error 94. Reversing works on units, so the grin turns into DE00 D83D and the
  // fault names DE00, the first half met.
  expect_strings_cases({
      {"space", {I(3)}, is(S("   "))},
      {"space", {I(0)}, is(S(""))},
      {"space", {I(-1)}, error(5)},
      {"space", {D(2.5)}, is(S("  "))},
      {"space", {Null()}, error(94)},
      {"string", {I(3), S("xyz")}, is(S("xxx"))},
      {"string", {I(2), I(65)}, is(S("AA"))},
      {"string", {I(2), I(321)}, is(S("AA"))},
      {"string", {I(1), I(128)}, is(S("€"))},
      {"string", {I(2), S("")}, error(5)},
      {"string", {I(-1), S("a")}, error(5)},
      {"string", {I(2), Null()}, is(Null())},
      {"string", {Null(), S("a")}, error(94)},
      {"string", {I(2), I(-1)}, error(5)},
      {"string", {I(2), S(kGrin)}, "language-feature-pending: utf16-lone-surrogate:string:U+D83D"},
      {"strreverse", {S("abc")}, is(S("cba"))},
      {"strreverse", {S("")}, is(S(""))},
      {"strreverse", {S("aé")}, is(S("éa"))},
      {"strreverse", {S("a" + kGrin)}, "language-feature-pending: utf16-lone-surrogate:strreverse:U+DE00"},
      {"strreverse", {Null()}, error(94)},
  });
}

TEST(StringBuiltins, CharactersCaseAndStrConv) {
  // chr takes 0 to 255, with 65.5 rounding to the even 66. chrw takes -32768 to 65535, negative
  // codes wrapping by 65536: -32768 is U+8000. ascw answers with a signed Integer, so the grin's
  // first unit D83D is 55357 - 65536 = -10179, and asc gives 63, the question mark, for a
  // character outside Windows-1252. For strconv, a third argument is a fault even when it is
  // Missing, and a Null text is error 94 but a Null mode is error 13.
  expect_strings_cases({
      {"chr", {I(65)}, is(S("A"))},
      {"chr", {I(128)}, is(S("€"))},
      {"chr", {I(129)}, is(S("\xC2\x81"))},
      {"chr", {D(65.5)}, is(S("B"))},
      {"chr", {I(256)}, error(5)},
      {"chr", {I(-1)}, error(5)},
      {"chr", {Null()}, error(94)},
      {"chrw", {I(8364)}, is(S("€"))},
      {"chrw", {I(-1)}, is(S("\xEF\xBF\xBF"))},
      {"chrw", {I(-32768)}, is(S("\xE8\x80\x80"))},
      {"chrw", {L(65536)}, error(5)},
      {"chrw", {L(-32769)}, error(5)},
      {"chrw", {L(55296)}, "language-feature-pending: utf16-lone-surrogate:chrw:U+D800"},
      {"asc", {S("A")}, is(I(65))},
      {"asc", {S("€")}, is(I(128))},
      {"asc", {S("é")}, is(I(233))},
      {"asc", {S("中")}, is(I(63))},
      {"asc", {S("")}, error(5)},
      {"asc", {Null()}, error(94)},
      {"ascw", {S("€")}, is(I(8364))},
      {"ascw", {S(kGrin)}, is(I(-10179))},
      {"ascw", {S("\xEF\xBF\xBF")}, is(I(-1))},
      {"ucase", {S("straße")}, is(S("STRAßE"))},
      {"lcase", {S("ÀB")}, is(S("àb"))},
      {"lcase", {Null()}, is(Null())},
      {"strconv", {S("hello wORLD"), I(3)}, is(S("Hello World"))},
      {"strconv", {S("o'neil-smith"), I(3)}, is(S("O'neil-smith"))},
      {"strconv", {S("Abc"), I(1)}, is(S("ABC"))},
      {"strconv", {S("Abc"), I(2)}, is(S("abc"))},
      {"strconv", {S("x"), I(4)}, error(5)},
      {"strconv", {S("x"), I(64)}, "language-feature-pending: strconv-codepage-mode-64"},
      {"strconv", {S("x"), I(0)}, "language-feature-pending: strconv-mode-0"},
      {"strconv", {S("x"), I(-3)}, "language-feature-pending: strconv-mode--3"},
      {"strconv", {S("x"), I(1), I(1033)}, "language-feature-pending: strconv-explicit-lcid"},
      {"strconv", {S("x"), I(1), Missing()}, "language-feature-pending: strconv-explicit-lcid"},
      {"strconv", {Null(), I(1)}, error(94)},
      {"strconv", {S("x"), Null()}, error(13)},
      {"val", {S("12abc")}, is(D(12))},
      {"val", {Null()}, error(94)},
      {"val", {D(1.5)}, is(D(1.5))},
  });
  // val first turns a number into text by the locale, then reads only the point as decimal sign:
  // 1.5 becomes "1,5" and reading stops at the comma, leaving 1.
  LocaleSettings comma;
  comma.decimal_separator = U',';
  expect_strings_cases({{"val", {D(1.5)}, is(D(1))}}, CompareMode::Binary, comma);
}

TEST(StringBuiltins, InStrAndInStrRev) {
  // With two arguments the first is the text, so Null gives Null; with three or more the first is
  // the start, and Null there is error 94. An empty pattern is found at the start position, except
  // in an empty text, which gives 0. Compare mode 0 is binary, 1 and 3 to 65535 compare as text,
  // and 2, negatives and 65536 are error 5. instrrev takes -1 as the end of the text; a start past
  // the end finds nothing, yet an empty pattern returns that start unchanged.
  expect_strings_cases({
      {"instr", {S("abc"), S("")}, is(L(1))},
      {"instr", {I(5), S("abc"), S("")}, is(L(5))},
      {"instr", {S(""), S("")}, is(L(0))},
      {"instr", {I(4), S("abc"), S("c")}, is(L(0))},
      {"instr", {I(0), S("abc"), S("a")}, error(5)},
      {"instr", {Null(), S("a")}, is(Null())},
      {"instr", {I(1), Null(), S("a")}, is(Null())},
      {"instr", {Null(), S("abc"), S("a")}, error(94)},
      {"instr", {S("a" + kGrin + "b"), S("b")}, is(L(4))},
      {"instr", {I(3), S("a" + kGrin + "b"), S("b")}, is(L(4))},
      {"instr", {S("ABC"), S("b")}, is(L(0))},
      {"instr", {I(1), S("ABC"), S("b"), I(1)}, is(L(2))},
      {"instr", {I(1), S("ABC"), S("b"), I(2)}, error(5)},
      {"instr", {I(1), S("ABC"), S("b"), I(3)}, is(L(2))},
      {"instr", {I(1), S("ABC"), S("b"), L(65535)}, is(L(2))},
      {"instr", {I(1), S("ABC"), S("b"), L(65536)}, error(5)},
      {"instr", {I(1), S("ABC"), S("b"), I(-1)}, error(5)},
      {"instr", {I(1), S("ABC"), S("b"), Null()}, error(94)},
      {"instr", {I(1), S("Straße"), S("SS"), I(1)}, is(L(5))},
      {"instrrev", {S("abcabc"), S("b")}, is(L(5))},
      {"instrrev", {S("abcabc"), S("b"), I(4)}, is(L(2))},
      {"instrrev", {S("abc"), S("b"), I(10)}, is(L(0))},
      {"instrrev", {S("abc"), S(""), I(10)}, is(L(10))},
      {"instrrev", {S("abc"), S("")}, is(L(3))},
      {"instrrev", {S("abc"), S("b"), I(0)}, error(5)},
      {"instrrev", {S("abc"), S("b"), I(-2)}, error(5)},
      {"instrrev", {Null(), S("b")}, error(94)},
      {"instrrev", {S(""), S("b")}, is(L(0))},
      {"instrrev", {S("a" + kGrin + "a"), S("a"), I(3)}, is(L(1))},
      {"instrrev", {S("ABAB"), S("b"), I(-1), I(1)}, is(L(4))},
  });
  // Without a compare argument the caller's mode decides, so the same call that gives 0 under
  // Binary finds the "b" here.
  expect_strings_cases({{"instr", {S("ABC"), S("b")}, is(L(2))}}, CompareMode::Text);
}

TEST(StringBuiltins, StrCompAndReplace) {
  // Binary order puts "a" (97) after "B" (66), text order before it. A Null operand gives Null
  // even when the mode is bad, as with 7. replace returns the text from the start position on, not
  // the whole: start 2 in "aaa" leaves two letters, and a start past the end leaves none. A count
  // of -1 replaces all matches, 0 none, and -2 is error 5. In text mode "SS" matches both "ß" and
  // "ss", so a match may differ in length from the pattern.
  expect_strings_cases({
      {"strcomp", {S("a"), S("B"), I(0)}, is(I(1))},
      {"strcomp", {S("a"), S("B"), I(1)}, is(I(-1))},
      {"strcomp", {S("abc"), S("ab")}, is(I(1))},
      {"strcomp", {Null(), S("x")}, is(Null())},
      {"strcomp", {Null(), S("x"), I(7)}, is(Null())},
      {"strcomp", {S("a"), S("a"), I(2)}, error(5)},
      {"replace", {S("aaa"), S("a"), S("b")}, is(S("bbb"))},
      {"replace", {S("aaa"), S("a"), S("b"), I(2)}, is(S("bb"))},
      {"replace", {S("aaa"), S("a"), S("b"), I(1), I(2)}, is(S("bba"))},
      {"replace", {S("abc"), S(""), S("x")}, is(S("abc"))},
      {"replace", {S("abc"), S("b"), S("x"), I(4)}, is(S(""))},
      {"replace", {S("abc"), S("b"), S("x"), I(0)}, error(5)},
      {"replace", {S("abc"), S("b"), S("x"), I(1), I(-2)}, error(5)},
      {"replace", {S("abc"), S("b"), S("x"), I(1), I(0)}, is(S("abc"))},
      {"replace", {S("abc"), Null(), S("x")}, error(94)},
      {"replace", {S("a" + kGrin + "b"), S("b"), S("x"), I(3)},
       "language-feature-pending: utf16-lone-surrogate:replace:U+DE00"},
      {"replace", {S("a" + kGrin + "b"), S("b"), S("x"), I(2)}, is(S(kGrin + "x"))},
      {"replace", {S("Straße strasse"), S("SS"), S("s"), Missing(), Missing(), I(1)}, is(S("Strase strase"))},
      {"replace", {S("xAxa"), S("a"), S("-"), I(1), I(-1), I(1)}, is(S("x-x-"))},
  });
}

// Reads an array of texts into a plain list. A failed call or another kind of value becomes one
// line holding its outcome, so a mismatch prints the reason instead of reading an array that isn't
// there.
std::vector<std::string> texts_of(const Result<VbaValue, RunError>& r) {
  std::vector<std::string> out;
  if (!r.ok() || !r->is(ValueKind::Array)) return {"not an array: " + outcome(r)};
  for (const VbaValue& v : r->array().elements) out.emplace_back(v.text());
  return out;
}

using Texts = std::vector<std::string>;

// Takes the arguments by value so that tests can write them as a braced list, and uses the default
// locale.
Result<VbaValue, RunError> call(const char* name, Args args, CompareMode mode = CompareMode::Binary) {
  return eval_string_builtin(name, args, LocaleSettings(), mode);
}

TEST(StringBuiltins, Split) {
  EXPECT_EQ(texts_of(call("split", {S("a,b,,c"), S(",")})), (Texts{"a", "b", "", "c"}));
  EXPECT_EQ(texts_of(call("split", {S("a b  c")})), (Texts{"a", "b", "", "c"}));
  // The limit caps the number of pieces, and the last piece keeps the rest with its delimiters. A
  // limit of 0 gives no pieces, -1 gives them all, and lower values are error 5.
  EXPECT_EQ(texts_of(call("split", {S("a,b,c"), S(","), I(2)})), (Texts{"a", "b,c"}));
  EXPECT_EQ(texts_of(call("split", {S("a,b"), S(","), I(1)})), (Texts{"a,b"}));
  EXPECT_EQ(texts_of(call("split", {S("a,b"), S(","), I(0)})), Texts{});
  EXPECT_EQ(outcome(call("split", {S("a,b"), S(","), I(-2)})), error(5));
  // An empty text yields no pieces, unless the delimiter is empty too: then the text comes back
  // whole as a single empty piece.
  EXPECT_EQ(texts_of(call("split", {S(""), S(",")})), Texts{});
  EXPECT_EQ(texts_of(call("split", {S("abc"), S("")})), (Texts{"abc"}));
  EXPECT_EQ(texts_of(call("split", {S(""), S("")})), (Texts{""}));
  EXPECT_EQ(texts_of(call("split", {S("aXbxc"), S("x"), I(-1), I(1)})), (Texts{"a", "b", "c"}));
  // An explicit 0 asks for binary comparison, so the capital X doesn't split; the next case leaves
  // the argument out and gets the caller's text mode.
  EXPECT_EQ(texts_of(call("split", {S("aXbxc"), S("x"), I(-1), I(0)})), (Texts{"aXb", "c"}));
  EXPECT_EQ(texts_of(call("split", {S("aXbxc"), S("x")}, CompareMode::Text)), (Texts{"a", "b", "c"}));
  EXPECT_EQ(texts_of(call("split", {S(kGrin + "," + kGrin), S(",")})), (Texts{kGrin, kGrin}));
  EXPECT_EQ(outcome(call("split", {Null()})), error(94));
  EXPECT_EQ(outcome(call("split", {S("a"), Null()})), error(94));

  // An empty result is still an allocated String array, with bounds 0 to -1. That differs from an
  // array without bounds, so code that asks for its upper bound gets -1.
  const auto empty = call("split", {S(""), S(",")});
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty->array().element_kind, ElementKind::String);
  EXPECT_EQ(*empty->array().bounds, (std::vector<ArrayBound>{{0, -1}}));
  EXPECT_FALSE(empty->array().fixed);
}

TEST(StringBuiltins, JoinAndFilter) {
  EXPECT_EQ(outcome(call("join", {array_of({S("a"), S("b"), S("c")}), S("-")})), is(S("a-b-c")));
  EXPECT_EQ(outcome(call("join", {array_of({S("a"), S("b")})})), is(S("a b")));
  EXPECT_EQ(outcome(call("join", {array_of({})})), is(S("")));
  EXPECT_EQ(outcome(call("join", {S("abc")})), error(13));
  // Elements are converted to text while joining, so 1 and True become "1 True", but a Null among
  // them is error 94.
  EXPECT_EQ(outcome(call("join", {array_of({I(1), Null()})})), error(94));
  EXPECT_EQ(outcome(call("join", {array_of({I(1), B(true)})})), is(S("1 True")));
  EXPECT_EQ(outcome(call("join", {array_of({S("a")}), Null()})), error(94));

  const VbaValue fruit = array_of({S("apple"), S("banana"), S("cherry")});
  EXPECT_EQ(texts_of(call("filter", {fruit, S("an")})), (Texts{"banana"}));
  // A False third argument turns the choice round and keeps the elements without the match.
  EXPECT_EQ(texts_of(call("filter", {fruit, S("an"), B(false)})), (Texts{"apple", "cherry"}));
  EXPECT_EQ(texts_of(call("filter", {array_of({S("A"), S("b")}), S("a"), B(true), I(1)})), (Texts{"A"}));
  EXPECT_EQ(texts_of(call("filter", {array_of({S("A"), S("b")}), S("a"), B(true), I(0)})), Texts{});
  // An empty match keeps everything under binary comparison but nothing under text comparison.
  EXPECT_EQ(texts_of(call("filter", {fruit, S("")})), (Texts{"apple", "banana", "cherry"}));
  EXPECT_EQ(texts_of(call("filter", {fruit, S(""), B(true), I(1)})), Texts{});
  EXPECT_EQ(outcome(call("filter", {array_of({L(1)}, ElementKind::Long), S("1")})), error(13));
  // The array is checked before the match: a plain text with a Null match is error 13, while a
  // real array with a Null match is error 94.
  EXPECT_EQ(outcome(call("filter", {S("x"), Null()})), error(13));
  EXPECT_EQ(outcome(call("filter", {fruit, Null()})), error(94));
  EXPECT_EQ(outcome(call("filter", {fruit, S("a"), Null()})), error(94));

  // Holds a single element, yet has two dimensions, which filter refuses with error 13.
  ArrayValue grid;
  grid.bounds = std::vector<ArrayBound>{{0, 0}, {0, 0}};
  grid.elements = {S("a")};
  EXPECT_EQ(outcome(call("filter", {VbaValue::from_array(grid), S("a")})), error(13));

  // An array that was never dimensioned isn't an error: the result has no bounds either, rather
  // than the 0 to -1 that split gives.
  ArrayValue dynamic;
  dynamic.element_kind = ElementKind::String;
  const auto undimensioned = call("filter", {VbaValue::from_array(dynamic), S("a")});
  ASSERT_TRUE(undimensioned.ok());
  EXPECT_FALSE(undimensioned->array().bounds.has_value());
  EXPECT_EQ(undimensioned->array().element_kind, ElementKind::String);
}

TEST(StringBuiltins, RefuseTextsBeyondTheRunsBudget) {
  LocaleSettings small;
  small.size_budget = SizeBudget(1 << 20);
  // The limit is 1048576 bytes, counted in UTF-8: 400000 euro signs at 3 bytes each make 1200000.
  // replace would build 1000 * 2000 = 2000000 bytes from small inputs. The case changes are
  // refused at 800000 letters, below the limit, so their charge covers more than the finished
  // text.
  expect_strings_cases(
      {
          {"space", {L(2000000)}, error(7)},
          {"string", {L(2000000), S("a")}, error(7)},
          {"string", {L(400000), S("€")}, error(7)},
          {"replace", {S(std::string(1000, 'a')), S("a"), S(std::string(2000, 'b'))}, error(7)},
          {"strconv", {S(std::string(800000, 'a')), I(1)}, error(7)},
          {"ucase", {S(std::string(800000, 'a'))}, error(7)},
          {"space", {L(1000)}, is(S(std::string(1000, ' ')))},
      },
      CompareMode::Binary, small);
  const VbaValue wide = array_of(std::vector<VbaValue>(2000, S(std::string(1000, 'x'))));
  EXPECT_EQ(outcome(eval_string_builtin("join", Args{wide}, small, CompareMode::Binary)), error(7));
  // 300000 commas give 300001 empty pieces. They hold no characters, so it is the array's elements
  // that exceed the budget.
  EXPECT_EQ(outcome(eval_string_builtin("split", Args{S(std::string(300000, ',')), S(",")}, small, CompareMode::Binary)),
            error(7));

  // A text that fits holds its bytes while it lives.
  LocaleSettings roomy;
  roomy.size_budget = SizeBudget(1 << 20);
  {
    // The inner block ends this value's life before the last check. While it lives, 500000 +
    // 600000 bytes pass the limit, although each number alone is below it; afterwards the account
    // is back at 0.
    const auto spaces = eval_string_builtin("space", Args{L(500000)}, roomy, CompareMode::Binary);
    ASSERT_TRUE(spaces.ok());
    EXPECT_GE(roomy.size_budget.used(), 500000u);
    EXPECT_EQ(outcome(eval_string_builtin("space", Args{L(600000)}, roomy, CompareMode::Binary)), error(7));
  }
  EXPECT_EQ(roomy.size_budget.used(), 0u);
}

TEST(StringBuiltins, SharedHelpers) {
  EXPECT_EQ(digits_only("a1-2.3"), "123");
  std::string filled = "x";
  // Appends to what the text already holds, and the count is of characters, not of the two bytes
  // each one takes.
  push_repeated_char(filled, 3, U'é');
  EXPECT_EQ(filled, "xééé");
  // A high half at the end and a low half without a high one before it both fail; only the two in
  // order join into one character. The name passed in serves the fault's message.
  const auto split_pair = units_to_text("left", u"a\xD83D");
  ASSERT_FALSE(split_pair.ok());
  EXPECT_EQ(render_fault(split_pair.error().fault()), "language-feature-pending: utf16-lone-surrogate:left:U+D83D");
  EXPECT_FALSE(units_to_text("left", u"\xDE00").ok());
  EXPECT_EQ(*units_to_text("mid", u"a\xD83D\xDE00"), "a" + kGrin);
  // UTF-16 positions over a text read up to them: "a" is one unit, the grin two.
  const std::string text = "a" + kGrin + "b";
  struct Place {
    uint64_t unit;
    size_t byte;
    uint64_t units_before;
    bool inside_pair;
  };
  // Unit 2 falls inside the grin, so the place stays at the pair's first byte, with one unit
  // before it and inside_pair set. Unit 3 follows the pair at byte 1 + 4 = 5. Unit 9 is past the
  // end and stops at byte 6, after 4 units.
  const Place places[] = {{0, 0, 0, false}, {1, 1, 1, false}, {2, 1, 1, true},
                          {3, 5, 3, false}, {4, 6, 4, false}, {9, 6, 4, false}};
  for (const Place& p : places) {
    const UnitPlace place = locate_unit(text, p.unit);
    EXPECT_EQ(place.byte, p.byte) << p.unit;
    EXPECT_EQ(place.unit, p.units_before) << p.unit;
    EXPECT_EQ(place.inside_pair, p.inside_pair) << p.unit;
  }
}

}  // namespace
}  // namespace slides::vba
