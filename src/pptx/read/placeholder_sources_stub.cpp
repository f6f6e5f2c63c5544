// TEMPORARY: the presentation reader supplies placeholder_sources from its
// layout and master records; until it does, a part has nothing to bind to.
// Delete this file when the real one lands.
#include "pptx/read/placeholder_element.h"

namespace slides::pptx {

PlaceholderSources placeholder_sources(const ReadContext&) { return {}; }

}  // namespace slides::pptx
