/*
 * Reads the format scheme of a theme part into the model's fill, line and effect styles and builds
 * the theme that holds them. The scheme's three lists are walked in document order, and each entry
 * goes to the reader for its kind; all three readers get their colours from read_style_color. A
 * colour that cannot be expressed comes back as nullopt, and the caller decides what that costs: a
 * fill becomes ThemeFillOther, a line has no colour, a glow or shadow is dropped. Nothing is kept
 * between calls.
 */
#include "pptx/read/theme_formats.h"

#include <memory>
#include <string>
#include <vector>

#include "catalogue/format_schemes.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/read/outline.h"
#include "pptx/read/part_access.h"
#include "pptx/read/shape_tree_services.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

// Integer attributes read as whole numbers; anything else is 0.
int64_t whole_or_zero(opc::XmlNode node, std::string_view name) { return opc::i64_attribute(node, name).value_or(0); }

// Changes ASCII letters only, whatever the locale, so that hex colours compare equal however they
// were written: "ff80c0" becomes "FF80C0".
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// All or nothing: one stop with an unreadable colour gives nullopt for the whole list, since a
// gradient short of a stop would look different. Positions go from thousandths of a percent to
// percent, so pos 35000 is 35.0.
std::optional<std::vector<model::ThemeStop>> read_theme_stops(opc::XmlNode gs_list) {
  std::vector<model::ThemeStop> stops;
  for (opc::XmlNode gs : gs_list.element_children()) {
    if (!gs.has_name(ns::kDrawingML, "gs")) continue;
    std::optional<model::StyleColor> color = read_style_color(gs);
    if (!color) return std::nullopt;
    stops.push_back(model::ThemeStop{static_cast<double>(whole_or_zero(gs, "pos")) / 1000.0,
                                     std::move(*color)});
  }
  return stops;
}

// The element's markup wrapped in an element that declares every namespace
// prefix in scope at it (the nearest declaration of each), so that it parses
// on its own as it did in its part.
std::string standalone_markup(const opc::XmlDocument& document, opc::XmlNode element) {
  std::string wrapper = "<w";
  // The scope is taken from the parent because the element's own declarations are already in its
  // copied text, where they override the wrapper's.
  for (const opc::XmlNamespaceDecl& decl : opc::declarations_in_scope(element.parent())) {
    wrapper += opc::declaration_text(decl);
  }
  wrapper += '>';
  wrapper += document.text().substr(element.start(), element.end() - element.start());
  wrapper += "</w>";
  return wrapper;
}

// The part's background fill style list, standalone; empty where it has none.
std::shared_ptr<const std::string> background_styles_markup(const opc::XmlDocument& document) {
  // Follows the fixed path from the root element, and the result always points to a string, so a
  // theme without the list differs from one with it by content, not by a null pointer.
  const opc::XmlNode list = opc::find_child(
      opc::find_child(opc::find_child(document.root_element(), ns::kDrawingML, "themeElements"), ns::kDrawingML,
                      "fmtScheme"),
      ns::kDrawingML, "bgFillStyleLst");
  return std::make_shared<const std::string>(list ? standalone_markup(document, list) : std::string());
}

}  // namespace

// Takes any element whose first child element is the colour, so gradient stops, glows and shadows
// come through here as well as solid fills.
std::optional<model::StyleColor> read_style_color(opc::XmlNode fill) {
  opc::XmlNode color = fill.first_element_child();
  if (!color || color.namespace_uri() != ns::kDrawingML) return std::nullopt;
  model::StyleColor out;
  std::string_view kind = color.local_name();
  if (kind == "srgbClr") {
    auto val = color.attribute("val");
    if (!val) return std::nullopt;
    out.color = "#" + upper(*val);
  } else if (kind == "sysClr") {
    // A system colour is fixed at the value saved with the file, not looked up on the running
    // machine.
    auto last = color.attribute("lastClr");
    if (!last) return std::nullopt;
    out.color = "#" + upper(*last);
  } else if (kind == "prstClr") {
    auto val = color.attribute("val");
    // A missing val equals neither name and so ends in nullopt too.
    if (val == "black") {
      out.color = "#000000";
    } else if (val == "white") {
      out.color = "#FFFFFF";
    } else {
      return std::nullopt;
    }
  } else if (kind == "schemeClr") {
    auto val = color.attribute("val");
    if (!val) return std::nullopt;
    // phClr stands for the colour of whatever uses the style, so the name is left unset here while
    // its transforms are still collected below.
    if (*val != "phClr") out.color = std::string(*val);
  } else {
    return std::nullopt;
  }
  // Transforms keep their document order and raw values, because applying lumMod before tint
  // differs from the reverse. Alpha is held apart as a whole percent, 37500 giving 37. A transform
  // that is not listed, or has no integer val, rejects the whole colour rather than giving a wrong
  // shade.
  for (opc::XmlNode transform : color.element_children()) {
    std::optional<int64_t> value = opc::i64_attribute(transform, "val");
    if (!value) return std::nullopt;
    std::string_view name = transform.local_name();
    if (name == "alpha") {
      out.alpha = *value / 1000;
    } else if (name == "tint" || name == "shade" || name == "satMod" || name == "lumMod" || name == "lumOff" ||
               name == "hueMod") {
      out.ops.push_back(model::StyleColorOp{std::string(name), *value});
    } else {
      return std::nullopt;
    }
  }
  return out;
}

model::ThemeFillStyle read_theme_fill_style(opc::XmlNode element) {
  if (!element || element.namespace_uri() != ns::kDrawingML) return model::ThemeFillOther{};
  std::string_view kind = element.local_name();
  if (kind == "noFill") return model::ThemeFillNone{};
  if (kind == "solidFill") {
    if (auto color = read_style_color(element)) return model::ThemeFillSolid{std::move(*color)};
    return model::ThemeFillOther{};
  }
  if (kind != "gradFill") return model::ThemeFillOther{};
  model::ThemeFillGradient gradient;
  std::optional<std::vector<model::ThemeStop>> stops;
  if (opc::XmlNode list = opc::find_child(element, ns::kDrawingML, "gsLst")) {
    stops = read_theme_stops(list);
  } else {
    // A gradient with no stop list stays a gradient with zero stops; only a stop that fails to
    // read turns it into ThemeFillOther.
    stops.emplace();
  }
  if (!stops) return model::ThemeFillOther{};
  gradient.stops = std::move(*stops);
  // A path takes precedence over a linear direction, so angle and scaled are read only when there
  // is no path.
  if (opc::XmlNode path = opc::find_child(element, ns::kDrawingML, "path")) {
    opc::XmlNode rect = opc::find_child(path, ns::kDrawingML, "fillToRect");
    auto edge = [&rect](std::string_view name) { return static_cast<double>(whole_or_zero(rect, name)) / 1000.0; };
    gradient.path = model::GradientPath{std::string(path.attribute("path").value_or("circle")), edge("l"), edge("t"),
                                        edge("r"), edge("b")};
  } else if (opc::XmlNode lin = opc::find_child(element, ns::kDrawingML, "lin")) {
    // Angles are stored in 60000ths of a degree: 5400000 gives 90.0.
    gradient.angle = static_cast<double>(whole_or_zero(lin, "ang")) / 60000.0;
    gradient.scaled = lin.attribute("scaled") == "1";
  }
  return gradient;
}

model::ThemeLineStyle read_theme_line_style(opc::XmlNode element) {
  model::ThemeLineStyle line;
  line.width = whole_or_zero(element, "w");
  std::string_view dash = opc::find_child(element, ns::kDrawingML, "prstDash").attribute("val").value_or("");
  // A missing dash, or one the model does not know, is drawn solid.
  line.dash = is_model_dash(dash) ? std::string(dash) : "solid";
  // Only a solid fill gives the line a colour; with any other fill it stays unset.
  if (opc::XmlNode solid = opc::find_child(element, ns::kDrawingML, "solidFill")) line.color = read_style_color(solid);
  return line;
}

model::ThemeEffectStyle read_theme_effect_style(opc::XmlNode element) {
  model::ThemeEffectStyle style;
  for (opc::XmlNode effect : opc::find_child(element, ns::kDrawingML, "effectLst").element_children()) {
    if (effect.namespace_uri() != ns::kDrawingML) continue;
    std::string_view name = effect.local_name();
    if (name == "glow") {
      // Cleared before reading, so the last glow decides even when its colour is unreadable.
      style.glow.reset();
      if (auto color = read_style_color(effect)) {
        style.glow = model::ThemeGlow{whole_or_zero(effect, "rad"), std::move(*color)};
      }
    } else if (name == "outerShdw" || name == "innerShdw") {
      // Outer and inner shadows share one slot, and the last in the list wins: an inner one
      // followed by an outer one leaves the outer.
      style.shadow.reset();
      if (auto color = read_style_color(effect)) {
        style.shadow = model::ThemeShadow{name == "outerShdw" ? "outer" : "inner",
                                          whole_or_zero(effect, "blurRad"),
                                          whole_or_zero(effect, "dist"),
                                          static_cast<double>(whole_or_zero(effect, "dir")) / 60000.0,
                                          std::move(*color)};
      }
    } else if (name == "reflection") {
      model::ShapeReflection reflection;
      reflection.alpha = whole_or_zero(effect, "stA") / 1000;
      // Without endPos the reflection covers the full 100 percent; endPos 90000 gives 90.
      reflection.size = effect.attribute("endPos") ? whole_or_zero(effect, "endPos") / 1000 : 100;
      reflection.blur = whole_or_zero(effect, "blurRad");
      reflection.distance = whole_or_zero(effect, "dist");
      style.reflection = reflection;
    } else if (name == "softEdge") {
      style.softEdges = model::ShapeSoftEdges{whole_or_zero(effect, "rad")};
    }
  }
  return style;
}

std::optional<model::ThemeFormats> read_theme_formats(const opc::XmlDocument& document) {
  opc::XmlNode scheme;
  // Searches at any depth and stops at the first match, so the scheme need not sit at a fixed
  // place under the root.
  for (opc::XmlNode node : document.root().descendants()) {
    if (node.is_element() && node.has_name(ns::kDrawingML, "fmtScheme")) {
      scheme = node;
      break;
    }
  }
  if (!scheme) return std::nullopt;
  model::ThemeFormats formats;
  // Every child adds exactly one entry, unsupported fills included, because shapes refer to these
  // styles by their position in the list.
  for (opc::XmlNode fill : opc::find_child(scheme, ns::kDrawingML, "fillStyleLst").element_children()) {
    formats.fills.push_back(read_theme_fill_style(fill));
  }
  for (opc::XmlNode line : opc::find_child(scheme, ns::kDrawingML, "lnStyleLst").element_children()) {
    formats.lines.push_back(read_theme_line_style(line));
  }
  for (opc::XmlNode effect : opc::find_child(scheme, ns::kDrawingML, "effectStyleLst").element_children()) {
    formats.effects.push_back(read_theme_effect_style(effect));
  }
  return formats;
}

model::Theme theme_from_parsed(std::string_view part_name, const drawingml::ParsedTheme& parsed,
                               const opc::XmlDocument& document) {
  model::Theme theme;
  theme.id = part_base_name(part_name);
  theme.name = parsed.name;
  theme.colors = parsed.colors;
  theme.fonts = parsed.fonts;
  theme.colorsId = theme.id;
  theme.fontsId = theme.id;
  theme.variant = 1;
  theme.provenance->backgroundStyles = background_styles_markup(document);
  // A scheme equal to the built-in one of the design the part is named after
  // is not stored: the design gives it back.
  std::optional<model::ThemeFormats> formats = read_theme_formats(document);
  std::optional<model::ThemeFormats> builtin = catalogue::builtin_theme_formats(theme.id, 1);
  // Unset formats therefore mean either that the part has no scheme or that it matches the
  // built-in one. The comparison has to come before the move, which empties the local value.
  if (formats && !(builtin && *builtin == *formats)) theme.formats = std::move(formats);
  return theme;
}

}  // namespace slides::pptx
