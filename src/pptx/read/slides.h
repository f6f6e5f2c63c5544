// One slide of the slide list read into the deck.
#pragma once

#include <string_view>
#include <vector>

#include "model/slide.h"
#include "pptx/read/masters.h"

namespace slides::pptx {

// Reads the slide part with its layout, colour map, background, shapes, notes
// visibility, transition, animations and comments and appends the slide. A
// slide part or its relationships that cannot be read end the read: a deck
// opened without one of its slides would lose it when saved.
ReadResult<void> build_slide(ReadState& state, std::string_view slide_part, std::string_view slide_id,
                             model::SlideList& slides);

// Whether build_slide would read the slide part rather than end the read: its
// part and relationships part parse (and the parse stays within the memory
// budget), which is all it can end the read on. Nothing is built.
ReadResult<void> check_slide_reads(ReadState& state, std::string_view slide_part);

}  // namespace slides::pptx
