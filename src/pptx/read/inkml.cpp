/*
 * Reads an InkML document with exactly one trace into a stroke: points in EMU, the space they lie
 * in, colour and pen width. read_ink goes from the trace to its context and trace format, whose
 * channels give the order and scale of the numbers that parse_trace decodes, and then to the
 * brush. Missing points, channels or units end the reading with an error kind, while things that
 * can only be approximated add a note, each kind once. Nothing is kept between calls.
 */
#include "pptx/read/inkml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "opc/xml_lookup.h"

namespace slides::pptx {

namespace {

using opc::XmlNode;

constexpr std::string_view kUnreadable = "ink-unreadable";

// Factors are EMU per unit: 914400 to the inch and so 12700 to the point. Units without a factor
// give none, never a guess.
std::optional<double> unit_factor(std::string_view unit) {
  if (unit == "cm") return 360000.0;
  if (unit == "mm") return 36000.0;
  if (unit == "in") return 914400.0;
  if (unit == "pt") return 12700.0;
  return std::nullopt;
}

// A finite decimal number: an optional sign, digits with an optional fraction
// and exponent; nothing else, no white space.
std::optional<double> parse_real(std::string_view text) {
  // from_chars does not accept a leading plus, so it is removed here. A second sign is refused,
  // otherwise "+-5" would read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  // Keeps out words such as "inf" and "nan", which from_chars would accept.
  for (char c : text) {
    bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (!ok) return std::nullopt;
  }
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be used up: "1.2.3" stops at the second point and is refused.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool is_ink(XmlNode node, std::string_view local) { return node.has_name(kInkNamespace, local); }

// The first InkML element of that name at or below `node`, in document order.
XmlNode first_at_or_below(XmlNode node, std::string_view local) {
  if (is_ink(node, local)) return node;
  for (XmlNode d : node.descendants()) {
    if (is_ink(d, local)) return d;
  }
  return {};
}

// The byte length of the white-space character at the start of `text`, ASCII
// and the Unicode spaces alike; 0 when it starts with none.
size_t space_length(std::string_view text) {
  if (text.empty()) return 0;
  unsigned char c = static_cast<unsigned char>(text[0]);
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') return 1;
  // Reads as 0 past the end, so a character cut off in the middle matches none of the sequences
  // below.
  auto byte = [&text](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  if (c == 0xC2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;
  if (c == 0xE1 && byte(1) == 0x9A && byte(2) == 0x80) return 3;  // U+1680
  if (c == 0xE2 && byte(1) == 0x80) {
    unsigned char d = static_cast<unsigned char>(byte(2));
    if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF) return 3;  // U+2000..200A, 2028, 2029, 202F
  }
  if (c == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) return 3;  // U+205F
  if (c == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return 3;  // U+3000
  return 0;
}

bool is_all_space(std::string_view text) {
  while (!text.empty()) {
    size_t n = space_length(text);
    if (n == 0) return false;
    text.remove_prefix(n);
  }
  return true;
}

enum class Mode { Explicit, First, Second };

// `factor` turns a raw channel value into EMU. The limits stay in raw units and are absent when
// not declared or not a number.
struct ChannelInfo {
  std::optional<double> min;
  std::optional<double> max;
  double factor = 1.0;
};

XmlNode named_child(XmlNode parent, std::string_view local, std::string_view name) {
  for (XmlNode c : parent.element_children()) {
    if (is_ink(c, local) && c.attribute("name") == std::optional<std::string_view>(name)) return c;
  }
  return {};
}

// The scale comes from the channel's resolution property if there is one, else from the units of
// the channel itself. A resolution that is present but unusable fails the channel and does not
// fall back to the units.
std::optional<ChannelInfo> channel_info(XmlNode trace_format, XmlNode channel_properties, std::string_view channel) {
  XmlNode element = named_child(trace_format, "channel", channel);
  if (!element) return std::nullopt;
  ChannelInfo info;
  XmlNode resolution;
  for (XmlNode c : channel_properties.element_children()) {
    if (is_ink(c, "channelProperty") && c.attribute("channel") == std::optional<std::string_view>(channel) &&
        c.attribute("name") == std::optional<std::string_view>("resolution")) {
      resolution = c;
      break;
    }
  }
  if (resolution) {
    std::string_view units = resolution.attribute("units").value_or("");
    // Takes only reciprocal units, "1/" followed by a two-letter unit: "1/cm" leaves "cm".
    auto factor = units.size() == 4 && units.substr(0, 2) == "1/" ? unit_factor(units.substr(2)) : std::nullopt;
    auto value = parse_real(resolution.attribute("value").value_or(""));
    if (!factor || !value || *value <= 0) return std::nullopt;
    // A resolution of 1000 per cm gives 360000 / 1000 = 360, so a raw value of 50 becomes 18000
    // EMU.
    info.factor = *factor / *value;
  } else {
    auto factor = unit_factor(element.attribute("units").value_or(""));
    if (!factor) return std::nullopt;
    info.factor = *factor;
  }
  if (auto v = element.attribute("min")) info.min = parse_real(*v);
  if (auto v = element.attribute("max")) info.max = parse_real(*v);
  return info;
}

XmlNode brush_property(XmlNode brush, std::string_view name) {
  for (XmlNode d : brush.descendants()) {
    if (is_ink(d, "brushProperty") && d.attribute("name") == std::optional<std::string_view>(name)) return d;
  }
  return {};
}

std::string trim_space(std::string_view text) {
  while (size_t n = space_length(text)) text.remove_prefix(n);
  while (!text.empty()) {
    size_t cut = 0;
    // A space at the end can be one to three bytes long, so each length is tried and counts only
    // when those bytes are exactly one space character.
    for (size_t len = 1; len <= 3 && len <= text.size(); ++len) {
      if (space_length(text.substr(text.size() - len)) == len) cut = len;
    }
    if (cut == 0) break;
    text.remove_suffix(cut);
  }
  return std::string(text);
}

}  // namespace

// Short colours are doubled digit by digit and letters become upper case: "#1af" gives "#11AAFF".
// Any other number of digits gives none.
std::optional<std::string> normalize_hex_color(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  std::string_view digits = text.substr(1);
  if (digits.size() != 3 && digits.size() != 6) return std::nullopt;
  std::string out = "#";
  for (char c : digits) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return std::nullopt;
    char upper = c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    out.push_back(upper);
    if (digits.size() == 3) out.push_back(upper);
  }
  return out;
}

// A "#id" reference selects the element with that xml:id. When none has it, or the reference has
// another form or is absent, the first element of that name is used, so a result is null only when
// the document has no such element.
XmlNode find_ink_element(const opc::XmlDocument& document, std::optional<std::string_view> reference,
                         std::string_view local_name) {
  XmlNode first;
  for (XmlNode d : document.root().descendants()) {
    if (!is_ink(d, local_name)) continue;
    if (!first) first = d;
    if (reference && !reference->empty() && reference->front() == '#' &&
        d.attribute(opc::kXmlNamespace, "id") == std::optional<std::string_view>(reference->substr(1))) {
      return d;
    }
    if (!(reference && !reference->empty() && reference->front() == '#')) return first;
  }
  return first;
}

// Decodes the points of a trace, separated by commas. Modes, last values and velocities belong to
// a channel and carry over from point to point, so a prefix holds until the next one for that
// channel. One unreadable value fails the whole trace.
std::optional<std::vector<std::vector<double>>> parse_trace(std::string_view text, size_t channels) {
  std::vector<Mode> modes(channels, Mode::Explicit);
  std::vector<std::optional<double>> last(channels);
  std::vector<double> velocity(channels, 0.0);
  std::vector<std::vector<double>> points;
  size_t from = 0;
  while (from <= text.size()) {
    size_t comma = text.find(',', from);
    std::string_view piece = text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
    from = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
    // Blank pieces, as after a trailing comma, make no point.
    if (is_all_space(piece)) continue;
    std::vector<double> values;
    size_t i = 0;
    while (i < piece.size()) {
      if (size_t n = space_length(piece.substr(i))) {
        i += n;
        continue;
      }
      char prefix = piece[i];
      if (prefix == '!' || prefix == '\'' || prefix == '"') {
        if (values.size() < channels) {
          // The number of values read so far is the index of the channel that the next value
          // belongs to.
          modes[values.size()] = prefix == '!' ? Mode::Explicit : prefix == '\'' ? Mode::First : Mode::Second;
        }
        ++i;
      }
      size_t start = i;
      // A sign also separates values: "10-5" is 10 and then -5. An unexpected character leaves an
      // empty number, which parse_real refuses; that also keeps the loop from standing still.
      if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) ++i;
      while (i < piece.size() && ((piece[i] >= '0' && piece[i] <= '9') || piece[i] == '.')) ++i;
      auto value = parse_real(piece.substr(start, i - start));
      if (!value) return std::nullopt;
      values.push_back(*value);
    }
    std::vector<double> point;
    // Values beyond the channels are dropped, and a point with too few values stays short.
    for (size_t c = 0; c < channels && c < values.size(); ++c) {
      double v = values[c];
      double value = v;
      // The first value of a channel is absolute whatever its mode. With one channel,
      // "10,'2,3,\"1" gives 10, then 12 and 15 as first differences, then 15 + 3 + 1 = 19 as a
      // second difference.
      if (last[c]) {
        if (modes[c] == Mode::First) value = *last[c] + v;
        if (modes[c] == Mode::Second) value = *last[c] + velocity[c] + v;
        // Kept up to date in explicit mode too, so that a later change to second differences
        // starts from the real last step.
        velocity[c] = value - *last[c];
      } else {
        velocity[c] = 0.0;
      }
      last[c] = value;
      point.push_back(value);
    }
    points.push_back(std::move(point));
  }
  return points;
}

Result<InkReading, std::string> read_ink(std::string_view text) {
  auto parsed = opc::parse_xml(text);
  if (!parsed.ok()) return err(std::string(kUnreadable));
  const opc::XmlDocument& doc = parsed.value();
  if (!is_ink(doc.root_element(), "ink")) return err(std::string(kUnreadable));

  XmlNode trace;
  size_t traces = 0;
  for (XmlNode d : doc.root().descendants()) {
    if (!is_ink(d, "trace")) continue;
    if (traces++ == 0) trace = d;
  }
  // The model's ink element holds a single path, so no trace or several are an error.
  if (traces != 1) return err(std::string("ink-traces"));

  XmlNode context = find_ink_element(doc, trace.attribute("contextRef"), "context");
  XmlNode trace_format = context ? first_at_or_below(context, "traceFormat") : XmlNode();
  // Without a usable context, or when it has no trace format inside, the first one in the document
  // serves.
  if (!trace_format) trace_format = first_at_or_below(doc.root(), "traceFormat");
  if (!trace_format) return err(std::string("ink-units"));
  XmlNode channel_properties;
  // The channel properties are a sibling of the trace format, hence the step up to the parent.
  for (XmlNode c : trace_format.parent().element_children()) {
    if (is_ink(c, "channelProperties")) {
      channel_properties = c;
      break;
    }
  }

  std::vector<std::string_view> names;
  for (XmlNode c : trace_format.element_children()) {
    if (!is_ink(c, "channel")) continue;
    if (auto name = c.attribute("name")) names.push_back(*name);
  }
  auto x_at = std::find(names.begin(), names.end(), "X");
  auto y_at = std::find(names.begin(), names.end(), "Y");
  if (x_at == names.end() || y_at == names.end()) return err(std::string(kUnreadable));
  // The place of a channel in the format is also the place of its value in every point.
  size_t x_index = static_cast<size_t>(x_at - names.begin());
  size_t y_index = static_cast<size_t>(y_at - names.begin());
  auto x_info = channel_info(trace_format, channel_properties, "X");
  auto y_info = channel_info(trace_format, channel_properties, "Y");
  if (!x_info || !y_info) return err(std::string("ink-units"));

  XmlNode data = trace.first_child();
  // A trace without leading text counts as empty and ends below as "ink-points".
  std::string_view trace_text = data.is_text() ? data.text() : std::string_view();
  auto parsed_points = parse_trace(trace_text, names.size());
  if (!parsed_points) return err(std::string(kUnreadable));
  std::vector<std::pair<double, double>> raw;
  for (const std::vector<double>& p : *parsed_points) {
    // Points too short to have both coordinates are left out before the minimum of two is checked.
    if (p.size() > x_index && p.size() > y_index) raw.emplace_back(p[x_index], p[y_index]);
  }
  if (raw.size() < 2) return err(std::string("ink-points"));

  InkReading out;
  auto note = [&out](std::string_view kind) {
    if (std::find(out.notes.begin(), out.notes.end(), kind) == out.notes.end()) out.notes.emplace_back(kind);
  };
  if (std::any_of(names.begin(), names.end(), [](std::string_view n) { return n != "X" && n != "Y"; })) {
    note("ink-channels");
  }

  // The declared range can serve as the path's space only if it starts at 0 and every point lies
  // inside it; one point outside rejects it for the whole stroke.
  auto declared = [&raw](const ChannelInfo& info, bool x) {
    if (!info.min || !info.max || *info.min != 0.0 || !(*info.max > 0.0)) return false;
    return std::all_of(raw.begin(), raw.end(), [&info, x](const std::pair<double, double>& p) {
      double v = x ? p.first : p.second;
      return v >= 0.0 && v <= *info.max;
    });
  };
  bool space = declared(*x_info, true) && declared(*y_info, false);
  int64_t extent_x = space ? opc::round_saturating(*x_info->max * x_info->factor) : 0;
  int64_t extent_y = space ? opc::round_saturating(*y_info->max * y_info->factor) : 0;
  // An extent that rounds to 0 is rejected as well, and the bounding box is used instead.
  space = space && extent_x > 0 && extent_y > 0;
  for (const auto& p : raw) {
    out.points.push_back(model::SlidePoint{opc::round_saturating(p.first * x_info->factor),
                                           opc::round_saturating(p.second * y_info->factor)});
  }
  if (space) {
    out.path = model::PathSpace{extent_x, extent_y};
  } else {
    note("ink-space");
    // Without a declared space the box around the points takes its place: x values from 500 to 900
    // give a width of 400.
    int64_t min_x = out.points.front().x, max_x = min_x, min_y = out.points.front().y, max_y = min_y;
    for (const model::SlidePoint& p : out.points) {
      min_x = std::min(min_x, p.x);
      max_x = std::max(max_x, p.x);
      min_y = std::min(min_y, p.y);
      max_y = std::max(max_y, p.y);
    }
    auto span = [](int64_t lo, int64_t hi) {
      // Saturating: the extremes of the range do not wrap.
      int64_t d = 0;
      if (__builtin_sub_overflow(hi, lo, &d)) d = std::numeric_limits<int64_t>::max();
      // At least 1, so a level or upright line does not get a space of zero size.
      return std::max<int64_t>(d, 1);
    };
    out.path = model::PathSpace{span(min_x, max_x), span(min_y, max_y)};
    // Moves the points so that the box starts at 0; in the example above 500 becomes 0 and 900
    // becomes 400.
    for (model::SlidePoint& p : out.points) {
      if (__builtin_sub_overflow(p.x, min_x, &p.x)) p.x = std::numeric_limits<int64_t>::max();
      if (__builtin_sub_overflow(p.y, min_y, &p.y)) p.y = std::numeric_limits<int64_t>::max();
    }
  }

  XmlNode brush = find_ink_element(doc, trace.attribute("brushRef"), "brush");
  if (brush) {
    XmlNode color = brush_property(brush, "color");
    if (auto value = color.attribute("value")) {
      if (auto hex = normalize_hex_color(*value)) {
        out.color = *hex;
      } else {
        // The colour keeps its default when the value is not in hex form.
        note("ink-color");
      }
    }
    XmlNode width = brush_property(brush, "width");
    XmlNode height = brush_property(brush, "height");
    bool odd_property = false;
    for (XmlNode d : brush.descendants()) {
      if (!is_ink(d, "brushProperty")) continue;
      auto name = d.attribute("name");
      if (!name || (*name != "width" && *name != "height" && *name != "color")) odd_property = true;
    }
    if (auto h = height.attribute("value")) {
      // One pen width is kept, so a height that differs from the width is noted. The two are
      // compared as text, and a missing height is not noted.
      if (width.attribute("value") != h) odd_property = true;
    }
    if (odd_property) note("ink-brush");
    for (XmlNode c : brush.element_children()) {
      if (is_ink(c, "annotation") && c.attribute("type") == std::optional<std::string_view>("themeColor")) {
        auto inner = c.first_child();
        // Only trimmed here; whether the name is a slot of the theme is checked by the caller that
        // has the colours.
        out.themeColor = trim_space(inner.is_text() ? inner.text() : std::string_view());
        break;
      }
    }
  }
  std::optional<int64_t> pen;
  if (brush) {
    XmlNode width = brush_property(brush, "width");
    if (auto value = parse_real(width.attribute("value").value_or(""))) {
      auto units = width.attribute("units");
      // A width without units is in the units of the X channel; units that are given but unknown
      // leave the width unread.
      auto factor = units ? unit_factor(*units) : std::optional<double>(x_info->factor);
      if (factor) {
        int64_t w = opc::round_saturating(*value * *factor);
        // 0.05 cm gives 18000 EMU. A width that rounds to 0 or is negative is not taken, and the
        // default stays with a note.
        if (w > 0) pen = w;
      }
    }
  }
  if (pen) {
    out.width = *pen;
  } else {
    note("ink-width");
  }
  return out;
}

}  // namespace slides::pptx
