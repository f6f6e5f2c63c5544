/*
 * Turns a gallery number and a theme into a finished ShapeStyleLook. shape_style_entry parses the
 * entry's text anew on each call and takes one of two paths: a preset entry is resolved from its
 * own data, while a theme entry picks rows of the theme's format scheme, and its fill, line and
 * effect steps each write their own fields of one shared look. The colours on both paths pass
 * through gallery_tile_fill. The last two functions carry a look's effects over to element
 * records.
 */
#include "catalogue/shape_styles.h"

#include <cmath>

#include "base/fatal.h"
#include "base/json/parse.h"
#include "catalogue/format_schemes.h"
#include "drawingml/color.h"
#include "drawingml/color_map.h"

namespace slides::catalogue {

namespace {

Tile builtin_tile(std::size_t number) {
  // The caller must have checked the number: entry 1 lies at index 0, and a 0 would wrap round to
  // a huge index.
  auto tile = read_tile_text(shape_style_texts()[number - 1]);
  if (!tile) fatal("плитка порождена из переписи — она читается");
  return std::move(*tile);
}

std::string resolve_tile(const model::Theme& theme, const TileColor& color) {
  return gallery_tile_fill(theme, color.slot, color.ops);
}

// A full alpha says the same as none, so it is dropped: 100 gives no value, 40 stays 40.
std::optional<std::int64_t> kept_alpha(const std::optional<std::int64_t>& alpha) {
  if (alpha && *alpha < 100) return alpha;
  return std::nullopt;
}

void theme_fill(ShapeStyleLook& look, const model::Theme& theme, const model::ThemeFormats& formats,
                const TileRef& ref) {
  // An index past the end is treated like 0, and the look keeps its empty fill. With three fills,
  // idx 3 reads element 2 and idx 4 returns here.
  if (ref.idx == 0 || ref.idx > formats.fills.size()) return;
  const model::ThemeFillStyle& fill = formats.fills[ref.idx - 1];
  if (const auto* solid = std::get_if<model::ThemeFillSolid>(&fill)) {
    auto [color, alpha] = theme_color_under_tile(theme, solid->color, ref.color);
    look.fill_color = std::move(color);
    look.fill_alpha = alpha;
  } else if (const auto* gradient = std::get_if<model::ThemeFillGradient>(&fill)) {
    model::BackgroundGradient out;
    out.gradient.angle = gradient->angle;
    out.gradient.scaled = gradient->scaled;
    out.path = gradient->path;
    for (const model::ThemeStop& stop : gradient->stops) {
      // Stops are resolved one by one, since each may have its own colour, transforms and alpha.
      auto [color, alpha] = theme_color_under_tile(theme, stop.color, ref.color);
      out.gradient.stops.push_back(model::GradientStop{stop.position, std::move(color), alpha, {}});
    }
    look.gradient = std::move(out);
  } else if (std::holds_alternative<model::ThemeFillOther>(fill)) {
    // A fill of this kind gives no colour to work from, so the shape gets a flat coat of the
    // tile's colour.
    look.fill_color = resolve_tile(theme, ref.color);
  }
}

void theme_line(ShapeStyleLook& look, const model::Theme& theme, const model::ThemeFormats& formats,
                const TileRef& ref) {
  if (ref.idx == 0 || ref.idx > formats.lines.size()) return;
  const model::ThemeLineStyle& line = formats.lines[ref.idx - 1];
  // A line without a colour is passed on as an empty StyleColor, which counts as the placeholder
  // and so takes the tile's colour.
  auto colored = theme_color_under_tile(theme, line.color.value_or(model::StyleColor{}), ref.color);
  look.line = model::ShapeLine{std::move(colored.first), line.width, line.dash};
}

void theme_effect(ShapeStyleLook& look, const model::Theme& theme, const model::ThemeFormats& formats,
                  const TileRef& ref) {
  if (ref.idx == 0 || ref.idx > formats.effects.size()) return;
  const model::ThemeEffectStyle& effect = formats.effects[ref.idx - 1];
  if (effect.shadow) {
    const model::ThemeShadow& from = *effect.shadow;
    auto [color, alpha] = theme_color_under_tile(theme, from.color, ref.color);
    model::ShapeShadow shadow;
    // Every kind other than "inner" becomes an outer shadow.
    shadow.kind = from.kind == "inner" ? model::ShadowKind::Inner : model::ShadowKind::Outer;
    shadow.color = std::move(color);
    // kept_alpha has removed a full alpha, so a missing one means 100 here.
    shadow.alpha = alpha.value_or(100);
    shadow.blur = from.blur;
    shadow.distance = from.distance;
    // Rounds to the nearest whole number, halves away from zero: 44.5 becomes 45.
    shadow.direction = static_cast<std::int64_t>(std::llround(from.direction));
    look.shadow = std::move(shadow);
  }
  if (effect.glow) {
    auto [color, alpha] = theme_color_under_tile(theme, effect.glow->color, ref.color);
    look.glow = model::ShapeGlow{std::move(color), alpha.value_or(100), effect.glow->radius};
  }
  // These two parts need no colour resolved and are copied as they are, absent or not.
  look.soft_edges = effect.softEdges;
  look.reflection = effect.reflection;
}

ShapeStyleLook preset_look(const model::Theme& theme, const TilePreset& tile) {
  ShapeStyleLook look;
  if (const auto* solid = std::get_if<TileFillSolid>(&tile.fill)) {
    look.fill_color = resolve_tile(theme, solid->color);
    look.fill_alpha = kept_alpha(solid->color.alpha);
  } else if (const auto* gradient = std::get_if<TileFillGradient>(&tile.fill)) {
    model::BackgroundGradient out;
    out.gradient.angle = gradient->angle;
    out.gradient.scaled = gradient->scaled;
    for (const TileStop& stop : gradient->stops) {
      out.gradient.stops.push_back(
          model::GradientStop{stop.position, resolve_tile(theme, stop.color), kept_alpha(stop.color.alpha), {}});
    }
    look.gradient = std::move(out);
  }
  // A preset line has no dash of its own, so it is drawn solid.
  if (tile.line) look.line = model::ShapeLine{resolve_tile(theme, tile.line->color), tile.line->width, "solid"};
  look.text_color = resolve_tile(theme, tile.text);
  return look;
}

}  // namespace

Result<Tile, model::ReadError> read_tile_text(std::string_view text) {
  auto value = json::parse(text);
  // Text that is not JSON and JSON that is not a Tile both reach the caller as a ReadError.
  if (!value) return err(model::ReadError{value.error().to_string()});
  return model::from_json<Tile>(*value);
}

std::string gallery_tile_fill(const model::Theme& theme, std::string_view color,
                              const std::vector<model::StyleColorOp>& ops) {
  if (ops.empty()) return std::string(color);
  std::string base = drawingml::theme_color_by_slot(theme.colors, color).value_or(std::string(color));
  std::vector<drawingml::ColorModifier> modifiers;
  // The order of the transforms is kept, because they build on one another and another order can
  // give another colour.
  for (const model::StyleColorOp& op : ops) modifiers.push_back(drawingml::ColorModifier{op.op, op.value});
  auto applied = drawingml::apply_color_transforms(base, modifiers);
  if (!applied.ok()) return base;
  return std::move(applied).value();
}

std::pair<std::string, std::optional<std::int64_t>> theme_color_under_tile(const model::Theme& theme,
                                                                           const model::StyleColor& style,
                                                                           const TileColor& tile) {
  if (!style.color) {
    std::vector<model::StyleColorOp> ops = tile.ops;
    ops.insert(ops.end(), style.ops.begin(), style.ops.end());
    // The scheme's alpha wins over the tile's even when it is full: 100 over a tile's 50 gives no
    // alpha, not 50.
    return {gallery_tile_fill(theme, tile.slot, ops), kept_alpha(style.alpha ? style.alpha : tile.alpha)};
  }
  // A scheme colour that is not the placeholder ignores the tile altogether, its alpha included.
  return {gallery_tile_fill(theme, *style.color, style.ops), kept_alpha(style.alpha)};
}

Result<ShapeStyleLook, ShapeStyleMiss> shape_style_entry(const model::Theme& theme, std::size_t number) {
  // Has to come before builtin_tile, which indexes the texts without a check.
  if (number < 1 || number > kShapeStyleCount) return err(ShapeStyleMiss::UnknownNumber);
  const Tile tile = builtin_tile(number);
  // Presets return before the format scheme is asked for, so entries of this kind also work on a
  // theme that has none.
  if (const auto* preset = std::get_if<TilePreset>(&tile)) return preset_look(theme, *preset);
  const auto& entry = std::get<TileTheme>(tile);
  std::optional<model::ThemeFormats> formats = master_format_scheme(theme);
  if (!formats) return err(ShapeStyleMiss::NoFormatScheme);
  ShapeStyleLook look;
  theme_fill(look, theme, *formats, entry.fill);
  theme_line(look, theme, *formats, entry.line);
  theme_effect(look, theme, *formats, entry.effect);
  look.text_color = resolve_tile(theme, entry.text);
  return look;
}

model::ShapeEffects shape_effects_from_look(const ShapeStyleLook& look) {
  model::ShapeEffects effects;
  effects.shadow = look.shadow;
  effects.glow = look.glow;
  effects.softEdges = look.soft_edges;
  effects.reflection = look.reflection;
  return effects;
}

std::optional<model::ShapeEffects> style_effects_or_none(const model::ShapeEffects& effects) {
  if (effects == model::ShapeEffects{}) return std::nullopt;
  return effects;
}

}  // namespace slides::catalogue
