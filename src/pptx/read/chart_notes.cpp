// What a represented chart uses that the model draws differently.
#include "pptx/read/chart.h"

namespace slides::pptx {

namespace {

using opc::XmlNode;

bool ends_with(std::string_view text, std::string_view suffix) {
  // The size test has to come first: for a text shorter than the suffix the unsigned subtraction
  // would wrap and substr would throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The node itself, then its descendants.
XmlNode first_in_subtree(XmlNode node, std::string_view local_name, bool (*accept)(XmlNode)) {
  if (node.has_name(kChartNamespace, local_name) && accept(node)) return node;
  for (XmlNode d : node.descendants()) {
    if (d.has_name(kChartNamespace, local_name) && accept(d)) return d;
  }
  return {};
}

}  // namespace

// Text that does not parse gives an empty list, which a caller cannot tell from a chart with
// nothing to note.
std::vector<std::string> chart_fidelity_notes(std::string_view chart_text) {
  auto parsed = opc::parse_xml(chart_text);
  if (!parsed.ok()) return {};
  return chart_fidelity_notes(parsed.value());
}

std::vector<std::string> chart_fidelity_notes(const opc::XmlDocument& chart_document) {
  std::vector<std::string> notes;
  XmlNode root = chart_document.root_element();
  XmlNode plot_area = find_chart_child(find_chart_child(root, "chart"), "plotArea");
  std::optional<ChartGroup> main = find_chart_group(plot_area);
  if (!main) return notes;
  using model::ChartKind;

  if (find_chart_child(root, "userShapes")) notes.emplace_back("chart-user-shapes");
  // The kind cannot show this, because chart_group_kind maps bar3DChart and barChart to the same
  // kinds. The element name still differs.
  if (ends_with(main->node.local_name(), "3DChart")) notes.emplace_back("chart-3d-flat");
  if (main->kind == ChartKind::Pie || main->kind == ChartKind::Doughnut) {
    // The search covers the whole group, so an explosion set on a series or on a single point
    // counts. A val of "0" or no val at all does not.
    XmlNode exploded = first_in_subtree(main->node, "explosion", [](XmlNode e) {
      std::optional<std::string_view> v = e.attribute("val");
      return v && *v != "0";
    });
    if (exploded) notes.emplace_back("chart-exploded-slice");
  }
  if (main->kind == ChartKind::Line || main->kind == ChartKind::Scatter) {
    // Matching on the first six characters accepts smoothMarker as well as smooth.
    std::optional<std::string_view> style = find_chart_child(main->node, "scatterStyle").attribute("val");
    bool smooth = style && style->size() > 5 && style->substr(0, 6) == "smooth";
    if (!smooth) {
      // One smooth element that is on is enough. An element without val counts as on, so just
      // "false" and "0" turn it off.
      smooth = static_cast<bool>(first_in_subtree(main->node, "smooth", [](XmlNode e) {
        std::optional<std::string_view> v = e.attribute("val");
        return !v || !(*v == "false" || *v == "0");
      }));
    }
    if (smooth) notes.emplace_back("chart-smooth-line");
  }
  return notes;
}

}  // namespace slides::pptx
