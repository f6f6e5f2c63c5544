// The texts of slide layouts written from the model: a whole layout part, the
// placeholder shape of a layout or master with the level-1 list style inside
// it, and the colour-map override of a layout. They read model values only;
// the callers decide where the text goes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/deck.h"
#include "pptx/write/markup_prefixes.h"

namespace slides::pptx {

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

// <a:lvl1pPr algn sz>{defRPr with the look}</a:lvl1pPr>, or the empty text
// when the placeholder has no alignment, no font size, no look and no own
// first level; then one element for each further level the placeholder
// states (margins, indent, alignment, spacing, size, bold, italic, capitals
// and Latin font), so that a layout written whole keeps its levels.
std::string write_placeholder_list_style(const markup::MarkupPrefixes& prefixes, const model::Placeholder& placeholder,
                                         const PlaceholderLook& look);

// One placeholder shape (p:sp) named after its kind and id. A forced idx is
// written whatever its value; otherwise the placeholder's own idx when it is
// not 0.
std::string write_placeholder_shape(const markup::MarkupPrefixes& prefixes, uint32_t id,
                                    const model::Placeholder& placeholder, std::optional<uint32_t> forced_idx,
                                    const PlaceholderLook& look,
                                    const std::optional<model::TextBody>& body = std::nullopt,
                                    const std::optional<model::TextBody>& inherited_body = std::nullopt);

// The text colour the list style of a layout placeholder states when its
// shape is written: the colour the theme's design gives it, as the session
// shows it, unless the placeholder (not read from a package) binds to a master
// placeholder that passes a look on, which the session shows instead; none
// without a design.
PlaceholderLook layout_placeholder_look(const model::Deck& deck, const model::Layout& layout,
                                        const model::Placeholder& placeholder);

// The placeholders of a layout as its part states them: one without a size
// of its own states the size its slides show where a read of the part would
// give them another (its master's placeholder of the kind, else the master's
// text style, passes on another size).
std::vector<model::Placeholder> placeholders_as_saved(const model::Deck& deck, const model::Layout& layout);

// The placeholder shapes of a layout in list order, ids from 2, each with the
// text colour `layout_placeholder_look` states for it and the size
// `placeholders_as_saved` gives it.
std::string write_layout_placeholder_shapes(const markup::MarkupPrefixes& prefixes, const model::Deck& deck,
                                            const model::Layout& layout);

// <p:clrMapOvr> holding a:masterClrMapping without an override, else
// a:overrideClrMapping with its four mapped slots (the others map to
// themselves).
std::string write_color_map_override(const markup::MarkupPrefixes& prefixes,
                                     const std::optional<model::ColorMapping>& override_map);

// The whole text of a layout part: the background text as the first child of
// p:cSld, the placeholder shapes, the colour-map override. The layout's other
// elements are not written (the caller reports them).
std::string write_layout_part(const model::Layout& layout, std::string_view background,
                              const std::optional<model::ColorMapping>& override_map, const model::Deck& deck);

}  // namespace slides::pptx
