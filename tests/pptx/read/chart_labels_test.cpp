/*
 * Checks how text properties, label number formats and data label words are read from chart
 * markup. The first tests hand small fragments straight to read_chart_text, read_label_format and
 * values_labelled; the later ones read whole charts and compare the words worked out for each
 * point. Words keep the position of their point, so a missing value leaves an empty entry instead
 * of shifting its neighbours.
 */
#include <gtest/gtest.h>

#include "pptx/read/chart.h"
#include "chart_markup.h"

namespace slides::pptx {
namespace {

using testing::bar_group;
using testing::chart_space;
using testing::parse;
using testing::read_plain_chart;
using testing::series;
using Words = std::vector<std::optional<std::string>>;

// The fragment becomes the root of its own document, so the namespaces must be declared on it for
// the a: and c: prefixes to resolve.
std::optional<model::ChartText> text_of(const std::string& inner) {
  auto doc = parse("<c:txPr" + testing::kChartNs + ">" + inner + "</c:txPr>");
  return read_chart_text(doc.root_element(), testing::plain_color_of, testing::plain_theme_ref_of);
}

TEST(ChartText, FirstPropertiesThatSaySomething) {
  // The a:rPr carries only a language, which gives nothing to report, so the reader moves on to
  // the a:defRPr. Sizes are in hundredths of a point: 1400 becomes 14. Italic is unset, which
  // differs from false.
  auto both = text_of(R"(<a:p><a:r><a:rPr lang="en-US"/></a:r><a:pPr><a:defRPr sz="1400" b="1"/></a:pPr></a:p>)");
  ASSERT_TRUE(both);
  EXPECT_EQ(both->size, 14.0);
  EXPECT_EQ(both->bold, true);
  EXPECT_EQ(both->italic, std::nullopt);

  // An explicit "0" or "false" is a stated value and must come back as false, not as absent.
  EXPECT_EQ(text_of(R"(<a:p><a:defRPr b="0"/></a:p>)")->bold, false);
  EXPECT_EQ(text_of(R"(<a:p><a:defRPr b="false"/></a:p>)")->bold, false);
  EXPECT_EQ(text_of(R"(<a:p><a:defRPr sz="1050"/></a:p>)")->size, 10.5);
  // A bad size costs only the size; the italic flag beside it survives.
  auto unreadable = text_of(R"(<a:p><a:defRPr sz="big" i="1"/></a:p>)");
  ASSERT_TRUE(unreadable);
  EXPECT_EQ(unreadable->size, std::nullopt);
  EXPECT_EQ(unreadable->italic, true);
  // The first a:latin decides even when its typeface is empty, so Arial is not used and nothing
  // remains to report.
  EXPECT_EQ(text_of(R"(<a:p><a:defRPr><a:latin typeface=""/><a:latin typeface="Arial"/></a:defRPr></a:p>)"),
            std::nullopt);
  EXPECT_EQ(text_of(R"(<a:p><a:defRPr><a:latin typeface="Arial"/></a:defRPr></a:p>)")->family, "Arial");
  EXPECT_EQ(text_of("<a:p/>"), std::nullopt);
}

TEST(ChartText, ColoursGoUpperCaseAndCarryTheirThemeReference) {
  auto doc = parse("<c:txPr" + testing::kChartNs + R"(><a:defRPr><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:defRPr></c:txPr>)");
  // Returns lower case on purpose: the upper case expected below can then come only from the
  // reader, not from the colour callback.
  auto lower = [](const drawingml::Color&) -> std::optional<std::string> { return "#abcdef"; };
  auto t = read_chart_text(doc.root_element(), lower, testing::plain_theme_ref_of);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->color, "#ABCDEF");
  ASSERT_TRUE(t->colorTheme);
  EXPECT_EQ(t->colorTheme->slot, "tx1");
}

std::optional<std::string> format_of(const std::string& inner) {
  auto doc = parse("<c:barChart" + testing::kChartNs + ">" + inner + "</c:barChart>");
  return read_label_format(doc.root_element());
}

TEST(ChartLabels, LabelFormat) {
  // The cache supplies the fallback format 0.00. The labels' own format wins only if it has a
  // formatCode and is not linked to the source.
  std::string cache = "<c:ser><c:val><c:numRef><c:numCache><c:formatCode>0.00</c:formatCode></c:numCache></c:numRef></c:val></c:ser>";
  EXPECT_EQ(format_of("<c:dLbls><c:numFmt formatCode=\"0.0%\" sourceLinked=\"0\"/></c:dLbls>" + cache), "0.0%");
  EXPECT_EQ(format_of("<c:dLbls><c:numFmt formatCode=\"0.0%\" sourceLinked=\"1\"/></c:dLbls>" + cache), "0.00");
  EXPECT_EQ(format_of("<c:dLbls><c:numFmt sourceLinked=\"0\"/></c:dLbls>" + cache), "0.00");
  // General, in any letter case, and a blank code both count as no format.
  EXPECT_EQ(format_of("<c:formatCode>gENERAL</c:formatCode>"), std::nullopt);
  EXPECT_EQ(format_of("<c:formatCode>  </c:formatCode>"), std::nullopt);
  EXPECT_EQ(format_of(""), std::nullopt);
}

TEST(ChartLabels, ValuesLabelled) {
  auto labelled = [](const std::string& inner) {
    auto doc = parse("<c:barChart" + testing::kChartNs + ">" + inner + "</c:barChart>");
    return values_labelled(doc.root_element());
  };
  // A single c:showVal of 1 on a series is enough here, although the group's own labels say 0. The
  // next check shows that "true" does not switch labels on.
  EXPECT_TRUE(labelled("<c:ser><c:dLbls><c:showVal val=\"1\"/></c:dLbls></c:ser><c:dLbls><c:showVal val=\"0\"/></c:dLbls>"));
  EXPECT_FALSE(labelled("<c:dLbls><c:showVal val=\"true\"/></c:dLbls>"));
  EXPECT_FALSE(labelled(""));
}

TEST(ChartLabels, ColumnChartWordsFromValues) {
  // Only series A asks for labels, yet B gets words too. A's missing second point keeps its place
  // as an empty entry.
  std::string group = bar_group(series("A", {"1.5", std::nullopt, "3"}, "<c:dLbls><c:showVal val=\"1\"/></c:dLbls>") +
                                series("B", {"2"}));
  auto view = read_plain_chart(chart_space(group));
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->labels);
  EXPECT_EQ(view->series[0].words, (Words{"1.5", std::nullopt, "3"}));
  EXPECT_EQ(view->series[1].words, (Words{"2"}));
  EXPECT_EQ(view->labelFormat, std::nullopt);

  auto off = read_plain_chart(chart_space(bar_group(series("A", {"1"}))));
  ASSERT_TRUE(off);
  EXPECT_FALSE(off->labels);
  EXPECT_TRUE(off->series[0].words.empty());
}

// There are always two categories, a and b, whatever the number of values. The labels argument
// goes inside the series, group_labels after it.
std::string pie_with(const std::string& labels, const std::vector<std::optional<std::string>>& values,
                     const std::string& group_labels = "") {
  return chart_space("<c:pieChart>" +
                     series("S", values, labels + "<c:cat>" + testing::str_cache({"a", "b"}) + "</c:cat>") +
                     group_labels + "</c:pieChart>");
}

TEST(ChartLabels, PieWords) {
  const std::string value_percent = "<c:showVal val=\"1\"/><c:showPercent val=\"1\"/>";
  struct Case {
    std::string text;
    Words words;
  };
  // Percentages are shares of the total: 1 and 3 give 25% and 75%, and a missing point adds
  // nothing. Without a positive value the share is 0%. An unlinked percent format shapes only the
  // percentage, and a plain number format only the value. Parts are joined by a newline unless
  // c:separator says otherwise, and the third point, having no category, shows just the series
  // name. Labels on the group serve a series that has none.
  const Case cases[] = {
      {pie_with("<c:dLbls>" + value_percent + "</c:dLbls>", {"1", std::nullopt, "3"}),
       {"1\n25%", std::nullopt, "3\n75%"}},
      {pie_with("<c:dLbls>" + value_percent + "</c:dLbls>", {"0", "-2"}), {"0\n0%", "-2\n0%"}},
      {pie_with("<c:dLbls><c:numFmt formatCode=\"0.0%\" sourceLinked=\"0\"/>" + value_percent + "</c:dLbls>", {"1", "3"}),
       {"1\n25.0%", "3\n75.0%"}},
      {pie_with("<c:dLbls><c:numFmt formatCode=\"0.00\" sourceLinked=\"0\"/>" + value_percent + "</c:dLbls>", {"1", "3"}),
       {"1.00\n25%", "3.00\n75%"}},
      {pie_with("<c:dLbls><c:numFmt formatCode=\"0.0%\" sourceLinked=\"1\"/>" + value_percent + "</c:dLbls>", {"1", "3"}),
       {"1\n25%", "3\n75%"}},
      {pie_with("<c:dLbls><c:separator>; </c:separator><c:showSerName val=\"1\"/><c:showCatName val=\"1\"/></c:dLbls>",
                {"1", "2", "3"}),
       {"S; a", "S; b", "S"}},
      {pie_with("", {"1", "3"}, "<c:dLbls><c:showVal val=\"1\"/></c:dLbls>"), {"1", "3"}},
  };
  for (const Case& c : cases) {
    auto view = read_plain_chart(c.text);
    ASSERT_TRUE(view) << c.text;
    EXPECT_TRUE(view->labels) << c.text;
    EXPECT_EQ(view->series[0].words, c.words) << c.text;
  }
  // As with columns, "true" does not enable pie labels, and the word list is then empty instead of
  // holding blanks.
  auto off = read_plain_chart(pie_with("<c:dLbls><c:showVal val=\"true\"/></c:dLbls>", {"1"}));
  ASSERT_TRUE(off);
  EXPECT_FALSE(off->labels);
  EXPECT_TRUE(off->series[0].words.empty());
}

}  // namespace
}  // namespace slides::pptx
