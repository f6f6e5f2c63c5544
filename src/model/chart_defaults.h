// The chart that chart_insert creates: its default view and its box on the slide.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/chart.h"
#include "model/element.h"
#include "model/fill.h"
#include "model/slide.h"

namespace slides::model {

// The colour that a theme colour reference stands for in the slide's theme
// ("#RRGGBB", its slot's colour with its operations applied), or none when it
// does not resolve. The caller resolves against the theme it means.
using ThemeColorResolver = std::function<std::optional<std::string>(const ThemeColorRef&)>;

// The slot that the mapping gives "bg1", "tx1", "bg2" or "tx2"; any other name unchanged.
std::string map_color_mapping_slot(const ColorMapping& map, std::string_view name);

// The theme colour "tx1" under the colour map, darkened or lightened: slot the
// mapped name, ops lumMod then lumOff, scheme "tx1".
ThemeColorRef text_color_ref(const ColorMapping& map, int64_t lumMod, int64_t lumOff);

// The box of a new chart: two thirds of the slide's width, sides 3 : 2, centred.
Transform new_chart_box(int64_t slideWidth, int64_t slideHeight);

// The value axis of a new chart's data: the automatic range over every value of
// the series, with "General" tick labels and no axis line.
ChartAxis sample_value_axis(const std::vector<ChartSeries>& series);

// The view of a new chart: three series over four categories, with its text
// and axis colours taken from the colour map and resolved through `resolve`.
ChartView default_chart_view(const ColorMapping& map, const ThemeColorResolver& resolve);

// A new chart frame with the given id, its default view and its centred box.
OpaqueElement new_chart_element(int64_t slideWidth, int64_t slideHeight, std::string id,
                                const ColorMapping& map, const ThemeColorResolver& resolve);

}  // namespace slides::model
