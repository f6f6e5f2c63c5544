// What a change of the slide list does to the sections, kept as the runs of
// slide ids it changed rather than as every section's whole list before and
// after: a step of a long deck costs its history what it changed.
#pragma once

#include <string>
#include <vector>

#include "document/core_document.h"
#include "model/deck.h"

namespace slides::document {

// The edits that turn the sections `before` into `after`, which hold the same
// sections (ids and names, in the same order) and differ at most in their
// slides. A slide moved within one section is two edits of one id each; any
// other difference within a section is one edit, from its first changed id to
// its last.
std::vector<change::SectionSlidesEdit> section_slide_edits(const std::vector<model::Section>& before,
                                                           const std::vector<model::Section>& after);

// The edits of a step made ready on the sections, forward or backward: what
// could fail (copying the ids, making room) is done here, so that making
// them cannot fail and a caller can do other work that may fail in between.
class PreparedSectionEdits {
 public:
  PreparedSectionEdits(const change::SetSections& change, std::vector<model::Section>& sections, bool forward);
  void make() noexcept;

 private:
  struct Run {
    std::vector<std::string>* ids;
    size_t at, count;
    std::vector<std::string> replacement;
  };
  std::vector<Run> runs_;  // from the last place of the last section to the first
};

// Whether the sections hold what the edits left (`undo`) or found (redo).
bool sections_hold(const change::SetSections& change, const std::vector<model::Section>& sections, bool undo);

}  // namespace slides::document
