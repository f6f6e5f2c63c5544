/*
 * Reads values out of the parsed tree and does the arithmetic on DrawingML transforms. The lookups
 * hand absence on as a null node or an empty optional, so read_xfrm can chain them and test the
 * results once. The Xfrm it returns can then go to apply_group_transform, as the group or as the
 * member, which scales, mirrors and turns in doubles and comes back to whole numbers through
 * round_saturating. The functions keep no state between calls.
 */
#include "opc/xml_lookup.h"

#include <cmath>
#include <limits>

namespace slides::opc {

XmlNode find_child_by_name(XmlNode node, std::string_view local) {
  for (XmlNode c = node.first_element_child(); c; c = c.next_element_sibling()) {
    if (c.local_name() == local) return c;
  }
  return {};
}

bool bool_attribute(XmlNode node, std::string_view name) {
  auto value = node.attribute(name);
  return value && (*value == "true" || *value == "1");
}

std::optional<int64_t> parse_whole_i64(std::string_view text) {
  bool negative = false;
  size_t i = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    i = 1;
  }
  // Catches empty text and a lone sign alike: in both, i already stands at the end.
  if (i == text.size()) return std::nullopt;
  // Accumulate towards the negative side, which holds one more value.
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    char ch = text[i];
    if (ch < '0' || ch > '9') return std::nullopt;
    // For "-12" the value runs 0, -1, -12; an overflow in either step refuses the text instead of
    // wrapping.
    if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, ch - '0', &value)) {
      return std::nullopt;
    }
  }
  if (negative) return value;
  // Without a minus sign, 9223372036854775808 accumulates to the minimum, which has no positive
  // counterpart, so negating it would overflow.
  if (value == std::numeric_limits<int64_t>::min()) return std::nullopt;
  return -value;
}

std::optional<int64_t> i64_attribute(XmlNode node, std::string_view name) {
  auto value = node.attribute(name);
  if (!value) return std::nullopt;
  return parse_whole_i64(*value);
}

std::optional<std::string> element_text(XmlNode element) {
  XmlNode c = element.first_child();
  if (!c.is_text()) return std::nullopt;
  std::string out(c.text());
  // The run ends at the first sibling that is not text; character data after a child element is
  // left out.
  for (c = c.next_sibling(); c.is_text(); c = c.next_sibling()) out.append(c.text());
  return out;
}

std::string plain_text(XmlNode body) {
  std::string out;
  bool first = true;
  for (XmlNode p = body.first_element_child(); p; p = p.next_element_sibling()) {
    if (!p.has_name(ns::kDrawingML, "p")) continue;
    // The separator goes before each paragraph but the first, so empty paragraphs still count: two
    // of them give "\n".
    if (!first) out.push_back('\n');
    first = false;
    for (XmlNode piece = p.first_element_child(); piece; piece = piece.next_element_sibling()) {
      std::string_view name = piece.local_name();
      if (name == "r" || name == "fld") {
        if (auto text = element_text(find_child(piece, ns::kDrawingML, "t"))) out.append(*text);
      } else if (name == "br") {
        out.push_back('\n');
      }
    }
  }
  return out;
}

std::optional<Xfrm> read_xfrm(XmlNode node) {
  XmlNode xfrm = find_child_by_name(node, "xfrm");
  if (!xfrm) return std::nullopt;
  XmlNode off = find_child(xfrm, ns::kDrawingML, "off");
  XmlNode ext = find_child(xfrm, ns::kDrawingML, "ext");
  XmlNode ch_off = find_child(xfrm, ns::kDrawingML, "chOff");
  XmlNode ch_ext = find_child(xfrm, ns::kDrawingML, "chExt");
  auto x = i64_attribute(off, "x");
  auto y = i64_attribute(off, "y");
  auto cx = i64_attribute(ext, "cx");
  auto cy = i64_attribute(ext, "cy");
  // A missing or unreadable number refuses the whole transform, so a caller can tell it from a
  // real zero.
  if (!x || !y || !cx || !cy) return std::nullopt;
  Xfrm out;
  out.x = *x;
  out.y = *y;
  out.cx = *cx;
  out.cy = *cy;
  // A rot that is absent or does not parse counts as 0, unlike the lengths above; 5400000 gives 90
  // degrees.
  out.rotation = static_cast<double>(i64_attribute(xfrm, "rot").value_or(0)) / 60000.0;
  out.flip_h = bool_attribute(xfrm, "flipH");
  out.flip_v = bool_attribute(xfrm, "flipV");
  // With only one of the two elements the child box stays empty, and apply_group_transform then
  // leaves the members unmapped.
  if (ch_off && ch_ext) {
    auto ch_x = i64_attribute(ch_off, "x");
    auto ch_y = i64_attribute(ch_off, "y");
    auto ch_cx = i64_attribute(ch_ext, "cx");
    auto ch_cy = i64_attribute(ch_ext, "cy");
    if (!ch_x || !ch_y || !ch_cx || !ch_cy) return std::nullopt;
    out.child = XfrmChildBox{*ch_x, *ch_y, *ch_cx, *ch_cy};
  }
  return out;
}

bool rotation_swaps_axes(double degrees) {
  double r = std::fmod(degrees, 360.0);
  // fmod gives NaN for an infinite angle as well as for NaN.
  if (std::isnan(r)) return false;
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here, which swaps the axes.
  if (r < 0) r += 360.0;
  return (r >= 45.0 && r < 135.0) || (r >= 225.0 && r < 315.0);
}

int64_t round_saturating(double value) {
  // NaN fails both range tests below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  double r = std::round(value);
  // 2^63 is exactly representable; every double below it converts.
  if (r >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (r < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

namespace {
// a - b, held at the bounds of the 64-bit range instead of wrapping.
int64_t saturating_sub(int64_t a, int64_t b) {
  int64_t out;
  if (!__builtin_sub_overflow(a, b, &out)) return out;
  // A difference overflows only when the signs differ, so a negative b means the true result lies
  // above the range.
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}
}  // namespace

// Works on the child's centre, which is scaled, mirrored and then turned about the group's centre;
// the corner is found again from the mapped size. With group x 100, cx 200 and a child box from 0
// of width 100, a child at x 10 of width 20 has its centre at 2 * (10 + 10) + 100 = 140 and width
// 40, so x is 120. With flip_h the centre becomes 2 * 200 - 140 = 260 and x 240.
Xfrm apply_group_transform(const Xfrm& group, const Xfrm& child) {
  if (!group.child) return child;
  const XfrmChildBox& box = *group.child;
  const double gx = static_cast<double>(group.x), gy = static_cast<double>(group.y);
  const double gcx = static_cast<double>(group.cx), gcy = static_cast<double>(group.cy);
  // A child box without extent gives no ratio, so the scale stays 1 instead of dividing by zero.
  const double sx = box.ch_cx == 0 ? 1.0 : gcx / static_cast<double>(box.ch_cx);
  const double sy = box.ch_cy == 0 ? 1.0 : gcy / static_cast<double>(box.ch_cy);
  // The child's extents run along its own unrotated axes; once it is turned on its side, its width
  // lies along the group's vertical and takes that scale.
  double fw = sx, fh = sy;
  if (rotation_swaps_axes(child.rotation)) {
    fw = sy;
    fh = sx;
  }
  const double fx = gcx * 0.5 + gx;
  const double fy = gcy * 0.5 + gy;
  double cx = sx * (static_cast<double>(child.cx) * 0.5 + static_cast<double>(saturating_sub(child.x, box.ch_x))) + gx;
  double cy = sy * (static_cast<double>(child.cy) * 0.5 + static_cast<double>(saturating_sub(child.y, box.ch_y))) + gy;
  if (group.flip_h) cx = 2 * fx - cx;
  if (group.flip_v) cy = 2 * fy - cy;
  const double t = group.rotation * 0.017453292519943295;
  const double dx = cx - fx, dy = cy - fy;
  const double x = dx * std::cos(t) + fx - dy * std::sin(t);
  const double y = dy * std::cos(t) + (dx * std::sin(t) + fy);
  const double w = fw * static_cast<double>(child.cx);
  const double h = fh * static_cast<double>(child.cy);

  Xfrm out;
  out.x = round_saturating(x - w * 0.5);
  out.y = round_saturating(y - 0.5 * h);
  out.cx = round_saturating(w);
  out.cy = round_saturating(h);
  // The angles add in the markup's 60,000ths of a degree, so that a child's
  // rotation is the one its saved rot gives (12.5986 + 313.20365 in degrees
  // is 325.80224999999996, not 325.80225).
  const double s = group.flip_h == group.flip_v ? 1.0 : -1.0;
  constexpr double kTurn = 360.0 * 60000.0;
  double r = std::fmod(std::round(group.rotation * 60000.0) + s * std::round(child.rotation * 60000.0), kTurn);
  if (r < 0) r += kTurn;
  if (std::fabs(r - kTurn) < 1e-3) r = 0.0;
  out.rotation = r / 60000.0;
  out.flip_h = group.flip_h != child.flip_h;
  out.flip_v = group.flip_v != child.flip_v;
  // Kept as it is, so that the result can serve as the group for the child's own members.
  out.child = child.child;
  return out;
}

}  // namespace slides::opc
