// The deck's title written into the core properties part.
#pragma once

#include <string_view>

#include "pptx/write/save_context.h"

namespace slides::pptx {

// Replaces the first Dublin Core title element of "/docProps/core.xml" when the
// title changed; a package without the part or the element gets a "title" note.
SaveResult<void> write_core_title(SaveContext& context, std::string_view base_title, std::string_view title);

}  // namespace slides::pptx
