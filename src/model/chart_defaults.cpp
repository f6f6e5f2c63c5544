/*
 * Builds a complete sample chart from a slide size, an id and a colour map. new_chart_element
 * assembles the frame, taking its place from new_chart_box and its content from
 * default_chart_view. Colours begin as theme references made by text_color_ref; the caller's
 * resolver turns them into strings, and the view keeps both forms. No state is held between calls.
 */
#include "model/chart_defaults.h"

#include <algorithm>
#include <iterator>

#include "model/chart_numbers.h"
#include "model/wide_math.h"
#include <utility>

namespace slides::model {

namespace {


// color may be none when ref did not resolve; the reference is stored all the same.
ChartText chart_text(double size, const ThemeColorRef& ref, const std::optional<std::string>& color) {
  ChartText t;
  t.size = size;
  t.bold = false;
  t.italic = false;
  t.color = color;
  t.colorTheme = ref;
  t.family = "+mn-lt";
  return t;
}

}  // namespace

std::string map_color_mapping_slot(const ColorMapping& map, std::string_view name) {
  if (name == "bg1") return map.bg1;
  if (name == "tx1") return map.tx1;
  if (name == "bg2") return map.bg2;
  if (name == "tx2") return map.tx2;
  return std::string(name);
}

ThemeColorRef text_color_ref(const ColorMapping& map, int64_t lumMod, int64_t lumOff) {
  return ThemeColorRef{map_color_mapping_slot(map, "tx1"), {{"lumMod", lumMod}, {"lumOff", lumOff}}, "tx1"};
}

Transform new_chart_box(int64_t slideWidth, int64_t slideHeight) {
  const Wide w = slideWidth;
  const Wide h = slideHeight;
  // Adding 3 before dividing by 6 rounds two thirds to the nearest whole number: a width of
  // 12192000 gives 8128000, and from that a height of 5418667 rather than 5418666.
  const Wide width = floor_div(4 * w + 3, 6);
  const Wide height = floor_div(4 * width + 3, 6);
  Transform t;
  t.width = static_cast<int64_t>(width);
  t.height = static_cast<int64_t>(height);
  t.x = static_cast<int64_t>(floor_div(w - width, 2));
  // The height follows from the slide's width alone, so on a very wide slide y is negative: 900 by
  // 100 gives a box of 600 by 400 at y -150.
  t.y = static_cast<int64_t>(floor_div(h - height, 2));
  t.rotation = 0.0;
  return t;
}

ChartAxis sample_value_axis(const std::vector<ChartSeries>& series) {
  ValueAxisSettings settings;
  settings.format = "General";
  settings.ticks = true;
  settings.noLine = true;
  return data_value_axis(ChartKind::Column, std::nullopt, series, settings);
}

ChartView default_chart_view(const ColorMapping& map, const ThemeColorResolver& resolve) {
  ChartView v;
  v.kind = ChartKind::Column;
  v.categories = {"Category 1", "Category 2", "Category 3", "Category 4"};
  // Each row is one series and each column one category, so 4.4 is Series 2 at Category 2.
  const double values[3][4] = {{4.3, 2.5, 3.5, 4.5}, {2.4, 4.4, 1.8, 2.8}, {2.0, 2.0, 3.0, 5.0}};
  for (int i = 0; i < 3; ++i) {
    ChartSeries s;
    s.name = "Series " + std::to_string(i + 1);
    s.values.assign(std::begin(values[i]), std::end(values[i]));
    v.series.push_back(std::move(s));
  }
  v.title = "Chart Title";
  v.legend = ChartLegend::Bottom;
  v.gridlines = true;
  v.labels = false;
  // Must come after the loop above, since the axis range is worked out from the series already in
  // the view.
  v.axis = sample_value_axis(v.series);
  v.gap = 219;
  v.overlap = -27;
  v.varyColors = false;
  v.firstSlice = 0;
  v.gridWidth = 9525;

  const ThemeColorRef lines = text_color_ref(map, 15000, 85000);
  // Resolved once and shared by gridlines and axis, so both start out in the same colour.
  const std::optional<std::string> lineColor = resolve(lines);
  v.gridColor = lineColor;
  v.axisColor = lineColor;
  v.gridTheme = lines;
  v.axisTheme = lines;

  const ThemeColorRef text = text_color_ref(map, 65000, 35000);
  const std::optional<std::string> textColor = resolve(text);
  v.text["title"] = chart_text(18.62, text, textColor);
  for (const char* key : {"legend", "valAx", "catAx"}) v.text[key] = chart_text(11.97, text, textColor);
  return v;
}

OpaqueElement new_chart_element(int64_t slideWidth, int64_t slideHeight, std::string id,
                                const ColorMapping& map, const ThemeColorResolver& resolve) {
  OpaqueElement e;
  e.id = std::move(id);
  e.transform = new_chart_box(slideWidth, slideHeight);
  e.part = OpaqueKind::Chart;
  e.flipH = false;
  e.flipV = false;
  e.chart = default_chart_view(map, resolve);
  return e;
}

}  // namespace slides::model
