// Text looks of chart parts, the number format of data labels and whether a
// group shows its values as labels.
#include <cctype>

#include "opc/xml_lookup.h"
#include "pptx/read/chart.h"

namespace slides::pptx {

namespace {

using opc::XmlNode;

// The node itself, then its descendants, in document order.
template <class Visit>
void visit_subtree(XmlNode node, Visit visit) {
  if (!node) return;
  // The visitor returns true to end the walk, so each search below takes the first match in
  // document order, and a match on the starting node keeps its descendants from being visited.
  if (visit(node)) return;
  for (XmlNode d : node.descendants()) {
    if (visit(d)) return;
  }
}

std::optional<bool> flag_attribute(XmlNode node, std::string_view name) {
  std::optional<std::string_view> v = node.attribute(name);
  if (!v) return std::nullopt;
  // A present attribute with other text gives false, not none, so an explicit "0" stays distinct
  // from a missing flag.
  return *v == "true" || *v == "1";
}

std::string uppercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool blank(std::string_view text) {
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool spells_general(std::string_view text) {
  if (text.size() != 7) return false;
  static constexpr std::string_view kGeneral = "general";
  for (size_t i = 0; i < 7; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != kGeneral[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<model::ChartText> read_chart_text(XmlNode node, const ChartColorOf& color_of,
                                                const ChartThemeRefOf& theme_ref_of) {
  std::optional<model::ChartText> found;
  visit_subtree(node, [&](XmlNode e) {
    if (!e.is_element() || (e.local_name() != "rPr" && e.local_name() != "defRPr")) return false;
    model::ChartText t;
    if (std::optional<std::string_view> sz = e.attribute("sz")) {
      // The attribute counts in hundredths, so sz="1800" gives 18.0; text that does not parse
      // leaves the size unset.
      if (std::optional<double> v = parse_chart_number(*sz)) t.size = *v / 100.0;
    }
    t.bold = flag_attribute(e, "b");
    t.italic = flag_attribute(e, "i");
    if (std::optional<drawingml::Color> color = solid_fill_color(e)) {
      if (std::optional<std::string> hex = color_of(*color)) t.color = uppercase(*hex);
      t.colorTheme = theme_ref_of(*color);
    }
    if (std::optional<std::string_view> face = opc::find_child_by_name(e, "latin").attribute("typeface")) {
      if (!face->empty()) t.family = std::string(*face);
    }
    // Properties that yield nothing do not end the search: an empty defRPr is passed over and a
    // later rPr can still supply the look. Looks of two elements are not merged.
    if (!t.size && !t.bold && !t.italic && !t.color && !t.colorTheme && !t.family) return false;
    found = std::move(t);
    return true;
  });
  return found;
}

std::optional<std::string> read_label_format(XmlNode node) {
  std::optional<std::string> candidate;
  visit_subtree(node, [&](XmlNode e) {
    if (!e.has_name(kChartNamespace, "dLbls")) return false;
    XmlNode fmt = find_chart_child(e, "numFmt");
    if (!fmt) return false;
    if (fmt.attribute("sourceLinked") == std::optional<std::string_view>("1")) return false;
    // The first numFmt that is not source-linked settles the search even when it has no
    // formatCode; the candidate then stays empty and the fallback below runs.
    if (std::optional<std::string_view> code = fmt.attribute("formatCode")) candidate = std::string(*code);
    return true;
  });
  if (!candidate) {
    visit_subtree(node, [&](XmlNode e) {
      if (!e.has_name(kChartNamespace, "formatCode")) return false;
      candidate = opc::element_text(e);
      return true;
    });
  }
  // A label format of "General" gives none without trying the fallback, because the fallback runs
  // only when no candidate was found.
  if (!candidate || blank(*candidate) || spells_general(*candidate)) return std::nullopt;
  return candidate;
}

bool values_labelled(XmlNode node) {
  bool on = false;
  visit_subtree(node, [&](XmlNode e) {
    if (!e.has_name(kChartNamespace, "dLbls")) return false;
    on = find_chart_child(e, "showVal").attribute("val") == std::optional<std::string_view>("1");
    // Returning the flag itself lets the walk go on past label blocks that do not show values, so
    // one with val="1" is enough.
    return on;
  });
  return on;
}

}  // namespace slides::pptx
