// DrawingML colours: one colour element (srgbClr, sysClr, prstClr, scrgbClr,
// hslClr, schemeClr) read into a base and its ordered modifiers, and the
// modifier arithmetic that turns an RGB base into the final "#RRGGBB". The same
// arithmetic serves the model's theme colours with ops, so the modifier names
// and formulas here are those of the whole program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.h"
#include "opc/xml.h"

namespace slides::drawingml {

// The attribute without namespace of that local name (exact bytes); none for a
// node that is not an element or has no such attribute.
std::optional<std::string_view> attribute_value(opc::XmlNode node, std::string_view name);
// The attribute of that namespace URI and local name; an attribute without
// namespace never matches.
std::optional<std::string_view> attribute_value_ns(opc::XmlNode node, std::string_view ns_uri,
                                                   std::string_view name);

// A colour base.
struct RgbBase {
  std::string text;  // "#" and upper-case hexadecimal digits, normally six
  bool operator==(const RgbBase&) const = default;
};
struct SchemeBase {
  std::string name;  // the schemeClr val as written: "accent1", "tx1", "phClr" ...
  bool operator==(const SchemeBase&) const = default;
};
struct UnsupportedBase {
  std::string name;  // the local name of the element that gave no colour
  bool operator==(const UnsupportedBase&) const = default;
};
using ColorBase = std::variant<RgbBase, SchemeBase, UnsupportedBase>;

// One modifier element: its local name and its val (0 when absent or not a
// whole number). 100000 stands for 100 %, 60000 for one degree.
struct ColorModifier {
  std::string name;
  int64_t val = 0;
  bool operator==(const ColorModifier&) const = default;
};

struct Color {
  ColorBase base;
  std::vector<ColorModifier> modifiers;
  bool operator==(const Color&) const = default;

  const RgbBase* rgb() const { return std::get_if<RgbBase>(&base); }
  const SchemeBase* scheme() const { return std::get_if<SchemeBase>(&base); }
  const UnsupportedBase* unsupported() const { return std::get_if<UnsupportedBase>(&base); }
};

// Reads one colour element; whatever cannot be read becomes an Unsupported
// base named after the element (empty for a node that is not an element).
Color read_color(opc::XmlNode node);
// The first element child whose local name is at least three bytes and ends in
// "Clr", read with read_color.
std::optional<Color> read_child_color(opc::XmlNode node);
// The element children of a colour element as modifiers, in document order.
std::vector<ColorModifier> read_color_modifiers(opc::XmlNode node);
// A scheme colour without modifiers.
Color scheme_color(std::string_view slot);

// The colour with its "alpha" modifiers taken off, and the opacity they gave in
// whole percent (0 to 99); none for the opacity means opaque.
struct AlphaSplit {
  std::optional<Color> color;
  std::optional<int64_t> alpha;
};
AlphaSplit split_alpha(const std::optional<Color>& color);

// The working spaces of the modifier arithmetic.
enum class ColorSpace : uint8_t { Srgb, LinearRgb, Hsl };

// Applies the modifiers in order to a "#RRGGBB" base (leading "#" optional and
// repeatable, bytes after the sixth digit ignored). The error is a note code:
// "color-rgb" for a base that is not six hexadecimal digits, "color-" and the
// modifier's name for the first modifier that is not supported.
Result<std::string, std::string> apply_color_transforms(std::string_view base,
                                                         const std::vector<ColorModifier>& modifiers);

struct Rgb {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
};
// Hue in degrees (any value), saturation and lightness 0 to 1; gamma-encoded RGB.
Rgb hsl_to_rgb(double h, double s, double l);
double srgb_to_linear(double v);
double linear_to_srgb(double v);
// 0 to 1 onto 0 to 255, to the nearest with exact halves going down; NaN gives 0.
uint8_t channel_byte(double v);
// "#RRGGBB" from three channel bytes.
std::string hex_color(uint8_t r, uint8_t g, uint8_t b);
// Leading "#" dropped, ASCII letters upper-cased, one "#" in front; nothing
// else is checked.
std::string rgb_color_from_hex(std::string_view value);
// Linear-light channels in 100000ths.
std::string scrgb_color_to_hex(int64_t r, int64_t g, int64_t b);
// Hue in 60000ths of a degree, saturation and luminance in 100000ths.
std::string hsl_color_to_hex(int64_t hue, int64_t sat, int64_t lum);

}  // namespace slides::drawingml
