// The box a slide placeholder inherits from its binding, and the boxes and
// outlines that become a text's own where its layout does not pass them on.
#pragma once

#include <optional>
#include <string_view>

#include "document/binding.h"
#include "model/deck.h"

namespace slides::document {

std::optional<model::Transform> inherited_placeholder_box(const model::Deck& deck, std::string_view layout_id,
                                                          uint32_t idx, model::PlaceholderKind kind);

// The box a placeholder of the kind inherits, placed as `placement` says.
std::optional<model::Transform> inherited_box(const model::Deck& deck, std::string_view layout_id,
                                              model::PlaceholderKind kind, const ReadPlacement& placement);
std::optional<model::Transform> inherited_box(const ResolvedBinding& at, const ReadPlacement& placement);

// The texts of a slide that show a preset outline worked out for their
// layout's box (no text rectangle) while their layout does not pass that
// geometry on (they are bound to no placeholder, or their fill or geometry
// differs): the geometry is theirs in the file, and its outline that of their
// own box, with its text rectangle, as a read of the saved slide gives it.
void own_layout_outlines(const model::Deck& deck, model::Slide& slide);
// The same for one element of a slide on the layout given.
void own_layout_outline(const model::Deck& deck, std::string_view layout_id, model::Element& element);

// The placeholders of a slide brought in from elsewhere (another deck, other
// layouts) that show a box their layout here does not pass on: the box is
// theirs, no longer inherited, so that the slide draws it where it is shown.
// Their outlines as own_layout_outlines gives them.
void own_unpassed_boxes(const model::Deck& deck, model::Slide& slide);

}  // namespace slides::document
