// The box and the default view of a new chart.
#include <gtest/gtest.h>

#include <limits>

#include "base/json/write.h"
#include "model/chart_defaults.h"
#include "model/json_read.h"
#include "model/json_write.h"

namespace slides::model {
namespace {

// Ignores the reference it is given, so a colour equal to "#595959" in a result shows that the
// resolver's answer was stored, not which reference was asked for. The references are checked
// separately.
std::optional<std::string> resolves_to_grey(const ThemeColorRef&) { return std::string("#595959"); }
std::optional<std::string> never_resolves(const ThemeColorRef&) { return std::nullopt; }

TEST(ChartDefaults, BoxIsTwoThirdsWideWithSidesThreeToTwoAndCentred) {
  struct Case {
    int64_t w, h;
    Transform box;
  };
  // For 12192000 x 6858000 the width is 2/3 of 12192000 = 8128000, the height 2/3 of that =
  // 5418666.67, rounded to 5418667, and the top (6858000 - 5418667) / 2 = 719666.5, taken down to
  // 719666. The height starts from the rounded width: in the 1 x 100 case 2/3 of 1 rounds to 1
  // twice, where 4/9 of 1 would give 0.
  const Case cases[] = {
      {12192000, 6858000, {2032000, 719666, 8128000, 5418667, 0.0}},
      {9144000, 6858000, {1524000, 1397000, 6096000, 4064000, 0.0}},
      {1, 100, {0, 49, 1, 1, 0.0}},
      {0, 0, {0, 0, 0, 0, 0.0}},
      // Sizes far beyond any slide still give the rounded values, without overflow.
      {std::numeric_limits<int64_t>::max(), 6, {1537228672809129301, -2049638230412172399, 6148914691236517205,
                                                 4099276460824344803, 0.0}},
      // Negative sizes round toward minus infinity.
      {-5, -5, {-1, -2, -3, -2, 0.0}},
  };
  for (const Case& c : cases) EXPECT_EQ(new_chart_box(c.w, c.h), c.box) << c.w << " x " << c.h;
}

TEST(ChartDefaults, TextColourReferenceFollowsTheColourMap) {
  // The members are bg1, tx1, bg2, tx2 in that order, so tx1 is "lt1" here. The reference below
  // holds the mapped slot first and keeps the unmapped name "tx1" last.
  ColorMapping dark{"dk1", "lt1", "dk2", "lt2"};
  ThemeColorRef r = text_color_ref(dark, 15000, 85000);
  EXPECT_EQ(r, (ThemeColorRef{"lt1", {{"lumMod", 15000}, {"lumOff", 85000}}, "tx1"}));
  EXPECT_EQ(map_color_mapping_slot(dark, "bg2"), "dk2");
  // A name outside the four mapped slots comes back unchanged, and the match is case-sensitive:
  // "Tx1" is not taken for "tx1".
  EXPECT_EQ(map_color_mapping_slot(dark, "accent1"), "accent1");
  EXPECT_EQ(map_color_mapping_slot(dark, "Tx1"), "Tx1");
}

TEST(ChartDefaults, DefaultView) {
  ChartView v = default_chart_view(ColorMapping{}, resolves_to_grey);
  EXPECT_EQ(v.kind, ChartKind::Column);
  EXPECT_EQ(v.categories, (std::vector<std::string>{"Category 1", "Category 2", "Category 3", "Category 4"}));
  ASSERT_EQ(v.series.size(), 3u);
  EXPECT_EQ(v.series[2].name, "Series 3");
  EXPECT_EQ(v.series[1].values, (std::vector<std::optional<double>>{2.4, 4.4, 1.8, 2.8}));
  EXPECT_EQ(v.legend, ChartLegend::Bottom);
  EXPECT_FALSE(v.grouping.has_value());
  EXPECT_EQ(v.axis, (ChartAxis{0, 6, 1, "General", {"0", "1", "2", "3", "4", "5", "6"}, false, true}));
  // An empty ColorMapping sends tx1 to dk1, so the expected references name "dk1" and still carry
  // "tx1" as their source.
  ThemeColorRef lines{"dk1", {{"lumMod", 15000}, {"lumOff", 85000}}, "tx1"};
  EXPECT_EQ(v.gridTheme, lines);
  EXPECT_EQ(v.axisTheme, lines);
  EXPECT_EQ(v.gridColor, "#595959");
  // Stops the test unless there are exactly four entries; the look-ups with at() below throw on a
  // missing key.
  ASSERT_EQ(v.text.size(), 4u);
  EXPECT_EQ(v.text.at("title").size, 18.62);
  EXPECT_EQ(v.text.at("catAx").size, 11.97);
  EXPECT_EQ(v.text.at("legend").colorTheme,
            (ThemeColorRef{"dk1", {{"lumMod", 65000}, {"lumOff", 35000}}, "tx1"}));
  EXPECT_EQ(v.text.at("valAx").family, "+mn-lt");
  EXPECT_EQ(v.text.at("valAx").bold, false);

  EXPECT_EQ(json::to_compact(to_json(v.series[0])), R"({"name":"Series 1","values":[4.3,2.5,3.5,4.5]})");
  auto back = from_json<ChartView>(to_json(v));
  ASSERT_TRUE(back.ok()) << back.error().message;
  EXPECT_EQ(back.value(), v);
}

TEST(ChartDefaults, TheSampleAxisFollowsTheData) {
  struct Case {
    std::vector<std::optional<double>> values;
    double min, max, unit;
    std::vector<std::string> ticks;
  };
  // A missing value is skipped, not read as zero, and an empty series still gets a usable axis
  // from 0 to 1. For -3 to 7 the unit is 2 and both ends move out to multiples of it, -4 and 8,
  // which gives seven labels.
  const Case cases[] = {
      {{1.8, 5.0}, 0, 6, 1, {"0", "1", "2", "3", "4", "5", "6"}},
      {{0, std::nullopt, 1234}, 0, 1400, 200, {"0", "200", "400", "600", "800", "1000", "1200", "1400"}},
      {{-3, 7}, -4, 8, 2, {"-4", "-2", "0", "2", "4", "6", "8"}},
      {{}, 0, 1, 1, {"0", "1"}},
  };
  for (const Case& c : cases) {
    ChartSeries series;
    series.values = c.values;
    EXPECT_EQ(sample_value_axis({series}), (ChartAxis{c.min, c.max, c.unit, "General", c.ticks, false, true}))
        << c.values.size();
  }
}

TEST(ChartDefaults, UnresolvedColoursAreAbsentWhileTheReferencesStay) {
  ChartView v = default_chart_view(ColorMapping{}, never_resolves);
  EXPECT_FALSE(v.gridColor.has_value());
  EXPECT_FALSE(v.axisColor.has_value());
  EXPECT_TRUE(v.gridTheme.has_value());
  EXPECT_FALSE(v.text.at("title").color.has_value());
  EXPECT_TRUE(v.text.at("title").colorTheme.has_value());
}

TEST(ChartDefaults, NewChartElement) {
  OpaqueElement e = new_chart_element(12192000, 6858000, "slide3-4", ColorMapping{}, resolves_to_grey);
  EXPECT_EQ(e.id, "slide3-4");
  EXPECT_EQ(e.part, OpaqueKind::Chart);
  EXPECT_EQ(e.transform, new_chart_box(12192000, 6858000));
  ASSERT_TRUE(e.chart.has_value());
  EXPECT_EQ(*e.chart, default_chart_view(ColorMapping{}, resolves_to_grey));
  EXPECT_TRUE(e.shapes.empty());
  // For a member that is a std::optional this tests presence, so even one that holds false would
  // fail the check.
  EXPECT_FALSE(e.groupId || e.title || e.preview || e.altText || e.decorative || e.hidden || e.noSelect ||
               e.equation || e.reason);
}

TEST(FillDefaults, OutlineAndEmptyRecolour) {
  EXPECT_EQ(default_outline(), (ShapeLine{"dk1", 9525, "solid"}));
  PictureRecolor r;
  EXPECT_TRUE(picture_recolor_is_empty(r));
  // Presence counts here, not effect: a contrast of 0.0 that has been set already makes the
  // recolour non-empty.
  r.contrast = 0.0;
  EXPECT_FALSE(picture_recolor_is_empty(r));
  r = PictureRecolor{};
  r.grayscale = true;
  EXPECT_FALSE(picture_recolor_is_empty(r));
}

}  // namespace
}  // namespace slides::model
