/*
 * Both colour map readers look up the same override element through one helper and differ in what
 * they give without it: the inherited map or nothing.
 */
#include "pptx/read/part_color_map.h"

#include "opc/xml_lookup.h"

namespace slides::pptx {

namespace {

// The callers test just the node of the second lookup, so a missing p:clrMapOvr and one without an
// override look the same.
opc::XmlNode override_mapping_node(const opc::XmlDocument& document) {
  opc::XmlNode ovr = opc::find_child(document.root_element(), opc::ns::kPresentationML, "clrMapOvr");
  return opc::find_child(ovr, opc::ns::kDrawingML, "overrideClrMapping");
}

}  // namespace

model::ColorMapping resolve_color_mapping(const drawingml::ColorMap& map) {
  return model::ColorMapping{drawingml::map_scheme_color(map, "bg1"), drawingml::map_scheme_color(map, "tx1"),
                             drawingml::map_scheme_color(map, "bg2"), drawingml::map_scheme_color(map, "tx2")};
}

drawingml::ColorMap part_color_map(const opc::XmlDocument& document, const drawingml::ColorMap& inherited) {
  opc::XmlNode mapping = override_mapping_node(document);
  // An override replaces the inherited map whole; the two are not merged.
  return mapping ? drawingml::read_color_map(mapping) : inherited;
}

std::optional<model::ColorMapping> read_color_map_override(const opc::XmlDocument& document) {
  opc::XmlNode mapping = override_mapping_node(document);
  if (!mapping) return std::nullopt;
  return resolve_color_mapping(drawingml::read_color_map(mapping));
}

}  // namespace slides::pptx
