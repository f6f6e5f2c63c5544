// The layout sets of the built-in theme designs: the master's placeholder
// places, the design's layouts with their places, backgrounds and colour maps,
// and the design's text styles and format scheme as markup. These records are
// only read from the catalogue's constant texts, never written.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/describe.h"
#include "model/element.h"
#include "model/fill.h"
#include "model/slide.h"
#include "model/text.h"

namespace slides::model {

// Position and size on the design's page, EMU.
struct Box4 {
  int64_t x = 0;
  int64_t y = 0;
  int64_t width = 0;
  int64_t height = 0;
  bool operator==(const Box4&) const = default;
};
inline auto describe(Tag<Box4>) {
  return record<Box4>("Box4", field("x", &Box4::x), field("y", &Box4::y), field("width", &Box4::width),
                      field("height", &Box4::height));
}

// A fixed text colour, "#RRGGBB".
struct InkOwn {
  std::string rgb;
  bool operator==(const InkOwn&) const = default;
};
inline auto describe(Tag<InkOwn>) { return record<InkOwn>("Own", field("rgb", &InkOwn::rgb)); }

// A text colour taken from a theme slot, with transforms applied in order.
struct InkTheme {
  std::string slot;
  std::vector<ColorOp> ops;
  bool operator==(const InkTheme&) const = default;
};
inline auto describe(Tag<InkTheme>) {
  return record<InkTheme>("Theme", field("slot", &InkTheme::slot), field("ops", &InkTheme::ops).or_default());
}

// A text colour of a design, without a tag: the own shape is tried first, so
// an object with both "rgb" and "slot" is an own ink.
using Ink = std::variant<InkOwn, InkTheme>;
inline auto describe(Tag<Ink>) { return untagged<Ink>("Ink"); }

// A placeholder place of a design's master.
struct MasterPlace {
  std::optional<Box4> box;
  std::optional<double> size;  // points
  std::optional<Ink> ink;
  bool operator==(const MasterPlace&) const = default;
};
inline auto describe(Tag<MasterPlace>) {
  using M = MasterPlace;
  return record<M>("MasterPlace", field("box", &M::box), field("size", &M::size), field("ink", &M::ink));
}

// A placeholder of a design's layout.
struct Place {
  PlaceholderKind kind = PlaceholderKind::Body;
  uint32_t idx = 0;
  std::optional<Box4> box;
  std::optional<double> size;  // points
  std::optional<ParagraphAlign> align;
  std::optional<TextAnchor> anchor;
  std::optional<Ink> ink;
  bool operator==(const Place&) const = default;
};
inline auto describe(Tag<Place>) {
  using P = Place;
  return record<P>("Place", field("kind", &P::kind), field("idx", &P::idx), field("box", &P::box),
                   field("size", &P::size), field("align", &P::align), field("anchor", &P::anchor),
                   field("ink", &P::ink));
}

// One layout of a design. `drawn` marks a layout whose look is drawn rather
// than carried by its places: its places give no ink.
struct ThemeLayout {
  std::string name;
  std::optional<std::string> type;
  bool hidesMasterShapes = false;
  bool drawn = false;
  std::optional<std::string> background;  // slot name or "#RRGGBB"
  std::vector<ColorOp> backgroundOps;
  std::optional<ColorMapping> colorMap;
  std::vector<Place> places;
  bool operator==(const ThemeLayout&) const = default;
};
inline auto describe(Tag<ThemeLayout>) {
  using L = ThemeLayout;
  return record<L>("ThemeLayout", field("name", &L::name), field("type", &L::type),
                   field("hidesMasterShapes", &L::hidesMasterShapes).or_default(),
                   field("drawn", &L::drawn).or_default(), field("background", &L::background),
                   field("backgroundOps", &L::backgroundOps).or_default(), field("colorMap", &L::colorMap),
                   field("places", &L::places));
}

// One design: master places by place name ("title", "body", "date", "footer",
// "number"), text styles (a p:txStyles element) and format scheme (an
// a:fmtScheme element) as markup, and the layouts in order.
struct ThemeLayoutSet {
  std::map<std::string, MasterPlace> master;
  std::optional<std::string> textStyles;
  std::optional<std::string> formatScheme;
  std::vector<ThemeLayout> layouts;
  bool operator==(const ThemeLayoutSet&) const = default;
};
inline auto describe(Tag<ThemeLayoutSet>) {
  using S = ThemeLayoutSet;
  return record<S>("ThemeLayoutSet", field("master", &S::master), field("textStyles", &S::textStyles),
                   field("formatScheme", &S::formatScheme), field("layouts", &S::layouts));
}

}  // namespace slides::model
