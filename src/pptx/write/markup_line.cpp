/*
 * Writes DrawingML outlines, effect lists and geometry as strings, and carries over outline
 * details that the model does not hold. The small element and wrap helpers produce the tags, and
 * the writers put children in the order the schema demands. For a replaced outline, outline_extras
 * reads the source first and with_outline_extras then splices the result into the newly written
 * text. Custom geometry runs from the path text through tokens_of and path_commands to one element
 * per command.
 */
#include "pptx/write/markup_line.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "opc/xml.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_lists.h"

namespace slides::pptx::markup {

namespace {

// The prefix must include its colon ("a:") or be empty, and the attributes must start with a space
// when there are any. Neither is escaped here, so callers escape values first; the same holds for
// wrap, whose content is finished markup.
std::string element(std::string_view a, std::string_view local, std::string_view attributes) {
  std::string out = "<";
  out += a;
  out += local;
  out += attributes;
  out += "/>";
  return out;
}

std::string wrap(std::string_view a, std::string_view local, std::string_view attributes, std::string_view content) {
  std::string out = "<";
  out += a;
  out += local;
  out += attributes;
  out += '>';
  out += content;
  out += "</";
  out += a;
  out += local;
  out += '>';
  return out;
}

// The leading space lets attributes be joined by plain concatenation.
std::string attr(std::string_view name, int64_t value) { return " " + std::string(name) + "=\"" + i64_to_string(value) + "\""; }

// DrawingML counts angles in 60000ths of a degree, so 90 becomes 5400000.
std::string angle(int64_t degrees) { return i64_to_string(nearest(static_cast<double>(degrees) * 60000.0)); }

std::string dash_element(std::string_view a, const model::ShapeLine& line) {
  return element(a, "prstDash", " val=\"" + opc::escape_xml(line.dash) + "\"");
}

std::string shadow_markup(std::string_view a, const model::ShapeShadow& s) {
  std::string color = write_color_with_alpha(a, s.color, s.alpha);
  std::string placement = attr("dist", s.distance) + " dir=\"" + angle(s.direction) + "\"";
  // A preset shadow takes no blur radius, since prstShdw has no such attribute.
  if (s.kind == model::ShadowKind::Preset && s.preset) {
    return wrap(a, "prstShdw", " prst=\"shdw" + i64_to_string(*s.preset) + "\"" + placement, color);
  }
  if (s.kind == model::ShadowKind::Inner) return wrap(a, "innerShdw", attr("blurRad", s.blur) + placement, color);
  // An outer shadow; a preset shadow without its preset number is written in
  // this form too, since prstShdw cannot exist without one.
  std::string scale;
  // 100 percent is the schema's default and is left out. Other scales are written in thousandths
  // of a percent, so 150 becomes 150000.
  if (s.scaleX && *s.scaleX != 100) scale += attr("sx", scaled(*s.scaleX, 1000));
  if (s.scaleY && *s.scaleY != 100) scale += attr("sy", scaled(*s.scaleY, 1000));
  return wrap(a, "outerShdw", attr("blurRad", s.blur) + placement + scale + " rotWithShape=\"0\"", color);
}

// The four fixed forms mirror the shape by a scale of minus 100 percent, in height for 90 and 270
// degrees and in width for the others. A missing direction counts as 90, and a value other than 0,
// 90 or 270 takes the last form, that of 180. The first form has no fadeDir because 90 degrees is
// that attribute's default.
std::string_view reflection_direction(const std::optional<int64_t>& direction) {
  if (!direction || *direction == 90) return R"(dir="5400000" sy="-100000" algn="bl")";
  if (*direction == 0) return R"(dir="0" fadeDir="0" sx="-100000" algn="tr")";
  if (*direction == 270) return R"(dir="16200000" fadeDir="16200000" sy="-100000" algn="tl")";
  return R"(dir="10800000" fadeDir="10800000" sx="-100000" algn="tl")";
}

std::string reflection_markup(std::string_view a, const model::ShapeReflection& r) {
  std::string attributes = attr("blurRad", r.blur) + attr("stA", scaled(r.alpha, 1000)) + " endA=\"300\"" +
                           attr("endPos", scaled(r.size, 1000)) + attr("dist", r.distance) + " " +
                           std::string(reflection_direction(r.direction)) + " rotWithShape=\"0\"";
  return element(a, "reflection", attributes);
}

std::string overlay_markup(const MarkupPrefixes& prefixes, const model::FillOverlay& overlay) {
  const std::string& a = prefixes.a;
  std::string fill;
  // A gradient wins over a colour. The nested prefixes are used because the enclosing effectLst
  // already carries the pending declarations.
  if (overlay.gradient) {
    fill = write_gradient_fill(nested_prefixes(prefixes), *overlay.gradient);
  } else if (overlay.color) {
    fill = wrap(a, "solidFill", "", write_color_with_alpha(a, *overlay.color, overlay.alpha.value_or(100)));
  }
  return wrap(a, "fillOverlay", " blend=\"" + opc::escape_xml(overlay.blend) + "\"", fill);
}

// ---- custom geometry ------------------------------------------------------

std::optional<double> parse_number(std::string_view token) {
  double value = 0.0;
  auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  // The whole token has to be a number: "12.5" passes, while "12.5x" and "+5" do not, as
  // from_chars takes no leading plus.
  if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
  return value;
}

// How many numbers a command consumes; 0 marks the commands that close the path. It must agree
// with command_element, which names the element for the same letters.
size_t number_count(char command) {
  switch (command) {
    case 'M':
    case 'L': return 2;
    case 'Q': return 4;
    case 'C': return 6;
    default: return 0;
  }
}

std::string_view command_element(char command) {
  switch (command) {
    case 'M': return "moveTo";
    case 'L': return "lnTo";
    case 'Q': return "quadBezTo";
    case 'C': return "cubicBezTo";
    default: return "close";
  }
}

// The tokens are views into the path text, which must outlive them.
std::vector<std::string_view> tokens_of(std::string_view d) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < d.size()) {
    while (i < d.size() && std::isspace(static_cast<unsigned char>(d[i]))) ++i;
    size_t start = i;
    while (i < d.size() && !std::isspace(static_cast<unsigned char>(d[i]))) ++i;
    if (i > start) out.push_back(d.substr(start, i - start));
  }
  return out;
}

// A command letter may stand alone or touch its first number, so "M 0 0" and "M0 0" read the same.
// A number where a letter could stand repeats the last command: "M 0 0 L 50 100 30 40 Z" gives
// moveTo, two lnTo and close.
std::string path_commands(std::string_view a, std::string_view d) {
  std::vector<std::string_view> tokens = tokens_of(d);
  std::string out;
  char command = 0;
  size_t next = 0;
  while (next < tokens.size()) {
    std::string_view token = tokens[next++];
    std::vector<double> numbers;
    if (std::isalpha(static_cast<unsigned char>(token[0]))) {
      command = token[0];
      if (token.size() > 1) numbers.push_back(parse_number(token.substr(1)).value_or(0.0));
    } else {
      numbers.push_back(parse_number(token).value_or(0.0));
    }
    const size_t count = number_count(command);
    while (numbers.size() < count) {
      // A command short of numbers adds nothing, because its element is written after they are all
      // read. "M 0 0 L 50" therefore returns just the moveTo.
      if (next >= tokens.size()) return out;
      std::optional<double> n = parse_number(tokens[next++]);
      if (!n) return out;
      numbers.push_back(*n);
    }
    if (count == 0) {
      out += element(a, "close", "");
      continue;
    }
    std::vector<PathPoint> points;
    // Numbers pair up as x and y, so the six of a C become three points.
    for (size_t i = 0; i + 1 < count; i += 2) points.emplace_back(numbers[i], numbers[i + 1]);
    out += wrap(a, command_element(command), "", write_path_points(a, points));
  }
  return out;
}

}  // namespace

std::string write_line_end(std::string_view a, std::string_view name, const model::LineEnd& end) {
  return element(a, name,
                 " type=\"" + opc::escape_xml(end.kind) + "\" w=\"" + opc::escape_xml(end.width) + "\" len=\"" +
                     opc::escape_xml(end.length) + "\"");
}

namespace {

// The look's head and tail ends, in the order an outline holds them.
std::string line_ends(std::string_view a, const LineLook& look) {
  std::string out;
  if (look.head) out += write_line_end(a, "headEnd", *look.head);
  if (look.tail) out += write_line_end(a, "tailEnd", *look.tail);
  return out;
}

}  // namespace

std::string write_outline(const MarkupPrefixes& prefixes, const model::ShapeLine& line, const LineLook& look) {
  const std::string& a = prefixes.a;
  const MarkupPrefixes nested = nested_prefixes(prefixes);
  std::string fill;
  // A gradient paints the line whether or not the line has a colour of its
  // own; the colour only matters where no gradient is given.
  if (look.gradient) {
    fill = write_gradient_fill(nested, *look.gradient);
  } else if (!line.color) {
    fill = write_solid_fill(nested, std::nullopt);
  } else {
    fill = write_solid_fill(nested, line.color, look.theme, look.alpha.value_or(100));
  }
  // The order is fill, dash, then ends. A line join belongs between the last two, which is where
  // with_outline_extras puts it.
  return wrap(a, "ln", prefixes.pending_declarations + attr("w", line.width),
              fill + dash_element(a, line) + line_ends(a, look));
}

std::string write_line_ends_only(const MarkupPrefixes& prefixes, const LineLook& look) {
  // No ends means no element at all, as even an empty a:ln would be an outline of its own on the
  // shape.
  if (!look.head && !look.tail) return {};
  return wrap(prefixes.a, "ln", prefixes.pending_declarations, line_ends(prefixes.a, look));
}

std::optional<KeptChild> write_line_entry(const MarkupPrefixes& prefixes, const model::Box<model::ShapeLine>& line) {
  if (!line) return std::nullopt;
  const std::string& a = prefixes.a;
  // The colour is written fully opaque, since a text outline has no look to give an alpha. No
  // pending declarations are added either, so the prefix must already be declared where the entry
  // lands.
  std::string fill = line->color ? wrap(a, "solidFill", "", write_color(a, *line->color, 100)) : element(a, "noFill", "");
  if (line->dash != "solid") fill += dash_element(a, *line);
  return KeptChild{"ln", wrap(a, "ln", attr("w", line->width), fill)};
}

OutlineExtras outline_extras(opc::XmlNode ln, std::string_view a) {
  OutlineExtras out;
  if (!ln) return out;
  // An attribute the source lacks is not written, which leaves its default in force.
  for (std::string_view name : {"cap", "cmpd", "algn"}) {
    if (std::optional<std::string_view> value = ln.attribute(name)) {
      out.attributes += " " + std::string(name) + "=\"" + opc::escape_xml(*value) + "\"";
    }
  }
  // The first join found is taken and rewritten with the prefix `a`, whatever prefix the source
  // used. The limit is kept for miter alone, as the other joins have none.
  for (opc::XmlNode child : ln.element_children()) {
    if (child.namespace_uri() != opc::ns::kDrawingML) continue;
    const std::string_view local = child.local_name();
    if (local != "round" && local != "bevel" && local != "miter") continue;
    std::string limit;
    if (std::optional<std::string_view> lim = child.attribute("lim"); lim && local == "miter") {
      limit = " lim=\"" + opc::escape_xml(*lim) + "\"";
    }
    out.join = element(a, local, limit);
    break;
  }
  return out;
}

OutlineExtras outline_extras_of_markup(std::string_view markup, std::string_view a) {
  // The text between "<" and "ln" is the prefix with its colon: "<a:ln" gives "a:", declared below
  // as xmlns:a, and "<ln" gives an empty one, declared as the default namespace. Without the
  // wrapper's declaration the fragment's prefix would be unbound.
  const size_t name = markup.find("ln");
  if (!markup.starts_with('<') || name == std::string_view::npos) return {};
  const std::string_view prefix = markup.substr(1, name - 1);
  const std::string declared = prefix.empty() ? std::string(" xmlns") : " xmlns:" + std::string(prefix.substr(0, prefix.size() - 1));
  const std::string text = "<w" + declared + "=\"" + std::string(opc::ns::kDrawingML) + "\">" + std::string(markup) + "</w>";
  auto parsed = opc::parse_xml(text);
  if (!parsed.ok()) return {};
  // The result owns its strings, so it outlives the parsed document.
  return outline_extras(parsed.value().root_element().first_element_child(), a);
}

// Works by text search, so `a` must be the prefix the outline was written with. Without ends, the
// join goes before the last end tag, that of the outline itself.
std::string with_outline_extras(std::string written, const OutlineExtras& extras, std::string_view a) {
  if (!extras.join.empty()) {
    size_t at = written.find("<" + std::string(a) + "headEnd");
    if (at == std::string::npos) at = written.find("<" + std::string(a) + "tailEnd");
    if (at == std::string::npos) at = written.rfind("</");
    if (at != std::string::npos) written.insert(at, extras.join);
  }
  if (!extras.attributes.empty()) {
    // The first ">" ends the outline's start tag, also after a join was inserted, since that lies
    // further on. In a self-closing tag the attributes go before the slash. `<a:ln w="12700">`
    // with a round cap becomes `<a:ln w="12700" cap="rnd">`.
    size_t end = written.find('>');
    if (end != std::string::npos) {
      if (end > 0 && written[end - 1] == '/') --end;
      written.insert(end, extras.attributes);
    }
  }
  return written;
}

std::string write_effect_list(const MarkupPrefixes& prefixes, const std::optional<model::ShapeEffects>& effects) {
  if (!effects) return {};
  const std::string& a = prefixes.a;
  std::string children;
  // The schema fixes this sequence of effects, so a new one has to be added at its own place.
  if (effects->fillOverlay) children += overlay_markup(prefixes, *effects->fillOverlay);
  if (effects->glow) {
    children += wrap(a, "glow", attr("rad", effects->glow->radius),
                     write_color_with_alpha(a, effects->glow->color, effects->glow->alpha));
  }
  if (effects->shadow) children += shadow_markup(a, *effects->shadow);
  if (effects->reflection) children += reflection_markup(a, *effects->reflection);
  if (effects->softEdges) children += element(a, "softEdge", attr("rad", effects->softEdges->radius));
  // Effects that are present but hold nothing give an empty effectLst, which states that the shape
  // has no effects; absent effects return no markup and leave the style's in place.
  return wrap(a, "effectLst", prefixes.pending_declarations, children);
}

std::string write_geometry(const MarkupPrefixes& prefixes, std::string_view preset,
                           std::span<const model::ShapeAdjust> adjust, std::span<const model::ShapePath> paths) {
  const std::string& a = prefixes.a;
  // Custom geometry ignores the adjust values, and a preset ignores the paths.
  if (preset == "custGeom") return write_custom_geometry(a, paths);
  std::string guides = adjust.empty() ? element(a, "avLst", "") : wrap(a, "avLst", "", write_guides(a, adjust));
  return wrap(a, "prstGeom", " prst=\"" + opc::escape_xml(preset) + "\"", guides);
}

std::string write_geometry(const MarkupPrefixes& prefixes, const model::ShapeElement& shape) {
  return write_geometry(prefixes, shape.preset, shape.adjust, shape.paths);
}

std::string write_custom_geometry(std::string_view a, std::span<const model::ShapePath> paths) {
  std::string list;
  for (const model::ShapePath& path : paths) {
    std::string attributes = " w=\"100000\" h=\"100000\"";
    // Fill and stroke are on by default in the schema, so an attribute is needed just to turn one
    // off.
    if (!path.fill) attributes += " fill=\"none\"";
    if (!path.stroke) attributes += " stroke=\"0\"";
    list += wrap(a, "path", attributes, path_commands(a, path.d));
  }
  // The empty lists keep the schema's order, and the rect lets text use the whole shape through
  // the built-in guides l, t, r and b.
  return wrap(a, "custGeom", "",
              element(a, "avLst", "") + element(a, "gdLst", "") + element(a, "ahLst", "") + element(a, "cxnLst", "") +
                  element(a, "rect", " l=\"l\" t=\"t\" r=\"r\" b=\"b\"") + wrap(a, "pathLst", "", list));
}

}  // namespace slides::pptx::markup
