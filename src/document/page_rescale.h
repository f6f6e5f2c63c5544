// The placeholder boxes of masters and layouts scaled to a new page size, with
// the slide placeholders that inherit their boxes following them.
#pragma once

#include <optional>

#include "document/core_document.h"
#include "model/deck.h"

namespace slides::document {

// The box scaled from one page size to another: x and width by the widths, y
// and height by the heights, whole EMU truncated toward zero and saturated.
// Both old sides must be positive.
model::Transform rescale_box(model::Transform box, model::PageSize from, model::PageSize to);

// The change that scales every placeholder box of the masters and layouts from
// the old page size to the new one and gives each inherited slide placeholder
// its new box; none when no box changes or an old side is not positive. Not
// committed: the caller records it with its own change.
std::optional<DeckChange> rescale_layouts_to_page(const model::Deck& deck, model::PageSize from, model::PageSize to);

}  // namespace slides::document
