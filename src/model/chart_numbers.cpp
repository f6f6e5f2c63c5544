/*
 * Turns numbers into chart label text under a spreadsheet-style format code, and works out the
 * bounds, unit and tick labels of a value axis. data_value_axis reduces the series to a lowest and
 * a highest value and hands them to auto_axis_range. That picks the unit first, then the bounds
 * that depend on it, and writes the labels through format_chart_number. The axis path clamps
 * values to the finite doubles, while the text functions spell out NaN and infinities.
 */
#include "model/chart_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace slides::model {

namespace {

double round_half_away(double v) { return std::round(v); }

std::string special_text(double x) {
  if (std::isnan(x)) return "NaN";
  return x < 0 ? "-inf" : "inf";
}

bool is_general(std::string_view section) {
  if (section.empty()) return true;
  if (section.size() != 7) return false;
  static constexpr std::string_view kGeneral = "general";
  for (size_t i = 0; i < 7; ++i) {
    char c = section[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kGeneral[i]) return false;
  }
  return true;
}

// Fixed notation with exactly `decimals` digits, correctly rounded.
std::string fixed_text(double v, int decimals) {
  if (!std::isfinite(v)) return special_text(v);
  char buffer[512];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return format_general_number(v);
  return std::string(buffer, result.ptr);
}

// "-1234567.5" as "-1,234,567.5".
std::string group_thousands(const std::string& number) {
  size_t begin = !number.empty() && number[0] == '-' ? 1 : 0;
  size_t point = number.find('.');
  size_t end = point == std::string::npos ? number.size() : point;
  std::string out(number, 0, begin);
  for (size_t i = begin; i < end; ++i) {
    // A comma goes in where the digits left before the point are a multiple of three; i > begin
    // keeps "123456" from starting with one.
    if (i > begin && (end - i) % 3 == 0) out.push_back(',');
    out.push_back(number[i]);
  }
  out.append(number, end, std::string::npos);
  return out;
}

// Decimals beyond this are not written out; the value is long past its precision.
constexpr int kMaxDecimals = 100;

bool is_number(double v) { return !std::isnan(v); }

// The value, or the finite number nearest to it (NaN stays).
double within_doubles(double v) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  return v > kLargest ? kLargest : v < -kLargest ? -kLargest : v;
}

struct Range {
  double lowest = 0.0;
  double highest = 0.0;
};

// Passes each a sink for its values. The first number sets both ends, so the zeros of Range stand
// only when no number arrives; NaN is skipped, infinities are not.
template <class Each>
Range range_of(Each each) {
  bool any = false;
  Range r;
  each([&](double v) {
    if (!is_number(v)) return;
    if (!any) {
      r.lowest = r.highest = v;
      any = true;
    } else {
      r.lowest = std::min(r.lowest, v);
      r.highest = std::max(r.highest, v);
    }
  });
  return r;
}

Range all_present_values(const std::vector<model::ChartSeries>& series) {
  return range_of([&](auto take) {
    for (const auto& s : series) {
      for (const auto& v : s.values) {
        if (v) take(*v);
      }
    }
  });
}

// Sums positive and negative values apart at each index, as they stack away from zero in opposite
// directions: 3, -2 and 4 give 7 and -2. Absent values and series that end early add nothing. Both
// sums are taken, so the range of a non-empty stack includes zero.
Range stack_range(const std::vector<model::ChartSeries>& series) {
  size_t n = 0;
  for (const auto& s : series) n = std::max(n, s.values.size());
  return range_of([&](auto take) {
    for (size_t i = 0; i < n; ++i) {
      double above = -0.0;
      double below = -0.0;
      for (const auto& s : series) {
        if (i >= s.values.size() || !s.values[i]) continue;
        double v = *s.values[i];
        if (v > 0) above += v;
        if (v < 0) below += v;
      }
      take(above);
      take(below);
    }
  });
}

}  // namespace

std::string format_general_number(double x) {
  if (!std::isfinite(x)) return special_text(x);
  double v = round_half_away(x * 10000000000.0) / 10000000000.0;
  if (!std::isfinite(v)) v = x;
  char buffer[512];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  std::string text = result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
  // A tiny negative such as -1e-12 rounds to negative zero, which would print its sign.
  if (text == "-0") return "0";
  return text;
}

// Splits the first section into prefix, placeholders and suffix around the number. Under
// "#,##0.00", 1234.5 gets two decimals, becomes "1234.50" and is grouped to "1,234.50"; under
// "0%", 0.25 is scaled to 25 and the "%" comes back as the suffix.
std::string format_chart_number(double x, const std::optional<std::string>& code) {
  std::string_view whole = code ? std::string_view(*code) : std::string_view("General");
  std::string_view section = whole.substr(0, whole.find(';'));
  if (is_general(section)) return format_general_number(x);

  std::string cleaned;
  for (char c : section) {
    if (c == '"' || c == '\\' || c == '_' || c == '*') continue;
    cleaned += c;
  }
  size_t first = cleaned.find_first_of("#0");
  if (first == std::string::npos) return format_general_number(x);
  size_t last = cleaned.find_last_of("#0") + 1;

  if (cleaned.find('%') != std::string::npos) x *= 100.0;
  std::string_view pattern = std::string_view(cleaned).substr(first, last - first);
  int decimals = 0;
  if (size_t point = pattern.find('.'); point != std::string_view::npos) {
    for (char c : pattern.substr(point + 1)) {
      if ((c == '#' || c == '0') && decimals < kMaxDecimals) ++decimals;
    }
  }
  double p = std::pow(10.0, decimals);
  // Rounding ahead of fixed_text settles ties away from zero: 2.5 under "0" becomes 3, where
  // printing it directly could give "2". If x * p overflows, the next line goes back to x.
  double v = std::isfinite(x) ? round_half_away(x * p) / p : x;
  if (std::isfinite(x) && !std::isfinite(v)) v = x;
  std::string number = fixed_text(v, decimals);

  if (pattern.find(",#") != std::string_view::npos && std::isfinite(v)) number = group_thousands(number);

  std::string prefix;
  for (char c : std::string_view(cleaned).substr(0, first)) {
    if (c != '%') prefix += c;
  }
  std::string suffix;
  for (char c : std::string_view(cleaned).substr(last)) {
    if (c != '#' && c != '0' && c != '.' && c != ',') suffix += c;
  }
  return prefix + number + suffix;
}

ChartAxis auto_axis_range(double lowest, double highest, const ValueAxisSettings& settings) {
  // Data near the ends of the double range (stack sums, padding, the span of
  // -1e308 to 1e308) would pass beyond them; the axis stops at the largest
  // finite numbers instead, since an infinite bound can be neither drawn nor
  // written into the deck's JSON form.
  double lo = lowest < 0 ? within_doubles(lowest) : 0.0;
  double hi = highest > 0 ? within_doubles(highest) : 0.0;
  double span = within_doubles(hi - lo);

  double hi_padded = 0.0;
  double lo_padded = 0.0;
  // A horizontal axis grows each end by 8% of its own distance from zero, the other kind by 5% of
  // the whole span. Without negative data the lower end stays at zero.
  if (settings.horizontal) {
    hi_padded = within_doubles(hi * 1.08);
    lo_padded = within_doubles(lo * 1.08);
  } else {
    double pad = 0.05 * span;
    hi_padded = within_doubles(hi + pad);
    lo_padded = lo < 0 ? within_doubles(lo - pad) : 0.0;
  }
  double top = settings.max ? *settings.max : hi_padded;
  double bottom = settings.min ? *settings.min : lo_padded;

  double unit = 1.0;
  if (settings.unit && *settings.unit > 0 && std::isfinite(*settings.unit)) {
    unit = *settings.unit;
  } else if (settings.horizontal) {
    // An eighth of the span is rounded up to 1, 2, 5 or 10 times a power of ten: a span of 100
    // gives s 12.5, p 10 and r 1.25, hence a unit of 20.
    if (span > 0 && std::isfinite(span)) {
      double s = span * 0.125;
      double p = std::pow(10.0, std::floor(std::log10(s)));
      double r = s / p;
      unit = p * (r <= 1 ? 1 : r <= 2 ? 2 : r <= 5 ? 5 : 10);
    }
  } else {
    // Takes the first step that covers bottom to top in at most ten units. Data from 0 to 100 are
    // padded to 105, where 10 needs eleven units and 20 needs six, so the unit is 20 and the axis
    // ends at 120.
    double d = within_doubles(top - bottom);
    if (d > 0 && std::isfinite(d)) {
      double p = std::pow(10.0, std::floor(std::log10(d / 10)));
      static constexpr double kFactors[] = {1, 2, 5};
      // The sequence p, 2p, 5p, 10p … reaches a fitting step within a few
      // decades of a finite range; the bound only guards odd inputs.
      for (int i = 0; i < 3 * 700; ++i) {
        double step = kFactors[i % 3] * std::pow(10.0, i / 3) * p;
        if (!std::isfinite(step)) break;
        unit = step;
        // The 1e-9 absorbs division error, so that a quotient of 3.0000000000000004 counts as 3
        // rather than 4.
        if (std::ceil(top / step - 1e-9) - std::floor(bottom / step + 1e-9) <= 10) break;
      }
    }
  }

  double max_candidate = settings.max ? *settings.max : within_doubles(std::ceil(hi_padded / unit - 1e-9) * unit);
  double min = settings.min ? *settings.min
                            : (lo < 0 ? within_doubles(std::floor(bottom / unit + 1e-9) * unit) : 0.0);
  // All-zero or absent data leave both automatic bounds at 0, and a fixed maximum may not lie
  // above the minimum. The axis then spans one unit, which is 0 to 1 when nothing is fixed.
  double max = min < max_candidate ? max_candidate : within_doubles(min + unit);

  ChartAxis axis;
  axis.min = min;
  axis.max = max;
  axis.unit = unit;
  axis.format = settings.format;
  axis.deleted = settings.deleted;
  axis.noLine = settings.noLine;
  if (settings.ticks) {
    double steps = std::round((max - min) / unit);
    // The span of two finite bounds can overflow, so each is divided by the unit first.
    if (!std::isfinite(max - min)) steps = std::round(max / unit - min / unit);
    uint64_t count = 1;
    // The limits are applied while steps is still a double, because converting NaN or a value too
    // large for uint64_t is undefined. At least one step remains, so there are two labels or more.
    if (std::isnan(steps) || steps < 1) {
      count = 1;
    } else if (steps >= static_cast<double>(kMaxAxisSteps)) {
      count = kMaxAxisSteps;
    } else {
      count = static_cast<uint64_t>(steps);
    }
    axis.ticks.reserve(count + 1);
    for (uint64_t i = 0; i <= count; ++i) {
      axis.ticks.push_back(format_chart_number(within_doubles(min + static_cast<double>(i) * unit), settings.format));
    }
  }
  return axis;
}

ChartAxis data_value_axis(ChartKind kind, std::optional<ChartGrouping> grouping, const std::vector<ChartSeries>& series,
                          ValueAxisSettings settings) {
  if (kind == ChartKind::Pie || kind == ChartKind::Doughnut) {
    const Range r = all_present_values(series);
    ValueAxisSettings none;
    none.ticks = false;
    return auto_axis_range(r.lowest, r.highest, none);
  }
  settings.horizontal = kind == ChartKind::Bar;
  switch (grouping.value_or(ChartGrouping::Standard)) {
    case ChartGrouping::Standard: {
      const Range r = all_present_values(series);
      return auto_axis_range(r.lowest, r.highest, settings);
    }
    case ChartGrouping::Stacked: {
      const Range r = stack_range(series);
      return auto_axis_range(r.lowest, r.highest, settings);
    }
    case ChartGrouping::PercentStacked:
      break;
  }
  // The series are not read here. With nothing else fixed the unit comes to 0.1, or 0.2 on a
  // horizontal axis, with labels from "0%" to "100%".
  if (!settings.max) settings.max = 1.0;
  if (!settings.format) settings.format = "0%";
  return auto_axis_range(0.0, 1.0, settings);
}

}  // namespace slides::model
