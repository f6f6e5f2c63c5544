// The shape-tree walker: a p:spTree turned into the flat list of model elements
// in document order, each child dispatched on its local name to its reader.
// Groups produce no element of their own: their members take the group's place,
// mapped into slide coordinates and marked with the outermost group's id.
//
// read_shape_tree and read_non_placeholder_elements are declared with the
// reader's shared types (reader_types.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/element.h"
#include "opc/xml.h"
#include "opc/xml_lookup.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// Reads one child of a shape tree or of a group and appends what it yields
// (nothing, one element, or a group's members) to `out`. Never fails.
void read_tree_element(const ReadContext& context, opc::XmlNode node, const std::optional<opc::Xfrm>& parent,
                       const std::optional<std::string>& group_id, std::vector<model::Element>& out,
                       LoadNotes& notes);

// Reads a p:grpSp: its members in document order, nested groups included.
// Nesting is walked with a work list, not by recursion, so no depth of groups
// can exhaust the stack.
void read_group(const ReadContext& context, opc::XmlNode group, const std::optional<opc::Xfrm>& parent,
                const std::optional<std::string>& group_id, std::vector<model::Element>& out, LoadNotes& notes);

// Whether a p:graphicFrame holds a DrawingML table: its first a:graphicData
// descendant has a uri ending in "/table".
bool graphic_frame_holds_table(opc::XmlNode frame);

}  // namespace slides::pptx
