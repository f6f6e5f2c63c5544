// Series of a chart group and the data caches, fills and outlines they carry.
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "opc/xml_lookup.h"
#include "pptx/read/chart.h"
#include "pptx/read/node_helpers.h"

namespace slides::pptx {

namespace {

using opc::XmlNode;

// The first element below the node (not the node itself), in document order,
// with that chart-namespace local name.
XmlNode find_chart_descendant(XmlNode node, std::string_view local_name) {
  for (XmlNode d : node.descendants()) {
    if (d.has_name(kChartNamespace, local_name)) return d;
  }
  return {};
}

std::optional<std::string_view> child_val(XmlNode node, std::string_view local_name) {
  return find_chart_child(node, local_name).attribute("val");
}

// Index texts: an optional "+" and digits, within the unsigned 64-bit range.
std::optional<uint64_t> parse_index(std::string_view text) { return parse_unsigned_u64(text); }

// The slots of a cache. The length is ptCount, but a length that no c:pt
// supports is not allocated: it is cut to the larger of the number of c:pt
// elements and the last index a c:pt fills (plus one), and never exceeds
// kMaxChartCachePoints. So gaps between present points stay, while a huge
// declared count over a handful of points costs nothing. Of the slots beyond
// the number of c:pt elements, a few per point come free (blanks between the
// points of real data); the rest come out of the allowance when one is given,
// and the cache ends early where it runs out.
template <class Slot, class Fill>
std::vector<Slot> read_cache(XmlNode cache, ChartSlotAllowance* allowance, Fill fill) {
  std::vector<Slot> out;
  std::optional<std::string_view> count_text = child_val(cache, "ptCount");
  std::optional<uint64_t> declared = count_text ? parse_index(*count_text) : std::nullopt;
  if (!declared || *declared == 0) return out;
  uint64_t limit = std::min<uint64_t>(*declared, kMaxChartCachePoints);
  uint64_t points = 0;
  uint64_t needed = 0;
  for (XmlNode pt : cache.element_children()) {
    if (!pt.has_name(kChartNamespace, "pt")) continue;
    ++points;
    std::optional<std::string_view> idx_text = pt.attribute("idx");
    std::optional<uint64_t> idx = idx_text ? parse_index(*idx_text) : std::nullopt;
    if (idx && *idx < limit && find_chart_child(pt, "v")) needed = std::max(needed, *idx + 1);
  }
  uint64_t size = std::min(limit, std::max(points, needed));
  if (allowance != nullptr && size > points) {
    const uint64_t spare = size - points;
    const uint64_t free = std::min(spare, points * kFreeSpareSlotsPerPoint);
    if (spare - free > allowance->spare_slots) {
      size = points + free + allowance->spare_slots;
      allowance->spare_slots = 0;
      allowance->cut = true;
    } else {
      allowance->spare_slots -= spare - free;
    }
  }
  out.resize(static_cast<size_t>(size));
  for (XmlNode pt : cache.element_children()) {
    if (!pt.has_name(kChartNamespace, "pt")) continue;
    std::optional<std::string_view> idx_text = pt.attribute("idx");
    std::optional<uint64_t> idx = idx_text ? parse_index(*idx_text) : std::nullopt;
    XmlNode v = find_chart_child(pt, "v");
    if (!idx || !v || *idx >= out.size()) continue;
    std::string text = opc::element_text(v).value_or(std::string());
    fill(out[static_cast<size_t>(*idx)], text);
  }
  return out;
}

}  // namespace

std::optional<double> parse_chart_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string_view body = text;
  if (body[0] == '+') body.remove_prefix(1);
  if (body.empty() || body[0] == '+') return std::nullopt;
  double value = 0.0;
  auto result = std::from_chars(body.data(), body.data() + body.size(), value);
  if (result.ptr != body.data() + body.size()) return std::nullopt;
  if (result.ec == std::errc::result_out_of_range) {
    // Out of range: the standard conversion gives infinity or zero with a sign.
    std::string copy(body);
    value = std::strtod(copy.c_str(), nullptr);
  } else if (result.ec != std::errc()) {
    return std::nullopt;
  }
  // An infinity or NaN (written out, or a number past the double range) is no
  // number a chart can draw, and the deck's JSON form has no way to carry it.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<std::optional<double>> read_number_cache(XmlNode node, ChartSlotAllowance* allowance) {
  XmlNode cache = find_chart_descendant(node, "numCache");
  if (!cache) return {};
  return read_cache<std::optional<double>>(
      cache, allowance,
      [](std::optional<double>& slot, const std::string& text) { slot = parse_chart_number(text); });
}

std::vector<std::string> read_text_cache(XmlNode node, ChartSlotAllowance* allowance) {
  XmlNode cache = find_chart_descendant(node, "strCache");
  if (!cache) cache = find_chart_descendant(node, "numCache");
  if (!cache) return {};
  return read_cache<std::string>(cache, allowance, [](std::string& slot, const std::string& text) { slot = text; });
}

std::vector<std::optional<double>> read_x_values(XmlNode series, ChartSlotAllowance* allowance) {
  XmlNode x = find_chart_child(series, "xVal");
  if (!x) return {};
  if (find_chart_descendant(x, "numCache")) return read_number_cache(x, allowance);
  size_t n = read_text_cache(x, allowance).size();
  std::vector<std::optional<double>> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.emplace_back(static_cast<double>(i + 1));
  return out;
}

std::optional<drawingml::Color> solid_fill_color(XmlNode node) {
  XmlNode fill = opc::find_child_by_name(node, "solidFill");
  if (!fill) return std::nullopt;
  return drawingml::read_child_color(fill);
}

std::optional<std::string> read_shape_fill_color(XmlNode node, const ChartColorOf& color_of) {
  std::optional<drawingml::Color> color = solid_fill_color(find_chart_child(node, "spPr"));
  if (!color) return std::nullopt;
  return color_of(*color);
}

std::optional<model::ThemeColorRef> read_shape_fill_theme(XmlNode node, const ChartThemeRefOf& theme_ref_of) {
  if (!theme_ref_of) return std::nullopt;
  std::optional<drawingml::Color> color = solid_fill_color(find_chart_child(node, "spPr"));
  if (!color) return std::nullopt;
  return theme_ref_of(*color);
}

bool outline_is_off(XmlNode node) {
  XmlNode ln = opc::find_child_by_name(find_chart_child(node, "spPr"), "ln");
  return static_cast<bool>(opc::find_child_by_name(ln, "noFill"));
}

std::optional<drawingml::Color> read_line_color(XmlNode node) {
  XmlNode ln = opc::find_child_by_name(find_chart_child(node, "spPr"), "ln");
  if (!ln) return std::nullopt;
  return solid_fill_color(ln);
}

std::optional<std::string> read_resolved_line_color(XmlNode node, const ChartColorOf& color_of) {
  std::optional<drawingml::Color> color = read_line_color(node);
  if (!color) return std::nullopt;
  return color_of(*color);
}

namespace {

// One value per point slot, each from the c:dPt with that idx (later ones
// win); empty when no slot has a value.
template <class T, class Read>
std::vector<std::optional<T>> read_point_slots(XmlNode series, size_t count, const Read& read) {
  std::vector<std::optional<T>> out(count);
  bool any = false;
  for (XmlNode dpt : series.element_children()) {
    if (!dpt.has_name(kChartNamespace, "dPt")) continue;
    std::optional<int64_t> idx = chart_int_value(dpt, "idx");
    if (!idx || *idx < 0 || static_cast<uint64_t>(*idx) >= count) continue;
    out[static_cast<size_t>(*idx)] = read(dpt);
  }
  for (const auto& slot : out) any = any || slot.has_value();
  if (!any) out.clear();
  return out;
}

}  // namespace

std::vector<std::optional<std::string>> read_point_colors(XmlNode series, size_t count,
                                                          const ChartColorOf& color_of) {
  return read_point_slots<std::string>(series, count,
                                       [&color_of](XmlNode dpt) { return read_shape_fill_color(dpt, color_of); });
}

std::vector<std::optional<model::ThemeColorRef>> read_point_themes(XmlNode series, size_t count,
                                                                   const ChartThemeRefOf& theme_ref_of) {
  return read_point_slots<model::ThemeColorRef>(
      series, count, [&theme_ref_of](XmlNode dpt) { return read_shape_fill_theme(dpt, theme_ref_of); });
}

namespace {

model::ChartSeries read_one_series(XmlNode ser, model::ChartKind kind, std::string_view scatter_style,
                                   XmlNode group, const ChartColorOf& color_of,
                                   const ChartThemeRefOf& theme_ref_of, ChartSlotAllowance* allowance) {
  using model::ChartKind;
  model::ChartSeries s;
  XmlNode values = find_chart_child(ser, kind == ChartKind::Scatter ? "yVal" : "val");
  if (values) s.values = read_number_cache(values, allowance);
  if (XmlNode tx = find_chart_child(ser, "tx")) {
    std::vector<std::string> texts = read_text_cache(tx, allowance);
    if (!texts.empty() && !texts.front().empty()) s.name = texts.front();
  }
  s.color = read_shape_fill_color(ser, color_of);
  if (s.color) s.provenance->colorTheme = read_shape_fill_theme(ser, theme_ref_of);
  if (kind == ChartKind::Pie || kind == ChartKind::Doughnut) {
    s.points = read_point_colors(ser, s.values.size(), color_of);
    if (!s.points.empty()) s.provenance->pointThemes = read_point_themes(ser, s.points.size(), theme_ref_of);
  }
  if (kind == ChartKind::Scatter) {
    s.x = read_x_values(ser, allowance);
    s.noLine = outline_is_off(ser) || scatter_style == "none" || scatter_style == "marker";
  }

  XmlNode marker = find_chart_child(ser, "marker");
  std::optional<std::string_view> symbol = child_val(marker, "symbol");
  if (kind == ChartKind::Scatter || kind == ChartKind::Line) {
    std::optional<bool> markers;
    if (symbol) markers = *symbol != "none";
    if (!markers && kind == ChartKind::Scatter) {
      markers = !(scatter_style == "line" || scatter_style == "smooth" || scatter_style == "none");
    }
    if (!markers) {
      XmlNode group_marker = find_chart_child(group, "marker");
      if (!group_marker) {
        markers = false;
      } else {
        std::optional<std::string_view> val = group_marker.attribute("val");
        markers = !val || !(*val == "false" || *val == "0");
      }
    }
    s.noMarkers = !*markers;
  }
  if (symbol && *symbol != "none" && *symbol != "auto") s.symbol = std::string(*symbol);
  s.markerSize = chart_int_value(marker, "size");
  XmlNode ln = opc::find_child_by_name(find_chart_child(ser, "spPr"), "ln");
  s.lineWidth = opc::i64_attribute(ln, "w");
  return s;
}

}  // namespace

std::vector<model::ChartSeries> read_chart_series_list(XmlNode group, model::ChartKind kind,
                                                       const ChartColorOf& color_of,
                                                       const ChartThemeRefOf& theme_ref_of,
                                                       ChartSlotAllowance* allowance) {
  std::string_view scatter_style = child_val(group, "scatterStyle").value_or("marker");
  std::vector<model::ChartSeries> out;
  for (XmlNode child : group.element_children()) {
    if (child.has_name(kChartNamespace, "ser")) {
      out.push_back(read_one_series(child, kind, scatter_style, group, color_of, theme_ref_of, allowance));
    }
  }
  return out;
}

}  // namespace slides::pptx
