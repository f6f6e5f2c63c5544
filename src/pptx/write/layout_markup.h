// The texts of slide layouts written from the deck: the placeholder shapes of
// a layout with the colour and size their slides show, and a whole layout
// part around them. The callers decide where the text goes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/deck.h"
#include "pptx/markup/layout_part.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/markup/placeholder_shapes.h"

namespace slides::pptx {

using markup::look_as_read;

// The text colour the list style of a layout placeholder states when its
// shape is written: the colour the theme's design gives it, as the session
// shows it, unless the placeholder (not read from a package) binds to a master
// placeholder that passes a look on, which the session shows instead; none
// without a design.
markup::PlaceholderLook layout_placeholder_look(const model::Deck& deck, const model::Layout& layout,
                                                const model::Placeholder& placeholder);

// What each placeholder of a layout's list draws beside its box, by its
// position in the list; a placeholder past its end draws nothing of its own.
using PlaceholderDrawings = std::vector<markup::PlaceholderDrawing>;

// The placeholder shapes of a layout in list order, ids from 2, each with the
// text colour `layout_placeholder_look` states for it, the size
// `placeholders_as_saved` gives it and what `drawings` draws for it.
std::string write_layout_placeholder_shapes(const markup::MarkupPrefixes& prefixes, const model::Deck& deck,
                                            const model::Layout& layout, const PlaceholderDrawings& drawings = {});

// The whole text of a layout part: the background text as the first child of
// p:cSld, the placeholder shapes, the colour-map override. The layout's other
// elements are not written (the caller reports them).
std::string write_layout_part(const model::Layout& layout, std::string_view background,
                              const std::optional<model::ColorMapping>& override_map, const model::Deck& deck,
                              const PlaceholderDrawings& drawings = {});

}  // namespace slides::pptx
