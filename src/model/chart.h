// The typed reading of a chart frame that the model keeps beside the chart part.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/fill.h"

namespace slides::model {

enum class ChartKind { Column, Bar, Line, Pie, Doughnut, Area, Scatter };
inline constexpr std::array<std::string_view, 7> chart_kind_names{
    "column", "bar", "line", "pie", "doughnut", "area", "scatter"};

enum class ChartLegend { Left, Right, Top, Bottom };
inline constexpr std::array<std::string_view, 4> chart_legend_names{"left", "right", "top",
                                                                     "bottom"};

enum class ChartGrouping { Standard, Stacked, PercentStacked };
inline constexpr std::array<std::string_view, 3> chart_grouping_names{"standard", "stacked",
                                                                       "percentStacked"};

struct ChartSeries {
  std::optional<std::string> name;
  std::optional<std::string> color;
  std::vector<std::optional<double>> values;
  std::vector<std::optional<double>> x;
  std::vector<std::optional<std::string>> points;
  bool noLine = false;
  bool noMarkers = false;
  std::optional<std::string> symbol;
  std::optional<int64_t> markerSize;
  std::optional<int64_t> lineWidth;
  std::vector<std::optional<std::string>> words;
  bool operator==(const ChartSeries&) const = default;
};

struct ChartAxis {
  double min = 0.0;
  double max = 0.0;
  double unit = 0.0;
  std::optional<std::string> format;
  std::vector<std::string> ticks;
  bool deleted = false;
  bool noLine = false;
  bool operator==(const ChartAxis&) const = default;
};

// A manual layout in shares of the chart space.
struct ChartBox {
  double x = 0.0;
  double y = 0.0;
  std::optional<double> width;
  std::optional<double> height;
  bool edge = false;
  bool inner = false;
  bool operator==(const ChartBox&) const = default;
};

// Text properties of a part of the chart.
struct ChartText {
  std::optional<double> size;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<std::string> color;
  std::optional<ThemeColorRef> colorTheme;
  std::optional<std::string> family;
  bool operator==(const ChartText&) const = default;
};

// One further plot of a combination chart.
struct ChartLayer {
  ChartKind kind = ChartKind::Column;
  std::vector<ChartSeries> series;
  std::optional<ChartGrouping> grouping;
  int64_t gap = 150;
  std::optional<int64_t> overlap;
  bool labels = false;
  std::optional<ChartAxis> axis;
  bool operator==(const ChartLayer&) const = default;
};

struct ChartView {
  ChartKind kind = ChartKind::Column;
  std::vector<std::string> categories;
  std::vector<ChartSeries> series;
  std::optional<std::string> title;
  std::vector<std::optional<double>> titleSizes;
  std::optional<ChartLegend> legend;
  bool gridlines = false;
  bool labels = false;
  ChartAxis axis;
  int64_t gap = 150;
  std::optional<ChartGrouping> grouping;
  std::optional<int64_t> overlap;
  bool varyColors = false;
  int64_t firstSlice = 0;
  std::optional<int64_t> hole;
  std::optional<ChartAxis> xAxis;
  std::vector<std::string> palette;
  std::optional<int64_t> gridWidth;
  std::optional<std::string> gridColor;
  std::optional<std::string> axisColor;
  std::optional<ThemeColorRef> gridTheme;
  std::optional<ThemeColorRef> axisTheme;
  std::optional<std::string> plotFill;
  bool categoriesDeleted = false;
  // Keyed "plot", "legend", "title"; ordered by the byte order of the keys.
  std::map<std::string, ChartBox> layout;
  std::optional<std::string> labelFormat;
  std::optional<double> categoryRotation;
  // Keyed "chart", "title", "legend", "labels", "valAx", "catAx", "dateAx", "serAx".
  std::map<std::string, ChartText> text;
  std::vector<ChartLayer> combo;
  bool operator==(const ChartView&) const = default;
};

}  // namespace slides::model
