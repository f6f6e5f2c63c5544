/*
 * Each query makes one pass over a node's own children or attributes, so blocks nested deeper do
 * not mix in.
 */
#include "pptx/read/markup_queries.h"

#include "opc/xml_lookup.h"

namespace slides::pptx {

opc::XmlNode alternate_content_branch(opc::XmlNode node, std::string_view branch) {
  for (opc::XmlNode child : node.element_children()) {
    if (!child.has_name(opc::ns::kMarkupCompatibility, branch)) continue;
    if (opc::XmlNode first = child.first_element_child()) return first;
  }
  return {};
}

std::vector<std::pair<std::string, std::string>> plain_attributes(opc::XmlNode element) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!element.is_element()) return out;
  for (const opc::XmlAttribute& attribute : element.attributes()) {
    // Only the local name is kept, so an r:id let through would look like a plain id.
    if (attribute.has_namespace()) continue;
    out.emplace_back(std::string(attribute.local_name), std::string(attribute.value));
  }
  return out;
}

std::vector<int64_t> grid_column_widths(opc::XmlNode grid) {
  std::vector<int64_t> widths;
  for (opc::XmlNode child : grid.element_children()) {
    if (!child.has_name(opc::ns::kDrawingML, "gridCol")) continue;
    std::optional<int64_t> w = opc::i64_attribute(child, "w");
    // A bad width still takes its place, keeping entry i for column i: w of 500, 0 and none gives
    // 500, 1, 1.
    widths.push_back(w && *w >= 1 ? *w : 1);
  }
  return widths;
}

}  // namespace slides::pptx
