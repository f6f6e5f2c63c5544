// The text splices the history holds name their place in a text by UTF-16
// offsets. A request that changes such a text moves the offsets of the steps
// on it: a step after the change moves by what the change added or took, one
// before it stays, and one whose own characters the change reaches gets an
// offset no text reaches, so that it applies no more.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/core_document.h"

namespace slides::document {

// A text that steps of the history splice, as it stood before the request.
struct SpliceTarget {
  std::string slide_id;
  std::string element_id;
  std::optional<std::string> before;
};

// The texts the history's splices name, each once, with their text now; none
// where the document records no splices.
void collect_splice_targets(CoreDocument& document, std::vector<SpliceTarget>& targets);

// Moves the starts of the splices of each target whose text the request
// changed; the undo log, where there is one, can put every start back.
void shift_splice_offsets(CoreDocument& document, const std::vector<SpliceTarget>& targets);

}  // namespace slides::document
