// The chart space and plot area: the main chart group, its kind, and the view
// fields that the chart as a whole decides.
#include <cctype>
#include <cmath>

#include "opc/xml_lookup.h"
#include "pptx/read/chart.h"

namespace slides::pptx {

namespace {

using model::ChartKind;
using opc::XmlNode;

bool is_kind(ChartKind kind, std::initializer_list<ChartKind> kinds) {
  for (ChartKind k : kinds) {
    if (k == kind) return true;
  }
  return false;
}

std::optional<std::string_view> val_of(XmlNode node) { return node.attribute("val"); }

// Whether the text holds a character that is not white space. Multi-byte
// UTF-8 sequences are checked for the Unicode spaces that need them.
bool has_visible_character(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (!(c == ' ' || (c >= 0x09 && c <= 0x0D))) return true;
      ++i;
      continue;
    }
    // The lead byte gives the sequence length, for example 3 for 0xE2. substr clips at the end of
    // the text, so a sequence cut short there matches no entry and counts as visible.
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    std::string_view seq = text.substr(i, len);
    static constexpr std::string_view kSpaces[] = {
        "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",
        "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89",
        "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    bool space = false;
    for (std::string_view s : kSpaces) space = space || seq == s;
    if (!space) return true;
    i += len;
  }
  return false;
}

// Paragraphs of the title subtree (the title element included).
template <class Visit>
void each_in_subtree(XmlNode node, Visit visit) {
  if (!node) return;
  visit(node);
  for (XmlNode d : node.descendants()) visit(d);
}

// Joins the text of the t elements in document order with nothing between them, so a word split
// over two runs comes out whole. The namespace is not compared.
std::string paragraph_text(XmlNode p) {
  std::string text;
  for (XmlNode d : p.descendants()) {
    if (d.is_element() && d.local_name() == "t") text += opc::element_text(d).value_or(std::string());
  }
  return text;
}

// Searches the paragraph's subtree backwards, so the last run or default properties with a
// readable sz win. Sizes are in hundredths of a point: "1400" gives 14.
std::optional<double> paragraph_size(XmlNode p) {
  uint32_t begin = p.index() + 1;
  // The counter stays one above the node it looks at, so the unsigned value never has to pass
  // below begin, and a paragraph without descendants skips the loop.
  for (uint32_t i = p.descendants_end(); i > begin; --i) {
    XmlNode d = p.at(i - 1);
    if (!d.is_element() || (d.local_name() != "rPr" && d.local_name() != "defRPr")) continue;
    std::optional<std::string_view> sz = d.attribute("sz");
    if (!sz) continue;
    if (std::optional<double> v = parse_chart_number(*sz)) return *v / 100.0;
  }
  return std::nullopt;
}

// A box needs both x and y; without either one there is no box. Width and height stay optional, so
// a layout that just moves an element is still kept.
std::optional<model::ChartBox> read_box(XmlNode element) {
  XmlNode manual = find_chart_child(find_chart_child(element, "layout"), "manualLayout");
  if (!manual) return std::nullopt;
  auto number = [&](std::string_view name) -> std::optional<double> {
    std::optional<std::string_view> v = val_of(find_chart_child(manual, name));
    return v ? parse_chart_number(*v) : std::nullopt;
  };
  std::optional<double> x = number("x");
  std::optional<double> y = number("y");
  if (!x || !y) return std::nullopt;
  model::ChartBox box;
  box.x = *x;
  box.y = *y;
  box.width = number("w");
  box.height = number("h");
  // A missing xMode or layoutTarget is an empty optional, which compares unequal to the literal
  // and leaves the flag false.
  box.edge = val_of(find_chart_child(manual, "xMode")) == std::optional<std::string_view>("edge");
  box.inner = val_of(find_chart_child(manual, "layoutTarget")) == std::optional<std::string_view>("inner");
  return box;
}

bool is_category_axis(XmlNode node) {
  return node.has_name(kChartNamespace, "catAx") || node.has_name(kChartNamespace, "dateAx");
}
bool is_cat_or_val_axis(XmlNode node) {
  return node.has_name(kChartNamespace, "catAx") || node.has_name(kChartNamespace, "valAx");
}

}  // namespace

XmlNode find_chart_child(XmlNode node, std::string_view local_name) {
  return opc::find_child(node, kChartNamespace, local_name);
}

std::optional<int64_t> chart_int_value(XmlNode node, std::string_view local_name) {
  return opc::i64_attribute(find_chart_child(node, local_name), "val");
}

// Decides by local name alone. 3-D variants share the kind of their flat form, and a bar chart is
// Column unless barDir says "bar", so a missing barDir means Column. Names outside this list, such
// as radarChart, give no kind.
std::optional<ChartKind> chart_group_kind(XmlNode node) {
  if (!node.is_element()) return std::nullopt;
  std::string_view name = node.local_name();
  if (name == "barChart" || name == "bar3DChart") {
    return val_of(find_chart_child(node, "barDir")) == std::optional<std::string_view>("bar") ? ChartKind::Bar
                                                                                            : ChartKind::Column;
  }
  if (name == "lineChart" || name == "line3DChart") return ChartKind::Line;
  if (name == "pieChart" || name == "pie3DChart") return ChartKind::Pie;
  if (name == "doughnutChart") return ChartKind::Doughnut;
  if (name == "areaChart" || name == "area3DChart") return ChartKind::Area;
  if (name == "scatterChart") return ChartKind::Scatter;
  return std::nullopt;
}

// The first child with a known kind is the main group. Children without one are passed over, so a
// radarChart followed by a lineChart gives the line chart.
std::optional<ChartGroup> find_chart_group(XmlNode plot_area) {
  for (XmlNode child : plot_area.element_children()) {
    if (std::optional<ChartKind> kind = chart_group_kind(child)) return ChartGroup{child, *kind};
  }
  return std::nullopt;
}

// Takes the first plot-area child whose name ends in "Chart", whether or not chart_group_kind
// knows it: radarChart gives "radar" and bar3DChart gives "bar3D". The result is a string of its
// own because the parsed document ends with this call.
std::optional<std::string> opaque_chart_kind_text(std::string_view chart_text) {
  auto parsed = opc::parse_xml(chart_text);
  if (!parsed.ok()) return std::nullopt;
  XmlNode plot_area = find_chart_child(find_chart_child(parsed.value().root_element(), "chart"), "plotArea");
  for (XmlNode child : plot_area.element_children()) {
    std::string_view name = child.local_name();
    if (name.size() >= 5 && name.ends_with("Chart")) return std::string(name.substr(0, name.size() - 5));
  }
  return std::nullopt;
}

std::optional<model::ChartView> read_chart(std::string_view chart_text, const ChartColorOf& color_of,
                                           const ChartThemeRefOf& theme_ref_of, ChartSlotAllowance* allowance) {
  auto parsed = opc::parse_xml(chart_text);
  if (!parsed.ok()) return std::nullopt;
  return read_chart(parsed.value(), color_of, theme_ref_of, allowance);
}

// Builds the view in dependent steps: series come first, then layers and categories, then labels
// and axis ranges computed from them. A missing plot area, no known group or a group without
// series gives no view at all.
std::optional<model::ChartView> read_chart(const opc::XmlDocument& chart_document, const ChartColorOf& color_of,
                                           const ChartThemeRefOf& theme_ref_of, ChartSlotAllowance* allowance) {
  // Without a caller's allowance the chart gets one of its own. Either way the series, layers and
  // categories draw on the same one in that order, so the earlier reads are served first.
  ChartSlotAllowance own;
  if (allowance == nullptr) allowance = &own;
  XmlNode root = chart_document.root_element();
  XmlNode chart = find_chart_child(root, "chart");
  XmlNode plot_area = find_chart_child(chart, "plotArea");
  if (!plot_area) return std::nullopt;
  std::optional<ChartGroup> main = find_chart_group(plot_area);
  if (!main) return std::nullopt;
  XmlNode group = main->node;
  ChartKind kind = main->kind;

  model::ChartView view;
  view.kind = kind;
  view.series = read_chart_series_list(group, kind, color_of, theme_ref_of, allowance);
  if (view.series.empty()) return std::nullopt;
  // The same axis id goes to the layer reader and to compute_value_axis, so both work against one
  // primary axis.
  std::optional<std::string> axis_id = find_value_axis_id(group, plot_area);
  if (is_kind(kind, {ChartKind::Column, ChartKind::Bar, ChartKind::Line, ChartKind::Area})) {
    view.combo = read_chart_layers(plot_area, color_of, theme_ref_of, axis_id, allowance);
  }

  // Categories come from the first series of the main group; those of later series are not
  // consulted.
  if (XmlNode cat = find_chart_child(find_chart_child(group, "ser"), "cat")) view.categories = read_text_cache(cat, allowance);

  XmlNode title = find_chart_child(chart, "title");
  std::optional<std::string> default_title;
  // A lone series lends its name as the title when the title element is absent or has no tx,
  // unless autoTitleDeleted is "1". It is used further down if the title turns out to have no
  // visible text.
  if (view.series.size() == 1 && (!title || !find_chart_child(title, "tx")) &&
      val_of(find_chart_child(chart, "autoTitleDeleted")) != std::optional<std::string_view>("1")) {
    default_title = view.series.front().name;
  }

  std::optional<model::ChartGrouping> grouping;
  if (is_kind(kind, {ChartKind::Column, ChartKind::Bar, ChartKind::Area})) {
    // Other values, such as "clustered" or "standard", leave the grouping empty.
    std::optional<std::string_view> g = val_of(find_chart_child(group, "grouping"));
    if (g == std::optional<std::string_view>("percentStacked")) grouping = model::ChartGrouping::PercentStacked;
    if (g == std::optional<std::string_view>("stacked")) grouping = model::ChartGrouping::Stacked;
  }
  view.grouping = grouping;

  std::optional<std::string> label_format = read_label_format(group);
  if (kind == ChartKind::Pie || kind == ChartKind::Doughnut) {
    // Pie labels are built from the series and categories together, so both have to be read before
    // this point.
    view.labels = apply_pie_labels(group, view.series, view.categories, label_format);
  } else {
    view.labels = values_labelled(group);
    if (view.labels) {
      for (auto& s : view.series) s.words = chart_label_words(s.values, label_format);
    }
  }
  // Layers with labels are formatted with the main group's label format, even when the main group
  // itself shows no labels.
  for (auto& layer : view.combo) {
    if (!layer.labels) continue;
    for (auto& s : layer.series) s.words = chart_label_words(s.values, label_format);
  }

  // The primary axis has to cover the main series and the layers that share it. A layer with an
  // axis of its own is left out, or its values would stretch the primary range.
  std::vector<model::ChartSeries> primary = view.series;
  for (const auto& layer : view.combo) {
    if (!layer.axis) primary.insert(primary.end(), layer.series.begin(), layer.series.end());
  }
  view.axis = compute_value_axis(kind, grouping, primary, plot_area, axis_id);

  // The first text that can be read takes the key. A node that yields nothing leaves the key free,
  // so a later axis or label block can still fill it.
  auto add_text = [&](const std::string& key, XmlNode node) {
    if (!node || view.text.count(key)) return;
    if (std::optional<model::ChartText> t = read_chart_text(node, color_of, theme_ref_of)) view.text[key] = *t;
  };
  add_text("chart", find_chart_child(root, "txPr"));
  add_text("title", title);
  add_text("legend", find_chart_child(find_chart_child(chart, "legend"), "txPr"));
  for (std::string_view axis_name : {"valAx", "catAx", "dateAx", "serAx"}) {
    for (XmlNode child : plot_area.element_children()) {
      if (child.has_name(kChartNamespace, axis_name)) add_text(std::string(axis_name), find_chart_child(child, "txPr"));
    }
  }
  for (XmlNode d : plot_area.descendants()) {
    if (d.has_name(kChartNamespace, "dLbls")) add_text("labels", find_chart_child(d, "txPr"));
  }

  XmlNode legend = find_chart_child(chart, "legend");
  for (auto [key, element] : {std::pair<const char*, XmlNode>{"plot", plot_area}, {"legend", legend}, {"title", title}}) {
    if (!element) continue;
    if (std::optional<model::ChartBox> box = read_box(element)) view.layout[key] = *box;
  }

  // Width, colour and theme reference are looked up in separate passes, so they may come from the
  // gridlines of different axes when the first ones lack a value.
  for (XmlNode child : plot_area.element_children()) {
    XmlNode ln = opc::find_child_by_name(find_chart_child(find_chart_child(child, "majorGridlines"), "spPr"), "ln");
    if (std::optional<int64_t> w = opc::i64_attribute(ln, "w")) {
      view.gridWidth = *w;
      break;
    }
  }
  for (XmlNode child : plot_area.element_children()) {
    XmlNode grid = find_chart_child(child, "majorGridlines");
    if (!grid) continue;
    // A colour that does not resolve does not end the search; the next axis is tried.
    if (std::optional<std::string> c = read_resolved_line_color(grid, color_of)) {
      view.gridColor = *c;
      break;
    }
  }
  for (XmlNode child : plot_area.element_children()) {
    if (!is_cat_or_val_axis(child)) continue;
    if (std::optional<std::string> c = read_resolved_line_color(child, color_of)) {
      view.axisColor = *c;
      break;
    }
  }
  // This pass stops at the first gridlines with a line colour, whatever theme_ref_of returns for
  // it, unlike the resolved-colour pass above.
  for (XmlNode child : plot_area.element_children()) {
    std::optional<drawingml::Color> c = read_line_color(find_chart_child(child, "majorGridlines"));
    if (!c) continue;
    view.gridTheme = theme_ref_of(*c);
    break;
  }
  for (XmlNode child : plot_area.element_children()) {
    if (!is_cat_or_val_axis(child)) continue;
    std::optional<drawingml::Color> c = read_line_color(child);
    if (!c) continue;
    view.axisTheme = theme_ref_of(*c);
    break;
  }
  view.plotFill = read_shape_fill_color(plot_area, color_of);
  for (XmlNode child : plot_area.element_children()) {
    if (!is_category_axis(child)) continue;
    XmlNode del = find_chart_child(child, "delete");
    if (!del) continue;
    std::optional<std::string_view> v = val_of(del);
    // A delete element without val means deleted. One deleted category axis sets the flag, and a
    // later visible one does not clear it.
    if (!v || !(*v == "false" || *v == "0")) view.categoriesDeleted = true;
  }
  view.palette.clear();

  if (kind == ChartKind::Scatter) {
    bool any = false;
    double lo = 0.0;
    double hi = 0.0;
    for (const auto& s : view.series) {
      for (const auto& x : s.x) {
        if (!x || std::isnan(*x)) continue;
        // The first usable x seeds both ends, so the zeros above do not pull the range down: 5 and
        // 9 give 5 to 9, not 0 to 9. Without a usable x the range stays 0 to 0.
        lo = any ? std::min(lo, *x) : *x;
        hi = any ? std::max(hi, *x) : *x;
        any = true;
      }
    }
    // The x axis of a scatter chart is a value axis too, so it is picked by its position at the
    // bottom or top and marked horizontal before the range is computed.
    ValueAxisSettings settings = read_value_axis_settings(plot_area, {"b", "t"}, std::nullopt);
    settings.horizontal = true;
    view.xAxis = auto_axis_range(lo, hi, settings);
  }

  bool any_size = false;
  std::vector<std::optional<double>> sizes;
  std::vector<std::string> title_lines;
  // Each paragraph with text adds one line and one size, keeping the two lists in step. If two
  // lines are found and just the second has sz "1800", the sizes are an empty slot and 18. Empty
  // paragraphs add to neither.
  each_in_subtree(title, [&](XmlNode node) {
    if (!node.is_element() || node.local_name() != "p") return;
    std::string text = paragraph_text(node);
    if (text.empty()) return;
    title_lines.push_back(text);
    std::optional<double> size = paragraph_size(node);
    any_size = any_size || size.has_value();
    sizes.push_back(size);
  });
  // Sizes are stored if at least one line has one; otherwise the field keeps its default.
  if (any_size) view.titleSizes = std::move(sizes);
  std::string joined;
  for (size_t i = 0; i < title_lines.size(); ++i) {
    if (i) joined += '\n';
    joined += title_lines[i];
  }
  // A title made up of white space counts as none and gives way to the default title, which may
  // itself be empty.
  view.title = has_visible_character(joined) ? std::optional<std::string>(joined) : default_title;

  if (legend) {
    // Right is the starting value, so a missing legendPos, "r" or a two-letter position such as
    // "tr" ends up there.
    view.legend = model::ChartLegend::Right;
    std::optional<std::string_view> pos = val_of(find_chart_child(legend, "legendPos"));
    if (pos && pos->size() == 1) {
      if (*pos == "l") view.legend = model::ChartLegend::Left;
      if (*pos == "t") view.legend = model::ChartLegend::Top;
      if (*pos == "b") view.legend = model::ChartLegend::Bottom;
    }
  }
  if (kind != ChartKind::Pie && kind != ChartKind::Doughnut) {
    for (XmlNode child : plot_area.element_children()) {
      if (find_chart_child(child, "majorGridlines")) view.gridlines = true;
    }
  }
  // Stored for the main group's labels alone; the words of labelled layers were already formatted
  // above.
  if (view.labels) view.labelFormat = label_format;

  // The first category axis decides, even if it has no rotation. Angles are in 60000ths of a
  // degree: "-2700000" gives -45.
  for (XmlNode child : plot_area.element_children()) {
    if (!is_category_axis(child)) continue;
    XmlNode body = opc::find_child_by_name(find_chart_child(child, "txPr"), "bodyPr");
    std::optional<std::string_view> rot = body.attribute("rot");
    std::optional<double> degrees = rot ? parse_chart_number(*rot) : std::nullopt;
    if (degrees) view.categoryRotation = *degrees / 60000.0;
    break;
  }

  view.gap = chart_int_value(group, "gapWidth").value_or(150);
  // Overlap stays empty when the file gives none, whereas the gap above falls back to 150.
  if (kind == ChartKind::Column || kind == ChartKind::Bar) view.overlap = chart_int_value(group, "overlap");
  // Without the element the view keeps its default. An element without val turns varied colours
  // on.
  if (XmlNode vary = find_chart_child(group, "varyColors")) {
    std::optional<std::string_view> v = val_of(vary);
    view.varyColors = !(v && (*v == "false" || *v == "0"));
  }
  if (kind == ChartKind::Pie || kind == ChartKind::Doughnut) {
    // A 3-D pie keeps its start angle in the chart's view3D element, outside the group; flat pies
    // and doughnuts keep it in the group itself.
    if (group.local_name().ends_with("3DChart")) {
      view.firstSlice = chart_int_value(find_chart_child(chart, "view3D"), "rotY").value_or(0);
    } else {
      view.firstSlice = chart_int_value(group, "firstSliceAng").value_or(0);
    }
  }
  if (kind == ChartKind::Doughnut) view.hole = chart_int_value(group, "holeSize").value_or(10);
  return view;
}

}  // namespace slides::pptx
