// One slide of the slide list read into the deck.
#pragma once

#include <string_view>
#include <vector>

#include "model/slide.h"
#include "pptx/read/masters.h"

namespace slides::pptx {

// Reads the slide part with its layout, colour map, background, shapes, notes
// and visibility and appends the slide. A slide part that cannot be read is
// skipped with the note "slide-unreadable"; the rest of the deck reads on.
void build_slide(ReadState& state, std::string_view slide_part, std::string_view slide_id,
                 std::vector<model::Slide>& slides);

}  // namespace slides::pptx
