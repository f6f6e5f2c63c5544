#include <gtest/gtest.h>

#include "pptx/read/chart.h"
#include "chart_markup.h"

namespace slides::pptx {
namespace {

using model::ChartGrouping;
using model::ChartKind;
using testing::bar_group;
using testing::chart_space;
using testing::read_plain_chart;
using testing::series;

std::string val_ax(std::string_view id, std::string_view inner = "") {
  return "<c:valAx><c:axId val=\"" + std::string(id) + "\"/>" + std::string(inner) + "</c:valAx>";
}

TEST(ChartAxes, PercentStackedRangeAndFormat) {
  std::string group = bar_group("<c:grouping val=\"percentStacked\"/>" + series("A", {"10"}) + series("B", {"30"}) +
                                "<c:axId val=\"1\"/><c:axId val=\"2\"/>");
  auto view = read_plain_chart(chart_space(group + val_ax("2")));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->axis.min, 0.0);
  EXPECT_EQ(view->axis.max, 1.0);
  EXPECT_EQ(view->axis.format, "0%");
  auto capped = read_plain_chart(chart_space(group + val_ax("2", "<c:scaling><c:max val=\"0.5\"/></c:scaling>")));
  ASSERT_TRUE(capped);
  EXPECT_EQ(capped->axis.max, 0.5);
}

TEST(ChartAxes, StackedTotals) {
  std::string group = bar_group("<c:grouping val=\"stacked\"/>" + series("A", {"3", "-2"}) + series("B", {"4", "-1"}));
  auto view = read_plain_chart(chart_space(group));
  ASSERT_TRUE(view);
  // The range -3 to 7 pads to -4 … 8 by 2.
  EXPECT_EQ(view->axis.min, -4.0);
  EXPECT_EQ(view->axis.max, 8.0);
  EXPECT_EQ(view->axis.unit, 2.0);
}

TEST(ChartAxes, ValueAxisSettings) {
  auto settings_of = [](const std::string& axes) {
    auto doc = testing::parse(chart_space(axes));
    opc::XmlNode plot = find_chart_child(find_chart_child(doc.root_element(), "chart"), "plotArea");
    return read_value_axis_settings(plot, {}, std::nullopt);
  };
  ValueAxisSettings none = settings_of("");
  EXPECT_TRUE(none.ticks);
  EXPECT_FALSE(none.deleted);
  ValueAxisSettings deleted = settings_of(val_ax("1", "<c:delete val=\"1\"/>"));
  EXPECT_TRUE(deleted.deleted);
  EXPECT_FALSE(deleted.ticks);
  EXPECT_TRUE(settings_of(val_ax("1", "<c:delete val=\"true\"/>")).deleted);
  ValueAxisSettings hidden_labels = settings_of(val_ax("1", "<c:tickLblPos val=\"none\"/>"));
  EXPECT_FALSE(hidden_labels.deleted);
  EXPECT_FALSE(hidden_labels.ticks);
  ValueAxisSettings full = settings_of(val_ax(
      "1", "<c:scaling><c:max val=\"9\"/><c:min val=\"x\"/></c:scaling><c:numFmt formatCode=\"General\" sourceLinked=\"1\"/>"
           "<c:majorUnit val=\"3\"/><c:spPr><a:ln><a:noFill/></a:ln></c:spPr>"));
  EXPECT_EQ(full.max, 9.0);
  EXPECT_EQ(full.min, std::nullopt);
  EXPECT_EQ(full.unit, 3.0);
  EXPECT_EQ(full.format, "General");
  EXPECT_TRUE(full.noLine);
}

TEST(ChartAxes, ScatterVerticalAxisSitsLeftOrRight) {
  std::string group = "<c:scatterChart>" + series("S", {"1"}, "", "yVal") + "</c:scatterChart>";
  auto view = read_plain_chart(chart_space(group + val_ax("1", "<c:axPos val=\"b\"/><c:delete val=\"1\"/>") +
                                           val_ax("2", "<c:axPos val=\"t\"/><c:delete val=\"1\"/>")));
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->axis.deleted);
  EXPECT_FALSE(view->axis.ticks.empty());
  ASSERT_TRUE(view->xAxis);
  EXPECT_TRUE(view->xAxis->deleted);
}

TEST(ChartLayers, CombinationGroups) {
  std::string first = bar_group(series("A", {"1", "2"}) + "<c:axId val=\"1\"/><c:axId val=\"2\"/>");
  std::string pie = "<c:pieChart>" + series("P", {"1"}) + "</c:pieChart>";
  std::string shared = "<c:lineChart>" + series("L", {"5"}) + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:lineChart>";
  std::string own = "<c:areaChart><c:grouping val=\"standard\"/>" + series("R", {"100"}) +
                    "<c:gapWidth val=\"x\"/><c:axId val=\"3\"/><c:axId val=\"4\"/></c:areaChart>";
  auto view = read_plain_chart(chart_space(first + pie + shared + own + val_ax("2") + val_ax("4")));
  ASSERT_TRUE(view);
  ASSERT_EQ(view->combo.size(), 2u);
  EXPECT_EQ(view->combo[0].kind, ChartKind::Line);
  EXPECT_FALSE(view->combo[0].axis);
  EXPECT_EQ(view->combo[1].kind, ChartKind::Area);
  EXPECT_EQ(view->combo[1].grouping, std::nullopt);
  EXPECT_EQ(view->combo[1].gap, 150);
  ASSERT_TRUE(view->combo[1].axis);
  EXPECT_EQ(view->combo[1].axis->max, 120.0);
  // The shared line layer's 5 widens the main axis; the area's 100 does not.
  EXPECT_EQ(view->axis.max, 6.0);

  auto pie_first = read_plain_chart(chart_space(pie + first));
  ASSERT_TRUE(pie_first);
  EXPECT_TRUE(pie_first->combo.empty());
}

TEST(ChartAxes, TickLabelsAreCapped) {
  ValueAxisSettings settings;
  settings.unit = 1e-9;
  model::ChartAxis axis = auto_axis_range(0, 1e6, settings);
  EXPECT_EQ(axis.ticks.size(), kMaxAxisSteps + 1);
}

TEST(ChartAxes, AutoRangeWorkedResults) {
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
    model::ChartAxis axis = auto_axis_range(c.lo, c.hi, c.settings);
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
}  // namespace slides::pptx
