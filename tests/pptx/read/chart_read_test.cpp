/*
 * Reads whole chart parts and checks the resulting view: kind, categories, title, legend, group
 * settings, axes, layout and text styles. Most tests vary one piece of markup around the same
 * two-point series, so a changed result points at that piece. Many cases pin down defaults, where
 * a missing element, an element without a value and an unreadable value can each lead to a
 * different result.
 */
#include <gtest/gtest.h>

#include "pptx/read/chart.h"
#include "chart_markup.h"

namespace slides::pptx {
namespace {

using model::ChartKind;
using testing::bar_group;
using testing::chart_space;
using testing::read_plain_chart;
using testing::series;

// Has a name but no categories. The name matters: the title tests expect it back as the default
// title.
const std::string kOneSeries = series("Sales", {"1", "2"});

TEST(ChartRead, KindOfTheMainGroup) {
  struct Case {
    std::string plot;
    std::optional<ChartKind> kind;
  };
  // The first group of a supported kind decides: the radar group is passed over and the line group
  // after it is used. A bar chart without a direction is a column chart, and 3-D kinds map to
  // their flat ones. A bubble chart, or a bar group without series, gives no view at all.
  const Case cases[] = {
      {bar_group(kOneSeries, "col"), ChartKind::Column},
      {"<c:barChart>" + kOneSeries + "</c:barChart>", ChartKind::Column},
      {bar_group(kOneSeries, "bar"), ChartKind::Bar},
      {"<c:bar3DChart><c:barDir val=\"bar\"/>" + kOneSeries + "</c:bar3DChart>", ChartKind::Bar},
      {"<c:layout/><c:radarChart>" + kOneSeries + "</c:radarChart><c:lineChart>" + kOneSeries + "</c:lineChart>",
       ChartKind::Line},
      {"<c:pie3DChart>" + kOneSeries + "</c:pie3DChart>", ChartKind::Pie},
      {"<c:doughnutChart>" + kOneSeries + "</c:doughnutChart>", ChartKind::Doughnut},
      {"<c:area3DChart>" + kOneSeries + "</c:area3DChart>", ChartKind::Area},
      {"<c:scatterChart>" + series("S", {"1"}, "", "yVal") + "</c:scatterChart>", ChartKind::Scatter},
      {"<c:bubbleChart>" + kOneSeries + "</c:bubbleChart>", std::nullopt},
      {bar_group(""), std::nullopt},
  };
  for (const Case& c : cases) {
    auto view = read_plain_chart(chart_space(c.plot));
    // Must stop the test on a mismatch, since the check below dereferences the expected kind
    // whenever a view exists.
    ASSERT_EQ(view.has_value(), c.kind.has_value()) << c.plot;
    if (view) {
      EXPECT_EQ(view->kind, *c.kind) << c.plot;
    }
  }
}

TEST(ChartRead, NothingForTextsThatAreNoChart) {
  // Three stages of incompleteness: text that breaks off, a chart space without c:chart, and a
  // c:chart without a plot area.
  EXPECT_FALSE(read_plain_chart("<c:chartSpace"));
  EXPECT_FALSE(read_plain_chart("<c:chartSpace" + testing::kChartNs + "/>"));
  EXPECT_FALSE(read_plain_chart("<c:chartSpace" + testing::kChartNs + "><c:chart/></c:chartSpace>"));
  // The plot area in another namespace is no plot area.
  EXPECT_FALSE(read_plain_chart("<c:chartSpace" + testing::kChartNs +
                                "><c:chart><a:plotArea>" + bar_group(kOneSeries) + "</a:plotArea></c:chart></c:chartSpace>"));
}

TEST(ChartRead, OpaqueKindText) {
  // The text is the element name without its Chart ending, and c:layout is passed over. A bar
  // group without series still yields "bar", although read_chart gives no view for it.
  EXPECT_EQ(opaque_chart_kind_text(chart_space("<c:layout/><c:bubbleChart/>")), "bubble");
  EXPECT_EQ(opaque_chart_kind_text(chart_space("<c:surface3DChart/>")), "surface3D");
  EXPECT_EQ(opaque_chart_kind_text(chart_space(bar_group(""))), "bar");
  EXPECT_EQ(opaque_chart_kind_text(chart_space("<c:layout/>")), std::nullopt);
  EXPECT_EQ(opaque_chart_kind_text("not xml"), std::nullopt);
}

TEST(ChartRead, CategoriesFromTheFirstSeries) {
  std::string first = series("A", {"1", "2"}, "<c:cat>" + testing::str_cache({"Q1", "Q2"}) + "</c:cat>");
  // These categories differ from the first series' so that a merge or overwrite would show; only
  // Q1 and Q2 may come through.
  std::string second = series("B", {"3", "4"}, "<c:cat>" + testing::str_cache({"X", "Y"}) + "</c:cat>");
  auto view = read_plain_chart(chart_space(bar_group(first + second)));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->categories, (std::vector<std::string>{"Q1", "Q2"}));
  ASSERT_EQ(view->series.size(), 2u);
  EXPECT_EQ(view->series[1].name, "B");
}

TEST(ChartRead, DefaultAndWrittenTitles) {
  std::string one = bar_group(kOneSeries);
  std::string two = bar_group(kOneSeries + series("Other", {"3"}));
  // Builds a title with rich text. The paragraphs go in as finished markup.
  auto title = [](std::string_view paragraphs) {
    return "<c:title><c:tx><c:rich><a:bodyPr/>" + std::string(paragraphs) + "</c:rich></c:tx></c:title>";
  };
  struct Case {
    std::string text;
    std::optional<std::string> title;
  };
  // A chart with a single series takes its name as the default title; with two series there is
  // none. Only a c:autoTitleDeleted of "1" suppresses the default, "true" does not. Written
  // paragraphs are joined by a newline. In the last case c:tx holds a reference without cached
  // text, which still rules out the default.
  const Case cases[] = {
      {chart_space(one), "Sales"},
      {chart_space(one, "<c:autoTitleDeleted val=\"1\"/>"), std::nullopt},
      {chart_space(one, "<c:autoTitleDeleted val=\"true\"/>"), "Sales"},
      {chart_space(two), std::nullopt},
      {chart_space(one, title("<a:p><a:r><a:t>Q1</a:t></a:r></a:p><a:p><a:r><a:t>Revenue</a:t></a:r></a:p>")),
       "Q1\nRevenue"},
      // Blank paragraphs: the title element has c:tx, so there is no default either.
      {chart_space(one, title("<a:p><a:r><a:t> </a:t></a:r></a:p>")), std::nullopt},
      // A title element without c:tx keeps the default title when its text is blank.
      {chart_space(one, "<c:title><c:overlay val=\"0\"/></c:title>"), "Sales"},
      {chart_space(one, "<c:title><c:tx><c:strRef><c:f>Sheet1!$B$1</c:f></c:strRef></c:tx></c:title>"),
       std::nullopt},
  };
  for (const Case& c : cases) {
    auto view = read_plain_chart(c.text);
    ASSERT_TRUE(view) << c.text;
    EXPECT_EQ(view->title, c.title) << c.text;
  }
}

TEST(ChartRead, TitleSizesPerNonEmptyParagraph) {
  // The sizes line up with the title's non-empty paragraphs: Big gets 18, the empty paragraph gets
  // no entry, and Plain gets an empty one because it states no size.
  std::string title =
      "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:rPr sz=\"1800\"/><a:t>Big</a:t></a:r></a:p>"
      "<a:p><a:r><a:t></a:t></a:r></a:p><a:p><a:r><a:t>Plain</a:t></a:r></a:p></c:rich></c:tx></c:title>";
  auto view = read_plain_chart(chart_space(bar_group(kOneSeries), title));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->titleSizes, (std::vector<std::optional<double>>{18.0, std::nullopt}));
  auto plain = read_plain_chart(chart_space(bar_group(kOneSeries),
                                            "<c:title><c:tx><c:rich><a:p><a:r><a:t>T</a:t></a:r></a:p></c:rich></c:tx></c:title>"));
  ASSERT_TRUE(plain);
  // When no paragraph states a size, the list is empty instead of holding one empty entry per
  // paragraph.
  EXPECT_TRUE(plain->titleSizes.empty());
}

TEST(ChartRead, LegendPosition) {
  struct Case {
    std::string after;
    std::optional<model::ChartLegend> legend;
  };
  // No legend element means no legend, while an empty one means right. A position without a value
  // and the top right corner also end up as right.
  const Case cases[] = {
      {"", std::nullopt},
      {"<c:legend/>", model::ChartLegend::Right},
      {"<c:legend><c:legendPos val=\"tr\"/></c:legend>", model::ChartLegend::Right},
      {"<c:legend><c:legendPos val=\"l\"/></c:legend>", model::ChartLegend::Left},
      {"<c:legend><c:legendPos val=\"t\"/></c:legend>", model::ChartLegend::Top},
      {"<c:legend><c:legendPos val=\"b\"/></c:legend>", model::ChartLegend::Bottom},
      {"<c:legend><c:legendPos/></c:legend>", model::ChartLegend::Right},
  };
  for (const Case& c : cases) {
    auto view = read_plain_chart(chart_space(bar_group(kOneSeries), "", c.after));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->legend, c.legend) << c.after;
  }
}

TEST(ChartRead, GroupSettings) {
  // Uses EXPECT because ASSERT returns without a value and cannot compile in a lambda that returns
  // one. An unreadable chart is reported here, and the empty view lets the remaining checks run
  // without dereferencing nothing.
  auto read = [](const std::string& plot) {
    auto view = read_plain_chart(chart_space(plot));
    EXPECT_TRUE(view) << plot;
    return view.value_or(model::ChartView{});
  };
  // Clustered is the plain case and is stored as no grouping. Stacked is kept for bars but dropped
  // for lines.
  EXPECT_EQ(read(bar_group("<c:grouping val=\"clustered\"/>" + kOneSeries)).grouping, std::nullopt);
  EXPECT_EQ(read(bar_group("<c:grouping val=\"stacked\"/>" + kOneSeries)).grouping, model::ChartGrouping::Stacked);
  EXPECT_EQ(read("<c:lineChart><c:grouping val=\"stacked\"/>" + kOneSeries + "</c:lineChart>").grouping,
            std::nullopt);
  // A gap of 150 applies when none is written.
  EXPECT_EQ(read(bar_group(kOneSeries)).gap, 150);
  EXPECT_EQ(read(bar_group(kOneSeries + "<c:gapWidth val=\"80\"/><c:overlap val=\"-20\"/>")).gap, 80);
  EXPECT_EQ(read(bar_group(kOneSeries + "<c:overlap val=\"-20\"/>")).overlap, -20);
  // Overlap is read for bar groups only, so the value on a line chart is ignored.
  EXPECT_EQ(read("<c:lineChart>" + kOneSeries + "<c:overlap val=\"5\"/></c:lineChart>").overlap, std::nullopt);
  EXPECT_FALSE(read(bar_group(kOneSeries)).varyColors);
  // Without a value the element means on; leaving the element out means off.
  EXPECT_TRUE(read(bar_group("<c:varyColors/>" + kOneSeries)).varyColors);
  EXPECT_FALSE(read(bar_group("<c:varyColors val=\"0\"/>" + kOneSeries)).varyColors);
  // A doughnut without a written hole size gets 10. Other kinds have no hole value at all.
  EXPECT_EQ(read("<c:doughnutChart>" + kOneSeries + "</c:doughnutChart>").hole, 10);
  EXPECT_EQ(read("<c:doughnutChart>" + kOneSeries + "<c:holeSize val=\"60\"/></c:doughnutChart>").hole, 60);
  EXPECT_EQ(read(bar_group(kOneSeries)).hole, std::nullopt);
  EXPECT_EQ(read("<c:pieChart>" + kOneSeries + "<c:firstSliceAng val=\"90\"/></c:pieChart>").firstSlice, 90);
}

TEST(ChartRead, FirstSliceOfThreeDimensionalPies) {
  // The slice angle of 90 is a decoy: 3-D pies take their start angle from c:rotY in the view
  // settings, and fall back to 0 without it.
  std::string pie = "<c:pie3DChart>" + kOneSeries + "<c:firstSliceAng val=\"90\"/></c:pie3DChart>";
  auto with_view = read_plain_chart(chart_space(pie, "<c:view3D><c:rotY val=\"30\"/></c:view3D>"));
  ASSERT_TRUE(with_view);
  EXPECT_EQ(with_view->firstSlice, 30);
  auto without = read_plain_chart(chart_space(pie));
  ASSERT_TRUE(without);
  EXPECT_EQ(without->firstSlice, 0);
}

TEST(ChartRead, AxesGridlinesAndColours) {
  // Each axis carries its own text size, so the checks show which one was read. The value axis
  // with id 3 belongs to no group here, and its size of 12 must not appear.
  std::string plot = bar_group(kOneSeries + "<c:axId val=\"1\"/><c:axId val=\"2\"/>") +
                     "<c:catAx><c:axId val=\"1\"/><c:delete val=\"0\"/>"
                     "<c:txPr><a:bodyPr rot=\"-2700000\"/><a:p><a:pPr><a:defRPr sz=\"900\"/></a:pPr></a:p></c:txPr>"
                     "<c:spPr><a:ln><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill></a:ln></c:spPr></c:catAx>"
                     "<c:dateAx><c:delete/></c:dateAx>"
                     "<c:valAx><c:axId val=\"2\"/><c:majorGridlines><c:spPr><a:ln w=\"9525\"><a:solidFill>"
                     "<a:srgbClr val=\"D9D9D9\"/></a:solidFill></a:ln></c:spPr></c:majorGridlines>"
                     "<c:txPr><a:p><a:pPr><a:defRPr sz=\"1000\"/></a:pPr></a:p></c:txPr></c:valAx>"
                     "<c:valAx><c:axId val=\"3\"/><c:txPr><a:p><a:pPr><a:defRPr sz=\"1200\"/></a:pPr></a:p></c:txPr></c:valAx>"
                     "<c:spPr><a:solidFill><a:srgbClr val=\"EEEEEE\"/></a:solidFill></c:spPr>";
  auto view = read_plain_chart(chart_space(plot));
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->gridlines);
  EXPECT_EQ(view->gridWidth, 9525);
  EXPECT_EQ(view->gridColor, "#D9D9D9");
  // The grid colour is a literal RGB value, so there is no theme reference; the axis colour below
  // names a scheme slot and has one.
  EXPECT_EQ(view->gridTheme, std::nullopt);
  // The axis colour is passed on as the callback returned it, without the upper-casing applied to
  // text colours.
  EXPECT_EQ(view->axisColor, "#tx1");
  ASSERT_TRUE(view->axisTheme);
  EXPECT_EQ(view->axisTheme->slot, "tx1");
  EXPECT_EQ(view->plotFill, "#EEEEEE");
  // The category axis says 0, so this comes from the date axis, whose c:delete has no value and
  // counts as on.
  EXPECT_TRUE(view->categoriesDeleted);
  // Rotation is written in 60000ths of a degree: -2700000 / 60000 = -45.
  EXPECT_EQ(view->categoryRotation, -45.0);
  EXPECT_EQ(view->text.at("valAx").size, 10.0);
  EXPECT_EQ(view->text.at("catAx").size, 9.0);
  // A separate horizontal value axis is not set for this column chart.
  EXPECT_FALSE(view->xAxis);
}

TEST(ChartRead, PieHasNoGridlines) {
  // The gridlines are present in the markup, but a pie ignores them.
  auto view = read_plain_chart(chart_space("<c:pieChart>" + kOneSeries + "</c:pieChart><c:valAx><c:majorGridlines/></c:valAx>"));
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->gridlines);
}

TEST(ChartRead, ManualLayouts) {
  // The height "wide" is unreadable, and only that side is left empty; the other three numbers are
  // kept.
  std::string layout =
      "<c:layout><c:manualLayout><c:layoutTarget val=\"inner\"/><c:xMode val=\"edge\"/><c:x val=\"0.1\"/>"
      "<c:y val=\"0.2\"/><c:w val=\"0.5\"/><c:h val=\"wide\"/></c:manualLayout></c:layout>";
  // Without a y position the legend's layout is dropped as a whole, which is why the view holds
  // just the plot entry.
  std::string no_y = "<c:layout><c:manualLayout><c:x val=\"0.1\"/></c:manualLayout></c:layout>";
  auto view = read_plain_chart(chart_space(layout + bar_group(kOneSeries), "", "<c:legend>" + no_y + "</c:legend>"));
  ASSERT_TRUE(view);
  ASSERT_EQ(view->layout.size(), 1u);
  const model::ChartBox& box = view->layout.at("plot");
  EXPECT_EQ(box.x, 0.1);
  EXPECT_EQ(box.y, 0.2);
  EXPECT_EQ(box.width, 0.5);
  EXPECT_EQ(box.height, std::nullopt);
  EXPECT_TRUE(box.edge);
  EXPECT_TRUE(box.inner);
}

TEST(ChartRead, TextStylesFirstOneWins) {
  // Every style sets a different property, so each check can be met only by its own source. Text
  // properties on the chart space itself are stored under "chart", and with no title element there
  // is no "title" entry.
  std::string root_text = "<c:txPr><a:p><a:pPr><a:defRPr sz=\"1100\"/></a:pPr></a:p></c:txPr>";
  std::string legend = "<c:legend><c:txPr><a:p><a:pPr><a:defRPr b=\"1\"/></a:pPr></a:p></c:txPr></c:legend>";
  std::string labels = "<c:dLbls><c:txPr><a:p><a:pPr><a:defRPr i=\"1\"/></a:pPr></a:p></c:txPr></c:dLbls>";
  auto view = read_plain_chart(chart_space(bar_group(kOneSeries + labels), "", legend, root_text));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->text.at("chart").size, 11.0);
  EXPECT_EQ(view->text.at("legend").bold, true);
  EXPECT_EQ(view->text.at("labels").italic, true);
  EXPECT_EQ(view->text.count("title"), 0u);
}

TEST(ChartRead, ScatterHorizontalAxis) {
  // The x values start at 2, yet the axis is expected to start at 0, as it is not cut to the
  // smallest value.
  std::string with_x = series("S", {"1", "2"}, "<c:xVal>" + testing::num_cache({"2", "10"}) + "</c:xVal>", "yVal");
  auto view = read_plain_chart(chart_space("<c:scatterChart>" + with_x + "</c:scatterChart>"));
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->xAxis);
  EXPECT_EQ(view->xAxis->min, 0.0);
  EXPECT_GE(view->xAxis->max, 10.0);
  // Without x values the horizontal axis still exists, spanning 0 to 1 for this single point.
  auto no_x = read_plain_chart(chart_space("<c:scatterChart>" + series("S", {"1"}, "", "yVal") + "</c:scatterChart>"));
  ASSERT_TRUE(no_x);
  ASSERT_TRUE(no_x->xAxis);
  EXPECT_EQ(no_x->xAxis->min, 0.0);
  EXPECT_EQ(no_x->xAxis->max, 1.0);
}

}  // namespace
}  // namespace slides::pptx
