// Reading a chart part (c:chartSpace) into the model's ChartView: the main
// chart group and its kind, the series and their data caches, the value axes
// and combination layers, text looks, data-label texts, the palette that a
// chart style or a theme override gives, and the notes of what the model
// draws differently. Nothing here fails or records notes on its own: what
// cannot be read is absent, and a chart that cannot be represented gives none.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawingml/color.h"
#include "drawingml/theme.h"
#include "model/chart.h"
#include "model/chart_numbers.h"
#include "model/fill.h"
#include "opc/xml.h"

namespace slides::pptx {

// The axis ranges and number texts are the model's.
using model::auto_axis_range;
using model::format_chart_number;
using model::ValueAxisSettings;

inline constexpr std::string_view kChartNamespace = "http://schemas.openxmlformats.org/drawingml/2006/chart";

// A colour of the chart resolved to "#RRGGBB" against the chart's theme and
// colour map, or none.
using ChartColorOf = std::function<std::optional<std::string>(const drawingml::Color&)>;
// The theme reference of a colour of the chart, or none.
using ChartThemeRefOf = std::function<std::optional<model::ThemeColorRef>(const drawingml::Color&)>;

// The most slots one data cache gives, whatever its ptCount says.
inline constexpr uint64_t kMaxChartCachePoints = 1048576;

// The slots that data caches may hold beyond their c:pt elements (the empty
// slots between and before their points), all caches together: every cache
// of a read takes what it needs from here, and ends early once it runs out.
// A load shares one among all its charts. Up to kFreeSpareSlotsPerPoint slots
// per c:pt come free, so that data with blanks between its points reads the
// same whatever the other caches took.
inline constexpr uint64_t kFreeSpareSlotsPerPoint = 4;
struct ChartSlotAllowance {
  uint64_t spare_slots = kMaxChartCachePoints;
  // Set when some cache ended early.
  bool cut = false;
};

// ---- chart space and plot area ----------------------------------------------

// The view of a chart part; none when the text does not parse, has no
// c:chart/c:plotArea, no recognised chart group, or a main group without series.
// Its caches share `allowance`, or one of their own when none is given.
std::optional<model::ChartView> read_chart(std::string_view chart_text, const ChartColorOf& color_of,
                                           const ChartThemeRefOf& theme_ref_of,
                                           ChartSlotAllowance* allowance = nullptr);
// The same of the chart part parsed already: a frame's reading parses it once
// for its view, its style number and its notes, which each take either.
std::optional<model::ChartView> read_chart(const opc::XmlDocument& chart_document, const ChartColorOf& color_of,
                                           const ChartThemeRefOf& theme_ref_of,
                                           ChartSlotAllowance* allowance = nullptr);

// The kind text of a chart that read_chart does not represent: the local name of
// the first plot-area child named "…Chart" (at least five letters) without
// "Chart" (radar, surface3D, bubble …).
std::optional<std::string> opaque_chart_kind_text(std::string_view chart_text);

// The first child element in the chart namespace with that local name.
opc::XmlNode find_chart_child(opc::XmlNode node, std::string_view local_name);
// That child's val as a signed 64-bit whole number.
std::optional<int64_t> chart_int_value(opc::XmlNode node, std::string_view local_name);

// The kind of a chart-group element by its local name; none for groups the model
// does not draw and for every other element.
std::optional<model::ChartKind> chart_group_kind(opc::XmlNode node);
struct ChartGroup {
  opc::XmlNode node;
  model::ChartKind kind = model::ChartKind::Column;
};
// The first child of the plot area whose kind is recognised.
std::optional<ChartGroup> find_chart_group(opc::XmlNode plot_area);

// ---- series and data caches -------------------------------------------------

// A series whose colour (or a point's) is a theme colour keeps that link,
// through `theme_ref_of` when it is given.
// The cache readers below take the slots beyond their points from
// `allowance` when one is given.
std::vector<model::ChartSeries> read_chart_series_list(opc::XmlNode group, model::ChartKind kind,
                                                       const ChartColorOf& color_of,
                                                       const ChartThemeRefOf& theme_ref_of,
                                                       ChartSlotAllowance* allowance = nullptr);
// The first c:numCache below the node: ptCount slots (capped, see the source),
// each filled from the c:pt with that idx.
std::vector<std::optional<double>> read_number_cache(opc::XmlNode node, ChartSlotAllowance* allowance = nullptr);
// The first c:strCache below the node (else c:numCache): the point texts, empty
// for absent points.
std::vector<std::string> read_text_cache(opc::XmlNode node, ChartSlotAllowance* allowance = nullptr);
std::vector<std::optional<double>> read_x_values(opc::XmlNode series, ChartSlotAllowance* allowance = nullptr);
std::vector<std::optional<std::string>> read_point_colors(opc::XmlNode series, size_t count,
                                                          const ChartColorOf& color_of);
// The theme links of the point colours, slot for slot; empty when none has one.
std::vector<std::optional<model::ThemeColorRef>> read_point_themes(opc::XmlNode series, size_t count,
                                                                   const ChartThemeRefOf& theme_ref_of);
std::optional<std::string> read_shape_fill_color(opc::XmlNode node, const ChartColorOf& color_of);
// The theme link of the node's c:spPr solid fill colour.
std::optional<model::ThemeColorRef> read_shape_fill_theme(opc::XmlNode node, const ChartThemeRefOf& theme_ref_of);
bool outline_is_off(opc::XmlNode node);
std::optional<drawingml::Color> solid_fill_color(opc::XmlNode node);
std::optional<drawingml::Color> read_line_color(opc::XmlNode node);
std::optional<std::string> read_resolved_line_color(opc::XmlNode node, const ChartColorOf& color_of);

// Number texts of chart markup: the standard decimal conversion of the whole
// text (no surrounding spaces). A text that gives an infinity or NaN ("inf",
// "nan", "1e309") is read as no number.
std::optional<double> parse_chart_number(std::string_view text);

// ---- value axes and layers ---------------------------------------------------

std::optional<std::string> find_value_axis_id(opc::XmlNode group, opc::XmlNode plot_area);
ValueAxisSettings read_value_axis_settings(opc::XmlNode plot_area, const std::vector<std::string_view>& positions,
                                           const std::optional<std::string>& axis_id);
model::ChartAxis compute_value_axis(model::ChartKind kind, std::optional<model::ChartGrouping> grouping,
                                    const std::vector<model::ChartSeries>& series, opc::XmlNode plot_area,
                                    const std::optional<std::string>& axis_id);
// The further chart groups of a combination chart (every recognised group
// after the first, of kind column, bar, line or area).
std::vector<model::ChartLayer> read_chart_layers(opc::XmlNode plot_area, const ChartColorOf& color_of,
                                                 const ChartThemeRefOf& theme_ref_of,
                                                 const std::optional<std::string>& first_axis_id,
                                                 ChartSlotAllowance* allowance = nullptr);

// ---- text looks and label settings ------------------------------------------

std::optional<model::ChartText> read_chart_text(opc::XmlNode node, const ChartColorOf& color_of,
                                                const ChartThemeRefOf& theme_ref_of);
std::optional<std::string> read_label_format(opc::XmlNode node);
bool values_labelled(opc::XmlNode node);

// ---- data-label texts --------------------------------------------------------

std::vector<std::optional<std::string>> chart_label_words(const std::vector<std::optional<double>>& values,
                                                          const std::optional<std::string>& format);
struct PieLabelFlags {
  bool series_name = false;
  bool category_name = false;
  bool value = false;
  bool percent = false;
  bool any() const { return series_name || category_name || value || percent; }
};
std::vector<std::optional<std::string>> pie_label_words(const model::ChartSeries& series, const PieLabelFlags& flags,
                                                        const std::vector<std::string>& categories,
                                                        const std::optional<std::string>& value_format,
                                                        const std::string& percent_format,
                                                        const std::string& separator);
// Sets the words of a pie or doughnut chart's series from their label settings;
// true when some series got words.
bool apply_pie_labels(opc::XmlNode group, std::vector<model::ChartSeries>& series,
                      const std::vector<std::string>& categories, const std::optional<std::string>& group_format);

// ---- palette and theme override ----------------------------------------------

// The theme of a theme-override part: its a:themeOverride (found by namespace)
// read as the theme elements of a theme.
std::optional<drawingml::ParsedTheme> read_theme_override(std::string_view override_text);
std::optional<uint32_t> chart_style_number(std::string_view chart_text);
std::optional<uint32_t> chart_style_number(const opc::XmlDocument& chart_document);
std::vector<std::string> accent_palette(const drawingml::ParsedTheme& theme);
std::vector<std::string> accent_palette(const model::ThemeColors& colors);
std::optional<std::vector<std::string>> chart_style_palette(uint32_t style, const std::vector<std::string>& accents,
                                                            size_t count);
std::vector<std::string> grey_chart_palette(size_t count);
std::vector<std::string> monochrome_chart_palette(const std::string& accent, size_t count);
// How many palette colours a view wants.
size_t chart_palette_count(const model::ChartView& view);

// ---- approximation notes -----------------------------------------------------

std::vector<std::string> chart_fidelity_notes(std::string_view chart_text);
std::vector<std::string> chart_fidelity_notes(const opc::XmlDocument& chart_document);

}  // namespace slides::pptx
