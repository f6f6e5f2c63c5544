/*
 * Pins down the requests that group and ungroup a slide's elements, and the numbering that
 * supplies ids for elements and groups. Tests build a one-slide document in memory, send requests
 * with JSON parameters, then compare the answer, the deck and its revision with exact values.
 * Refusals come back as text in the form "code: reason", which also shows which check ran first.
 * Elements and groups draw numbers from one counter per slide, so an expected id such as slide3-g5
 * follows from the highest number among the ids the test starts with.
 */
#include <gtest/gtest.h>

#include "document/grouping.h"
#include "document/shared.h"
#include "document_fixture.h"

namespace slides::document {
namespace {

using testing::compact;
using testing::run;
using testing::run_value;
using testing::test_catalogue;

// Geometry is derived from x, so x = 3 gives 3, 6, 103, 53 and the fixed 15.0. Elements built with
// different x differ in four values, and a request that swapped or altered geometry would fail the
// equality checks.
model::Element shape(std::string id, int64_t x, std::optional<std::string> group = std::nullopt) {
  model::ShapeElement element;
  element.id = std::move(id);
  element.transform = model::Transform{x, 2 * x, 100 + x, 50 + x, 15.0};
  element.groupId = std::move(group);
  return element;
}

// One slide "slide3" holding the given elements, back to front.
CoreDocument slide_document(std::vector<model::Element> elements) {
  model::Deck deck;
  deck.id = "deck1";
  model::Slide slide;
  slide.id = "slide3";
  slide.elements = std::move(elements);
  deck.slides.push_back(std::move(slide));
  CoreDocument document = open_document(std::move(deck), test_catalogue);
  return document;
}

// Reads the first slide only and keeps its element order, so a comparison with this list checks
// stacking as well as presence.
std::vector<std::string> element_ids(const CoreDocument& document) {
  std::vector<std::string> ids;
  for (const auto& element : document.deck->slides[0].elements) ids.push_back(model::element_id(element));
  return ids;
}

TEST(ElementGroup, MakesTheMembersOneRunWhereTheTopmostWas) {
  struct Case {
    // Raw JSON array, pasted unchanged into the request parameters, which lets a row pass ids out
    // of order or twice.
    std::string ids;
    std::vector<std::string> order;
    std::string members;
  };
  // slide3-1 .. slide3-4 stand for A, B, C and D, back to front.
  const Case cases[] = {
      {R"(["slide3-2","slide3-4"])", {"slide3-1", "slide3-3", "slide3-2", "slide3-4"}, R"(["slide3-2","slide3-4"])"},
      {R"(["slide3-1","slide3-3"])", {"slide3-2", "slide3-1", "slide3-3", "slide3-4"}, R"(["slide3-1","slide3-3"])"},
      {R"(["slide3-4","slide3-1"])", {"slide3-2", "slide3-3", "slide3-1", "slide3-4"}, R"(["slide3-1","slide3-4"])"},
      {R"(["slide3-3","slide3-3","slide3-2"])", {"slide3-1", "slide3-2", "slide3-3", "slide3-4"},
       R"(["slide3-2","slide3-3"])"},
  };
  for (const Case& c : cases) {
    CoreDocument document =
        slide_document({shape("slide3-1", 1), shape("slide3-2", 2), shape("slide3-3", 3), shape("slide3-4", 4)});
    // A copy, not a reference: the request changes the live elements, and both the geometry check
    // and the undo check need the earlier state.
    const auto before = document.deck->slides[0].elements;
    json::Value answer = run_value(document, "element_group", R"({"slideId":"slide3","elementIds":)" + c.ids + "}");
    EXPECT_EQ(element_ids(document), c.order) << c.ids;
    // The answer lists members in slide order without repeats, whatever the request's order: 4, 1
    // comes back as 1, 4, and 3, 3, 2 as 2, 3.
    EXPECT_EQ(compact(param(answer, "elementIds")), c.members) << c.ids;
    EXPECT_EQ(compact(param(answer, "groupId")), R"("slide3-g5")") << c.ids;
    EXPECT_EQ(compact(param(answer, "rev")), "1") << c.ids;
    // Members keep their own geometry; only the group id is new.
    for (const auto& element : document.deck->slides[0].elements) {
      // Looked up by id because grouping moves elements, so the same index may hold a different
      // element before and after.
      const auto& old = *model::find_element(before, model::element_id(element));
      model::Element expected = old;
      if (model::element_group_id(element)) model::element_group_id(expected) = "slide3-g5";
      EXPECT_EQ(element, expected) << c.ids << " " << model::element_id(element);
    }
    // One undo step brings back the order and takes the group away.
    run_value(document, "history_undo");
    EXPECT_EQ(document.deck->slides[0].elements, before) << c.ids;
    run_value(document, "history_redo");
    EXPECT_EQ(element_ids(document), c.order) << c.ids;
  }
}

// The checks run in a fixed order: the slide, then two different ids, then that every id exists,
// then that none is already grouped.
TEST(ElementGroup, RefusesInCheckOrderAndUsesUpNoNumber) {
  CoreDocument document =
      slide_document({shape("slide3-2", 1), shape("slide3-4", 2, "slide3-g9"), shape("slide3-5", 3)});
  struct Case {
    std::string_view params, expected;
  };
  // Several rows break more than one rule to show which check wins. With slide3-2, slide3-4 and x,
  // the unknown x is reported although slide3-4 is already in a group, so existence is settled for
  // the whole list first.
  const Case cases[] = {
      {R"({"elementIds":["slide3-2","slide3-5"]})", "slide-not-found: no slide undefined"},
      {R"({"slideId":"slide9","elementIds":5})", "slide-not-found: no slide slide9"},
      {R"({"slideId":"slide3"})", "invalid-params: group needs two different elements"},
      {R"({"slideId":"slide3","elementIds":"slide3-2"})", "invalid-params: group needs two different elements"},
      {R"({"slideId":"slide3","elementIds":["slide3-2","slide3-2"]})",
       "invalid-params: group needs two different elements"},
      {R"({"slideId":"slide3","elementIds":["slide3-2",5]})", "element-not-found: no element 5"},
      {R"({"slideId":"slide3","elementIds":["slide3-2","nope","slide3-4"]})", "element-not-found: no element nope"},
      {R"({"slideId":"slide3","elementIds":["slide3-2","slide3-4","x"]})", "element-not-found: no element x"},
      {R"({"slideId":"slide3","elementIds":["slide3-2","slide3-4"]})",
       "invalid-params: element slide3-4 is already grouped"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(document, "element_group", c.params), c.expected) << c.params;
  EXPECT_EQ(document.deck->rev, 0u);
  // The counter was seeded from slide3-g9 and no refusal used a number.
  json::Value answer =
      run_value(document, "element_group", R"({"slideId":"slide3","elementIds":["slide3-2","slide3-5"]})");
  EXPECT_EQ(compact(param(answer, "groupId")), R"("slide3-g10")");
}

// The highest number here is 7, from an element, so the group gets 8 although the only existing
// group is number 4.
TEST(ElementGroup, AGroupTakesTheNextNumberOfTheSlide) {
  CoreDocument document = slide_document({shape("slide3-2", 1), shape("slide3-7", 2), shape("slide3-1", 3, "slide3-g4")});
  json::Value answer = run_value(document, "element_group", R"({"slideId":"slide3","elementIds":["slide3-2","slide3-7"]})");
  EXPECT_EQ(compact(param(answer, "groupId")), R"("slide3-g8")");
  // Undo does not give the number back.
  run_value(document, "history_undo");
  // Number 8 went to the undone group, so the next element gets 9. Reusing 8 could clash with the
  // group if the step were redone.
  EXPECT_EQ(new_element_id(document, "slide3", false).value(), "slide3-9");
}

// Unlike undo, a refused batch also rolls the counter back. Its first step takes number 5 and
// groups slide3-3, which makes the second step fail.
TEST(ElementGroup, AFailedBatchGivesBackTheNumbersItsStepsTook) {
  CoreDocument document = slide_document({shape("slide3-2", 1), shape("slide3-3", 2), shape("slide3-4", 3)});
  // The "@1" at the end of the refusal is the zero-based position of the failing step.
  EXPECT_EQ(run(document, "history_batch", R"({"steps":[
      {"op":"element_group","params":{"slideId":"slide3","elementIds":["slide3-2","slide3-3"]}},
      {"op":"element_group","params":{"slideId":"slide3","elementIds":["slide3-3","slide3-4"]}}]})"),
            "invalid-params: element slide3-3 is already grouped @1");
  EXPECT_EQ(document.deck->rev, 0u);
  // Succeeds only if the rollback also cleared the group id that the first step had put on
  // slide3-3.
  json::Value answer = run_value(document, "element_group", R"({"slideId":"slide3","elementIds":["slide3-3","slide3-4"]})");
  EXPECT_EQ(compact(param(answer, "groupId")), R"("slide3-g5")");
}

TEST(ElementUngroup, ClearsTheGroupInPlaceAndDropsItsAnimations) {
  CoreDocument document = slide_document({shape("slide3-2", 1, "slide3-g5"), shape("slide3-3", 2),
                                          shape("slide3-4", 3, "slide3-g5"), shape("slide3-6", 4, "slide3-g7")});
  // Animations are written straight into the deck, outside any request, so the revision is still 0
  // and the ungroup below is the first undo step.
  auto& animations = document.deck->slides[0].animations;
  // The first entry targets the group and the third is triggered by it, so both must go. The
  // second targets a member and the fourth another group, so both stay.
  animations = {model::Animation{.id = "anim1", .elementId = "slide3-g5"},
                model::Animation{.id = "anim2", .elementId = "slide3-2"},
                model::Animation{.id = "anim3", .elementId = "slide3-3", .triggeredBy = "slide3-g5"},
                model::Animation{.id = "anim4", .elementId = "slide3-g7"}};
  // Copied after the animations are set, so the final comparison proves that a single undo
  // restores them together with the group ids.
  auto before = document.deck->slides[0];
  json::Value answer = run_value(document, "element_ungroup", R"({"slideId":"slide3","groupId":"slide3-g5"})");
  EXPECT_EQ(compact(param(answer, "elementIds")), R"(["slide3-2","slide3-4"])");
  EXPECT_EQ(compact(param(answer, "rev")), "1");
  const model::Slide& slide = document.deck->slides[0];
  // The order and geometry stay; only the members' group id goes.
  for (size_t i = 0; i < slide.elements.size(); ++i) {
    model::Element expected = before.elements[i];
    if (model::element_group_id(expected) == std::optional<std::string>("slide3-g5")) {
      model::element_group_id(expected).reset();
    }
    EXPECT_EQ(slide.elements[i], expected) << i;
  }
  std::vector<std::string> kept;
  for (const auto& animation : slide.animations) kept.push_back(animation.id);
  EXPECT_EQ(kept, (std::vector<std::string>{"anim2", "anim4"}));
  run_value(document, "history_undo");
  EXPECT_EQ(document.deck->slides[0], before);
}

TEST(ElementUngroup, RefusesInCheckOrder) {
  CoreDocument document = slide_document({shape("slide3-2", 1, "slide3-g5")});
  struct Case {
    std::string_view params, expected;
  };
  // The slide is checked before the group id, and the id's form before any lookup. An element's
  // own id, as in the last row, does not count as a group.
  const Case cases[] = {
      {R"({"groupId":""})", "slide-not-found: no slide undefined"},
      {R"({"slideId":"slide3","groupId":""})", "invalid-params: group name must be a non-empty string, got "},
      {R"({"slideId":"slide3"})", "invalid-params: group name must be a non-empty string, got undefined"},
      {R"({"slideId":"slide3","groupId":5})", "invalid-params: group name must be a non-empty string, got 5"},
      {R"({"slideId":"slide3","groupId":"slide3-2"})", "element-not-found: no group slide3-2"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(document, "element_ungroup", c.params), c.expected) << c.params;
  EXPECT_EQ(document.deck->rev, 0u);
}

// A group has no entry of its own in the slide: "g" is found only because element "a" carries it
// as its group id.
TEST(SlideHasElement, CountsAGroupThroughItsMembers) {
  model::Slide slide;
  slide.elements = {shape("a", 1, "g")};
  EXPECT_TRUE(slide_has_element(slide, "a"));
  EXPECT_TRUE(slide_has_element(slide, "g"));
  EXPECT_FALSE(slide_has_element(slide, "b"));
  EXPECT_FALSE(slide_has_element(model::Slide{}, ""));
}

TEST(ElementIds, SeedFromTheHighestNumberInUseOnTheSlide) {
  struct Case {
    std::string name;
    std::vector<std::string> ids;
    std::optional<std::string> group;
    std::string first;
  };
  // Only the exact prefix "slide3-", optionally followed by g, and then a number counts. So
  // slide3-007 reads as 7 and slide3-+12 as 12, giving 13, while slide30-99 and slide3--4 are
  // ignored. With no usable number, or only zero, the first id is 2.
  const Case cases[] = {
      {"element and group numbers", {"slide3-2", "slide3-7"}, "slide3-g4", "slide3-8"},
      {"leading zeros and a plus sign", {"slide3-007", "slide3-+12"}, std::nullopt, "slide3-13"},
      {"ids that are not numbered", {"slide3-x", "slide30-99", "slide3-", "title", "slide3--4", "slide3-g"},
       std::nullopt, "slide3-2"},
      {"a number too large for 64 bits", {"slide3-18446744073709551616"}, std::nullopt, "slide3-2"},
      {"a number of zero", {"slide3-0"}, std::nullopt, "slide3-2"},
      {"no elements", {}, std::nullopt, "slide3-2"},
  };
  for (const Case& c : cases) {
    std::vector<model::Element> elements;
    for (const auto& id : c.ids) elements.push_back(shape(id, 1));
    // The carrier's own id, "other", has no number, so this element can influence the seed only
    // through its group id.
    if (c.group) elements.push_back(shape("other", 1, c.group));
    CoreDocument document = slide_document(elements);
    EXPECT_EQ(new_element_id(document, "slide3", false).value(), c.first) << c.name;
    // Later ids count up from the counter, not from the slide.
    document.deck->slides[0].elements.push_back(shape("slide3-500", 1));
    // In the first row the ids run slide3-8, then slide3-g9: the group continues the element's
    // count, and the slide3-500 just added is not looked at.
    auto next = new_element_id(document, "slide3", true).value();
    EXPECT_EQ(numbered_id_value("slide3", next), *numbered_id_value("slide3", c.first) + 1) << c.name;
  }
  // A slide that is not in the deck starts at 2.
  CoreDocument document = slide_document({});
  EXPECT_EQ(new_element_id(document, "slide77", false).value(), "slide77-2");
  // Even for an unknown slide the counter is remembered between calls and shared by both kinds of
  // id, hence 3 after 2.
  EXPECT_EQ(new_element_id(document, "slide77", true).value(), "slide77-g3");
}

// The element's number is the largest 64-bit unsigned value. Adding one would wrap to 0 and lead
// to ids already in use, so the request must be refused.
TEST(ElementIds, ACounterAtTheTopRefusesInsteadOfWrapping) {
  // The highest number a slide can hold is in use: no further id exists.
  CoreDocument document = slide_document({shape("slide3-18446744073709551615", 1), shape("slide3-2", 2)});
  auto id = new_element_id(document, "slide3", false);
  ASSERT_FALSE(id.ok());
  EXPECT_EQ(id.error().reason, "slide slide3 has used up its numbers for new element ids");
  // Both elements exist and are ungrouped, so every earlier check passes and the lack of a number
  // is the only reason left to refuse.
  EXPECT_EQ(run(document, "element_group", R"({"slideId":"slide3","elementIds":["slide3-2","slide3-18446744073709551615"]})"),
            "invalid-params: slide slide3 has used up its numbers for new element ids");
  EXPECT_EQ(document.deck->rev, 0u);
  // The number has to be obtained before any member is marked, or undone on failure; a refusal may
  // leave no group id behind.
  EXPECT_FALSE(model::element_group_id(document.deck->slides[0].elements[0]).has_value());
  // One below the top: the last number is handed out once.
  CoreDocument near = slide_document({shape("slide3-18446744073709551614", 1), shape("slide3-2", 2)});
  json::Value answer =
      run_value(near, "element_group", R"({"slideId":"slide3","elementIds":["slide3-2","slide3-18446744073709551614"]})");
  EXPECT_EQ(compact(param(answer, "groupId")), R"("slide3-g18446744073709551615")");
  // The group above took the final number, so the counter is now exhausted for element ids too.
  EXPECT_FALSE(new_element_id(near, "slide3", false).ok());
}

}  // namespace
}  // namespace slides::document
