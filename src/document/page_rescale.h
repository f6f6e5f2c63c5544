// The placeholder boxes of masters and layouts scaled to a new page size, with
// the slide placeholders that inherit their boxes following them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "document/core_document.h"
#include "model/deck.h"

namespace slides::document {

// The change that scales every placeholder box of the masters and layouts from
// the old page size to the new one (x and width by the widths, y and height by
// the heights, whole EMU truncated toward zero) and gives each inherited slide
// placeholder its new box; none when no box changes or an old side is not
// positive. Not committed: the caller records it with its own change.
std::optional<DeckChange> rescale_masters_and_layouts(const CoreDocument& document, int64_t old_width,
                                                      int64_t old_height, int64_t new_width, int64_t new_height);

}  // namespace slides::document
