// A slide's speaker notes carried into its notes slide: a notes slide is made
// for a slide with notes that has none (or whose notes relationship names a
// part the package lacks, which the relationship then leads to), and an
// existing one gets only the text body of its notes placeholder rewritten.
#pragma once

#include <string_view>

#include "model/slide.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

inline constexpr std::string_view kNotesSlideContentType =
    "application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml";

// Writes the slide's notes; `base_notes` is the notes text the source gives
// the slide (empty for a new slide). A notes slide without a body placeholder
// is noted ("notes-body-missing"). A notes slide that other slides of the
// deck (their parts among `slide_parts`) relate too stays theirs as it is:
// the slide gets a copy of its own, which takes the new text.
SaveResult<void> write_notes_slide(SaveContext& context, std::string_view presentation_part,
                                   const SlidePartMap& slide_parts, std::string_view slide_part,
                                   const model::Slide& slide, std::string_view base_notes);

}  // namespace slides::pptx
