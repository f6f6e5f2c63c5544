// Graphic frames kept as opaque elements (charts, SmartArt, OLE objects,
// equations and whatever else a frame or an alternate-content block holds):
// the queries that read_graphic_frame (shape_tree_parts.h) is built from, the
// chart of a chart frame, and the drawn shapes of a SmartArt diagram.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/chart.h"
#include "model/element.h"
#include "opc/relationships.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// The namespaces and the relationship type that decide what a frame holds.
inline constexpr std::string_view kMathNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/math";
inline constexpr std::string_view kDiagramNamespace = "http://schemas.openxmlformats.org/drawingml/2006/diagram";
inline constexpr std::string_view kDiagramDrawingRelationship =
    "http://schemas.microsoft.com/office/2007/relationships/diagramDrawing";

// The element that carries a frame's transform: a p:graphicFrame itself, else
// the node's first p:spPr child; the null node when there is none.
opc::XmlNode transform_holder(opc::XmlNode node);

// The r:embed of the first a:blip among the node and its descendants; none when
// there is no a:blip or that one has no r:embed.
std::optional<std::string> first_blip_embed(opc::XmlNode node);

// What a frame holds: equation when any element of the frame's subtree is in the
// math namespace; else by the uri of the first a:graphicData ("/chart",
// "/diagram", "/ole" endings); other otherwise.
model::OpaqueKind classify_graphic_frame(opc::XmlNode frame);

// The m:t texts of the frame's subtree, joined in document order.
std::string math_text(opc::XmlNode frame);

// The internal target of the relationship that the first element named "chart"
// (any namespace) in the frame's subtree names by r:id; none when that element
// has no r:id, no relationship has the Id, or the first one with it is not
// internal.
std::optional<std::string> chart_reference_target(const std::vector<opc::Relationship>& relationships,
                                                  opc::XmlNode frame);

// The chart part's text for a frame; none when the reference or the part fails.
std::optional<std::string_view> chart_part_text(const ReadContext& context, opc::XmlNode frame);

// What a chart frame gives: the view (none when the chart is not represented
// or its part cannot be read) and the kinds of its approximation notes. Its
// caches take the slots beyond their points from `spare_slots`; a cache that
// ended early for want of them adds the note "chart-cache-cut".
struct ChartFrameReading {
  std::optional<model::ChartView> view;
  std::vector<std::string> notes;
};
ChartFrameReading read_chart_frame(const ReadContext& context, opc::XmlNode frame, uint64_t& spare_slots);

// The first relationship of the lists, in order, with exactly that Id and Type;
// null when none has.
const opc::Relationship* relationship_by_id_and_type(const std::vector<const std::vector<opc::Relationship>*>& lists,
                                                     std::string_view id, std::string_view type);

// The shapes of the drawing part of a SmartArt frame; none, with a
// "smartart-drawing-missing" or "smartart-drawing-unreadable" note, when the
// drawing cannot be found or read; none, with the note of take_part_read, when
// its data or drawing part, read before in the load, is beyond the allowance
// for reading parts again.
std::vector<model::ShapeElement> read_smartart_drawing(const ReadContext& context, opc::XmlNode frame,
                                                       std::string_view frame_name, LoadNotes& notes);

}  // namespace slides::pptx
