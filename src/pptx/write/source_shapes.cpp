#include "pptx/write/source_shapes.h"

#include <optional>
#include <vector>

#include "opc/xml_lookup.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/read/markup_queries.h"
#include "pptx/read/node_helpers.h"

namespace slides::pptx {

namespace {

using markup::uri::kMarkupCompatibility;
using markup::uri::kPresentationML;

bool is_shape(opc::XmlNode node) {
  if (!node.is_element() || node.namespace_uri() != kPresentationML) return false;
  return markup::name_in(node.local_name(), {"sp", "pic", "cxnSp", "grpSp", "contentPart", "graphicFrame"});
}

// Pushes the element children so that the first one is taken next.
void push_children(opc::XmlNode node, std::vector<opc::XmlNode>& stack) {
  for (opc::XmlNode child = node.last_element_child(); child; child = child.prev_element_sibling()) {
    stack.push_back(child);
  }
}

// The ink content part of the first mc:Choice that holds one.
opc::XmlNode choice_content_part(opc::XmlNode block) {
  for (opc::XmlNode child : block.element_children()) {
    if (!child.has_name(kMarkupCompatibility, "Choice")) continue;
    if (opc::XmlNode part = opc::find_child(child, kPresentationML, "contentPart")) return part;
  }
  return {};
}

// Visits every shape of the tree in document order with its key, a group's
// own entry before its members'; a visit that answers false ends the walk.
template <class Visit>
void walk_source_shapes(opc::XmlNode tree, Visit visit) {
  std::vector<opc::XmlNode> stack;
  push_children(tree, stack);
  while (!stack.empty()) {
    const opc::XmlNode node = stack.back();
    stack.pop_back();
    opc::XmlNode keyed;  // the node whose non-visual properties give the key
    if (is_shape(node)) {
      keyed = node;
    } else if (node.has_name(kMarkupCompatibility, "AlternateContent")) {
      if (opc::XmlNode part = choice_content_part(node)) {
        stack.push_back(part);
        continue;
      }
      keyed = shape_frame(node);
      if (!keyed) continue;
    } else {
      continue;
    }
    if (!visit(read_non_visual_properties(keyed).id, node)) return;
    if (node.local_name() == "grpSp") push_children(node, stack);
  }
}

}  // namespace

Result<SourceShapeIndex, std::string> index_source_shapes(opc::XmlNode tree) {
  SourceShapeIndex index;
  std::optional<std::string> repeated;
  walk_source_shapes(tree, [&](std::string key, opc::XmlNode node) {
    if (index.contains(key)) {
      repeated = std::move(key);
      return false;
    }
    index.emplace(std::move(key), node);
    return true;
  });
  if (repeated) return err(std::move(*repeated));
  return index;
}

std::vector<opc::XmlNode> source_shapes_with_key(opc::XmlNode tree, std::string_view key) {
  std::vector<opc::XmlNode> found;
  walk_source_shapes(tree, [&](const std::string& own, opc::XmlNode node) {
    if (own == key) found.push_back(node);
    return true;
  });
  return found;
}

opc::XmlNode shape_frame(opc::XmlNode node) {
  if (!node.has_name(kMarkupCompatibility, "AlternateContent")) return node;
  opc::XmlNode frame = alternate_content_branch(node, "Choice");
  return frame ? frame : alternate_content_branch(node, "Fallback");
}

opc::XmlNode outer_shape_node(opc::XmlNode node) {
  if (!node.has_name(kPresentationML, "contentPart")) return node;
  const opc::XmlNode grandparent = node.parent().parent();
  if (grandparent.has_name(kMarkupCompatibility, "AlternateContent")) return grandparent;
  return node;
}

}  // namespace slides::pptx
