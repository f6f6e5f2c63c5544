// What the presentation's default text style gives the text of a text box
// that states nothing of its own, worked out as a read of a slide's text box
// works it out, for the session to ask under another theme or colour map.
#pragma once

#include <memory>

#include "model/deck.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// The source over the default text style's levels as read.
std::shared_ptr<const model::TextBoxLooksSource> text_box_looks_source(TextStyleLevels levels);

// The deck's source, else the one a presentation without a default text
// style reads to (a deck no read made saves none).
const model::TextBoxLooksSource& text_box_looks_of(const model::DeckProvenance& provenance);

}  // namespace slides::pptx
