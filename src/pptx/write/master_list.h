// The presentation part's list of slide masters kept in step with the deck's
// masters: entries reordered or dropped, never created.
#pragma once

#include <string_view>

#include "model/deck.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

SaveResult<void> write_master_list(SaveContext& context, std::string_view presentation_part,
                                   const model::Deck& base, const model::Deck& deck);

}  // namespace slides::pptx
