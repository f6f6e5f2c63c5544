/*
 * Merges a plan of items with a shape tree's existing children into one string and records it as a
 * single insertion or replacement. Kept groups are checked first, and a plan that already matches
 * the kept children ends the work early. Kept nodes are rendered through the patch, so edits
 * inside them must be recorded before this runs.
 */
#include "pptx/write/tree_order.h"

#include <algorithm>

#include "opc/xml_lookup.h"
#include "pptx/read/node_helpers.h"
#include "pptx/write/element_edits.h"

namespace slides::pptx {

namespace {

bool contains(std::span<const opc::XmlNode> nodes, opc::XmlNode node) {
  return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

void check_kept_groups(SaveContext& context, std::string_view slide_id, std::span<const opc::XmlNode> kept_nodes,
                       std::span<const KeptShape> kept) {
  for (opc::XmlNode top : kept_nodes) {
    std::vector<const KeptShape*> members;
    for (const KeptShape& k : kept) {
      if (k.top == top) members.push_back(&k);
    }
    bool together = true;
    // Members at indices 3 and 5 have another element between them, and a start that goes
    // backwards means they were swapped. Either gives one note for the group; a single member
    // passes.
    for (size_t i = 1; i < members.size(); ++i) {
      together = together && members[i]->index == members[i - 1]->index + 1 &&
                 members[i]->shape.start() > members[i - 1]->shape.start();
    }
    if (!together) record_fallback_note(context, slide_id, "group", read_non_visual_properties(top).name);
  }
}

std::string render_item(const opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                        const markup::GroupMemberMap& members, const markup::TreePlanItem& item) {
  if (const auto* node = std::get_if<opc::XmlNode>(&item)) return opc::render_patch_range(patch, node->start(), node->end());
  if (const auto* markup_text = std::get_if<std::string>(&item)) return *markup_text;
  const auto& group = std::get<markup::GroupEntry>(item);
  auto found = members.find(group.group_id);
  const std::vector<markup::GroupChildItem> none;
  return markup::write_group_bounds(prefixes, group.shape_id, found == members.end() ? none : found->second,
                                    group.attributes);
}

}  // namespace

bool is_group_member_node(opc::XmlNode node) {
  // Text and comments count too, so the first or last listed child, which bounds the rewritten
  // range, may be white space.
  if (!node.is_element()) return true;
  return !markup::name_in(node.local_name(), {"nvGrpSpPr", "grpSpPr", "extLst"});
}

std::vector<opc::XmlNode> listed_tree_children(opc::XmlNode tree) {
  std::vector<opc::XmlNode> out;
  for (opc::XmlNode child : tree.children()) {
    if (is_group_member_node(child)) out.push_back(child);
  }
  return out;
}

void rewrite_tree_order(SaveContext& context, std::string_view slide_id, opc::XmlPatch& patch,
                        const markup::MarkupPrefixes& prefixes, const TreeOrder& order) {
  const std::vector<opc::XmlNode> kept_nodes = markup::kept_children(order.children, order.items);
  check_kept_groups(context, slide_id, kept_nodes, order.kept);

  const std::vector<opc::XmlNode> plan_nodes = markup::kept_plan_nodes(order.items);
  if (plan_nodes.size() == order.items.size() && plan_nodes == kept_nodes) return;

  // Each kept child is a slot for the next item, and the last one takes all that remain. With A
  // and B kept and the plan B, N, A, M, A's slot gets B and B's slot gets N, A, M.
  const opc::XmlNode anchor = kept_nodes.empty() ? opc::XmlNode() : kept_nodes.back();
  std::string out;
  size_t next = 0;
  const auto emit = [&] {
    if (next < order.items.size()) out += render_item(patch, prefixes, order.members, order.items[next++]);
  };
  if (!order.children.empty()) {
    const size_t first = order.children.front().index();
    const size_t last = order.children.back().index();
    for (opc::XmlNode node : order.tree.children()) {
      // Nodes outside the listed range are not replaced below, so copying them would write them
      // twice.
      if (node.index() < first || node.index() > last) continue;
      if (contains(kept_nodes, node)) {
        emit();
        if (node == anchor) {
          while (next < order.items.size()) emit();
        }
      } else if (!contains(order.deleted, node)) {
        out += opc::render_patch_range(patch, node.start(), node.end());
      }
    }
  }
  while (next < order.items.size()) emit();

  if (order.children.empty()) {
    if (opc::XmlNode properties = opc::find_child(order.tree, markup::uri::kPresentationML, "grpSpPr")) {
      opc::patch_insert(patch, properties.end(), out);
    } else {
      append_content(patch, order.tree, out);
    }
  } else if (order.children.size() == 1 && contains(order.deleted, order.children.front())) {
    // The sole child is already deleted whole, so the text goes in after it instead of replacing
    // its range.
    opc::patch_insert(patch, order.children.front().end(), out);
  } else {
    opc::patch_replace(patch, order.children.front().start(), order.children.back().end(), out);
  }
}

}  // namespace slides::pptx
