// Small lookups and transforms over the XML reader's tree that every reader and
// writer of package parts shares: children by expanded name, boolean and whole
// number attributes, the plain text of a text body, DrawingML transforms and
// the mapping of group members into the space their group is placed in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "opc/xml.h"

namespace slides::opc {

// Namespace URIs of the markup we read (the Transitional forms).
namespace ns {
inline constexpr std::string_view kDrawingML = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view kPresentationML = "http://schemas.openxmlformats.org/presentationml/2006/main";
inline constexpr std::string_view kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kMarkupCompatibility = "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr std::string_view kDublinCore = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view kP14 = "http://schemas.microsoft.com/office/powerpoint/2010/main";
inline constexpr std::string_view kP15 = "http://schemas.microsoft.com/office/powerpoint/2012/main";
inline constexpr std::string_view kP159 = "http://schemas.microsoft.com/office/powerpoint/2015/09/main";
inline constexpr std::string_view kP188 = "http://schemas.microsoft.com/office/powerpoint/2018/8/main";
inline constexpr std::string_view kP1710 = "http://schemas.microsoft.com/office/powerpoint/2017/10/main";
}  // namespace ns

// The first element child with that namespace URI and local name (exact bytes);
// an element without a namespace never matches. The null node when none.
inline XmlNode find_child(XmlNode node, std::string_view ns_uri, std::string_view local) {
  return node.find_element_child(ns_uri, local);
}
// The first element child with that local name, whatever its namespace.
XmlNode find_child_by_name(XmlNode node, std::string_view local);

// The attribute without namespace of that local name is "true" or "1".
bool bool_attribute(XmlNode node, std::string_view name);

// A whole number as markup writes it: an optional "+" or "-" and one or more
// ASCII digits, nothing else, within the signed 64-bit range.
std::optional<int64_t> parse_whole_i64(std::string_view text);
// The attribute without namespace of that local name read by parse_whole_i64;
// none when the node or the attribute is absent or the value does not parse.
std::optional<int64_t> i64_attribute(XmlNode node, std::string_view name);

// The text of an element: its first child's character data when that child is
// text or CDATA (a run of neighbouring text and CDATA children is joined); none
// when the element has no such first child.
std::optional<std::string> element_text(XmlNode element);

// The plain text of a text body: its DrawingML paragraphs joined by "\n"; in a
// paragraph the texts of its runs and fields and "\n" for each line break.
std::string plain_text(XmlNode body);

// A group's child coordinate box (chOff and chExt).
struct XfrmChildBox {
  int64_t ch_x = 0;
  int64_t ch_y = 0;
  int64_t ch_cx = 0;
  int64_t ch_cy = 0;
  bool operator==(const XfrmChildBox&) const = default;
};

// A DrawingML transform as written: lengths in EMU, rotation in degrees
// clockwise (not normalised).
struct Xfrm {
  int64_t x = 0;
  int64_t y = 0;
  int64_t cx = 0;
  int64_t cy = 0;
  std::optional<XfrmChildBox> child;
  double rotation = 0.0;
  bool flip_h = false;
  bool flip_v = false;
  bool operator==(const Xfrm&) const = default;
};

// The transform of the node's xfrm child (of either namespace); none when there
// is none or its offset, extent or (with both chOff and chExt) child box does
// not read.
std::optional<Xfrm> read_xfrm(XmlNode node);

// Whether a rotation turns a shape's width into the vertical direction.
bool rotation_swaps_axes(double degrees);

// A float rounded to the nearest whole number, halves away from zero, and
// saturated to the signed 64-bit range; NaN gives 0.
int64_t round_saturating(double value);

// The child's transform, given in the group's child coordinate space, mapped
// into the space the group itself is placed in. A nested group maps its members
// through its own already mapped transform.
Xfrm apply_group_transform(const Xfrm& group, const Xfrm& child);

}  // namespace slides::opc
