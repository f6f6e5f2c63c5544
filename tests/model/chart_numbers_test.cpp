/*
 * Checks how a data range and the axis settings become an axis with a minimum, a maximum, a unit
 * and tick labels, and how a number is turned into text by a format code. The cases are tables of
 * inputs with worked results, run in loops that print the failing input. The range tests call
 * auto_axis_range directly, except one case that goes through data_value_axis to sum stacked
 * series first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/chart_numbers.h"

namespace slides::model {
namespace {

TEST(ChartAxisRange, TickLabelsAreCapped) {
  ValueAxisSettings settings;
  // A unit of 1e-9 over a range of 1e6 would ask for about 1e15 labels. The cap counts steps, and
  // a run of n steps has n + 1 labels.
  settings.unit = 1e-9;
  ChartAxis axis = auto_axis_range(0, 1e6, settings);
  EXPECT_EQ(axis.ticks.size(), kMaxAxisSteps + 1);
}

TEST(ChartAxisRange, AutoRangeWorkedResults) {
  struct Case {
    double lo, hi;
    ValueAxisSettings settings;
    double min, max, unit;
    size_t labels;
  };
  ValueAxisSettings bar;
  bar.horizontal = true;
  ValueAxisSettings min1;
  min1.min = 1;
  ValueAxisSettings max20;
  max20.max = 20;
  ValueAxisSettings unit3;
  unit3.unit = 3;
  ValueAxisSettings min10;
  min10.min = 10;
  ValueAxisSettings max_neg;
  max_neg.max = -5;
  // The label count is (max - min) / unit + 1: with the unit fixed at 3, data from 2 to 8 gives 0,
  // 3, 6, 9. A fixed bound that excludes the data still gives a valid axis: a minimum of 10 over
  // data at 5 gives 10 to 11, and a maximum of -5 over data from 0 to 100 gives 0 to 1.
  const Case cases[] = {
      {1.8, 5, {}, 0, 6, 1, 7},        {1.8, 5, bar, 0, 6, 1, 7},        {-3, 7, {}, -4, 8, 2, 7},
      {-3, 7, bar, -4, 8, 2, 7},       {0, 1234, {}, 0, 1400, 200, 8},   {0, 0.37, {}, 0, 0.4, 0.05, 9},
      {0, 0, {}, 0, 1, 1, 2},          {2, 8, min1, 1, 9, 1, 9},         {2, 8, max20, 0, 20, 2, 11},
      {2, 8, unit3, 0, 9, 3, 4},       {5, 5, min10, 10, 11, 1, 2},      {0, 100, max_neg, 0, 1, 1, 2},
  };
  for (const Case& c : cases) {
    ChartAxis axis = auto_axis_range(c.lo, c.hi, c.settings);
    EXPECT_DOUBLE_EQ(axis.min, c.min) << c.lo << " " << c.hi;
    EXPECT_DOUBLE_EQ(axis.max, c.max) << c.lo << " " << c.hi;
    EXPECT_DOUBLE_EQ(axis.unit, c.unit) << c.lo << " " << c.hi;
    EXPECT_EQ(axis.ticks.size(), c.labels) << c.lo << " " << c.hi;
  }
  EXPECT_EQ(auto_axis_range(1.8, 5, {}).ticks.back(), "6");
}

// Data near the ends of the double range (a span, a padding or a stack sum
// past them) gives an axis of finite numbers that still covers the data: an
// infinite bound could not be written into the deck's JSON form.
TEST(ChartAxisRange, DataNearTheEndsOfTheDoubleRangeGiveFiniteAxes) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  ValueAxisSettings bar;
  bar.horizontal = true;
  ChartSeries big;
  // Two such series stacked sum to 2e308 and -2e308, past the largest double of about 1.8e308, so
  // a plain sum would be infinite.
  big.values = {1e308, -1e308};
  struct Case {
    const char* label;
    ChartAxis axis;
    double lowest, highest;
  };
  const Case cases[] = {
      {"-1e308 to 1e308", auto_axis_range(-1e308, 1e308, {}), -1e308, 1e308},
      {"-1e308 to 1e308, horizontal", auto_axis_range(-1e308, 1e308, bar), -1e308, 1e308},
      {"0 to the largest", auto_axis_range(0, kLargest, {}), 0, kLargest},
      {"the largest negative to 0, horizontal", auto_axis_range(-kLargest, 0, bar), -kLargest, 0},
      {"stacks past the range",
       data_value_axis(ChartKind::Column, ChartGrouping::Stacked, {big, big}, {}), -kLargest, kLargest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(std::isfinite(c.axis.min) && std::isfinite(c.axis.max) && std::isfinite(c.axis.unit));
    EXPECT_GT(c.axis.unit, 0);
    EXPECT_LE(c.axis.min, c.lowest);
    EXPECT_GE(c.axis.max, c.highest);
    ASSERT_GE(c.axis.ticks.size(), 2u);
    EXPECT_LE(c.axis.ticks.size(), 12u);
    for (const std::string& tick : c.axis.ticks) EXPECT_EQ(tick.find("inf"), std::string::npos) << tick;
  }
  // The bounds are finite but their difference, 3e308, is not, so code that computes max - min on
  // this axis gets infinity.
  const ChartAxis wide = cases[0].axis;
  EXPECT_DOUBLE_EQ(wide.min, -1.5e308);
  EXPECT_DOUBLE_EQ(wide.max, 1.5e308);
  EXPECT_DOUBLE_EQ(wide.unit, 5e307);
}

TEST(ChartNumbers, FormatCodes) {
  struct Case {
    double x;
    std::optional<std::string> code;
    std::string text;
  };
  // Halves round away from zero: 1234.5 gives 1235 and -1234.5 gives -1,235. A percent sign scales
  // by 100 wherever it stands but is printed here only after the digits. A code without digit
  // places, such as "d-mmm-yy", or with an empty first section, such as ";0", gives the same text
  // as General. A tiny negative number prints as "0" without a minus sign.
  const Case cases[] = {
      {1234.5, "#,##0.00", "1,234.50"}, {0.256, "0.0%", "25.6%"}, {0.256, "%0.0", "25.6"},
      {1234.5, "0", "1235"},            {-1234.5, "#,##0", "-1,235"}, {1.5, "0.##", "1.50"},
      {12345, "0.00E+00", "12345.0000"}, {5, "[Red]0", "[Red]5"},  {1234, "0,000", "1234"},
      {42, "d-mmm-yy", "42"},           {0.1 + 0.2, "General", "0.3"}, {-0.00000000001, std::nullopt, "0"},
      {2.5, "GENERAL", "2.5"},          {2.5, ";0", "2.5"},           {1e21, std::nullopt, "1000000000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_chart_number(c.x, c.code), c.text) << c.code.value_or("(none)");
}

}  // namespace
}  // namespace slides::model
