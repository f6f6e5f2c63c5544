// Chart part markup for the chart reader tests: a chart space built from the
// pieces a test changes, and series with number caches.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fixture.h"
#include "pptx/read/chart.h"

namespace slides::pptx::testing {

inline const std::string kChartNs =
    R"( xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart")"
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

// A c:chartSpace whose c:chart holds `chart_before` (title, autoTitleDeleted …),
// a c:plotArea with `plot`, and `chart_after` (legend …); `root` goes after c:chart.
inline std::string chart_space(std::string_view plot, std::string_view chart_before = "",
                               std::string_view chart_after = "", std::string_view root = "") {
  return "<c:chartSpace" + kChartNs + "><c:chart>" + std::string(chart_before) + "<c:plotArea>" + std::string(plot) +
         "</c:plotArea>" + std::string(chart_after) + "</c:chart>" + std::string(root) + "</c:chartSpace>";
}

// A number cache of the values in order (absent values leave their c:pt out).
inline std::string num_cache(const std::vector<std::optional<std::string>>& values) {
  std::string out = "<c:numRef><c:f>Sheet1!$B$2</c:f><c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"" +
                    std::to_string(values.size()) + "\"/>";
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i]) out += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + *values[i] + "</c:v></c:pt>";
  }
  return out + "</c:numCache></c:numRef>";
}

inline std::string str_cache(const std::vector<std::string>& texts) {
  std::string out = "<c:strRef><c:f>Sheet1!$A$2</c:f><c:strCache><c:ptCount val=\"" + std::to_string(texts.size()) + "\"/>";
  for (size_t i = 0; i < texts.size(); ++i) {
    out += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + texts[i] + "</c:v></c:pt>";
  }
  return out + "</c:strCache></c:strRef>";
}

// A c:ser with a name, values and `extra` markup after c:tx.
inline std::string series(std::string_view name, const std::vector<std::optional<std::string>>& values,
                          std::string_view extra = "", std::string_view values_element = "val") {
  std::string out = "<c:ser><c:idx val=\"0\"/><c:order val=\"0\"/>";
  if (!name.empty()) out += "<c:tx>" + str_cache({std::string(name)}) + "</c:tx>";
  out += std::string(extra);
  out += "<c:" + std::string(values_element) + ">" + num_cache(values) + "</c:" + std::string(values_element) + ">";
  return out + "</c:ser>";
}

inline std::string bar_group(std::string_view inner, std::string_view dir = "col") {
  return "<c:barChart><c:barDir val=\"" + std::string(dir) + "\"/>" + std::string(inner) + "</c:barChart>";
}

inline std::optional<std::string> plain_color_of(const drawingml::Color& color) {
  if (const auto* rgb = color.rgb()) return rgb->text;
  if (const auto* scheme = color.scheme()) return "#" + scheme->name;
  return std::nullopt;
}
inline std::optional<model::ThemeColorRef> plain_theme_ref_of(const drawingml::Color& color) {
  if (const auto* scheme = color.scheme()) return model::ThemeColorRef{scheme->name, {}, std::nullopt};
  return std::nullopt;
}

// A deck whose one slide shows each chart part in a graphic frame of its own
// ("Chart 2", "Chart 3" …, parts /ppt/charts/chart1.xml …), after `tree_before`.
inline DeckFixture chart_deck(const std::vector<std::string>& charts, std::string_view tree_before = "") {
  DeckFixture deck;
  std::string frames;
  std::vector<Rel> relationships;
  for (size_t i = 0; i < charts.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string id = std::to_string(i + 2);
    deck.parts["/ppt/charts/chart" + n + ".xml"] = charts[i];
    relationships.push_back({"rIdC" + n, "chart", "../charts/chart" + n + ".xml"});
    frames += R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=")" + id + R"(" name="Chart )" + id +
              R"("/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x="0" y="0"/>)"
              R"(<a:ext cx="4000000" cy="3000000"/></p:xfrm><a:graphic><a:graphicData )"
              R"(uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart )"
              R"(xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id="rIdC)" +
              n + R"("/></a:graphicData></a:graphic></p:graphicFrame>)";
  }
  deck.parts["/ppt/slides/slide1.xml"] = slide_xml(std::string(tree_before) + frames);
  deck.add_rels("/ppt/slides/_rels/slide1.xml.rels", relationships);
  return deck;
}

inline std::optional<model::ChartView> read_plain_chart(std::string_view text) {
  return read_chart(text, plain_color_of, plain_theme_ref_of);
}

}  // namespace slides::pptx::testing
