// The colour map in force for a slide or layout (its a:overrideClrMapping, or
// the map above it) and the override that the model records.
#pragma once

#include <optional>

#include "drawingml/color_map.h"
#include "model/slide.h"
#include "opc/xml.h"

namespace slides::pptx {

// The root's p:clrMapOvr/a:overrideClrMapping read over the default map, or a
// copy of the fallback.
drawingml::ColorMap slide_color_map(const opc::XmlDocument& document, const drawingml::ColorMap& fallback);

// bg1, tx1, bg2 and tx2 of the override mapped; none without an override.
std::optional<model::ColorMapping> color_map_override(const opc::XmlDocument& document);

}  // namespace slides::pptx
