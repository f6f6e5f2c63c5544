// Geometries read from DrawingML markup: a shape's preset or custom geometry
// and its adjust values, and the evaluation of a geometry element (a custGeom,
// or a `geom` element holding a rendered preset definition).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drawingml/geometry.h"
#include "drawingml/preset_geometry.h"
#include "model/element.h"
#include "opc/xml.h"

namespace slides::drawingml {

// The geometry element broken down for the evaluator: the DrawingML `gd`
// children of its avLst and gdLst that have both a name and a fmla, its rect
// when it has all four edges, and the DrawingML `path` children of its pathLst
// with their steps (children named moveTo, lnTo, cubicBezTo, quadBezTo, arcTo
// or close, in any namespace; points are their DrawingML `pt` children).
GeometryDefinition read_geometry_definition(opc::XmlNode geometry);

// Evaluates the guides of an avLst or gdLst element into the table; a null
// element changes nothing.
void evaluate_guides(GuideTable& table, opc::XmlNode list);

// The paths of a geometry element at a box of width w and height h; none when it
// has no pathLst or no path yields a command.
std::optional<std::vector<model::ShapePath>> read_geometry_paths(opc::XmlNode geometry, double w, double h);

// The text rectangle of a geometry element at a box of width w and height h;
// none when it has no complete rect or the rectangle is the whole box.
std::optional<TextRect> read_text_rect(opc::XmlNode geometry, double w, double h);

// Whether a shape's properties element (spPr) has a DrawingML custGeom child.
bool has_custom_geometry(opc::XmlNode properties);

// The prst of the properties element's DrawingML prstGeom, as written; none when
// either is absent. The name is not looked up.
std::optional<std::string> preset_geometry_name(opc::XmlNode properties);

// The adjust values of the properties element's prstGeom: every DrawingML `gd`
// of its avLst that has both a name and a fmla, in order, duplicates included.
std::vector<model::ShapeAdjust> read_adjust_values(opc::XmlNode properties);

// The paths of the properties element's custGeom at a box of width w and height
// h; none without a custGeom or when it yields no path.
std::optional<std::vector<model::ShapePath>> read_custom_geometry(opc::XmlNode properties, double w,
                                                                  double h);

// The geometry of a shape, picture or text element from its properties element,
// its adjust values and its extents in EMU: "custGeom" with the custom paths
// (none when they yield no path; the adjust values play no part), else the
// preset's name as written with the paths that preset_shape_geometry gives;
// none when there is neither.
std::optional<ShapeGeometry> read_geometry(opc::XmlNode properties,
                                           std::span<const model::ShapeAdjust> adjust, int64_t width,
                                           int64_t height);

}  // namespace slides::drawingml
