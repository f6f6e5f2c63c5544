// A new chart part written from a chart model: one clustered, stacked or
// percent-stacked bar chart group (columns or bars) over a category and a value
// axis, its formulas referring to a worksheet "Sheet1" that is not written; and
// the graphic frame that shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/chart.h"
#include "model/element.h"
#include "pptx/write/markup_prefixes.h"

namespace slides::pptx {

// The chart part text; none for a kind other than column and bar.
std::optional<std::string> write_chart_part(const model::ChartView& chart);

// The p:graphicFrame "Chart {id}" pointing at the chart part of the relationship.
std::string chart_frame_markup(const markup::MarkupPrefixes& prefixes, uint32_t shape_id,
                               const model::OpaqueElement& element, std::string_view relationship_id);

// The shortest decimal that reads back to the same value, without exponent.
std::string chart_number(double value);

}  // namespace slides::pptx
