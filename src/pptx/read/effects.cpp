/*
 * Turns the effect list of a shape, or of the theme effect style it refers to, into the model's
 * shadow, glow, soft edges, reflection and fill overlay. A shape with its own effect list or
 * effect graph does not fall back to the theme; otherwise its effect reference selects a theme
 * style, which runs through the same list reader with the reference's colour standing in for the
 * placeholder. Forms that the list reader does not accept are recorded as notes, and the remaining
 * effects are still read.
 */
#include "pptx/read/effects.h"

#include <algorithm>

#include "drawingml/color_map.h"
#include "drawingml/fill.h"
#include "opc/xml_lookup.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_fill.h"
#include "pptx/read/shape_tree_parts.h"

namespace slides::pptx {

namespace {

constexpr std::string_view kEffectsNote = "effects";

int64_t whole_or(opc::XmlNode node, std::string_view attr, int64_t fallback) {
  return opc::i64_attribute(node, attr).value_or(fallback);
}

// Degrees from 60000ths, to the nearest whole degree, within a turn.
int64_t direction_degrees(opc::XmlNode node) {
  int64_t dir = whole_or(node, "dir", 0);
  // Rounding comes before the remainder, so 21599999 rounds to 360 and wraps to 0, while 5400000
  // gives 90.
  return opc::round_saturating(static_cast<double>(dir) / 60000.0) % 360;
}

// Only a well-formed mirrored or downward reflection has a model form.
struct ReflectionCheck {
  bool accepted = false;
  std::optional<int64_t> direction;
};

ReflectionCheck check_reflection(opc::XmlNode node) {
  int64_t dir = whole_or(node, "dir", 0);
  int64_t sx = whole_or(node, "sx", 100000);
  int64_t sy = whole_or(node, "sy", 100000);
  // The plain downward reflection is tested on its vertical flip alone and carries no direction,
  // which tells it apart from the three mirrored forms below.
  if (dir == 5400000) return {sy == -100000, std::nullopt};
  int64_t degrees = 0;
  if (dir == 0) {
    degrees = 0;
  } else if (dir == 10800000) {
    degrees = 180;
  } else if (dir == 16200000) {
    degrees = 270;
  } else {
    return {};
  }
  // The 270 form flips the vertical scale, the 0 and 180 forms the horizontal one; the other scale
  // must be exactly 100000.
  bool scales = degrees == 270 ? (sx == 100000 && sy == -100000) : (sx == -100000 && sy == 100000);
  std::string_view algn = node.attribute("algn").value_or("b");
  bool align = false;
  if (degrees == 0) align = !algn.empty() && algn.back() == 'r';
  if (degrees == 180) align = algn == "l" || algn == "tl" || algn == "bl";
  if (degrees == 270) align = !algn.empty() && algn.front() == 't';
  bool no_skew = whole_or(node, "kx", 0) == 0 && whole_or(node, "ky", 0) == 0;
  auto fade = opc::i64_attribute(node, "fadeDir");
  // fadeDir has no fallback: without it the reflection is refused, even for dir 0. With dir="0",
  // sx="-100000", algn="r" and fadeDir="0" the check accepts and gives direction 0.
  bool fade_ok = fade && *fade == dir;
  if (scales && align && no_skew && fade_ok) return {true, degrees};
  return {};
}

bool is_blend(std::string_view blend) {
  return blend == "over" || blend == "mult" || blend == "screen" || blend == "darken" || blend == "lighten";
}

// The N of "shdwN" for 1 <= N <= 20.
std::optional<int64_t> preset_shadow_number(std::optional<std::string_view> prst) {
  if (!prst || prst->substr(0, 4) != "shdw") return std::nullopt;
  auto n = opc::parse_whole_i64(prst->substr(4));
  if (!n || *n < 1 || *n > 20) return std::nullopt;
  return n;
}

}  // namespace

void remove_alpha_transforms(drawingml::Color& color) {
  std::erase_if(color.modifiers, [](const drawingml::ColorModifier& m) { return m.name == "alpha"; });
}

std::optional<EffectColor> resolve_effect_color(const ReadContext& context, drawingml::Color color,
                                                const std::optional<drawingml::Color>& reference) {
  // The placeholder is replaced before the modifiers are read, so the loop sees the colour as
  // substituted. Alpha is then copied out before it is removed, because the result keeps opacity
  // apart from the colour.
  if (reference) drawingml::substitute_placeholder_color(color, *reference);
  EffectColor out;
  for (const drawingml::ColorModifier& m : color.modifiers) {
    if (m.name == "alpha") {
      // Thousandths of a percent become percent, so 63000 gives 63; the first alpha counts and
      // later ones are discarded.
      out.alpha = m.val / 1000;
      break;
    }
  }
  remove_alpha_transforms(color);
  auto resolved = resolve_context_color(context, color);
  if (!resolved.ok()) return std::nullopt;
  out.color = std::move(resolved).value();
  // A colour resolved against a style's reference colour gets no theme link.
  if (!reference) out.link = own_theme_color(context, color, out.color);
  return out;
}

std::optional<EffectColor> read_effect_color(const ReadContext& context, opc::XmlNode effect,
                                             const std::optional<drawingml::Color>& reference, std::string_view name,
                                             LoadNotes& notes) {
  std::optional<drawingml::Color> color = drawingml::read_child_color(effect);
  if (!color) return std::nullopt;
  std::optional<EffectColor> out = resolve_effect_color(context, std::move(*color), reference);
  if (!out) record_fidelity_note(notes, context.owner_id, "effect-color", name);
  return out;
}

std::optional<model::ShapeEffects> read_effects(const ReadContext& context, opc::XmlNode node,
                                                const std::optional<drawingml::Color>& reference,
                                                std::string_view name, LoadNotes& notes) {
  if (!node) return std::nullopt;
  auto note = [&](std::string_view kind) { record_fidelity_note(notes, context.owner_id, kind, name); };
  if (opc::find_child(node, opc::ns::kDrawingML, "effectDag")) note(kEffectsNote);
  // Three-dimensional settings are checked here just for a shape's own properties; for theme
  // styles theme_effects_for_ref makes the note, so one style is not noted twice.
  if (node.local_name() == "spPr" && (opc::find_child(node, opc::ns::kDrawingML, "scene3d") ||
                                      opc::find_child(node, opc::ns::kDrawingML, "sp3d"))) {
    note("shape-3d");
  }
  opc::XmlNode list = opc::find_child(node, opc::ns::kDrawingML, "effectLst");
  if (!list) return std::nullopt;

  model::ShapeEffects out;
  for (opc::XmlNode effect : list.element_children()) {
    std::string_view kind = effect.local_name();
    if (kind == "outerShdw" || kind == "innerShdw") {
      bool outer = kind == "outerShdw";
      model::ShapeShadow shadow;
      shadow.kind = outer ? model::ShadowKind::Outer : model::ShadowKind::Inner;
      for (std::string_view attr : {"sx", "sy"}) {
        auto v = opc::i64_attribute(effect, attr);
        if (!v) continue;
        // An inner shadow never stores a scale, so stating one is noted. An outer scale of 102500
        // is noted and stored as 102, while 100000 is left unset.
        if (!outer || *v % 1000 != 0) note(kEffectsNote);
        if (outer && *v != 100000) (attr == "sx" ? shadow.scaleX : shadow.scaleY) = *v / 1000;
      }
      if (whole_or(effect, "kx", 0) != 0 || whole_or(effect, "ky", 0) != 0) note(kEffectsNote);
      auto color = read_effect_color(context, effect, reference, name, notes);
      if (!color) continue;
      shadow.color = std::move(color->color);
      shadow.alpha = color->alpha;
      if (color->link) shadow.provenance->colorTheme = std::move(color->link);
      shadow.blur = whole_or(effect, "blurRad", 0);
      shadow.distance = whole_or(effect, "dist", 0);
      shadow.direction = direction_degrees(effect);
      // Outer, inner and preset shadows share one slot, so the last one whose colour resolves
      // replaces any before it.
      out.shadow = std::move(shadow);
    } else if (kind == "prstShdw") {
      auto preset = preset_shadow_number(effect.attribute("prst"));
      if (!preset) {
        note(kEffectsNote);
        continue;
      }
      auto color = read_effect_color(context, effect, reference, name, notes);
      if (!color) continue;
      model::ShapeShadow shadow;
      shadow.kind = model::ShadowKind::Preset;
      shadow.preset = preset;
      shadow.color = std::move(color->color);
      shadow.alpha = color->alpha;
      if (color->link) shadow.provenance->colorTheme = std::move(color->link);
      shadow.distance = whole_or(effect, "dist", 0);
      shadow.direction = direction_degrees(effect);
      out.shadow = std::move(shadow);
    } else if (kind == "glow") {
      auto color = read_effect_color(context, effect, reference, name, notes);
      if (!color) continue;
      out.glow = model::ShapeGlow{std::move(color->color), color->alpha, whole_or(effect, "rad", 0),
                                  model::ColorProvenance{color->link}};
    } else if (kind == "softEdge") {
      out.softEdges = model::ShapeSoftEdges{whole_or(effect, "rad", 0)};
    } else if (kind == "reflection") {
      ReflectionCheck check = check_reflection(effect);
      if (!check.accepted) {
        note(kEffectsNote);
        continue;
      }
      // Opacity and end position are cut to whole percent: stA="52500" gives 52, and a missing
      // value gives 100.
      out.reflection = model::ShapeReflection{whole_or(effect, "stA", 100000) / 1000,
                                              whole_or(effect, "endPos", 100000) / 1000,
                                              whole_or(effect, "blurRad", 0), whole_or(effect, "dist", 0),
                                              check.direction};
    } else if (kind == "fillOverlay") {
      auto blend = effect.attribute("blend");
      if (!blend || !is_blend(*blend)) {
        note(kEffectsNote);
        continue;
      }
      model::FillOverlay overlay;
      overlay.blend = std::string(*blend);
      // Only the first child element is looked at. An overlay is stored once its fill has been
      // read, so a failed one leaves an earlier overlay in place.
      opc::XmlNode first = effect.first_element_child();
      if (first.has_name(opc::ns::kDrawingML, "solidFill")) {
        auto color = read_effect_color(context, first, reference, name, notes);
        if (!color) {
          // read_effect_color is silent when solidFill has no colour, so this note covers that
          // case; an unresolvable colour is noted under both kinds.
          note(kEffectsNote);
          continue;
        }
        overlay.color = std::move(color->color);
        overlay.alpha = color->alpha;
        if (color->link) overlay.provenance->colorTheme = std::move(color->link);
      } else if (first.has_name(opc::ns::kDrawingML, "gradFill")) {
        auto gradient = read_linear_gradient(context, effect, "fill", name, notes);
        if (!gradient) {
          note(kEffectsNote);
          continue;
        }
        overlay.gradient = std::move(gradient);
      } else {
        note(kEffectsNote);
        continue;
      }
      out.fillOverlay = std::move(overlay);
    } else {
      note(kEffectsNote);
    }
  }
  // A list that yields nothing gives none, the same as no list at all; effect_style_source tells
  // the two apart by looking at the markup.
  if (!out.shadow && !out.reflection && !out.glow && !out.softEdges && !out.fillOverlay) return std::nullopt;
  return out;
}

std::string effect_list_markup(std::string_view text, opc::XmlNode node) {
  opc::XmlNode list = opc::find_child(node, opc::ns::kDrawingML, "effectLst");
  // The node's offsets count into the text its document was parsed from, so that same text must be
  // passed. An end beyond the text gives an empty string.
  if (!list || list.end() > text.size()) return {};
  return std::string(text.substr(list.start(), list.end() - list.start()));
}

std::optional<drawingml::StyleRef> effect_style_source(opc::XmlNode sp_pr, opc::XmlNode style) {
  // Even an empty effectLst counts as the shape's own choice and keeps the theme's effects away.
  if (opc::find_child(sp_pr, opc::ns::kDrawingML, "effectLst") ||
      opc::find_child(sp_pr, opc::ns::kDrawingML, "effectDag")) {
    return std::nullopt;
  }
  opc::XmlNode ref = opc::find_child(style, opc::ns::kDrawingML, "effectRef");
  if (!ref) return std::nullopt;
  return drawingml::read_style_ref(ref);
}

std::optional<model::ShapeEffects> read_shape_effects(const ReadContext& context, opc::XmlNode sp_pr,
                                                      opc::XmlNode style, std::string_view name, LoadNotes& notes) {
  // This call matters for its notes as well: when a theme source exists there was no effectLst, so
  // the own result is none, but three-dimensional settings of the shape are still noted.
  std::optional<model::ShapeEffects> own = read_effects(context, sp_pr, std::nullopt, name, notes);
  const std::optional<drawingml::StyleRef> source = effect_style_source(sp_pr, style);
  if (!source) return own;
  return theme_effects_for_ref(context, *source, name, notes);
}

std::optional<model::ShapeEffects> theme_effects_for_ref(const ReadContext& context,
                                                         const drawingml::StyleRef& reference, std::string_view name,
                                                         LoadNotes& notes) {
  if (reference.idx < 1) return std::nullopt;
  const std::vector<opc::XmlNode>& styles = context.theme_effect_styles;
  // The index is 1-based, so 3 selects the style at position 2. The test above rules out zero and
  // negatives, which the unsigned cast would turn into huge values.
  if (static_cast<uint64_t>(reference.idx) > styles.size()) {
    record_fidelity_note(notes, context.owner_id, kEffectsNote, name);
    return std::nullopt;
  }
  opc::XmlNode effect_style = styles[static_cast<size_t>(reference.idx - 1)];
  if (opc::find_child(effect_style, opc::ns::kDrawingML, "scene3d") ||
      opc::find_child(effect_style, opc::ns::kDrawingML, "sp3d")) {
    record_fidelity_note(notes, context.owner_id, "shape-3d", name);
  }
  return read_effects(context, effect_style, reference.color, name, notes);
}

}  // namespace slides::pptx
