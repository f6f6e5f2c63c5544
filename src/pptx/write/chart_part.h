// A new chart part written from a chart model: one clustered, stacked or
// percent-stacked bar chart group (columns or bars) over a category and a value
// axis, its formulas referring to a worksheet "Sheet1" that is not written; and
// the graphic frame that shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/chart.h"
#include "model/element.h"
#include "model/theme.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx {

// How a chart written from the model carries its palette so that it reads
// back: a chart style number (c:style) and the accents of a theme override
// part the chart refers to. Both none when the palette is empty, or when no
// style and override give it back (then it is not kept, and the save says so).
struct ChartPalettePlan {
  std::optional<uint32_t> style;
  std::optional<std::vector<std::string>> accents;
  bool operator==(const ChartPalettePlan&) const = default;
};
ChartPalettePlan chart_palette_plan(const model::ChartView& chart);

// The chart part text, with the c:style of its palette plan; none for a kind
// other than column and bar.
std::optional<std::string> write_chart_part(const model::ChartView& chart);

// The text of a chart's theme override part: the deck theme's colour scheme
// with the six accents replaced, its font scheme and its format scheme.
std::string write_chart_theme_override(const model::Theme& theme, const std::vector<std::string>& accents);

inline constexpr std::string_view kThemeOverrideContentType =
    "application/vnd.openxmlformats-officedocument.themeOverride+xml";
inline constexpr std::string_view kThemeOverrideRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/themeOverride";

// The p:graphicFrame "Chart {id}" pointing at the chart part of the relationship.
std::string chart_frame_markup(const markup::MarkupPrefixes& prefixes, uint32_t shape_id,
                               const model::OpaqueElement& element, std::string_view relationship_id);

// The shortest decimal that reads back to the same value, without exponent.
std::string chart_number(double value);

}  // namespace slides::pptx
