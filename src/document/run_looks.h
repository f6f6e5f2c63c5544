// The look a text's runs share, stated once as the text's style, as a package
// read of the saved text gives it.
#pragma once

#include <vector>

#include "model/element.h"
#include "model/text.h"

namespace slides::document {

// A text element's runs state only the size, font and colour that differ from
// the style they are shown in; a run that restated its style keeps its look.
std::vector<model::TextRun> runs_beyond_style(std::vector<model::TextRun> runs, const model::TextStyle& style);

// The style takes a size, font or colour that every drawn run (text field or
// plain run) states alike, and the runs drop it; the colour's theme link stays
// with the style only where the runs agree on size, font and colour alike.
// Bold, italic and capitals follow the first drawn run, and the other runs
// state only where they differ from it. A text without drawn runs is left.
void hoist_agreeing_run_looks(model::TextElement& element);

// A text box whose drawn runs are all text fields (at least one) after an
// edit: the fields' shared look becomes the style, as the saved text reads
// back, and the runs are normalized against the text. Nothing changes for a
// placeholder (its style is what it inherits, and the saved markup states only
// what differs from that), for a text with plain runs, or for one whose style
// is bold, italic or in capitals already (its runs then leave those switches
// to the style).
void hoist_field_run_looks(model::TextElement& element);

}  // namespace slides::document
