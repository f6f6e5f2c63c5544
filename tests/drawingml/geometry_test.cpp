/*
 * Checks the geometry evaluator from the bottom up: formulas and operands, the guide table,
 * coordinate text, then paths, arcs and text rectangles. A guide formula is evaluated against a
 * table that starts with the built-ins for one box, and its result is stored under a name that
 * later formulas and path steps can use. Path and rectangle results are percentages of the box.
 * Much of the coverage is of odd input, such as zero divisors, NaN, infinities, unknown names and
 * steps with the wrong number of points.
 */
#include "drawingml/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace slides::drawingml {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Expects two doubles to be the same number, NaN equal to NaN.
void expect_same(double expected, double actual) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << actual;
  } else {
    // Allows a few units in the last place, since results that pass through trigonometry need not
    // be exact to the bit.
    EXPECT_DOUBLE_EQ(expected, actual);
  }
}

TEST(GuideFormula, EveryOperator) {
  const GuideTable table = builtin_guides(100, 100);
  struct Case {
    const char* formula;
    double expected;
  };
  // Division by zero, the root of a negative number, an unknown operator and a missing operand all
  // give 0 instead of an error. "?:" takes its second operand only when the first is above zero,
  // so NaN takes the third. max and min pass over a NaN. In the last row the product overflows
  // before the division, hence infinity.
  const Case cases[] = {
      {"*/ w 1 2", 50},
      {"*/ 6 4 3", 8},
      {"*/ 5 3 0", 0},
      {"*/ 1 2 nan", kNaN},  // NaN is not zero: the division is made
      {"+- 1 2 3", 0},
      {"+- 10 5 1", 14},
      {"+/ 1 3 2", 2},
      {"+/ 1 3 0", 0},
      {"?: 0 5 7", 7},
      {"?: 1 5 7", 5},
      {"?: -1 5 7", 7},
      {"?: nan 5 7", 7},
      {"abs -5", 5},
      {"abs 5", 5},
      {"at2 1 0", 0},
      {"at2 0 1", 5400000},
      {"at2 -1 0", 10800000},
      {"cos 10 0", 10},
      {"cos 10 10800000", -10},
      {"sin 10 5400000", 10},
      {"sin 10 0", 0},
      {"cat2 10 3 4", 6},
      {"sat2 10 3 4", 8},
      {"max 3 7", 7},
      {"max 7 3", 7},
      {"max nan 3", 3},
      {"max 3 nan", 3},
      {"min 3 7", 3},
      {"min 7 3", 3},
      {"min nan 3", 3},
      {"min 3 nan", 3},
      {"mod 3 4 0", 5},
      {"mod 2 3 6", 7},
      {"pin 0 150 100", 100},
      {"pin 10 5 100", 10},
      {"pin 0 50 100", 50},
      {"sqrt -4", 0},
      {"sqrt 16", 4},
      {"sqrt 0", 0},
      {"val 7", 7},
      {"val -2.5", -2.5},
      {"val", 0},
      {"", 0},
      {"   ", 0},
      {"unknown 1 2 3", 0},
      {"VAL 7", 0},         // operators are compared exactly
      {"+- 1 2 3 4 5", 0},  // words past the third operand are ignored
      {"*/ 1e308 10 1", kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    expect_same(c.expected, evaluate_formula(table, c.formula));
  }
}

TEST(GuideFormula, AnglesWithinRounding) {
  const GuideTable table = builtin_guides(100, 100);
  EXPECT_NEAR(evaluate_formula(table, "at2 1 1"), 2700000, 1e-6);
  // The angle in radians is rounded, so the cosine of a right angle is tiny but not 0. A tolerance
  // relative to 0 would reject it, so the margin is absolute.
  EXPECT_NEAR(evaluate_formula(table, "cos 10 5400000"), 0, 1e-12);
  EXPECT_NEAR(evaluate_formula(table, "tan 10 2700000"), 10, 1e-12);
  EXPECT_NEAR(evaluate_formula(table, "sin 10 cd8"), 10 * std::sqrt(0.5), 1e-12);
}

TEST(GuideFormula, WordsAreSeparatedByAnyUnicodeWhiteSpace) {
  const GuideTable table = builtin_guides(100, 100);
  // The second formula is split into several literals because a hex escape takes in every hex
  // digit that follows, so a "1" right after \x80 would become part of the escape.
  const char* formulas[] = {
      "+-  1\t2 \n 0",
      "\xC2\xA0+-\xE3\x80\x80"
      "1\xE2\x80\x83"
      "2 0 ",  // no-break space, ideographic space, em space
  };
  for (const char* f : formulas) {
    SCOPED_TRACE(f);
    EXPECT_EQ(evaluate_formula(table, f), 3);
  }
  // Not UTF-8: split at ASCII white space only, and the bad bytes make no number.
  EXPECT_EQ(evaluate_formula(table, "+- 1 2\xFF 0"), 1);
}

TEST(GuideFormula, OperandsAreGuidesThenNumbersThenZero) {
  GuideTable table = builtin_guides(100, 50);
  table.set("5", 9);
  struct Case {
    const char* word;
    double expected;
  };
  // Words are not trimmed or folded to lower case here, so " 6" and "W" match neither a guide nor
  // a number and count as 0.
  const Case cases[] = {
      {"w", 100}, {"h", 50},   {"5", 9},  // a guide named like a number shadows it
      {"6", 6},   {"adj7", 0}, {"", 0},  {" 6", 0}, {"6 ", 0}, {"W", 0},  // names are exact
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(resolve_operand(table, c.word), c.expected);
  }
  EXPECT_EQ(evaluate_formula(table, "+- adj7 6 0"), 6);
}

TEST(GuideFormula, NumbersAsRead) {
  struct Case {
    const char* word;
    std::optional<double> expected;
  };
  // The whole word must be a number: blanks, hex, digit separators and a dangling exponent are
  // refused. The words for infinity and NaN are read in any case, with an optional sign. Values
  // too large become infinite and values too small become 0, and a zero mantissa stays 0 however
  // large its exponent is.
  const Case cases[] = {
      {"5", 5},
      {"+5", 5},
      {"-5", -5},
      {".5", 0.5},
      {"5.", 5},
      {"-.25", -0.25},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"2.5e-1", 0.25},
      {"007", 7},
      {"inf", kInf},
      {"-Infinity", -kInf},
      {"INF", kInf},
      {"NaN", kNaN},
      {"-nan", kNaN},
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"1e-400", 0},
      {"0e99999999999999999999", 0},
      {"", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"+", std::nullopt},
      {".", std::nullopt},
      {"e5", std::nullopt},
      {"5e", std::nullopt},
      {"5e+", std::nullopt},
      {"0x10", std::nullopt},
      {"1_000", std::nullopt},
      {"nan(1)", std::nullopt},
      {"infinit", std::nullopt},
      {"--5", std::nullopt},
      {"+-5", std::nullopt},
      {"5..", std::nullopt},
      {"1,5", std::nullopt},
      {"adj", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const std::optional<double> v = parse_number(c.word);
    ASSERT_EQ(v.has_value(), c.expected.has_value());
    if (v) expect_same(*c.expected, *v);
  }
}

TEST(GuideTable, BuiltinGuides) {
  const GuideTable t = builtin_guides(200, 100);
  // The sample below names only some of the built-ins, so this count is what notices one added or
  // dropped.
  EXPECT_EQ(t.size(), 47u);
  struct Case {
    const char* name;
    double expected;
  };
  // The short side is 100 and the long side 200, so ssd8 is 100 / 8 = 12.5 and wd32 is 200 / 32 =
  // 6.25. 3cd8 is three eighths of a full turn of 21600000, which is 8100000.
  const Case cases[] = {
      {"w", 200},         {"h", 100},         {"l", 0},          {"t", 0},
      {"r", 200},         {"b", 100},         {"hc", 100},       {"vc", 50},
      {"ss", 100},        {"ls", 200},        {"cd2", 10800000}, {"cd4", 5400000},
      {"cd8", 2700000},   {"3cd4", 16200000}, {"3cd8", 8100000}, {"5cd8", 13500000},
      {"7cd8", 18900000}, {"wd2", 100},       {"wd32", 6.25},    {"hd3", 100.0 / 3},
      {"hd16", 6.25},     {"ssd8", 12.5},     {"ssd5", 20},      {"wd12", 200.0 / 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(t.find(c.name).has_value());
    EXPECT_DOUBLE_EQ(*t.find(c.name), c.expected);
  }
  // find tells an unknown name apart from a guide whose value is 0; turning it into 0 is left to
  // resolve_operand.
  EXPECT_FALSE(t.find("wd7").has_value());

  // The shorter and longer side of a tall box, and of a box whose width is NaN.
  const GuideTable tall = builtin_guides(50, 300);
  EXPECT_EQ(*tall.find("ss"), 50);
  EXPECT_EQ(*tall.find("ls"), 300);
  const GuideTable nan_width = builtin_guides(kNaN, 40);
  EXPECT_EQ(*nan_width.find("ss"), 40);
  EXPECT_EQ(*nan_width.find("ls"), 40);
}

TEST(GuideTable, GuidesSeeEarlierGuidesAndReplaceByName) {
  GuideTable t = builtin_guides(100, 100);
  const std::vector<GuideFormula> adjust{{"adj", "val 25000"}};
  const std::vector<GuideFormula> guides{
      {"a", "*/ w adj 100000"},  // 25
      {"b", "+- a a 0"},         // 50
      {"a", "val b"},            // replaces a with 50
      {"w", "val 7"},            // even built-ins can be replaced
      {"c", "+- a w 0"},         // 57
      {"", "val 3"},             // an empty name is a name like any other
  };
  // The adjust values must go in first: with adj still unknown, a would be 0. Each formula is
  // evaluated once, in order, so b stays at 25 + 25 = 50 after a is replaced and is not worked out
  // again as 100.
  evaluate_guides(t, adjust);
  evaluate_guides(t, guides);
  EXPECT_EQ(*t.find("a"), 50);
  EXPECT_EQ(*t.find("b"), 50);
  EXPECT_EQ(*t.find("c"), 57);
  EXPECT_EQ(*t.find(""), 3);
}

// Far more guides than a shape usually holds: every one stays found by its
// name as the table grows, a name replaced keeps one entry, and a word no
// guide is named by is read as a number, unless a guide takes it as its name.
TEST(GuideTable, ManyGuidesStayFoundAndNamesComeBeforeNumbers) {
  GuideTable t = builtin_guides(100, 100);
  const size_t builtins = t.size();
  std::vector<GuideFormula> guides;
  guides.push_back({"g0", "val 1"});
  // Each guide adds 1 to the one before, so g5 is 6. A single failed lookup would count as 0 and
  // throw off the values after it.
  for (int i = 1; i < 600; ++i) guides.push_back({"g" + std::to_string(i), "+- g" + std::to_string(i - 1) + " 1 0"});
  // Replaces g7 after g8 was computed from it, so g8 must stay 9.
  guides.push_back({"g7", "val 70"});
  evaluate_guides(t, guides);
  EXPECT_EQ(t.size(), builtins + 600);
  for (int i = 0; i < 600; ++i) {
    ASSERT_EQ(t.find("g" + std::to_string(i)), i == 7 ? 70.0 : i + 1.0) << i;
  }
  EXPECT_EQ(*t.find("w"), 100);
  EXPECT_EQ(t.find("g600"), std::nullopt);
  EXPECT_EQ(resolve_operand(t, "21600"), 21600);
  t.set("21600", 5);
  EXPECT_EQ(resolve_operand(t, "21600"), 5);
}

TEST(CoordinateText, RoundsToThreeDecimalsAndSaturates) {
  struct Case {
    double value;
    const char* expected;
  };
  // Trailing zeros are dropped, and a value that rounds to zero loses its minus sign, so -0.0004
  // is "0". Values beyond the 64-bit integer range stop at its limits, infinities included, while
  // NaN is written as a word.
  const Case cases[] = {
      {16.6665, "16.667"},
      {16.6664, "16.666"},
      {50.0, "50"},
      {-8.3333, "-8.333"},
      {0.001, "0.001"},
      {0.0005, "0.001"},
      {-0.0004, "0"},
      {-0.0, "0"},
      {12.5, "12.5"},
      {99.9996, "100"},
      {1e30, "9223372036854775807"},
      {-1e30, "-9223372036854775808"},
      {kInf, "9223372036854775807"},
      {-kInf, "-9223372036854775808"},
      {kNaN, "NaN"},
      {123456789.123, "123456789.123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(coordinate_text(c.value), c.expected);
  }
}

// Builders for hand-made geometries.
PathStep pt_step(PathStepKind kind, std::vector<std::string> args) { return {kind, std::move(args)}; }
PathStep move(std::string x, std::string y) { return pt_step(PathStepKind::move_to, {x, y}); }
PathStep line(std::string x, std::string y) { return pt_step(PathStepKind::line_to, {x, y}); }
PathStep arc(std::string wr, std::string hr, std::string st, std::string sw) {
  return pt_step(PathStepKind::arc_to, {wr, hr, st, sw});
}
PathStep close() { return {PathStepKind::close, {}}; }

// Without w and h the path has no box of its own, and its coordinates are measured against the
// shape's.
GeometryDefinition one_path(std::vector<PathStep> steps, std::string w = "", std::string h = "") {
  GeometryDefinition g;
  g.paths.push_back({std::move(w), std::move(h), true, true, std::move(steps)});
  return g;
}

// Leaves out the fill and stroke switches; GuidesAndSwitches compares whole paths to cover those.
std::string path_text(const GeometryDefinition& g, double w, double h) {
  const auto paths = evaluate_paths(g, w, h);
  if (!paths) return "<none>";
  std::string out;
  for (const model::ShapePath& p : *paths) out += (out.empty() ? "" : " | ") + p.d;
  return out;
}

TEST(GeometryPaths, Commands) {
  struct Case {
    const char* what;
    GeometryDefinition geometry;
    double w, h;
    const char* expected;
  };
  // A path box replaces the shape's only where its size is a number above zero, each side on its
  // own, and the built-in guides then follow it: in a 40x80 box hc is 20, a quarter of the height.
  // A curve with the wrong number of points is skipped, while a move uses its first point and
  // ignores the rest. In a box of zero size every coordinate comes out as 0, not NaN.
  const Case cases[] = {
      {"square", one_path({move("l", "t"), line("r", "t"), line("r", "b"), line("l", "b"), close()}), 300,
       200, "M0 0 L100 0 L100 100 L0 100 Z"},
      {"own path box", one_path({line("21600", "10800")}, "21600", "21600"), 12345, 999, "L100 50"},
      {"own box of zero uses the shape's", one_path({line("50", "25")}, "0", "-3"), 200, 100, "L25 25"},
      {"own box that is no number", one_path({line("50", "25")}, "wide", ""), 200, 100, "L25 25"},
      {"guides see the path's box", one_path({line("w", "hc")}, "40", "80"), 200, 100, "L100 25"},
      {"move and close", one_path({move("0", "0"), close()}), 100, 100, "M0 0 Z"},
      {"leading close", one_path({close()}), 100, 100, "Z"},
      {"close, then a line", one_path({close(), line("50", "50")}), 100, 100, "Z L50 50"},
      {"only the first point of a move", one_path({pt_step(PathStepKind::move_to, {"10", "20", "30", "40"})}),
       100, 100, "M10 20"},
      {"move without a point", one_path({pt_step(PathStepKind::move_to, {}), line("1", "2")}), 100, 100,
       "L1 2"},
      {"cubic", one_path({pt_step(PathStepKind::cubic_bezier_to, {"1", "2", "3", "4", "5", "6"})}), 100, 100,
       "C1 2 3 4 5 6"},
      {"cubic with two points", one_path({pt_step(PathStepKind::cubic_bezier_to, {"1", "2", "3", "4"})}), 100,
       100, "<none>"},
      {"quadratic", one_path({pt_step(PathStepKind::quad_bezier_to, {"1", "2", "3", "4"})}), 200, 100,
       "Q0.5 2 1.5 4"},
      {"quadratic with three points",
       one_path({pt_step(PathStepKind::quad_bezier_to, {"1", "2", "3", "4", "5", "6"})}), 100, 100, "<none>"},
      {"unknown names count as 0", one_path({move("nowhere", "h")}), 100, 100, "M0 100"},
      {"thirds", one_path({line("wd3", "hd6")}), 100, 100, "L33.333 16.667"},
      {"zero box", one_path({line("r", "b"), line("50", "50")}), 0, 0, "L0 0 L0 0"},
      {"huge box", one_path({line("r", "b")}), 9.2e18, 9.2e18, "L100 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(path_text(c.geometry, c.w, c.h), c.expected);
  }
}

TEST(GeometryPaths, Arcs) {
  struct Case {
    const char* what;
    std::vector<PathStep> steps;
    const char* expected;
  };
  // The current point fixes the centre: starting at (100, 50) on angle 0 with radius 50 puts it at
  // (50, 50). Since y grows downwards, a quarter turn ends at (50, 100). Each quarter is one cubic
  // with control points about 0.5523 radii along the tangents, so 50 + 27.614 = 77.614. In the
  // last case the start (0, 0) lies on angle 180 degrees, so the centre is (50, 0) and the arc
  // ends at (50, -50).
  const Case cases[] = {
      {"quarter",
       {move("100", "50"), arc("50", "50", "0", "5400000")},
       "M100 50 C100 77.614 77.614 100 50 100"},
      {"negative quarter",
       {move("100", "50"), arc("50", "50", "0", "-5400000")},
       "M100 50 C100 22.386 77.614 0 50 0"},
      {"full turn",
       {move("100", "50"), arc("50", "50", "0", "21600000")},
       "M100 50 C100 77.614 77.614 100 50 100 C22.386 100 0 77.614 0 50 C0 22.386 22.386 0 50 0 "
       "C77.614 0 100 22.386 100 50"},
      {"zero sweep", {move("100", "50"), arc("50", "50", "0", "0")}, "M100 50"},
      {"zero radius", {move("100", "50"), arc("0", "50", "0", "5400000")}, "M100 50"},
      {"absent operands are zero", {move("100", "50"), arc("50", "50", "0", "")}, "M100 50"},
      // The arc continues from where the previous one ended.
      {"two quarters",
       {move("100", "50"), arc("50", "50", "0", "5400000"), arc("50", "50", "cd4", "cd4")},
       "M100 50 C100 77.614 77.614 100 50 100 C22.386 100 0 77.614 0 50"},
      // A skipped cubic leaves the current point where it was.
      {"after a skipped cubic",
       {move("100", "50"), pt_step(PathStepKind::cubic_bezier_to, {"0", "0", "0", "0"}),
        arc("50", "50", "0", "5400000")},
       "M100 50 C100 77.614 77.614 100 50 100"},
      // An arc from the start point (0, 0) before any move.
      {"from the origin", {arc("50", "50", "cd2", "cd4")}, "C0 -27.614 22.386 -50 50 -50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(path_text(one_path(c.steps), 100, 100), c.expected);
  }
}

size_t count_of(const std::string& text, char letter) { return std::count(text.begin(), text.end(), letter); }

TEST(GeometryPaths, ArcSweepsOfManyTurnsAreBounded) {
  struct Case {
    const char* sweep;
    size_t fewest;
    size_t most;
  };
  constexpr size_t kTurnSegments = 4 * kMaxArcTurns;
  // Each quarter turn or part of one is a segment, so 2147483647 / 5400000 = 397.7 gives 398,
  // about 99.4 turns that the limit must leave alone. Past the limit a few segments beyond it are
  // accepted, so the test does not fix the exact count.
  const Case cases[] = {
      {"43200000", 8, 8},  // two whole turns draw two turns
      {"-43200000", 8, 8},
      {"2147483647", 398, 398},  // the largest 32-bit angle is drawn in full
      {"1e300", kTurnSegments, kTurnSegments + 8},
      {"-1e300", kTurnSegments, kTurnSegments + 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sweep);
    const std::string d = path_text(one_path({move("100", "50"), arc("50", "50", "0", c.sweep)}), 100, 100);
    EXPECT_GE(count_of(d, 'C'), c.fewest);
    EXPECT_LE(count_of(d, 'C'), c.most);
    EXPECT_EQ(d.find("NaN"), std::string::npos);
  }
  // Angles without a value give one segment of NaN coordinates.
  for (const char* start : {"nan", "inf"}) {
    for (const char* sweep : {"5400000", "nan", "-inf"}) {
      SCOPED_TRACE(std::string(start) + " " + sweep);
      const std::string d = path_text(one_path({move("100", "50"), arc("50", "50", start, sweep)}), 100, 100);
      // A segment count cannot be worked out from such angles, so this pins it to one: the arc
      // neither vanishes nor multiplies.
      EXPECT_EQ(count_of(d, 'C'), 1u);
      EXPECT_NE(d.find("NaN"), std::string::npos);
    }
  }
}

TEST(GeometryPaths, GuidesAndSwitches) {
  GeometryDefinition g;
  g.adjust = {{"adj", "val 20000"}};
  // x1 is 100 * 20000 / 100000 = 20 and y1 is 100 + 0 - 20 = 80, which gives "M20 80".
  g.guides = {{"x1", "*/ w adj 100000"}, {"y1", "+- b 0 x1"}};
  g.paths.push_back({"", "", false, false, {move("x1", "y1")}});
  g.paths.push_back({"", "", true, true, {}});  // no command: dropped
  g.paths.push_back({"", "", true, false, {line("r", "t")}});
  const auto paths = evaluate_paths(g, 100, 100);
  ASSERT_TRUE(paths.has_value());
  const std::vector<model::ShapePath> expected{{"M20 80", false, false}, {"L100 0", true, false}};
  EXPECT_EQ(*paths, expected);

  // No paths at all and only paths without commands both give an absent result, not an empty list.
  EXPECT_FALSE(evaluate_paths(GeometryDefinition{}, 100, 100).has_value());
  EXPECT_FALSE(evaluate_paths(one_path({}), 100, 100).has_value());
}

TEST(GeometryTextRect, EdgesInPercentOfTheBox) {
  GeometryDefinition g;
  g.guides = {{"x1", "val 25"}};
  struct Case {
    const char* what;
    std::optional<TextRectDefinition> rect;
    double w, h;
    std::optional<TextRect> expected;
  };
  // Edges are divided by the box, so 10 and 40 in a height of 50 become 20 and 80. A rectangle
  // that covers the whole box is reported as absent. With a box of zero size 0 / 0 is NaN, which
  // matches neither 0 nor 100, so the same edges come back as four NaN values.
  const Case cases[] = {
      {"whole box", TextRectDefinition{"l", "t", "r", "b"}, 200, 100, std::nullopt},
      {"guide", TextRectDefinition{"x1", "t", "r", "b"}, 200, 100, TextRect{12.5, 0, 100, 100}},
      {"numbers", TextRectDefinition{"10", "10", "90", "40"}, 100, 50, TextRect{10, 20, 90, 80}},
      {"absent", std::nullopt, 100, 100, std::nullopt},
      {"zero box", TextRectDefinition{"l", "t", "r", "b"}, 0, 0, TextRect{kNaN, kNaN, kNaN, kNaN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.rect = c.rect;
    const std::optional<TextRect> r = evaluate_text_rect(g, c.w, c.h);
    // Stops the test on a mismatch, so the reads of c.expected below have a value whenever r does.
    ASSERT_EQ(r.has_value(), c.expected.has_value());
    if (!r) continue;
    expect_same(c.expected->left, r->left);
    expect_same(c.expected->top, r->top);
    expect_same(c.expected->right, r->right);
    expect_same(c.expected->bottom, r->bottom);
  }
}

}  // namespace
}  // namespace slides::drawingml
