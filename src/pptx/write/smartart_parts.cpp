/*
 * Builds, as strings, the markup of a SmartArt diagram that shows its shapes as a row of boxes,
 * and the graphic frame that places it on a slide. The data model and the drawing are tied
 * together by ids from diagram_model_id, which depend on a shape's position, so both must be made
 * from the same shapes in the same order. The layout, quick style and colours take their unique
 * ids as arguments, and these must equal kDiagramUniqueId, which the data model names for all
 * three. Nothing is stored here: the caller keeps the parts and supplies the relationship ids that
 * link them.
 */
#include "pptx/write/smartart_parts.h"

#include <algorithm>
#include <cstdio>

#include "opc/xml_patch.h"
#include "pptx/markup/markup_body.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/write/markup_line.h"
#include "pptx/write/markup_shapes.h"
#include "pptx/write/text_pieces.h"

namespace slides::pptx {

namespace {

using pieces::append;

// An XML declaration is valid only at the very start of a document, so each part appends this
// first.
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// A DrawingML text body needs at least one paragraph, so points without text carry an empty one.
// The "a:" prefix has to be declared by the root around it.
constexpr std::string_view kEmptyBody = "<a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr lang=\"en-US\"/></a:p>";
// Serves as the namespace of the diagram elements and also as the graphicData uri that marks the
// frame's content as a diagram.
constexpr std::string_view kDiagramNs = "http://schemas.openxmlformats.org/drawingml/2006/diagram";
constexpr std::string_view kPlainRun = "<a:rPr lang=\"en-US\"/>";

// The data model gets the shape's plain text as one centred run, escaped for XML; the shape's
// other looks go into the drawing part.
std::string node_body(const model::ShapeElement& shape) {
  return fill("<a:bodyPr anchor=\"ctr\"/><a:lstStyle/><a:p><a:pPr algn=\"ctr\"/><a:r><a:rPr lang=\"en-US\"/><a:t>{}</a:t>"
              "</a:r></a:p>",
              opc::escape_xml(shape.text));
}

// The prefixes of a drawing part: its shapes' own elements in "dsp:", what
// they hold in DrawingML.
markup::MarkupPrefixes drawing_prefixes() {
  // Prefix strings include their colon. Those not set here keep their defaults, and the root
  // written by diagram_drawing_xml must declare the ones that are used.
  markup::MarkupPrefixes prefixes;
  prefixes.p = "dsp:";
  return prefixes;
}

// The shape's fill: its pattern, its picture (where it has a relationship),
// its gradient or its colour; nothing without one.
std::string drawing_fill(const markup::MarkupPrefixes& prefixes, const model::ShapeElement& shape,
                         const std::optional<std::string>& picture) {
  // A picture fill without a relationship id does not count as a fill. A shape with that alone
  // gets no fill markup, while one that also has a gradient or a colour still goes to the writer,
  // without a picture.
  const bool filled = shape.patternFill || (shape.pictureFill && picture) || shape.gradient || shape.fill;
  if (!filled) return {};
  return markup::write_element_fill(prefixes, shape, picture ? std::optional<std::string_view>(*picture) : std::nullopt);
}

// `k` counts from 1, because number 0 of role 4 is the row itself. The id is thus the one
// write_default_smartart gives the box of the same shape, which lets a reader match drawn shapes
// to presentation points.
std::string drawing_shape(const model::ShapeElement& shape, uint64_t k, const std::optional<std::string>& picture) {
  const markup::MarkupPrefixes prefixes = drawing_prefixes();
  const model::Transform& t = shape.transform;
  const std::string x = markup::i64_to_string(t.x), y = markup::i64_to_string(t.y);
  const std::string cx = markup::i64_to_string(t.width), cy = markup::i64_to_string(t.height);
  const std::string anchor = " anchor=\"" + std::string(markup::anchor_token(shape.anchor)) + "\"";
  std::string out;
  // The transform is written as it stands, with no offset added. Its position and size appear
  // again in txXfrm, without flips, so the text area covers the same rectangle as the shape. The
  // line's theme link is passed on only where the shape has a line.
  append(out, "<dsp:sp modelId=\"", diagram_model_id(4, k),
         "\"><dsp:nvSpPr><dsp:cNvPr id=\"0\" name=\"\"/><dsp:cNvSpPr/></dsp:nvSpPr><dsp:spPr>",
         markup::write_xfrm_with_flips(prefixes, t, shape.flipH, shape.flipV), markup::write_geometry(prefixes, shape),
         drawing_fill(prefixes, shape, picture), markup::shape_outline(prefixes, shape),
         markup::write_effect_list(prefixes, shape.effects), "</dsp:spPr>",
         markup::theme_link_style(prefixes, shape.fillTheme, shape.line ? shape.lineTheme : std::nullopt), "<dsp:txBody>",
         markup::write_body_pr(prefixes, "", anchor, shape.body, false), "<a:lstStyle/>",
         markup::shape_paragraphs(prefixes, shape, kPlainRun), "</dsp:txBody><dsp:txXfrm><a:off x=\"", x, "\" y=\"", y,
         "\"/><a:ext cx=\"", cx, "\" cy=\"", cy, "\"/></dsp:txXfrm></dsp:sp>");
  return out;
}

}  // namespace

// Role 4 and number 12 give "{00000000-0000-0004-0000-000000000012}". The remainders keep both
// fields at 4 and 12 digits, so the 38 characters fit the buffer. Ids stay distinct while roles
// are below 10000 and numbers below 1000000000000; beyond that they repeat.
std::string diagram_model_id(uint32_t role, uint64_t number) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "{00000000-0000-%04u-0000-%012llu}", role % 10000,
                static_cast<unsigned long long>(number % 1000000000000ULL));
  return buffer;
}

std::string diagram_drawing_xml(const std::vector<model::ShapeElement>& shapes,
                                std::span<const std::optional<std::string>> pictures) {
  // The relationships prefix is declared on the root only when some picture has an id, since a
  // picture reference with an undeclared prefix would make the part ill-formed.
  const bool related = std::any_of(pictures.begin(), pictures.end(), [](const auto& id) { return id.has_value(); });
  std::string out;
  append(out, kDeclaration,
         "<dsp:drawing xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"",
         related ? " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"" : "",
         "><dsp:spTree><dsp:nvGrpSpPr><dsp:cNvPr id=\"0\" name=\"\"/><dsp:cNvGrpSpPr/></dsp:nvGrpSpPr><dsp:grpSpPr/>");
  static const std::optional<std::string> kNone;
  // `pictures` may be shorter than `shapes`, or empty: with three shapes and one entry, the second
  // and third are drawn with kNone.
  for (size_t k = 0; k < shapes.size(); ++k) out += drawing_shape(shapes[k], k + 1, k < pictures.size() ? pictures[k] : kNone);
  out += "</dsp:spTree></dsp:drawing>";
  return out;
}

// Ids take their role from what they name: 0 the document and its nodes, 1 the parent-to-node
// connections, 2 and 3 the transitions, 4 the presentation points, 5 the links from data to
// presentation. For n shapes this writes 4n + 2 points and 2n + 1 connections, so two shapes give
// 10 and 5. With no shapes, the document, the row and the link between them remain.
std::string write_default_smartart(const std::vector<model::ShapeElement>& shapes, std::string_view drawing_relationship) {
  const uint64_t n = shapes.size();
  std::string out;
  // The document point is the root of the tree, with number 0. It names the layout, quick style
  // and colours by unique id rather than by relationship.
  append(out, kDeclaration, "<dgm:dataModel xmlns:dgm=\"", kDiagramNs,
         "\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><dgm:ptLst>",
         "<dgm:pt modelId=\"", diagram_model_id(0, 0), "\" type=\"doc\"><dgm:prSet loTypeId=\"", kDiagramUniqueId,
         "\" loCatId=\"list\" qsTypeId=\"", kDiagramUniqueId, "\" qsCatId=\"simple\" csTypeId=\"", kDiagramUniqueId,
         "\" csCatId=\"accent1\" phldr=\"0\"/><dgm:spPr/><dgm:t>", kEmptyBody, "</dgm:t></dgm:pt>");
  for (uint64_t k = 1; k <= n; ++k) {
    append(out, "<dgm:pt modelId=\"", diagram_model_id(0, k), "\"><dgm:prSet phldr=\"0\"/><dgm:spPr/><dgm:t>",
           node_body(shapes[k - 1]), "</dgm:t></dgm:pt>");
  }
  for (uint64_t k = 1; k <= n; ++k) {
    // Each node has a parent and a sibling transition. Both point to connection k through cxnId,
    // and that connection, written further down, names them in return, so the numbers must match
    // in both places.
    for (auto [role, type] : {std::pair<uint32_t, std::string_view>{2, "parTrans"}, {3, "sibTrans"}}) {
      append(out, "<dgm:pt modelId=\"", diagram_model_id(role, k), "\" type=\"", type, "\" cxnId=\"",
             diagram_model_id(1, k), "\"><dgm:prSet/><dgm:spPr/><dgm:t>", kEmptyBody, "</dgm:t></dgm:pt>");
    }
  }
  // The row presents the document point, and the boxes below present the nodes. The presName
  // values "row" and "box" are the layout node names in diagram_layout_xml and must change
  // together with them.
  append(out, "<dgm:pt modelId=\"", diagram_model_id(4, 0), "\" type=\"pres\"><dgm:prSet presAssocID=\"",
         diagram_model_id(0, 0), "\" presName=\"row\" presStyleCnt=\"0\"/><dgm:spPr/></dgm:pt>");
  for (uint64_t k = 1; k <= n; ++k) {
    // The style index counts from 0 while k counts from 1: three shapes get indexes 0, 1 and 2
    // with a count of 3.
    append(out, "<dgm:pt modelId=\"", diagram_model_id(4, k), "\" type=\"pres\"><dgm:prSet presAssocID=\"",
           diagram_model_id(0, k), "\" presName=\"box\" presStyleLbl=\"node0\" presStyleIdx=\"", k - 1,
           "\" presStyleCnt=\"", n, "\"/><dgm:spPr/></dgm:pt>");
  }
  out += "</dgm:ptLst><dgm:cxnLst>";
  for (uint64_t k = 1; k <= n; ++k) {
    // srcOrd sets the order of the nodes under the document, so the boxes follow the order of
    // `shapes`.
    append(out, "<dgm:cxn modelId=\"", diagram_model_id(1, k), "\" srcId=\"", diagram_model_id(0, 0), "\" destId=\"",
           diagram_model_id(0, k), "\" srcOrd=\"", k - 1, "\" destOrd=\"0\" parTransId=\"", diagram_model_id(2, k),
           "\" sibTransId=\"", diagram_model_id(3, k), "\"/>");
  }
  // Starts at 0, unlike the loops above, so that the document is linked to the row as well as each
  // node to its box.
  for (uint64_t i = 0; i <= n; ++i) {
    append(out, "<dgm:cxn modelId=\"", diagram_model_id(5, i), "\" type=\"presOf\" srcId=\"", diagram_model_id(0, i),
           "\" destId=\"", diagram_model_id(4, i), "\" srcOrd=\"0\" destOrd=\"0\" presId=\"", kDiagramUniqueId, "\"/>");
  }
  // The extension gives the relationship id of the drawing part, through which a reader can find
  // the shapes already laid out.
  append(out,
         "</dgm:cxnLst><dgm:bg/><dgm:whole/><dgm:extLst><a:ext uri=\"http://schemas.microsoft.com/office/drawing/2008/"
         "diagram\"><dsp:dataModelExt xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\" relId=\"",
         opc::escape_xml(drawing_relationship), "\" minVer=\"12.0\"/></a:ext></dgm:extLst></dgm:dataModel>");
  return out;
}

std::string diagram_layout_xml(std::string_view unique_id, std::string_view title) {
  // The tag is left open so that each use can add its own attributes and close it. It declares the
  // relationships prefix itself because the root does not, and r:blip needs it.
  constexpr std::string_view kShape =
      "<dgm:shape xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  std::string out;
  // Boxes run from left to right and refer to the row's width and height. The gap is 0.111111 of a
  // box's width, so a box 900 wide has a gap of about 100. A gap is made for a following sibling
  // transition, taken one at a time. The text of all boxes shares one size, which starts at 65 and
  // may shrink to 5. The constraints find their targets by the names "box" and "gap", so a renamed
  // node needs its constraints renamed too.
  append(out, kDeclaration, "<dgm:layoutDef xmlns:dgm=\"", kDiagramNs,
         "\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" uniqueId=\"", opc::escape_xml(unique_id),
         "\"><dgm:title val=\"", opc::escape_xml(title),
         "\"/><dgm:desc val=\"\"/><dgm:catLst><dgm:cat type=\"list\" pri=\"1000\"/></dgm:catLst><dgm:layoutNode name=\"row\">"
         "<dgm:varLst><dgm:dir val=\"norm\"/><dgm:resizeHandles val=\"exact\"/></dgm:varLst><dgm:alg type=\"lin\">"
         "<dgm:param type=\"linDir\" val=\"fromL\"/></dgm:alg>",
         kShape,
         " r:blip=\"\"><dgm:adjLst/></dgm:shape><dgm:presOf/><dgm:constrLst><dgm:constr type=\"w\" for=\"ch\" "
         "forName=\"box\" refType=\"w\"/><dgm:constr type=\"h\" for=\"ch\" forName=\"box\" refType=\"h\"/>"
         "<dgm:constr type=\"w\" for=\"ch\" forName=\"gap\" refType=\"w\" refFor=\"ch\" refForName=\"box\" "
         "fact=\"0.111111\"/><dgm:constr type=\"sp\" refType=\"w\" refFor=\"ch\" refForName=\"gap\"/>"
         "<dgm:constr type=\"primFontSz\" for=\"ch\" forName=\"box\" op=\"equ\" val=\"65\"/></dgm:constrLst>"
         "<dgm:ruleLst/><dgm:forEach name=\"each\" axis=\"ch\" ptType=\"node\"><dgm:layoutNode name=\"box\" "
         "styleLbl=\"node0\"><dgm:alg type=\"tx\"/>",
         kShape,
         " type=\"rect\" r:blip=\"\"><dgm:adjLst/></dgm:shape><dgm:presOf axis=\"desOrSelf\" ptType=\"node\"/>"
         "<dgm:constrLst><dgm:constr type=\"lMarg\" refType=\"primFontSz\" fact=\"0.3\"/><dgm:constr type=\"rMarg\" "
         "refType=\"primFontSz\" fact=\"0.3\"/><dgm:constr type=\"tMarg\" refType=\"primFontSz\" fact=\"0.3\"/>"
         "<dgm:constr type=\"bMarg\" refType=\"primFontSz\" fact=\"0.3\"/></dgm:constrLst><dgm:ruleLst>"
         "<dgm:rule type=\"primFontSz\" val=\"5\" fact=\"NaN\" max=\"NaN\"/></dgm:ruleLst></dgm:layoutNode>"
         "<dgm:forEach name=\"spaces\" axis=\"followSib\" ptType=\"sibTrans\" cnt=\"1\"><dgm:layoutNode name=\"gap\">"
         "<dgm:alg type=\"sp\"/>",
         kShape,
         " r:blip=\"\"><dgm:adjLst/></dgm:shape><dgm:presOf/><dgm:constrLst/><dgm:ruleLst/></dgm:layoutNode>"
         "</dgm:forEach></dgm:forEach></dgm:layoutNode></dgm:layoutDef>");
  return out;
}

std::string diagram_quick_style_xml(std::string_view unique_id, std::string_view title) {
  constexpr std::string_view kScene =
      "<dgm:scene3d><a:camera prst=\"orthographicFront\"/><a:lightRig rig=\"threePt\" dir=\"t\"/></dgm:scene3d>";
  std::string out;
  // The label "node0" is the one that the layout's boxes and the data model's box points ask for;
  // under another name this style would not reach them. Index 0 for line and effect means none
  // from the theme, while fill index 1 takes the theme's first fill style.
  append(out, kDeclaration, "<dgm:styleDef xmlns:dgm=\"", kDiagramNs,
         "\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" uniqueId=\"", opc::escape_xml(unique_id),
         "\"><dgm:title val=\"", opc::escape_xml(title),
         "\"/><dgm:desc val=\"\"/><dgm:catLst><dgm:cat type=\"simple\" pri=\"10100\"/></dgm:catLst>", kScene,
         "<dgm:styleLbl name=\"node0\">", kScene,
         "<dgm:sp3d/><dgm:txPr/><dgm:style><a:lnRef idx=\"0\"/><a:fillRef idx=\"1\"/><a:effectRef idx=\"0\"/>"
         "<a:fontRef idx=\"minor\"/></dgm:style></dgm:styleLbl></dgm:styleDef>");
  return out;
}

// `category` is written both as the catalogue type and as the fill's scheme colour, so it has to
// be a scheme colour name, such as "accent1".
std::string diagram_colors_xml(std::string_view unique_id, std::string_view title, std::string_view category) {
  std::string out;
  append(out, kDeclaration, "<dgm:colorsDef xmlns:dgm=\"", kDiagramNs,
         "\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" uniqueId=\"", opc::escape_xml(unique_id),
         "\" minVer=\"12.0\"><dgm:title val=\"", opc::escape_xml(title),
         "\"/><dgm:desc val=\"\"/><dgm:catLst><dgm:cat type=\"", opc::escape_xml(category),
         "\" pri=\"11000\"/></dgm:catLst><dgm:styleLbl name=\"node0\"><dgm:fillClrLst meth=\"repeat\"><a:schemeClr val=\"",
         opc::escape_xml(category),
         "\"/></dgm:fillClrLst><dgm:linClrLst meth=\"repeat\"><a:schemeClr val=\"lt1\"/></dgm:linClrLst><dgm:txLinClrLst/>"
         "<dgm:txFillClrLst/></dgm:styleLbl></dgm:colorsDef>");
  return out;
}

// The prefixes come from the caller, as the frame is inserted into markup whose root may use its
// own. The four ids must belong to the part that holds the frame, since relationship ids are
// resolved against the part they stand in.
std::string diagram_frame_markup(const markup::MarkupPrefixes& prefixes, uint32_t shape_id,
                                 const model::OpaqueElement& element, const DiagramRelationships& ids) {
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  const std::string& r = prefixes.r;
  std::string out;
  // Pending namespace declarations go on the outermost element, so they cover everything inside.
  // The diagram prefix is declared on relIds itself, the one element that uses it. The drawing
  // part has no id here; it is reached through the data model's extension.
  append(out, "<", p, "graphicFrame", prefixes.pending_declarations, "><", p, "nvGraphicFramePr><", p, "cNvPr id=\"",
         shape_id, "\"", markup::frame_cnvpr_attributes(element, "Diagram", shape_id),
         markup::finish_cnvpr(prefixes, element.decorative.value_or(false)),
         markup::graphic_frame_locks(prefixes, element.noSelect.value_or(false), "<" + p + "cNvGraphicFramePr/>"), "<", p, "nvPr/></", p, "nvGraphicFramePr>",
         markup::write_frame_xfrm_with_flips(markup::nested_prefixes(prefixes), element.transform, element.flipH,
                                             element.flipV),
         "<", a, "graphic><", a, "graphicData uri=\"", kDiagramNs, "\"><dgm:relIds xmlns:dgm=\"", kDiagramNs, "\" ", r,
         "dm=\"", opc::escape_xml(ids.data), "\" ", r, "lo=\"", opc::escape_xml(ids.layout), "\" ", r, "qs=\"",
         opc::escape_xml(ids.quick_style), "\" ", r, "cs=\"", opc::escape_xml(ids.colors), "\"/></", a, "graphicData></",
         a, "graphic></", p, "graphicFrame>");
  return out;
}

}  // namespace slides::pptx
