// The shape style gallery: 77 numbered styles kept as constant JSON texts of
// Tile. Entries 1 to 42 pick fill, line and effect styles from the theme's
// format scheme and colour them with a theme slot; entries 43 to 77 carry
// their own fill and line. A style resolved against a theme is a
// ShapeStyleLook, ready to be written into shapes and text boxes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.h"
#include "model/describe.h"
#include "model/fill.h"
#include "model/json_read.h"
#include "model/theme.h"

namespace slides::catalogue {

inline constexpr std::size_t kShapeStyleCount = 77;

// A colour of the gallery: a theme slot with transforms and an alpha in whole
// percent.
struct TileColor {
  std::string slot;
  std::vector<model::StyleColorOp> ops;
  std::optional<std::int64_t> alpha;
  bool operator==(const TileColor&) const = default;
};

// A 1-based index into the theme's fills, lines or effects (0 for none) and
// the colour that fills in the scheme's placeholder colour.
struct TileRef {
  std::uint64_t idx = 0;
  TileColor color;
  bool operator==(const TileRef&) const = default;
};

struct TileStop {
  double position = 0.0;  // percent
  TileColor color;
  bool operator==(const TileStop&) const = default;
};

struct TileFillNone {
  bool operator==(const TileFillNone&) const = default;
};
struct TileFillSolid {
  TileColor color;
  bool operator==(const TileFillSolid&) const = default;
};
struct TileFillGradient {
  double angle = 0.0;
  bool scaled = false;
  std::vector<TileStop> stops;
  bool operator==(const TileFillGradient&) const = default;
};
using TileFill = std::variant<TileFillNone, TileFillSolid, TileFillGradient>;

struct TileLine {
  std::int64_t width = 0;  // EMU
  TileColor color;
  bool operator==(const TileLine&) const = default;
};

struct TileTheme {
  TileRef fill;
  TileRef line;
  TileRef effect;
  TileColor text;
  bool operator==(const TileTheme&) const = default;
};
struct TilePreset {
  TileFill fill;
  std::optional<TileLine> line;
  TileColor text;
  bool operator==(const TilePreset&) const = default;
};
using Tile = std::variant<TileTheme, TilePreset>;

inline auto describe(model::Tag<TileColor>) {
  using C = TileColor;
  return model::record<C>("TileColor", model::field("slot", &C::slot), model::field("ops", &C::ops),
                          model::field("alpha", &C::alpha).omit_none());
}
inline auto describe(model::Tag<TileRef>) {
  return model::record<TileRef>("TileRef", model::field("idx", &TileRef::idx).as_usize(), model::field("color", &TileRef::color));
}
inline auto describe(model::Tag<TileStop>) {
  return model::record<TileStop>("TileStop", model::field("position", &TileStop::position),
                                 model::field("color", &TileStop::color));
}
inline auto describe(model::Tag<TileFillSolid>) {
  return model::record<TileFillSolid>("Solid", model::field("color", &TileFillSolid::color));
}
inline auto describe(model::Tag<TileFillGradient>) {
  using G = TileFillGradient;
  return model::record<G>("Gradient", model::field("angle", &G::angle), model::field("scaled", &G::scaled),
                          model::field("stops", &G::stops));
}
inline auto describe(model::Tag<TileFill>) {
  return model::internally_tagged<TileFill>("TileFill", "kind", {"none", "solid", "gradient"},
                                            {"None", "Solid", "Gradient"});
}
inline auto describe(model::Tag<TileLine>) {
  return model::record<TileLine>("TileLine", model::field("width", &TileLine::width),
                                 model::field("color", &TileLine::color));
}
inline auto describe(model::Tag<TileTheme>) {
  using T = TileTheme;
  return model::record<T>("Theme", model::field("fill", &T::fill), model::field("line", &T::line),
                          model::field("effect", &T::effect), model::field("text", &T::text));
}
inline auto describe(model::Tag<TilePreset>) {
  using P = TilePreset;
  return model::record<P>("Preset", model::field("fill", &P::fill), model::field("line", &P::line),
                          model::field("text", &P::text));
}
inline auto describe(model::Tag<Tile>) {
  return model::internally_tagged<Tile>("Tile", "kind", {"theme", "preset"}, {"Theme", "Preset"});
}

// The gallery texts, entry n at position n - 1.
std::span<const std::string_view> shape_style_texts();

// A gallery text read as one Tile; only white space may follow it.
Result<Tile, model::ReadError> read_tile_text(std::string_view text);

// A style resolved against a theme. Colours are "#RRGGBB" or, where no
// transform had to be worked out, theme slot names.
struct ShapeStyleLook {
  std::optional<std::string> fill_color;
  std::optional<std::int64_t> fill_alpha;
  std::optional<model::BackgroundGradient> gradient;
  std::optional<model::ShapeLine> line;
  std::optional<model::ShapeShadow> shadow;
  std::optional<model::ShapeGlow> glow;
  std::optional<model::ShapeSoftEdges> soft_edges;
  std::optional<model::ShapeReflection> reflection;
  std::string text_color;
  bool operator==(const ShapeStyleLook&) const = default;
};

enum class ShapeStyleMiss : std::uint8_t {
  UnknownNumber,   // outside 1 to 77
  NoFormatScheme,  // a theme entry on a theme without a format scheme
};

// Gallery entry `number` resolved against the theme.
Result<ShapeStyleLook, ShapeStyleMiss> shape_style_entry(const model::Theme& theme, std::size_t number);

// A colour text with transforms: unchanged without transforms; otherwise the
// slot's colour (or the text itself when it names no slot) through the
// transforms, or that base when they cannot be applied.
std::string gallery_tile_fill(const model::Theme& theme, std::string_view color,
                              const std::vector<model::StyleColorOp>& ops);

// A scheme colour made concrete by a tile colour: the placeholder colour
// takes the tile's slot, with the tile's transforms before the scheme's. The
// alpha is kept only below 100.
std::pair<std::string, std::optional<std::int64_t>> theme_color_under_tile(const model::Theme& theme,
                                                                           const model::StyleColor& style,
                                                                           const TileColor& tile);

// The look's effects as an element's effect records.
model::ShapeEffects shape_effects_from_look(const ShapeStyleLook& look);

// The effects an element styled with them carries: none when every part is
// absent, so that a style without effects leaves no effects record.
std::optional<model::ShapeEffects> style_effects_or_none(const model::ShapeEffects& effects);

}  // namespace slides::catalogue
