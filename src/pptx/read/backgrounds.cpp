/*
 * Reads a part's background from its bg element, which either holds its own fill (bgPr) or refers
 * to a theme fill (bgRef); bgPr wins where both exist. Either way a plain colour is tried first,
 * then a gradient, then a picture, and the result is marked unresolved if all three fail. The
 * helpers for gradient and picture write to the result only once they have succeeded, so a failed
 * try leaves nothing behind for the next. The context's theme and colour map must be set; a null
 * relationship list only rules out pictures.
 */
#include "pptx/read/backgrounds.h"

#include <algorithm>

#include "catalogue/color_maps.h"
#include "drawingml/color.h"
#include "drawingml/fill.h"
#include "model/deck_lookups.h"
#include "opc/xml_lookup.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_tree_services.h"
#include "pptx/read/style_sources.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

// The root element's name is not checked, so the same lookup serves slides, layouts and masters.
opc::XmlNode find_bg(const opc::XmlDocument& document) {
  opc::XmlNode csld = opc::find_child(document.root_element(), ns::kPresentationML, "cSld");
  return opc::find_child(csld, ns::kPresentationML, "bg");
}

// The explicit fill of a bgPr with its alpha split off.
std::optional<drawingml::DrawingFill> fill_without_alpha(opc::XmlNode bg_pr, std::optional<int64_t>* alpha) {
  // Only a solid fill is changed. For other fills `alpha` is left as the caller set it, and a
  // caller that does not need the opacity passes null.
  std::optional<drawingml::DrawingFill> fill = drawingml::find_fill(bg_pr);
  if (fill) {
    if (auto* solid = std::get_if<drawingml::SolidFill>(&*fill)) {
      drawingml::AlphaSplit split = drawingml::split_alpha(solid->color);
      // If the split yields no colour, the original stays in place and is left for the later
      // resolving step to judge.
      if (split.color) solid->color = *split.color;
      if (alpha) *alpha = split.alpha;
    }
  }
  return fill;
}

// All or nothing: one stop whose colour cannot be split or resolved, an empty stop list or an
// unknown path kind rejects the whole gradient, so a gradient with missing stops is never
// returned.
std::optional<model::BackgroundGradient> build_gradient(const drawingml::GradFill& grad,
                                                        const BackgroundContext& context) {
  model::BackgroundGradient out;
  for (const drawingml::GradStop& stop : grad.stops) {
    drawingml::AlphaSplit split = drawingml::split_alpha(stop.color);
    if (!split.color) return std::nullopt;
    // Where plain slots are kept, a stop of a plain scheme colour stays the
    // slot it names, as the solid background does.
    auto color = context.keep_slot
                     ? drawingml::resolve_color_keep_slot(context.theme->colors, *split.color, *context.color_map)
                     : drawingml::resolve_color(context.theme->colors, *split.color, *context.color_map);
    if (!color.ok()) return std::nullopt;
    // Positions come in thousandths of a percent, so 50000 becomes 50.0. Each stop keeps its own
    // alpha, and its provenance is always set, which take_gradient relies on.
    out.gradient.stops.push_back(model::GradientStop{
        static_cast<double>(stop.pos) / 1000.0, *color, split.alpha,
        model::ColorProvenance{linked_theme_color(*split.color, *color, context.theme->colors, *context.color_map)}});
  }
  if (out.gradient.stops.empty()) return std::nullopt;
  // The sort must be stable: two stops at the same position form a hard edge, and swapping them
  // would reverse its colours. It also puts the lowest stop first, where take_gradient looks for
  // the plain colour.
  std::stable_sort(out.gradient.stops.begin(), out.gradient.stops.end(), [](const model::GradientStop& a, const model::GradientStop& b) {
    return a.position < b.position;
  });
  auto path = convert_gradient_path(grad.path);
  if (!path.ok()) return std::nullopt;
  out.path = *path;
  // Angles come in 60000ths of a degree, so 5400000 becomes 90.0.
  out.gradient.angle = static_cast<double>(grad.angle) / 60000.0;
  out.gradient.scaled = grad.scaled;
  return out;
}

bool has_picture_effects(const drawingml::BlipFill& fill) {
  return fill.lum || fill.color_change || fill.grayscale || !fill.unsupported.empty();
}

}  // namespace

// Keeps three cases apart: no bg element, a background whose fill was resolved, and one that was
// not, with a code saying why. A BackgroundColor can itself hold no colour, so callers have to
// test that as well.
BackgroundColorOutcome read_background_color(const opc::XmlDocument& document, const drawingml::ParsedTheme& theme,
                                             const drawingml::ColorMap& map, bool keep_slot) {
  opc::XmlNode bg = find_bg(document);
  if (!bg) return NoBackground{};
  drawingml::FillResolution resolved = std::optional<std::string>();
  if (opc::XmlNode bg_pr = opc::find_child(bg, ns::kPresentationML, "bgPr")) {
    // The opacity is discarded here; read_background reads the fill a second time to get it.
    // keep_slot applies to this branch only, as a reference is resolved without it.
    resolved = drawingml::resolve_fill(theme, fill_without_alpha(bg_pr, nullptr), std::nullopt, map, keep_slot);
  } else if (opc::XmlNode bg_ref = opc::find_child(bg, ns::kPresentationML, "bgRef")) {
    resolved = drawingml::resolve_fill_ref(theme, drawingml::read_style_ref(bg_ref), map);
  } else {
    return BackgroundUnresolved{"missing"};
  }
  if (!resolved.ok()) return BackgroundUnresolved{std::move(resolved).error()};
  return BackgroundColor{std::move(resolved).value()};
}

// `color` is the result of an earlier resolution. The colour as written in the file is fetched
// again and linked against that result, so both must come from the same theme and map.
std::optional<model::ThemeColorRef> background_theme_link(const opc::XmlDocument& document,
                                                          const drawingml::ParsedTheme& theme,
                                                          const drawingml::ColorMap& map,
                                                          const std::optional<std::string>& color) {
  if (!color) return std::nullopt;
  const opc::XmlNode bg = find_bg(document);
  std::optional<drawingml::Color> drawn;
  if (opc::XmlNode bg_pr = opc::find_child(bg, ns::kPresentationML, "bgPr")) {
    // The part's own fill is passed without a reference, and in the branch below the reference
    // without a fill, matching the two ways a background can be given.
    drawn = drawingml::fill_color_for_ref(theme, drawingml::find_fill(bg_pr), std::nullopt);
  } else if (opc::XmlNode bg_ref = opc::find_child(bg, ns::kPresentationML, "bgRef")) {
    drawn = drawingml::fill_color_for_ref(theme, std::nullopt, drawingml::read_style_ref(bg_ref));
  }
  if (!drawn) return std::nullopt;
  return linked_theme_color(*drawn, *color, theme.colors, map);
}

namespace {

// The gradient of a background, where its stops resolve.
bool take_gradient(const std::optional<drawingml::GradFill>& grad, const BackgroundContext& context,
                   ParsedBackground& out) {
  if (!grad) return false;
  std::optional<model::BackgroundGradient> gradient = build_gradient(*grad, context);
  if (!gradient) return false;
  // The first stop after sorting also serves as the plain colour. Colour and link are copied out
  // before the gradient is moved into the result; after the move `gradient` could no longer be
  // read for them.
  out.color = gradient->gradient.stops.front().color;
  out.colorTheme = gradient->gradient.stops.front().provenance->colorTheme;
  out.gradient = std::move(gradient);
  return true;
}

// The picture of a background, bound through `rels`, with the colour under it.
bool take_picture(const std::optional<drawingml::BlipFill>& blip, const std::vector<opc::Relationship>* rels,
                  const BackgroundContext& context, std::string_view location, LoadNotes& notes,
                  ParsedBackground& out) {
  // `rels` has to belong to the part that holds the fill: the part's own list for a bgPr, the
  // theme's for a bgRef. With the wrong list a relationship id could lead to another picture or to
  // none.
  if (!blip || !rels) return false;
  auto picture = read_picture_fill(*blip, *rels, *context.theme, *context.color_map);
  if (!picture.ok()) return false;
  // Checked only after the picture has been read, so a picture that fails leaves no note about
  // lost effects.
  if (has_picture_effects(*blip)) record_fidelity_note(notes, location, "picture-fill-effect", "");
  out.picture = std::move(picture).value();
  ColourUnderPicture under = colour_under_picture(context.theme->colors, *context.color_map, context.keep_slot);
  out.color = std::move(under.color);
  out.colorTheme = std::move(under.colorTheme);
  return true;
}

}  // namespace

// Always yields a colour: if bg1 cannot be resolved, the lt1 slot stands in, by name where slots
// are kept and by its colour otherwise. This fallback gets no theme link, because both branches
// below require a successful resolution.
ColourUnderPicture colour_under_picture(const model::ThemeColors& colors, const drawingml::ColorMap& map,
                                        bool keep_slot) {
  const drawingml::Color bg1 = drawingml::scheme_color("bg1");
  auto color = keep_slot ? drawingml::resolve_color_keep_slot(colors, bg1, map) : drawingml::resolve_color(colors, bg1, map);
  ColourUnderPicture out;
  out.color = color.ok() ? *color : (keep_slot ? std::string("lt1") : colors.lt1);
  // That colour follows the theme and the colour map as bg1 does: a
  // colour by its link, a kept slot where it is the slot bg1 names.
  if (color.ok() && !keep_slot) {
    out.colorTheme = linked_theme_color(bg1, out.color, colors, map);
  } else if (color.ok()) {
    // The link is kept only if it has no modifiers and names the very slot stored as the colour.
    // Where the map sends bg1 to dk1, the colour "dk1" goes with a link to dk1; a link to any
    // other slot would contradict the stored name.
    std::optional<model::ThemeColorRef> link = theme_slot_of_style_color(bg1, map);
    if (link && link->ops.empty() && link->slot == out.color) out.colorTheme = std::move(link);
  }
  return out;
}

// Passes keep_slot as true, so the colour is normally a slot name and can follow a later theme
// change.
ColourUnderPicture slide_colour_under_picture(const model::Deck& deck, std::string_view layout_id,
                                              const std::optional<model::ColorMapping>& slide_map) {
  return colour_under_picture(model::theme_of_layout(deck, layout_id).colors,
                              color_map_of(catalogue::effective_color_map(deck, layout_id, slide_map)), true);
}

std::optional<drawingml::StyleRef> background_style_ref(const opc::XmlDocument& document) {
  const opc::XmlNode bg = find_bg(document);
  // A bgPr hides any bgRef beside it, the same precedence the colour readers use.
  if (!bg || opc::find_child(bg, ns::kPresentationML, "bgPr")) return std::nullopt;
  const opc::XmlNode bg_ref = opc::find_child(bg, ns::kPresentationML, "bgRef");
  if (!bg_ref) return std::nullopt;
  return drawingml::read_style_ref(bg_ref);
}

std::optional<model::StyleReference> background_reference(const opc::XmlDocument& document) {
  std::optional<drawingml::StyleRef> reference = background_style_ref(document);
  return reference ? model_style_reference(*reference) : std::nullopt;
}

// Has no bg element to look at, so a caller can draw a stored reference again under another theme
// or map by changing the context.
ParsedBackground background_of_ref(const drawingml::StyleRef& reference, const BackgroundContext& context,
                                   std::string_view location, LoadNotes& notes) {
  ParsedBackground out;
  drawingml::FillResolution resolved = drawingml::resolve_fill_ref(*context.theme, reference, *context.color_map);
  // Success alone is not enough, as the value may be empty. An error is not final either: a fill
  // that is no plain colour can still be read as a gradient or picture below.
  if (resolved.ok() && resolved.value()) {
    out.color = std::move(resolved).value();
    if (std::optional<drawingml::Color> drawn = drawingml::fill_color_for_ref(*context.theme, std::nullopt, reference)) {
      out.colorTheme = linked_theme_color(*drawn, *out.color, context.theme->colors, *context.color_map);
    }
    return out;
  }
  if (take_gradient(drawingml::theme_background_gradient_for_ref(*context.theme, reference), context, out)) return out;
  // The picture is embedded in the theme part, so its relationship id is looked up in the theme's
  // list and not in that of the slide or layout.
  if (take_picture(drawingml::theme_background_picture_for_ref(*context.theme, reference),
                   context.theme_relationships, context, location, notes, out)) {
    return out;
  }
  out.unresolved = true;
  return out;
}

// No bg element returns the empty result with `unresolved` false, which tells "no background"
// apart from one that could not be read.
ParsedBackground read_background(const opc::XmlDocument& document, const BackgroundContext& context,
                                 std::string_view location, LoadNotes& notes) {
  ParsedBackground out;
  const opc::XmlNode bg = find_bg(document);
  if (!bg) return out;
  const opc::XmlNode bg_pr = opc::find_child(bg, ns::kPresentationML, "bgPr");
  if (!bg_pr) {
    // Without a bgPr the reference decides everything. A bg with neither child is present but
    // unreadable, hence unresolved.
    if (std::optional<drawingml::StyleRef> reference = background_style_ref(document)) {
      return background_of_ref(*reference, context, location, notes);
    }
    out.unresolved = true;
    return out;
  }

  BackgroundColorOutcome outcome = read_background_color(document, *context.theme, *context.color_map, context.keep_slot);
  if (const auto* plain = std::get_if<BackgroundColor>(&outcome); plain && plain->color) {
    out.color = plain->color;
    std::optional<int64_t> alpha;
    // Read again because read_background_color gives back a colour without its opacity. Gradients
    // carry alpha on their stops instead, so `alpha` is set for solid fills only.
    std::optional<drawingml::DrawingFill> fill = fill_without_alpha(bg_pr, &alpha);
    if (fill && std::holds_alternative<drawingml::SolidFill>(*fill)) out.alpha = alpha;
    out.colorTheme = background_theme_link(document, *context.theme, *context.color_map, out.color);
    return out;
  }
  if (take_gradient(drawingml::read_gradient_child(bg_pr), context, out)) return out;
  if (take_picture(drawingml::read_blip_fill_child(bg_pr), context.part_relationships, context, location, notes, out)) {
    return out;
  }
  out.unresolved = true;
  return out;
}

// Returns the styles in document order and stops after the first list, even if that list is empty,
// so entries of two lists are never mixed.
std::vector<opc::XmlNode> theme_effect_style_nodes(const opc::XmlDocument& document) {
  std::vector<opc::XmlNode> out;
  for (opc::XmlNode node : document.root().descendants()) {
    if (!node.has_name(ns::kDrawingML, "effectStyleLst")) continue;
    for (opc::XmlNode child : node.element_children()) {
      if (child.has_name(ns::kDrawingML, "effectStyle")) out.push_back(child);
    }
    break;
  }
  return out;
}

// No path is a success with an empty value, while an unknown kind is an error carrying that kind;
// build_gradient gives up the gradient only for the error. The insets are scaled like stop
// positions, so an `l` of 25000 becomes 25.0.
Result<std::optional<model::GradientPath>, std::string> convert_gradient_path(
    const std::optional<drawingml::GradPath>& path) {
  if (!path) return std::optional<model::GradientPath>();
  if (path->kind != "rect" && path->kind != "shape" && path->kind != "circle") return err(path->kind);
  return std::optional<model::GradientPath>(model::GradientPath{path->kind, static_cast<double>(path->l) / 1000.0,
                                                                static_cast<double>(path->t) / 1000.0,
                                                                static_cast<double>(path->r) / 1000.0,
                                                                static_cast<double>(path->b) / 1000.0});
}

}  // namespace slides::pptx
