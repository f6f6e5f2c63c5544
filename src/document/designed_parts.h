// The layouts a design makes, read as the package reader reads a layout's
// part: their placeholders' own looks (their box, size, alignment, anchor
// and the colour the design gives them) are the design's, and what they pass
// on to slide placeholders is what the reader works out over the part a save
// writes for them, under their master's source.
#pragma once

#include <optional>
#include <string>

#include "catalogue/theme_layouts.h"
#include "model/deck.h"
#include "pptx/markup/master_part.h"

namespace slides::document {

// The colour a layout part states for a placeholder whose markup no package
// held (one a design or the session made): none where its binding to parts
// no design made passes a look on (its slides show that), else the colour the
// theme's design gives it, none without a design.
std::optional<catalogue::DesignInk> made_layout_placeholder_ink(const model::Deck& deck, const model::Layout& layout,
                                                                const model::Placeholder& placeholder);

// The text of a layout part holding a design's layout's placeholders as a
// save writes them (each with the colour `made_layout_placeholder_ink` gives
// it) and its colour map override: what a read of it passes on.
std::string designed_layout_part(const model::Deck& deck, const model::Layout& layout);

// The text of a master part holding a master's placeholders as a save writes
// a master no package held (each with the colour
// `designed_master_placeholder_ink` gives it, every text style stating tx1 at
// its first level), its colour map and text styles, with the background and
// layout list the caller writes: what a read of it passes on.
std::string designed_master_part(const model::Deck& deck, const model::Master& master,
                                 const pptx::markup::MasterPartPieces& pieces = {});

// Each layout whose placeholders a design made, on a master the reader read:
// what its placeholders pass on worked out by the reader over its part as a
// save writes it, under the source of its master's text styles as it stands
// (once the master follows the theme in force). Layouts a design did not make
// whole, or on masters not read, are left as they are.
void read_designed_layouts(model::Deck& deck);

}  // namespace slides::document
