#include "pptx/write/chart_part.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "document/param_checks.h"
#include "model/chart_numbers.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/markup/markup_parts.h"
#include "pptx/read/chart.h"
#include "pptx/write/fragments.h"
#include "pptx/markup/theme_part.h"
#include "pptx/write/text_pieces.h"
#include "pptx/write/timing_behaviours.h"

namespace slides::pptx {

namespace {

using pieces::append;

constexpr std::string_view kSheet = "Sheet1";

std::string column_letter(size_t position) { return std::string(1, static_cast<char>('B' + std::min<size_t>(position, 24))); }

size_t row_count(const model::ChartView& chart) {
  size_t rows = chart.categories.size();
  for (const model::ChartSeries& series : chart.series) rows = std::max(rows, series.values.size());
  for (const model::ChartLayer& layer : chart.combo) {
    for (const model::ChartSeries& series : layer.series) rows = std::max(rows, series.values.size());
  }
  return rows;
}

std::string series_tx_xml(const model::ChartSeries& series, size_t position) {
  if (!series.name) return {};
  return fill("<c:tx><c:strRef><c:f>{}!${}$1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>{}</c:v>"
              "</c:pt></c:strCache></c:strRef></c:tx>",
              kSheet, column_letter(position), opc::escape_xml(*series.name));
}

std::string series_cat_xml(const model::ChartView& chart, size_t rows) {
  if (chart.categories.empty()) return {};
  std::string points;
  for (size_t k = 0; k < chart.categories.size(); ++k) {
    append(points, "<c:pt idx=\"", k, "\"><c:v>", opc::escape_xml(chart.categories[k]), "</c:v></c:pt>");
  }
  return fill("<c:cat><c:strRef><c:f>{}!$A$2:$A${}</c:f><c:strCache><c:ptCount val=\"{}\"/>{}</c:strCache></c:strRef>"
              "</c:cat>",
              kSheet, rows + 1, chart.categories.size(), points);
}

std::string series_val_xml(const model::ChartSeries& series, size_t position, size_t rows) {
  std::string points;
  for (size_t k = 0; k < series.values.size(); ++k) {
    if (series.values[k]) append(points, "<c:pt idx=\"", k, "\"><c:v>", chart_number(*series.values[k]), "</c:v></c:pt>");
  }
  const std::string letter = column_letter(position);
  return fill("<c:val><c:numRef><c:f>{}!${}$2:${}${}</c:f><c:numCache><c:formatCode>General</c:formatCode>"
              "<c:ptCount val=\"{}\"/>{}</c:numCache></c:numRef></c:val>",
              kSheet, letter, letter, rows + 1, series.values.size(), points);
}

// A line series' markers: none, the model's symbol, or the automatic one.
std::string series_marker_xml(const model::ChartSeries& series) {
  std::string_view symbol = "auto";
  if (series.noMarkers) {
    symbol = "none";
  } else if (series.symbol) {
    symbol = *series.symbol;
  }
  std::string size;
  if (series.markerSize && !series.noMarkers) size = fill("<c:size val=\"{}\"/>", markup::i64_to_string(*series.markerSize));
  return fill("<c:marker><c:symbol val=\"{}\"/>{}</c:marker>", opc::escape_xml(symbol), size);
}

// A series' fill colour and line width, each where it has one.
std::string series_shape_props(const model::ChartSeries& series) {
  if (!series.color && !series.lineWidth) return {};
  std::string out = "<c:spPr>";
  if (series.color) {
    const std::optional<model::ThemeColorRef>& theme = series.provenance->colorTheme;
    out += markup::write_solid_fill(markup::default_prefixes(), series.color,
                                    markup::kept_theme_link(theme, *series.color));
  }
  if (series.lineWidth) out += "<a:ln w=\"" + markup::i64_to_string(*series.lineWidth) + "\"/>";
  return out + "</c:spPr>";
}

// The series of one chart group, their positions counting on from `first`.
std::string chart_series_xml(const model::ChartView& chart, const std::vector<model::ChartSeries>& list, size_t first,
                             model::ChartKind kind) {
  const size_t rows = row_count(chart);
  const std::string categories = series_cat_xml(chart, rows);
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    const model::ChartSeries& series = list[i];
    const size_t position = first + i;
    std::string line = series_shape_props(series);
    const std::string marker = kind == model::ChartKind::Line ? series_marker_xml(series) : std::string();
    append(out, "<c:ser><c:idx val=\"", position, "\"/><c:order val=\"", position, "\"/>", series_tx_xml(series, position),
           line, marker, categories, series_val_xml(series, position, rows), "</c:ser>");
  }
  return out;
}

std::string chart_line_props(const std::optional<int64_t>& width, const std::optional<std::string>& color,
                             const std::optional<model::ThemeColorRef>& theme) {
  if (!width && !color) return {};
  std::string out = "<c:spPr><a:ln";
  if (width) out += " w=\"" + markup::i64_to_string(*width) + "\"";
  out += ">";
  if (color) out += markup::write_solid_fill(markup::default_prefixes(), color, theme ? &*theme : nullptr);
  out += "</a:ln></c:spPr>";
  return out;
}

// The character properties of a text look, as an element named `tag`.
std::string text_look_props(const model::ChartText& text, std::string_view tag) {
  std::string attributes;
  std::string children;
  if (text.size) append(attributes, " sz=\"", markup::i64_to_string(markup::nearest(*text.size * 100.0)), "\"");
  if (text.bold) append(attributes, " b=\"", *text.bold ? "1" : "0", "\"");
  if (text.italic) append(attributes, " i=\"", *text.italic ? "1" : "0", "\"");
  if (text.color) {
    children += markup::write_solid_fill(markup::default_prefixes(), text.color, text.colorTheme ? &*text.colorTheme : nullptr);
  }
  if (text.family) append(children, "<a:latin typeface=\"", opc::escape_xml(*text.family), "\"/>");
  return fill("<a:{}{}>{}</a:{}>", tag, attributes, children, tag);
}

// The c:txPr of a role's text look; with a rotation (degrees) its text is
// turned, even where the role has no look of its own.
std::string chart_text_props(const model::ChartView& chart, const std::string& role,
                             std::optional<double> rotation = std::nullopt) {
  auto found = chart.text.find(role);
  const bool looks = found != chart.text.end() && !(found->second == model::ChartText{});
  if (!looks && !rotation) return {};
  const std::string body =
      rotation ? fill("<a:bodyPr rot=\"{}\"/>", markup::i64_to_string(markup::nearest(*rotation * 60000.0))) : "<a:bodyPr/>";
  return fill("<c:txPr>{}<a:lstStyle/><a:p><a:pPr>{}</a:pPr><a:endParaRPr lang=\"en-US\"/></a:p></c:txPr>", body,
              text_look_props(looks ? found->second : model::ChartText{}, "defRPr"));
}

std::string_view grouping_text(const std::optional<model::ChartGrouping>& grouping) {
  if (grouping == model::ChartGrouping::Stacked) return "stacked";
  if (grouping == model::ChartGrouping::PercentStacked) return "percentStacked";
  return "clustered";
}

std::string_view legend_position(model::ChartLegend legend) {
  switch (legend) {
    case model::ChartLegend::Left: return "l";
    case model::ChartLegend::Right: return "r";
    case model::ChartLegend::Top: return "t";
    case model::ChartLegend::Bottom: break;
  }
  return "b";
}

// The title's text: with sizes per line, one paragraph per line whose run
// states the title's text look at that line's size (a read takes the look
// from the first run that states one, and each line's size from its own);
// else one paragraph, the look left to the title's c:txPr.
std::string title_paragraphs(const model::ChartView& chart) {
  const std::string& title = *chart.title;
  if (chart.titleSizes.empty()) return "<a:p><a:r><a:t>" + opc::escape_xml(title) + "</a:t></a:r></a:p>";
  auto found = chart.text.find("title");
  const model::ChartText look = found != chart.text.end() ? found->second : model::ChartText{};
  std::string out;
  size_t line = 0;
  for (size_t start = 0; start <= title.size();) {
    const size_t end = std::min(title.find('\n', start), title.size());
    const std::string text = title.substr(start, end - start);
    start = end + 1;
    if (text.empty()) continue;
    std::string props;
    if (line < chart.titleSizes.size() && chart.titleSizes[line]) {
      model::ChartText sized = look;
      sized.size = chart.titleSizes[line];
      props = text_look_props(sized, "rPr");
    }
    append(out, "<a:p><a:r>", props, "<a:t>", opc::escape_xml(text), "</a:t></a:r></a:p>");
    ++line;
  }
  return out;
}

// The c:layout of a part's box; empty without one.
std::string box_layout_xml(const model::ChartView& chart, const std::string& part) {
  auto found = chart.layout.find(part);
  if (found == chart.layout.end()) return {};
  const model::ChartBox& box = found->second;
  const std::string_view mode = box.edge ? "edge" : "factor";
  std::string out = "<c:layout><c:manualLayout>";
  if (box.inner) out += "<c:layoutTarget val=\"inner\"/>";
  append(out, "<c:xMode val=\"", mode, "\"/><c:yMode val=\"", mode, "\"/><c:x val=\"", chart_number(box.x),
         "\"/><c:y val=\"", chart_number(box.y), "\"/>");
  if (box.width) append(out, "<c:w val=\"", chart_number(*box.width), "\"/>");
  if (box.height) append(out, "<c:h val=\"", chart_number(*box.height), "\"/>");
  return out + "</c:manualLayout></c:layout>";
}

// The title with its text, its box and its look. A title without text of its
// own that has a box or a look stands as the chart's automatic title; a read
// takes the name of a single named series for that one, so there it stays
// switched off, as it was where it came from.
std::string title_xml(const model::ChartView& chart) {
  const bool placed = chart.layout.contains("title") || chart.text.contains("title");
  if (!chart.title && !placed) return "<c:autoTitleDeleted val=\"1\"/>";
  const std::string layout = box_layout_xml(chart, "title");
  const std::string look = chart_text_props(chart, "title");
  if (!chart.title) {
    const bool named_alone = chart.series.size() == 1 && chart.series.front().name.has_value();
    return fill("<c:title>{}<c:overlay val=\"0\"/>{}</c:title><c:autoTitleDeleted val=\"{}\"/>", layout, look,
                named_alone ? "1" : "0");
  }
  return fill("<c:title><c:tx><c:rich><a:bodyPr rot=\"0\" spcFirstLastPara=\"1\" vertOverflow=\"ellipsis\" vert=\"horz\" "
              "wrap=\"square\" anchor=\"ctr\" anchorCtr=\"1\"/><a:lstStyle/>{}</c:rich>"
              "</c:tx>{}<c:overlay val=\"0\"/>{}</c:title><c:autoTitleDeleted val=\"0\"/>",
              title_paragraphs(chart), layout, look);
}

// A value axis that keeps the range, step, number format and labels the model
// shows. `inner` stands after the position (gridlines), `ticks` after the number
// format, `text` after the line, `crosses` after the crossing axis.
struct ValueAxisPieces {
  std::string_view id;
  std::string_view cross;
  std::string_view position;
  std::string inner;
  std::string ticks;
  std::string text;
  std::string crosses;
};

// The chart group whose series an axis measures, which gives its automatic range.
struct AxisData {
  model::ChartKind kind = model::ChartKind::Column;
  std::optional<model::ChartGrouping> grouping;
  const std::vector<model::ChartSeries>* series = nullptr;
};

// The bounds and unit that the markup must state for the axis to read back as
// it is: none where the data gives it by itself, else those that differ from
// what the data gives, and all three where that is not enough. An axis without
// a range (a chart built by hand) states none and is left to the reader.
model::ValueAxisSettings stated_bounds(const model::ChartAxis& axis, const AxisData& data) {
  model::ValueAxisSettings stated;
  const bool ranged = std::isfinite(axis.min) && std::isfinite(axis.max) && axis.max > axis.min;
  if (!ranged) return stated;
  const auto given = [&](const model::ValueAxisSettings& settings) {
    return model::data_value_axis(data.kind, data.grouping, *data.series, settings);
  };
  const auto fits = [&](const model::ValueAxisSettings& settings) {
    const model::ChartAxis read = given(settings);
    return read.min == axis.min && read.max == axis.max && read.unit == axis.unit;
  };
  const model::ChartAxis automatic = given(stated);
  if (automatic.min == axis.min && automatic.max == axis.max && automatic.unit == axis.unit) return stated;
  if (automatic.max != axis.max) stated.max = axis.max;
  if (automatic.min != axis.min) stated.min = axis.min;
  if (fits(stated)) return stated;
  if (std::isfinite(axis.unit) && axis.unit > 0) stated.unit = axis.unit;
  if (fits(stated)) return stated;
  stated.min = axis.min;
  stated.max = axis.max;
  return stated;
}

// The number format of a value axis: none where the model has none (the axis
// then reads back without one, as the part it came from had it), linked to the
// data where it is the one the chart gives by itself ("General", "0%" for
// percent stacked), fixed otherwise.
std::string value_format_xml(const model::ChartAxis& axis, const std::optional<model::ChartGrouping>& grouping) {
  if (!axis.format) return {};
  const std::string automatic = grouping == model::ChartGrouping::PercentStacked ? "0%" : "General";
  const std::string& code = *axis.format;
  return fill("<c:numFmt formatCode=\"{}\" sourceLinked=\"{}\"/>", opc::escape_xml(code), code == automatic ? "1" : "0");
}

std::string value_axis_xml(const model::ChartAxis& axis, const AxisData& data, const ValueAxisPieces& pieces) {
  const bool ranged = std::isfinite(axis.min) && std::isfinite(axis.max) && axis.max > axis.min;
  const model::ValueAxisSettings stated = stated_bounds(axis, data);
  std::string scaling = "<c:orientation val=\"minMax\"/>";
  if (stated.max) append(scaling, "<c:max val=\"", chart_number(*stated.max), "\"/>");
  if (stated.min) append(scaling, "<c:min val=\"", chart_number(*stated.min), "\"/>");
  std::string unit;
  if (stated.unit) append(unit, "<c:majorUnit val=\"", chart_number(*stated.unit), "\"/>");
  const std::string_view labels = ranged && !axis.deleted && axis.ticks.empty() ? "none" : "nextTo";
  const std::string_view line = axis.noLine ? "<c:spPr><a:ln><a:noFill/></a:ln></c:spPr>" : "";
  std::string out;
  append(out, "<c:valAx><c:axId val=\"", pieces.id, "\"/><c:scaling>", scaling, "</c:scaling><c:delete val=\"",
         axis.deleted ? "1" : "0", "\"/><c:axPos val=\"", pieces.position, "\"/>", pieces.inner,
         value_format_xml(axis, data.grouping), pieces.ticks, "<c:tickLblPos val=\"", labels, "\"/>", line, pieces.text,
         "<c:crossAx val=\"", pieces.cross, "\"/>", pieces.crosses, unit, "</c:valAx>");
  return out;
}

std::string labels_shown_xml() {
  return "<c:dLbls><c:showLegendKey val=\"0\"/><c:showVal val=\"1\"/><c:showCatName val=\"0\"/>"
         "<c:showSerName val=\"0\"/><c:showPercent val=\"0\"/><c:showBubbleSize val=\"0\"/></c:dLbls>";
}

// One further plot of a combination chart over the axes of the two ids; empty
// for a kind no further plot is read as.
std::string layer_group_xml(const model::ChartView& chart, const model::ChartLayer& layer, size_t first,
                            std::string_view category_id, std::string_view value_id) {
  const std::string series = chart_series_xml(chart, layer.series, first, layer.kind);
  const std::string labels = layer.labels ? labels_shown_xml() : std::string();
  const std::string axes = fill("<c:axId val=\"{}\"/><c:axId val=\"{}\"/>", category_id, value_id);
  std::string_view grouping = "standard";
  if (layer.grouping == model::ChartGrouping::Stacked) grouping = "stacked";
  if (layer.grouping == model::ChartGrouping::PercentStacked) grouping = "percentStacked";
  switch (layer.kind) {
    case model::ChartKind::Column:
    case model::ChartKind::Bar: {
      std::string out;
      append(out, "<c:barChart><c:barDir val=\"", layer.kind == model::ChartKind::Bar ? "bar" : "col",
             "\"/><c:grouping val=\"", grouping_text(layer.grouping), "\"/><c:varyColors val=\"0\"/>", series, labels,
             "<c:gapWidth val=\"", markup::i64_to_string(layer.gap), "\"/>");
      if (layer.overlap) append(out, "<c:overlap val=\"", markup::i64_to_string(*layer.overlap), "\"/>");
      append(out, axes, "</c:barChart>");
      return out;
    }
    case model::ChartKind::Line:
      return fill("<c:lineChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>{}{}{}</c:lineChart>", series,
                  labels, axes);
    case model::ChartKind::Area:
      return fill("<c:areaChart><c:grouping val=\"{}\"/><c:varyColors val=\"0\"/>{}{}{}</c:areaChart>", grouping, series,
                  labels, axes);
    default:
      return {};
  }
}

// The colour whose shades and tints, as a monochrome chart style draws them
// for a chart of the palette's length, are the palette; none when no colour
// gives it. Shades and tints work on each channel alone: the shades of a grey
// give, channel by channel, those of any colour with that channel's value.
std::optional<std::string> monochrome_accent(const std::vector<std::string>& palette) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::array<std::optional<std::string>, 3> channels;
  for (int v = 0; v < 256; ++v) {
    const std::string digits{kHex[v / 16], kHex[v % 16]};
    const std::vector<std::string> shades = monochrome_chart_palette("#" + digits + digits + digits, palette.size());
    if (shades.size() != palette.size()) return std::nullopt;
    for (size_t c = 0; c < 3; ++c) {
      if (channels[c]) continue;
      bool all = true;
      for (size_t i = 0; all && i < palette.size(); ++i) {
        all = shades[i].compare(1 + 2 * c, 2, palette[i], 1 + 2 * c, 2) == 0;
      }
      if (all) channels[c] = digits;
    }
    if (channels[0] && channels[1] && channels[2]) break;
  }
  if (!channels[0] || !channels[1] || !channels[2]) return std::nullopt;
  const std::string accent = "#" + *channels[0] + *channels[1] + *channels[2];
  if (monochrome_chart_palette(accent, palette.size()) != palette) return std::nullopt;
  return accent;
}

// Colours bound to the deck theme's slots read back bound only when no theme
// override stands between the chart and the deck theme.
bool uses_theme_slots(const model::ChartView& chart) {
  if (chart.gridTheme || chart.axisTheme) return true;
  return std::any_of(chart.text.begin(), chart.text.end(), [](const auto& entry) { return entry.second.colorTheme.has_value(); });
}

}  // namespace

std::string chart_number(double value) { return format_path_number(value); }

ChartPalettePlan chart_palette_plan(const model::ChartView& chart) {
  const std::vector<std::string>& palette = chart.palette;
  if (palette.empty()) return {};
  const size_t count = chart_palette_count(chart);
  // The grey style needs no colours of its own.
  if (palette == grey_chart_palette(count == 0 ? 1 : count)) return {1, std::nullopt};
  if (uses_theme_slots(chart) || !std::all_of(palette.begin(), palette.end(), [](const std::string& color) { return document::is_hex6_color(color); })) return {};
  // An override alone gives its six accents.
  if (palette.size() == 6) return {std::nullopt, palette};
  // A monochrome style is shades and tints of its accent (which stands in the
  // middle of an odd number of colours, and between the two middle ones of an
  // even number).
  if (palette.size() == count) {
    if (std::optional<std::string> accent = monochrome_accent(palette)) {
      return {3, std::vector<std::string>(6, *accent)};
    }
  }
  return {};
}

std::string write_chart_theme_override(const model::Theme& theme, const std::vector<std::string>& accents) {
  model::ThemeColors colors = theme.colors;
  std::string* slots[] = {&colors.accent1, &colors.accent2, &colors.accent3,
                          &colors.accent4, &colors.accent5, &colors.accent6};
  for (size_t i = 0; i < std::size(slots) && i < accents.size(); ++i) *slots[i] = accents[i];
  const std::string name = opc::escape_xml(theme.name);
  const markup::FormatTexts formats = markup::theme_format_texts(theme.formats);
  const std::string placeholder = "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
  return fill(
      "{}<a:themeOverride xmlns:a=\"{}\"><a:clrScheme name=\"{}\">{}</a:clrScheme><a:fontScheme name=\"{}\">{}{}"
      "</a:fontScheme><a:fmtScheme name=\"{}\"><a:fillStyleLst>{}</a:fillStyleLst><a:lnStyleLst>{}</a:lnStyleLst>"
      "<a:effectStyleLst>{}</a:effectStyleLst><a:bgFillStyleLst>{}{}{}</a:bgFillStyleLst></a:fmtScheme>"
      "</a:themeOverride>",
      markup::kXmlDeclaration, markup::uri::kDrawingML, name, markup::theme_color_scheme_markup(colors), name,
      markup::font_collection_xml("majorFont", theme.fonts.major, theme.fonts.majorScripts),
      markup::font_collection_xml("minorFont", theme.fonts.minor, theme.fonts.minorScripts), name,
      formats.fills, formats.lines, formats.effects, placeholder, placeholder, placeholder);
}

std::optional<std::string> write_chart_part(const model::ChartView& chart) {
  if (!model::chart_written_from_view(chart.kind)) return std::nullopt;
  const std::string_view direction = chart.kind == model::ChartKind::Bar ? "bar" : "col";

  std::string groups;
  append(groups, "<c:barChart><c:barDir val=\"", direction, "\"/><c:grouping val=\"", grouping_text(chart.grouping),
         "\"/><c:varyColors val=\"", chart.varyColors ? "1" : "0", "\"/>",
         chart_series_xml(chart, chart.series, 0, chart.kind));
  // The labels' text look needs a c:dLbls to stand in, shown or not.
  const std::string label_text = chart_text_props(chart, "labels");
  // A label number format stands only beside labels that show.
  const std::string label_format =
      chart.labels && chart.labelFormat
          ? fill("<c:numFmt formatCode=\"{}\" sourceLinked=\"0\"/>", opc::escape_xml(*chart.labelFormat))
          : std::string();
  if (chart.labels || !label_text.empty()) {
    append(groups, "<c:dLbls>", label_format, label_text, "<c:showLegendKey val=\"0\"/><c:showVal val=\"",
           chart.labels ? "1" : "0",
           "\"/><c:showCatName val=\"0\"/><c:showSerName val=\"0\"/><c:showPercent val=\"0\"/>"
           "<c:showBubbleSize val=\"0\"/></c:dLbls>");
  }
  append(groups, "<c:gapWidth val=\"", markup::i64_to_string(chart.gap), "\"/>");
  if (chart.overlap) append(groups, "<c:overlap val=\"", markup::i64_to_string(*chart.overlap), "\"/>");
  groups += "<c:axId val=\"111111111\"/><c:axId val=\"222222222\"/></c:barChart>";

  // Further plots stand on the main axes, or on a pair of their own: a value
  // axis on the right and a category axis that shows nothing.
  std::string layer_axes;
  size_t first = chart.series.size();
  size_t own_pairs = 0;
  for (const model::ChartLayer& layer : chart.combo) {
    std::string category_id = "111111111";
    std::string value_id = "222222222";
    if (layer.axis) {
      category_id = std::to_string(300000001 + 2 * own_pairs);
      value_id = std::to_string(300000002 + 2 * own_pairs);
      ++own_pairs;
    }
    const std::string group = layer_group_xml(chart, layer, first, category_id, value_id);
    if (group.empty()) continue;
    groups += group;
    first += layer.series.size();
    if (!layer.axis) continue;
    append(layer_axes, "<c:catAx><c:axId val=\"", category_id,
           "\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/><c:axPos val=\"b\"/>"
           "<c:majorTickMark val=\"none\"/><c:minorTickMark val=\"none\"/><c:tickLblPos val=\"none\"/>"
           "<c:spPr><a:ln><a:noFill/></a:ln></c:spPr><c:crossAx val=\"",
           value_id, "\"/></c:catAx>");
    layer_axes += value_axis_xml(*layer.axis, {layer.kind, layer.grouping, &layer.series},
                                 {value_id, category_id, "r", {}, {}, {}, "<c:crosses val=\"max\"/>"});
  }

  const std::string ticks =
      chart.axisColor ? "<c:majorTickMark val=\"none\"/><c:minorTickMark val=\"none\"/>" : std::string();
  const std::string category_line =
      chart_line_props(chart.axisColor ? chart.gridWidth : std::nullopt, chart.axisColor, chart.axisTheme);
  const std::string gridlines =
      chart.gridlines ? "<c:majorGridlines>" + chart_line_props(chart.gridWidth, chart.gridColor, chart.gridTheme) +
                            "</c:majorGridlines>"
                      : std::string();
  // The main axis measures the main group's series and those of the further
  // plots that stand on it.
  std::vector<model::ChartSeries> measured = chart.series;
  for (const model::ChartLayer& layer : chart.combo) {
    if (!layer.axis) measured.insert(measured.end(), layer.series.begin(), layer.series.end());
  }
  const std::string value_axis =
      value_axis_xml(chart.axis, {chart.kind, chart.grouping, &measured},
                     {"222222222", "111111111", "l", gridlines, ticks, chart_text_props(chart, "valAx"), {}});

  const std::optional<uint32_t> style_number = chart_palette_plan(chart).style;
  const std::string style = style_number ? fill("<c:style val=\"{}\"/>", *style_number) : std::string();

  std::string legend;
  if (chart.legend) {
    legend = fill("<c:legend><c:legendPos val=\"{}\"/>{}<c:overlay val=\"0\"/>{}</c:legend>",
                  legend_position(*chart.legend), box_layout_xml(chart, "legend"), chart_text_props(chart, "legend"));
  }

  std::string plot_layout = box_layout_xml(chart, "plot");
  if (plot_layout.empty()) plot_layout = "<c:layout/>";

  std::string out;
  append(out,
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<c:chartSpace "
         "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">", style, "<c:chart>",
         title_xml(chart), "<c:plotArea>", plot_layout, groups,
         "<c:catAx><c:axId val=\"111111111\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
         "<c:axPos val=\"b\"/>",
         ticks, "<c:tickLblPos val=\"nextTo\"/>", category_line, chart_text_props(chart, "catAx", chart.categoryRotation),
         "<c:crossAx val=\"222222222\"/></c:catAx>", value_axis, layer_axes, "</c:plotArea>", legend,
         "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/></c:chart>", chart_text_props(chart, "chart"),
         "</c:chartSpace>");
  return out;
}

std::string chart_frame_markup(const markup::MarkupPrefixes& prefixes, uint32_t shape_id,
                               const model::OpaqueElement& element, std::string_view relationship_id) {
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  std::string out;
  append(out, "<", p, "graphicFrame", prefixes.pending_declarations, "><", p, "nvGraphicFramePr><", p, "cNvPr id=\"",
         shape_id, "\"", markup::frame_cnvpr_attributes(element, "Chart", shape_id),
         markup::finish_cnvpr(prefixes, element.decorative.value_or(false)),
         markup::graphic_frame_locks(prefixes, element.noSelect.value_or(false), "<" + p + "cNvGraphicFramePr><" + a + "graphicFrameLocks/></" + p +
                                            "cNvGraphicFramePr>"),
         "<", p, "nvPr/></", p,
         "nvGraphicFramePr>",
         markup::write_frame_xfrm_with_flips(markup::nested_prefixes(prefixes), element.transform, element.flipH,
                                             element.flipV),
         "<", a, "graphic><", a, "graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">",
         "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" ", prefixes.r, "id=\"",
         opc::escape_xml(relationship_id), "\"/></", a, "graphicData></", a, "graphic></", p, "graphicFrame>");
  return out;
}

}  // namespace slides::pptx
