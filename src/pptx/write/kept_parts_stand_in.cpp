// Until kept frames are copied from the source package and charts and
// diagrams are built from the model, a new opaque element is written only when
// it is an equation with its text; every other one is left out and reported
// as unsaved.
#include "pptx/write/kept_parts.h"

#include "pptx/write/markup_equation.h"

namespace slides::pptx {

SaveResult<std::optional<std::string>> write_opaque_parts(SaveContext& context, const SlideWriterContext&,
                                                          const markup::MarkupPrefixes& prefixes, std::string_view,
                                                          uint32_t shape_id, std::string_view location,
                                                          const model::OpaqueElement& element) {
  if (element.part == model::OpaqueKind::Equation && element.equation) {
    return std::optional<std::string>(markup::write_equation_shape(prefixes, shape_id, element));
  }
  record_fallback_note(context, location, "opaque-origin", element.id);
  return std::optional<std::string>();
}

}  // namespace slides::pptx
