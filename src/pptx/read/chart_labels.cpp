// The texts of data labels, per series and point.
#include "opc/xml_lookup.h"
#include "pptx/read/chart.h"

namespace slides::pptx {

namespace {

using opc::XmlNode;

// Only the exact text "1" turns a flag on; a missing element or attribute leaves it off.
bool flag_on(XmlNode labels, std::string_view name) {
  return find_chart_child(labels, name).attribute("val") == std::optional<std::string_view>("1");
}

}  // namespace

// The result stays slot for slot with the values: a missing value gives none, not an empty text,
// so later points keep their index.
std::vector<std::optional<std::string>> chart_label_words(const std::vector<std::optional<double>>& values,
                                                          const std::optional<std::string>& format) {
  std::vector<std::optional<std::string>> words;
  words.reserve(values.size());
  for (const auto& v : values) {
    if (v) {
      words.emplace_back(format_chart_number(*v, format));
    } else {
      words.emplace_back();
    }
  }
  return words;
}

std::vector<std::optional<std::string>> pie_label_words(const model::ChartSeries& series, const PieLabelFlags& flags,
                                                        const std::vector<std::string>& categories,
                                                        const std::optional<std::string>& value_format,
                                                        const std::string& percent_format,
                                                        const std::string& separator) {
  double total = -0.0;
  for (const auto& v : series.values) {
    // Only positive values make up the whole. Values 30, none and 10 total 40, so with the format
    // "0%" the shares read 75% and 25%.
    if (v && *v > 0) total += *v;
  }
  std::string name = series.name.value_or(std::string());
  std::vector<std::optional<std::string>> words;
  words.reserve(series.values.size());
  for (size_t j = 0; j < series.values.size(); ++j) {
    const auto& v = series.values[j];
    if (!v) {
      words.emplace_back();
      continue;
    }
    std::vector<std::string> parts;
    if (flags.series_name) parts.push_back(name);
    if (flags.category_name) parts.push_back(j < categories.size() ? categories[j] : std::string());
    if (flags.value) parts.push_back(format_chart_number(*v, value_format));
    // The test on total avoids dividing by zero when no value is positive; the share is then 0.
    if (flags.percent) parts.push_back(format_chart_number(total > 0 ? *v / total : 0.0, percent_format));
    std::string word;
    bool first = true;
    for (const std::string& part : parts) {
      // Empty parts, such as a missing category name, are skipped so that no stray separator
      // appears. If nothing remains, the point still gets an empty text, unlike a point without a
      // value.
      if (part.empty()) continue;
      if (!first) word += separator;
      word += part;
      first = false;
    }
    words.emplace_back(std::move(word));
  }
  return words;
}

// Pairs series[k] with the k-th c:ser of the group, so the list must be in document order with no
// c:ser left out.
bool apply_pie_labels(XmlNode group, std::vector<model::ChartSeries>& series,
                      const std::vector<std::string>& categories, const std::optional<std::string>& group_format) {
  std::vector<XmlNode> ser_nodes;
  for (XmlNode child : group.element_children()) {
    if (child.has_name(kChartNamespace, "ser")) ser_nodes.push_back(child);
  }
  bool any = false;
  for (size_t k = 0; k < series.size(); ++k) {
    XmlNode labels = k < ser_nodes.size() ? find_chart_child(ser_nodes[k], "dLbls") : XmlNode();
    // The group's labels are used only when the series has no c:dLbls at all. The two are not
    // merged: a series element with every flag off leaves that series without words.
    if (!labels) labels = find_chart_child(group, "dLbls");
    if (!labels) continue;
    PieLabelFlags flags{flag_on(labels, "showSerName"), flag_on(labels, "showCatName"), flag_on(labels, "showVal"),
                        flag_on(labels, "showPercent")};
    if (!flags.any()) continue;
    std::optional<std::string> value_format;
    std::string percent_format = "0%";
    XmlNode fmt = find_chart_child(labels, "numFmt");
    std::optional<std::string_view> code = fmt.attribute("formatCode");
    // One format code serves either the value or the percentage, chosen by its percent sign:
    // "0.0%" replaces the percent format and leaves the value to group_format below. A format
    // linked to the source is ignored here.
    if (fmt && fmt.attribute("sourceLinked") != std::optional<std::string_view>("1") && code) {
      if (code->find('%') != std::string_view::npos) {
        percent_format = std::string(*code);
      } else {
        value_format = std::string(*code);
      }
    }
    if (!value_format && group_format && group_format->find('%') == std::string::npos) value_format = group_format;
    std::string separator = "\n";
    if (XmlNode sep = find_chart_child(labels, "separator")) {
      std::optional<std::string> text = opc::element_text(sep);
      // An empty separator element keeps the line break.
      if (text && !text->empty()) separator = *text;
    }
    series[k].words = pie_label_words(series[k], flags, categories, value_format, percent_format, separator);
    any = true;
  }
  return any;
}

}  // namespace slides::pptx
