#include <gtest/gtest.h>

#include "model/chart_numbers.h"

namespace slides::model {
namespace {

TEST(ChartAxisRange, TickLabelsAreCapped) {
  ValueAxisSettings settings;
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

TEST(ChartNumbers, FormatCodes) {
  struct Case {
    double x;
    std::optional<std::string> code;
    std::string text;
  };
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
