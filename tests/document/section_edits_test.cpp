/*
 * Takes pairs of section lists, builds the edits between them with section_slide_edits and runs
 * those edits over one list, forward and then back. The edits sit in a change::SetSections step,
 * which sections_hold also reads to tell whether a given list is the state before or the state
 * after. Lists are compared through text_of, so a failure prints readable sections.
 */
#include "document/section_edits.h"

#include <gtest/gtest.h>

#include "document_fixture.h"

namespace slides::document {
namespace {

using testing::sections_text;
using Sections = std::vector<model::Section>;

// sections_text reads a deck, so the sections are put into an otherwise default one.
std::string text_of(const Sections& sections) {
  model::Deck deck;
  deck.sections = sections;
  return sections_text(deck);
}

// The edits of two states of the sections turn either one into the other,
// tell which of the two the sections hold, and keep only the ids that changed.
TEST(SectionSlideEdits, TurnOneStateIntoTheOtherKeepingWhatChanged) {
  struct Case {
    const char* label;
    Sections before, after;
    size_t kept;  // ids the edits hold
  };
  // A moved id counts twice, once taken out and once put in, so "moved to the end" holds 2. In
  // "reordered otherwise" two separate pairs swap and all four ids are replaced: 4 removed and 4
  // inserted make 8. "edits in every section" puts x into S, takes c from T and puts c into U,
  // which makes 3.
  const Case cases[] = {
      {"nothing changed", {{"s", "S", {"a", "b", "c"}}}, {{"s", "S", {"a", "b", "c"}}}, 0},
      {"added at the end", {{"s", "S", {"a", "b"}}}, {{"s", "S", {"a", "b", "x"}}}, 1},
      {"added at the start", {{"s", "S", {"a", "b"}}}, {{"s", "S", {"x", "a", "b"}}}, 1},
      {"added into an empty section", {{"s", "S", {"a"}}, {"t", "T", {}}}, {{"s", "S", {"a"}}, {"t", "T", {"x"}}}, 1},
      {"removed from the middle", {{"s", "S", {"a", "b", "c"}}}, {{"s", "S", {"a", "c"}}}, 1},
      {"the last one removed", {{"s", "S", {"a"}}, {"t", "T", {"b"}}}, {{"s", "S", {}}, {"t", "T", {"b"}}}, 1},
      {"a run put in", {{"s", "S", {"a", "b"}}}, {{"s", "S", {"a", "x", "y", "z", "b"}}}, 3},
      {"moved to the end", {{"s", "S", {"a", "b", "c", "d"}}}, {{"s", "S", {"b", "c", "d", "a"}}}, 2},
      {"moved to the start", {{"s", "S", {"a", "b", "c", "d"}}}, {{"s", "S", {"d", "a", "b", "c"}}}, 2},
      {"moved by one", {{"s", "S", {"a", "b", "c"}}}, {{"s", "S", {"b", "a", "c"}}}, 2},
      {"moved within the middle", {{"s", "S", {"p", "a", "b", "c", "q"}}}, {{"s", "S", {"p", "b", "c", "a", "q"}}}, 2},
      {"moved to another section",
       {{"s", "S", {"a", "b"}}, {"t", "T", {"c"}}},
       {{"s", "S", {"b"}}, {"t", "T", {"c", "a"}}},
       2},
      {"reordered otherwise", {{"s", "S", {"a", "b", "c", "d"}}}, {{"s", "S", {"b", "a", "d", "c"}}}, 8},
      {"an id held twice", {{"s", "S", {"a", "a", "b"}}}, {{"s", "S", {"a", "b", "a"}}}, 2},
      {"edits in every section",
       {{"s", "S", {"a", "b"}}, {"t", "T", {"c", "d"}}, {"u", "U", {"e"}}},
       {{"s", "S", {"a", "x", "b"}}, {"t", "T", {"d"}}, {"u", "U", {"e", "c"}}},
       3},
  };
  for (const Case& c : cases) {
    const change::SetSections step{nullptr, c.before.size(), section_slide_edits(c.before, c.after)};
    size_t kept = 0;
    for (const change::SectionSlidesEdit& edit : step.edits) kept += edit.removed.size() + edit.inserted.size();
    EXPECT_EQ(kept, c.kept) << c.label;

    EXPECT_TRUE(sections_hold(step, c.before, /*undo=*/false)) << c.label;
    EXPECT_TRUE(sections_hold(step, c.after, /*undo=*/true)) << c.label;
    // With nothing kept both states are the same list, so it holds in either direction and these
    // two refusals would fail.
    if (c.kept > 0) {
      EXPECT_FALSE(sections_hold(step, c.after, /*undo=*/false)) << c.label;
      EXPECT_FALSE(sections_hold(step, c.before, /*undo=*/true)) << c.label;
    }

    Sections sections = c.before;
    PreparedSectionEdits forward(step, sections, true);
    forward.make();
    EXPECT_EQ(text_of(sections), text_of(c.after)) << c.label;
    // Built only after the forward edits are made, because undoing starts from the list as they
    // left it.
    PreparedSectionEdits backward(step, sections, false);
    backward.make();
    EXPECT_EQ(text_of(sections), text_of(c.before)) << c.label;
  }
}

// The sections of another deck, or sections since changed, are not those
// the step left.
TEST(SectionSlideEdits, TellSectionsTheStepDidNotLeave) {
  const Sections before = {{"s", "S", {"a", "b"}}, {"t", "T", {"c"}}};
  const Sections after = {{"s", "S", {"a", "b", "x"}}, {"t", "T", {"c"}}};
  const change::SetSections step{nullptr, before.size(), section_slide_edits(before, after)};
  // In turn: another id put in, the new id in the wrong section, a section missing, an empty
  // section too many, no sections at all. The fourth holds the right ids in S and T, so only the
  // number of sections gives it away.
  const Sections others[] = {
      {{"s", "S", {"a", "b", "y"}}, {"t", "T", {"c"}}},
      {{"s", "S", {"a", "b"}}, {"t", "T", {"c", "x"}}},
      {{"s", "S", {"a", "b", "x"}}},
      {{"s", "S", {"a", "b", "x"}}, {"t", "T", {"c"}}, {"u", "U", {}}},
      {},
  };
  for (const Sections& other : others) EXPECT_FALSE(sections_hold(step, other, /*undo=*/true)) << text_of(other);
}

}  // namespace
}  // namespace slides::document
