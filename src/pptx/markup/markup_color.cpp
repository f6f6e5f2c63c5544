/*
 * Turns model colours and fills into DrawingML text by joining strings. The solid, gradient and
 * pattern writers choose for each colour between write_theme_color_ref, which keeps a theme link
 * with its modifiers, and write_color, which takes the colour text itself; kept_theme_link makes
 * that choice for gradient stops and patterns. write_element_fill sits on top and picks one fill
 * for a shape. The fill elements carry the pending declarations on their outermost tag, so their
 * children can rely on them.
 */
#include "pptx/markup/markup_color.h"

#include <vector>

#include "drawingml/color_map.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_lists.h"
#include "pptx/read/inkml.h"

namespace slides::pptx::markup {

namespace {

// Leaves the start tag unfinished so that declarations and attributes can follow; the caller has
// to end it with ">" or "/>".
std::string open(std::string_view a, std::string_view local) {
  std::string out = "<";
  out += a;
  out += local;
  return out;
}

std::string close(std::string_view a, std::string_view local) {
  std::string out = "</";
  out += a;
  out += local;
  out += '>';
  return out;
}

std::string alpha_modifier(std::string_view a, int64_t alpha) {
  return open(a, "alpha") + " val=\"" + i64_to_string(scaled(alpha, 1000)) + "\"/>";
}

}  // namespace

std::string srgb_value(std::string_view color) {
  std::optional<std::string> hex = pptx::normalize_hex_color(color);
  // The view may point into hex, so hex has to stay alive until the text has been escaped.
  std::string_view text = hex ? std::string_view(*hex) : color;
  size_t hashes = text.find_first_not_of('#');
  // A text that is empty or consists of "#" characters has no first other character. The test is
  // needed because substr would throw for npos.
  text = hashes == std::string_view::npos ? std::string_view() : text.substr(hashes);
  return opc::escape_xml(text);
}

std::string upper_hex(std::string_view color) {
  size_t start = color.find_first_not_of('#');
  std::string out(start == std::string_view::npos ? std::string_view() : color.substr(start));
  for (char& c : out) {
    // Plain ASCII arithmetic keeps the result independent of the locale and leaves other bytes
    // alone: "#ff8800" becomes "FF8800".
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// An alpha of 100 or more gives the self-closing form without a modifier. write_color_with_alpha
// differs above 100: called directly with 120, it still writes one.
std::string write_color(std::string_view a, std::string_view color, int64_t alpha) {
  if (alpha < 100) return write_color_with_alpha(a, color, alpha);
  if (is_theme_slot(color)) return open(a, "schemeClr") + " val=\"" + opc::escape_xml(color) + "\"/>";
  return open(a, "srgbClr") + " val=\"" + srgb_value(color) + "\"/>";
}

std::string write_color_with_alpha(std::string_view a, std::string_view color, int64_t alpha) {
  std::string modifier = alpha == 100 ? std::string() : alpha_modifier(a, alpha);
  if (is_theme_slot(color)) {
    return open(a, "schemeClr") + " val=\"" + opc::escape_xml(color) + "\">" + modifier + close(a, "schemeClr");
  }
  return open(a, "srgbClr") + " val=\"" + srgb_value(color) + "\">" + modifier + close(a, "srgbClr");
}

std::string write_theme_color_ref(std::string_view a, const model::ThemeColorRef& ref, int64_t alpha) {
  // The reference's own modifiers come first and the alpha is added behind them, so their order is
  // kept. Whether anything was collected then decides between the self-closing form and a start
  // and end tag.
  std::string modifiers = write_color_modifiers(a, ref.ops);
  if (alpha < 100) modifiers += alpha_modifier(a, alpha);
  std::string value = opc::escape_xml(ref.scheme ? *ref.scheme : ref.slot);
  if (modifiers.empty()) return open(a, "schemeClr") + " val=\"" + value + "\"/>";
  return open(a, "schemeClr") + " val=\"" + value + "\">" + modifiers + close(a, "schemeClr");
}

std::string write_solid_fill(const MarkupPrefixes& prefixes, const std::optional<std::string>& color,
                             const model::ThemeColorRef* theme, std::optional<int64_t> alpha) {
  const std::string& a = prefixes.a;
  // A missing colour decides before the theme reference is looked at, so a reference without a
  // colour still gives noFill.
  if (!color) return open(a, "noFill") + prefixes.pending_declarations + "/>";
  int64_t opacity = alpha.value_or(100);
  std::string element = theme ? write_theme_color_ref(a, *theme, opacity) : write_color(a, *color, opacity);
  return open(a, "solidFill") + prefixes.pending_declarations + ">" + element + close(a, "solidFill");
}

// The result points into the optional passed in and must not outlive it. A null result tells the
// caller to write the colour text itself.
const model::ThemeColorRef* kept_theme_link(const std::optional<model::ThemeColorRef>& link, std::string_view color) {
  if (!link || link->ops.empty() || is_theme_slot(color)) return nullptr;
  return &*link;
}

std::string write_gradient_stops(std::string_view a, std::span<const model::GradientStop> stops) {
  std::string out;
  for (const model::GradientStop& stop : stops) {
    // Positions are percentages and the markup counts thousandths of a percent: 50 becomes 50000.
    out += open(a, "gs") + " pos=\"" + i64_to_string(nearest(stop.position * 1000.0)) + "\">";
    const int64_t alpha = stop.alpha.value_or(100);
    const model::ThemeColorRef* link = kept_theme_link(stop.provenance->colorTheme, stop.color);
    out += link ? write_theme_color_ref(a, *link, alpha) : write_color(a, stop.color, alpha);
    out += close(a, "gs");
  }
  return out;
}

// A path takes the place of the linear direction, so the gradient's angle and scaled flag are then
// not written. Without one, the angle in degrees becomes sixty-thousandths: 90 gives
// ang="5400000".
std::string write_gradient_fill(const MarkupPrefixes& prefixes, const model::ShapeGradient& gradient,
                                const model::GradientPath* path) {
  const std::string& a = prefixes.a;
  std::string out = open(a, "gradFill") + prefixes.pending_declarations + " rotWithShape=\"1\">";
  out += open(a, "gsLst") + ">" + write_gradient_stops(a, gradient.stops) + close(a, "gsLst");
  if (path) {
    out += open(a, "path") + " path=\"" + opc::escape_xml(path->kind) + "\">";
    // The path's edges are percentages, so 50 becomes 50000. The edges in write_fill_rect are
    // fractions instead and need the factor 100000; the two must not be swapped.
    out += open(a, "fillToRect") + " l=\"" + i64_to_string(nearest(path->left * 1000.0)) + "\" t=\"" +
           i64_to_string(nearest(path->top * 1000.0)) + "\" r=\"" + i64_to_string(nearest(path->right * 1000.0)) +
           "\" b=\"" + i64_to_string(nearest(path->bottom * 1000.0)) + "\"/>";
    out += close(a, "path");
  } else {
    out += open(a, "lin") + " ang=\"" + i64_to_string(nearest(gradient.angle * 60000.0)) + "\" scaled=\"" +
           (gradient.scaled ? "1" : "0") + "\"/>";
  }
  return out + close(a, "gradFill");
}

std::string write_gradient_fill(const MarkupPrefixes& prefixes, const model::BackgroundGradient& gradient) {
  return write_gradient_fill(prefixes, gradient.gradient, gradient.path ? &*gradient.path : nullptr);
}

// No rectangle gives no element, while a rectangle whose edges are all 0 still gives the element
// without attributes. The edges are fractions: 0.25 stands for 25000 in the markup.
std::string write_fill_rect(std::string_view a, std::string_view name, const std::optional<model::Crop>& rect) {
  if (!rect) return {};
  // An edge whose markup value rounds to 0 is left out, like one that is 0.
  std::vector<FractionAttribute> edges;
  for (const FractionAttribute& edge : {FractionAttribute{"l", rect->left}, FractionAttribute{"t", rect->top},
                                       FractionAttribute{"r", rect->right}, FractionAttribute{"b", rect->bottom}}) {
    if (nearest(edge.second * 100000.0) != 0) edges.push_back(edge);
  }
  return open(a, name) + relative_rect_attributes(edges) + "/>";
}

std::string write_src_rect(std::string_view a, const std::optional<model::Crop>& crop) {
  return write_fill_rect(a, "srcRect", crop);
}

// The order of the pair is kept, since the two colours have different roles in a duotone. Both are
// written with alpha 100, so neither gets an alpha child.
std::string write_duotone(std::string_view a, const std::optional<model::ColorPair>& duotone) {
  if (!duotone) return {};
  return open(a, "duotone") + ">" + write_color(a, (*duotone)[0], 100) + write_color(a, (*duotone)[1], 100) +
         close(a, "duotone");
}

std::string write_blip_fill(const MarkupPrefixes& prefixes, const model::PictureFill& fill,
                            std::string_view relationship_id) {
  const std::string& a = prefixes.a;
  std::string blip_children;
  // Only a missing alpha leaves the modifier out; an explicit 100 is still written.
  if (fill.alpha) blip_children += open(a, "alphaModFix") + " amt=\"" + i64_to_string(scaled(*fill.alpha, 1000)) + "\"/>";
  blip_children += write_duotone(a, fill.duotone);

  std::string placement;
  // A tile wins over a stretch, and fill.stretch is read only without a tile. Tile scales are
  // percentages, so 100 becomes 100000, while the offsets go in unchanged.
  if (fill.tile) {
    const model::PictureTile& t = *fill.tile;
    placement = open(a, "tile") + " tx=\"" + i64_to_string(t.x) + "\" ty=\"" + i64_to_string(t.y) + "\" sx=\"" +
                i64_to_string(nearest(t.scaleX * 1000.0)) + "\" sy=\"" + i64_to_string(nearest(t.scaleY * 1000.0)) +
                "\" flip=\"" + opc::escape_xml(t.flip) + "\" algn=\"" + opc::escape_xml(t.align) + "\"/>";
  } else {
    // Without a stretch rectangle write_fill_rect returns nothing and the stretch element stays
    // empty.
    placement = open(a, "stretch") + ">" + write_fill_rect(a, "fillRect", fill.stretch) + close(a, "stretch");
  }

  // The schema fixes the order of the children: the blip, then the source rectangle, then the tile
  // or stretch. That is why placement is built earlier but appended last.
  std::string out = open(a, "blipFill") + prefixes.pending_declarations + " rotWithShape=\"1\">";
  out += open(a, "blip") + " " + prefixes.r + "embed=\"" + opc::escape_xml(relationship_id) + "\">" + blip_children +
         close(a, "blip");
  out += write_fill_rect(a, "srcRect", fill.crop);
  out += placement;
  return out + close(a, "blipFill");
}

// The tests run from the most specific fill to the plainest and the first match returns, so a
// shape holding both a pattern and a fill colour is written with its pattern.
std::string write_element_fill(const MarkupPrefixes& prefixes, const model::ShapeElement& shape,
                               std::optional<std::string_view> picture_relationship_id) {
  const std::string& a = prefixes.a;
  if (shape.patternFill) {
    const model::PatternFill& p = *shape.patternFill;
    const auto& links = p.provenance->colorThemes;
    // Used for both pattern colours: links[0] belongs to the foreground and links[1] to the
    // background. A missing alpha counts as 100.
    const auto color = [&](const std::string& value, const std::optional<model::ThemeColorRef>& theme,
                           const std::optional<int64_t>& alpha) {
      const model::ThemeColorRef* link = kept_theme_link(theme, value);
      return link ? write_theme_color_ref(a, *link, alpha.value_or(100)) : write_color(a, value, alpha.value_or(100));
    };
    return open(a, "pattFill") + prefixes.pending_declarations + " prst=\"" + opc::escape_xml(p.preset) + "\">" +
           open(a, "fgClr") + ">" + color(p.foreground, links[0], p.foregroundAlpha) + close(a, "fgClr") +
           open(a, "bgClr") + ">" + color(p.background, links[1], p.backgroundAlpha) + close(a, "bgClr") +
           close(a, "pattFill");
  }
  // A picture fill without a relationship id is passed over, and the shape falls back to its
  // gradient, its colour or noFill.
  if (shape.pictureFill && picture_relationship_id) {
    return write_blip_fill(prefixes, *shape.pictureFill, *picture_relationship_id);
  }
  // No path is handed over, so a shape's gradient comes out linear.
  if (shape.gradient) return write_gradient_fill(prefixes, *shape.gradient);
  if (shape.fill) {
    // The theme reference is passed on without kept_theme_link, so here even a reference without
    // modifiers is written as a scheme colour.
    return write_solid_fill(prefixes, shape.fill, shape.fillTheme ? &*shape.fillTheme : nullptr, shape.fillAlpha);
  }
  return open(a, "noFill") + prefixes.pending_declarations + "/>";
}

// Appends to out and uses the fixed prefix "a:", so the surrounding markup has to bind that
// prefix.
void append_theme_color_slots(std::span<const std::string_view> slots, const model::ThemeColors& colors,
                              std::string& out) {
  for (std::string_view slot : slots) {
    // A slot without a colour (none, or an empty text) is written black.
    std::string color = drawingml::theme_color_by_slot(colors, slot).value_or("");
    if (color.empty()) color = "#000000";
    const size_t start = color.find_first_not_of('#');
    color = start == std::string::npos ? std::string() : color.substr(start);
    const std::string name(slot);
    out += "<a:" + name + "><a:srgbClr val=\"" + opc::escape_xml(color) + "\"/></a:" + name + ">";
  }
}

// The first member of each pair is finished colour markup and goes in unescaped; a bare colour
// text would end up as character data. The caller writes the enclosing list element.
void append_gradient_stops(std::span<const std::pair<std::string, double>> stops, std::string& out) {
  for (const auto& [color, position] : stops) {
    out += "<a:gs pos=\"" + i64_to_string(nearest(position * 1000.0)) + "\">" + color + "</a:gs>";
  }
}

}  // namespace slides::pptx::markup
