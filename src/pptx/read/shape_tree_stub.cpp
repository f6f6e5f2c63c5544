// TEMPORARY: stand-ins for the shape-tree readers so that the presentation
// reader links and runs before they exist. They read no elements and record
// nothing. Delete this file when the real shape-tree reader lands.
#include "pptx/read/reader_types.h"

namespace slides::pptx {

std::vector<model::Element> read_shape_tree(const ReadContext&, opc::XmlNode, PlaceholderMode, LoadNotes&) {
  return {};
}

std::vector<model::Element> read_non_placeholder_elements(const ReadContext&, const opc::XmlDocument&,
                                                          LoadNotes&) {
  return {};
}

}  // namespace slides::pptx
