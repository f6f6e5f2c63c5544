/*
 * Feeds small pieces of chart XML to the chart readers and compares the model values that come
 * back. The tests on caches wrap a c:numCache or c:strCache in a c:val or c:cat element and call
 * the cache readers directly. The tests on series go through series_of, which builds a whole chart
 * space, walks down to the plot area and passes its first child group to read_chart_series_list.
 * Expected numbers are optional, so a blank slot stays distinct from zero and later values keep
 * their index. The allowance test is the one where order matters, because its steps spend one
 * shared counter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pptx/read/chart.h"
#include "chart_markup.h"
#include "fixture.h"

namespace slides::pptx {
namespace {

using model::ChartKind;
using testing::chart_space;
using testing::parse;
using testing::plain_color_of;
using Values = std::vector<std::optional<double>>;

// Takes the children of c:val as text and parses them with the chart namespace declared on the
// wrapper. No allowance is passed, so these reads share no slot budget with one another. The
// result holds plain numbers and can outlive the parsed document.
Values numbers_of(const std::string& inner) {
  auto doc = parse("<c:val" + testing::kChartNs + ">" + inner + "</c:val>");
  return read_number_cache(doc.root_element());
}

// Fixes how many slots a cache yields and what fills them. The slot count is bounded by c:ptCount,
// and a slot without a usable number is nullopt.
TEST(ChartCaches, NumberCacheSlots) {
  // The count is passed apart from the points so that the first case can leave c:ptCount out;
  // without it the cache reads as empty even though a point is present.
  auto cache = [](std::string_view count, std::string_view points) {
    return "<c:numRef><c:numCache>" + std::string(count) + std::string(points) + "</c:numCache></c:numRef>";
  };
  const std::string count5 = "<c:ptCount val=\"5\"/>";
  struct Case {
    std::string inner;
    Values values;
  };
  // With a count of 5 and points at 0 and 3, the result has four slots: blanks at 1 and 2, and
  // none for index 4. In the third case "x" and " 4" do not parse but still hold their places, so
  // 1e3 stays at index 4. In the fourth, index 0 occurs twice and the later 7 replaces -0.5, while
  // indexes 2 and -1 fall outside the count of 2 and are dropped.
  const Case cases[] = {
      {cache("", "<c:pt idx=\"0\"><c:v>1</c:v></c:pt>"), {}},
      {cache(count5, "<c:pt idx=\"0\"><c:v>1</c:v></c:pt><c:pt idx=\"3\"><c:v>4</c:v></c:pt>"),
       {1.0, std::nullopt, std::nullopt, 4.0}},
      {cache(count5, "<c:pt idx=\"0\"><c:v>1</c:v></c:pt><c:pt idx=\"1\"><c:v>2</c:v></c:pt><c:pt idx=\"2\"><c:v>x</c:v></c:pt>"
                     "<c:pt idx=\"3\"><c:v> 4</c:v></c:pt><c:pt idx=\"4\"><c:v>1e3</c:v></c:pt>"),
       {1.0, 2.0, std::nullopt, std::nullopt, 1000.0}},
      {cache("<c:ptCount val=\"2\"/>", "<c:pt idx=\"0\"><c:v>-0.5</c:v></c:pt><c:pt idx=\"0\"><c:v>7</c:v></c:pt>"
                                       "<c:pt idx=\"2\"><c:v>9</c:v></c:pt><c:pt idx=\"-1\"><c:v>9</c:v></c:pt>"),
       {7.0, std::nullopt}},
      // A literal list without a cache element gives nothing.
      {"<c:numLit><c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>1</c:v></c:pt></c:numLit>", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(numbers_of(c.inner), c.values) << c.inner;
}

TEST(ChartCaches, DeclaredCountDoesNotDriveAllocation) {
  // A count far beyond the points present gives slots only up to the last point.
  Values huge = numbers_of(
      "<c:numCache><c:ptCount val=\"18446744073709551615\"/><c:pt idx=\"2\"><c:v>3</c:v></c:pt></c:numCache>");
  // The count here is the largest 64-bit unsigned value, yet the last point sits at index 2, so
  // three slots are enough.
  EXPECT_EQ(huge, (Values{std::nullopt, std::nullopt, 3.0}));
  Values far = numbers_of("<c:numCache><c:ptCount val=\"4000000000\"/><c:pt idx=\"3999999999\"><c:v>1</c:v></c:pt></c:numCache>");
  // The one point has an index within the declared count but far too large to make room for, so
  // its value is lost and a single blank slot is left.
  EXPECT_EQ(far, (Values{std::nullopt}));
  // A count with no points at all gives an empty list, not blanks.
  EXPECT_TRUE(numbers_of("<c:numCache><c:ptCount val=\"999999999\"/></c:numCache>").empty());
}

// The slots a cache holds beyond its c:pt elements, past a few free ones per
// point, come out of one allowance shared by the caches of a read; a cache
// ends early where it runs out, and blanks between points that the free slots
// cover read the same however little is left.
TEST(ChartCaches, SlotsBeyondThePointsShareOneAllowance) {
  auto cache = [](std::string_view points) {
    return "<c:numCache><c:ptCount val=\"1048576\"/>" + std::string(points) + "</c:numCache>";
  };
  auto pt = [](int idx, int v) {
    return "<c:pt idx=\"" + std::to_string(idx) + "\"><c:v>" + std::to_string(v) + "</c:v></c:pt>";
  };
  const std::optional<double> no;
  // The fields left and cut describe the allowance after the step has been read, not before it, so
  // a step moved or removed changes what the following ones must expect.
  struct Step {
    std::string inner;
    Values values;
    uint64_t left;
    bool cut;
  };
  // Four slots per point are free. The third step has two points and wants 20 slots: 2 for the
  // points, 8 free and 10 from the allowance, which has 1 left, so the list ends after 11 and the
  // value at index 19 is lost. The last step has one point and nothing left, which gives 1 + 4 = 5
  // blanks.
  const Step steps[] = {
      // Nine slots beyond one point: four free, five from the allowance.
      {cache(pt(9, 1)), {no, no, no, no, no, no, no, no, no, 1.0}, 1, false},
      {cache(pt(0, 1) + pt(2, 3)), {1.0, no, 3.0}, 1, false},
      // Eighteen beyond two points: eight free, one left of the ten wanted.
      {cache(pt(0, 1) + pt(19, 2)), {1.0, no, no, no, no, no, no, no, no, no, no}, 0, true},
      {cache(pt(0, 1) + pt(2, 3)), {1.0, no, 3.0}, 0, true},
      {cache(pt(0, 1) + pt(1, 2) + pt(2, 3)), {1.0, 2.0, 3.0}, 0, true},
      {cache(pt(1048575, 1)), {no, no, no, no, no}, 0, true},
  };
  // Declared outside the loop because the steps draw it down together: 6, then 1 after the first
  // step, then 0 after the third. Once cut is set it stays set, even for later caches that fit in
  // full.
  ChartSlotAllowance allowance{6};
  for (const Step& step : steps) {
    auto doc = parse("<c:val" + testing::kChartNs + ">" + step.inner + "</c:val>");
    EXPECT_EQ(read_number_cache(doc.root_element(), &allowance), step.values) << step.inner;
    EXPECT_EQ(allowance.spare_slots, step.left) << step.inner;
    EXPECT_EQ(allowance.cut, step.cut) << step.inner;
  }
  // Text caches draw on it too.
  ChartSlotAllowance texts{1};
  auto doc = parse("<c:cat" + testing::kChartNs + "><c:strCache><c:ptCount val=\"9\"/><c:pt idx=\"8\"><c:v>E</c:v>"
                   "</c:pt></c:strCache></c:cat>");
  // Nine slots are wanted for one point: 1 for the point, 4 free and 1 from the allowance make 6.
  // The text at index 8 lies past the cut, so what remains is six empty strings.
  EXPECT_EQ(read_text_cache(doc.root_element(), &texts), std::vector<std::string>(6));
  EXPECT_TRUE(texts.cut);
}

// The string cache wins although the numeric one comes first in the XML. A text slot without a
// point is an empty string, not a missing value, and a numeric cache gives its text as written, so
// "1.50" keeps its trailing zero.
TEST(ChartCaches, TextCachePrefersStrings) {
  auto doc = parse("<c:cat" + testing::kChartNs + "><c:numRef><c:numCache><c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>1.50</c:v></c:pt></c:numCache></c:numRef>"
                   "<c:strRef><c:strCache><c:ptCount val=\"2\"/><c:pt idx=\"1\"><c:v>B</c:v></c:pt></c:strCache></c:strRef></c:cat>");
  EXPECT_EQ(read_text_cache(doc.root_element()), (std::vector<std::string>{"", "B"}));
  auto numeric = parse("<c:cat" + testing::kChartNs + "><c:numRef><c:numCache><c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>1.50</c:v></c:pt></c:numCache></c:numRef></c:cat>");
  EXPECT_EQ(read_text_cache(numeric.root_element()), (std::vector<std::string>{"1.50"}));
}

// The caller states the kind; it is not worked out from the group element, so the two arguments
// have to agree. The group must be the first element child of the plot area, since that is the one
// handed on.
std::vector<model::ChartSeries> series_of(const std::string& group_xml, ChartKind kind) {
  auto doc = parse(chart_space(group_xml));
  opc::XmlNode plot = find_chart_child(find_chart_child(doc.root_element(), "chart"), "plotArea");
  return read_chart_series_list(plot.first_element_child(), kind, plain_color_of, {});
}

// The first series carries c:order 1 and still comes out at index 0.
TEST(ChartSeriesList, NamesColoursAndOrder) {
  std::string fill = "<c:spPr><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill><a:ln w=\"12700\"/></c:spPr>";
  std::string grad = "<c:spPr><a:gradFill/></c:spPr>";
  std::string group = testing::bar_group(
      "<c:ser><c:order val=\"1\"/><c:tx><c:v>Plain</c:v></c:tx>" + fill + "<c:val>" + testing::num_cache({"1"}) +
      "</c:val></c:ser>" + testing::series("", {"2"}, grad) + testing::series("Named", {"3"}));
  auto list = series_of(group, ChartKind::Column);
  ASSERT_EQ(list.size(), 3u);
  // The name is written as a bare c:v inside c:tx, and that form yields no name.
  EXPECT_EQ(list[0].name, std::nullopt);
  EXPECT_EQ(list[0].color, "#FF0000");
  EXPECT_EQ(list[0].lineWidth, 12700);
  // A gradient has no single colour to report, so the colour is left unset.
  EXPECT_EQ(list[1].color, std::nullopt);
  EXPECT_EQ(list[2].name, "Named");
  EXPECT_EQ(list[2].values, (Values{3.0}));
  EXPECT_FALSE(list[2].noMarkers);
  EXPECT_TRUE(list[2].points.empty());
}

TEST(ChartSeriesList, PiePointColours) {
  auto dpt = [](std::string_view idx) {
    return "<c:dPt><c:idx val=\"" + std::string(idx) + "\"/><c:spPr><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill></c:spPr></c:dPt>";
  };
  auto coloured = series_of("<c:pieChart>" + testing::series("P", {"1", "2", "3"}, dpt("1") + dpt("7")) + "</c:pieChart>",
                            ChartKind::Pie);
  // As soon as one point in range has a colour, the list gets a slot per value. Index 7 has no
  // value to belong to and is ignored; when it is the only c:dPt, as below, the list stays empty
  // instead of being filled with blanks.
  EXPECT_EQ(coloured[0].points, (std::vector<std::optional<std::string>>{std::nullopt, "#00FF00", std::nullopt}));
  auto plain = series_of("<c:pieChart>" + testing::series("P", {"1", "2"}, dpt("7")) + "</c:pieChart>", ChartKind::Pie);
  EXPECT_TRUE(plain[0].points.empty());
}

// Covers how chart-level settings and a series' own c:marker combine into the three outputs.
TEST(ChartSeriesList, MarkersAndLines) {
  auto marker = [](std::string_view symbol) {
    return "<c:marker><c:symbol val=\"" + std::string(symbol) + "\"/><c:size val=\"7\"/></c:marker>";
  };
  struct Case {
    std::string group;
    ChartKind kind;
    bool no_line;
    bool no_markers;
    std::optional<std::string> symbol;
  };
  // A scatter chart without a style shows markers and no line, and the style "line" turns that
  // round. A line chart shows markers only if c:marker is 1 on the group or the series has a
  // marker of its own. The symbol "auto" switches markers on but leaves the symbol unset, whereas
  // "diamond" is passed through.
  const Case cases[] = {
      {"<c:scatterChart>" + testing::series("S", {"1"}, "", "yVal") + "</c:scatterChart>", ChartKind::Scatter, true,
       false, std::nullopt},
      {"<c:scatterChart><c:scatterStyle val=\"lineMarker\"/>" + testing::series("S", {"1"}, marker("none"), "yVal") +
           "</c:scatterChart>",
       ChartKind::Scatter, false, true, std::nullopt},
      {"<c:scatterChart><c:scatterStyle val=\"line\"/>" + testing::series("S", {"1"}, "", "yVal") + "</c:scatterChart>",
       ChartKind::Scatter, false, true, std::nullopt},
      {"<c:lineChart><c:marker val=\"0\"/>" + testing::series("L", {"1"}) + "</c:lineChart>", ChartKind::Line, false,
       true, std::nullopt},
      {"<c:lineChart>" + testing::series("L", {"1"}) + "</c:lineChart>", ChartKind::Line, false, true, std::nullopt},
      {"<c:lineChart><c:marker val=\"1\"/>" + testing::series("L", {"1"}) + "</c:lineChart>", ChartKind::Line, false,
       false, std::nullopt},
      {"<c:lineChart>" + testing::series("L", {"1"}, marker("auto")) + "</c:lineChart>", ChartKind::Line, false, false,
       std::nullopt},
      {"<c:lineChart>" + testing::series("L", {"1"}, marker("diamond")) + "</c:lineChart>", ChartKind::Line, false,
       false, "diamond"},
  };
  for (const Case& c : cases) {
    auto list = series_of(c.group, c.kind);
    // Asserted, not just expected, because the checks below index into the list.
    ASSERT_EQ(list.size(), 1u) << c.group;
    EXPECT_EQ(list[0].noLine, c.no_line) << c.group;
    EXPECT_EQ(list[0].noMarkers, c.no_markers) << c.group;
    EXPECT_EQ(list[0].symbol, c.symbol) << c.group;
  }
}

TEST(ChartSeriesList, ScatterXValues) {
  auto texts = series_of("<c:scatterChart>" +
                             testing::series("S", {"1", "2", "3"}, "<c:xVal>" + testing::str_cache({"a", "b", "c"}) + "</c:xVal>", "yVal") +
                             "</c:scatterChart>",
                         ChartKind::Scatter);
  // Text x values cannot be plotted as numbers, so the points are placed at 1, 2, 3. A series with
  // no c:xVal keeps an empty list, which tells the two situations apart.
  EXPECT_EQ(texts[0].x, (Values{1.0, 2.0, 3.0}));
  auto none = series_of("<c:scatterChart>" + testing::series("S", {"1"}, "", "yVal") + "</c:scatterChart>", ChartKind::Scatter);
  EXPECT_TRUE(none[0].x.empty());
}

// The whole text has to be a number. A leading plus is accepted, but a space on either side is
// not, which is why " 4" leaves a blank slot in the cache test above.
TEST(ChartNumbers, ParseChartNumber) {
  EXPECT_EQ(parse_chart_number("1e3"), 1000.0);
  EXPECT_EQ(parse_chart_number("+2.5"), 2.5);
  EXPECT_EQ(parse_chart_number("-0.5"), -0.5);
  EXPECT_EQ(parse_chart_number(" 1"), std::nullopt);
  EXPECT_EQ(parse_chart_number("1 "), std::nullopt);
  EXPECT_EQ(parse_chart_number(""), std::nullopt);
  EXPECT_EQ(parse_chart_number("abc"), std::nullopt);
}

// An infinity or NaN, written out or past the double range, reads as no
// number: the deck's JSON form cannot carry one, and a save goes through it.
TEST(ChartNumbers, NonFiniteTextsAreNoNumbers) {
  // The last three are ordinary decimal texts whose values exceed the largest double, about
  // 1.797e308; they must be refused just like the spelled-out names.
  for (const char* text : {"inf", "-inf", "+inf", "INF", "infinity", "nan", "-nan", "NaN", "1e309", "-1e309",
                           "1.8e308"}) {
    EXPECT_EQ(parse_chart_number(text), std::nullopt) << text;
  }
  EXPECT_EQ(parse_chart_number("1e308"), 1e308);
  EXPECT_EQ(parse_chart_number("-1.7976931348623157e308"), -1.7976931348623157e308);
  EXPECT_EQ(parse_chart_number("1e-400"), 0.0);  // below the range: zero
  // The same rule seen through a cache: refused texts become blanks in place, so the 2 stays at
  // index 1.
  EXPECT_EQ(numbers_of("<c:numCache><c:ptCount val=\"4\"/><c:pt idx=\"0\"><c:v>inf</c:v></c:pt><c:pt idx=\"1\">"
                       "<c:v>2</c:v></c:pt><c:pt idx=\"2\"><c:v>1e309</c:v></c:pt><c:pt idx=\"3\"><c:v>nan</c:v></c:pt>"
                       "</c:numCache>"),
            (Values{std::nullopt, 2.0, std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace slides::pptx
