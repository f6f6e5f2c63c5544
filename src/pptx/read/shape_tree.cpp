/*
 * Flattens the markup of a shape tree into one vector of model elements that every reader appends
 * to. read_shape_tree hands the top-level children to read_tree_element, which sends groups to
 * read_group and everything else to read_leaf. The enclosing group's transform and id travel down
 * as arguments, so a leaf reader needs no knowledge of the nesting above it. Markup that cannot be
 * kept costs an element and usually leaves a note, but does not end the walk.
 */
#include "pptx/read/shape_tree.h"

#include <utility>

#include "pptx/read/node_helpers.h"
#include "pptx/read/shape.h"
#include "pptx/read/shape_tree_parts.h"

namespace slides::pptx {

namespace {

// One child other than a group.
void read_leaf(const ReadContext& context, opc::XmlNode node, const std::optional<opc::Xfrm>& parent,
               const std::optional<std::string>& group_id, std::vector<model::Element>& out, LoadNotes& notes) {
  // Once the budget is spent, leaves are skipped one by one; the walk over the remaining siblings
  // still runs to its end.
  if (!within_budget(notes)) return;
  // Names that match no branch append nothing. The callers rely on this, as they also pass
  // nvGrpSpPr, grpSpPr and extLst.
  std::string_view name = node.local_name();
  if (name == "sp" || name == "cxnSp") {
    read_shape(context, node, parent, group_id, out, notes);
  } else if (name == "pic") {
    read_picture(context, node, parent, group_id, out, notes);
  } else if (name == "graphicFrame") {
    if (graphic_frame_holds_table(node)) {
      read_table(context, node, parent, group_id, out, notes);
    } else {
      read_graphic_frame(context, node, parent, group_id, out, notes);
    }
  } else if (name == "contentPart") {
    // A bare contentPart gives no element, only a note with its name.
    record_fallback_note(notes, context.owner_id, "contentPart", read_non_visual_properties(node).name);
  } else if (name == "AlternateContent") {
    for (opc::XmlNode choice : node.element_children()) {
      // Only a contentPart directly under a Choice counts, and the first one found ends the
      // search. Without the return below, the same node would be read a second time as an opaque
      // frame.
      if (!choice.has_name(opc::ns::kMarkupCompatibility, "Choice")) continue;
      opc::XmlNode part = opc::find_child(choice, opc::ns::kPresentationML, "contentPart");
      if (part) {
        read_ink_content_part(context, part, parent, group_id, out, notes);
        return;
      }
    }
    read_graphic_frame(context, node, parent, group_id, out, notes);
  }
}

// A group being read: its next child, its transform in slide coordinates and
// the id its members carry.
struct OpenGroup {
  // Null once all members have been taken.
  opc::XmlNode next;
  std::optional<opc::Xfrm> transform;
  std::optional<std::string> id;
};

// Reads a group's own transform and id; none (with a note) when the group has
// no usable transform.
std::optional<OpenGroup> open_group(const ReadContext& context, opc::XmlNode group,
                                    const std::optional<opc::Xfrm>& parent,
                                    const std::optional<std::string>& group_id, LoadNotes& notes) {
  NonVisualProperties nv = read_non_visual_properties(group);
  opc::XmlNode properties = opc::find_child(group, opc::ns::kPresentationML, "grpSpPr");
  std::optional<opc::Xfrm> own = properties ? opc::read_xfrm(properties) : std::nullopt;
  // Dropping the group drops its members too, so this one note stands for all of them.
  if (!own) {
    record_fallback_note(notes, context.owner_id, "group-without-geometry", nv.name);
    return std::nullopt;
  }
  OpenGroup open;
  open.next = group.first_element_child();
  // The parent transform is already in slide coordinates, so one mapping per level is enough at
  // any depth.
  open.transform = parent ? opc::apply_group_transform(*parent, *own) : *own;
  // A nested group inherits the id. With owner "s1", an outer group 7 gives "s1-g7", and the
  // members of a group 9 inside it carry "s1-g7" as well.
  if (group_id) {
    open.id = *group_id;
  } else {
    std::string id;
    id.reserve(context.owner_id.size() + 2 + nv.id.size());
    id += context.owner_id;
    id += "-g";
    id += nv.id;
    open.id = std::move(id);
  }
  return open;
}

}  // namespace

bool graphic_frame_holds_table(opc::XmlNode frame) {
  for (opc::XmlNode node : frame.descendants()) {
    if (!node.has_name(opc::ns::kDrawingML, "graphicData")) continue;
    std::optional<std::string_view> uri = node.attribute("uri");
    return uri && uri->ends_with("/table");
  }
  return false;
}

void read_group(const ReadContext& context, opc::XmlNode group, const std::optional<opc::Xfrm>& parent,
                const std::optional<std::string>& group_id, std::vector<model::Element>& out, LoadNotes& notes) {
  std::vector<OpenGroup> open;
  // When the outer group has no usable transform, the stack stays empty and the loop below does
  // not run.
  if (std::optional<OpenGroup> first = open_group(context, group, parent, group_id, notes)) {
    open.push_back(std::move(*first));
  }
  while (!open.empty()) {
    opc::XmlNode child = open.back().next;
    if (!child) {
      open.pop_back();
      continue;
    }
    // Step on before the child is read: the push below may move the stack's storage, and a nested
    // group would be opened again without end once it is popped.
    open.back().next = child.next_element_sibling();
    if (child.local_name() == "grpSp") {
      std::optional<OpenGroup> nested =
          open_group(context, child, open.back().transform, open.back().id, notes);
      if (nested) open.push_back(std::move(*nested));
    } else {
      const OpenGroup& top = open.back();
      read_leaf(context, child, top.transform, top.id, out, notes);
    }
  }
}

void read_tree_element(const ReadContext& context, opc::XmlNode node, const std::optional<opc::Xfrm>& parent,
                       const std::optional<std::string>& group_id, std::vector<model::Element>& out,
                       LoadNotes& notes) {
  if (!node.is_element()) return;
  if (node.local_name() == "grpSp") {
    read_group(context, node, parent, group_id, out, notes);
  } else {
    read_leaf(context, node, parent, group_id, out, notes);
  }
}

std::vector<model::Element> read_shape_tree(const ReadContext& context, opc::XmlNode sp_tree, PlaceholderMode mode,
                                            LoadNotes& notes) {
  std::vector<model::Element> out;
  // Room for one element per shape of the tree, as most trees give: the list
  // then does not grow by doubling, and is already the size it keeps.
  size_t shapes = 0;
  for (opc::XmlNode child : sp_tree.element_children()) {
    const std::string_view name = child.local_name();
    // A group counts as one whatever it holds: three sp and a grpSp of five reserve room for 4,
    // and the list grows if all 8 are read.
    if (name != "nvGrpSpPr" && name != "grpSpPr" && name != "extLst") ++shapes;
  }
  out.reserve(shapes);
  for (opc::XmlNode child : sp_tree.element_children()) {
    // Only the tree's direct children are tested here; read_group does not test members.
    if (mode == PlaceholderMode::Skip && find_placeholder_element(child)) continue;
    // Top-level children are already in slide coordinates and belong to no group.
    read_tree_element(context, child, std::nullopt, std::nullopt, out, notes);
  }
  // The elements are held as long as the deck is open: without the room that
  // growing the list left over.
  if (out.capacity() > out.size()) out.shrink_to_fit();
  return out;
}

std::vector<model::Element> read_non_placeholder_elements(const ReadContext& context,
                                                          const opc::XmlDocument& document, LoadNotes& notes) {
  opc::XmlNode tree = find_sp_tree(document);
  if (!tree) return {};
  return read_shape_tree(context, tree, PlaceholderMode::Skip, notes);
}

}  // namespace slides::pptx
