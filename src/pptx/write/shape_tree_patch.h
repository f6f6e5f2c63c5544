// The p:spTree of a slide that already has a part, written from the model by
// splicing: matched shapes are patched in place, new elements written, shapes
// of removed elements deleted, groups kept consistent and the top-level order
// brought in line with the model. Markup the model does not describe, and the
// white space and comments between shapes, keep their bytes.
#pragma once

#include <string>
#include <string_view>

#include "model/slide.h"
#include "pptx/write/save_context.h"
#include "pptx/write/shape_ids.h"
#include "pptx/write/slide_writer.h"

namespace slides::pptx {

// The new text of the slide part. `ids` receives the cNvPr id of every element
// and group that got a new shape. Notes: "slide-without-tree", "ambiguous-id",
// "group", "group-geometry" and those of the shape writers.
SaveResult<std::string> patch_shape_tree(SaveContext& context, const SlideWriterContext& writers,
                                         std::string_view part, std::string_view text, const model::Slide& base,
                                         const model::Slide& slide, ShapeIdMap& ids);

}  // namespace slides::pptx
