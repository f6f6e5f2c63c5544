// Element patches: the keys of element_update and elements_update laid over an
// element that is already on a slide, after every check of the patch against
// the element's kind.
#pragma once

#include <utility>

#include "base/json/value.h"
#include "document/core_document.h"
#include "document/operations.h"
#include "model/element.h"

namespace slides::document {

// One patch; a key is given when the params object has it, null included.
struct ElementPatch {
  Param elementId, fill, patternFill, text, cell, transform, line, link, effects, flipH, flipV, lockAspect;
};
inline auto describe(model::Tag<ElementPatch>) {
  using P = ElementPatch;
  return model::record<P>("ElementPatch", model::field("elementId", &P::elementId), model::field("fill", &P::fill),
                          model::field("patternFill", &P::patternFill), model::field("text", &P::text),
                          model::field("cell", &P::cell), model::field("transform", &P::transform),
                          model::field("line", &P::line), model::field("link", &P::link),
                          model::field("effects", &P::effects), model::field("flipH", &P::flipH),
                          model::field("flipV", &P::flipV), model::field("lockAspect", &P::lockAspect));
}

// The index of the patched element on the slide and its patched copy, or the
// first fault of the patch. Nothing in the document changes.
DocResult<std::pair<size_t, model::Element>> apply_element_snapshot(const CoreDocument& document, size_t slide_index,
                                                                    const ElementPatch& patch);

// "no slide {}" when a slide hyperlink names no slide of the deck.
std::optional<std::string> check_link_slide_target(const model::Deck& deck, const std::optional<model::Hyperlink>& link);

}  // namespace slides::document
