// Hex, Oct, RGB, QBColor, IIf, Choose, Switch, the mathematical functions and Round.
#include <gtest/gtest.h>

#include <cmath>

#include "builtins_test_support.h"
#include "runtime_test_support.h"
#include "vba/runtime/numbers.h"

namespace slides::vba {
namespace {

using namespace testing_values;

struct NumbersTableCase {
  const char* name;
  // The expected column is text in the form outcome() gives: is(...) for a value, error(n) for a
  // run-time error, or the rendered fault written out.
  Args args;
  std::string expected;
};

// Uses EXPECT, so a wrong row does not hide the ones after it. One default LocaleSettings serves
// the whole table.
void expect_cases(const std::vector<NumbersTableCase>& cases) {
  const LocaleSettings locale;
  for (const NumbersTableCase& c : cases) {
    EXPECT_EQ(outcome(eval_number_builtin(c.name, c.args, locale)), c.expected) << c.name;
  }
}

// The argument's kind sets the width: -1 gives four hex digits as Integer, eight as Long and
// sixteen as Double or text. Currency is scaled by 10000, so Cur(-10000) is -1 and takes the Long
// width. Fractions round half to even first, 2.5 to 2 and 3.5 to 4. 1e19 is beyond 64 signed bits,
// while -2^63 still fits.
TEST(NumberBuiltins, HexAndOctWriteTheBitsOfTheArgumentsWidth) {
  expect_cases({
      {"hex", {I(255)}, is(S("FF"))},
      {"hex", {I(-1)}, is(S("FFFF"))},
      {"hex", {L(-1)}, is(S("FFFFFFFF"))},
      {"hex", {D(-1)}, is(S("FFFFFFFFFFFFFFFF"))},
      {"hex", {Cur(-10000)}, is(S("FFFFFFFF"))},
      {"hex", {E()}, is(S("0"))},
      {"hex", {B(true)}, is(S("FFFF"))},
      {"hex", {S("-1")}, is(S("FFFFFFFFFFFFFFFF"))},
      {"oct", {I(8)}, is(S("10"))},
      {"oct", {I(-1)}, is(S("177777"))},
      {"oct", {L(-1)}, is(S("37777777777"))},
      {"oct", {D(-1)}, is(S("1777777777777777777777"))},
      {"hex", {Null()}, is(Null())},
      {"hex$", {Null()}, error(94)},
      {"oct$", {I(8)}, is(S("10"))},
      {"hex", {D(2.5)}, is(S("2"))},
      {"hex", {D(3.5)}, is(S("4"))},
      {"hex", {D(1e19)}, error(6)},
      {"hex", {D(-9223372036854775808.0)}, is(S("8000000000000000"))},
      {"hex", {S("x")}, error(13)},
      {"hex", {}, "argument-count: hex expects 1, got 0"},
  });
}

// RGB packs red + green * 256 + blue * 65536, so 255, 128, 0 gives 255 + 32768 = 33023. A part
// above 255 is clamped, a negative one is error 5. The row with 40000 and -1 pins the order: the
// overflow is reported before the later negative part.
TEST(NumberBuiltins, ColoursAndChoices) {
  // Choose cuts its index, so 2.9 picks item 2, where RGB rounds. Switch refuses an odd argument
  // count even when its first condition holds, and a Null condition counts as not true.
  expect_cases({
      {"rgb", {I(255), I(128), I(0)}, is(L(33023))},
      {"rgb", {I(300), I(0), I(0)}, is(L(255))},
      {"rgb", {I(-1), I(0), I(0)}, error(5)},
      {"rgb", {I(0), D(40000), I(-1)}, error(6)},
      {"rgb", {I(0), Null(), I(0)}, error(94)},
      {"rgb", {D(0.5), D(1.5), D(2.5)}, is(L(0 + 2 * 256 + 2 * 65536))},
      {"rgb", {I(1), I(2)}, "argument-count: rgb expects 3, got 2"},
      {"qbcolor", {I(12)}, is(L(255))},
      {"qbcolor", {I(15)}, is(L(16777215))},
      {"qbcolor", {I(16)}, error(5)},
      {"qbcolor", {Null()}, error(94)},
      {"iif", {Null(), I(1), I(2)}, is(I(2))},
      {"iif", {B(true), I(1), I(2)}, is(I(1))},
      {"iif", {S("0"), I(1), I(2)}, is(I(2))},
      {"iif", {S("yes"), I(1), I(2)}, error(13)},
      {"choose", {I(2), S("a"), S("b"), S("c")}, is(S("b"))},
      {"choose", {D(2.9), S("a"), S("b")}, is(S("b"))},
      {"choose", {I(0), S("a")}, is(Null())},
      {"choose", {I(3), S("a"), S("b")}, is(Null())},
      {"choose", {Null(), S("a")}, error(94)},
      {"choose", {I(1)}, "argument-count: choose expects 2 or more, got 1"},
      {"switch", {B(false), I(1), B(true), I(2)}, is(I(2))},
      {"switch", {B(false), I(1)}, is(Null())},
      {"switch", {B(true), I(1), B(false)}, error(5)},
      {"switch", {Null(), I(1), S("true"), I(2)}, is(I(2))},
      {"switch", {D(0), I(1), D(0.5), I(2)}, is(I(2))},
      {"switch", {S("x"), I(1)}, error(13)},
  });
}

// Arguments outside a function's domain give error 5, a result too large for a Double gives error
// 6.
TEST(NumberBuiltins, MathematicalFunctions) {
  expect_cases({
      {"sqr", {I(-1)}, error(5)},
      {"sqr", {I(16)}, is(D(4))},
      {"sqr", {Null()}, is(Null())},
      {"log", {I(0)}, error(5)},
      {"log", {D(std::exp(2.0))}, is(D(2))},
      {"exp", {I(1000)}, error(6)},
      {"exp", {I(0)}, is(D(1))},
      {"atn", {I(0)}, is(D(0))},
      {"cos", {I(0)}, is(D(1))},
      {"sin", {S("abc")}, error(13)},
  });
}

// Currency rows show the scaled integer: 25000 is 2.5 and goes to 2, but 25001 is past the half
// and goes to 3. With three places 1.2355 is a tie and goes to the even 1.236.
TEST(NumberBuiltins, RoundHalvesToEvenAndKeepsTheKind) {
  // Null digits are error 94 unless the number is Null too. 1e300 with 22 digits must come back
  // unchanged, although scaling it by 10^22 would overflow a Double.
  expect_cases({
      {"round", {D(2.5)}, is(D(2))},
      {"round", {D(3.5)}, is(D(4))},
      {"round", {D(-2.5)}, is(D(-2))},
      {"round", {D(0.4)}, is(D(0))},
      {"round", {D(1.005), I(2)}, is(D(1))},
      {"round", {D(1.25), I(1)}, is(D(1.2))},
      {"round", {D(2.5), I(23)}, error(5)},
      {"round", {D(2.5), I(-1)}, error(5)},
      {"round", {D(2.5), Null()}, error(94)},
      {"round", {Null(), Null()}, is(Null())},
      {"round", {D(2.5), Missing()}, is(D(2))},
      {"round", {Cur(25000)}, is(Cur(20000))},
      {"round", {Cur(35000)}, is(Cur(40000))},
      {"round", {Cur(25001)}, is(Cur(30000))},
      {"round", {Cur(-25000)}, is(Cur(-20000))},
      {"round", {Cur(12345), I(4)}, is(Cur(12345))},
      {"round", {Cur(12355), I(3)}, is(Cur(12360))},
      {"round", {Cur(INT64_MAX)}, error(6)},
      {"round", {I(7)}, is(I(7))},
      {"round", {L(7)}, is(L(7))},
      {"round", {Sng(2.5f)}, is(Sng(2))},
      {"round", {Dt(45000.75)}, is(Dt(45001))},
      {"round", {B(true)}, is(I(-1))},
      {"round", {S("2.5")}, is(D(2))},
      {"round", {D(1e300), I(22)}, is(D(1e300))},
      {"round", {}, "argument-count: round expects 1 or 2, got 0"},
  });
}

// A name the evaluator does not handle must end in a named fault, not in a value.
TEST(NumberBuiltins, UnknownNameIsAPendingFeature) {
  EXPECT_EQ(outcome(eval_number_builtin("abs", Args{I(1)}, LocaleSettings())),
            "language-feature-pending: number-builtin: abs");
  EXPECT_TRUE(is_numeric_builtin("hex$"));
  EXPECT_FALSE(is_numeric_builtin("left$"));
}

}  // namespace
}  // namespace slides::vba
