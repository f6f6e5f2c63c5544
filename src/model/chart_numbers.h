// The number texts and the automatic value-axis range of charts: a small reading
// of spreadsheet number-format codes, and the range, unit and tick labels of a
// value axis from its data and what the chart fixes. The chart reader, the
// chart writer and the sample chart of a new chart frame use them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/chart.h"

namespace slides::model {

// What the chart markup fixes of one value axis.
struct ValueAxisSettings {
  std::optional<double> min;
  std::optional<double> max;
  std::optional<double> unit;
  std::optional<std::string> format;
  bool ticks = true;
  // The axis runs horizontally: the padded range rule of horizontal bars.
  bool horizontal = false;
  bool deleted = false;
  bool noLine = false;
  bool operator==(const ValueAxisSettings&) const = default;
};

// At most this many steps between the lowest and highest tick label; a finer
// unit (say a tiny explicit majorUnit over a wide range) gets no more labels.
inline constexpr uint64_t kMaxAxisSteps = 1000;

// The "General" form: rounded to ten decimals, shortest plain decimal text.
std::string format_general_number(double x);

// The number under the first section of a number-format code: "General" (any
// case) or an empty section gives the General form; otherwise "0" and "#"
// placeholders, a decimal point, ",#" grouping and "%" scaling, with the text
// before and after the placeholders kept. An absent code is "General".
std::string format_chart_number(double x, const std::optional<std::string>& code);

// The complete axis for a data range: widened to include zero, padded, with a
// unit of 1, 2 or 5 times a power of ten unless the settings fix one, and the
// tick labels when the settings want them (at most kMaxAxisSteps + 1).
ChartAxis auto_axis_range(double lowest, double highest, const ValueAxisSettings& settings);

// The value axis of a chart group's series under what the markup fixes: a pie
// or doughnut has one without labels over all values, whatever the settings;
// otherwise the range is that of all values, of the stacks' sums above and
// below zero (stacked), or 0 to 1 with the maximum 1 and the format "0%"
// unless fixed (percent stacked); a bar chart's axis is horizontal.
ChartAxis data_value_axis(ChartKind kind, std::optional<ChartGrouping> grouping, const std::vector<ChartSeries>& series,
                          ValueAxisSettings settings);

}  // namespace slides::model
