/*
 * Checks the colours a chart takes from its style number and theme, and the notes that report
 * features shown in a simpler form. Palettes are derived from six accents, a style number and a
 * count, and the tests take these steps one at a time: finding the style, counting the colours,
 * building the palette. Theme overrides are made by cutting the fixture theme apart, so that
 * namespace handling can be tested with real theme elements.
 */
#include <gtest/gtest.h>

#include "pptx/read/chart.h"
#include "chart_markup.h"
#include "fixture.h"

namespace slides::pptx {
namespace {

using testing::bar_group;
using testing::chart_space;
using testing::series;
using Palette = std::vector<std::string>;

// Listed from accent 1 to accent 6; the style tests rely on this order.
const Palette kAccents = {"#4472C4", "#ED7D31", "#A5A5A5", "#FFC000", "#5B9BD5", "#70AD47"};

// Amounts are in thousandths of a percent, so 60000 means 60%. A colour that cannot be transformed
// makes value() throw, which fails the test.
std::string shade(std::string_view accent, int64_t v, std::string_view name) {
  return drawingml::apply_color_transforms(accent, {{std::string(name), v}}).value();
}

TEST(ChartPalette, StylePalettes) {
  // Styles 2 and 42 yield no palette of their own.
  EXPECT_EQ(chart_style_palette(2, kAccents, 3), std::nullopt);
  EXPECT_EQ(chart_style_palette(42, kAccents, 3), std::nullopt);
  // Styles 0 and 1 use three greys and start over, so the fourth colour equals the first.
  EXPECT_EQ(chart_style_palette(1, kAccents, 4), (Palette{"#616161", "#B3B3B3", "#818181", "#616161"}));
  EXPECT_EQ(chart_style_palette(0, kAccents, 1), (Palette{"#616161"}));
  // Styles 3 to 8 stand for one accent each: 3 is the first, 8 the sixth.
  EXPECT_EQ(chart_style_palette(3, kAccents, 1), (Palette{"#4472C4"}));
  EXPECT_EQ(chart_style_palette(8, kAccents, 1), (Palette{"#70AD47"}));
  // Several colours run from dark to light around the plain accent: three use 60% shade, the
  // accent and 60% tint, and five add 80% steps in between.
  EXPECT_EQ(chart_style_palette(3, kAccents, 3),
            (Palette{shade("#4472C4", 60000, "shade"), "#4472C4", shade("#4472C4", 60000, "tint")}));
  EXPECT_EQ(chart_style_palette(7, kAccents, 5),
            (Palette{shade("#5B9BD5", 60000, "shade"), shade("#5B9BD5", 80000, "shade"), "#5B9BD5",
                     shade("#5B9BD5", 80000, "tint"), shade("#5B9BD5", 60000, "tint")}));
}

TEST(ChartPalette, StyleNumber) {
  EXPECT_EQ(chart_style_number(chart_space("", "", "", "<c:style val=\"3\"/>")), 3u);
  // The c14:style of 102 lies in another namespace, so the number comes from the c:style in the
  // fallback.
  std::string fallback =
      "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
      "<mc:Choice Requires=\"c14\"><c14:style xmlns:c14=\"http://schemas.microsoft.com/office/drawing/2007/8/2/chart\" val=\"102\"/></mc:Choice>"
      "<mc:Fallback><c:style val=\"2\"/></mc:Fallback></mc:AlternateContent>";
  EXPECT_EQ(chart_style_number(chart_space("", "", "", fallback)), 2u);
  EXPECT_EQ(chart_style_number(chart_space("", "", "", "<c:style val=\"-1\"/>")), std::nullopt);
  EXPECT_EQ(chart_style_number(chart_space("")), std::nullopt);
}

TEST(ChartPalette, CountFollowsVaryColours) {
  model::ChartView view;
  view.series.resize(2);
  view.series[0].values.resize(4);
  view.combo.resize(1);
  view.combo[0].series.resize(3);
  // One colour per series, extra layers included: 2 + 3 = 5. With varying colours the count
  // follows the first series' 4 points instead.
  EXPECT_EQ(chart_palette_count(view), 5u);
  view.varyColors = true;
  EXPECT_EQ(chart_palette_count(view), 4u);
}

// Moves the theme's elements, from the colour scheme on, directly under a themeOverride root. The
// namespaces argument is appended to the tag name as it is, so it must begin with a space.
std::string override_part(std::string_view start_tag_namespaces, std::string_view prefix = "a:") {
  std::string theme = testing::theme_xml("Override");
  size_t from = theme.find("<a:clrScheme");
  size_t to = theme.find("</a:themeElements>");
  std::string elements = theme.substr(from, to - from);
  std::string p(prefix);
  if (p != "a:") {
    // Re-spell the elements with the wanted prefix.
    std::string out;
    for (size_t i = 0; i < elements.size(); ++i) {
      // Each match skips one character less than its length, because the loop's own increment
      // covers the last. Near the end of the string, compare shortens its range, so it does not
      // read past it.
      if (elements.compare(i, 3, "<a:") == 0) {
        out += "<" + p;
        i += 2;
      } else if (elements.compare(i, 4, "</a:") == 0) {
        out += "</" + p;
        i += 3;
      } else {
        out += elements[i];
      }
    }
    elements = out;
  }
  return "<?xml version=\"1.0\"?><" + p + "themeOverride" + std::string(start_tag_namespaces) + ">" + elements + "</" + p +
         "themeOverride>";
}

TEST(ChartThemeOverride, FoundByNamespace) {
  const std::string a = " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";
  auto plain = read_theme_override(override_part(a));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->colors.accent1, "#4472C4");
  // Another prefix for the same namespace.
  auto other = read_theme_override(override_part(" xmlns:d=\"http://schemas.openxmlformats.org/drawingml/2006/main\"", "d:"));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->colors.accent6, "#70AD47");
  // The literal prefix bound to some other namespace is no override.
  EXPECT_FALSE(read_theme_override(override_part(" xmlns:a=\"urn:other\"")));
  // Text that ends early, or is no XML, gives none.
  std::string cut = override_part(a);
  EXPECT_FALSE(read_theme_override(cut.substr(0, cut.size() - 5)));
  // This text is well-formed, but the override is empty and so gives no theme either.
  EXPECT_FALSE(read_theme_override("<a:themeOverride" + a + "/>"));
}

TEST(ChartFidelityNotes, Kinds) {
  const std::string s = series("S", {"1"});
  using Notes = std::vector<std::string>;
  struct Case {
    std::string text;
    Notes notes;
  };
  // Notes are compared in order, user shapes before the chart's own. An explosion counts only with
  // a non-zero value, while c:smooth without a value counts as on. A scatter chart is smooth
  // through its style or through a series; an area chart ignores the flag.
  const Case cases[] = {
      {chart_space("<c:bar3DChart>" + s + "</c:bar3DChart>", "", "", "<c:userShapes r:id=\"rId2\"/>"),
       {"chart-user-shapes", "chart-3d-flat"}},
      {chart_space("<c:pieChart><c:ser><c:dPt><c:explosion val=\"0\"/></c:dPt><c:dPt><c:explosion val=\"25\"/></c:dPt></c:ser></c:pieChart>"),
       {"chart-exploded-slice"}},
      {chart_space("<c:pieChart><c:ser><c:explosion/></c:ser></c:pieChart>"), {}},
      {chart_space("<c:lineChart><c:ser><c:smooth val=\"0\"/></c:ser></c:lineChart>"), {}},
      {chart_space("<c:lineChart><c:ser><c:smooth val=\"0\"/></c:ser><c:ser><c:smooth/></c:ser></c:lineChart>"),
       {"chart-smooth-line"}},
      {chart_space("<c:scatterChart><c:scatterStyle val=\"smoothMarker\"/><c:ser><c:smooth val=\"0\"/></c:ser></c:scatterChart>"),
       {"chart-smooth-line"}},
      {chart_space("<c:scatterChart><c:scatterStyle val=\"lineMarker\"/><c:ser><c:smooth val=\"1\"/></c:ser></c:scatterChart>"),
       {"chart-smooth-line"}},
      {chart_space("<c:areaChart><c:ser><c:smooth val=\"1\"/></c:ser></c:areaChart>"), {}},
      {chart_space("<c:radarChart/>", "", "", "<c:userShapes/>"), {}},
      {"not xml", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(chart_fidelity_notes(c.text), c.notes) << c.text;
}

}  // namespace
}  // namespace slides::pptx
