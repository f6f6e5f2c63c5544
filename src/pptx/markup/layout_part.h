// The texts of slide layouts and of the placeholder shapes of layouts and
// masters, written from the records alone: a whole layout part around the
// shapes given, one placeholder shape with its list style, and the colour-map
// override of a layout or slide. What a placeholder states is what its record
// and the caller's look say; none of them works out what a level inherits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "model/deck.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

// The text colour of a placeholder's first level: a colour text or a theme
// colour reference; none leaves the colour to inheritance.
// (The same type as the theme designs' ink.)
using PlaceholderLook = std::optional<std::variant<model::ThemeColorRef, std::string>>;

// The theme colour a layout's solid background is written through: the one
// it follows, unless its colour is a slot name of its own (a layout's
// background reads back as the colour a scheme colour resolves to, with its
// link).
const model::ThemeColorRef* layout_background_link(const model::Layout& layout);

// A font size in points as the "sz" value: hundredths, to the nearest whole
// number (halves away from zero).
std::string font_size_value(double points);

// What a level's run properties (its a:defRPr) state beyond what a list
// level of the model writes of them, as markup in the places it takes among
// the children written: before the fill (a letters' outline), between the
// fill and the Latin typeface (effects, highlight, underline line and fill),
// after it (the other scripts' typefaces, a symbol font, links, extensions).
struct KeptLevelRun {
  std::string beforeFill;
  std::string beforeLatin;
  std::string afterLatin;
  bool empty() const { return beforeFill.empty() && beforeLatin.empty() && afterLatin.empty(); }
};

// One lvlNpPr of a list style: the level's margins, indent, spacing, bold,
// italic, capitals, underline and Latin font, with the alignment, size and
// text colour given (a first level of a placeholder takes them from the
// placeholder) and what `kept` holds of its run properties; the empty text
// when it states nothing.
std::string write_list_level(std::string_view a, const model::LevelStyle& level,
                             std::optional<model::ParagraphAlign> align, std::optional<double> size,
                             const PlaceholderLook& look, const KeptLevelRun* kept = nullptr);

// <a:lvl1pPr algn sz>{defRPr with the look}</a:lvl1pPr>, or the empty text
// when the placeholder has no alignment, no font size, no look and no own
// first level; then one element for each further level the placeholder
// states (margins, indent, alignment, spacing, size, bold, italic, capitals
// and Latin font), so that a layout written whole keeps its levels.
// `kept` holds, by level (the first level first), what each level's run
// properties state beside that.
std::string write_placeholder_list_style(const MarkupPrefixes& prefixes, const model::Placeholder& placeholder,
                                         const PlaceholderLook& look, const std::vector<KeptLevelRun>& kept = {});

// What a placeholder shape draws beside its box, as the markup it states:
// the children of its p:spPr after the a:xfrm (geometry, fill, line,
// effects) and its p:style, each empty where it states none; and what its
// own list levels' run properties state that the model's levels do not
// hold, by level (the first level first; empty where none does).
struct PlaceholderDrawing {
  std::string shapeProperties;
  std::string style;
  std::vector<KeptLevelRun> levelRuns;
};

// One placeholder shape (p:sp) named after its kind and id, drawing what
// `drawing` states. A forced idx is written whatever its value; otherwise the
// placeholder's own idx when it is not 0.
std::string write_placeholder_shape(const MarkupPrefixes& prefixes, uint32_t id, const model::Placeholder& placeholder,
                                    std::optional<uint32_t> forced_idx, const PlaceholderLook& look,
                                    const std::optional<model::TextBody>& body = std::nullopt,
                                    const std::optional<model::TextBody>& inherited_body = std::nullopt,
                                    const PlaceholderDrawing& drawing = {});

// <p:clrMapOvr> holding a:masterClrMapping without an override, else
// a:overrideClrMapping with its four mapped slots (the others map to
// themselves).
std::string write_color_map_override(const MarkupPrefixes& prefixes,
                                     const std::optional<model::ColorMapping>& override_map);

// The attributes of a colour map (blank-led): bg1, tx1, bg2 and tx2 as the
// mapping gives them, the accents and links mapped to themselves.
std::string color_map_attributes(const model::ColorMapping& map);

// The whole text of a layout part: the background text as the first child of
// p:cSld, the placeholder shapes given (written with the default prefixes),
// the colour-map override. The layout's other elements are not written (the
// caller reports them).
std::string write_layout_part(const model::Layout& layout, std::string_view background, std::string_view shapes,
                              const std::optional<model::ColorMapping>& override_map);

}  // namespace slides::pptx::markup
