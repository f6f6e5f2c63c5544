// Until the slide patcher is in place, slide changes are reported, not written:
// a changed slide keeps its part as it was and a new slide stays out of the
// package, each with an "unsaved" note, so that nothing is lost silently.
#include "pptx/write/slide_writer.h"

namespace slides::pptx {

SaveResult<void> patch_slide(SaveContext& context, const SlideWriterContext&, std::string_view,
                             const model::Slide&, const model::Slide& slide) {
  record_fallback_note(context, slide.id, "slide-changes", "");
  return {};
}

SaveResult<std::string> write_new_slide(SaveContext& context, const SlideWriterContext&, std::string_view,
                                        const model::Slide& slide) {
  record_fallback_note(context, slide.id, "slide-new", "");
  return std::string();
}

}  // namespace slides::pptx
