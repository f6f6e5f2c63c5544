/*
 * Turns the model's theme formats into the parsed form the reader resolves against, and uses it to
 * work out what a shape's style references give under any theme. On reading, theme_look_sources
 * records which looks came through a reference. On a theme change, styled_looks resolves that
 * record once under the old theme and once under the new one, and restyle_element swaps in the new
 * value where the element still holds the old. The read contexts built here only borrow the theme
 * and the colour map, so both must outlive the call that uses them.
 */
#include "pptx/read/style_sources.h"

#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "catalogue/format_schemes.h"
#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "opc/xml_lookup.h"
#include "pptx/read/effects.h"
#include "pptx/read/outline.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_fill.h"
#include "pptx/read/table_styles.h"

namespace slides::pptx {

namespace {

// This name and an unset model colour stand for each other: drawing_color writes it for a colour
// without a base, and model_style_reference turns it back into an unset one.
constexpr std::string_view kPlaceholderColor = "phClr";
// The line written for a theme without format scheme: 6350 EMU, placeholder colour.
constexpr int64_t kSchemelessLineWidth = 6350;
// How many entries the fill, line and background lists get without a scheme, so references with
// index 1 to 3 still find one.
constexpr size_t kSchemelessEntries = 3;

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A format record's colour as the colour element written for it: its
// modifiers, then its alpha.
drawingml::Color drawing_color(const model::StyleColor& color) {
  drawingml::Color out;
  // No base means the colour of the reference. A leading '#' means a literal colour, so "#1a2b3c"
  // is written as "#1A2B3C". Other text is taken as a scheme slot name and keeps its case.
  if (!color.color) {
    out.base = drawingml::SchemeBase{std::string(kPlaceholderColor)};
  } else if (color.color->starts_with('#')) {
    out.base = drawingml::RgbBase{upper(*color.color)};
  } else {
    out.base = drawingml::SchemeBase{*color.color};
  }
  // Modifiers apply one after another, so they keep the order of the record.
  for (const model::StyleColorOp& op : color.ops) out.modifiers.push_back(drawingml::ColorModifier{op.op, op.value});
  // The record holds alpha in percent and the element in thousandths of a percent: 40 becomes
  // 40000.
  if (color.alpha) out.modifiers.push_back(drawingml::ColorModifier{"alpha", *color.alpha * 1000});
  return out;
}

drawingml::DrawingFill placeholder_fill() {
  return drawingml::SolidFill{drawingml::scheme_color(kPlaceholderColor)};
}

// Percent to thousandths of a percent, rounded to a whole number: 12.5 gives 12500.
int64_t thousandths(double value) { return opc::round_saturating(value * 1000.0); }

drawingml::GradFill drawing_gradient(const model::ThemeFillGradient& gradient) {
  drawingml::GradFill out;
  for (const model::ThemeStop& stop : gradient.stops) {
    out.stops.push_back(drawingml::GradStop{thousandths(stop.position), drawing_color(stop.color)});
  }
  // A gradient has either a path with its rectangle or an angle with its scaled flag. The side not
  // taken keeps its defaults.
  if (gradient.path) {
    const model::GradientPath& path = *gradient.path;
    out.path = drawingml::GradPath{path.kind, thousandths(path.left), thousandths(path.top), thousandths(path.right),
                                   thousandths(path.bottom)};
  } else {
    // Degrees to 60000ths of a degree: 90 gives 5400000.
    out.angle = opc::round_saturating(gradient.angle * 60000.0);
    out.scaled = gradient.scaled;
  }
  return out;
}

// Adds one entry to the plain list and one to the gradient list, so that a reference's index means
// the same style in both. A kind not tested for below keeps the placeholder fill it starts with.
void add_fill_style(drawingml::ParsedTheme& theme, const model::ThemeFillStyle& style) {
  std::optional<drawingml::GradFill> gradient;
  drawingml::DrawingFill fill = placeholder_fill();
  if (const auto* solid = std::get_if<model::ThemeFillSolid>(&style)) {
    fill = drawingml::SolidFill{drawing_color(solid->color)};
  } else if (const auto* grad = std::get_if<model::ThemeFillGradient>(&style)) {
    // The plain list cannot hold a gradient, so it gets a marker and the real gradient goes into
    // the parallel list. With no stops the parallel entry stays empty and only the marker is left.
    fill = drawingml::UnsupportedFill{"gradFill"};
    if (!grad->stops.empty()) gradient = drawing_gradient(*grad);
  } else if (std::holds_alternative<model::ThemeFillNone>(style)) {
    fill = drawingml::NoFill{};
  }
  theme.fill_styles.push_back(std::move(fill));
  theme.fill_gradients.push_back(std::move(gradient));
}

// The theme's background fill styles, read from the list its part holds as
// the package reader reads them; a theme no part gave has those a new theme
// part lists: three plain fills in the reference's colour.
void add_background_styles(drawingml::ParsedTheme& out, const model::Theme& theme) {
  const std::shared_ptr<const std::string>& markup = std::as_const(theme.provenance)->backgroundStyles;
  // Null means no part gave a list, and three entries are made up. Text that is there but empty or
  // does not parse leaves the lists without entries, so an index finds nothing.
  if (!markup) {
    for (size_t i = 0; i < kSchemelessEntries; ++i) {
      out.background_fill_styles.push_back(placeholder_fill());
      // The gradient and picture lists get an empty entry for each fill, which keeps all three in
      // step by index.
      out.background_fill_gradients.emplace_back();
      out.background_fill_pictures.emplace_back();
    }
    return;
  }
  if (markup->empty()) return;
  auto document = opc::parse_xml(*markup);
  if (!document.ok()) return;
  // The list is the first child of the root, not the root itself, so the stored markup must have
  // an element around it.
  drawingml::read_background_fill_styles(document.value().root_element().first_element_child(), out);
}

drawingml::LineProps line_props(const model::ThemeLineStyle& line) {
  drawingml::LineProps out;
  out.width = line.width;
  // A colour without a base still counts as a colour here and draws in the reference's colour.
  // Only a style with no colour record at all becomes a line without fill.
  if (line.color) {
    out.fill = drawingml::SolidFill{drawing_color(*line.color)};
  } else {
    out.fill = drawingml::NoFill{};
  }
  out.dash = line.dash;
  return out;
}

// Sets either the gradient or the plain fill with its theme link, never both. The gradient is
// tried first, since for a gradient style the plain list holds only a marker.
void styled_fill(const ReadContext& context, const model::StyleReference& source, StyledLooks& out) {
  const drawingml::StyleRef reference = drawing_style_ref(source);
  // Notes from this pass are dropped when the function returns.
  LoadNotes notes;
  if (auto gradient = drawingml::theme_fill_for_ref(*context.theme, reference)) {
    out.gradient = resolve_gradient(context, *gradient, "fill", "", notes);
  }
  if (out.gradient) return;
  auto resolved = drawingml::resolve_fill(*context.theme, std::nullopt, reference, *context.color_map,
                                          context.keep_slots);
  // If the fill does not resolve, out.fill stays empty and the link below is asked for with no
  // colour.
  if (resolved.ok()) out.fill = std::move(resolved).value();
  out.fillTheme = theme_color_of(context, reference.color, out.fill);
}

// Fills in only the parts of the outline that the record says came through the reference. The
// others keep their defaults, and restyle_line_and_effects tests the same flags before it reads
// them.
void styled_line(const ReadContext& context, const model::ThemeLookSources& sources, StyledLooks& out) {
  const drawingml::StyleRef reference = drawing_style_ref(*sources.line);
  auto resolved = drawingml::resolve_line(*context.theme, reference, *context.color_map, context.keep_slots);
  // A line that fails to resolve leaves hasLine false, the same as a style that draws none.
  if (!resolved.ok()) return;
  const std::optional<drawingml::ResolvedLineStyle>& line = resolved.value();
  out.hasLine = line.has_value();
  if (!line) return;
  if (sources.lineColor) {
    out.lineColor = line->color;
    out.lineTheme = theme_color_of(context, reference.color, out.lineColor);
  }
  // A missing, zero or negative width becomes the default, so a line that is drawn has a width
  // above zero.
  if (sources.lineWidth) out.lineWidth = line->width && *line->width > 0 ? *line->width : kDefaultLineWidth;
  if (sources.lineDash) out.lineDash = line->dash.value_or("solid");
}

int64_t whole_degrees(double degrees) {
  // Rounds to 60000ths of a degree first and to whole degrees after, as a value does that is
  // written to markup and read back. 359.6 becomes 21576000, then 360, and the remainder makes it
  // 0.
  return opc::round_saturating(static_cast<double>(opc::round_saturating(degrees * 60000.0)) / 60000.0) % 360;
}

// The outline's theme link, where the element keeps one beside its colour (a
// picture keeps none: its outline follows through the reference alone).
template <class E>
void set_line_theme(E& element, const std::optional<model::ThemeColorRef>& link) {
  // For an element type without the member the assignment is not compiled at all, which lets
  // pictures share the outline code.
  if constexpr (requires { element.lineTheme; }) element.lineTheme = link;
}

// The effects and outline taken through the references, where they are still
// what `previous` gives.
template <class E>
void restyle_line_and_effects(E& element, const StyledLooks& previous, const StyledLooks& next) {
  // The element is not const here, so as_const picks the read-only access to its provenance.
  const model::ThemeLookSources& sources = std::as_const(element.provenance)->themeLooks;
  // Effects are compared and replaced as a whole: a change to the glow alone keeps the old shadow
  // too.
  if (sources.effects && element.effects == previous.effects) element.effects = next.effects;
  if (!sources.line) return;
  if (element.lineGradient) {
    // A gradient the outline states is its own; the width and dash the
    // reference gives it follow the reference.
    if (element.line && previous.hasLine && next.hasLine) {
      model::ShapeLine& line = *element.line;
      if (sources.lineWidth && line.width == previous.lineWidth) line.width = next.lineWidth;
      if (sources.lineDash && line.dash == previous.lineDash) line.dash = next.lineDash;
    }
    return;
  }
  if (!previous.hasLine) {
    // A reference whose line the old theme drew as none draws the new
    // theme's line where it gives its colour and width (a dash nothing
    // states is solid).
    if (!element.line && next.hasLine && sources.lineColor && sources.lineWidth) {
      element.line = model::ShapeLine{next.lineColor, next.lineWidth, sources.lineDash ? next.lineDash : "solid"};
      set_line_theme(element, next.lineTheme);
    }
    return;
  }
  // An outline removed since the read stays removed, although the new theme would draw one.
  if (!element.line) return;
  model::ShapeLine& line = *element.line;
  if (!next.hasLine) {
    // The outline goes only if its colour came through the reference and is unchanged. With a
    // colour of its own it stays, along with its present width and dash.
    if (sources.lineColor && line.color == previous.lineColor) {
      element.line.reset();
      set_line_theme(element, std::nullopt);
      element.lineAlpha.reset();
    }
    return;
  }
  if (sources.lineColor && line.color == previous.lineColor) {
    line.color = next.lineColor;
    set_line_theme(element, next.lineTheme);
    // An alpha has no meaning without a colour to apply to.
    if (!line.color) element.lineAlpha.reset();
  }
  // Width and dash are tested apart from the colour, so an edit to one does not hold back the
  // others. With a previous width of 6350, an outline set to 12700 keeps 12700 and still takes the
  // new colour.
  if (sources.lineWidth && line.width == previous.lineWidth) line.width = next.lineWidth;
  if (sources.lineDash && line.dash == previous.lineDash) line.dash = next.lineDash;
}

template <class E>
void restyle(E& element, const StyledLooks& previous, const StyledLooks& next) {
  const model::ThemeLookSources& sources = std::as_const(element.provenance)->themeLooks;
  // Fill and gradient are tested together because one replaces the other: a plain colour set over
  // a theme gradient must not be undone. A picture fill also blocks the change.
  if (sources.fill && element.fill == previous.fill && element.gradient == previous.gradient && !element.pictureFill) {
    element.fill = next.fill;
    element.gradient = next.gradient;
    element.fillTheme = next.fillTheme;
    // The new look may be a gradient or nothing, and then the alpha of the old plain colour must
    // go.
    if (!element.fill) element.fillAlpha.reset();
  }
  restyle_line_and_effects(element, previous, next);
}

}  // namespace

drawingml::ColorMap color_map_of(const model::ColorMapping& mapping) {
  drawingml::ColorMap map = drawingml::default_color_map();
  map["bg1"] = mapping.bg1;
  map["tx1"] = mapping.tx1;
  map["bg2"] = mapping.bg2;
  map["tx2"] = mapping.tx2;
  return map;
}

// The parsed form of the theme with the given format scheme.
drawingml::ParsedTheme parsed_theme_with(const model::Theme& theme, const std::optional<model::ThemeFormats>& formats);

std::optional<model::StyleReference> model_style_reference(const drawingml::StyleRef& reference) {
  model::StyleReference out{reference.idx, std::nullopt};
  // A reference without a colour is kept with its index alone.
  if (!reference.color) return out;
  model::StyleColor color;
  if (const drawingml::RgbBase* rgb = reference.color->rgb()) {
    color.color = rgb->text;
  } else if (const drawingml::SchemeBase* scheme = reference.color->scheme()) {
    // For the placeholder the base stays unset, but the modifiers below are still recorded.
    if (scheme->name != kPlaceholderColor) color.color = scheme->name;
  } else {
    // A base of any other kind gives up the whole reference, so the look counts as not taken from
    // the theme and a theme change leaves it alone.
    return std::nullopt;
  }
  for (const drawingml::ColorModifier& modifier : reference.color->modifiers) {
    // An alpha modifier goes into this list too, not into the separate alpha field, so
    // drawing_color writes it back at the same place in the order.
    color.ops.push_back(model::StyleColorOp{modifier.name, modifier.val});
  }
  out.color = std::move(color);
  return out;
}

drawingml::StyleRef drawing_style_ref(const model::StyleReference& reference) {
  drawingml::StyleRef out;
  out.idx = reference.idx;
  if (reference.color) out.color = drawing_color(*reference.color);
  return out;
}

std::optional<model::ShapeEffects> styled_effects(const ReadContext& context, const std::vector<model::ThemeEffectStyle>& styles,
                                                  const model::StyleReference& source) {
  // Indexes count from 1: index 1 is styles[0]. Zero, negative and too large indexes give no
  // effects.
  if (source.idx < 1 || static_cast<uint64_t>(source.idx) > styles.size()) return std::nullopt;
  const model::ThemeEffectStyle& style = styles[static_cast<size_t>(source.idx - 1)];
  // The reference's colour is handed to each colour lookup below, next to the effect style's own
  // colour.
  const std::optional<drawingml::Color> reference = drawing_style_ref(source).color;
  model::ShapeEffects out;
  if (style.glow) {
    // An effect whose colour does not resolve is left out, and the remaining effects are still
    // read.
    if (auto color = resolve_effect_color(context, drawing_color(style.glow->color), reference)) {
      out.glow = model::ShapeGlow{std::move(color->color), color->alpha, style.glow->radius};
    }
  }
  if (style.shadow) {
    if (auto color = resolve_effect_color(context, drawing_color(style.shadow->color), reference)) {
      model::ShapeShadow shadow;
      // Any kind other than "inner" is taken as an outer shadow.
      shadow.kind = style.shadow->kind == "inner" ? model::ShadowKind::Inner : model::ShadowKind::Outer;
      shadow.color = std::move(color->color);
      shadow.alpha = color->alpha;
      shadow.blur = style.shadow->blur;
      shadow.distance = style.shadow->distance;
      shadow.direction = whole_degrees(style.shadow->direction);
      out.shadow = std::move(shadow);
    }
  }
  if (style.reflection) {
    // The styles are const and serve many references, so the direction is dropped from a copy.
    model::ShapeReflection reflection = *style.reflection;
    reflection.direction.reset();
    out.reflection = reflection;
  }
  out.softEdges = style.softEdges;
  // Returning none rather than an empty record lets it compare equal to an element that has no
  // effects.
  if (!out.shadow && !out.reflection && !out.glow && !out.softEdges) return std::nullopt;
  return out;
}

model::ThemeLookSources theme_look_sources(const ShapeFillReading* fill, const OutlineReading& outline,
                                           const std::optional<drawingml::StyleRef>& effects) {
  model::ThemeLookSources out;
  if (fill != nullptr && fill->source) out.fill = model_style_reference(*fill->source);
  // A reference that draws no line under the theme read is kept where the
  // outline states none of its own (read_outline gives it then).
  if (outline.source && (outline.line || outline.color_from_source)) {
    out.line = model_style_reference(*outline.source);
    // Each flag also needs out.line: if the model cannot keep the reference, all three are false
    // and the outline counts as the element's own.
    out.lineColor = out.line && outline.color_from_source;
    out.lineWidth = out.line && outline.width_from_source;
    out.lineDash = out.line && outline.dash_from_source;
  }
  if (effects) out.effects = model_style_reference(*effects);
  return out;
}

void record_own_theme_colors(const ReadContext& context, opc::XmlNode sp_pr, opc::XmlNode style,
                             const std::optional<std::string>& fill, const std::optional<std::string>& line,
                             bool linked_fill, bool linked_line, model::ThemeLookSources& sources) {
  const drawingml::ParsedTheme& theme = context_theme(context);
  // Cleared first, so that a link from an earlier call does not survive when a condition below
  // fails.
  sources.ownFill.reset();
  sources.ownLine.reset();
  // A colour that is not there has no link: the markup is not read again for it.
  if (fill && !linked_fill && !sources.fill) {
    sources.ownFill = own_theme_color(context, effective_fill_color(theme, sp_pr, style), fill);
  }
  // This tests lineColor and not line: an outline may take only its width or dash through the
  // reference and still have a colour of its own to link.
  if (line && !linked_line && !sources.lineColor) {
    sources.ownLine = own_theme_color(context, effective_line_color(theme, sp_pr, style), line);
  }
}

drawingml::ParsedTheme parsed_theme_of(const model::Theme& theme) {
  return parsed_theme_with(theme, catalogue::master_format_scheme(theme));
}

// Takes the format scheme as an argument so that style_theme_of can look it up once and use it for
// the effects as well.
drawingml::ParsedTheme parsed_theme_with(const model::Theme& theme, const std::optional<model::ThemeFormats>& formats) {
  drawingml::ParsedTheme out;
  out.name = theme.name;
  out.colors = theme.colors;
  out.fonts = theme.fonts;
  add_background_styles(out, theme);
  if (!formats) {
    const model::ThemeLineStyle line{kSchemelessLineWidth, "", model::StyleColor{}};
    for (size_t i = 0; i < kSchemelessEntries; ++i) {
      // This kind is none of those add_fill_style tests for, so it adds the plain placeholder
      // fill.
      add_fill_style(out, model::ThemeFillOther{});
      drawingml::LineProps props = line_props(line);
      // line_props copies the empty dash as a value. Resetting it makes the entry state no dash,
      // and styled_line then reads it as solid.
      props.dash.reset();
      out.line_styles.push_back(std::move(props));
    }
    return out;
  }
  for (const model::ThemeFillStyle& fill : formats->fills) add_fill_style(out, fill);
  for (const model::ThemeLineStyle& line : formats->lines) out.line_styles.push_back(line_props(line));
  return out;
}

StyleTheme style_theme_of(const model::Theme& theme) {
  std::optional<model::ThemeFormats> formats = catalogue::master_format_scheme(theme);
  StyleTheme out{parsed_theme_with(theme, formats), {}};
  // The effects are moved out only after the fill and line lists are built from the same scheme.
  // Without a scheme the list stays empty, and every effect reference gives none.
  if (formats) out.effects = std::move(formats->effects);
  return out;
}

namespace {

// A context that reads under a model theme and a colour map.
ReadContext model_theme_context(const StyleTheme& theme, const drawingml::ColorMap& map, bool keep_slots) {
  // Only pointers are stored, so the theme and the map passed in must live as long as the context.
  ReadContext context;
  context.theme = &theme.parsed;
  context.theme_colors = &theme.parsed.colors;
  context.main_theme_colors = &theme.parsed.colors;
  context.theme_effect_records = &theme.effects;
  context.color_map = &map;
  context.keep_slots = keep_slots;
  return context;
}

}  // namespace

StyledLooks styled_looks(const model::ThemeLookSources& sources, const StyleTheme& theme,
                         const model::ColorMapping& mapping, bool keep_slots) {
  // Kept in a named local because the context points to it while the looks are resolved.
  const drawingml::ColorMap map = color_map_of(mapping);
  const ReadContext context = model_theme_context(theme, map, keep_slots);
  StyledLooks out;
  if (sources.fill) styled_fill(context, *sources.fill, out);
  if (sources.line) styled_line(context, sources, out);
  if (sources.effects) out.effects = styled_effects(context, theme.effects, *sources.effects);
  return out;
}

std::vector<model::TableStyle> table_styles_under(std::string_view source, const StyleTheme& theme,
                                                 const model::ColorMapping& mapping) {
  const drawingml::ColorMap map = color_map_of(mapping);
  // Slot names are kept for table styles, with no choice left to the caller.
  ReadContext context = model_theme_context(theme, map, true);
  context.owner_id = "tableStyles";
  return read_table_styles_text(source, context);
}

void restyle_element(model::ShapeElement& element, const StyledLooks& previous, const StyledLooks& next) {
  restyle(element, previous, next);
}

void restyle_element(model::TextElement& element, const StyledLooks& previous, const StyledLooks& next) {
  restyle(element, previous, next);
}

// Skips the fill step that shapes and text share, and goes straight to outline and effects.
void restyle_element(model::PictureElement& element, const StyledLooks& previous, const StyledLooks& next) {
  restyle_line_and_effects(element, previous, next);
}

}  // namespace slides::pptx
