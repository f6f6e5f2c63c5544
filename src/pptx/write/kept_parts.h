// The markup of an opaque element (a chart, diagram, equation or embedded
// object frame) that a slide writer writes as a new graphic frame, with the
// parts it refers to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/element.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/save_context.h"
#include "pptx/write/slide_writer.h"

namespace slides::pptx {

// The element's markup, or none when it is left out of the slide (noted as
// "opaque-origin" or "opaque-relationship").
SaveResult<std::optional<std::string>> write_opaque_parts(SaveContext& context, const SlideWriterContext& writers,
                                                          const markup::MarkupPrefixes& prefixes,
                                                          std::string_view part, uint32_t shape_id,
                                                          std::string_view location,
                                                          const model::OpaqueElement& element);

}  // namespace slides::pptx
