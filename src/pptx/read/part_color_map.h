// The colour map in force on a part as its markup gives it: a layout's or
// slide's own p:clrMapOvr override, else the map it inherits (a slide its
// layout's, a layout its master's), and the four roles of it that the model
// records.
#pragma once

#include <optional>

#include "drawingml/color_map.h"
#include "model/slide.h"
#include "opc/xml.h"

namespace slides::pptx {

// The model's mapping of a colour map: the slots of bg1, tx1, bg2 and tx2.
model::ColorMapping resolve_color_mapping(const drawingml::ColorMap& map);

// The root's p:clrMapOvr/a:overrideClrMapping as a colour map, else the inherited one.
drawingml::ColorMap part_color_map(const opc::XmlDocument& document, const drawingml::ColorMap& inherited);
// The root's override resolved to a mapping; none without an a:overrideClrMapping.
std::optional<model::ColorMapping> read_color_map_override(const opc::XmlDocument& document);

}  // namespace slides::pptx
