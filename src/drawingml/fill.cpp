/*
 * Classifies DrawingML fill elements and reads gradient, pattern, picture, style-reference and
 * line markup into plain records. A caller can hand over a parent node, whose first fill child is
 * picked by local name and passed on to a reader, or hand the fill element straight to that
 * reader. The classifier keeps only the colour of a solid fill; the details of a gradient, pattern
 * or picture need a second call to the matching reader on the same node. Nodes may be absent along
 * the way, and the defaults then stand in for the numbers.
 */
#include "drawingml/fill.h"

#include <algorithm>
#include <array>

#include "opc/xml_lookup.h"

namespace slides::drawingml {

using opc::XmlNode;

namespace {

// Matches the namespace as well as the name, so a child spelled the same in another namespace is
// not found. Lookups are chained without checks in between, as with stretch and fillRect, so an
// absent parent has to lead to an absent child.
XmlNode fill_child(XmlNode node, std::string_view name) { return opc::find_child(node, opc::ns::kDrawingML, name); }

constexpr std::array<std::string_view, 54> kPresetPatterns = {
    "pct5",      "pct10",      "pct20",      "pct25",     "pct30",      "pct40",      "pct50",
    "pct60",     "pct70",      "pct75",      "pct80",     "pct90",      "horz",       "vert",
    "ltHorz",    "ltVert",     "dkHorz",     "dkVert",    "narHorz",    "narVert",    "dashHorz",
    "dashVert",  "cross",      "dnDiag",     "upDiag",    "ltDnDiag",   "ltUpDiag",   "dkDnDiag",
    "dkUpDiag",  "wdDnDiag",   "wdUpDiag",   "dashDnDiag", "dashUpDiag", "diagCross", "smCheck",
    "lgCheck",   "smGrid",     "lgGrid",     "dotGrid",   "smConfetti", "lgConfetti", "horzBrick",
    "diagBrick", "solidDmnd",  "openDmnd",   "dotDmnd",   "plaid",      "sphere",     "weave",
    "divot",     "shingle",    "wave",       "trellis",   "zigZag"};

constexpr std::array<std::string_view, 11> kPresetDashes = {
    "solid",        "dot",     "dash",    "lgDash",     "dashDot",      "lgDashDot",
    "lgDashDotDot", "sysDash", "sysDot",  "sysDashDot", "sysDashDotDot"};

// True for every value but "false" and "0"; absent is true.
bool use_alpha_value(std::optional<std::string_view> value) {
  return !value || (*value != "false" && *value != "0");
}

bool has_descendant_named(XmlNode node, std::string_view local) {
  for (XmlNode d : node.descendants()) {
    if (d.is_element() && d.local_name() == local) return true;
  }
  return false;
}

}  // namespace

bool is_preset_dash(std::string_view name) {
  return std::find(kPresetDashes.begin(), kPresetDashes.end(), name) != kPresetDashes.end();
}

bool is_preset_pattern(std::string_view name) {
  return std::find(kPresetPatterns.begin(), kPresetPatterns.end(), name) != kPresetPatterns.end();
}

// Missing and malformed values both come back as none, so a caller using value_or gives a broken
// number the same default as an absent one.
std::optional<int64_t> int_attribute(XmlNode node, std::string_view name) {
  auto value = attribute_value(node, name);
  if (!value) return std::nullopt;
  return opc::parse_whole_i64(*value);
}

// None means that no fill was written, while NoFill means that the markup asks for no paint.
// Callers must keep the two apart.
std::optional<DrawingFill> read_fill_element(XmlNode node) {
  if (!node.is_element()) return std::nullopt;
  std::string_view name = node.local_name();
  if (name == "noFill") return DrawingFill(NoFill{});
  if (name == "solidFill") {
    if (auto color = read_child_color(node)) return DrawingFill(SolidFill{std::move(*color)});
    // A solidFill without a readable colour still counts as a fill that was present, so it does
    // not turn into none.
    return DrawingFill(UnsupportedFill{"solidFill-empty"});
  }
  if (name == "gradFill" || name == "pattFill" || name == "blipFill" || name == "grpFill") {
    return DrawingFill(UnsupportedFill{std::string(name)});
  }
  return std::nullopt;
}

bool is_fill_element(XmlNode node) {
  if (!node.is_element()) return false;
  std::string_view name = node.local_name();
  // A cheap rejection before the full comparisons. The names accepted below must stay the same as
  // those in read_fill_element; otherwise find_fill could stop at a child that it then cannot
  // classify.
  if (!name.ends_with("Fill")) return false;
  return name == "noFill" || name == "solidFill" || name == "gradFill" || name == "pattFill" || name == "blipFill" ||
         name == "grpFill";
}

XmlNode first_fill_child(XmlNode node) {
  for (XmlNode child : node.element_children()) {
    if (is_fill_element(child)) return child;
  }
  // The empty node is not an element, so the readers that receive it return none without a check
  // of their own.
  return {};
}

std::optional<DrawingFill> find_fill(XmlNode node) { return read_fill_element(first_fill_child(node)); }

std::vector<GradStop> read_gradient_stops(XmlNode gs_lst) {
  std::vector<GradStop> stops;
  for (XmlNode gs : gs_lst.element_children()) {
    if (!gs.has_name(opc::ns::kDrawingML, "gs")) continue;
    auto color = read_child_color(gs);
    // A stop without a colour is dropped and the rest keep document order; nothing sorts them by
    // position.
    if (!color) continue;
    stops.push_back(GradStop{int_attribute(gs, "pos").value_or(0), std::move(*color)});
  }
  return stops;
}

std::optional<GradFill> read_gradient_fill(XmlNode node) {
  // Stricter than read_fill_element, which ignores the namespace: a foreign gradFill is classified
  // as unsupported there but gives none here.
  if (!node.has_name(opc::ns::kDrawingML, "gradFill")) return std::nullopt;
  XmlNode gs_lst = fill_child(node, "gsLst");
  if (!gs_lst) return std::nullopt;
  GradFill out;
  out.stops = read_gradient_stops(gs_lst);
  // Keeps the rule that a GradFill has at least one stop, so users may take the first without a
  // check.
  if (out.stops.empty()) return std::nullopt;
  if (XmlNode lin = fill_child(node, "lin")) {
    out.angle = int_attribute(lin, "ang").value_or(0);
    auto scaled = attribute_value(lin, "scaled");
    out.scaled = scaled && (*scaled == "true" || *scaled == "1");
  }
  // Read independently of lin, so a gradient with both elements keeps its angle and its path.
  // Without fillToRect all four insets are 0.
  if (XmlNode path = fill_child(node, "path")) {
    GradPath p;
    if (auto kind = attribute_value(path, "path")) p.kind = std::string(*kind);
    XmlNode rect = fill_child(path, "fillToRect");
    p.l = int_attribute(rect, "l").value_or(0);
    p.t = int_attribute(rect, "t").value_or(0);
    p.r = int_attribute(rect, "r").value_or(0);
    p.b = int_attribute(rect, "b").value_or(0);
    out.path = std::move(p);
  }
  return out;
}

std::optional<GradFill> read_gradient_child(XmlNode node) { return read_gradient_fill(first_fill_child(node)); }

std::optional<PattFill> read_pattern_fill(XmlNode node) {
  if (!node.has_name(opc::ns::kDrawingML, "pattFill")) return std::nullopt;
  auto preset = attribute_value(node, "prst");
  if (!preset || !is_preset_pattern(*preset)) return std::nullopt;
  auto fg = read_child_color(fill_child(node, "fgClr"));
  auto bg = read_child_color(fill_child(node, "bgClr"));
  // Both colours are required; no default is put in for a missing one.
  if (!fg || !bg) return std::nullopt;
  return PattFill{std::string(*preset), std::move(*fg), std::move(*bg)};
}

std::optional<PattFill> read_pattern_child(XmlNode node) { return read_pattern_fill(first_fill_child(node)); }

std::vector<Color> read_duotone_colors(XmlNode duotone) {
  std::vector<Color> colors;
  for (XmlNode child : duotone.element_children()) {
    // The child is itself the colour element, hence read_color and not read_child_color, which
    // looks inside a wrapper.
    if (child.local_name().ends_with("Clr")) colors.push_back(read_color(child));
  }
  return colors;
}

std::optional<BlipFill> read_blip_fill(XmlNode node) {
  if (!node.is_element() || node.local_name() != "blipFill") return std::nullopt;
  BlipFill out;
  XmlNode blip = fill_child(node, "blip");

  if (XmlNode tile = fill_child(node, "tile")) {
    BlipTile t;
    t.tx = int_attribute(tile, "tx").value_or(0);
    t.ty = int_attribute(tile, "ty").value_or(0);
    // A missing scale means full size, 100000, whereas a missing offset means 0.
    t.sx = int_attribute(tile, "sx").value_or(100000);
    t.sy = int_attribute(tile, "sy").value_or(100000);
    if (auto flip = attribute_value(tile, "flip")) t.flip = std::string(*flip);
    if (auto algn = attribute_value(tile, "algn")) t.algn = std::string(*algn);
    out.mode = std::move(t);
  } else {
    // Neither stretch nor fillRect has to exist: with no tile, the picture is stretched with zero
    // insets.
    XmlNode rect = fill_child(fill_child(node, "stretch"), "fillRect");
    out.mode = BlipStretch{int_attribute(rect, "l").value_or(0), int_attribute(rect, "t").value_or(0),
                           int_attribute(rect, "r").value_or(0), int_attribute(rect, "b").value_or(0)};
  }

  // Effects are matched by local name and applied in document order, so a repeated alphaModFix or
  // lum overrides the earlier one.
  for (XmlNode effect : blip.element_children()) {
    std::string_view name = effect.local_name();
    if (name == "alphaModFix") {
      out.alpha_mod = int_attribute(effect, "amt").value_or(100000);
    } else if (name == "lum") {
      BlipLum lum{int_attribute(effect, "bright").value_or(0), int_attribute(effect, "contrast").value_or(0)};
      if (lum.bright == 0 && lum.contrast == 0) {
        // A lum that changes nothing is stored as none, and it also clears an earlier one: bright
        // 20000 followed by a lum of 0 and 0 leaves no lum.
        out.lum.reset();
      } else {
        out.lum = lum;
      }
    } else if (name == "grayscl") {
      out.grayscale = true;
    } else if (name == "duotone") {
      std::vector<Color> colors = read_duotone_colors(effect);
      // The record holds exactly two colours, so one or three are reported as unsupported and not
      // cut down or filled up.
      if (colors.size() == 2) {
        out.duotone = std::make_pair(std::move(colors[0]), std::move(colors[1]));
      } else {
        out.unsupported.emplace_back("duotone");
      }
    } else if (name == "clrChange") {
      auto from = read_child_color(fill_child(effect, "clrFrom"));
      auto to = read_child_color(fill_child(effect, "clrTo"));
      if (!from || !to) {
        out.unsupported.emplace_back("clrChange");
      } else {
        out.color_change =
            BlipColorChange{std::move(*from), std::move(*to), use_alpha_value(attribute_value(effect, "useA"))};
      }
    } else if (name == "extLst") {
      // Other extensions are passed over without a note; only imgProps, at any depth, is reported.
      if (has_descendant_named(effect, "imgProps")) out.unsupported.emplace_back("imgProps");
    } else {
      out.unsupported.emplace_back(name);
    }
  }

  // Both ids are attributes in the relationships namespace, so the lookup without namespace would
  // miss them. A picture may carry both.
  if (auto embed = attribute_value_ns(blip, opc::ns::kRelationships, "embed")) out.embed = std::string(*embed);
  if (auto link = attribute_value_ns(blip, opc::ns::kRelationships, "link")) out.link = std::string(*link);

  XmlNode src = fill_child(node, "srcRect");
  out.src_rect = SrcRect{int_attribute(src, "l").value_or(0), int_attribute(src, "t").value_or(0),
                         int_attribute(src, "r").value_or(0), int_attribute(src, "b").value_or(0)};
  return out;
}

std::optional<BlipFill> read_blip_fill_child(XmlNode node) { return read_blip_fill(first_fill_child(node)); }

// A missing or malformed idx becomes 0, which for a line reference means no theme line.
StyleRef read_style_ref(XmlNode node) { return StyleRef{int_attribute(node, "idx").value_or(0), read_child_color(node)}; }

std::optional<LineProps> read_line_child(XmlNode node) {
  XmlNode ln = fill_child(node, "ln");
  if (!ln) return std::nullopt;
  LineProps out;
  out.fill = find_fill(ln);
  // The width stays none when it is not written, so the caller can still tell it from a width of
  // 0.
  out.width = int_attribute(ln, "w");
  if (auto dash = attribute_value(fill_child(ln, "prstDash"), "val")) out.dash = std::string(*dash);
  return out;
}

bool is_plain_border_line(XmlNode line) {
  auto fill = find_fill(line);
  // A line without a fill element is not plain, unlike one with an explicit noFill.
  if (!fill) return false;
  if (const auto* solid = std::get_if<SolidFill>(&*fill)) {
    if (split_alpha(solid->color).alpha) return false;
  } else if (!std::holds_alternative<NoFill>(*fill)) {
    return false;
  }
  auto cmpd = attribute_value(line, "cmpd");
  // A missing cmpd counts as a single line.
  if (cmpd && *cmpd != "sng") return false;
  if (fill_child(line, "custDash")) return false;
  // A prstDash without val passes, as does a line with no dash element at all; only a written name
  // outside the preset list is refused.
  if (auto dash = attribute_value(fill_child(line, "prstDash"), "val")) {
    if (!is_preset_dash(*dash)) return false;
  }
  return true;
}

}  // namespace slides::drawingml
