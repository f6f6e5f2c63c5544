// The layouts a design makes, read as the package reader reads a layout's
// part: their placeholders' own looks (their box, size, alignment, anchor
// and the colour the design gives them) are the design's, and what they pass
// on to slide placeholders is what the reader works out over the part a save
// writes for them, under their master's source.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// What a layout placeholder of the kind that states nothing of its own
// passes on to its slides, as a read of its part gives it: what the master's
// placeholder of the kind passes on, else (the master has none of the kind)
// what the master's text style of the kind does, each as the reader worked it
// out of the master's part. Null where the master's part was not read.
const model::PassedOnLook* master_passes_on(const model::Deck& deck, const model::Layout& layout,
                                            model::PlaceholderKind kind);

// The size a layout part states for a placeholder of the kind that states
// none of its own, whose slides show `shown`: none where what its master
// passes on to it has that size, which a read of the part gives again.
std::optional<double> size_to_state(const model::Deck& deck, const model::Layout& layout, model::PlaceholderKind kind,
                                    double shown);

// The placeholders of a layout as its part states them: one without a size
// of its own states the size its slides show where a read of the part would
// give them another (what its master passes on to it has another size, or
// is not known). On a master a design made, the size
// its slides show is what the design and the records give them, as the part
// states it, not what the reader gave them over it.
std::vector<model::Placeholder> placeholders_as_saved(const model::Deck& deck, const model::Layout& layout);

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

// Whether a design made the master's placeholders (those of a new deck's
// master, kept through the designs applied to it): no package holds its part.
bool master_made_by_design(const model::Master& master);

// Each master whose placeholders a design made: what its placeholders and
// text styles pass on worked out by the reader over its part as a save
// writes it (`designed_master_part`) and its theme's part as a save writes
// it, under the theme in force; the reader's source is the master's text
// styles' source, which its layouts are read over. Other masters are left as
// they are.
void read_designed_masters(model::Deck& deck);

// Each layout whose placeholders a design made, on a master the reader read:
// what its placeholders pass on worked out by the reader over its part as a
// save writes it, under the source of its master's text styles as it stands
// (once the master follows the theme in force). Layouts a design did not make
// whole, or on masters not read, are left as they are; `on_designed_masters`:
// only those on masters a design made. Answers the ids of the layouts read.
std::vector<std::string> read_designed_layouts(model::Deck& deck, bool on_designed_masters = false);

}  // namespace slides::document
