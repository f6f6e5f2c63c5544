// Value axes of chart groups and the further layers of a combination chart.
#include <cmath>

#include "opc/xml_lookup.h"
#include "pptx/read/chart.h"

namespace slides::pptx {

namespace {

using model::ChartGrouping;
using model::ChartKind;
using opc::XmlNode;

// Relies on a missing child giving no attribute, so an absent element and an unreadable number
// both end as none.
std::optional<double> number_val(XmlNode node, std::string_view local_name) {
  std::optional<std::string_view> text = find_chart_child(node, local_name).attribute("val");
  return text ? parse_chart_number(*text) : std::nullopt;
}

// An axis id takes precedence over positions, and without either the first c:valAx is taken. There
// is no fallback between these: an id that matches no value axis gives an empty node, even if
// other value axes exist.
XmlNode find_value_axis(XmlNode plot_area, const std::vector<std::string_view>& positions,
                        const std::optional<std::string>& axis_id) {
  for (XmlNode ax : plot_area.element_children()) {
    if (!ax.has_name(kChartNamespace, "valAx")) continue;
    if (axis_id) {
      if (find_chart_child(ax, "axId").attribute("val") == std::optional<std::string_view>(*axis_id)) return ax;
      continue;
    }
    if (!positions.empty()) {
      std::optional<std::string_view> pos = find_chart_child(ax, "axPos").attribute("val");
      // The order of the axes in the plot area decides, not the order of the positions: with {"l",
      // "r"} and the right axis listed first, the right one is returned.
      for (std::string_view p : positions) {
        if (pos && *pos == p) return ax;
      }
      continue;
    }
    return ax;
  }
  return {};
}

}  // namespace

// A group lists the ids of all its axes without saying which is which, so each is looked up among
// the c:valAx elements. With ids 111 (a category axis) and 222 (a value axis) the result is "222".
std::optional<std::string> find_value_axis_id(XmlNode group, XmlNode plot_area) {
  for (XmlNode id : group.element_children()) {
    if (!id.has_name(kChartNamespace, "axId")) continue;
    std::optional<std::string_view> val = id.attribute("val");
    if (!val) continue;
    for (XmlNode ax : plot_area.element_children()) {
      if (!ax.has_name(kChartNamespace, "valAx")) continue;
      if (find_chart_child(ax, "axId").attribute("val") == val) return std::string(*val);
    }
  }
  return std::nullopt;
}

ValueAxisSettings read_value_axis_settings(XmlNode plot_area, const std::vector<std::string_view>& positions,
                                           const std::optional<std::string>& axis_id) {
  ValueAxisSettings settings;
  XmlNode ax = find_value_axis(plot_area, positions, axis_id);
  if (!ax) return settings;
  XmlNode scaling = find_chart_child(ax, "scaling");
  settings.min = number_val(scaling, "min");
  settings.max = number_val(scaling, "max");
  settings.unit = number_val(ax, "majorUnit");
  if (std::optional<std::string_view> code = find_chart_child(ax, "numFmt").attribute("formatCode")) {
    settings.format = std::string(*code);
  }
  if (XmlNode del = find_chart_child(ax, "delete")) {
    std::optional<std::string_view> val = del.attribute("val");
    // A c:delete without val counts as deleted; only "false" and "0" keep the axis.
    settings.deleted = !val || !(*val == "false" || *val == "0");
  }
  std::optional<std::string_view> tick_pos = find_chart_child(ax, "tickLblPos").attribute("val");
  // Needs the deleted flag settled above: a deleted axis shows no tick labels, whatever tickLblPos
  // says.
  settings.ticks = tick_pos && *tick_pos == "none" ? false : !settings.deleted;
  XmlNode ln = opc::find_child_by_name(find_chart_child(ax, "spPr"), "ln");
  for (XmlNode child : ln.element_children()) {
    if (child.local_name() == "noFill") settings.noLine = true;
  }
  return settings;
}

model::ChartAxis compute_value_axis(ChartKind kind, std::optional<ChartGrouping> grouping,
                                    const std::vector<model::ChartSeries>& series, XmlNode plot_area,
                                    const std::optional<std::string>& axis_id) {
  ValueAxisSettings settings;
  // Both axes of a scatter chart are c:valAx, so an id could pick the horizontal one; the vertical
  // axis is found by its position and axis_id is ignored. Pie and doughnut have no axes and pass
  // the settings on untouched.
  if (kind == ChartKind::Scatter) {
    settings = read_value_axis_settings(plot_area, {"l", "r"}, std::nullopt);
  } else if (kind != ChartKind::Pie && kind != ChartKind::Doughnut) {
    settings = read_value_axis_settings(plot_area, {}, axis_id);
  }
  return model::data_value_axis(kind, grouping, series, settings);
}

std::vector<model::ChartLayer> read_chart_layers(XmlNode plot_area, const ChartColorOf& color_of,
                                                 const ChartThemeRefOf& theme_ref_of,
                                                 const std::optional<std::string>& first_axis_id,
                                                 ChartSlotAllowance* allowance) {
  std::vector<model::ChartLayer> layers;
  bool first = true;
  for (XmlNode child : plot_area.element_children()) {
    std::optional<ChartKind> kind = chart_group_kind(child);
    if (!kind) continue;
    // The first recognised group is the main chart and is read elsewhere. It is skipped before the
    // kind filter below, so a leading pie group uses up this skip and a column group after it
    // still becomes a layer.
    if (first) {
      first = false;
      continue;
    }
    if (*kind != ChartKind::Column && *kind != ChartKind::Bar && *kind != ChartKind::Line &&
        *kind != ChartKind::Area) {
      continue;
    }
    model::ChartLayer layer;
    layer.kind = *kind;
    // The layers draw on the same allowance in document order, so an earlier layer with many blank
    // slots can leave less for later ones.
    layer.series = read_chart_series_list(child, *kind, color_of, theme_ref_of, allowance);
    if (*kind != ChartKind::Line) {
      std::optional<std::string_view> g = find_chart_child(child, "grouping").attribute("val");
      if (g && *g == "stacked") layer.grouping = ChartGrouping::Stacked;
      if (g && *g == "percentStacked") layer.grouping = ChartGrouping::PercentStacked;
    }
    std::optional<std::string> axis_id = find_value_axis_id(child, plot_area);
    // A layer gets an axis of its own only when it is plotted against a different one. If the main
    // group uses "222", a layer on "444" gets an axis and one on "222" leaves it unset. Grouping
    // and series must be filled in first, as the axis is computed from them.
    if (axis_id && axis_id != first_axis_id) {
      layer.axis = compute_value_axis(*kind, layer.grouping, layer.series, plot_area, axis_id);
    }
    // A missing gapWidth becomes 150, while a missing overlap stays unset.
    layer.gap = chart_int_value(child, "gapWidth").value_or(150);
    if (*kind == ChartKind::Column || *kind == ChartKind::Bar) layer.overlap = chart_int_value(child, "overlap");
    layer.labels = values_labelled(child);
    layers.push_back(std::move(layer));
  }
  return layers;
}

}  // namespace slides::pptx
