// DrawingML fills: fill elements classified into a DrawingFill, the gradient,
// pattern and picture fills read into records, the style-matrix references of
// a shape style, the ln child of character properties, the plain-border test of
// table cells, and the whole-number attribute reader of the DrawingML readers.
// Nothing here converts units or resolves colours: numbers stay in the
// markup's units and colours stay Color values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "drawingml/color.h"
#include "opc/xml.h"

namespace slides::drawingml {

// The attribute without namespace of that name read as a signed 64-bit whole
// number ("+12", "-0"); none for an absent node or attribute, or a value that
// is not such a number.
std::optional<int64_t> int_attribute(opc::XmlNode node, std::string_view name);

// One fill element, classified.
struct SolidFill {
  Color color;
  bool operator==(const SolidFill&) const = default;
};
struct NoFill {
  bool operator==(const NoFill&) const = default;
};
// A fill that the record does not carry: its element's local name ("gradFill",
// "pattFill", "blipFill", "grpFill"), or "solidFill-empty" for a solidFill
// without a colour.
struct UnsupportedFill {
  std::string name;
  bool operator==(const UnsupportedFill&) const = default;
};
using DrawingFill = std::variant<SolidFill, NoFill, UnsupportedFill>;

struct GradStop {
  int64_t pos = 0;  // thousandths of a percent of the gradient length
  Color color;
  bool operator==(const GradStop&) const = default;
};

struct GradPath {
  std::string kind = "circle";  // as written: "circle", "rect", "shape" ...
  int64_t l = 0;                // fillToRect insets, thousandths of a percent
  int64_t t = 0;
  int64_t r = 0;
  int64_t b = 0;
  bool operator==(const GradPath&) const = default;
};

struct GradFill {
  std::vector<GradStop> stops;  // never empty
  std::optional<GradPath> path;  // present for a path gradient
  int64_t angle = 0;             // 60000ths of a degree
  bool scaled = false;
  bool operator==(const GradFill&) const = default;
};

struct PattFill {
  std::string preset;
  Color fg;
  Color bg;
  bool operator==(const PattFill&) const = default;
};

struct BlipTile {
  int64_t tx = 0;
  int64_t ty = 0;
  int64_t sx = 100000;
  int64_t sy = 100000;
  std::string flip = "none";
  std::string algn = "tl";
  bool operator==(const BlipTile&) const = default;
};

struct BlipStretch {
  int64_t l = 0;
  int64_t t = 0;
  int64_t r = 0;
  int64_t b = 0;
  bool operator==(const BlipStretch&) const = default;
};

struct BlipColorChange {
  Color from;
  Color to;
  bool use_alpha = true;
  bool operator==(const BlipColorChange&) const = default;
};

struct SrcRect {
  int64_t l = 0;
  int64_t t = 0;
  int64_t r = 0;
  int64_t b = 0;
  bool operator==(const SrcRect&) const = default;
};

struct BlipLum {
  int64_t bright = 0;
  int64_t contrast = 0;
  bool operator==(const BlipLum&) const = default;
};

struct BlipFill {
  std::optional<std::string> embed;  // relationship id of an embedded picture
  std::optional<std::string> link;   // relationship id of a linked picture
  SrcRect src_rect;
  std::variant<BlipStretch, BlipTile> mode;
  std::optional<int64_t> alpha_mod;  // thousandths of a percent of opacity
  std::optional<BlipLum> lum;
  std::optional<std::pair<Color, Color>> duotone;
  std::optional<BlipColorChange> color_change;
  bool grayscale = false;
  // The picture effects this record does not carry, in document order.
  std::vector<std::string> unsupported;
  bool operator==(const BlipFill&) const = default;
};

// A style-matrix reference (lnRef, fillRef, effectRef, bgRef).
struct StyleRef {
  int64_t idx = 0;
  std::optional<Color> color;
  bool operator==(const StyleRef&) const = default;
};

// An ln element: width in EMU, its fill, its preset dash as written.
struct LineProps {
  std::optional<int64_t> width;
  std::optional<DrawingFill> fill;
  std::optional<std::string> dash;
  bool operator==(const LineProps&) const = default;
};

// Classifies one element by its local name alone; none for anything that is
// not a fill element.
std::optional<DrawingFill> read_fill_element(opc::XmlNode node);
// Whether an element is a fill element of any kind (read_fill_element gives it
// a fill), by its local name alone, without reading it.
bool is_fill_element(opc::XmlNode node);
// The first element child that is a fill element, or none.
opc::XmlNode first_fill_child(opc::XmlNode node);
// The first element child that is a fill.
std::optional<DrawingFill> find_fill(opc::XmlNode node);

std::vector<GradStop> read_gradient_stops(opc::XmlNode gs_lst);
std::optional<GradFill> read_gradient_fill(opc::XmlNode node);
std::optional<GradFill> read_gradient_child(opc::XmlNode node);
std::optional<PattFill> read_pattern_fill(opc::XmlNode node);
std::optional<PattFill> read_pattern_child(opc::XmlNode node);
// A blipFill of any namespace (the PresentationML one of a picture as well).
std::optional<BlipFill> read_blip_fill(opc::XmlNode node);
std::optional<BlipFill> read_blip_fill_child(opc::XmlNode node);
// The colours of a duotone element: every child whose name ends in "Clr".
std::vector<Color> read_duotone_colors(opc::XmlNode duotone);

StyleRef read_style_ref(opc::XmlNode node);
// The DrawingML ln child of a node; none without one.
std::optional<LineProps> read_line_child(opc::XmlNode node);

// Whether a border line can be carried by a model cell border without loss:
// an opaque solid or no fill, a single compound line and a preset dash.
bool is_plain_border_line(opc::XmlNode line);

// Whether the name is one of the 11 preset line dashes of a:prstDash (exact bytes).
bool is_preset_dash(std::string_view name);

// Whether the name is one of the 54 preset pattern names (exact bytes).
bool is_preset_pattern(std::string_view name);

}  // namespace slides::drawingml
