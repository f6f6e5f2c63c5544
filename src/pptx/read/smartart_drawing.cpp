// The drawn shapes of a SmartArt diagram: the drawing part that an office
// application stores beside the diagram's data, found through the data part,
// read shape by shape.
#include <string>
#include <utility>

#include "drawingml/geometry_read.h"
#include "drawingml/preset_geometry.h"
#include "opc/package.h"
#include "opc/xml_lookup.h"
#include "pptx/read/body_props.h"
#include "pptx/read/graphic_frame.h"
#include "pptx/read/outline.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_fill.h"
#include "pptx/read/shape_text_defaults.h"
#include "pptx/read/shape_tree_parts.h"
#include "pptx/read/style_sources.h"
#include "pptx/read/text_body.h"

namespace slides::pptx {

namespace {

using opc::XmlNode;

// Where the search for the drawing part ended.
enum class DrawingLookup { Found, Missing, LeftUnread };

// The name is filled only with Found. LeftUnread means that the data part was not taken for
// reading, which the caller treats differently from Missing.
struct DrawingPart {
  DrawingLookup lookup = DrawingLookup::Missing;
  std::string name;
};

// Matches on the local name alone: the sp, spPr, style and txBody of a drawing part are not in the
// PresentationML namespace.
XmlNode first_child_named(XmlNode node, std::string_view local) { return opc::find_child_by_name(node, local); }

// The drawing part of the frame's diagram: r:dm of its dgm:relIds names the
// data part, whose dataModelExt relId names the drawing relationship (of the
// data part, else of the part holding the frame).
DrawingPart find_drawing_part(const ReadContext& context, XmlNode frame, LoadNotes& notes) {
  // Returned by every step that fails to lead further, so the caller records a single note
  // whichever step it was.
  DrawingPart missing;
  XmlNode rel_ids;
  if (frame.has_name(kDiagramNamespace, "relIds")) rel_ids = frame;
  // Not entered to any effect when the frame is itself the relIds; otherwise the first one in
  // document order is used.
  for (XmlNode d : frame.descendants()) {
    if (rel_ids) break;
    if (d.has_name(kDiagramNamespace, "relIds")) rel_ids = d;
  }
  if (!rel_ids) return missing;
  std::optional<std::string_view> dm = rel_ids.attribute(opc::ns::kRelationships, "dm");
  if (!dm || !context.relationships || context.relationships->empty() || !context.package) return missing;

  const opc::Relationship* data_rel = nullptr;
  for (const opc::Relationship& r : *context.relationships) {
    if (r.id == *dm) {
      data_rel = &r;
      break;
    }
  }
  // An external target is not a part of this package, so there is nothing to open. The same holds
  // for the drawing relationship below.
  if (!data_rel || data_rel->target_mode != opc::TargetMode::Internal) return missing;
  const std::string& data_part = data_rel->target;
  // Asked before the bytes are fetched, so that a refused part is never loaded.
  if (!take_part_read(notes, *context.package, data_part, context.owner_id)) {
    return DrawingPart{DrawingLookup::LeftUnread, {}};
  }

  // The parser refuses text that is not UTF-8, as part_text does.
  auto data_text = opc::part_bytes(*context.package, data_part);
  if (!data_text.ok()) return missing;
  auto data_doc = opc::parse_xml(data_text.value());
  if (!data_doc.ok()) return missing;
  XmlNode ext;
  // The first dataModelExt at any depth is used, whatever its namespace.
  for (XmlNode d : data_doc.value().root().descendants()) {
    if (d.is_element() && d.local_name() == "dataModelExt") {
      ext = d;
      break;
    }
  }
  if (!ext) return missing;
  std::optional<std::string_view> rel_id = ext.attribute("relId");
  if (!rel_id) return missing;

  auto data_rels = opc::read_relationships(*context.package, data_part);
  const std::vector<opc::Relationship> none;
  // Unreadable relationships of the data part count as an empty list, so the search still goes on
  // to those of the part holding the frame.
  const std::vector<opc::Relationship>& own = data_rels.ok() ? data_rels.value() : none;
  const opc::Relationship* drawing =
      relationship_by_id_and_type({&own, context.relationships}, *rel_id, kDiagramDrawingRelationship);
  if (!drawing || drawing->target_mode != opc::TargetMode::Internal) return missing;
  // The target is copied into the result, as the relationship may belong to data_rels, which ends
  // with this function.
  return DrawingPart{DrawingLookup::Found, drawing->target};
}

// The text rectangle of a preset shape, as shares of its box.
std::optional<model::TextRect> preset_text_rect_of(XmlNode sp_pr, const std::string& preset,
                                                   const std::vector<model::ShapeAdjust>& adjust,
                                                   const model::Transform& box) {
  // A preset's text rectangle says nothing about a custom outline, so such a shape gets none.
  if (preset.empty() || drawingml::has_custom_geometry(sp_pr)) return std::nullopt;
  return drawingml::preset_box_text_rect(preset, adjust, box.width, box.height);
}

// One sp of the drawing's shape tree; none when it has no shape properties,
// transform or usable geometry.
std::optional<model::ShapeElement> read_drawing_shape(const ReadContext& context, XmlNode sp,
                                                      std::string_view frame_name, size_t number,
                                                      LoadNotes& notes) {
  XmlNode sp_pr = first_child_named(sp, "spPr");
  if (!sp_pr) return std::nullopt;
  std::optional<opc::Xfrm> xfrm = opc::read_xfrm(sp_pr);
  if (!xfrm) return std::nullopt;
  XmlNode style = first_child_named(sp, "style");
  XmlNode body = first_child_named(sp, "txBody");
  const std::string number_text = std::to_string(number);
  // With owner "s3", frame "Diagram 2" and number 4, the notes say "Diagram 2 4" and the element
  // id is "s3-Diagram 2-4".
  const std::string note_name = std::string(frame_name) + " " + number_text;

  model::ShapeElement e;
  e.id = context.owner_id + "-" + std::string(frame_name) + "-" + number_text;
  // The values are taken over as they stand in the drawing part; the frame's own position is not
  // added here. The transform has to be set before the geometry is read, which needs its width and
  // height.
  e.transform = model::Transform{xfrm->x, xfrm->y, xfrm->cx, xfrm->cy, xfrm->rotation};
  e.flipH = xfrm->flip_h;
  e.flipV = xfrm->flip_v;
  std::vector<model::ShapeAdjust> adjust = drawingml::read_adjust_values(sp_pr);
  std::optional<drawingml::ShapeGeometry> geometry =
      drawingml::read_geometry(sp_pr, adjust, e.transform.width, e.transform.height);
  if (!geometry) return std::nullopt;
  e.preset = geometry->preset;
  e.paths = std::move(geometry->paths);
  // Copied, not moved: the text rectangle below still needs the adjust values.
  e.adjust = adjust;

  OutlineReading outline = read_outline(context, sp_pr, style, note_name, notes);
  ShapeFillReading fill = read_shape_fill(context, sp_pr, style, note_name, notes);
  // Has to see the fill and outline whole, before the lines below move their members out.
  e.provenance->themeLooks = theme_look_sources(&fill, outline, std::nullopt);
  e.line = std::move(outline.line);
  e.lineGradient = std::move(outline.gradient);
  // Opacity is kept only beside a plain colour. A line without one, such as a line drawn with a
  // gradient alone, leaves lineAlpha unset, and fillAlpha follows the same rule.
  if (outline.alpha && e.line && e.line->color) e.lineAlpha = outline.alpha;
  e.fill = std::move(fill.fill);
  if (e.fill) e.fillAlpha = fill.fillAlpha;
  e.gradient = std::move(fill.gradient);
  e.patternFill = std::move(fill.patternFill);
  e.pictureFill = std::move(fill.pictureFill);

  // Without a txBody the text and runs stay empty, while the calls further down still receive the
  // null node. The plain text comes first because the run reader is given it.
  if (body) {
    e.text = opc::plain_text(body);
    e.runs = read_text_runs(context, body, e.text, nullptr, {});
  }
  const drawingml::ParsedTheme& theme = context_theme(context);
  // The theme colours are worked out from the colours already read, so e.fill and e.line must have
  // their final values by now.
  e.fillTheme = theme_color_of(context, effective_fill_color(theme, sp_pr, style), e.fill);
  const std::optional<std::string> line_color = e.line ? e.line->color : std::nullopt;
  e.lineTheme = theme_color_of(context, effective_line_color(theme, sp_pr, style), line_color);
  record_own_theme_colors(context, sp_pr, style, e.fill, line_color, e.fillTheme.has_value(), e.lineTheme.has_value(),
                          e.provenance->themeLooks);
  e.textRect = preset_text_rect_of(sp_pr, e.preset, adjust, e.transform);
  e.align = read_text_anchor_and_paragraphs(body, e.text, std::nullopt).align;
  std::optional<std::string_view> anchor =
      opc::find_child(body, opc::ns::kDrawingML, "bodyPr").attribute("anchor");
  // Any other anchor value, or none at all, leaves e.anchor as the model initialises it.
  if (anchor == "ctr") {
    e.anchor = model::TextAnchor::Middle;
  } else if (anchor == "b") {
    e.anchor = model::TextAnchor::Bottom;
  }
  e.body = text_body_from_properties(body);
  // Comes after the last write to the provenance, so that what is dropped is judged on its final
  // content.
  model::drop_defaults(e.provenance);
  return e;
}

}  // namespace

// Searches the lists in the order given, skipping null ones, and needs both id and type to match.
// If "rId6" is an image in the first list and a drawing in the second, a search for the drawing
// passes over the image and returns the second. The pointer leads into the caller's list and is
// valid only as long as that list.
const opc::Relationship* relationship_by_id_and_type(const std::vector<const std::vector<opc::Relationship>*>& lists,
                                                     std::string_view id, std::string_view type) {
  for (const std::vector<opc::Relationship>* list : lists) {
    if (!list) continue;
    for (const opc::Relationship& r : *list) {
      if (r.id == id && r.type == type) return &r;
    }
  }
  return nullptr;
}

// Gives the shapes in document order, or an empty list when the drawing cannot be reached. A
// drawing that is not found and one that does not parse get different notes; the remaining empty
// results add none here.
std::vector<model::ShapeElement> read_smartart_drawing(const ReadContext& context, XmlNode frame,
                                                       std::string_view frame_name, LoadNotes& notes) {
  std::vector<model::ShapeElement> shapes;
  DrawingPart part = find_drawing_part(context, frame, notes);
  // Tested before Missing, since a part left unread has not been shown to be missing.
  if (part.lookup == DrawingLookup::LeftUnread) return shapes;
  if (part.lookup == DrawingLookup::Missing) {
    record_fidelity_note(notes, context.owner_id, "smartart-drawing-missing", frame_name);
    return shapes;
  }
  auto unreadable = [&]() {
    record_fidelity_note(notes, context.owner_id, "smartart-drawing-unreadable", frame_name);
    return std::vector<model::ShapeElement>{};
  };
  // The drawing part needs its own permission to be read, separate from the one for the data part.
  if (!take_part_read(notes, *context.package, part.name, context.owner_id)) return shapes;
  auto text = opc::part_bytes(*context.package, part.name);
  if (!text.ok()) return unreadable();
  auto doc = opc::parse_xml(text.value());
  if (!doc.ok()) return unreadable();
  XmlNode tree = first_child_named(doc.value().root_element(), "spTree");
  // A drawing that parses but has no shape tree gives an empty list without a note.
  if (!tree) return shapes;
  // The drawing's shapes name their pictures and links by the drawing part's
  // own relationships, not by those of the part that holds the frame.
  const auto own = opc::read_relationships(*context.package, part.name);
  const std::vector<opc::Relationship> none;
  // A copy, so that the caller's context keeps its own relationships. The copy points into own or
  // none, which therefore have to live until the loop is done.
  ReadContext drawing = context;
  drawing.relationships = own.ok() ? &own.value() : &none;
  size_t number = 0;
  for (XmlNode child : tree.element_children()) {
    if (child.local_name() != "sp") continue;
    // Counted before the shape is read, so a dropped shape leaves a gap and does not shift later
    // ids: of three sp with the second lacking a transform, the ids end in 1 and 3.
    ++number;
    if (std::optional<model::ShapeElement> shape = read_drawing_shape(drawing, child, frame_name, number, notes)) {
      shapes.push_back(std::move(*shape));
    }
  }
  // Held as long as the deck is open: without the room growing left over.
  if (shapes.capacity() > shapes.size()) shapes.shrink_to_fit();
  return shapes;
}

}  // namespace slides::pptx
