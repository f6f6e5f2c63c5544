// The typed reading of a chart frame that the model keeps beside the chart part.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/box.h"
#include "model/describe.h"
#include "model/fill.h"
#include "model/provenance.h"
#include "model/record_members.h"

namespace slides::model {

// The order matters: describe(Tag<ChartKind>) lists the JSON names in the same order, from Column
// as "column" to Scatter as "scatter". A new kind needs its name at the same place in that list.
enum class ChartKind { Column, Bar, Line, Pie, Doughnut, Area, Scatter };

// Whether a chart part is written from a view of the kind alone: column and
// bar charts; other kinds are only copied.
constexpr bool chart_written_from_view(ChartKind kind) { return kind == ChartKind::Column || kind == ChartKind::Bar; }

enum class ChartLegend { Left, Right, Top, Bottom };

// Views and layers hold this as an optional, so a chart that states no grouping stays distinct
// from one that states Standard.
enum class ChartGrouping { Standard, Stacked, PercentStacked };

// The provenance of a chart series, set by the package reader and read by
// theme changes.
struct SeriesProvenance {
  // The theme colour the series colour was read from, and per point the
  // theme colour of that point's colour.
  std::optional<ThemeColorRef> colorTheme;
  // An inner none marks a point without a theme colour and keeps the later points at their own
  // index: with a reference for the third point only, the list is none, none, reference.
  std::vector<std::optional<ThemeColorRef>> pointThemes;
  bool operator==(const SeriesProvenance&) const = default;
};

// The per-point lists are separate vectors and nothing ties their lengths together. Check the size
// of each before using an index taken from another, since x, points and words may be empty while
// values is full.
struct ChartSeries {
  std::optional<std::string> name;
  std::optional<std::string> color;
  // A none entry is a missing value, which is not 0.0. It holds its place, so in 4.3, none, 3.5
  // the last number still belongs to index 2.
  std::vector<std::optional<double>> values;
  std::vector<std::optional<double>> x;
  std::vector<std::optional<std::string>> points;
  // A missing line is told by this flag and not by lineWidth, whose none only means that no width
  // is held.
  bool noLine = false;
  bool noMarkers = false;
  std::optional<std::string> symbol;
  std::optional<int64_t> markerSize;
  std::optional<int64_t> lineWidth;
  std::vector<std::optional<std::string>> words;
  Provenance<SeriesProvenance> provenance;
  bool operator==(const ChartSeries&) const = default;
};

// A default-built axis has min, max and unit all at 0.0, an empty range without a step. Fill them
// in before dividing by max - min or stepping by unit.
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
  // Optional separately from x and y, so a layout can fix the position and leave the width, the
  // height or both unstated.
  std::optional<double> width;
  std::optional<double> height;
  bool edge = false;
  bool inner = false;
  bool operator==(const ChartBox&) const = default;
};

// Text properties of a part of the chart.
struct ChartText {
  std::optional<double> size;
  // Three states: true, false and none for not stated. New charts set false outright, which ==
  // treats as different from none.
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<std::string> color;
  // The same colour as color, kept as a theme reference. When the text is given another colour,
  // set or clear both, or the two will disagree.
  std::optional<ThemeColorRef> colorTheme;
  std::optional<std::string> family;
  bool operator==(const ChartText&) const = default;
};

// One further plot of a combination chart.
struct ChartLayer {
  ChartKind kind = ChartKind::Column;
  std::vector<ChartSeries> series;
  std::optional<ChartGrouping> grouping;
  // describe repeats this 150 in or_default, and ChartView::gap does the same with its own. Change
  // a default in both places.
  int64_t gap = 150;
  std::optional<int64_t> overlap;
  bool labels = false;
  // None when the layer has no axis of its own, unlike ChartView::axis, which is a plain member
  // and so is present in every view.
  std::optional<ChartAxis> axis;
  bool operator==(const ChartLayer&) const = default;
};

// The provenance of a chart, set by the package reader and read by theme
// changes.
struct ChartProvenance {
  // The chart style number whose palette was drawn from the deck theme's
  // accents.
  std::optional<uint32_t> paletteStyle;
  bool operator==(const ChartProvenance&) const = default;
};

// The first plot lies directly in the view, in kind, series, gap and the like, and further plots
// lie in combo. Code that must reach every series has to walk series and then the series of each
// layer. A new member also needs a field in describe to appear in the JSON.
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
  // Signed, and none is not 0: a new chart gets -27.
  std::optional<int64_t> overlap;
  bool varyColors = false;
  int64_t firstSlice = 0;
  std::optional<int64_t> hole;
  std::optional<ChartAxis> xAxis;
  std::vector<std::string> palette;
  std::optional<int64_t> gridWidth;
  // Paired with gridTheme, as axisColor is with axisTheme: one is the resolved colour, the other
  // the reference it came from. default_chart_view fills both from one reference, and when that
  // does not resolve the colour is none while the reference remains.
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
  // Not among the fields that describe lists, and neither is the provenance of a series, so the
  // JSON of a view does not carry them.
  Provenance<ChartProvenance> provenance;
  SLIDES_RECORD_MEMBERS(ChartView)
};

// ---- JSON descriptions ------------------------------------------------------

inline auto describe(Tag<ChartKind>) {
  // Names are given by position, so they must follow the order of the enumerators exactly;
  // swapping two would silently exchange their meanings in the JSON.
  return enumeration<ChartKind>("ChartKind",
                                {"column", "bar", "line", "pie", "doughnut", "area", "scatter"});
}
inline auto describe(Tag<ChartLegend>) {
  return enumeration<ChartLegend>("ChartLegend", {"left", "right", "top", "bottom"});
}
inline auto describe(Tag<ChartGrouping>) {
  return enumeration<ChartGrouping>("ChartGrouping", {"standard", "stacked", "percentStacked"});
}
// values has no omit rule and is kept even when empty, while x, points and words vanish when they
// have no entries.
inline auto describe(Tag<ChartSeries>) {
  return record<ChartSeries>(
      "ChartSeries", field("name", &ChartSeries::name).omit_none(),
      field("color", &ChartSeries::color).omit_none(), field("values", &ChartSeries::values),
      field("x", &ChartSeries::x).omit_empty(), field("points", &ChartSeries::points).omit_empty(),
      field("noLine", &ChartSeries::noLine).omit_false(),
      field("noMarkers", &ChartSeries::noMarkers).omit_false(),
      field("symbol", &ChartSeries::symbol).omit_none(),
      field("markerSize", &ChartSeries::markerSize).omit_none(),
      field("lineWidth", &ChartSeries::lineWidth).omit_none(),
      field("words", &ChartSeries::words).omit_empty());
}
// min, max and unit are written even at 0.0, because zero is an ordinary bound: an axis from 0 to
// 6 must still show its min.
inline auto describe(Tag<ChartAxis>) {
  return record<ChartAxis>("ChartAxis", field("min", &ChartAxis::min), field("max", &ChartAxis::max),
                           field("unit", &ChartAxis::unit),
                           field("format", &ChartAxis::format).omit_none(),
                           field("ticks", &ChartAxis::ticks).omit_empty(),
                           field("deleted", &ChartAxis::deleted).omit_false(),
                           field("noLine", &ChartAxis::noLine).omit_false());
}
inline auto describe(Tag<ChartBox>) {
  return record<ChartBox>("ChartBox", field("x", &ChartBox::x), field("y", &ChartBox::y),
                          field("width", &ChartBox::width).omit_none(),
                          field("height", &ChartBox::height).omit_none(),
                          field("edge", &ChartBox::edge).omit_false(),
                          field("inner", &ChartBox::inner).omit_false());
}
// bold and italic use omit_none and not omit_false. An explicit false is therefore written, where
// omit_false would make it look the same as not stated.
inline auto describe(Tag<ChartText>) {
  return record<ChartText>("ChartText", field("size", &ChartText::size).omit_none(),
                           field("bold", &ChartText::bold).omit_none(),
                           field("italic", &ChartText::italic).omit_none(),
                           field("color", &ChartText::color).omit_none(),
                           field("colorTheme", &ChartText::colorTheme).omit_none(),
                           field("family", &ChartText::family).omit_none());
}
inline auto describe(Tag<ChartLayer>) {
  return record<ChartLayer>("ChartLayer", field("kind", &ChartLayer::kind),
                            field("series", &ChartLayer::series),
                            field("grouping", &ChartLayer::grouping).omit_none(),
                            field("gap", &ChartLayer::gap).or_default(150),
                            field("overlap", &ChartLayer::overlap).omit_none(),
                            field("labels", &ChartLayer::labels).omit_false(),
                            field("axis", &ChartLayer::axis).omit_none());
}
// Fields with an omit rule are dropped at their empty or default value, so a plain view stays
// short; kind, series and axis have none. The 0 given for firstSlice must match its initialiser.
inline auto describe(Tag<ChartView>) {
  return record<ChartView>(
      "ChartView", field("kind", &ChartView::kind),
      field("categories", &ChartView::categories).omit_empty(),
      field("series", &ChartView::series), field("title", &ChartView::title).omit_none(),
      field("titleSizes", &ChartView::titleSizes).omit_empty(),
      field("legend", &ChartView::legend).omit_none(),
      field("gridlines", &ChartView::gridlines).omit_false(),
      field("labels", &ChartView::labels).omit_false(), field("axis", &ChartView::axis),
      field("gap", &ChartView::gap).or_default(150),
      field("grouping", &ChartView::grouping).omit_none(),
      field("overlap", &ChartView::overlap).omit_none(),
      field("varyColors", &ChartView::varyColors).omit_false(),
      field("firstSlice", &ChartView::firstSlice).omit_if(0),
      field("hole", &ChartView::hole).omit_none(), field("xAxis", &ChartView::xAxis).omit_none(),
      field("palette", &ChartView::palette).omit_empty(),
      field("gridWidth", &ChartView::gridWidth).omit_none(),
      field("gridColor", &ChartView::gridColor).omit_none(),
      field("axisColor", &ChartView::axisColor).omit_none(),
      field("gridTheme", &ChartView::gridTheme).omit_none(),
      field("axisTheme", &ChartView::axisTheme).omit_none(),
      field("plotFill", &ChartView::plotFill).omit_none(),
      field("categoriesDeleted", &ChartView::categoriesDeleted).omit_false(),
      field("layout", &ChartView::layout).omit_empty(),
      field("labelFormat", &ChartView::labelFormat).omit_none(),
      field("categoryRotation", &ChartView::categoryRotation).omit_none(),
      field("text", &ChartView::text).omit_empty(), field("combo", &ChartView::combo).omit_empty());
}

}  // namespace slides::model
