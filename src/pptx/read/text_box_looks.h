// What a read gives the text of a text box that states nothing of its own
// from the presentation's default text style, and a text that inherits
// nothing, worked out as a read of a slide works them out, for the session to
// ask under another theme or colour map.
#pragma once

#include <memory>

#include "model/deck.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// The source over the default text style's levels as read.
std::shared_ptr<const model::TextBoxLooksSource> text_box_looks_source(TextStyleLevels levels);

// The style a read gives a text that states and inherits nothing under a
// theme and colour map (a placeholder whose binding is ambiguous): the
// theme's heading font where `major` (a title's), else its body font, the
// default size and the text colour tx1 through the map.
model::TextStyle unstated_text_style(const model::Theme& theme, const model::ColorMapping& mapping, bool major);

// The deck's source, else the one a presentation without a default text
// style reads to (a deck no read made saves none).
const model::TextBoxLooksSource& text_box_looks_of(const model::DeckProvenance& provenance);

}  // namespace slides::pptx
