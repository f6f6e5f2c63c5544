// Opaque elements written as graphic frames: new charts, default SmartArt
// diagrams and equations built from the model, and frames copied from the
// source with the parts they refer to.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <map>

#include "base/format.h"
#include "base/json/write.h"
#include "model/deck_json.h"
#include "model/chart_numbers.h"
#include "model/smartart_default.h"
#include "opc/package.h"
#include "pptx/read/chart.h"
#include "pptx/write/chart_part.h"
#include "pptx/write/markup_equation.h"
#include "pptx/write/smartart_parts.h"
#include "interop_keep.h"
#include "save_fixture.h"
#include "../read/chart_markup.h"
#include "support/media_bytes.h"
#include "support/test_support.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::Saved;

// A new SmartArt frame on the first slide whose drawing shows one rectangle
// per text.
model::OpaqueElement new_diagram(std::initializer_list<std::string_view> texts) {
  model::OpaqueElement diagram;
  diagram.id = "slide1-201";
  diagram.part = model::OpaqueKind::Smartart;
  diagram.transform = {100, 3200000, 4000000, 1000000, 0};
  for (std::string_view text : texts) {
    model::ShapeElement shape;
    shape.preset = "rect";
    shape.text = std::string(text);
    shape.transform = {0, 0, 1000000, 1000000, 0};
    diagram.shapes.push_back(shape);
  }
  return diagram;
}

model::ChartView sample_chart() {
  model::ChartView chart;
  chart.kind = model::ChartKind::Column;
  chart.categories = {"A", "x<y & \"z\"", "C"};
  model::ChartSeries sales;
  sales.name = "Sales \"<&>\"";
  sales.values = {1.0, std::nullopt, 2.5};
  model::ChartSeries costs;
  costs.name = "Costs";
  costs.values = {-1.5, 0.25, 3.0};
  chart.series = {sales, costs};
  chart.title = "Title <&> \"q\"";
  chart.legend = model::ChartLegend::Top;
  chart.gridlines = true;
  chart.labels = true;
  chart.gap = 80;
  chart.overlap = 100;
  chart.grouping = model::ChartGrouping::Stacked;
  return chart;
}

TEST(ChartPart, AWrittenChartReadsBackWithItsDataAndTexts) {
  for (model::ChartKind kind : {model::ChartKind::Column, model::ChartKind::Bar}) {
    model::ChartView chart = sample_chart();
    chart.kind = kind;
    const std::optional<std::string> text = write_chart_part(chart);
    ASSERT_TRUE(text);
    const std::optional<model::ChartView> read = testing::read_plain_chart(*text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->kind, kind);
    EXPECT_EQ(read->categories, chart.categories);
    ASSERT_EQ(read->series.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(read->series[i].name, chart.series[i].name);
      EXPECT_EQ(read->series[i].values, chart.series[i].values);
    }
    EXPECT_EQ(read->title, chart.title);
    EXPECT_EQ(read->legend, chart.legend);
    EXPECT_EQ(read->gridlines, true);
    EXPECT_EQ(read->labels, true);
    EXPECT_EQ(read->gap, 80);
    EXPECT_EQ(read->overlap, 100);
    EXPECT_EQ(read->grouping, model::ChartGrouping::Stacked);
  }
  for (model::ChartKind kind : {model::ChartKind::Line, model::ChartKind::Pie, model::ChartKind::Doughnut,
                                model::ChartKind::Area, model::ChartKind::Scatter}) {
    model::ChartView chart = sample_chart();
    chart.kind = kind;
    EXPECT_FALSE(write_chart_part(chart));
  }
}

// Every text look the chart's roles carry is written where the chart is read
// from: the chart's own, the title's, the legend's, the axes' and the data
// labels', whether the labels show or not.
TEST(ChartPart, TheTextLooksOfEveryRoleReadBack) {
  struct Case {
    std::string_view role;
    model::ChartText text;
  };
  const Case cases[] = {
      {"chart", {.size = 18.0}},
      {"title", {.size = 24.0, .bold = true}},
      {"legend", {.italic = false, .color = "#112233"}},
      {"catAx", {.size = 9.5, .family = "Georgia"}},
      {"valAx", {.bold = false}},
      {"labels", {.size = 8.0, .color = "#445566"}},
  };
  for (bool labels : {true, false}) {
    model::ChartView chart = sample_chart();
    chart.labels = labels;
    for (const Case& c : cases) chart.text[std::string(c.role)] = c.text;
    const std::optional<std::string> text = write_chart_part(chart);
    ASSERT_TRUE(text);
    const std::optional<model::ChartView> read = testing::read_plain_chart(*text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->labels, labels);
    for (const Case& c : cases) {
      auto found = read->text.find(std::string(c.role));
      ASSERT_NE(found, read->text.end()) << c.role << " labels " << labels << "\n" << *text;
      EXPECT_EQ(found->second, c.text) << c.role << " labels " << labels;
    }
    EXPECT_EQ(read->text.size(), std::size(cases)) << *text;
  }
}

// The title reads back as the model holds it: its text, its box and its
// look; an automatic title (no text of its own) with a box or a look stays a
// title, as the boxes of the plot and the legend stay where they are.
TEST(ChartPart, TitlesAndBoxesReadBack) {
  const model::ChartBox box{0.25, 0.05, 0.5, 0.1, false, false};
  const model::ChartBox inner{0.1, 0.2, 0.7, 0.6, true, true};
  struct Case {
    std::string_view what;
    std::optional<std::string> title;
    size_t series;
    std::map<std::string, model::ChartBox> layout;
    std::optional<model::ChartText> look;
  };
  const Case cases[] = {
      {"a title of its own in a box", "Sales", 2, {{"title", box}, {"plot", inner}, {"legend", box}}, std::nullopt},
      {"an automatic title with a look", std::nullopt, 2, {}, model::ChartText{.size = 20.0, .bold = true}},
      {"an automatic title in a box", std::nullopt, 2, {{"title", box}}, std::nullopt},
      {"a single series' title switched off, in a box", std::nullopt, 1, {{"title", box}},
       model::ChartText{.italic = true}},
      {"no title", std::nullopt, 2, {{"plot", inner}}, std::nullopt},
  };
  for (const Case& c : cases) {
    model::ChartView chart = sample_chart();
    chart.series.resize(c.series);
    chart.title = c.title;
    chart.layout = c.layout;
    if (c.look) chart.text["title"] = *c.look;
    const std::optional<std::string> text = write_chart_part(chart);
    ASSERT_TRUE(text);
    const std::optional<model::ChartView> read = testing::read_plain_chart(*text);
    ASSERT_TRUE(read) << c.what;
    EXPECT_EQ(read->title, chart.title) << c.what << "\n" << *text;
    EXPECT_EQ(read->layout, chart.layout) << c.what << "\n" << *text;
    EXPECT_EQ(read->text, chart.text) << c.what << "\n" << *text;
  }
}

// The looks the model holds of a column chart's series, category labels and
// title lines read back: series colours (a colour of the theme keeps its
// link), the turn of the category labels, and each title line's size beside
// the title's text look.
TEST(ChartPart, SeriesColoursLabelTurnAndTitleLinesReadBack) {
  struct Case {
    std::vector<std::optional<std::string>> colors;
    std::optional<double> rotation;
    std::string title;
    std::vector<std::optional<double>> sizes;
    std::optional<model::ChartText> title_look;
  };
  const Case cases[] = {
      {{"#FF6600", std::nullopt}, -45.0, "One line", {}, std::nullopt},
      {{std::nullopt, "#4F81BD"}, 90.0, "Two\nlines", {20.0, 14.0}, model::ChartText{.size = 20.0, .bold = true}},
      {{"#112233", "#445566"}, std::nullopt, "Sized", {18.0}, model::ChartText{.size = 18.0, .color = "#1F4E79"}},
      {{}, 0.0, "Look only", {}, model::ChartText{.italic = true, .family = "Georgia"}},
  };
  for (const Case& c : cases) {
    model::ChartView chart = sample_chart();
    for (size_t i = 0; i < c.colors.size(); ++i) chart.series[i].color = c.colors[i];
    chart.categoryRotation = c.rotation;
    chart.title = c.title;
    chart.titleSizes = c.sizes;
    if (c.title_look) chart.text["title"] = *c.title_look;
    const std::optional<std::string> text = write_chart_part(chart);
    ASSERT_TRUE(text);
    const std::optional<model::ChartView> read = testing::read_plain_chart(*text);
    ASSERT_TRUE(read);
    for (size_t i = 0; i < chart.series.size(); ++i) EXPECT_EQ(read->series[i].color, chart.series[i].color) << c.title;
    EXPECT_EQ(read->categoryRotation, c.rotation) << c.title;
    EXPECT_EQ(read->title, chart.title);
    EXPECT_EQ(read->titleSizes, c.sizes) << c.title;
    EXPECT_EQ(read->text, chart.text) << c.title << "\n" << *text;
  }
}

// The looks of a chart built from the model read back from the written part:
// one colour per point, the label number format, series line widths and the
// value axis with its range, step, number format and tick labels (an axis
// without a format states none and reads back without one).
TEST(ChartPart, ModelLooksReadBack) {
  struct Case {
    std::string_view what;
    void (*set)(model::ChartView&);
  };
  const Case cases[] = {
      {"varyColors", [](model::ChartView& c) { c.varyColors = true; }},
      {"labelFormat", [](model::ChartView& c) { c.labelFormat = "0.0\"<%>\""; }},
      {"lineWidth", [](model::ChartView& c) { c.series[1].lineWidth = 28575; }},
      {"axis range", [](model::ChartView& c) { c.axis = {-2.0, 6.0, 2.0, "0.00", {}, false, false}; }},
      {"axis deleted", [](model::ChartView& c) { c.axis.deleted = true; }},
      {"axis without tick labels", [](model::ChartView& c) { c.axis.ticks.clear(); }},
      {"axis without format", [](model::ChartView& c) { c.axis.format.reset(); }},
  };
  for (model::ChartKind kind : {model::ChartKind::Column, model::ChartKind::Bar}) {
    for (const Case& c : cases) {
      model::ChartView chart = sample_chart();
      chart.kind = kind;
      chart.grouping.reset();
      chart.axis = {-2.0, 4.0, 1.0, "General", {}, false, false};
      c.set(chart);
      if (!chart.axis.deleted && c.what != std::string_view("axis without tick labels")) {
        for (double v = chart.axis.min; v <= chart.axis.max; v += chart.axis.unit) {
          chart.axis.ticks.push_back(model::format_chart_number(v, chart.axis.format));
        }
      }
      for (model::ChartSeries& series : chart.series) {
        series.words = chart_label_words(series.values, chart.labelFormat);
      }
      const std::optional<std::string> text = write_chart_part(chart);
      ASSERT_TRUE(text);
      ASSERT_TRUE(opc::parse_xml(*text).ok()) << c.what;
      const std::optional<model::ChartView> read = testing::read_plain_chart(*text);
      ASSERT_TRUE(read) << c.what;
      EXPECT_EQ(read->varyColors, chart.varyColors) << c.what;
      EXPECT_EQ(read->labelFormat, chart.labelFormat) << c.what;
      EXPECT_EQ(read->axis, chart.axis) << c.what << "\n" << *text;
      ASSERT_EQ(read->series.size(), chart.series.size());
      for (size_t i = 0; i < chart.series.size(); ++i) {
        EXPECT_EQ(read->series[i], chart.series[i]) << c.what << " series " << i;
      }
    }
  }
}

// An axis with its tick labels as the reader gives them for a fixed range.
model::ChartAxis fixed_axis(double min, double max, double unit, std::optional<std::string> format) {
  model::ChartAxis axis{min, max, unit, std::move(format), {}, false, false};
  for (double v = min; v <= max; v += unit) axis.ticks.push_back(model::format_chart_number(v, axis.format));
  return axis;
}

// The further plots of a combination chart read back in order with their
// series, markers, grouping, gap, overlap, labels and, for those with one,
// their own value axis.
TEST(ChartPart, CombinationLayersReadBack) {
  model::ChartView chart = sample_chart();
  chart.axis = fixed_axis(-2.0, 6.0, 2.0, "General");
  auto series = [](std::string name, std::vector<std::optional<double>> values) {
    model::ChartSeries s;
    s.name = std::move(name);
    s.values = std::move(values);
    return s;
  };
  model::ChartLayer line;
  line.kind = model::ChartKind::Line;
  line.series = {series("Trend", {1.0, 2.0, 4.0})};
  line.series[0].noMarkers = true;
  line.series[0].lineWidth = 38100;
  line.labels = true;
  model::ChartLayer area;
  area.kind = model::ChartKind::Area;
  area.grouping = model::ChartGrouping::Stacked;
  area.series = {series("Low", {10.0, 20.0, 30.0}), series("High", {5.0, std::nullopt, 5.0})};
  area.axis = fixed_axis(0.0, 40.0, 10.0, "0.0");
  model::ChartLayer columns;
  columns.kind = model::ChartKind::Column;
  columns.gap = 60;
  columns.overlap = -20;
  columns.series = {series("More & more", {0.5, 0.25, 0.75})};
  columns.axis = fixed_axis(0.0, 1.0, 0.25, std::nullopt);
  model::ChartLayer marked;
  marked.kind = model::ChartKind::Line;
  marked.series = {series("Marked", {3.0, 1.0, 2.0}), series("Auto", {1.0, 1.0, 1.0})};
  marked.series[0].symbol = "diamond";
  marked.series[0].markerSize = 7;
  chart.combo = {line, area, columns, marked};
  for (model::ChartSeries& s : chart.series) s.words = chart_label_words(s.values, std::nullopt);
  for (model::ChartSeries& s : chart.combo[0].series) s.words = chart_label_words(s.values, std::nullopt);

  const std::optional<std::string> text = write_chart_part(chart);
  ASSERT_TRUE(text);
  const std::optional<model::ChartView> read = testing::read_plain_chart(*text);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->combo.size(), chart.combo.size()) << *text;
  for (size_t i = 0; i < chart.combo.size(); ++i) {
    EXPECT_EQ(read->combo[i], chart.combo[i]) << "layer " << i << "\n" << *text;
  }
  // The main plot keeps its own axis, and the further axes change nothing the
  // chart reads from its first axes.
  EXPECT_EQ(read->axis, chart.axis);
  EXPECT_EQ(read->series, chart.series);
  EXPECT_FALSE(read->categoriesDeleted);
  EXPECT_EQ(read->axisColor, std::nullopt);
  // Series are numbered on across the plots.
  EXPECT_NE(text->find("<c:idx val=\"7\"/><c:order val=\"7\"/>"), std::string::npos);
}

// The text of the first c:valAx of a chart part, or of the one with the id.
std::string value_axis_text(const std::string& part, std::string_view id = "222222222") {
  const size_t at = part.find(fill("<c:valAx><c:axId val=\"{}\"/>", id));
  if (at == std::string::npos) return {};
  return part.substr(at, part.find("</c:valAx>", at) - at);
}

// A value axis states its bounds, unit and a fixed number format only where
// the data would not give them by itself: an axis the data gives is written
// automatic (bounds and unit left out, "General" linked to the data), as it
// was before, and still reads back as the model shows it; an axis the model
// gives no format states none, as the part it was read from.
TEST(ChartPart, AValueAxisStatesOnlyWhatItsDataDoesNotGive) {
  struct Case {
    std::string_view what;
    model::ChartKind kind;
    std::optional<model::ChartGrouping> grouping;
    model::ValueAxisSettings fixed;  // what the model's axis fixes beside its data
    std::string_view scaling;        // the c:scaling written
    std::string_view unit;           // the c:majorUnit written, or empty
    std::string_view format;         // the c:numFmt written, or empty for none
  };
  const std::string_view plain = R"(<c:scaling><c:orientation val="minMax"/></c:scaling>)";
  const std::string_view general = R"(<c:numFmt formatCode="General" sourceLinked="1"/>)";
  auto fixed = [](std::optional<double> min, std::optional<double> max, std::optional<double> unit,
                  std::optional<std::string> format) {
    model::ValueAxisSettings settings;
    settings.min = min;
    settings.max = max;
    settings.unit = unit;
    settings.format = std::move(format);
    return settings;
  };
  using model::ChartGrouping;
  using model::ChartKind;
  const Case cases[] = {
      {"clustered columns", ChartKind::Column, std::nullopt, fixed({}, {}, {}, "General"), plain, "", general},
      {"clustered bars", ChartKind::Bar, ChartGrouping::Standard, fixed({}, {}, {}, "General"), plain, "", general},
      {"stacked columns", ChartKind::Column, ChartGrouping::Stacked, fixed({}, {}, {}, "General"), plain, "", general},
      {"percent stacked bars", ChartKind::Bar, ChartGrouping::PercentStacked, fixed({}, {}, {}, {}), plain, "",
       R"(<c:numFmt formatCode="0%" sourceLinked="1"/>)"},
      {"no format", ChartKind::Column, std::nullopt, fixed({}, {}, {}, {}), plain, "", ""},
      {"fixed format", ChartKind::Column, std::nullopt, fixed({}, {}, {}, "0.00"), plain, "",
       R"(<c:numFmt formatCode="0.00" sourceLinked="0"/>)"},
      {"fixed maximum", ChartKind::Column, std::nullopt, fixed({}, 10.0, {}, "General"),
       R"(<c:scaling><c:orientation val="minMax"/><c:max val="10"/></c:scaling>)", "", general},
      {"fixed minimum", ChartKind::Bar, std::nullopt, fixed(-5.0, {}, {}, "General"),
       R"(<c:scaling><c:orientation val="minMax"/><c:min val="-5"/></c:scaling>)", "", general},
      {"fixed unit", ChartKind::Column, std::nullopt, fixed({}, {}, 2.0, "General"), plain,
       R"(<c:majorUnit val="2"/>)", general},
      {"all fixed", ChartKind::Column, ChartGrouping::Stacked, fixed(-10.0, 20.0, 2.5, "General"),
       R"(<c:scaling><c:orientation val="minMax"/><c:max val="20"/><c:min val="-10"/></c:scaling>)",
       R"(<c:majorUnit val="2.5"/>)", general},
  };
  for (const Case& c : cases) {
    model::ChartView chart = sample_chart();
    chart.kind = c.kind;
    chart.grouping = c.grouping;
    chart.axis = model::data_value_axis(c.kind, c.grouping, chart.series, c.fixed);
    const std::optional<std::string> text = write_chart_part(chart);
    ASSERT_TRUE(text) << c.what;
    const std::string axis = value_axis_text(*text);
    EXPECT_NE(axis.find(c.scaling), std::string::npos) << c.what << "\n" << axis;
    EXPECT_EQ(axis.find("<c:majorUnit") != std::string::npos, !c.unit.empty()) << c.what << "\n" << axis;
    EXPECT_NE(axis.find(c.unit), std::string::npos) << c.what << "\n" << axis;
    EXPECT_EQ(axis.find("<c:numFmt") != std::string::npos, !c.format.empty()) << c.what << "\n" << axis;
    EXPECT_NE(axis.find(c.format), std::string::npos) << c.what << "\n" << axis;
    const std::optional<model::ChartView> read = testing::read_plain_chart(*text);
    ASSERT_TRUE(read) << c.what;
    EXPECT_EQ(read->axis, chart.axis) << c.what << "\n" << axis;
  }

  // A further plot on an axis of its own that its data gives states nothing
  // either; the main axis measures the plots that stand on it too.
  model::ChartView chart = sample_chart();
  chart.grouping.reset();
  model::ChartLayer line;
  line.kind = model::ChartKind::Line;
  line.series = {chart.series[0]};
  line.series[0].values = {100.0, 250.0, 400.0};
  line.axis = model::data_value_axis(line.kind, std::nullopt, line.series, fixed({}, {}, {}, "General"));
  model::ChartLayer beside;
  beside.kind = model::ChartKind::Line;
  beside.series = {chart.series[1]};
  beside.series[0].values = {-30.0, 0.0, 12.0};
  chart.combo = {line, beside};
  std::vector<model::ChartSeries> measured = chart.series;
  measured.push_back(beside.series[0]);
  chart.axis = model::data_value_axis(chart.kind, std::nullopt, measured, fixed({}, {}, {}, "General"));
  const std::optional<std::string> text = write_chart_part(chart);
  ASSERT_TRUE(text);
  for (std::string_view id : {"222222222", "300000002"}) {
    const std::string axis = value_axis_text(*text, id);
    ASSERT_FALSE(axis.empty()) << id << "\n" << *text;
    EXPECT_NE(axis.find(plain), std::string::npos) << axis;
    EXPECT_EQ(axis.find("<c:majorUnit"), std::string::npos) << axis;
  }
  const std::optional<model::ChartView> read = testing::read_plain_chart(*text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->axis, chart.axis);
  ASSERT_EQ(read->combo.size(), 2u);
  EXPECT_EQ(read->combo[0].axis, line.axis);
}

// Every column and bar chart of the corpus, written from the model as a pasted
// chart is, reads back with the value axes it had; where its part states no
// bounds or unit, the written part states none either.
TEST(ChartPart, CorpusChartsKeepTheAxesTheirSourceLeftAutomatic) {
  const std::vector<std::string> decks = slides::testing::corpus_decks();
  if (decks.empty()) GTEST_SKIP() << "no shared corpus";
  size_t written = 0;
  size_t automatic = 0;
  const auto states_bounds = [](const std::string& part) {
    return part.find("<c:max ") != std::string::npos || part.find("<c:min ") != std::string::npos ||
           part.find("<c:majorUnit ") != std::string::npos;
  };
  for (const std::string& path : decks) {
    auto opened = opc::open_package(slides::testing::read_file(path));
    if (!opened.ok()) continue;
    for (const auto& [name, bytes] : opened.value().parts) {
      if (!name.starts_with("/ppt/charts/chart") || !name.ends_with(".xml")) continue;
      SCOPED_TRACE(path + " " + name);
      const std::optional<model::ChartView> view = testing::read_plain_chart(bytes);
      if (!view) continue;
      const std::optional<std::string> text = write_chart_part(*view);
      if (!text) continue;
      ++written;
      const std::optional<model::ChartView> read = testing::read_plain_chart(*text);
      ASSERT_TRUE(read);
      EXPECT_EQ(read->axis, view->axis);
      ASSERT_EQ(read->combo.size(), view->combo.size());
      for (size_t i = 0; i < view->combo.size(); ++i) EXPECT_EQ(read->combo[i].axis, view->combo[i].axis) << i;
      if (states_bounds(bytes)) continue;
      ++automatic;
      EXPECT_FALSE(states_bounds(*text)) << value_axis_text(*text);
    }
  }
  EXPECT_GT(written, 0u);
  EXPECT_GT(automatic, 0u);
}

TEST(ChartPart, RangesCoverTheLongestSeriesAndColumnsStopAtZ) {
  model::ChartView chart;
  chart.categories = {"A", "B"};
  model::ChartSeries first;
  first.values = {1, 2, 3, 4, 5};
  chart.series = std::vector<model::ChartSeries>(27, model::ChartSeries{});
  chart.series[0] = first;
  const std::string text = *write_chart_part(chart);
  EXPECT_NE(text.find("<c:f>Sheet1!$A$2:$A$6</c:f><c:strCache><c:ptCount val=\"2\"/>"), std::string::npos);
  EXPECT_NE(text.find("<c:f>Sheet1!$B$2:$B$6</c:f>"), std::string::npos);
  EXPECT_NE(text.find("<c:idx val=\"24\"/><c:order val=\"24\"/><c:cat>"), std::string::npos);
  size_t z_columns = 0;
  for (size_t at = text.find("$Z$2:$Z$6"); at != std::string::npos; at = text.find("$Z$2:$Z$6", at + 1)) ++z_columns;
  EXPECT_EQ(z_columns, 3u);
  EXPECT_NE(text.find("<c:autoTitleDeleted val=\"1\"/>"), std::string::npos);
  EXPECT_EQ(text.find("<c:legend>"), std::string::npos);

  chart.text["title"] = model::ChartText{};
  chart.text["title"].bold = false;
  chart.text["title"].size = 10.5;
  chart.title = "t";
  EXPECT_NE(write_chart_part(chart)->find("<a:defRPr sz=\"1050\" b=\"0\">"), std::string::npos);
}

TEST(SmartArtParts, DataPointsAndConnectionsFollowTheShapes) {
  std::vector<model::ShapeElement> shapes(10);
  shapes[0].text = "a < b";
  shapes[0].fill = "##1F77B4";
  shapes[0].preset = "rect";
  shapes[1].transform.rotation = 45;
  const std::string data = write_default_smartart(shapes, "rId7");
  size_t points = 0, connections = 0;
  for (size_t at = data.find("<dgm:pt "); at != std::string::npos; at = data.find("<dgm:pt ", at + 1)) ++points;
  for (size_t at = data.find("<dgm:cxn "); at != std::string::npos; at = data.find("<dgm:cxn ", at + 1)) ++connections;
  EXPECT_EQ(points, 1u + 10 + 20 + 1 + 10);
  EXPECT_EQ(connections, 10u + 11);
  EXPECT_NE(data.find("modelId=\"{00000000-0000-0000-0000-000000000010}\""), std::string::npos);
  EXPECT_NE(data.find("<a:t>a &lt; b</a:t>"), std::string::npos);
  EXPECT_NE(data.find("relId=\"rId7\""), std::string::npos);

  const std::string drawing = diagram_drawing_xml(shapes);
  EXPECT_NE(drawing.find("<a:solidFill><a:srgbClr val=\"1F77B4\"/></a:solidFill>"), std::string::npos);
  EXPECT_NE(drawing.find("<a:t>a &lt; b</a:t>"), std::string::npos);
  EXPECT_NE(drawing.find("<a:xfrm rot=\"2700000\">"), std::string::npos);
  EXPECT_EQ(drawing.find("rot=\"0\""), std::string::npos);

  // A fill that is no colour cannot break out of its attribute.
  shapes[0].fill = "\"/><bad x=\"";
  EXPECT_TRUE(opc::parse_xml(diagram_drawing_xml(shapes)).ok());
}

// One slide holding the chart frame "Chart 3" (cNvPr id 4) of /ppt/charts/chart3.xml.
DeckFixture chart_deck() {
  DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = testing::slide_xml(
      R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name="Chart 3"/><p:cNvGraphicFramePr/><p:nvPr/>)"
      R"(</p:nvGraphicFramePr><p:xfrm><a:off x="10" y="20"/><a:ext cx="300" cy="200"/></p:xfrm><a:graphic>)"
      R"(<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart )"
      R"(xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id="rId2"/></a:graphicData></a:graphic>)"
      R"(</p:graphicFrame>)",
      R"( xmlns:x="urn:a&amp;b&quot;c&lt;")");
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId2", "chart", "../charts/chart3.xml"}});
  fixture.parts["/ppt/charts/chart3.xml"] = testing::chart_space(
      testing::bar_group("<c:grouping val=\"clustered\"/>" + testing::series("S", {"1", "2"})));
  fixture.parts["/ppt/charts/_rels/chart3.xml.rels"] =
      testing::rels({{"rId1", "package", "../embeddings/Microsoft_Excel_Worksheet1.xlsx"}});
  fixture.parts["/ppt/embeddings/Microsoft_Excel_Worksheet1.xlsx"] = "workbook bytes";
  fixture.replace("/[Content_Types].xml", "</Types>",
                  R"(<Override PartName="/ppt/charts/chart3.xml" )"
                  R"(ContentType="application/vnd.openxmlformats-officedocument.drawingml.chart+xml"/></Types>)");
  return fixture;
}

const model::OpaqueElement* opaque_at(const model::Deck& deck, size_t index) {
  if (deck.slides.empty() || deck.slides[0].elements.size() <= index) return nullptr;
  return std::get_if<model::OpaqueElement>(&deck.slides[0].elements[index]);
}

// A node of the default diagram keeps its fixed form: the box, the colour
// and the centred text, nothing more.
TEST(SmartArtParts, ADefaultNodeKeepsItsFixedForm) {
  const std::vector<model::ShapeElement> shapes =
      model::smartart_node_shapes("slide1-9", {model::Transform{0, 0, 1000, 2000, 0}}, {"a < b"}, "#4472C4");
  EXPECT_NE(diagram_drawing_xml(shapes).find(
                R"(<dsp:sp modelId="{00000000-0000-0004-0000-000000000001}"><dsp:nvSpPr><dsp:cNvPr id="0" name=""/>)"
                R"(<dsp:cNvSpPr/></dsp:nvSpPr><dsp:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1000" cy="2000"/></a:xfrm>)"
                R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="4472C4"/></a:solidFill>)"
                R"(</dsp:spPr><dsp:txBody><a:bodyPr anchor="ctr"/><a:lstStyle/><a:p><a:pPr algn="ctr"/><a:r>)"
                R"(<a:rPr lang="en-US"/><a:t>a &lt; b</a:t></a:r></a:p></dsp:txBody><dsp:txXfrm><a:off x="0" y="0"/>)"
                R"(<a:ext cx="1000" cy="2000"/></dsp:txXfrm></dsp:sp></dsp:spTree></dsp:drawing>)"),
            std::string::npos)
      << diagram_drawing_xml(shapes);
}

// A shape of a diagram as a read of its drawing gives it: no id, and the text
// rectangle and outline a read works out from a preset's geometry.
std::string as_compared(model::ShapeElement shape) {
  shape.id.clear();
  shape.textRect.reset();
  if (shape.preset != "custGeom") shape.paths.clear();
  model::OpaqueElement holder;
  holder.shapes = {std::move(shape)};
  model::Slide slide;
  slide.elements = {std::move(holder)};
  return json::to_compact(model::serialize_slide(slide));
}

// A diagram written from its shapes draws every look the model holds of each
// (a pasted diagram whose parts the package does not hold): the drawing reads
// back as the shapes it was written from.
TEST(SmartArtParts, ADrawingWrittenFromTheModelReadsBackWithEveryLook) {
  struct Case {
    std::string_view what;
    void (*set)(model::ShapeElement&);
  };
  const Case cases[] = {
      {"gradient and a line without colour",
       [](model::ShapeElement& s) {
         s.gradient = model::BackgroundGradient{{270.0, false, {{0.0, "#2C5D98"}, {80.0, "#3C7BC7"}, {100.0, "#3A7CCB"}}}, {}};
         s.line = model::ShapeLine{std::nullopt, 9525, "solid"};
       }},
      {"colours of the theme, with transparency",
       [](model::ShapeElement& s) {
         s.fill = "accent2";
         s.fillAlpha = 40;
         s.line = model::ShapeLine{"lt1", 12700, "dash"};
         s.lineAlpha = 75;
       }},
      {"colours linked to the theme through a modifier",
       [](model::ShapeElement& s) {
         s.fill = "#4472C4";
         s.fillTheme = model::ThemeColorRef{"accent1", {{"lumMod", 100000}}, std::nullopt};
         s.line = model::ShapeLine{"#ED7D31", 9525, "solid"};
         s.lineTheme = model::ThemeColorRef{"accent2", {{"lumMod", 100000}}, std::nullopt};
       }},
      {"pattern", [](model::ShapeElement& s) { s.patternFill = model::PatternFill{"dkDnDiag", "#112233", "#FFFFFF"}; }},
      {"text sizes and looks",
       [](model::ShapeElement& s) {
         s.text = "Big\nsmall";
         s.runs = {model::TextRun{.text = "Big", .bold = true, .size = 28.0, .color = "#FF0000"},
                   model::TextRun{.text = "\n"}, model::TextRun{.text = "small", .italic = true, .size = 9.0}};
         s.align = model::ParagraphAlign::Right;
         s.anchor = model::TextAnchor::Bottom;
         s.body = model::TextBody{.insets = model::TextInsets{60960, 0, 60960, 0}, .wrap = false};
       }},
      {"turned, flipped and adjusted",
       [](model::ShapeElement& s) {
         s.preset = "roundRect";
         s.adjust = {{"adj", "val 25000"}};
         s.transform.rotation = 45.0;
         s.flipH = true;
       }},
      {"own geometry", [](model::ShapeElement& s) {
         s.preset = "custGeom";
         s.paths = {{"M0 0 L100 0 L50 100 Z", true, true}};
       }},
  };
  for (const Case& c : cases) {
    model::OpaqueElement diagram = new_diagram({"one", "two"});
    c.set(diagram.shapes[1]);
    const Saved saved = testing::save_with(chart_deck(), [&](model::Deck& deck) { deck.slides[0].elements.push_back(diagram); });
    testing::keep_saved_deck("diagram-drawn " + std::string(c.what), saved.outcome.bytes);
    EXPECT_TRUE(saved.outcome.unsaved.empty()) << c.what;
    const model::Deck read = testing::read_deck_of(saved.outcome.bytes);
    const model::OpaqueElement* back = opaque_at(read, 1);
    ASSERT_TRUE(back) << c.what;
    ASSERT_EQ(back->shapes.size(), 2u) << c.what;
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(as_compared(back->shapes[i]), as_compared(diagram.shapes[i]))
          << c.what << " shape " << i << "\n" << saved.part("/ppt/diagrams/drawing1.xml");
    }
  }
}

// A diagram written from its shapes relates the pictures its shapes are
// filled with from its own drawing part; what the drawing cannot hold of a
// shape (a picture the package lacks, a transparency nothing carries, a link)
// is noted under the diagram's id.
TEST(KeptParts, ADiagramsDrawingRelatesItsPicturesAndNotesWhatItCannotHold) {
  DeckFixture fixture = chart_deck();
  fixture.parts["/ppt/media/image1.png"] = slides::testing::png_bytes(2, 2);
  model::OpaqueElement diagram = new_diagram({"picture", "missing", "fill", "link", "outline"});
  diagram.shapes[0].pictureFill = model::PictureFill{.mediaId = "/ppt/media/image1.png", .stretch = model::Crop{}};
  diagram.shapes[1].pictureFill = model::PictureFill{.mediaId = "/ppt/media/image9.png"};
  diagram.shapes[2].gradient = model::BackgroundGradient{{90.0, false, {{0.0, "#000000"}, {100.0, "#FFFFFF"}}}, {}};
  diagram.shapes[2].fill = "#000000";
  diagram.shapes[2].fillAlpha = 50;
  diagram.shapes[3].link = model::UrlLink{"https://example.com/"};
  diagram.shapes[4].line = model::ShapeLine{std::nullopt, 9525, "solid"};
  diagram.shapes[4].lineAlpha = 30;
  const Saved saved = testing::save_with(fixture, [&](model::Deck& deck) { deck.slides[0].elements.push_back(diagram); });
  testing::keep_saved_deck("diagram-pictures", saved.outcome.bytes);
  const std::vector<LoadNote> notes = {{"slide1", "picture-fill-media-missing", "slide1-201"},
                                       {"slide1", "fill", "slide1-201"},
                                       {"slide1", "link", "slide1-201"},
                                       {"slide1", "outline", "slide1-201"}};
  EXPECT_EQ(saved.outcome.unsaved, notes);
  const std::string rels = saved.part("/ppt/diagrams/_rels/drawing1.xml.rels");
  EXPECT_NE(rels.find(R"(Id="rId1")"), std::string::npos) << rels;
  EXPECT_NE(rels.find(R"(Target="../media/image1.png")"), std::string::npos) << rels;
  const std::string drawing = saved.part("/ppt/diagrams/drawing1.xml");
  EXPECT_NE(drawing.find(R"(<a:blip r:embed="rId1">)"), std::string::npos) << drawing;
  const model::Deck read = testing::read_deck_of(saved.outcome.bytes);
  const model::OpaqueElement* back = opaque_at(read, 1);
  ASSERT_TRUE(back && back->shapes.size() == 5u);
  ASSERT_TRUE(back->shapes[0].pictureFill);
  EXPECT_EQ(back->shapes[0].pictureFill->mediaId, "/ppt/media/image1.png");
  EXPECT_FALSE(back->shapes[1].pictureFill);
}

// A jump in the text of a diagram's shape, as a diagram pasted from a deck
// whose diagram links its text has it, is no more kept than the shape's own
// link when the diagram is drawn anew: the save says so.
TEST(KeptParts, ADiagramDrawnAnewNotesTheLinksOfItsShapesTexts) {
  model::OpaqueElement diagram = new_diagram({"plain", "run link"});
  diagram.shapes[1].runs = {model::TextRun{.text = "run", .link = model::Hyperlink(model::SlideLink{"slide1"})},
                            model::TextRun{.text = " link"}};
  const Saved saved = testing::save_with(chart_deck(), [&](model::Deck& deck) { deck.slides[0].elements.push_back(diagram); });
  const std::vector<LoadNote> notes = {{"slide1", "link", "slide1-201"}};
  EXPECT_EQ(saved.outcome.unsaved, notes);
  const model::Deck read = testing::read_deck_of(saved.outcome.bytes);
  const model::OpaqueElement* back = opaque_at(read, 1);
  ASSERT_TRUE(back && back->shapes.size() == 2u);
  EXPECT_EQ(back->shapes[1].text, "run link");
}

// A frame whose slide gives its id to other shapes too is still found where
// it is the one frame of its kind with that id, and copied with its parts.
// Where two frames of the kind share the id, the copy is written from the
// model, and a chart area filled with a picture, which no chart model holds,
// is noted as not kept.
TEST(KeptParts, AFrameWhoseIdTheSlideRepeatsIsCopiedWhereNoOtherFrameOfItsKindHasIt) {
  const std::string other_shape = testing::placeholder_sp("4", "body");
  const std::string second_chart =
      R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name="Chart 4"/><p:cNvGraphicFramePr/><p:nvPr/>)"
      R"(</p:nvGraphicFramePr><p:xfrm><a:off x="400" y="20"/><a:ext cx="300" cy="200"/></p:xfrm><a:graphic>)"
      R"(<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart )"
      R"(xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id="rId3"/></a:graphicData></a:graphic>)"
      R"(</p:graphicFrame>)";
  struct Case {
    std::string_view what;
    std::string beside;
    bool copied;
    std::vector<LoadNote> notes;
  };
  const Case cases[] = {
      {"another shape with the id", other_shape, true, {}},
      {"another chart with the id", second_chart, false, {{"slide9", "chart-area-fill", "slide9-2"}}},
  };
  for (const Case& c : cases) {
    DeckFixture fixture = chart_deck();
    fixture.replace("/ppt/slides/slide1.xml", "<p:graphicFrame>", c.beside + "<p:graphicFrame>");
    fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId3", "chart", "../charts/chart4.xml"}});
    fixture.parts["/ppt/charts/chart4.xml"] = testing::chart_space(
        testing::bar_group("<c:grouping val=\"clustered\"/>" + testing::series("T", {"3"})), "", "",
        R"(<c:spPr><a:blipFill><a:blip r:embed="rId9"/><a:tile/></a:blipFill></c:spPr>)");
    fixture.replace("/[Content_Types].xml", "</Types>",
                    R"(<Override PartName="/ppt/charts/chart4.xml" )"
                    R"(ContentType="application/vnd.openxmlformats-officedocument.drawingml.chart+xml"/></Types>)");
    const std::string source = testing::zip_of(fixture.package());
    model::Deck deck = testing::read_deck_of(source);
    const model::OpaqueElement* chart = nullptr;
    for (const model::Element& element : deck.slides[0].elements) {
      if (const auto* frame = std::get_if<model::OpaqueElement>(&element)) chart = chart ? chart : frame;
    }
    ASSERT_TRUE(chart && chart->chart) << c.what;
    model::Slide copied = deck.slides[0];
    copied.id = "slide9";
    copied.elements = {*chart};
    std::get<model::OpaqueElement>(copied.elements[0]).id = "slide9-2";
    deck.slides.push_back(copied);
    auto saved = save_deck(source, deck, {}, {{"slide9-2", "slide1-4"}});
    ASSERT_TRUE(saved.ok()) << display_save_error(saved.error());
    EXPECT_EQ(saved.value().unsaved, c.notes) << c.what;
    const opc::Package package = testing::open_zip(saved.value().bytes);
    EXPECT_EQ(package.parts.contains("/ppt/charts/chart31.xml"), c.copied) << c.what;
    EXPECT_EQ(package.parts.contains("/ppt/charts/chart1.xml"), !c.copied) << c.what;
    const model::Deck read = testing::read_deck_of(saved.value().bytes);
    ASSERT_EQ(read.slides.size(), 2u);
    ASSERT_EQ(read.slides[1].elements.size(), 1u) << c.what;
    const auto* back = std::get_if<model::OpaqueElement>(&read.slides[1].elements[0]);
    ASSERT_TRUE(back && back->chart) << c.what;
    EXPECT_EQ(back->chart->series, chart->chart->series) << c.what;
  }
}

TEST(KeptParts, ACopiedChartFrameGetsItsOwnCopyOfTheChartParts) {
  const DeckFixture fixture = chart_deck();
  const std::string source = testing::zip_of(fixture.package());
  model::Deck deck = testing::read_deck_of(source);
  ASSERT_TRUE(opaque_at(deck, 0));
  model::OpaqueElement copy = *opaque_at(deck, 0);
  copy.id = "slide1-100";
  copy.transform.x = 5000;
  copy.altText = "Copied chart";
  copy.hidden = true;
  copy.noSelect = true;
  copy.decorative = true;
  deck.slides[0].elements.push_back(copy);
  auto saved = save_deck(source, deck, {}, {{"slide1-100", "slide1-4"}});
  ASSERT_TRUE(saved.ok()) << display_save_error(saved.error());
  testing::keep_saved_deck("chart-copied", saved.value().bytes);
  EXPECT_TRUE(saved.value().unsaved.empty());
  const opc::Package package = testing::open_zip(saved.value().bytes);

  EXPECT_EQ(package.parts.at("/ppt/charts/chart31.xml"), fixture.parts.at("/ppt/charts/chart3.xml"));
  EXPECT_EQ(package.parts.at("/ppt/charts/_rels/chart31.xml.rels"), fixture.parts.at("/ppt/charts/_rels/chart3.xml.rels"));
  EXPECT_EQ(package.parts.at("/ppt/charts/chart3.xml"), fixture.parts.at("/ppt/charts/chart3.xml"));
  const std::string slide = package.parts.at("/ppt/slides/slide1.xml");
  EXPECT_NE(slide.find(R"(<c:chart xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id="rId3"/>)"),
            std::string::npos)
      << slide;
  EXPECT_NE(package.parts.at("/ppt/slides/_rels/slide1.xml.rels").str().find(R"(Target="../charts/chart31.xml")"),
            std::string::npos);
  // The namespaces in scope on the source slide are declared on the copied
  // frame, their names written back as markup.
  const std::string declaration = R"( xmlns:x="urn:a&amp;b&quot;c&lt;")";
  const size_t on_root = slide.find(declaration);
  EXPECT_NE(slide.find(declaration, on_root + 1), std::string::npos) << slide;

  const model::Deck read = testing::read_deck_of(saved.value().bytes);
  ASSERT_EQ(read.slides[0].elements.size(), 2u);
  ASSERT_TRUE(opaque_at(read, 1));
  EXPECT_EQ(opaque_at(read, 1)->chart, opaque_at(read, 0)->chart);
  EXPECT_EQ(opaque_at(read, 1)->transform.x, 5000);
  EXPECT_EQ(opaque_at(read, 1)->altText, "Copied chart");
  EXPECT_EQ(opaque_at(read, 0)->altText, opaque_at(deck, 0)->altText);
  // The copy is hidden, locked and decorative as the model says; the source
  // frame is not.
  EXPECT_EQ(opaque_at(read, 1)->hidden, std::optional<bool>(true));
  EXPECT_EQ(opaque_at(read, 1)->noSelect, std::optional<bool>(true));
  EXPECT_EQ(opaque_at(read, 1)->decorative, std::optional<bool>(true));
  EXPECT_EQ(opaque_at(read, 0)->hidden, std::nullopt);
  EXPECT_EQ(opaque_at(read, 0)->noSelect, std::nullopt);
  EXPECT_NE(opaque_at(read, 0)->decorative, std::optional<bool>(true));
}

// A diagram's data part names its drawing through a relationship of the slide;
// a copied diagram frame brings that drawing along and the copied data part
// names the copy's relationship.
TEST(KeptParts, ACopiedDiagramFrameBringsItsDrawing) {
  const Saved first = testing::save_with(chart_deck(), [](model::Deck& deck) {
    deck.slides[0].elements.push_back(new_diagram({"one", "two"}));
  });
  model::Deck deck = testing::read_deck_of(first.outcome.bytes);
  ASSERT_TRUE(opaque_at(deck, 1));
  ASSERT_EQ(opaque_at(deck, 1)->shapes.size(), 2u);
  // The copy stands alone on a new slide, whose relationships start afresh.
  model::Slide copied = deck.slides[0];
  copied.id = "slide9";
  copied.elements = {*opaque_at(deck, 1)};
  const std::string origin = model::element_id(copied.elements[0]);
  std::get<model::OpaqueElement>(copied.elements[0]).id = "slide9-2";
  deck.slides.push_back(copied);
  auto saved = save_deck(first.outcome.bytes, deck, {}, {{"slide9-2", origin}});
  ASSERT_TRUE(saved.ok()) << display_save_error(saved.error());
  EXPECT_TRUE(saved.value().unsaved.empty());
  const model::Deck read = testing::read_deck_of(saved.value().bytes);
  ASSERT_EQ(read.slides.size(), 2u);
  ASSERT_EQ(read.slides[1].elements.size(), 1u);
  const auto* diagram = std::get_if<model::OpaqueElement>(&read.slides[1].elements[0]);
  ASSERT_TRUE(diagram);
  EXPECT_FALSE(diagram->reason.has_value());
  ASSERT_EQ(diagram->shapes.size(), 2u);
  EXPECT_EQ(diagram->shapes[0].text, "one");
  EXPECT_EQ(diagram->shapes[1].text, "two");
  EXPECT_EQ(diagram->shapes[1].transform, opaque_at(read, 1)->shapes.at(1).transform);
}

// A new chart's palette reads back from the saved deck: six colours from the
// chart's own theme override, shades of one colour from a monochrome style
// over it (for an odd or an even number of series), greys from the grey
// style. A palette bound up with theme slots, or that no style gives, is not
// written, the chart reads back without one, and the save says so.
TEST(KeptParts, ANewChartsPaletteReadsBack) {
  const std::vector<std::string> six = {"#4F81BD", "#C0504D", "#9BBB59", "#8064A2", "#4BACC6", "#F79646"};
  struct Case {
    std::string_view what;
    std::vector<std::string> palette;
    bool theme_slot;
    bool kept;
    size_t overrides;
    size_t series = 3;
  };
  const Case cases[] = {
      {"six accents", six, false, true, 1},
      {"shades of one", monochrome_chart_palette("#336699", 3), false, true, 1},
      {"shades of one for four", monochrome_chart_palette("#C0504D", 4), false, true, 1, 4},
      {"greys", grey_chart_palette(3), false, true, 0},
      {"greys beside a theme slot", grey_chart_palette(3), true, true, 0},
      {"six beside a theme slot", six, true, false, 0},
      {"two colours", {"#112233", "#445566"}, false, false, 0},
      {"a colour word", {"red", "#112233", "#112233", "#112233", "#112233", "#112233"}, false, false, 0},
  };
  for (const Case& c : cases) {
    model::ChartView view = sample_chart();
    while (view.series.size() < c.series) view.series.push_back(view.series[0]);
    view.palette = c.palette;
    if (c.theme_slot) {
      view.gridColor = "#4472C4";
      view.gridTheme = model::ThemeColorRef{"accent1"};
    }
    const Saved saved = testing::save_with(chart_deck(), [&](model::Deck& deck) {
      model::OpaqueElement chart;
      chart.id = "slide1-200";
      chart.part = model::OpaqueKind::Chart;
      chart.transform = {100, 100, 4000000, 3000000, 0};
      chart.chart = view;
      deck.slides[0].elements.push_back(chart);
    });
    ASSERT_EQ(saved.outcome.unsaved.size(), c.kept ? 0u : 1u) << c.what;
    if (!c.kept) {
      EXPECT_EQ(saved.outcome.unsaved[0].kind, "chart-palette") << c.what;
      EXPECT_EQ(saved.outcome.unsaved[0].name, "slide1-200") << c.what;
    }
    size_t overrides = 0;
    for (const auto& [name, bytes] : saved.package.parts) overrides += name.starts_with("/ppt/theme/themeOverride");
    EXPECT_EQ(overrides, c.overrides) << c.what;
    const model::Deck read = testing::read_deck_of(saved.outcome.bytes);
    const model::OpaqueElement* chart = opaque_at(read, 1);
    ASSERT_TRUE(chart && chart->chart) << c.what;
    EXPECT_EQ(chart->chart->palette, c.kept ? c.palette : std::vector<std::string>()) << c.what;
    EXPECT_EQ(chart->chart->gridTheme, view.gridTheme) << c.what;
  }
}

TEST(KeptParts, NewChartsDiagramsAndEquationsSaveAndReadBack) {
  const Saved saved = testing::save_with(chart_deck(), [](model::Deck& deck) {
    model::OpaqueElement chart;
    chart.id = "slide1-200";
    chart.part = model::OpaqueKind::Chart;
    chart.transform = {100, 100, 4000000, 3000000, 0};
    chart.altText = "a \"chart\" <b>";
    chart.chart = sample_chart();
    model::OpaqueElement diagram = new_diagram({"one", "two & <three>"});
    diagram.noSelect = true;
    for (model::ShapeElement& shape : diagram.shapes) shape.fill = "#4472C4";
    model::OpaqueElement equation;
    equation.id = "slide1-202";
    equation.part = model::OpaqueKind::Equation;
    equation.transform = {5000000, 100, 2000000, 500000, 0};
    equation.equation = "x^2 < y";
    model::OpaqueElement ole;
    ole.id = "slide1-203";
    ole.part = model::OpaqueKind::Ole;
    for (auto& element : {chart, diagram, equation, ole}) deck.slides[0].elements.push_back(element);
  });
  testing::keep_saved_deck("charts-diagrams-equations", saved.outcome.bytes);
  const std::vector<LoadNote> notes = {{"slide1", "opaque-origin", "slide1-203"}};
  EXPECT_EQ(saved.outcome.unsaved, notes);
  // The source's chart3 is taken; new charts take the lowest free number.
  EXPECT_NE(saved.part("/ppt/charts/chart1.xml"), "<missing>");
  for (std::string_view name : {"drawing1", "data1", "layout1", "quickStyle1", "colors1"}) {
    EXPECT_NE(saved.part("/ppt/diagrams/" + std::string(name) + ".xml"), "<missing>") << name;
  }
  const model::Deck read = testing::read_deck_of(saved.outcome.bytes);
  ASSERT_EQ(read.slides[0].elements.size(), 4u);
  const model::OpaqueElement* chart = opaque_at(read, 1);
  ASSERT_TRUE(chart && chart->chart);
  EXPECT_EQ(chart->chart->categories, sample_chart().categories);
  EXPECT_EQ(chart->chart->title, sample_chart().title);
  EXPECT_EQ(chart->altText, "a \"chart\" <b>");
  const model::OpaqueElement* diagram = opaque_at(read, 2);
  ASSERT_TRUE(diagram);
  EXPECT_EQ(diagram->part, model::OpaqueKind::Smartart);
  EXPECT_EQ(diagram->noSelect, std::optional<bool>(true));
  EXPECT_EQ(chart->noSelect, std::nullopt);
  ASSERT_EQ(diagram->shapes.size(), 2u);
  EXPECT_EQ(diagram->shapes[1].text, "two & <three>");
  const model::OpaqueElement* equation = opaque_at(read, 3);
  ASSERT_TRUE(equation);
  EXPECT_EQ(equation->equation, "x^2 < y");
}

// A new chart or diagram frame says whether it is hidden and whether it can be
// selected, as every shape does.
TEST(KeptParts, NewFramesCarryTheHiddenSwitchAndTheSelectLock) {
  model::OpaqueElement element;
  element.transform = {1, 2, 3, 4, 0};
  for (const bool hidden : {false, true}) {
    element.hidden = hidden;
    element.noSelect = hidden ? std::optional<bool>(true) : std::nullopt;
    const std::string chart = chart_frame_markup(markup::MarkupPrefixes{}, 5, element, "rId9");
    const std::string diagram = diagram_frame_markup(markup::MarkupPrefixes{}, 5, element, DiagramRelationships{"a", "b", "c", "d"});
    for (const std::string& frame : {chart, diagram}) {
      EXPECT_EQ(frame.find(R"( hidden="1")") != std::string::npos, hidden) << frame.substr(0, 200);
      EXPECT_EQ(frame.find(R"(<a:graphicFrameLocks noGrp="1")") != std::string::npos, hidden) << frame.substr(0, 300);
    }
  }
  element.noSelect.reset();
  EXPECT_NE(chart_frame_markup(markup::MarkupPrefixes{}, 5, element, "rId9")
                .find("<p:cNvGraphicFramePr><a:graphicFrameLocks/></p:cNvGraphicFramePr>"),
            std::string::npos);
}

// A new frame is named by its element's title, escaped, and a frame without
// one (or with an empty one) by its kind and shape id.
TEST(KeptParts, NewFramesAreNamedByTheirTitleOrKindAndId) {
  model::OpaqueElement element;
  element.transform = {1, 2, 3, 4, 0};
  element.equation = "x";
  struct Case {
    std::optional<std::string> title;
    std::array<std::string_view, 3> names;  // chart, diagram, equation
  };
  const Case cases[] = {
      {std::nullopt, {R"(<p:cNvPr id="5" name="Chart 5")", R"(<p:cNvPr id="5" name="Diagram 5")", R"(<p:cNvPr id="5" name="Equation 5")"}},
      {"", {R"(<p:cNvPr id="5" name="Chart 5")", R"(<p:cNvPr id="5" name="Diagram 5")", R"(<p:cNvPr id="5" name="Equation 5")"}},
      {"Sales <Q1>", {R"(<p:cNvPr id="5" name="Sales &lt;Q1&gt;")", R"(<p:cNvPr id="5" name="Sales &lt;Q1&gt;")", R"(<p:cNvPr id="5" name="Sales &lt;Q1&gt;")"}},
  };
  for (const Case& c : cases) {
    element.title = c.title;
    const std::string frames[] = {
        chart_frame_markup(markup::MarkupPrefixes{}, 5, element, "rId9"),
        diagram_frame_markup(markup::MarkupPrefixes{}, 5, element, DiagramRelationships{"a", "b", "c", "d"}),
        markup::equation_shape_nv_props(markup::MarkupPrefixes{}, 5, element),
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
      EXPECT_NE(frames[i].find(c.names[i]), std::string::npos) << frames[i].substr(0, 200);
    }
  }
}

}  // namespace
}  // namespace slides::pptx
