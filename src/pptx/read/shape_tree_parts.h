// The element readers that the shape-tree walker dispatches to besides shapes
// and groups, and the fill, outline and effect readers that the shape reader
// applies to every shape. Each element reader appends zero or one element to
// the output list and records what it drops or approximates in the notes; none
// of them fails.
//
// Every element reader takes the same arguments as the walker's per-child
// reader: the part's context, the child node, the transform of the enclosing
// group in slide coordinates (none outside groups; members map their own
// transform through it with opc::apply_group_transform), the id of the
// outermost enclosing group (none outside groups), the output list and the
// load's notes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawingml/color.h"
#include "drawingml/fill.h"
#include "model/box.h"
#include "model/element.h"
#include "model/fill.h"
#include "opc/xml.h"
#include "opc/xml_lookup.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// A p:pic: a picture element, with its audio or video link.
void read_picture(const ReadContext& context, opc::XmlNode pic, const std::optional<opc::Xfrm>& parent,
                  const std::optional<std::string>& group_id, std::vector<model::Element>& out, LoadNotes& notes);

// A p:graphicFrame whose graphic data is a DrawingML table.
void read_table(const ReadContext& context, opc::XmlNode frame, const std::optional<opc::Xfrm>& parent,
                const std::optional<std::string>& group_id, std::vector<model::Element>& out, LoadNotes& notes);

// Any other p:graphicFrame (charts, SmartArt, OLE objects …), and an
// mc:AlternateContent none of whose Choices holds a p:contentPart: kept as an
// opaque element.
void read_graphic_frame(const ReadContext& context, opc::XmlNode node, const std::optional<opc::Xfrm>& parent,
                        const std::optional<std::string>& group_id, std::vector<model::Element>& out,
                        LoadNotes& notes);

// The p:contentPart of an mc:Choice: an ink element read from its ink part.
void read_ink_content_part(const ReadContext& context, opc::XmlNode content_part,
                           const std::optional<opc::Xfrm>& parent, const std::optional<std::string>& group_id,
                           std::vector<model::Element>& out, LoadNotes& notes);

// The fill of a shape from its p:spPr and its p:style references. A text
// element's fill has no pattern (its reader notes a pattern as lost). The alpha
// is set only together with the fill colour.
struct ShapeFillReading {
  std::optional<std::string> fill;
  std::optional<int64_t> fillAlpha;
  std::optional<model::BackgroundGradient> gradient;
  model::Box<model::PictureFill> pictureFill;
  std::optional<model::PatternFill> patternFill;
  // The fillRef, when the shape has no fill of its own and the theme's fill
  // style gives it.
  std::optional<drawingml::StyleRef> source;
};
ShapeFillReading read_shape_fill(const ReadContext& context, opc::XmlNode sp_pr, opc::XmlNode style,
                                 std::string_view name, LoadNotes& notes);
ShapeFillReading read_text_element_fill(const ReadContext& context, opc::XmlNode sp_pr, opc::XmlNode style,
                                        std::string_view name, LoadNotes& notes);

// The outline of a shape or picture from its p:spPr a:ln and its p:style lnRef.
struct OutlineReading {
  std::optional<model::ShapeLine> line;
  // The line colour's opacity in whole percent, when below 100.
  std::optional<int64_t> alpha;
  std::optional<model::ShapeGradient> gradient;
  // The lnRef, with which of the line's colour, width and dash its theme line gave.
  std::optional<drawingml::StyleRef> source;
  bool color_from_source = false;
  bool width_from_source = false;
  bool dash_from_source = false;
};
OutlineReading read_outline(const ReadContext& context, opc::XmlNode sp_pr, opc::XmlNode style,
                            std::string_view name, LoadNotes& notes);

// The effects of a shape from its p:spPr, falling back to the theme's effect
// style that its p:style effectRef names.
std::optional<model::ShapeEffects> read_shape_effects(const ReadContext& context, opc::XmlNode sp_pr,
                                                      opc::XmlNode style, std::string_view name, LoadNotes& notes);
// The effectRef that read_shape_effects falls back to; none when the p:spPr
// has effects of its own or the p:style no effectRef.
std::optional<drawingml::StyleRef> effect_style_source(opc::XmlNode sp_pr, opc::XmlNode style);
// The effects of the theme's effect style that an effectRef names.
std::optional<model::ShapeEffects> theme_effects_for_ref(const ReadContext& context,
                                                         const drawingml::StyleRef& reference, std::string_view name,
                                                         LoadNotes& notes);

// The effects of an element's a:effectLst (of p:spPr, an a:rPr, a theme
// a:effectStyle …); `reference` is an effectRef's colour, standing in for phClr.
// None when nothing of the list is kept.
std::optional<model::ShapeEffects> read_effects(const ReadContext& context, opc::XmlNode node,
                                                const std::optional<drawingml::Color>& reference,
                                                std::string_view name, LoadNotes& notes);

// A parsed gradient resolved against the context's theme; `prefix` starts the
// codes of its notes ("fill", "outline", "text"). None when it cannot be kept.
std::optional<model::BackgroundGradient> resolve_gradient(const ReadContext& context,
                                                          const drawingml::GradFill& gradient,
                                                          std::string_view prefix, std::string_view name,
                                                          LoadNotes& notes);

// Records one "link-action" note when a click action anywhere in the element
// has no model form.
void check_link_actions(const ReadContext& context, opc::XmlNode element, std::string_view name, LoadNotes& notes);

// The arrowhead of the line of p:spPr: end_name is "headEnd" or "tailEnd".
std::optional<model::LineEnd> read_line_end(opc::XmlNode sp_pr, std::string_view end_name);

}  // namespace slides::pptx
