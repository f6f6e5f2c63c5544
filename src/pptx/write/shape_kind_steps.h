// The steps of the shape patcher for each element kind; see shape_patch.h.
#pragma once

#include "model/element.h"
#include "opc/xml.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/markup_shapes.h"
#include "pptx/write/shape_patch_input.h"

namespace slides::pptx {

// What every kind step works with.
struct KindStep {
  SaveContext& context;
  opc::XmlPatch& patch;
  const markup::MarkupPrefixes& prefixes;
  const ShapePatchInput& input;
  opc::XmlNode node;
  const markup::TextBodyChange& change;

  const NoteTarget& target() const { return input.target; }
  void note(std::string_view kind) const { record_note(context, input.target, kind); }
};

// Whether the effects are to be written: changed, or left by the markup to a
// style reference and now the element's own (set in the session, perhaps to
// what the reference gave), which under the theme saved may give others.
template <class E>
bool effects_step_needed(const E& base, const E& next) {
  return !(base.effects == next.effects) ||
         (base.provenance->themeLooks.effects && !next.provenance->themeLooks.effects);
}

// The same of an outline's colour, width or dash.
template <class E>
bool line_taken_as_own(const E& base, const E& next) {
  const model::ThemeLookSources& was = base.provenance->themeLooks;
  const model::ThemeLookSources& now = next.provenance->themeLooks;
  if (!was.line) return false;
  return !now.line || (was.lineColor && !now.lineColor) || (was.lineWidth && !now.lineWidth) ||
         (was.lineDash && !now.lineDash);
}

SaveResult<void> patch_shape_element(const KindStep& step, const model::ShapeElement& base,
                                     const model::ShapeElement& next);
SaveResult<void> patch_text_element(const KindStep& step, const model::TextElement& base,
                                    const model::TextElement& next);
SaveResult<void> patch_picture_element(const KindStep& step, const model::PictureElement& base,
                                       const model::PictureElement& next);
void patch_table_element(const KindStep& step, const model::TableElement& base, const model::TableElement& next);
void patch_ink_element(const KindStep& step, const model::InkElement& base, const model::InkElement& next);
void patch_opaque_element(const KindStep& step, const model::OpaqueElement& base, const model::OpaqueElement& next);

}  // namespace slides::pptx
