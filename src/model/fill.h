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

// A ShapeGradient laid out flat, with an optional path: the gradient of
// backgrounds, of shape and text elements and of text styles.
struct BackgroundGradient {
  double angle = 0.0;
  bool scaled = false;
  std::vector<GradientStop> stops;
  std::optional<GradientPath> path;
  bool operator==(const BackgroundGradient&) const = default;
};

// A two-colour pattern (pattFill).
struct PatternFill {
  std::string preset;
  std::string foreground;
  std::string background;
  std::optional<int64_t> foregroundAlpha;
  std::optional<int64_t> backgroundAlpha;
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
  std::optional<double> brightness;
  std::optional<double> contrast;
  std::optional<ColorChange> colorChange;
  bool operator==(const PictureRecolor&) const = default;
};

enum class ShadowKind { Outer, Inner, Preset };
inline constexpr std::array<std::string_view, 3> shadow_kind_names{"outer", "inner", "preset"};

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
  bool operator==(const FillOverlay&) const = default;
};

// The effect list of an element, a text style or a table background; an absent
// effect is off.
struct ShapeEffects {
  std::optional<ShapeShadow> shadow;
  std::optional<ShapeReflection> reflection;
  std::optional<ShapeGlow> glow;
  std::optional<ShapeSoftEdges> softEdges;
  std::optional<FillOverlay> fillOverlay;
  bool operator==(const ShapeEffects&) const = default;
};

}  // namespace slides::model
