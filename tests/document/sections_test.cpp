/*
 * Runs the section_add and section_move requests on a five-slide document and checks the sections,
 * the slide order, the revision, the id counter and the undo history they leave. Sections are
 * often written straight into the deck first, so that a case starts from a known split without
 * using up ids or adding history steps. The documents start at revision 4, so an answer with
 * revision 5 means one change was recorded and 4 means none was.
 */
#include <gtest/gtest.h>

#include "document/sections.h"
#include "document/shared.h"
#include "document_fixture.h"
#include "model/json_write.h"

namespace slides::document {
namespace {

using testing::compact;
using testing::new_deck_document;
using testing::run;
using testing::run_value;

using testing::sections_text;

// Five slides, slide2 to slide6; the id counter stands at 7.
CoreDocument five_slide_document() { return testing::slides_document(5); }

// A deck without sections gets its slides covered in one go: slides ahead of the named one go into
// a first section, the rest into the new one.
TEST(SectionAdd, StartsTheFirstSectionsOfADeck) {
  struct Case {
    std::string name;
    std::string params;
    std::string expected;
    uint64_t next_id;
  };
  // Without a slide the first section takes all five slides and the new one is empty, so two ids
  // are used and the counter goes from 7 to 9. At slide2 nothing lies ahead, so one section is
  // made, firstName goes unused and the counter stops at 8.
  const Case cases[] = {
      {"no parameters", "{}",
       "sec7 Default Section:slide2,slide3,slide4,slide5,slide6, sec8 Untitled Section: ", 9},
      {"at the first slide", R"({"slideId":"slide2","name":"All","firstName":"unused"})",
       "sec7 All:slide2,slide3,slide4,slide5,slide6, ", 8},
      {"at the third slide", R"({"slideId":"slide4","firstName":"Intro"})",
       "sec7 Intro:slide2,slide3, sec8 Untitled Section:slide4,slide5,slide6, ", 9},
  };
  for (const Case& c : cases) {
    CoreDocument document = five_slide_document();
    json::Value answer = run_value(document, "section_add", c.params);
    EXPECT_EQ(sections_text(*document.deck), c.expected) << c.name;
    EXPECT_EQ(document.next_id, c.next_id) << c.name;
    EXPECT_EQ(compact(param(answer, "sections")), json::to_compact(model::to_json(document.deck->sections)));
    // In each of these cases the new section is the last one, even where a first section was made
    // along with it.
    EXPECT_EQ(compact(param(answer, "section")), json::to_compact(model::to_json(document.deck->sections.back())))
        << c.name;
    EXPECT_EQ(compact(param(answer, "rev")), "5");
    // One step, whatever was made; the slide order never changes.
    run_value(document, "history_undo");
    EXPECT_TRUE(document.deck->sections.empty()) << c.name;
    // An undo takes the sections away but does not turn the counter back, so their ids are not
    // given out again.
    EXPECT_EQ(document.next_id, c.next_id) << c.name;
  }
}

// Splitting B at slide5 leaves it slide4 and gives the new section slide5 and slide6; the new
// section comes right after the one it was cut from.
TEST(SectionAdd, SplitsTheSectionThatHoldsTheSlide) {
  CoreDocument document = five_slide_document();
  document.deck->sections = {{"secA", "A", {"slide2", "slide3"}}, {"secB", "B", {"slide4", "slide5", "slide6"}}};
  run_value(document, "section_add", R"({"slideId":"slide5","name":"Mid"})");
  EXPECT_EQ(sections_text(*document.deck), "secA A:slide2,slide3, secB B:slide4, sec7 Mid:slide5,slide6, ");
  // At the first slide of a section: that section is left empty before the new one.
  run_value(document, "section_add", R"({"slideId":"slide2"})");
  EXPECT_EQ(sections_text(*document.deck),
            "secA A: sec8 Untitled Section:slide2,slide3, secB B:slide4, sec7 Mid:slide5,slide6, ");
  // Without a slide: an empty section at the end.
  run_value(document, "section_add", R"({"name":""})");
  // An empty name is kept as given; the default name is for a request that states none.
  EXPECT_EQ(document.deck->sections.back().name, "");
  EXPECT_TRUE(document.deck->sections.back().slideIds.empty());
  EXPECT_EQ(document_slide_ids(document), (std::vector<std::string>{"slide2", "slide3", "slide4", "slide5", "slide6"}));
}

TEST(SectionAdd, ChecksNamesBeforeTheSlideAndUsesUpNoNumber) {
  CoreDocument document = five_slide_document();
  struct Case {
    std::string_view params, expected;
  };
  // The first case has both a null name and an unknown slide, and the name is what gets refused. A
  // null slideId is not taken as left out: it is looked up as "null" and not found.
  const Case cases[] = {
      {R"({"name":null,"slideId":"nope"})", "invalid-params: name and firstName must be strings"},
      {R"({"firstName":3})", "invalid-params: name and firstName must be strings"},
      {R"({"slideId":"nope"})", "slide-not-found: no slide nope"},
      {R"({"slideId":null})", "slide-not-found: no slide null"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(document, "section_add", c.params), c.expected) << c.params;
  // The second of two ids not available: the first is given back.
  document.next_id = UINT64_MAX - 1;
  // Without sections and without a slide two ids are needed, but only one number is left.
  EXPECT_EQ(run(document, "section_add"), "invalid-params: the document has used up its numbers for new ids");
  EXPECT_EQ(document.next_id, UINT64_MAX - 1);
  EXPECT_TRUE(document.deck->sections.empty());
  // None of the refusals above counted as a change.
  EXPECT_EQ(document.deck->rev, 4u);
}

TEST(SectionMove, MovesTheSlidesWithTheSectionAndUndoesAsOneStep) {
  CoreDocument document = five_slide_document();
  document.deck->sections = {{"secA", "A", {"slide2", "slide3"}}, {"secB", "B", {"slide4"}},
                             {"secC", "C", {"slide5", "slide6"}}};
  // The index is the place the section has after the move, and its slides move with it in the
  // deck's order.
  json::Value answer = run_value(document, "section_move", R"({"sectionId":"secC","index":0})");
  EXPECT_EQ(compact(param(answer, "slideIds")), R"(["slide5","slide6","slide2","slide3","slide4"])");
  EXPECT_EQ(sections_text(*document.deck), "secC C:slide5,slide6, secA A:slide2,slide3, secB B:slide4, ");
  EXPECT_EQ(compact(param(answer, "rev")), "5");
  // A float without fraction counts as the whole number.
  run_value(document, "section_move", R"({"sectionId":"secC","index":2.0})");
  EXPECT_EQ(document_slide_ids(document), (std::vector<std::string>{"slide2", "slide3", "slide4", "slide5", "slide6"}));
  run_value(document, "history_undo");
  EXPECT_EQ(document_slide_ids(document), (std::vector<std::string>{"slide5", "slide6", "slide2", "slide3", "slide4"}));
  run_value(document, "history_undo");
  EXPECT_EQ(sections_text(*document.deck), "secA A:slide2,slide3, secB B:slide4, secC C:slide5,slide6, ");
  EXPECT_EQ(document_slide_ids(document), (std::vector<std::string>{"slide2", "slide3", "slide4", "slide5", "slide6"}));
  // Two moves were undone, so the redo brings back the first one only.
  run_value(document, "history_redo");
  EXPECT_EQ(document_slide_ids(document), (std::vector<std::string>{"slide5", "slide6", "slide2", "slide3", "slide4"}));
}

TEST(SectionMove, SlidesThatNoSectionHoldsFollowAtTheEnd) {
  CoreDocument document = five_slide_document();
  document.deck->sections = {{"secA", "A", {"slide3"}}, {"secB", "B", {"slide5"}}};
  run_value(document, "section_move", R"({"sectionId":"secB","index":0})");
  // B and A give slide5 and slide3; slide2, slide4 and slide6 are in no section and keep their
  // order among themselves.
  EXPECT_EQ(document_slide_ids(document), (std::vector<std::string>{"slide5", "slide3", "slide2", "slide4", "slide6"}));
}

TEST(SectionMove, RefusesInCheckOrderAndLeavesItsOwnPlaceAlone) {
  CoreDocument document = five_slide_document();
  EXPECT_EQ(run(document, "section_move", R"({"sectionId":"secA","index":0})"), "section-not-found: no section secA");
  document.deck->sections = {{"secA", "A", {"slide2", "slide3", "slide4"}}, {"secB", "B", {"slide5", "slide6"}}};
  struct Case {
    std::string_view params, expected;
  };
  // The section is looked up before the index is read, so a bad index goes unmentioned while the
  // section is unknown. With two sections the places are 0 and 1; a number in quotes is refused
  // even where its value would fit.
  const Case cases[] = {
      {R"({"index":"x"})", "section-not-found: no section undefined"},
      {R"({"sectionId":7,"index":0})", "section-not-found: no section 7"},
      {R"({"sectionId":"secB","index":-1})", "index-out-of-range: index -1 outside 0..1"},
      {R"({"sectionId":"secB","index":"1"})", "index-out-of-range: index 1 outside 0..1"},
      {R"({"sectionId":"secB"})", "index-out-of-range: index undefined outside 0..1"},
      {R"({"sectionId":"secB","index":2})", "index-out-of-range: index 2 outside 0..1"},
      {R"({"sectionId":"secB","index":0.5})", "index-out-of-range: index 0.5 outside 0..1"},
      {R"({"sectionId":"secB","index":1e300})", "index-out-of-range: index 1e+300 outside 0..1"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(document, "section_move", c.params), c.expected) << c.params;
  // B is already at 1: the request succeeds and answers with the full order, but leaves the
  // revision and the undo history as they were.
  json::Value same = run_value(document, "section_move", R"({"sectionId":"secB","index":1})");
  EXPECT_EQ(compact(param(same, "rev")), "4");
  EXPECT_EQ(compact(param(same, "slideIds")), R"(["slide2","slide3","slide4","slide5","slide6"])");
  EXPECT_TRUE(document.undo.empty());
}

TEST(SectionSlideOrder, ListsEverySectionsSlidesInTurn) {
  // An empty section adds nothing, and s1, held by two sections, is listed twice: duplicates are
  // not dropped.
  EXPECT_EQ(section_slide_order({{"a", "A", {"s1", "s2"}}, {"b", "B", {}}, {"c", "C", {"s0", "s1"}}}),
            (std::vector<std::string>{"s1", "s2", "s0", "s1"}));
}

}  // namespace
}  // namespace slides::document
