// Colours, outlines, fills, picture adjustments and effects: the look of
// elements, backgrounds, table styles and theme formats. Each record mirrors
// one DrawingML construct; fields stand in their declaration order, which is
// also the order of a record's array form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/box.h"
#include "model/describe.h"
#include "model/provenance.h"

namespace slides::model {

// One DrawingML colour modifier ("lumMod", "tint", ...) with its `val`,
// thousandths of a percent for the percentage modifiers.
struct ColorOp {
  std::string op;
  int64_t value = 0;
  bool operator==(const ColorOp&) const = default;
};

// The modifier record of the colours of the shape-style gallery; the same form as ColorOp.
struct StyleColorOp {
  std::string op;
  int64_t value = 0;
  bool operator==(const StyleColorOp&) const = default;
};

// A colour of a theme format record; an absent colour is the placeholder colour (phClr).
struct StyleColor {
  std::optional<std::string> color;
  std::vector<StyleColorOp> ops;
  std::optional<int64_t> alpha;
  bool operator==(const StyleColor&) const = default;
};

// A colour taken from the theme: the slot after the colour map, its modifiers and,
// when it was reached through the colour map, the scheme name it was given by.
struct ThemeColorRef {
  std::string slot;
  std::vector<ColorOp> ops;
  std::optional<std::string> scheme;
  bool operator==(const ThemeColorRef&) const = default;
};

// The provenance of a value with one colour (a gradient stop, shadow, glow,
// fill overlay, table style fill, a placeholder's geometry fill).
struct ColorProvenance {
  // The theme colour the colour was read as, where it is one: set by the
  // package reader, read by theme changes (which give the value the new
  // theme's colour) and by the writer (which writes the theme colour again).
  std::optional<ThemeColorRef> colorTheme;
  bool operator==(const ColorProvenance&) const = default;
};

// The provenance of a duotone recolouring (of a picture fill or a picture).
struct DuotoneProvenance {
  // The theme colours the two tones were read as, where they are theme
  // colours: set by the package reader, read by theme changes so that the
  // tones follow the theme.
  std::array<std::optional<ThemeColorRef>, 2> duotoneTheme;
  bool operator==(const DuotoneProvenance&) const = default;
};

// An outline; an absent colour is a line without fill.
struct ShapeLine {
  std::optional<std::string> color;
  int64_t width = 0;
  std::string dash;
  bool operator==(const ShapeLine&) const = default;
};

// The decoration at one end of an outline (headEnd or tailEnd).
struct LineEnd {
  std::string kind;
  std::string width;
  std::string length;
  bool operator==(const LineEnd&) const = default;
};

struct GradientStop {
  double position = 0.0;
  std::string color;
  std::optional<int64_t> alpha;
  Provenance<ColorProvenance> provenance;
  bool operator==(const GradientStop&) const = default;
};

// A linear gradient.
struct ShapeGradient {
  double angle = 0.0;
  bool scaled = false;
  std::vector<GradientStop> stops;
  bool operator==(const ShapeGradient&) const = default;
};

// Turns a gradient into a path gradient: the path kind and its focus rectangle in percent.
struct GradientPath {
  std::string kind;
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  bool operator==(const GradientPath&) const = default;
};

// A ShapeGradient whose angle, scaled and stops stand flat beside an optional
// path in the JSON form: the gradient of backgrounds, of shape and text
// elements and of text styles.
struct BackgroundGradient {
  ShapeGradient gradient;
  std::optional<GradientPath> path;
  bool operator==(const BackgroundGradient&) const = default;
};

// The provenance of a pattern's two colours.
struct PatternProvenance {
  // The theme colours the foreground and the background were read as, where
  // they are theme colours: set by the package reader, read by theme changes
  // (which give each the new theme's colour) and by the writer (which writes
  // the theme colour again).
  std::array<std::optional<ThemeColorRef>, 2> colorThemes;
  bool operator==(const PatternProvenance&) const = default;
};

// A two-colour pattern (pattFill).
struct PatternFill {
  std::string preset;
  std::string foreground;
  std::string background;
  std::optional<int64_t> foregroundAlpha;
  std::optional<int64_t> backgroundAlpha;
  Provenance<PatternProvenance> provenance;
  bool operator==(const PatternFill&) const = default;
};

// The 54 DrawingML preset pattern names, in the order of the system's table.
inline constexpr std::array<std::string_view, 54> pattern_preset_names{
    "pct5",      "pct10",      "pct20",      "pct25",      "pct30",    "pct40",     "pct50",
    "pct60",     "pct70",      "pct75",      "pct80",      "pct90",    "horz",      "vert",
    "ltHorz",    "ltVert",     "dkHorz",     "dkVert",     "narHorz",  "narVert",   "dashHorz",
    "dashVert",  "cross",      "dnDiag",     "upDiag",     "ltDnDiag", "ltUpDiag",  "dkDnDiag",
    "dkUpDiag",  "wdDnDiag",   "wdUpDiag",   "dashDnDiag", "dashUpDiag", "diagCross", "smCheck",
    "lgCheck",   "smGrid",     "lgGrid",     "dotGrid",    "smConfetti", "lgConfetti", "horzBrick",
    "diagBrick", "solidDmnd",  "openDmnd",   "dotDmnd",    "plaid",    "sphere",    "weave",
    "divot",     "shingle",    "wave",       "trellis",    "zigZag"};

// Shares of a picture cut away (or, for a stretch, inset) at each edge, 0 to 1.
struct Crop {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  bool operator==(const Crop&) const = default;
};

// The tiling of a picture fill.
struct PictureTile {
  int64_t x = 0;
  int64_t y = 0;
  double scaleX = 0.0;
  double scaleY = 0.0;
  std::string flip;
  std::string align;
  bool operator==(const PictureTile&) const = default;
};

// Two colour texts of a duotone recolouring.
using ColorPair = std::array<std::string, 2>;

// A picture used as a fill (blipFill); also the picture background of pages.
struct PictureFill {
  std::string mediaId;
  std::optional<Crop> crop;
  std::optional<Crop> stretch;
  std::optional<PictureTile> tile;
  std::optional<int64_t> alpha;
  std::optional<ColorPair> duotone;
  Provenance<DuotoneProvenance> provenance;
  bool operator==(const PictureFill&) const = default;
};

// One colour replaced by another (clrChange).
struct ColorChange {
  std::string from;
  std::string to;
  std::optional<int64_t> toAlpha;
  bool ignoreAlpha = false;
  bool operator==(const ColorChange&) const = default;
};

// Colour adjustments of a picture element's image.
struct PictureRecolor {
  bool grayscale = false;
  std::optional<ColorPair> duotone;
  Provenance<DuotoneProvenance> provenance;
  std::optional<double> brightness;
  std::optional<double> contrast;
  std::optional<ColorChange> colorChange;
  bool operator==(const PictureRecolor&) const = default;
};

enum class ShadowKind { Outer, Inner, Preset };

struct ShapeShadow {
  ShadowKind kind = ShadowKind::Outer;
  std::optional<int64_t> preset;
  std::string color;
  int64_t alpha = 0;
  int64_t blur = 0;
  int64_t distance = 0;
  int64_t direction = 0;
  std::optional<int64_t> scaleX;
  std::optional<int64_t> scaleY;
  Provenance<ColorProvenance> provenance;
  bool operator==(const ShapeShadow&) const = default;
};

struct ShapeReflection {
  int64_t alpha = 0;
  int64_t size = 0;
  int64_t blur = 0;
  int64_t distance = 0;
  std::optional<int64_t> direction;
  bool operator==(const ShapeReflection&) const = default;
};

struct ShapeGlow {
  std::string color;
  int64_t alpha = 0;
  int64_t radius = 0;
  Provenance<ColorProvenance> provenance;
  bool operator==(const ShapeGlow&) const = default;
};

struct ShapeSoftEdges {
  int64_t radius = 0;
  bool operator==(const ShapeSoftEdges&) const = default;
};

// A fill blended over the element's fill: a colour with its alpha, or a gradient.
struct FillOverlay {
  std::string blend;
  std::optional<std::string> color;
  std::optional<int64_t> alpha;
  std::optional<ShapeGradient> gradient;
  Provenance<ColorProvenance> provenance;
  bool operator==(const FillOverlay&) const = default;
};

// The effect list of an element, a text style or a table background; an absent
// effect is off. Each effect is held apart, on the heap: most lists hold one
// or two of them, and a text element holds two lists (its own and its
// style's).
struct ShapeEffects {
  Box<ShapeShadow> shadow;
  Box<ShapeReflection> reflection;
  Box<ShapeGlow> glow;
  Box<ShapeSoftEdges> softEdges;
  Box<FillOverlay> fillOverlay;
  bool operator==(const ShapeEffects&) const = default;
};

// The outline that stands in where none is given: dk1, 9525 EMU (0.75 pt), solid.
ShapeLine default_outline();

// True when the recolouring changes nothing: no grayscale and every adjustment absent.
bool picture_recolor_is_empty(const PictureRecolor& recolor);

// ---- JSON descriptions ------------------------------------------------------

inline auto describe(Tag<ColorOp>) {
  return record<ColorOp>("ColorOp", field("op", &ColorOp::op), field("value", &ColorOp::value));
}
inline auto describe(Tag<StyleColorOp>) {
  return record<StyleColorOp>("StyleColorOp", field("op", &StyleColorOp::op),
                              field("value", &StyleColorOp::value));
}
inline auto describe(Tag<StyleColor>) {
  return record<StyleColor>("StyleColor", field("color", &StyleColor::color).omit_none(),
                            field("ops", &StyleColor::ops),
                            field("alpha", &StyleColor::alpha).omit_none());
}
inline auto describe(Tag<ThemeColorRef>) {
  return record<ThemeColorRef>("ThemeColorRef", field("slot", &ThemeColorRef::slot),
                               field("ops", &ThemeColorRef::ops).omit_empty(),
                               field("scheme", &ThemeColorRef::scheme).omit_none());
}
inline auto describe(Tag<ShapeLine>) {
  return record<ShapeLine>("ShapeLine", field("color", &ShapeLine::color),
                           field("width", &ShapeLine::width), field("dash", &ShapeLine::dash));
}
inline auto describe(Tag<LineEnd>) {
  return record<LineEnd>("LineEnd", field("kind", &LineEnd::kind), field("width", &LineEnd::width),
                         field("length", &LineEnd::length));
}
inline auto describe(Tag<GradientStop>) {
  return record<GradientStop>("GradientStop", field("position", &GradientStop::position),
                              field("color", &GradientStop::color),
                              field("alpha", &GradientStop::alpha).omit_none());
}
inline auto describe(Tag<ShapeGradient>) {
  return record<ShapeGradient>("ShapeGradient", field("angle", &ShapeGradient::angle),
                               field("scaled", &ShapeGradient::scaled),
                               field("stops", &ShapeGradient::stops));
}
inline auto describe(Tag<GradientPath>) {
  return record<GradientPath>("GradientPath", field("kind", &GradientPath::kind),
                              field("left", &GradientPath::left), field("top", &GradientPath::top),
                              field("right", &GradientPath::right),
                              field("bottom", &GradientPath::bottom));
}
inline auto describe(Tag<BackgroundGradient>) {
  return record<BackgroundGradient>(
      "BackgroundGradient", field("gradient", &BackgroundGradient::gradient).flatten(),
      field("path", &BackgroundGradient::path).omit_none());
}
inline auto describe(Tag<PatternFill>) {
  return record<PatternFill>("PatternFill", field("preset", &PatternFill::preset),
                             field("foreground", &PatternFill::foreground),
                             field("background", &PatternFill::background),
                             field("foregroundAlpha", &PatternFill::foregroundAlpha).omit_none(),
                             field("backgroundAlpha", &PatternFill::backgroundAlpha).omit_none())
      .refuse_unknown();
}
inline auto describe(Tag<Crop>) {
  return record<Crop>("Crop", field("left", &Crop::left), field("top", &Crop::top),
                      field("right", &Crop::right), field("bottom", &Crop::bottom));
}
inline auto describe(Tag<PictureTile>) {
  return record<PictureTile>("PictureTile", field("x", &PictureTile::x), field("y", &PictureTile::y),
                             field("scaleX", &PictureTile::scaleX),
                             field("scaleY", &PictureTile::scaleY), field("flip", &PictureTile::flip),
                             field("align", &PictureTile::align));
}
inline auto describe(Tag<PictureFill>) {
  return record<PictureFill>("PictureFill", field("mediaId", &PictureFill::mediaId),
                             field("crop", &PictureFill::crop).omit_none(),
                             field("stretch", &PictureFill::stretch).omit_none(),
                             field("tile", &PictureFill::tile).omit_none(),
                             field("alpha", &PictureFill::alpha).omit_none(),
                             field("duotone", &PictureFill::duotone).omit_none());
}
inline auto describe(Tag<ColorChange>) {
  return record<ColorChange>("ColorChange", field("from", &ColorChange::from),
                             field("to", &ColorChange::to),
                             field("toAlpha", &ColorChange::toAlpha).omit_none(),
                             field("ignoreAlpha", &ColorChange::ignoreAlpha).omit_false());
}
inline auto describe(Tag<PictureRecolor>) {
  return record<PictureRecolor>("PictureRecolor",
                                field("grayscale", &PictureRecolor::grayscale).omit_false(),
                                field("duotone", &PictureRecolor::duotone).omit_none(),
                                field("brightness", &PictureRecolor::brightness).omit_none(),
                                field("contrast", &PictureRecolor::contrast).omit_none(),
                                field("colorChange", &PictureRecolor::colorChange).omit_none());
}
inline auto describe(Tag<ShadowKind>) {
  return enumeration<ShadowKind>("ShadowKind", {"outer", "inner", "preset"});
}
inline auto describe(Tag<ShapeShadow>) {
  return record<ShapeShadow>("ShapeShadow", field("kind", &ShapeShadow::kind),
                             field("preset", &ShapeShadow::preset).omit_none(),
                             field("color", &ShapeShadow::color), field("alpha", &ShapeShadow::alpha),
                             field("blur", &ShapeShadow::blur),
                             field("distance", &ShapeShadow::distance),
                             field("direction", &ShapeShadow::direction),
                             field("scaleX", &ShapeShadow::scaleX).omit_none(),
                             field("scaleY", &ShapeShadow::scaleY).omit_none());
}
inline auto describe(Tag<ShapeReflection>) {
  return record<ShapeReflection>("ShapeReflection", field("alpha", &ShapeReflection::alpha),
                                 field("size", &ShapeReflection::size),
                                 field("blur", &ShapeReflection::blur),
                                 field("distance", &ShapeReflection::distance),
                                 field("direction", &ShapeReflection::direction).omit_none());
}
inline auto describe(Tag<ShapeGlow>) {
  return record<ShapeGlow>("ShapeGlow", field("color", &ShapeGlow::color),
                           field("alpha", &ShapeGlow::alpha), field("radius", &ShapeGlow::radius));
}
inline auto describe(Tag<ShapeSoftEdges>) {
  return record<ShapeSoftEdges>("ShapeSoftEdges", field("radius", &ShapeSoftEdges::radius));
}
inline auto describe(Tag<FillOverlay>) {
  return record<FillOverlay>("FillOverlay", field("blend", &FillOverlay::blend),
                             field("color", &FillOverlay::color).omit_none(),
                             field("alpha", &FillOverlay::alpha).omit_none(),
                             field("gradient", &FillOverlay::gradient).omit_none());
}
inline auto describe(Tag<ShapeEffects>) {
  return record<ShapeEffects>("ShapeEffects", field("shadow", &ShapeEffects::shadow).omit_none(),
                              field("reflection", &ShapeEffects::reflection).omit_none(),
                              field("glow", &ShapeEffects::glow).omit_none(),
                              field("softEdges", &ShapeEffects::softEdges).omit_none(),
                              field("fillOverlay", &ShapeEffects::fillOverlay).omit_none());
}

}  // namespace slides::model
