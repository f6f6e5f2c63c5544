/*
 * Drives requests that reorder and duplicate slides and set advance and show settings, then checks
 * the answers and the deck they leave. Refused requests go through one helper that demands an
 * unchanged deck; several accepted ones go through another that undoes and redoes the step and
 * compares the deck at each stop. Both compare compact JSON with the revision zeroed, so the
 * revision is checked on its own where it matters. Within a test the requests share one document
 * and start from what the last one left.
 */
#include <gtest/gtest.h>

#include "document/history.h"
#include "document/shared.h"
#include "document_fixture.h"
#include "model/json_write.h"

namespace slides::document {
namespace {

using testing::compact;
using testing::run;
using testing::run_value;

// The deck without its revision, which undo and redo move on.
std::string order_deck_json(const CoreDocument& document) {
  model::Deck deck = *document.deck;
  deck.rev = 0;
  return json::to_compact(model::to_json(deck));
}

// Runs the cases on one document and compares the deck just once, after the last. A wrong answer
// is traced to its request by the streamed params, while the final check tells only that one of
// them changed the deck.
void expect_order_refusals(CoreDocument& document, std::string_view op,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> cases) {
  const std::string deck = order_deck_json(document);
  for (const auto& [params, expected] : cases) EXPECT_EQ(run(document, op, params), expected) << params;
  EXPECT_EQ(order_deck_json(document), deck);
}

// Runs a request, then undo gives back the deck before and redo the deck after.
std::string run_and_replay(CoreDocument& document, std::string_view op, std::string_view params) {
  // The request has to make an undo step of its own: one that commits nothing would leave
  // history_undo to act on an earlier step or on none. On return the document is in its redone
  // state, so callers can go on testing the result.
  const std::string before = order_deck_json(document);
  const std::string answer = run(document, op, params);
  const std::string after = order_deck_json(document);
  run_value(document, "history_undo");
  EXPECT_EQ(order_deck_json(document), before) << op << " " << params;
  run_value(document, "history_redo");
  EXPECT_EQ(order_deck_json(document), after) << op << " " << params;
  return answer;
}

TEST(SlideReorder, MovesTheSlideAndAlwaysCommits) {
  CoreDocument document = testing::slides_document(3);
  expect_order_refusals(document, "slide_reorder",
                  {
                      {R"({"index":0})", "slide-not-found: no slide undefined"},
                      {R"({"slideId":"slide3","index":1.5})", "index-out-of-range: index 1.5 outside 0..2"},
                      {R"({"slideId":"slide3","index":-1})", "index-out-of-range: index -1 outside 0..2"},
                      {R"({"slideId":"slide3","index":"2"})", "index-out-of-range: index 2 outside 0..2"},
                      {R"({"slideId":"slide3","index":3})", "index-out-of-range: index 3 outside 0..2"},
                      {R"({"slideId":"slide3"})", "index-out-of-range: index undefined outside 0..2"},
                  });
  // 2.0 counts as the whole number 2. Taking slide2 out leaves slide3 and slide4, and index 2 in
  // that shorter list is the end.
  EXPECT_NE(run_and_replay(document, "slide_reorder", R"({"slideId":"slide2","index":2.0})")
                .find(R"("slideIds":["slide3","slide4","slide2"])"),
            std::string::npos);
  // slide2 already stands at index 2, so this move keeps the order, yet it still raises the
  // revision by one.
  const uint64_t rev = document.deck->rev;
  run_value(document, "slide_reorder", R"({"slideId":"slide2","index":2})");
  EXPECT_EQ(document.deck->rev, rev + 1);
}

TEST(SlideDuplicate, InsertsARenumberedCopyAfterItsSource) {
  CoreDocument document = testing::slides_document(2);
  // The animation names an element of its slide by id. The copy must name its own element
  // slide4-2, or it would still point into slide3.
  document.deck->slides[1].animations.push_back(model::Animation{"a1", "slide3-2"});
  const std::string answer = run_and_replay(document, "slide_duplicate", R"({"slideId":"slide3"})");
  EXPECT_NE(answer.find(R"("slideIds":["slide2","slide3","slide4"])"), std::string::npos) << answer;
  const model::Slide& copy = document.deck->slides[2];
  EXPECT_EQ(copy.id, "slide4");
  EXPECT_EQ(model::element_id(copy.elements[0]), "slide4-2");
  EXPECT_EQ(copy.animations[0].id, "anim5");
  EXPECT_EQ(copy.animations[0].elementId, "slide4-2");
  EXPECT_EQ(run(document, "slide_duplicate", "{}"), "slide-not-found: no slide undefined");
}

TEST(SlideAdvance, SetsClickAndTimeThroughTheTransition) {
  CoreDocument document = testing::slides_document(2);
  expect_order_refusals(document, "slide_advance",
                  {
                      {R"({"slideId":"slide3","onClick":"yes","after":-1})", "invalid-params: onClick must be true or false"},
                      {R"({"slideId":"slide3","after":"5"})", "invalid-params: after must be a number of milliseconds"},
                      {R"({"slideId":"slide3","after":1.5})", "invalid-params: after must be a whole number of milliseconds"},
                      {R"({"slideId":"slide3","after":86399001})",
                       "time-out-of-range: after 86399001 is outside 0..=86399000"},
                  });
  EXPECT_NE(run_and_replay(document, "slide_advance", R"({"slideId":"slide3","onClick":false,"after":0})")
                .find(R"("advanceAfter":0,"advanceOnClick":false)"),
            std::string::npos);
  const uint64_t rev = document.deck->rev;
  // onClick is already false from the request before, so nothing changes and no revision is made,
  // unlike a reorder to the same place.
  run_value(document, "slide_advance", R"({"slideId":"slide3","onClick":false})");
  EXPECT_EQ(document.deck->rev, rev);
  // null clears the time, which differs from 0: the request above stored 0 as a real value.
  run_value(document, "slide_advance", R"({"slideId":"slide3","after":null})");
  EXPECT_FALSE(document.deck->slides[1].transition.advanceAfter);
}

TEST(ShowSettings, StoresNothingForTheDefaults) {
  CoreDocument document = testing::slides_document(3);
  // Show 4 must exist before a request can name it. A customShow of 2.0 is refused, while the
  // range further down takes 2.0 as 2.
  document.deck->customShows.push_back(model::CustomShow{4, "s", {"slide2"}});
  expect_order_refusals(document, "show_settings",
                  {
                      {R"({"loop":1})", "invalid-params: loop must be true or false"},
                      {R"({"customShow":2.0})", "invalid-params: customShow must be a custom show id or null"},
                      {R"({"customShow":7})", "invalid-params: no custom show 7"},
                      {R"({"range":{"from":2,"to":1}})", "invalid-params: range must name slides 1\u20263 with from \u2264 to"},
                      {R"({"range":5})", "invalid-params: range must name slides 1\u20263 with from \u2264 to"},
                  });
  const uint64_t rev = document.deck->rev;
  EXPECT_NE(run(document, "show_settings", "{}").find(R"("show":{"loop":false)"), std::string::npos);
  run_value(document, "show_settings", R"({"loop":false})");
  EXPECT_EQ(document.deck->rev, rev);
  EXPECT_NE(run_and_replay(document, "show_settings", R"({"loop":true,"customShow":4,"range":{"from":2.0,"to":3}})")
                .find(R"("customShow":4)"),
            std::string::npos);
  // Putting all three back to their defaults empties the whole show entry, not just its fields.
  run_value(document, "show_settings", R"({"loop":false,"customShow":null,"range":null})");
  EXPECT_FALSE(document.deck->show);
}

// A custom show and a range are two settings: each request changes only the
// ones it names, so both can stand together (a save keeps the custom show and
// reports the range it cannot hold beside it).
TEST(ShowSettings, ACustomShowAndARangeAreSetApart) {
  CoreDocument document = testing::slides_document(3);
  document.deck->customShows.push_back(model::CustomShow{4, "s", {"slide2"}});
  struct Step {
    const char* params;
    std::optional<uint64_t> customShow;
    std::optional<model::ShowRange> range;
  };
  // The steps build on each other. After the first, range 1..2 replaces 2..3 and show 4 stays;
  // null then drops the show and keeps 1..2; naming 4 again brings both together; the last clears
  // the range and sets loop.
  for (const Step& step : {
           Step{R"({"customShow":4,"range":{"from":2,"to":3}})", 4, model::ShowRange{2, 3}},
           Step{R"({"range":{"from":1,"to":2}})", 4, model::ShowRange{1, 2}},
           Step{R"({"customShow":null})", std::nullopt, model::ShowRange{1, 2}},
           Step{R"({"customShow":4})", 4, model::ShowRange{1, 2}},
           Step{R"({"loop":true,"range":null})", 4, std::nullopt},
       }) {
    run_value(document, "show_settings", step.params);
    ASSERT_TRUE(document.deck->show) << step.params;
    EXPECT_EQ(document.deck->show->customShow, step.customShow) << step.params;
    EXPECT_EQ(document.deck->show->range, step.range) << step.params;
  }
}

}  // namespace
}  // namespace slides::document
