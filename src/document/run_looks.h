// The look a text's runs share, stated once as the text's style, as a package
// read of the saved text gives it.
#pragma once

#include <vector>

#include "model/element.h"
#include "model/text.h"

namespace slides::document {

// The look the text's runs share becomes its style, and its runs state only
// what differs from that and are normalized against the text, as a package
// read of the saved text gives them.
void state_shared_run_look(model::TextElement& element);

// A text box whose drawn runs are all text fields (at least one) after an
// edit: the fields' shared look becomes the style, as the saved text reads
// back, and the runs are normalized against the text. Nothing changes for a
// placeholder (its style is what it inherits, and the saved markup states only
// what differs from that), for a text with plain runs, or for one whose style
// is bold, italic or in capitals already (its runs then leave those switches
// to the style).
void hoist_field_run_looks(model::TextElement& element);

}  // namespace slides::document
