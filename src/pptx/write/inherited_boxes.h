// Pictures that fill a placeholder without a box of their own sit, on reading,
// in the box their layout (or its master) gives that placeholder. When a save
// changes those boxes (a new page size, a moved layout placeholder, another
// layout) such a picture would move on reading, while the deck keeps it where
// it was: its box is then written out.
#pragma once

#include <optional>
#include <string_view>

#include "model/deck.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

// Whether the node is a p:pic that fills a placeholder and has no a:xfrm in
// its p:spPr.
bool places_by_placeholder(opc::XmlNode node);

// Marks the picture's box as unknown (a negative extent, which no box read
// from a package has), so that the writer gives the picture a box of its own.
void unpin_box(model::PictureElement& picture);

// Whether the placeholder boxes that the slide's layout chain passes on differ
// between the source deck and the deck being saved.
bool inherited_boxes_moved(const model::Deck& base_deck, const model::Slide& base, const model::Deck& deck,
                           const model::Slide& slide);

// The source slide with the box of every picture that the source part places
// by its placeholder marked as unknown, so that the writer gives the picture
// its own box; none when the inherited boxes did not move or no picture
// inherits its box.
SaveResult<std::optional<model::Slide>> with_inherited_boxes_unpinned(const SaveContext& context,
                                                                      std::string_view part,
                                                                      const model::Deck& base_deck,
                                                                      const model::Slide& base,
                                                                      const model::Deck& deck,
                                                                      const model::Slide& slide);

}  // namespace slides::pptx
