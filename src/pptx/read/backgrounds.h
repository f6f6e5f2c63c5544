// Backgrounds of masters, layouts and slides (p:cSld/p:bg), and the effect-style
// lists of theme parts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "model/deck.h"
#include "model/fill.h"
#include "opc/relationships.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// What a part's background holds: opacity and colour of a plain background, a
// gradient or a picture; `unresolved` when there is a background but none of
// them could be taken from it. All absent and not unresolved: no background.
struct ParsedBackground {
  std::optional<int64_t> alpha;
  std::optional<model::PictureFill> picture;
  std::optional<model::BackgroundGradient> gradient;
  std::optional<std::string> color;
  // The theme colour a plain resolved colour came from.
  std::optional<model::ThemeColorRef> colorTheme;
  bool unresolved = false;
  bool operator==(const ParsedBackground&) const = default;
};

struct BackgroundContext {
  const drawingml::ParsedTheme* theme = nullptr;
  const drawingml::ColorMap* color_map = nullptr;
  const std::vector<opc::Relationship>* part_relationships = nullptr;
  const std::vector<opc::Relationship>* theme_relationships = nullptr;
  // A solid background or gradient stop of a plain scheme colour gives its
  // theme slot ("lt1"), and so does the colour under a picture.
  bool keep_slot = false;
};

// The plain colour of a background.
struct NoBackground {
  bool operator==(const NoBackground&) const = default;
};
struct BackgroundColor {
  std::optional<std::string> color;
  bool operator==(const BackgroundColor&) const = default;
};
struct BackgroundUnresolved {
  std::string code;  // "fill-gradFill", "missing", a colour code …
  bool operator==(const BackgroundUnresolved&) const = default;
};
using BackgroundColorOutcome = std::variant<NoBackground, BackgroundColor, BackgroundUnresolved>;

// With `keep_slot`, a solid background of a scheme colour without modifiers
// gives the name of its theme slot ("lt1") instead of the slot's colour.
BackgroundColorOutcome read_background_color(const opc::XmlDocument& document, const drawingml::ParsedTheme& theme,
                                             const drawingml::ColorMap& map, bool keep_slot = false);

// The theme colour that a solid background resolved to `color` was given as:
// a scheme colour naming a theme slot, with its modifiers, in its p:bgPr or,
// through a p:bgRef, in the theme's solid background fill with the
// reference's colour in place of the placeholder colour. None for any other
// background or a colour the reference does not give back.
std::optional<model::ThemeColorRef> background_theme_link(const opc::XmlDocument& document,
                                                          const drawingml::ParsedTheme& theme,
                                                          const drawingml::ColorMap& map,
                                                          const std::optional<std::string>& color);

// The colour a picture background is read with, none being written under it:
// the background colour bg1 names through the colour map, with the theme
// colour it follows; where slots are kept, the name of that slot ("lt1"), the
// form a picture background set in a session stores.
struct ColourUnderPicture {
  std::string color;
  std::optional<model::ThemeColorRef> colorTheme;
};
ColourUnderPicture colour_under_picture(const model::ThemeColors& colors, const drawingml::ColorMap& map,
                                        bool keep_slot);
// The same, by slot, on a slide of the layout in the deck: under the theme of
// the layout's master and the colour map in force (the slide's own, else its
// layout's).
ColourUnderPicture slide_colour_under_picture(const model::Deck& deck, std::string_view layout_id,
                                              const std::optional<model::ColorMapping>& slide_map);

// The reference to the theme's fills (p:bgRef) a part's background is drawn
// through; none for a background of its own or none.
std::optional<drawingml::StyleRef> background_style_ref(const opc::XmlDocument& document);
// The same in the model's form, as a part's provenance keeps it; none where
// its colour is not one the model keeps.
std::optional<model::StyleReference> background_reference(const opc::XmlDocument& document);

// Whether a background reference names one of the theme's fill styles (not
// its background fills, from 1001): the part's markup draws such a
// background under any theme as the session does, which draws it afresh from
// the fill style it names after a theme change.
inline bool names_fill_style(const model::StyleReference& reference) {
  return reference.idx >= 1 && reference.idx <= 999;
}

// Whether a background reference names one of the theme's fill styles or
// background fill styles: a theme change draws such a background afresh from
// the style it names, as a read of the part does.
inline bool names_theme_style(const model::StyleReference& reference) {
  return names_fill_style(reference) || reference.idx >= 1001;
}

// Whether a part's background is still drawn through the fill style
// reference its read part (`base`) holds: an edit of the background drops the
// reference, so the part's markup draws it under any theme it is saved with.
template <class Part>
bool background_follows_reference(const Part& base, const Part& now) {
  const std::optional<model::StyleReference>& reference = std::as_const(now).provenance->backgroundRef;
  return reference && names_fill_style(*reference) && reference == std::as_const(base).provenance->backgroundRef;
}

// Whether a part's read markup draws its background through a style
// reference the part no longer follows (a design's title background set in
// its place, say): the markup is written anew even where what it shows reads
// the same as what the read part showed, since under another theme the
// reference draws another background.
template <class Part>
bool background_leaves_reference(const Part& base, const Part& now) {
  const std::optional<model::StyleReference>& read = std::as_const(base).provenance->backgroundRef;
  return read && names_theme_style(*read) && read != std::as_const(now).provenance->backgroundRef;
}

// What a p:bgRef draws under the context's theme and colour map: the solid
// colour of the fill it names, or its gradient, or its picture (bound through
// the theme's relationships); unresolved where none of them comes of it.
ParsedBackground background_of_ref(const drawingml::StyleRef& reference, const BackgroundContext& context,
                                   std::string_view location, LoadNotes& notes);

// The whole background; records "picture-fill-effect" when a picture loses effects.
ParsedBackground read_background(const opc::XmlDocument& document, const BackgroundContext& context,
                                 std::string_view location, LoadNotes& notes);

// The a:effectStyle children of the first a:effectStyleLst of a theme document.
std::vector<opc::XmlNode> theme_effect_style_nodes(const opc::XmlDocument& document);

}  // namespace slides::pptx
