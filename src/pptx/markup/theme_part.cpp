/*
 * Turns a theme of the model into the XML text of a theme part, and offers the pieces (colour
 * scheme, font collections, fill, line and effect styles) as functions of their own. Data flows
 * from the theme through these pieces into write_theme_part, which sets them in the order the
 * schema demands. The colours of fills, lines and effects go through style_color_xml, which
 * decides between a placeholder, an RGB and a scheme colour. Background fills differ: they are
 * copied from the text kept at the read where that can stand alone, and replaced by plain fills
 * where it cannot.
 */
#include "pptx/markup/theme_part.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "base/format.h"
#include "catalogue/format_schemes.h"
#include "catalogue/theme_catalogue.h"
#include "opc/xml.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_parts.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

namespace {

// The colour scheme's children are a sequence in the schema, so this order is part of the format.
constexpr std::string_view kSlots[] = {"dk1",     "lt1",     "dk2",     "lt2",     "accent1", "accent2",
                                       "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};

constexpr std::string_view kPlaceholderFill = "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
constexpr std::string_view kDefaultLine = "<a:ln w=\"6350\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>";
constexpr std::string_view kEmptyEffect = "<a:effectStyle><a:effectLst/></a:effectStyle>";

// The schema asks for at least three entries in each style list of a format scheme, hence three
// copies of a default.
std::string times3(std::string_view text) { return fill("{}{}{}", text, text, text); }

std::string gradient_xml(const model::ThemeFillGradient& gradient) {
  const std::string stops = gradient_stops_markup(gradient.stops, style_color_xml);
  std::string shade;
  // A gradient is either a path or a line, never both. Percentages become thousandths and degrees
  // 60000ths: an inset of 50 is written as 50000, an angle of 90 as 5400000.
  if (gradient.path) {
    const model::GradientPath& path = *gradient.path;
    shade = fill("<a:path path=\"{}\"><a:fillToRect l=\"{}\" t=\"{}\" r=\"{}\" b=\"{}\"/></a:path>",
                 opc::escape_xml(path.kind), nearest(path.left * 1000.0), nearest(path.top * 1000.0),
                 nearest(path.right * 1000.0), nearest(path.bottom * 1000.0));
  } else {
    shade = fill("<a:lin ang=\"{}\" scaled=\"{}\"/>", nearest(gradient.angle * 60000.0), gradient.scaled ? 1 : 0);
  }
  return fill("<a:gradFill rotWithShape=\"1\"><a:gsLst>{}</a:gsLst>{}</a:gradFill>", stops, shade);
}

}  // namespace

// A scheme id the catalogue does not know falls back to the theme's own name. The names come back
// unescaped; whoever writes them into markup escapes them.
SchemeNames scheme_display_names(const model::Theme& theme) {
  const catalogue::ColorScheme* colors = catalogue::color_scheme_by_id(theme.colorsId);
  const catalogue::FontScheme* fonts = catalogue::font_scheme_by_id(theme.fontsId);
  return {colors != nullptr ? std::string(colors->name) : theme.name,
          fonts != nullptr ? std::string(fonts->name) : theme.name};
}

std::string script_fonts_markup(const std::vector<model::ScriptFont>& fonts, std::string_view prefix) {
  std::string out;
  for (const model::ScriptFont& font : fonts) {
    out += fill("<{}font script=\"{}\" typeface=\"{}\"/>", prefix, opc::escape_xml(font.script),
                opc::escape_xml(font.typeface));
  }
  return out;
}

// The caller supplies how a colour is written, so the same stop handling serves other colour
// markup; gradient_xml passes style_color_xml.
std::string gradient_stops_markup(const std::vector<model::ThemeStop>& stops, const StyleColorMarkup& color) {
  std::vector<std::pair<std::string, double>> written;
  written.reserve(stops.size());
  for (const model::ThemeStop& stop : stops) written.emplace_back(color(stop.color), stop.position);
  std::string out;
  append_gradient_stops(written, out);
  return out;
}

std::string theme_color_scheme_markup(const model::ThemeColors& colors) {
  std::string out;
  append_theme_color_slots(kSlots, colors, out);
  return out;
}

FontCollectionTexts font_collection_texts(std::string_view prefix, const model::ScriptFonts& fonts) {
  // A missing East Asian or complex script font is still written, with an empty typeface, because
  // the schema requires both elements.
  return {fill("<{}ea typeface=\"{}\"/>", prefix, opc::escape_xml(fonts.eastAsian.value_or(""))),
          fill("<{}cs typeface=\"{}\"/>", prefix, opc::escape_xml(fonts.complex.value_or(""))),
          script_fonts_markup(fonts.scripts, prefix)};
}

FormatTexts theme_format_texts(const std::optional<model::ThemeFormats>& formats) {
  // Without formats each list gets three plain defaults. With formats the lists are written just
  // as long as they are, with no padding up to three.
  if (!formats) return {times3(kPlaceholderFill), times3(kDefaultLine), times3(kEmptyEffect)};
  FormatTexts out;
  for (const model::ThemeFillStyle& item : formats->fills) out.fills += fill_style_xml(item);
  for (const model::ThemeLineStyle& item : formats->lines) out.lines += line_style_xml(item);
  for (const model::ThemeEffectStyle& item : formats->effects) out.effects += effect_style_xml(item);
  return out;
}

bool format_scheme_described(const std::optional<model::ThemeFormats>& formats) {
  // A fill of the "other" kind is one fill_style_xml can only replace with the plain placeholder
  // fill, so a single one makes the answer false. Lines and effects are not looked at.
  return !formats || std::none_of(formats->fills.begin(), formats->fills.end(), [](const model::ThemeFillStyle& fill) {
    return std::holds_alternative<model::ThemeFillOther>(fill);
  });
}

std::string style_color_xml(const model::StyleColor& color) {
  std::string modifiers;
  // Colour modifiers apply in document order, so the operations must keep their sequence; alpha
  // follows them.
  for (const model::StyleColorOp& op : color.ops) {
    modifiers += fill("<a:{} val=\"{}\"/>", opc::escape_xml(op.op), op.value);
  }
  if (color.alpha) modifiers += fill("<a:alpha val=\"{}\"/>", scaled(*color.alpha, 1000));
  // No colour means phClr, the colour of whatever refers to the style. A leading '#' marks an RGB
  // value, and other text is taken as a scheme slot such as accent1.
  if (!color.color) return fill("<a:schemeClr val=\"phClr\">{}</a:schemeClr>", modifiers);
  if (color.color->starts_with('#')) {
    return fill("<a:srgbClr val=\"{}\">{}</a:srgbClr>", srgb_value(*color.color), modifiers);
  }
  return fill("<a:schemeClr val=\"{}\">{}</a:schemeClr>", opc::escape_xml(*color.color), modifiers);
}

std::string fill_style_xml(const model::ThemeFillStyle& style) {
  if (const auto* solid = std::get_if<model::ThemeFillSolid>(&style)) {
    return fill("<a:solidFill>{}</a:solidFill>", style_color_xml(solid->color));
  }
  if (const auto* gradient = std::get_if<model::ThemeFillGradient>(&style)) return gradient_xml(*gradient);
  if (std::holds_alternative<model::ThemeFillNone>(style)) return "<a:noFill/>";
  return std::string(kPlaceholderFill);
}

std::string line_style_xml(const model::ThemeLineStyle& line) {
  // A line without colour becomes an explicit noFill but keeps its width and dash.
  const std::string line_fill =
      line.color ? fill("<a:solidFill>{}</a:solidFill>", style_color_xml(*line.color)) : std::string("<a:noFill/>");
  return fill("<a:ln w=\"{}\">{}<a:prstDash val=\"{}\"/></a:ln>", line.width, line_fill, opc::escape_xml(line.dash));
}

std::string effect_style_xml(const model::ThemeEffectStyle& effect) {
  // The effects are appended in the schema's order: glow, shadow, reflection, soft edge. With none
  // set, the result equals kEmptyEffect.
  std::string inner;
  if (effect.glow) {
    inner += fill("<a:glow rad=\"{}\">{}</a:glow>", effect.glow->radius, style_color_xml(effect.glow->color));
  }
  if (effect.shadow) {
    const model::ThemeShadow& shadow = *effect.shadow;
    const std::string_view name = shadow.kind == "inner" ? "innerShdw" : "outerShdw";
    inner += fill("<a:{} blurRad=\"{}\" dist=\"{}\" dir=\"{}\" rotWithShape=\"0\">{}</a:{}>", name, shadow.blur,
                  shadow.distance, nearest(shadow.direction * 60000.0), style_color_xml(shadow.color), name);
  }
  if (effect.reflection) {
    const model::ShapeReflection& reflection = *effect.reflection;
    // The fixed attributes shape the mirror image: dir 5400000 is 90 degrees, straight down, and
    // sy -100000 flips the shape at full height.
    inner += fill(
        "<a:reflection blurRad=\"{}\" stA=\"{}\" endPos=\"{}\" dist=\"{}\" dir=\"5400000\" sy=\"-100000\" "
        "algn=\"bl\" rotWithShape=\"0\"/>",
        reflection.blur, scaled(reflection.alpha, 1000), scaled(reflection.size, 1000),
        reflection.distance);
  }
  if (effect.softEdges) inner += fill("<a:softEdge rad=\"{}\"/>", effect.softEdges->radius);
  return fill("<a:effectStyle><a:effectLst>{}</a:effectLst></a:effectStyle>", inner);
}

std::string font_collection_xml(std::string_view element, std::string_view latin, const model::ScriptFonts& fonts) {
  const FontCollectionTexts texts = font_collection_texts("a:", fonts);
  // The schema wants latin, ea and cs first, then the fonts by script.
  return fill("<a:{}><a:latin typeface=\"{}\"/>{}{}{}</a:{}>", element, opc::escape_xml(latin), texts.east_asian,
              texts.complex, texts.scripts, element);
}

namespace {

// The theme's background fill style list: the list of the part it was read
// from, with the namespaces it uses declared on it, so that the part written
// draws its references from 1001 on as the session does; three plain fills
// in the reference's colour for a theme no part gave, or whose list shows a
// picture.
std::string background_styles_xml(const model::Theme& theme) {
  const std::shared_ptr<const std::string>& kept = std::as_const(theme.provenance)->backgroundStyles;
  if (!kept) return fill("<a:bgFillStyleLst>{}</a:bgFillStyleLst>", times3(kPlaceholderFill));
  // Null and empty differ: null means no list was kept and gives the defaults, while empty text
  // gives an empty list.
  if (kept->empty()) return "<a:bgFillStyleLst/>";
  auto document = opc::parse_xml(*kept);
  // The kept text is a root element that carries namespace declarations around the list, its first
  // child. Text that fails to parse leaves a null node and ends in the defaults below.
  const opc::XmlNode list = document.ok() ? document.value().root_element().first_element_child() : opc::XmlNode();
  // A picture is bound through the relationships of the part read, which
  // the part written does not have.
  const auto binds = [](opc::XmlNode node) {
    return node.is_element() && std::any_of(node.attributes().begin(), node.attributes().end(),
                                            [](const opc::XmlAttribute& a) { return a.namespace_uri == uri::kRelationships; });
  };
  if (!list || std::any_of(list.descendants().begin(), list.descendants().end(), binds)) {
    return fill("<a:bgFillStyleLst>{}</a:bgFillStyleLst>", times3(kPlaceholderFill));
  }
  std::string declarations;
  const auto own = list.namespace_declarations();
  for (const opc::XmlNamespaceDecl& decl : document.value().root_element().namespace_declarations()) {
    // A prefix the list declares itself wins over the root's; writing it twice would repeat an
    // attribute, which is not well-formed XML.
    const bool declared_in_list = std::any_of(own.begin(), own.end(), [&](const opc::XmlNamespaceDecl& d) {
      return d.prefix == decl.prefix;
    });
    if (!declared_in_list) declarations += opc::declaration_text(decl);
  }
  std::string out(kept->substr(list.start(), list.end() - list.start()));
  // The offset skips the opening bracket and the tag name: a:bgFillStyleLst has 16 characters, so
  // declarations go in at 17, ahead of any attributes. Each declaration must bring its own leading
  // space.
  out.insert(1 + list.qualified_name().size(), declarations);
  return out;
}

}  // namespace

std::string write_theme_part(const model::Theme& theme) {
  const SchemeNames names = scheme_display_names(theme);
  const FormatTexts formats = theme_format_texts(catalogue::master_format_scheme(theme));
  // Escaped once here and used twice, for the theme and its format scheme; the scheme names are
  // still raw and are escaped in the call.
  const std::string name = opc::escape_xml(theme.name);
  return fill(
      "{}<a:theme xmlns:a=\"{}\" name=\"{}\"><a:themeElements><a:clrScheme name=\"{}\">{}</a:clrScheme>"
      "<a:fontScheme name=\"{}\">{}{}</a:fontScheme><a:fmtScheme name=\"{}\"><a:fillStyleLst>{}</a:fillStyleLst>"
      "<a:lnStyleLst>{}</a:lnStyleLst><a:effectStyleLst>{}</a:effectStyleLst>{}"
      "</a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>",
      kXmlDeclaration, uri::kDrawingML, name, opc::escape_xml(names.colors), theme_color_scheme_markup(theme.colors),
      opc::escape_xml(names.fonts), font_collection_xml("majorFont", theme.fonts.major, theme.fonts.majorScripts),
      font_collection_xml("minorFont", theme.fonts.minor, theme.fonts.minorScripts), name, formats.fills,
      formats.lines, formats.effects, background_styles_xml(theme));
}

}  // namespace slides::pptx::markup
