/*
 * Tests the slide operations (hide, remove, add, reorder, duplicate, paste, reset), mostly by
 * sending an operation name and JSON parameters to a fresh in-memory document and checking the
 * answer, the deck and the undo stack. Sections and custom shows are often written straight into
 * the deck, so the undo stack holds just the steps under test. Changes to the slide list are
 * checked against regroup_sections, first by fixed tables and then by seeded random steps. Undo
 * and redo are checked by comparing JSON text taken before and after a step. Refusals are checked
 * by their exact message and by the revision staying put.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "document/history.h"
#include "document/section_edits.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "document_fixture.h"
#include "model/json_write.h"

namespace slides::document {
namespace {

using testing::compact;
using testing::new_deck_document;
using testing::run;
using testing::run_value;

using testing::sections_text;

// slide2 (title layout), slide3, slide4 and slide5 (title and content).
CoreDocument four_slide_document() { return testing::slides_document(4); }

// The slides, sections and custom shows as JSON text.
std::string state(const CoreDocument& document) {
  // The revision is left out on purpose: an undo does not bring the old number back, so text that
  // held it would never match the text taken before the step.
  const model::Deck& deck = *document.deck;
  return json::to_compact(model::to_json(deck.slides)) + json::to_compact(model::to_json(deck.sections)) +
         json::to_compact(model::to_json(deck.customShows));
}

// Show 1 holding slide4 and slide2 comes out as "1:slide4,slide2, ". The ids stand in show order,
// which need not be slide order.
std::string shows_text(const model::Deck& deck) {
  std::string out;
  for (const auto& show : deck.customShows) {
    out += fill("{}:", show.id);
    for (const auto& id : show.slideIds) out += id + ",";
    out += " ";
  }
  return out;
}

// Throws on an index out of range or an element that is not text, so a wrong setup fails the test
// at once. The reference points into the deck; fetch it again after an operation or after the
// element list grows.
model::TextElement& text_element(CoreDocument& document, size_t slide, size_t element) {
  return std::get<model::TextElement>(document.deck->slides.at(slide).elements.at(element));
}

// ---- slide_hide ------------------------------------------------------------------------

TEST(SlideHide, SetsTheFlagOnceAndUndoesAsOneStep) {
  CoreDocument document = four_slide_document();
  json::Value hidden = run_value(document, "slide_hide", R"({"slideId":"slide3","hidden":true})");
  // The four-slide document starts at revision 3 with an empty undo stack, so the first recorded
  // step answers with 4.
  EXPECT_EQ(compact(param(hidden, "rev")), "4");
  EXPECT_EQ(compact(param(*param(hidden, "slide"), "hidden")), "true");
  EXPECT_EQ(compact(param(*param(hidden, "slide"), "id")), R"("slide3")");
  EXPECT_TRUE(document.deck->slides[1].hidden);
  // The value the slide already has: the current revision and no step.
  json::Value again = run_value(document, "slide_hide", R"({"slideId":"slide3","hidden":true})");
  EXPECT_EQ(compact(param(again, "rev")), "4");
  EXPECT_EQ(document.undo.size(), 1u);
  // A call that changes nothing leaves the "changed" key out of its answer altogether instead of
  // sending an empty one.
  EXPECT_FALSE(again.as_object().contains("changed"));
  // One undo has to be enough to show the slide again. Had the repeated call recorded a step, the
  // flag would still be set here.
  run_value(document, "history_undo");
  EXPECT_FALSE(document.deck->slides[1].hidden);
  run_value(document, "history_redo");
  EXPECT_TRUE(document.deck->slides[1].hidden);
}

TEST(SlideHide, ChecksTheSlideBeforeTheFlag) {
  CoreDocument document = four_slide_document();
  struct Case {
    std::string_view params, expected;
  };
  // The first row has both a bad slide and a bad flag, and the slide is the one reported. A
  // missing slideId is worded as "undefined", and neither the string "true" nor the number 1 is
  // converted to a boolean.
  const Case cases[] = {
      {R"({"slideId":"nope","hidden":"yes"})", "slide-not-found: no slide nope"},
      {R"({"hidden":true})", "slide-not-found: no slide undefined"},
      {R"({"slideId":"slide3","hidden":"true"})", "hidden-not-a-boolean: hidden must be true or false"},
      {R"({"slideId":"slide3","hidden":1})", "hidden-not-a-boolean: hidden must be true or false"},
      {R"({"slideId":"slide3"})", "hidden-not-a-boolean: hidden must be true or false"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(document, "slide_hide", c.params), c.expected) << c.params;
  EXPECT_EQ(document.deck->rev, 3u);
}

// ---- slide_remove ------------------------------------------------------------------------

TEST(SlideRemove, RefusesTheLastSlideAfterCheckingTheId) {
  // The new deck holds just slide2 at revision 0. An unknown id therefore gets slide-not-found
  // even though no slide could be removed, which pins the order of the two checks.
  CoreDocument document = new_deck_document();
  EXPECT_EQ(run(document, "slide_remove", R"({"slideId":"slide9"})"), "slide-not-found: no slide slide9");
  EXPECT_EQ(run(document, "slide_remove", R"({"slideId":"slide2"})"), "last-slide: a deck keeps at least one slide");
  EXPECT_EQ(document.deck->rev, 0u);
}

TEST(SlideRemove, KeepsSectionsAndCustomShowsInStepInOneUndoableStep) {
  CoreDocument document = four_slide_document();
  model::Deck& deck = *document.deck;
  // Written past the history, so the removal is the one entry on the undo stack. slide4 is the
  // sole slide of sec11 and also opens show 1, so a single removal touches the slides, the
  // sections and a show.
  deck.sections = {{"sec10", "A", {"slide2", "slide3"}}, {"sec11", "B", {"slide4"}}, {"sec12", "C", {"slide5"}}};
  deck.customShows = {{1, "one", {"slide4", "slide2"}}, {2, "two", {"slide5"}}};
  const std::string before = state(document);

  json::Value answer = run_value(document, "slide_remove", R"({"slideId":"slide4"})");
  EXPECT_EQ(compact(param(answer, "slideIds")), R"(["slide2","slide3","slide5"])");
  EXPECT_EQ(compact(param(answer, "rev")), "4");
  // The answer lists the custom shows whole, with show 2 included although the removal did not
  // touch it.
  const json::Value& changed = *param(answer, "changed");
  EXPECT_EQ(compact(param(changed, "removed")), R"(["slide4"])");
  EXPECT_EQ(compact(param(*param(changed, "deck"), "customShows")),
            R"([{"id":1,"name":"one","slideIds":["slide2"]},{"id":2,"name":"two","slideIds":["slide5"]}])");
  // The only slide of a section leaves it empty; the id leaves every custom show.
  EXPECT_EQ(sections_text(*document.deck), "sec10 A:slide2,slide3, sec11 B: sec12 C:slide5, ");
  EXPECT_EQ(shows_text(*document.deck), "1:slide2, 2:slide5, ");
  ASSERT_EQ(document.undo.size(), 1u);
  // The removal also changes a custom show, so the changes are wrapped in a batch; as separate
  // entries they would need more than one undo.
  EXPECT_TRUE(std::holds_alternative<change::Batch>(document.undo.back().change.kind));

  const std::string after = state(document);
  run_value(document, "history_undo");
  EXPECT_EQ(state(document), before);
  run_value(document, "history_redo");
  EXPECT_EQ(state(document), after);
}

TEST(SlideRemove, AShowThatNeverHeldTheSlideAddsNoBatch) {
  CoreDocument document = four_slide_document();
  // The show holds slide5 while slide2 is removed, and the deck has no sections. Nothing has to be
  // kept in step, so the history gets a bare RemoveSlide.
  document.deck->customShows = {{1, "one", {"slide5"}}};
  run_value(document, "slide_remove", R"({"slideId":"slide2"})");
  ASSERT_EQ(document.undo.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<change::RemoveSlide>(document.undo.back().change.kind));
  EXPECT_TRUE(document.deck->sections.empty());
  run_value(document, "history_undo");
  // The undone slide must come back at its old index, here the first, and not at the end of the
  // list.
  EXPECT_EQ(document_slide_ids(document), (std::vector<std::string>{"slide2", "slide3", "slide4", "slide5"}));
}

// ---- the slide-list commit ------------------------------------------------------------

TEST(RegroupSections, PutsEachSlideWhereItOrItsAnchorWas) {
  // A placement pairs a slide with the slide whose section it joins. It chooses the section only;
  // the order inside a section comes from the slide order passed in.
  const std::vector<model::Section> sections = {{"s1", "A", {"a", "b"}}, {"s2", "B", {"c"}}};
  struct Case {
    std::string name;
    std::vector<std::string> order;
    std::vector<Placement> placements;
    std::string expected;
  };
  // In the reorder row c moves to the front of the deck yet stays in s2. In the row where the
  // placement wins, a joins s2 through its anchor c but is listed before it, because a precedes c
  // in the order. A slide with no known holder, a null anchor or an anchor no section holds lands
  // in the first section.
  const Case cases[] = {
      {"reorder", {"c", "a", "b"}, {}, "s1 A:a,b, s2 B:c, "},
      {"unknown slide goes first", {"a", "x", "c"}, {}, "s1 A:a,x, s2 B:c, "},
      {"placed after an anchor", {"a", "b", "c", "x"}, {{"x", "c"}}, "s1 A:a,b, s2 B:c,x, "},
      {"placed at the start", {"x", "a", "b", "c"}, {{"x", std::nullopt}}, "s1 A:x,a,b, s2 B:c, "},
      {"anchor that no section holds", {"a", "b", "c", "x"}, {{"x", "zz"}}, "s1 A:a,b,x, s2 B:c, "},
      {"placement wins over the old holder", {"a", "b", "c"}, {{"a", "c"}}, "s1 A:b, s2 B:a,c, "},
      {"removed slides vanish", {"b"}, {}, "s1 A:b, s2 B: "},
  };
  for (const Case& c : cases) {
    model::Deck deck;
    deck.sections = regroup_sections(sections, c.order, c.placements);
    EXPECT_EQ(sections_text(deck), c.expected) << c.name;
  }
  // Without sections there is nothing to join, and regrouping must not create a section of its
  // own.
  EXPECT_TRUE(regroup_sections({}, {"a"}, {}).empty());
}

TEST(CommitSlideListChange, MovesAPlacedSlideIntoItsAnchorsSection) {
  CoreDocument document = four_slide_document();
  document.deck->sections = {{"sec10", "A", {"slide2", "slide3"}}, {"sec11", "B", {"slide4", "slide5"}}};
  model::Slide placed;
  placed.id = "slide99";
  placed.layoutId = "blank";
  auto slide = std::make_shared<const model::Slide>(placed);
  // Index 4 is the end of the list, behind slide5 of sec11, while the anchor slide2 is in sec10.
  // The anchor must win over the neighbouring slide, and slide99 then stands after slide3 because
  // it comes later in the deck.
  uint64_t rev = commit_slide_list_change(document, DeckChange{change::InsertSlide{4, slide}}, {{"slide99", "slide2"}});
  EXPECT_EQ(rev, 4u);
  EXPECT_EQ(sections_text(*document.deck), "sec10 A:slide2,slide3,slide99, sec11 B:slide4,slide5, ");
  run_value(document, "history_undo");
  EXPECT_EQ(sections_text(*document.deck), "sec10 A:slide2,slide3, sec11 B:slide4,slide5, ");
  // The section change and the inserted slide go back together in one undo.
  EXPECT_EQ(document.deck->slides.size(), 4u);
}

// The ids the history keeps for what a step did to the sections.
size_t section_ids_kept(const DeckChange& change) {
  // A step that also changes custom shows is stored as a batch, so the count has to descend into
  // its inner changes.
  if (const auto* batch = std::get_if<change::Batch>(&change.kind)) {
    size_t kept = 0;
    for (const DeckChange& inner : batch->changes) kept += section_ids_kept(inner);
    return kept;
  }
  const auto* sections = std::get_if<change::SetSections>(&change.kind);
  // Changes of other kinds keep no section ids and count as zero.
  if (sections == nullptr) return 0;
  size_t kept = 0;
  // An id that moves counts twice, once where it is taken out and once where it is put in. Moving
  // slide2 from section a to c gives 1 + 1 = 2, while adding or removing one slide gives 1.
  for (const change::SectionSlidesEdit& edit : sections->edits) kept += edit.removed.size() + edit.inserted.size();
  return kept;
}

// Every change of the slide list keeps the sections in step, undoes and redoes
// exactly, and keeps in the history only the ids whose places changed.
TEST(CommitSlideListChange, KeepsWhatItChangedOfTheSectionsAndUndoesExactly) {
  CoreDocument base = testing::slides_document(6);  // slide2 to slide7
  // The JSON still carries the id slide3. Pasting it twice must hand out new ids, slide8 and
  // slide9, instead of repeating the copied one.
  const std::string pasted = json::to_compact(model::to_json(base.deck->slides[1]));
  struct Case {
    const char* op;
    std::string params;
    std::string sections;
    size_t kept;
  };
  // A reordered slide joins the section of the slide that stood at the target index: slide2 sent
  // to index 5 meets slide7 and ends in section c. The last column stays at the number of ids that
  // changed place, however long the section is.
  const Case cases[] = {
      {"slide_add", R"({"after":"slide3"})", "a A:slide2,slide3,slide8, b B:slide4,slide5,slide6, c C:slide7, ", 1},
      {"slide_add", R"({"after":"slide7"})", "a A:slide2,slide3, b B:slide4,slide5,slide6, c C:slide7,slide8, ", 1},
      {"slide_remove", R"({"slideId":"slide5"})", "a A:slide2,slide3, b B:slide4,slide6, c C:slide7, ", 1},
      {"slide_remove", R"({"slideId":"slide7"})", "a A:slide2,slide3, b B:slide4,slide5,slide6, c C: ", 1},
      {"slide_reorder", R"({"slideId":"slide4","index":4})", "a A:slide2,slide3, b B:slide5,slide6,slide4, c C:slide7, ",
       2},
      {"slide_reorder", R"({"slideId":"slide6","index":2})", "a A:slide2,slide3, b B:slide6,slide4,slide5, c C:slide7, ",
       2},
      {"slide_reorder", R"({"slideId":"slide2","index":5})", "a A:slide3, b B:slide4,slide5,slide6, c C:slide7,slide2, ",
       2},
      {"slide_duplicate", R"({"slideId":"slide5"})", "a A:slide2,slide3, b B:slide4,slide5,slide8,slide6, c C:slide7, ",
       1},
      {"slide_paste", R"({"after":"slide6","slides":[)" + pasted + "," + pasted + "]}",
       "a A:slide2,slide3, b B:slide4,slide5,slide6,slide8,slide9, c C:slide7, ", 2},
  };
  for (const Case& c : cases) {
    // Cut to 40 characters because the paste row carries two whole slides as JSON.
    const std::string label = std::string(c.op) + " " + c.params.substr(0, 40);
    // Each row needs its own document, since the expected ids start from slide8 and the undo stack
    // must hold exactly one step.
    CoreDocument document = testing::slides_document(6);
    document.deck->sections = {{"a", "A", {"slide2", "slide3"}}, {"b", "B", {"slide4", "slide5", "slide6"}},
                               {"c", "C", {"slide7"}}};
    // Removing slide5 or slide7 also alters this show, so those rows check the batch form of the
    // step as well.
    document.deck->customShows = {{1, "one", {"slide7", "slide5"}}};
    const std::string before = state(document);
    run_value(document, c.op, c.params);
    EXPECT_EQ(sections_text(*document.deck), c.sections) << label;
    ASSERT_EQ(document.undo.size(), 1u) << label;
    EXPECT_EQ(section_ids_kept(document.undo.back().change), c.kept) << label;
    const std::string after = state(document);
    run_value(document, "history_undo");
    EXPECT_EQ(state(document), before) << label;
    run_value(document, "history_redo");
    EXPECT_EQ(state(document), after) << label;
  }
}

// Gives edits a readable form for failure messages. Section 1, list size 3, position 1 with slide5
// removed reads "1/3@1 -slide5, +; ".
std::string edits_text(const std::vector<change::SectionSlidesEdit>& edits) {
  std::string out;
  for (const change::SectionSlidesEdit& edit : edits) {
    out += std::to_string(edit.section) + "/" + std::to_string(edit.listSize) + "@" + std::to_string(edit.at) + " -";
    for (const std::string& id : edit.removed) out += id + ",";
    out += " +";
    for (const std::string& id : edit.inserted) out += id + ",";
    out += "; ";
  }
  return out;
}

// A step regroups only the section runs it changes: on sections cut at every
// kind of boundary (empty sections first, between and last, one section
// holding everything), each slide_add, slide_remove, slide_reorder and
// slide_duplicate leaves the sections and records the edits that regrouping
// every section would, and undoes and redoes exactly.
TEST(CommitSlideListChange, RegroupsOnlyTheRunsAStepChangesAsAWholeRegroupingWould) {
  // The fixed seed repeats the same sequence on every run, so a failing round can be replayed.
  std::mt19937 random(57);
  // The result lies in 0 to n - 1, and n must not be zero.
  auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  for (int round = 0; round < 60; ++round) {
    CoreDocument document = testing::slides_document(7);
    // Cut the seven slides into up to five sections, some of them empty.
    const size_t count = 1 + pick(5);
    // Cuts are slide indexes from 0 to 7. For three sections, cuts 0 and 5 become 0, 5, 7: an
    // empty section, then five slides, then two. Equal neighbouring cuts also give an empty
    // section.
    std::vector<size_t> cuts;
    for (size_t i = 1; i < count; ++i) cuts.push_back(pick(8));
    std::sort(cuts.begin(), cuts.end());
    // The closing cut takes in the remaining slides, so each of the seven is in exactly one
    // section. Finding a new slide's id further down relies on this.
    cuts.push_back(7);
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
      model::Section section{"sec" + std::to_string(90 + i), "S", {}};
      for (size_t j = start; j < cuts[i]; ++j) section.slideIds.push_back(document.deck->slides[j].id);
      start = cuts[i];
      document.deck->sections.push_back(std::move(section));
    }
    for (int step = 0; step < 12; ++step) {
      const model::Deck& deck = *document.deck;
      // A copy, because the step below changes the deck's own sections and these are the input for
      // the expected result.
      const std::vector<model::Section> before_sections = deck.sections;
      const std::string before = state(document);
      // Refers into the slide list, so it is used up in the parameters and placements before the
      // operation runs and may shift that list.
      const std::string& some = deck.slides[pick(deck.slides.size())].id;
      std::vector<Placement> placements;
      std::string op, params, label;
      switch (pick(5)) {
        case 0:
          op = "slide_add";
          params = R"({"after":")" + some + R"("})";
          // The empty id stands for the new slide, whose id is not known until the operation has
          // run.
          placements.push_back({"", some});
          break;
        case 1:
          op = "slide_add";
          params = "{}";
          // Without "after" the new slide goes to the end, so its anchor is the slide that is last
          // now.
          placements.push_back({"", deck.slides.back().id});
          break;
        case 2: {
          // Removing the last slide is refused and would record no step. The continue belongs to
          // the step loop, not to the switch, so the round goes on with another pick.
          if (deck.slides.size() < 2) continue;
          op = "slide_remove";
          // No placement is needed: the slides that remain keep their sections.
          params = R"({"slideId":")" + some + R"("})";
          break;
        }
        case 3: {
          const size_t to = pick(deck.slides.size());
          op = "slide_reorder";
          params = R"({"slideId":")" + some + R"(","index":)" + std::to_string(to) + "}";
          // The anchor is read before the move, so it is the slide the moved one displaces. Moving
          // a slide to its own index needs no anchor but still has to record a step.
          if (deck.slides[to].id != some) placements.push_back({some, deck.slides[to].id});
          break;
        }
        default:
          op = "slide_duplicate";
          params = R"({"slideId":")" + some + R"("})";
          placements.push_back({"", some});
          break;
      }
      label = "round " + std::to_string(round) + " " + op + " " + params + " on " + sections_text(deck);
      const size_t steps = document.undo.size();
      run_value(document, op, params);
      ASSERT_EQ(document.undo.size(), steps + 1) << label;
      const std::vector<std::string> order = document_slide_ids(document);
      // A new slide's id is the one the old list lacks.
      for (Placement& placement : placements) {
        if (!placement.slideId.empty()) continue;
        for (const std::string& id : order) {
          // The old sections held the whole slide list, so an id found in none of them can only be
          // the slide just made.
          if (std::none_of(before_sections.begin(), before_sections.end(), [&id](const model::Section& s) {
                return std::find(s.slideIds.begin(), s.slideIds.end(), id) != s.slideIds.end();
              })) {
            placement.slideId = id;
          }
        }
      }
      // The expected result comes from regrouping the whole deck, which the step's narrower work
      // has to equal.
      const std::vector<model::Section> expected = regroup_sections(before_sections, order, placements);
      // Asserted rather than expected, because later steps build on this state and would only
      // repeat the first failure.
      ASSERT_EQ(document.deck->sections, expected) << label;
      // No custom shows exist here, so the step is stored as a plain SetSections and not inside a
      // batch.
      const auto* recorded = std::get_if<change::SetSections>(&document.undo.back().change.kind);
      ASSERT_NE(recorded, nullptr) << label;
      EXPECT_EQ(edits_text(recorded->edits), edits_text(section_slide_edits(before_sections, expected))) << label;
      const std::string after = state(document);
      run_value(document, "history_undo");
      ASSERT_EQ(state(document), before) << label;
      // The redo is also what lets the next step start from the changed deck.
      run_value(document, "history_redo");
      ASSERT_EQ(state(document), after) << label;
    }
  }
}

// Sections that do not hold the slide list in order where a step changes it
// are regrouped whole, as before.
TEST(CommitSlideListChange, RegroupsSectionsThatDoNotHoldTheListWhole) {
  // In the first list slide5 belongs to no section; in the second the ids stand in another order
  // than the slides.
  const std::vector<model::Section> cases[] = {
      {{"a", "A", {"slide2", "slide3"}}, {"b", "B", {"slide4"}}},
      {{"a", "A", {"slide3", "slide2"}}, {"b", "B", {"slide5", "slide4"}}},
  };
  for (const std::vector<model::Section>& sections : cases) {
    CoreDocument document = four_slide_document();
    document.deck->sections = sections;
    model::Deck held;
    held.sections = sections;
    const std::string label = sections_text(held);
    run_value(document, "slide_add", R"({"after":"slide3"})");
    // For the first list the order is slide2, slide3, slide6, slide4, slide5: slide6 follows its
    // anchor into a, and the unheld slide5 also falls to the first section, so a holds slide2,
    // slide3, slide6, slide5. For the second list the ids come out in slide order.
    const std::vector<model::Section> expected =
        regroup_sections(sections, document_slide_ids(document), {{"slide6", "slide3"}});
    EXPECT_EQ(document.deck->sections, expected) << label;
  }
}

// ---- new slides on a layout -----------------------------------------------------------

TEST(NewSlideFromLayout, GivesOnePlaceholderPerBoxedKey) {
  CoreDocument document = new_deck_document();
  // This layout holds nothing but date, footer and number placeholders, which a new slide must not
  // receive as elements.
  model::Layout footers;
  footers.id = "footers";
  footers.masterId = document.deck->masters.front().id;
  for (auto [idx, kind] : {std::pair{10u, model::PlaceholderKind::Date}, std::pair{11u, model::PlaceholderKind::Footer},
                           std::pair{12u, model::PlaceholderKind::Number}}) {
    model::Placeholder& placeholder = footers.placeholders.emplace_back();
    placeholder.idx = idx;
    placeholder.kind = kind;
  }
  document.deck->layouts.push_back(footers);
  struct Case {
    std::string layout;
    std::vector<std::string> ids;
  };
  // The rows depend on their order: slide2 exists, so the calls take the numbers 3 to 7, and
  // element numbers within a slide begin at 2. An unknown layout is no failure; it gives a slide
  // without elements that keeps the layout id.
  const Case cases[] = {
      {"title-and-content", {"slide3-2", "slide3-3"}},
      {"comparison", {"slide4-2", "slide4-3", "slide4-4", "slide4-5", "slide4-6"}},
      {"blank", {}},
      {"footers", {}},
      {"no-such-layout", {}},
  };
  for (const Case& c : cases) {
    auto slide = new_slide_from_layout(document, c.layout);
    ASSERT_TRUE(slide.ok()) << c.layout;
    std::vector<std::string> ids;
    for (const auto& element : slide.value().elements) ids.push_back(model::element_id(element));
    EXPECT_EQ(ids, c.ids) << c.layout;
    EXPECT_EQ(slide.value().layoutId, c.layout);
    EXPECT_EQ(slide.value().transition, model::default_transition());
  }
  // Every call took one number, elements or not.
  EXPECT_EQ(document.next_id, 8u);
}

// ---- slide_reset -------------------------------------------------------------------------

TEST(SlideReset, RestoresTheLayoutsLookAndKeepsTextLinksAndFields) {
  CoreDocument document = four_slide_document();
  // slide3: title slide3-2 and body slide3-3 on the title-and-content layout.
  const model::TextElement pristine = text_element(document, 1, 1);
  model::TextElement& body = text_element(document, 1, 1);
  body.transform = model::Transform{1, 2, 3, 4, 45.0};
  body.text = "bold link\nfield";
  body.link = model::Hyperlink{model::UrlLink{"https://example.com"}};
  // The run texts joined together must equal the body's text, line break included. The runs mix
  // look (bold, italic, size) with content (link, field) so the reset has to tell them apart.
  body.runs = {model::TextRun{.text = "bold ", .bold = true},
               model::TextRun{.text = "link", .italic = true, .link = model::Hyperlink{model::JumpLink{"next"}}},
               model::TextRun{.text = "\n"},
               model::TextRun{.text = "field", .size = 30.0, .field = std::string("slidenum")}};
  body.paragraphs = {model::ParagraphFormat{.level = 2, .align = model::ParagraphAlign::Center},
                     model::ParagraphFormat{.level = 0, .marginLeft = 5}};
  body.fill = "#FF0000";
  body.altText = "a note";

  // The slide is named twice but is reset and reported once.
  json::Value answer = run_value(document, "slide_reset", R"({"slideIds":["slide3","slide3"]})");
  EXPECT_EQ(compact(param(answer, "slideIds")), R"(["slide3"])");
  EXPECT_EQ(compact(param(answer, "rev")), "4");
  const model::TextElement& reset = text_element(document, 1, 1);
  EXPECT_EQ(reset.id, "slide3-3");
  EXPECT_EQ(reset.text, "bold link\nfield");
  EXPECT_EQ(reset.transform, pristine.transform);
  // The link belongs to the content and survives, while the fill and the alternative text are
  // cleared.
  EXPECT_EQ(reset.link, model::Hyperlink{model::UrlLink{"https://example.com"}});
  EXPECT_FALSE(reset.fill.has_value());
  EXPECT_FALSE(reset.altText.has_value());
  // The first paragraph is on the third level, which the design's body style
  // leaves to the presentation's default text style: 18 pt, as the saved
  // slide draws it.
  const std::vector<model::TextRun> runs = {
      model::TextRun{.text = "bold ", .size = 18.0},
      model::TextRun{.text = "link", .size = 18.0, .link = model::Hyperlink{model::JumpLink{"next"}}},
      model::TextRun{.text = "\n", .size = 18.0},
      model::TextRun{.text = "field", .field = std::string("slidenum")}};
  // Bold, italic and the size 30 are gone; the jump link and the field remain. The last run
  // carries no size because its paragraph is on the first level, while the line break still counts
  // to the paragraph it ends.
  EXPECT_EQ(reset.runs, runs);
  ASSERT_EQ(reset.paragraphs.size(), 2u);
  // The level is kept as part of the text's structure; the alignment, and the margin of the second
  // paragraph, are dropped.
  EXPECT_EQ(reset.paragraphs[0], model::ParagraphFormat{.level = 2});
  EXPECT_EQ(reset.paragraphs[1], model::ParagraphFormat{});
  // The untouched title and the other slides stay; undo is one step.
  EXPECT_EQ(document.undo.size(), 1u);
  run_value(document, "history_undo");
  EXPECT_EQ(text_element(document, 1, 1).fill, std::optional<std::string>("#FF0000"));
}

TEST(SlideReset, PlainRunsAndFirstLevelParagraphsLeaveNoLists) {
  CoreDocument document = four_slide_document();
  model::TextElement& body = text_element(document, 1, 1);
  body.text = "ab\ncd";
  // Once bold and italic are gone no run differs from the plain text, so the list has to be empty
  // instead of holding one plain run. The empty run in the middle must not get in the way.
  body.runs = {model::TextRun{.text = "a", .bold = true}, model::TextRun{.text = ""},
               model::TextRun{.text = "b\ncd", .italic = true}};
  // One entry for two lines of text: the paragraph list may be shorter than the text.
  body.paragraphs = {model::ParagraphFormat{.level = 0, .rtl = true}};
  run_value(document, "slide_reset", R"({"slideIds":["slide3"]})");
  EXPECT_TRUE(text_element(document, 1, 1).runs.empty());
  EXPECT_TRUE(text_element(document, 1, 1).paragraphs.empty());
}

TEST(SlideReset, ASlideThatMatchesItsLayoutChangesNothing) {
  CoreDocument document = four_slide_document();
  // With nothing to change the answer gives the current revision and an empty list, and no step is
  // recorded.
  EXPECT_EQ(run(document, "slide_reset", R"({"slideIds":["slide2","slide3"]})"), R"({"rev":3,"slideIds":[]})");
  EXPECT_TRUE(document.undo.empty());
  // A layout id that names no layout passes no box on: the slide stays as it is.
  document.deck->slides[1].layoutId = "gone";
  // A fill the layout would normally clear, so an unwanted reset would show.
  text_element(document, 1, 0).fill = "#00FF00";
  json::Value unchanged = run_value(document, "slide_reset", R"({"slideIds":["slide3"]})");
  EXPECT_EQ(compact(param(unchanged, "slideIds")), "[]");
  EXPECT_EQ(compact(param(unchanged, "rev")), "3");
  EXPECT_TRUE(document.undo.empty());
}

TEST(SlideReset, AddsMissingPlaceholdersAtTheEndWithFreshIds) {
  CoreDocument document = four_slide_document();
  auto& elements = document.deck->slides[1].elements;
  elements.erase(elements.begin() + 1);  // the body slide3-3 is gone
  model::ShapeElement shape;
  // The number 5 lies ahead of the slide's counter, which shows that the next id follows the
  // counter and not the highest id in use.
  shape.id = "slide3-5";
  elements.push_back(shape);
  run_value(document, "slide_reset", R"({"slideIds":["slide3"]})");
  auto& reset = document.deck->slides[1].elements;
  ASSERT_EQ(reset.size(), 3u);
  // The shape moves to no other place; the restored body is appended behind it.
  EXPECT_EQ(model::element_id(reset[1]), "slide3-5");
  const model::TextElement& added = text_element(document, 1, 2);
  // The slide's counter stands at 3 since the slide was made; it does not look at the slide again.
  EXPECT_EQ(added.id, "slide3-4");
  EXPECT_EQ(added.text, "");
  EXPECT_EQ(added.placeholder, model::PlaceholderKind::Body);
  // A second placeholder of a kind the layout has once stays as it is.
  reset.push_back(reset[2]);
  // The copy needs an id of its own. Growing the list may also have moved the elements, so the
  // reference taken above is not used again.
  model::element_id(reset[3]) = "slide3-9";
  // Without an idx the copy could be matched by its kind alone, and the first body already takes
  // the layout's one body box. The fill set next would be cleared if the copy were matched after
  // all.
  text_element(document, 1, 3).placeholderIdx.reset();
  text_element(document, 1, 3).fill = "#123456";
  json::Value again = run_value(document, "slide_reset", R"({"slideIds":["slide3"]})");
  EXPECT_EQ(compact(param(again, "slideIds")), "[]");
  EXPECT_EQ(document.undo.size(), 1u);
}

TEST(SlideReset, FooterPlaceholdersTakeTheirFixedIdx) {
  CoreDocument document = four_slide_document();
  model::TextElement footer;
  footer.id = "slide3-8";
  footer.text = "page";
  footer.placeholder = model::PlaceholderKind::Footer;
  // Deliberately not the footer's fixed number, so the 11 expected below can only come from the
  // reset.
  footer.placeholderIdx = 3;
  document.deck->slides[1].elements.push_back(footer);
  run_value(document, "slide_reset", R"({"slideIds":["slide3"]})");
  const model::TextElement& reset = text_element(document, 1, 2);
  // The master's footer box, not matched against the layout's keys.
  EXPECT_EQ(reset.placeholderIdx, std::optional<uint32_t>(11));
  EXPECT_EQ(reset.text, "page");
  // The footer was added with a default transform, so any other value shows that it received a
  // box.
  EXPECT_NE(reset.transform, model::Transform{});
}

TEST(SlideReset, RefusesBadListsAndUnknownSlidesInOrder) {
  CoreDocument document = four_slide_document();
  struct Case {
    std::string_view params, expected;
  };
  // The list is checked whole before any slide is looked up: with "nope" followed by 4 the answer
  // is about the list. Among several unknown slides the first is named.
  const Case cases[] = {
      {R"({})", "invalid-params: slideIds must be a non-empty list of names"},
      {R"({"slideIds":[]})", "invalid-params: slideIds must be a non-empty list of names"},
      {R"({"slideIds":"slide3"})", "invalid-params: slideIds must be a non-empty list of names"},
      {R"({"slideIds":["slide3",3]})", "invalid-params: slideIds must be a non-empty list of names"},
      {R"({"slideIds":["nope",4]})", "invalid-params: slideIds must be a non-empty list of names"},
      {R"({"slideIds":["slide3","nope","gone"]})", "slide-not-found: no slide nope"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(document, "slide_reset", c.params), c.expected) << c.params;
  EXPECT_EQ(document.deck->rev, 3u);
}

TEST(SlideReset, ARefusalForASpentCounterGivesBackTheNumbersItTook) {
  CoreDocument document = four_slide_document();
  // Both slides lack their body; the second slide's counter is spent.
  document.deck->slides[1].elements.pop_back();
  document.deck->slides[2].elements.pop_back();
  // At the largest value there is no further number to give, so restoring this slide's body must
  // be refused.
  document.element_counters["slide4"] = UINT64_MAX;
  const uint64_t slide3_counter = document.element_counters["slide3"];
  EXPECT_EQ(run(document, "slide_reset", R"({"slideIds":["slide3","slide4"]})"),
            "invalid-params: slide slide4 has used up its numbers for new element ids");
  // slide3 comes first in the list and takes a number for its body before slide4 is refused. That
  // number has to be returned and the body left off, or the refusal would leave half a step
  // behind.
  EXPECT_EQ(document.element_counters["slide3"], slide3_counter);
  EXPECT_EQ(document.deck->slides[1].elements.size(), 1u);
  EXPECT_EQ(document.deck->rev, 3u);
}

}  // namespace
}  // namespace slides::document

namespace slides::document {
namespace {

using testing::compact;
using testing::run_value;

TEST(SlideAdd, JoinsTheSectionOfTheSlideItFollows) {
  CoreDocument document = testing::new_deck_document();
  run_value(document, "slide_add");
  run_value(document, "slide_add");
  // The two adds gave slide3 and slide4, so the next ones become slide5 and slide6. Each lands
  // directly behind its anchor in that anchor's section.
  document.deck->sections = {{"secA", "A", {"slide2"}}, {"secB", "B", {"slide3", "slide4"}}};
  document.deck->customShows = {{1, "one", {"slide3"}}};
  run_value(document, "slide_add", R"({"after":"slide3"})");
  run_value(document, "slide_add", R"({"after":"slide2"})");
  EXPECT_EQ(json::to_compact(model::to_json(document.deck->sections)),
            R"([{"id":"secA","name":"A","slideIds":["slide2","slide6"]},)"
            R"({"id":"secB","name":"B","slideIds":["slide3","slide5","slide4"]}])");
  // Custom shows do not take in new slides, even when the slide they follow is in the show.
  EXPECT_EQ(document.deck->customShows.front().slideIds, std::vector<std::string>{"slide3"});
  run_value(document, "history_undo");
  EXPECT_EQ(document.deck->sections.front().slideIds, std::vector<std::string>{"slide2"});
}

TEST(HistoryBatch, SlideAndSectionStepsUndoTogether) {
  CoreDocument document = testing::new_deck_document();
  run_value(document, "slide_add");
  run_value(document, "slide_add");
  document.deck->customShows = {{1, "one", {"slide3", "slide4"}}};
  // The whole deck this time, not just slides, sections and shows, so the revision 2 is part of
  // the text.
  const std::string before = json::to_compact(model::to_json(*document.deck));
  // The steps build on each other: section_add splits the deck at slide3 into sec5 and sec6,
  // removing slide3 leaves slide4 in sec6, and slide4 is then hidden. Together they raise the
  // revision by one, from 2 to 3.
  json::Value answer = run_value(document, "history_batch", R"({"steps":[
      {"op":"section_add","params":{"slideId":"slide3"}},
      {"op":"slide_remove","params":{"slideId":"slide3"}},
      {"op":"slide_hide","params":{"slideId":"slide4","hidden":true}}]})");
  EXPECT_EQ(compact(param(answer, "rev")), "3");
  EXPECT_EQ(json::to_compact(model::to_json(document.deck->sections)),
            R"([{"id":"sec5","name":"Default Section","slideIds":["slide2"]},)"
            R"({"id":"sec6","name":"Untitled Section","slideIds":["slide4"]}])");
  EXPECT_EQ(document.deck->customShows.front().slideIds, std::vector<std::string>{"slide4"});
  run_value(document, "history_undo");
  model::Deck restored = *document.deck;
  // The undo leaves a different revision than the deck had at first, so a copy is set back to 2
  // and the rest must match exactly.
  restored.rev = 2;
  EXPECT_EQ(json::to_compact(model::to_json(restored)), before);
}

}  // namespace
}  // namespace slides::document
