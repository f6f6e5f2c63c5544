/*
 * Builds small chart spaces as strings and checks the value axes the reader derives from them:
 * range, step, number format and visibility. Most tests go through read_plain_chart, where written
 * settings and series values are combined; one calls read_value_axis_settings on the plot area to
 * see what the markup alone yields. The last test covers combination charts, where axis ids decide
 * whether an extra layer shares the main axis or gets its own.
 */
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
  // Shares, not values, set the range: 10 and 30 stack to a full 100%, so the axis ends at 1.0
  // rather than 40, and the format is a percentage although the caches say General.
  auto view = read_plain_chart(chart_space(group + val_ax("2")));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->axis.min, 0.0);
  EXPECT_EQ(view->axis.max, 1.0);
  EXPECT_EQ(view->axis.format, "0%");
  // A written maximum takes precedence over the full 0 to 1 range.
  auto capped = read_plain_chart(chart_space(group + val_ax("2", "<c:scaling><c:max val=\"0.5\"/></c:scaling>")));
  ASSERT_TRUE(capped);
  EXPECT_EQ(capped->axis.max, 0.5);
}

TEST(ChartAxes, StackedTotals) {
  // Each list is one series, so the first category stacks 3 and 4 to 7, and the second stacks -2
  // and -1 to -3.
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
  // Deleting the axis also turns its ticks off. Here "true" counts the same as "1".
  ValueAxisSettings deleted = settings_of(val_ax("1", "<c:delete val=\"1\"/>"));
  EXPECT_TRUE(deleted.deleted);
  EXPECT_FALSE(deleted.ticks);
  EXPECT_TRUE(settings_of(val_ax("1", "<c:delete val=\"true\"/>")).deleted);
  ValueAxisSettings hidden_labels = settings_of(val_ax("1", "<c:tickLblPos val=\"none\"/>"));
  EXPECT_FALSE(hidden_labels.deleted);
  EXPECT_FALSE(hidden_labels.ticks);
  // The unreadable minimum "x" is dropped on its own; the maximum, unit, format and line setting
  // next to it are still read.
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
  // Both axes sit at the bottom or top, so neither serves as the vertical one. That axis keeps its
  // defaults and stays visible, while the horizontal axis picks up the deletion.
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
  // Repeating the first group's ids 1 and 2 puts this line layer on the main axis, so its own axis
  // stays empty. The area group below uses 3 and 4 and gets a separate one.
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
  // The gap width "x" is not a number, so the default of 150 applies.
  EXPECT_EQ(view->combo[1].gap, 150);
  ASSERT_TRUE(view->combo[1].axis);
  EXPECT_EQ(view->combo[1].axis->max, 120.0);
  // The shared line layer's 5 widens the main axis; the area's 100 does not.
  EXPECT_EQ(view->axis.max, 6.0);

  // With a pie as the main group, the bar group after it is not added as a layer.
  auto pie_first = read_plain_chart(chart_space(pie + first));
  ASSERT_TRUE(pie_first);
  EXPECT_TRUE(pie_first->combo.empty());
}

}  // namespace
}  // namespace slides::pptx
