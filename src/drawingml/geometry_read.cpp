/*
 * Breaks DrawingML geometry markup down into the plain-text GeometryDefinition and passes it to
 * the evaluator in geometry.h. Reading and evaluating stay apart: operands are copied here as
 * words, and no number is parsed. read_geometry is the entry for a whole shape and picks between a
 * custom geometry, evaluated from its markup, and a preset, looked up by name. Missing markup
 * shows up as an empty list, a default word or an empty optional. The functions keep no state
 * between calls, so each call reads the markup again.
 */
#include "drawingml/geometry_read.h"

#include "opc/xml_lookup.h"

namespace slides::drawingml {

namespace {

using opc::XmlNode;
using opc::ns::kDrawingML;

// Compares the namespace URI, not the prefix, so the prefix a document binds to DrawingML does not
// matter.
bool is_drawingml(XmlNode node, std::string_view local) {
  return node.namespace_uri() == kDrawingML && node.local_name() == local;
}

// A null list reads as an empty one, so callers can pass a lookup result unchecked. An attribute
// that is present but empty still counts. Duplicate names are all kept in order, because a later
// guide replaces an earlier one only during evaluation.
std::vector<GuideFormula> read_guides(XmlNode list) {
  std::vector<GuideFormula> out;
  if (!list) return out;
  for (const XmlNode gd : list.element_children()) {
    if (!is_drawingml(gd, "gd")) continue;
    const std::optional<std::string_view> name = gd.attribute("name");
    const std::optional<std::string_view> formula = gd.attribute("fmla");
    if (name && formula) out.push_back({std::string(*name), std::string(*formula)});
  }
  return out;
}

std::string attribute_or(XmlNode node, std::string_view name, std::string_view fallback) {
  return std::string(node.attribute(name).value_or(fallback));
}

std::optional<PathStepKind> step_kind(std::string_view local) {
  if (local == "moveTo") return PathStepKind::move_to;
  if (local == "lnTo") return PathStepKind::line_to;
  if (local == "cubicBezTo") return PathStepKind::cubic_bezier_to;
  if (local == "quadBezTo") return PathStepKind::quad_bezier_to;
  if (local == "arcTo") return PathStepKind::arc_to;
  if (local == "close") return PathStepKind::close;
  return std::nullopt;
}

PathDefinition read_path(XmlNode path) {
  PathDefinition out;
  // The fallback is the empty word, not "0", because PathDefinition uses empty to mean that the
  // path has no box of its own.
  out.w = attribute_or(path, "w", "");
  out.h = attribute_or(path, "h", "");
  // An absent fill is an empty optional, which differs from "none", so the path counts as filled.
  out.fill = path.attribute("fill") != std::optional<std::string_view>("none");
  const std::optional<std::string_view> stroke = path.attribute("stroke");
  // An absent stroke equals neither word, so the path is stroked. The match is exact: "False"
  // would also leave it stroked.
  out.stroke = !(stroke == "false" || stroke == "0");
  for (const XmlNode child : path.element_children()) {
    const std::optional<PathStepKind> kind = step_kind(child.local_name());
    if (!kind) continue;
    PathStep step{*kind, {}};
    if (*kind == PathStepKind::arc_to) {
      // PathStep identifies arc operands by position alone, so this order is part of its contract.
      for (const std::string_view name : {"wR", "hR", "stAng", "swAng"}) {
        step.args.push_back(attribute_or(child, name, "0"));
      }
    } else if (*kind != PathStepKind::close) {
      // The number of points is not checked here: a cubicBezTo with two points gives four operands
      // instead of six, and the step is still stored.
      for (const XmlNode pt : child.element_children()) {
        if (!is_drawingml(pt, "pt")) continue;
        step.args.push_back(attribute_or(pt, "x", "0"));
        step.args.push_back(attribute_or(pt, "y", "0"));
      }
    }
    out.steps.push_back(std::move(step));
  }
  return out;
}

}  // namespace

GeometryDefinition read_geometry_definition(XmlNode geometry) {
  GeometryDefinition out;
  out.adjust = read_guides(opc::find_child(geometry, kDrawingML, "avLst"));
  out.guides = read_guides(opc::find_child(geometry, kDrawingML, "gdLst"));
  if (const XmlNode rect = opc::find_child(geometry, kDrawingML, "rect")) {
    const auto l = rect.attribute("l"), t = rect.attribute("t"), r = rect.attribute("r"),
               b = rect.attribute("b");
    // One missing edge drops the whole rect, while an edge written as an empty string counts as
    // present.
    if (l && t && r && b)
      out.rect = TextRectDefinition{std::string(*l), std::string(*t), std::string(*r), std::string(*b)};
  }
  if (const XmlNode paths = opc::find_child(geometry, kDrawingML, "pathLst")) {
    for (const XmlNode path : paths.element_children()) {
      if (is_drawingml(path, "path")) out.paths.push_back(read_path(path));
    }
  }
  return out;
}

// The vector argument selects the span overload from geometry.h, so this does not call itself. The
// temporary vector lives until that call returns.
void evaluate_guides(GuideTable& table, XmlNode list) { evaluate_guides(table, read_guides(list)); }

std::optional<std::vector<model::ShapePath>> read_geometry_paths(XmlNode geometry, double w, double h) {
  return evaluate_paths(read_geometry_definition(geometry), w, h);
}

std::optional<TextRect> read_text_rect(XmlNode geometry, double w, double h) {
  return evaluate_text_rect(read_geometry_definition(geometry), w, h);
}

bool has_custom_geometry(XmlNode properties) {
  return static_cast<bool>(opc::find_child(properties, kDrawingML, "custGeom"));
}

std::optional<std::string> preset_geometry_name(XmlNode properties) {
  const XmlNode preset = opc::find_child(properties, kDrawingML, "prstGeom");
  if (!preset) return std::nullopt;
  const std::optional<std::string_view> name = preset.attribute("prst");
  if (!name) return std::nullopt;
  return std::string(*name);
}

std::vector<model::ShapeAdjust> read_adjust_values(XmlNode properties) {
  std::vector<model::ShapeAdjust> out;
  const XmlNode preset = opc::find_child(properties, kDrawingML, "prstGeom");
  // The loop keeps the returned vector alive and is its sole owner, so the strings can be moved
  // out of it.
  for (GuideFormula& g : read_guides(opc::find_child(preset, kDrawingML, "avLst"))) {
    out.push_back({std::move(g.name), std::move(g.formula)});
  }
  return out;
}

std::optional<std::vector<model::ShapePath>> read_custom_geometry(XmlNode properties, double w, double h) {
  const XmlNode custom = opc::find_child(properties, kDrawingML, "custGeom");
  if (!custom) return std::nullopt;
  return read_geometry_paths(custom, w, h);
}

// A custGeom takes precedence over a prstGeom. If its paths yield nothing the result is none, with
// no fallback to a preset that may stand beside it.
std::optional<ShapeGeometry> read_geometry(XmlNode properties, std::span<const model::ShapeAdjust> adjust,
                                           int64_t width, int64_t height) {
  if (has_custom_geometry(properties)) {
    std::optional<std::vector<model::ShapePath>> paths =
        read_custom_geometry(properties, static_cast<double>(width), static_cast<double>(height));
    if (!paths) return std::nullopt;
    return ShapeGeometry{"custGeom", std::move(*paths)};
  }
  const std::optional<std::string> name = preset_geometry_name(properties);
  if (!name) return std::nullopt;
  return preset_shape_geometry(*name, adjust, width, height);
}

}  // namespace slides::drawingml
