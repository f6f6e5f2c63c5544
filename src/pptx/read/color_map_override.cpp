/*
 * Looks for a colour mapping override under the root of a slide or layout document and serves it
 * in two forms: the full map, or the caller's fallback, and the four-entry record kept in the
 * model. Both go through the same lookup, so they agree on whether an override exists.
 */
#include "pptx/read/color_map_override.h"

#include "opc/xml_lookup.h"

namespace slides::pptx {

namespace {

opc::XmlNode override_mapping(const opc::XmlDocument& document) {
  opc::XmlNode over = opc::find_child(document.root_element(), opc::ns::kPresentationML, "clrMapOvr");
  return opc::find_child(over, opc::ns::kDrawingML, "overrideClrMapping");
}

}  // namespace

drawingml::ColorMap slide_color_map(const opc::XmlDocument& document, const drawingml::ColorMap& fallback) {
  opc::XmlNode mapping = override_mapping(document);
  if (!mapping) return fallback;
  return drawingml::read_color_map(mapping);
}

std::optional<model::ColorMapping> color_map_override(const opc::XmlDocument& document) {
  opc::XmlNode mapping = override_mapping(document);
  // None lets the caller tell an inherited map from an override that happens to repeat it.
  if (!mapping) return std::nullopt;
  drawingml::ColorMap map = drawingml::read_color_map(mapping);
  model::ColorMapping out;
  out.bg1 = drawingml::map_scheme_color(map, "bg1");
  out.tx1 = drawingml::map_scheme_color(map, "tx1");
  out.bg2 = drawingml::map_scheme_color(map, "bg2");
  out.tx2 = drawingml::map_scheme_color(map, "tx2");
  return out;
}

}  // namespace slides::pptx
