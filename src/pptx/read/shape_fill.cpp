/*
 * Turns the fill markup of a shape-tree element into model fills, changing DrawingML's integer
 * units into percentages, degrees and fractions. read_shape_fill is the main path: it finds the
 * shape properties whose fill applies, then tries pattern, gradient, picture and flat colour in
 * that order, with the style's fillRef standing in when the element gives no fill of its own.
 * Losses are recorded in the caller's LoadNotes under the context's owner id and the element name;
 * read_picture_fill returns its reason instead, and read_shape_fill makes the note. Nothing is
 * kept between calls except constant fallback objects.
 */
#include "pptx/read/shape_fill.h"

#include <algorithm>
#include <array>
#include <variant>

#include "base/format.h"
#include "opc/xml_lookup.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_tree_parts.h"
#include "pptx/read/shape_tree_services.h"

namespace slides::pptx {

namespace {

using drawingml::Color;
using drawingml::DrawingFill;

bool is_valid_tile_flip(std::string_view flip) {
  return flip == "none" || flip == "x" || flip == "y" || flip == "xy";
}

bool is_valid_tile_align(std::string_view align) {
  for (std::string_view a : {"tl", "t", "tr", "l", "ctr", "r", "bl", "b", "br"}) {
    if (a == align) return true;
  }
  return false;
}

// A negative edge counts like a positive one. Only four zeros mean no inset, and the callers then
// leave the crop or stretch unset.
bool any_edge(int64_t l, int64_t t, int64_t r, int64_t b) { return l != 0 || t != 0 || r != 0 || b != 0; }

// Edges come in thousandths of a percent, so 25000 becomes 0.25. The sign is kept: -10000 becomes
// -0.1.
model::Crop shares(int64_t l, int64_t t, int64_t r, int64_t b) {
  return {static_cast<double>(l) / 100000.0, static_cast<double>(t) / 100000.0, static_cast<double>(r) / 100000.0,
          static_cast<double>(b) / 100000.0};
}

// The result points into the given vector, so it is good only while that vector lives unchanged.
// With duplicate ids the first entry wins; an unknown id gives null.
const opc::Relationship* find_relationship(const std::vector<opc::Relationship>& relationships,
                                           std::string_view id) {
  for (const opc::Relationship& r : relationships) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

}  // namespace

const drawingml::ParsedTheme& context_theme(const ReadContext& context) {
  // Static because the function returns a reference: a local object would be gone by the time the
  // caller reads it. The same holds for the default map below.
  static const drawingml::ParsedTheme empty;
  return context.theme ? *context.theme : empty;
}

const drawingml::ColorMap& context_color_map(const ReadContext& context) {
  static const drawingml::ColorMap defaults = drawingml::default_color_map();
  return context.color_map ? *context.color_map : defaults;
}

drawingml::ColorResolution resolve_context_color(const ReadContext& context, const Color& color) {
  const drawingml::ParsedTheme& theme = context_theme(context);
  return context.keep_slots ? drawingml::resolve_color_keep_slot(theme.colors, color, context_color_map(context))
                            : drawingml::resolve_color(theme.colors, color, context_color_map(context));
}

std::optional<ColorWithAlpha> resolve_color_with_alpha(const ReadContext& context, const Color& color) {
  drawingml::AlphaSplit split = drawingml::split_alpha(color);
  auto resolved = resolve_context_color(context, *split.color);
  // An empty colour string counts as unresolved, just like an error, so a returned ColorWithAlpha
  // has a non-empty colour.
  if (!resolved.ok() || resolved.value().empty()) return std::nullopt;
  return ColorWithAlpha{std::move(resolved).value(), split.alpha};
}

std::optional<model::BackgroundGradient> resolve_gradient(const ReadContext& context, const drawingml::GradFill& fill,
                                                          std::string_view prefix, std::string_view name,
                                                          LoadNotes& notes) {
  model::BackgroundGradient out;
  for (const drawingml::GradStop& stop : fill.stops) {
    drawingml::AlphaSplit split = drawingml::split_alpha(stop.color);
    auto color = resolve_context_color(context, *split.color);
    // One bad stop gives up the whole gradient instead of dropping the stop, which would shift the
    // blend between its neighbours.
    if (!color.ok()) {
      record_fidelity_note(notes, context.owner_id, slides::fill("{}-gradFill", prefix), name);
      return std::nullopt;
    }
    // Stop positions become percentages: 50000 is stored as 50.0. The alpha was split off before
    // resolving and travels beside the colour.
    model::GradientStop resolved{static_cast<double>(stop.pos) / 1000.0, std::move(color).value(), split.alpha, {}};
    // A stop a slide keeps as a slot name keeps the scheme name it was
    // written as (bg1 say), which a new colour map moves to another slot.
    if (auto theme = own_theme_color(context, stop.color, resolved.color)) resolved.provenance->colorTheme = std::move(theme);
    out.gradient.stops.push_back(std::move(resolved));
  }
  // The sort must be stable. Two stops at the same position make a hard edge, and their written
  // order decides which colour lies on which side.
  std::stable_sort(out.gradient.stops.begin(), out.gradient.stops.end(),
                   [](const model::GradientStop& a, const model::GradientStop& b) { return a.position < b.position; });
  // Angles are written in 60000ths of a degree, so 5400000 becomes 90.0.
  out.gradient.angle = static_cast<double>(fill.angle) / 60000.0;
  out.gradient.scaled = fill.scaled;
  auto path = convert_gradient_path(fill.path);
  if (path.ok()) {
    out.path = std::move(path).value();
  } else {
    // An unsupported path kind does not lose the gradient: the stops stay, path remains unset, and
    // the written angle is replaced because the result is now drawn as linear.
    record_fidelity_note(notes, context.owner_id, slides::fill("{}-gradient-path", prefix), name);
    out.gradient.angle = 90.0;
  }
  return out;
}

std::optional<model::ShapeGradient> read_linear_gradient(const ReadContext& context, opc::XmlNode node,
                                                         std::string_view prefix, std::string_view name,
                                                         LoadNotes& notes) {
  auto parsed = drawingml::read_gradient_child(node);
  if (!parsed) return std::nullopt;
  auto gradient = resolve_gradient(context, *parsed, prefix, name, notes);
  if (!gradient) return std::nullopt;
  // Reached only for a path resolve_gradient could keep. A kind it refused was already noted there
  // and left path unset, so one gradient never gets the path note twice.
  if (gradient->path) {
    record_fidelity_note(notes, context.owner_id, slides::fill("{}-gradient-path", prefix), name);
    gradient->gradient.angle = 90.0;
  }
  return std::move(gradient->gradient);
}

Result<model::PictureFill, std::string> read_picture_fill(const drawingml::BlipFill& fill,
                                                          const std::vector<opc::Relationship>& relationships,
                                                          const drawingml::ParsedTheme& theme,
                                                          const drawingml::ColorMap& map) {
  // An embedded picture wins when both embed and link are present; the link matters only for
  // choosing the reason when there is no embed.
  if (!fill.embed) return err(std::string(fill.link ? "linked" : "without-media"));
  const opc::Relationship* rel = find_relationship(relationships, *fill.embed);
  if (!rel) return err(std::string("without-media"));
  // The relationship's target is used as the media id, so only a target inside the package may get
  // past these two checks.
  if (rel->target_mode == opc::TargetMode::External) return err(std::string("linked"));
  if (rel->target_mode == opc::TargetMode::Unresolved) return err(std::string("outside-package"));
  model::PictureFill out;
  out.mediaId = rel->target;
  if (const auto* tile = std::get_if<drawingml::BlipTile>(&fill.mode)) {
    // A flip or alignment outside the known names rejects the whole picture fill, not just its
    // tiling. The scales below become percentages: 50000 is stored as 50.0.
    if (!is_valid_tile_flip(tile->flip) || !is_valid_tile_align(tile->algn)) return err(std::string("tile"));
    out.tile = model::PictureTile{tile->tx, tile->ty, static_cast<double>(tile->sx) / 1000.0,
                                  static_cast<double>(tile->sy) / 1000.0, tile->flip, tile->algn};
  } else {
    // std::get throws if the mode holds neither a tile nor a stretch, so a new kind of mode needs
    // its own branch before this one.
    const auto& stretch = std::get<drawingml::BlipStretch>(fill.mode);
    if (any_edge(stretch.l, stretch.t, stretch.r, stretch.b)) {
      out.stretch = shares(stretch.l, stretch.t, stretch.r, stretch.b);
    }
  }
  if (fill.duotone) {
    // Uses the plain resolver whatever the context's keep_slots says, since no context is passed
    // in. The links to the theme are kept apart, in the provenance, in the same first and second
    // order as the colours.
    auto first = drawingml::resolve_color(theme.colors, fill.duotone->first, map);
    auto second = drawingml::resolve_color(theme.colors, fill.duotone->second, map);
    if (!first.ok() || !second.ok()) return err(std::string("duotone"));
    out.duotone = model::ColorPair{std::move(first).value(), std::move(second).value()};
    out.provenance->duotoneTheme = {linked_theme_color(fill.duotone->first, (*out.duotone)[0], theme.colors, map),
                                    linked_theme_color(fill.duotone->second, (*out.duotone)[1], theme.colors, map)};
  }
  const drawingml::SrcRect& src = fill.src_rect;
  if (any_edge(src.l, src.t, src.r, src.b)) out.crop = shares(src.l, src.t, src.r, src.b);
  if (fill.alpha_mod) {
    // The division drops the remainder, so 35500 gives 35 and 99999 gives 99. Values of 100000 and
    // above clamp to 100 and leave alpha unset, which stands for opaque.
    int64_t percent = std::clamp<int64_t>(*fill.alpha_mod / 1000, 0, 100);
    if (percent < 100) out.alpha = percent;
  }
  return out;
}

// Duotone and alpha are not counted here because read_picture_fill keeps them. A luminance element
// with both values at zero changes nothing and is no loss.
bool picture_fill_loses_effects(const drawingml::BlipFill& fill) {
  bool lum = fill.lum && (fill.lum->bright != 0 || fill.lum->contrast != 0);
  return lum || fill.grayscale || fill.color_change.has_value() || !fill.unsupported.empty();
}

opc::XmlNode group_fill_source(opc::XmlNode sp_pr) {
  if (!sp_pr) return {};
  auto is_group_fill = [](opc::XmlNode fill) { return fill.local_name() == "grpFill"; };
  // Properties with no fill, or with any fill but grpFill, are their own source; a missing fill
  // does not lead to the group, which leaves the caller free to use the style.
  if (!is_group_fill(drawingml::first_fill_child(sp_pr))) return sp_pr;
  // Climbs from the inside out, passing groups that have no properties, no fill or again a
  // grpFill. A grpFill shape in a grpFill group inside a solid-filled group ends at the outer
  // group's properties.
  for (opc::XmlNode up = sp_pr.parent(); up; up = up.parent()) {
    if (!up.has_name(opc::ns::kPresentationML, "grpSp")) continue;
    opc::XmlNode group_pr = opc::find_child(up, opc::ns::kPresentationML, "grpSpPr");
    if (!group_pr) continue;
    opc::XmlNode fill = drawingml::first_fill_child(group_pr);
    if (fill && !is_group_fill(fill)) return group_pr;
  }
  return {};
}

std::optional<Color> effective_fill_color(const drawingml::ParsedTheme& theme, opc::XmlNode sp_pr,
                                          opc::XmlNode style) {
  opc::XmlNode source = group_fill_source(sp_pr);
  if (!source) return std::nullopt;
  std::optional<DrawingFill> fill = drawingml::find_fill(source);
  if (fill) {
    const auto* solid = std::get_if<drawingml::SolidFill>(&*fill);
    // An explicit fill that is not solid ends the search here. Going on to the fillRef would
    // report a colour the explicit fill covers.
    if (!solid) return std::nullopt;
    return drawingml::split_alpha(solid->color).color;
  }
  opc::XmlNode ref = opc::find_child(style, opc::ns::kDrawingML, "fillRef");
  if (!ref) return std::nullopt;
  return drawingml::fill_color_for_ref(theme, std::nullopt, drawingml::read_style_ref(ref));
}

std::string gradient_fill_markup(std::string_view text, opc::XmlNode node) {
  opc::XmlNode grad = opc::find_child(node, opc::ns::kDrawingML, "gradFill");
  // The node's offsets index the text it was parsed from. The bound check keeps a shorter text
  // from giving a cut-off element or making substr throw.
  if (!grad || grad.end() > text.size()) return {};
  return std::string(text.substr(grad.start(), grad.end() - grad.start()));
}

ShapeFillReading read_shape_fill(const ReadContext& context, opc::XmlNode sp_pr, opc::XmlNode style,
                                 std::string_view name, LoadNotes& notes) {
  ShapeFillReading out;
  std::optional<drawingml::StyleRef> reference;
  if (opc::XmlNode ref = opc::find_child(style, opc::ns::kDrawingML, "fillRef")) {
    reference = drawingml::read_style_ref(ref);
  }
  // Both early returns leave every field empty, even when the style has a fillRef: a grpFill with
  // no filled group around it does not take the theme style.
  if (!sp_pr) return out;
  opc::XmlNode source = group_fill_source(sp_pr);
  if (!source) return out;
  const drawingml::ParsedTheme& theme = context_theme(context);

  // A pattern is kept only when both of its colours resolve, and then it is the only fill in the
  // result. Otherwise the reading carries on with the steps below.
  if (auto pattern = drawingml::read_pattern_child(source)) {
    auto fg = resolve_color_with_alpha(context, pattern->fg);
    auto bg = resolve_color_with_alpha(context, pattern->bg);
    if (fg && bg) {
      out.patternFill = model::PatternFill{pattern->preset, fg->color, bg->color, fg->alpha, bg->alpha};
      std::array<std::optional<model::ThemeColorRef>, 2> links{own_theme_color(context, pattern->fg, fg->color),
                                                               own_theme_color(context, pattern->bg, bg->color)};
      // Stored as a pair even when just one colour has a link, so index 0 stays the foreground and
      // index 1 the background.
      if (links[0] || links[1]) out.patternFill->provenance->colorThemes = std::move(links);
      return out;
    }
  }

  opc::XmlNode fill_node = drawingml::first_fill_child(source);
  std::optional<DrawingFill> fill = drawingml::read_fill_element(fill_node);
  if (fill) {
    // The alpha moves to fillAlpha and the bare colour goes back into the fill, so resolve_fill
    // further down works on a colour without alpha.
    if (auto* solid = std::get_if<drawingml::SolidFill>(&*fill)) {
      drawingml::AlphaSplit split = drawingml::split_alpha(solid->color);
      solid->color = std::move(*split.color);
      out.fillAlpha = split.alpha;
    }
  }
  std::string_view fill_name = fill_node.local_name();
  bool is_gradient = fill_node && fill_name == "gradFill";
  bool is_picture = fill_node && fill_name == "blipFill";

  // The theme style is asked for a gradient only when no own fill was read. If it has none, or a
  // stop fails, gradient stays empty and the flat-colour step can still use the reference.
  if (!fill && reference) {
    if (auto theme_gradient = drawingml::theme_fill_for_ref(theme, *reference)) {
      out.gradient = resolve_gradient(context, *theme_gradient, "fill", name, notes);
    }
  }
  if (!out.gradient && is_gradient) {
    if (auto gradient = drawingml::read_gradient_fill(fill_node)) {
      out.gradient = resolve_gradient(context, *gradient, "fill", name, notes);
    }
  }

  if (is_picture) {
    if (auto blip = drawingml::read_blip_fill(fill_node)) {
      // With no relationships in the context each embed lookup fails, so the picture ends as
      // "without-media" rather than reading through a null pointer.
      static const std::vector<opc::Relationship> no_relationships;
      auto picture = read_picture_fill(*blip, context.relationships ? *context.relationships : no_relationships,
                                       theme, context_color_map(context));
      if (picture.ok()) {
        // Lost effects do not reject the picture: it is kept and the note says it will look
        // different.
        if (picture_fill_loses_effects(*blip)) {
          record_fidelity_note(notes, context.owner_id, "picture-fill-effect", name);
        }
        out.pictureFill = std::move(picture).value();
      } else {
        // The reason completes the note's name, for example "fill-blipFill-linked".
        record_fidelity_note(notes, context.owner_id, "fill-blipFill-" + picture.error(), name);
      }
    }
  }

  // Set only when the reference takes the place of a missing own fill, so a source tells that the
  // look comes from the theme style.
  if (!fill && reference) out.source = reference;
  // A gradFill or blipFill that could not be kept stops here with fill unset; the style's colour
  // is not put in its place.
  if (!out.gradient && !is_gradient && !is_picture) {
    auto resolved = drawingml::resolve_fill(theme, fill, reference, context_color_map(context), context.keep_slots);
    if (resolved.ok()) {
      out.fill = std::move(resolved).value();
    } else {
      record_fidelity_note(notes, context.owner_id, resolved.error(), name);
    }
  }
  return out;
}

ShapeFillReading read_text_element_fill(const ReadContext& context, opc::XmlNode sp_pr, opc::XmlNode style,
                                        std::string_view name, LoadNotes& notes) {
  ShapeFillReading out = read_shape_fill(context, sp_pr, style, name, notes);
  // read_shape_fill returns as soon as it has a pattern, so no other fill was set beside it. After
  // the reset the text element has no fill at all.
  if (out.patternFill) {
    record_fidelity_note(notes, context.owner_id, "fill-pattFill", name);
    out.patternFill.reset();
  }
  return out;
}

}  // namespace slides::pptx
