// The last step of patching a shape tree: the tree's top-level children brought
// into the model's order. Nothing is recorded while no item is added and the
// kept children keep their order; otherwise the range from the first to the
// last child is written again, each kept child with the edits already made
// inside it, and white space, comments and foreign children in their places.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "opc/xml.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/markup_shape_tree.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

// A matched element that stays in place: its position in the model's element
// list, the top-level child of the tree that holds it, and its own shape node.
struct KeptShape {
  size_t index = 0;
  opc::XmlNode top;
  opc::XmlNode shape;
};

struct TreeOrder {
  opc::XmlNode tree;                                  // the p:spTree
  std::span<const opc::XmlNode> children;             // its listed children
  std::span<const markup::TreePlanItem> items;        // in model order
  const markup::GroupMemberMap& members;              // of the new groups
  std::span<const KeptShape> kept;                    // in model order
  std::span<const opc::XmlNode> deleted;              // nodes deleted whole
};

// The child nodes of the tree in document order, without its nvGrpSpPr,
// grpSpPr and extLst elements.
std::vector<opc::XmlNode> listed_tree_children(opc::XmlNode tree);

// Whether the node is one of the listed children of a tree or group.
bool is_group_member_node(opc::XmlNode node);

// Checks that the members of every kept group still stand together and in
// their source order (note "group", detail the group's name, where not), and
// records the reordering.
void rewrite_tree_order(SaveContext& context, std::string_view slide_id, opc::XmlPatch& patch,
                        const markup::MarkupPrefixes& prefixes, const TreeOrder& order);

}  // namespace slides::pptx
