// The text splices the history holds name their place in a text by UTF-16
// offsets. A request that changes such a text moves the offsets of the steps
// on it: a step after the change moves by what the change added or took, one
// before it stays, and one whose own characters the change reaches gets an
// offset no text reaches, so that it applies no more.
#pragma once

#include "document/core_document.h"
#include "document/touched_slides.h"

namespace slides::document {

// Before a request: finds the texts that the history's splices name, as they
// stand, each once (kept from one request to the next in the document's
// spliceTexts, which a request that finds it of another deck or revision makes
// again).
void note_splice_texts(CoreDocument& document);

// After it: moves the starts of the splices of each text named before the
// request that the request changed, looking only at the slides that `touched`
// names (at every slide where it is null or names all); the undo log, where
// there is one, can put every start back.
void shift_splice_offsets(CoreDocument& document, const TouchedSlides* touched);

}  // namespace slides::document
