// The bookkeeping of a shape tree that the slide writers patch or build: ids
// and numbers in use, groups and their members, the nodes a patched tree keeps,
// and the markup of a new tree's items.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "model/deck.h"
#include "model/element.h"
#include "opc/xml.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

// The unprefixed "id" of an element as an unsigned 32-bit decimal (an optional
// leading "+", digits only); none otherwise.
std::optional<uint32_t> parse_id_attribute(opc::XmlNode element);

// The number of an element id: the prefix (slide id and "-"), an optional "g",
// then an unsigned 32-bit decimal above 1.
std::optional<uint32_t> parse_element_number(std::string_view prefix, std::string_view id);

// Every cNvPr id (any namespace) of the document that reads as a number.
std::set<uint32_t> cnvpr_ids_in_use(opc::XmlNode document_root);

// The group ids of the elements.
std::set<std::string> group_ids_of(std::span<const model::Element> elements);

// The group ids whose member positions follow each other without a gap.
std::set<std::string> contiguous_group_ids(const std::map<std::string, std::vector<size_t>>& positions);
// The positions of every group's members in the element list.
std::map<std::string, std::vector<size_t>> group_positions(std::span<const model::Element> elements);

// The numbers that the elements' ids and group ids carry, less those of `used`.
std::set<uint32_t> element_id_numbers(std::span<const model::Element> elements, std::string_view prefix,
                                      const std::set<uint32_t>& used);

// The p:grpSp ancestors of the node, innermost first, up to the p:spTree.
std::vector<opc::XmlNode> group_ancestors(opc::XmlNode node);

// The element children of a tree or group, without nvGrpSpPr, grpSpPr and extLst.
std::vector<opc::XmlNode> shape_children(opc::XmlNode node);

// A group written anew in a tree: its group id and its cNvPr id.
struct GroupEntry {
  std::string group_id;
  uint32_t shape_id = 0;
  // The cNvPr attributes after the id (` name="…"`…); "Group <id>" when empty.
  std::string attributes;
  bool operator==(const GroupEntry&) const = default;
};
// One item of a new tree: nothing, a markup text, or a group.
using TreeItem = std::variant<std::monostate, std::string, GroupEntry>;
// One item of a patched tree: a kept source node, a markup text, or a group.
using TreePlanItem = std::variant<opc::XmlNode, std::string, GroupEntry>;

// The nodes of the list that some plan item keeps, in list order.
std::vector<opc::XmlNode> kept_children(std::span<const opc::XmlNode> nodes, std::span<const TreePlanItem> plan);
// The kept nodes of the plan, in plan order.
std::vector<opc::XmlNode> kept_plan_nodes(std::span<const TreePlanItem> plan);

// (position in the model's element list, top-level source node).
using PlacedNode = std::pair<size_t, opc::XmlNode>;
std::vector<size_t> positions_of_node(std::span<const PlacedNode> entries, opc::XmlNode node);
// For each entry of the node, the number that the map holds for its element's
// id less the prefix.
std::vector<uint32_t> numbers_of_node(std::span<const PlacedNode> entries, opc::XmlNode node,
                                      std::span<const model::Element> elements, std::string_view prefix,
                                      const std::map<std::string, uint32_t, std::less<>>& numbers);

// Element key (the id less its slide prefix) to its source node.
using NodeIndex = std::map<std::string, opc::XmlNode, std::less<>>;
// The keys, in key order, whose node is no group and lies inside the node.
std::vector<std::string> ids_inside_node(const NodeIndex& index, opc::XmlNode node);

using ElementIndex = std::map<std::string, const model::Element*, std::less<>>;
// One per element id; a later element with the same id wins.
ElementIndex element_id_map(std::span<const model::Element> elements);

// The (base, model) pairs of the members of a source group, and whether a
// member was missing on either side (the walk then stops).
struct GroupMembers {
  std::vector<std::pair<const model::Element*, const model::Element*>> pairs;
  bool unmatched = false;
};
GroupMembers group_member_pairs(opc::XmlNode group, const NodeIndex& index, std::string_view prefix,
                                const std::set<std::string, std::less<>>& skip, const ElementIndex& base,
                                const ElementIndex& next);

// The groups of a new tree with their cNvPr ids, in list order.
std::vector<std::pair<std::string, uint32_t>> collect_named_ids(std::span<const TreeItem> items);
// The map with the pairs inserted in order, later values replacing earlier ones.
void extend_string_u32_map(std::map<std::string, uint32_t, std::less<>>& map,
                           std::span<const std::pair<std::string, uint32_t>> pairs);

// One member of a new group: its markup, box and noSelect flag.
struct GroupChildItem {
  std::string markup;
  model::Transform transform;
  bool noSelect = false;
  bool operator==(const GroupChildItem&) const = default;
};
using GroupMemberMap = std::map<std::string, std::vector<GroupChildItem>, std::less<>>;

// The p:grpSp of a new group: the union of its members' unrotated boxes,
// locked when every member is.
std::string write_group_bounds(const MarkupPrefixes& prefixes, uint32_t id, std::span<const GroupChildItem> children,
                               std::string_view attributes = {});

// The markup of a new tree's items in order; a group item takes its members
// from the map, which must hold them.
std::string write_tree_items(std::span<const TreeItem> items, const MarkupPrefixes& prefixes,
                             const GroupMemberMap& members);

// Per paragraph: none when its alignment is the inherited one, else its token.
std::vector<std::optional<std::string>> paragraph_align_values(std::span<const model::ParagraphAlign> aligns,
                                                               model::ParagraphAlign inherited);

}  // namespace slides::pptx::markup
