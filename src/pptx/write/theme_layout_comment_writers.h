// The writers of themes, of layouts and masters, and of comments, as the save
// pipeline calls them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/deck.h"
#include "pptx/write/save_context.h"
#include "pptx/write/slide_writer.h"

namespace slides::pptx {

// Brings the theme parts in line with the deck's themes.
SaveResult<void> write_theme(SaveContext& context, std::string_view presentation_part, const model::Deck& base,
                             const model::Deck& deck);

// Brings the layout parts and the masters' placeholders in line with the deck;
// returns the layouts it placed in new parts (layout id to part name).
SaveResult<TextKeyedMap<std::string>> write_layouts(SaveContext& context, std::string_view presentation_part,
                                                    const model::Deck& base, const model::Deck& deck);

// A slide whose comments must be written, with the part that holds it.
struct CommentTarget {
  std::string slide_part;
  const model::Slide* slide = nullptr;
};

// Writes the comments of the listed slides (an empty list of comments included).
SaveResult<void> write_comments(SaveContext& context, std::string_view presentation_part,
                                const std::vector<CommentTarget>& targets);

}  // namespace slides::pptx
