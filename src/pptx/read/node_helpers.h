// Small lookups on the markup of slides, layouts, masters and notes slides that
// the presentation reader, the shape-tree readers and the writers share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "opc/xml.h"

namespace slides::pptx {

// The first element child whose local name begins with "nv" (nvSpPr, nvPicPr,
// nvGrpSpPr …), in any namespace; the null node when there is none.
opc::XmlNode find_nv_child(opc::XmlNode node);

// The root element's p:cSld child's p:spTree child; the null node when either is
// missing. The root element's name is not checked.
opc::XmlNode find_sp_tree(const opc::XmlDocument& document);

// The p:ph element of a shape: its nv block's p:nvPr's p:ph; the null node when
// the shape is no placeholder.
opc::XmlNode find_placeholder_element(opc::XmlNode shape);

// The normalized type of a p:ph element: "body" for an absent type, "obj" and
// "body"; "title" for "title" and "ctrTitle"; the known types as written;
// "other" for anything else.
std::string_view placeholder_type(opc::XmlNode ph);

// The idx of a p:ph element as an unsigned 32-bit decimal (a leading "+"
// allowed); none when absent or unreadable.
std::optional<uint32_t> placeholder_idx(opc::XmlNode ph);

// The id and name of a shape's cNvPr (looked up by local name in its nv block);
// each empty when missing.
struct NonVisualProperties {
  std::string id;
  std::string name;
  bool operator==(const NonVisualProperties&) const = default;
};
NonVisualProperties read_non_visual_properties(opc::XmlNode node);

// The name of the root's p:cSld when present and not empty.
std::optional<std::string> read_csld_name(const opc::XmlDocument& document);

// The slide ids of the entries of a slide list, given their sldId numbers in list
// order. A number in 256..2147483647 gives "slide" and the number minus 255,
// unless an earlier entry already took it; every other entry gets, in list
// order, a fresh number after the largest valid number of the list (255 when
// there is none), and the empty text when no number is left.
std::vector<std::string> slide_id_from_sld_id(const std::vector<std::optional<uint64_t>>& numbers);

// The sldId of a slide id written exactly "slide{n}" (no sign, no leading zeros,
// 1 <= n <= 2147483392); none for any other text.
std::optional<uint32_t> sld_id_from_slide_id(std::string_view slide_id);

// The body placeholder shape of a notes slide: below its shape tree at any depth,
// the first p:sp whose placeholder type is "body".
opc::XmlNode find_notes_body_shape(const opc::XmlDocument& document);

// The plain text of the notes slide's body placeholder; empty when there is none.
std::string read_notes_text(const opc::XmlDocument& document);

// Whole numbers as presentation markup writes them: an optional leading "+",
// then one or more ASCII digits and nothing else, within the type's range.
std::optional<uint64_t> parse_unsigned_u64(std::string_view text);
std::optional<uint32_t> parse_unsigned_u32(std::string_view text);

// A PresentationML switch that is on unless written "false" or "0".
bool switch_attribute(opc::XmlNode node, std::string_view name);

}  // namespace slides::pptx
