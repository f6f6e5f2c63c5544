// Series colours that a chart style or a theme override gives, and the theme
// carried by a chart's theme-override part.
#include <cmath>
#include <map>

#include "opc/xml_lookup.h"
#include "pptx/read/chart.h"
#include "pptx/read/node_helpers.h"

namespace slides::pptx {

namespace {

using opc::XmlNode;

// These three replacements are enough for a value written between double quotes, as below; an
// apostrophe or ">" may stand there unescaped.
std::string escape_attribute(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A prefix for the wrapper elements that no declaration in scope uses.
std::string free_prefix(const std::map<std::string, std::string, std::less<>>& declared) {
  // With "ovr" and "ovr_" both declared the result is "ovr__". The loop ends because the map is
  // finite and each round makes a longer name.
  std::string prefix = "ovr";
  while (declared.count(prefix)) prefix += "_";
  return prefix;
}

}  // namespace

// Rebuilds the override's content as a small theme document, with a theme element around a
// themeElements element, so that parse_theme can read it like an ordinary theme.
std::optional<drawingml::ParsedTheme> read_theme_override(std::string_view override_text) {
  auto parsed = opc::parse_xml(override_text);
  if (!parsed.ok()) return std::nullopt;
  const opc::XmlDocument& doc = parsed.value();
  XmlNode found;
  for (XmlNode node : doc.root().descendants()) {
    if (node.has_name(opc::ns::kDrawingML, "themeOverride")) {
      found = node;
      break;
    }
  }
  // A self-closing element has no end tag, so there is no content range to cut out below.
  if (!found || found.is_self_closing()) return std::nullopt;

  // The content keeps its prefixes, so every declaration in scope at the
  // override element goes onto the wrapper (the nearest one of each prefix).
  std::map<std::string, std::string, std::less<>> declared;
  // The walk goes from the override element outwards, and emplace keeps an entry that is already
  // there. That is what makes the nearest declaration win; walking inwards or overwriting would
  // bind a redeclared prefix to the outer URI.
  for (XmlNode e = found; e.is_element(); e = e.parent()) {
    for (const opc::XmlNamespaceDecl& decl : e.namespace_declarations()) {
      declared.emplace(std::string(decl.prefix), std::string(decl.uri));
    }
  }
  std::string prefix = free_prefix(declared);
  std::string text = "<" + prefix + ":theme xmlns:" + prefix + "=\"" + std::string(opc::ns::kDrawingML) + "\"";
  for (const auto& [p, uri] : declared) {
    // The empty prefix stands for the default namespace, which is written as xmlns without a
    // colon.
    text += p.empty() ? std::string(" xmlns=\"") : " xmlns:" + p + "=\"";
    text += escape_attribute(uri) + "\"";
  }
  text += "><" + prefix + ":themeElements>";
  // The offsets come from the parsed document but index the raw text, so this has to be the same
  // string that was parsed above.
  text += override_text.substr(found.open_end(), found.close_start() - found.open_end());
  text += "</" + prefix + ":themeElements></" + prefix + ":theme>";
  auto theme = drawingml::parse_theme(text);
  if (!theme.ok()) return std::nullopt;
  return std::move(theme).value();
}

std::optional<uint32_t> chart_style_number(std::string_view chart_text) {
  auto parsed = opc::parse_xml(chart_text);
  if (!parsed.ok()) return std::nullopt;
  return chart_style_number(parsed.value());
}

// The first style element in document order decides. If its val is missing or is not a number, the
// result is empty and later style elements are not tried.
std::optional<uint32_t> chart_style_number(const opc::XmlDocument& chart_document) {
  for (XmlNode node : chart_document.root().descendants()) {
    if (!node.has_name(kChartNamespace, "style")) continue;
    std::optional<std::string_view> val = node.attribute("val");
    return val ? parse_unsigned_u32(*val) : std::nullopt;
  }
  return std::nullopt;
}

std::vector<std::string> accent_palette(const drawingml::ParsedTheme& theme) { return accent_palette(theme.colors); }

std::vector<std::string> accent_palette(const model::ThemeColors& c) {
  return {c.accent1, c.accent2, c.accent3, c.accent4, c.accent5, c.accent6};
}

// Repeats three greys in turn: a count of 5 gives the first, second, third, first and second.
std::vector<std::string> grey_chart_palette(size_t count) {
  static const std::string kGreys[] = {"#616161", "#B3B3B3", "#818181"};
  std::vector<std::string> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) out.push_back(kGreys[i % 3]);
  return out;
}

std::vector<std::string> monochrome_chart_palette(const std::string& accent, size_t count) {
  std::vector<std::string> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // Spreads f evenly from -0.4 to 0.4. For a count of 3 it is -0.4, 0 and 0.4, which gives shade
    // 60000, the plain accent and tint 60000. A single colour takes f = 0, which also avoids
    // dividing by zero.
    double f = count < 2 ? 0.0 : static_cast<double>(i) * 0.8 / static_cast<double>(count - 1) - 0.4;
    if (f == 0.0) {
      out.push_back(accent);
      continue;
    }
    drawingml::ColorModifier modifier;
    if (f < 0) {
      // Modifier values count 100000 as the whole, and rounding absorbs the floating-point error
      // of f.
      modifier = {"shade", static_cast<int64_t>(std::round((f + 1) * 100000))};
    } else {
      modifier = {"tint", static_cast<int64_t>(std::round((1 - f) * 100000))};
    }
    auto color = drawingml::apply_color_transforms(accent, {modifier});
    // A failed transform falls back to the accent, so the list still has count entries and stays
    // aligned with the series or points it colours.
    out.push_back(color.ok() ? color.value() : accent);
  }
  return out;
}

// Styles repeat in blocks of eight. The remainder 1 gives greys, 2 gives no palette, 3 to 7 give
// accents 1 to 5, and 0 gives accent 6. So style 8 uses accent 6 and style 11 uses accent 1 again.
// Style 0 is treated as 1, and a count of 0 still yields one colour.
std::optional<std::vector<std::string>> chart_style_palette(uint32_t style, const std::vector<std::string>& accents,
                                                            size_t count) {
  uint32_t s = style == 0 ? 1 : style;
  size_t n = count == 0 ? 1 : count;
  uint32_t slot = s % 8;
  if (slot == 1) return grey_chart_palette(n);
  if (slot == 2) return std::nullopt;
  size_t accent = slot == 0 ? 5 : slot - 3;
  // A caller may pass fewer than six accents; a missing one gives no palette instead of an
  // out-of-range read.
  if (accent >= accents.size()) return std::nullopt;
  return monochrome_chart_palette(accents[accent], n);
}

// With varied colours the count is the number of values in the first series. Otherwise it is one
// per series, layers included: two main series and a layer with one give 3.
size_t chart_palette_count(const model::ChartView& view) {
  if (view.varyColors) return view.series.empty() ? 0 : view.series.front().values.size();
  size_t n = view.series.size();
  for (const auto& layer : view.combo) n += layer.series.size();
  return n;
}

}  // namespace slides::pptx
