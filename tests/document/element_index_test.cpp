#include <gtest/gtest.h>

#include "base/json/write.h"
#include "document/element_index.h"
#include "document/history.h"
#include "document_fixture.h"
#include "model/json_write.h"

namespace slides::document {
namespace {

using testing::run;
using testing::run_value;

model::Element shape_of(std::string id) {
  model::ShapeElement shape;
  shape.id = std::move(id);
  return shape;
}

model::Slide slide_of(std::initializer_list<std::string_view> ids) {
  model::Slide slide;
  slide.id = "s1";
  for (std::string_view id : ids) slide.elements.push_back(shape_of(std::string(id)));
  return slide;
}

TEST(ElementIndex, AnswersAsAPassOverTheSlideWouldAndRebuildsWhatItMissed) {
  model::Deck deck;
  deck.slides.push_back(slide_of({"a", "b", "a"}));
  model::Slide& slide = deck.slides[0];
  ElementIndex index(deck);
  EXPECT_TRUE(index.describes(deck));
  EXPECT_FALSE(index.describes(model::Deck{}));
  EXPECT_EQ(index.find(slide, "a"), 0u);
  EXPECT_EQ(index.find(slide, "b"), 1u);
  EXPECT_EQ(index.find(slide, "z"), std::nullopt);
  EXPECT_EQ(index.count(slide, "a"), 2u);
  EXPECT_EQ(index.count(slide, "z"), 0u);
  EXPECT_TRUE(index.has_repeated_ids(slide));

  // Changes it is told of.
  slide.elements.push_back(shape_of("c"));
  index.appended(slide);
  EXPECT_EQ(index.find(slide, "c"), 3u);
  slide.elements.pop_back();
  index.removed_last(slide, "c");
  EXPECT_EQ(index.find(slide, "c"), std::nullopt);

  // Changes it was not told of: a new length, an id changed where the index
  // finds it; then one it is told of but that does not fit what it holds.
  slide.elements.erase(slide.elements.begin());
  EXPECT_EQ(index.find(slide, "b"), 0u);
  EXPECT_FALSE(index.has_repeated_ids(slide));
  model::element_id(slide.elements[0]) = "d";
  EXPECT_EQ(index.find(slide, "b"), std::nullopt);
  EXPECT_EQ(index.find(slide, "d"), 0u);
  slide.elements.push_back(shape_of("e"));
  slide.elements.push_back(shape_of("f"));
  index.appended(slide);
  EXPECT_EQ(index.find(slide, "e"), 2u);
  EXPECT_EQ(index.find(slide, "f"), 3u);

  index.forget("s1");
  EXPECT_EQ(index.count(slide, "a"), 1u);
  index.clear();
  EXPECT_EQ(index.find(slide, "f"), 3u);
}

// The ids in order, as the index keeps them in step: in place while no copy
// is held, a copy held elsewhere (an answer not yet written) never changed.
TEST(ElementIndex, KeepsTheOrderOfIdsInStepWithoutChangingACopyHeldElsewhere) {
  model::Deck deck;
  deck.slides.push_back(slide_of({"a", "b"}));
  model::Slide& slide = deck.slides[0];
  ElementIndex index(deck);
  const auto listed = [&index, &slide] { return json::to_compact(index.order(slide)); };
  EXPECT_EQ(listed(), R"(["a","b"])");
  slide.elements.push_back(shape_of("c"));
  index.appended(slide);
  EXPECT_EQ(listed(), R"(["a","b","c"])");

  const json::Value held = index.order(slide);
  slide.elements.push_back(shape_of("d"));
  index.appended(slide);
  EXPECT_EQ(listed(), R"(["a","b","c","d"])");
  EXPECT_EQ(json::to_compact(held), R"(["a","b","c"])");
  slide.elements.pop_back();
  index.removed_last(slide, "d");
  EXPECT_EQ(listed(), R"(["a","b","c"])");
  const json::Value held_again = index.order(slide);
  slide.elements.pop_back();
  index.removed_last(slide, "c");
  EXPECT_EQ(listed(), R"(["a","b"])");
  EXPECT_EQ(json::to_compact(held_again), R"(["a","b","c"])");

  // Changes it was not told of: a new length, a new last element.
  slide.elements.erase(slide.elements.begin());
  EXPECT_EQ(listed(), R"(["b"])");
  model::element_id(slide.elements.back()) = "e";
  EXPECT_EQ(listed(), R"(["e"])");
  // Repeated ids are listed as the slide holds them.
  slide.elements.push_back(shape_of("e"));
  index.appended(slide);
  EXPECT_EQ(listed(), R"(["e","e"])");
}

std::string slide_json(const CoreDocument& document, size_t index) {
  return json::to_compact(model::to_json(document.deck->slides.at(index)));
}

std::string batch_of(const std::vector<std::pair<std::string_view, std::string_view>>& steps) {
  std::string out = R"({"steps":[)";
  for (size_t i = 0; i < steps.size(); ++i) {
    out += fill(R"({}{"op":"{}","params":{}})", i == 0 ? "" : ",", steps[i].first, steps[i].second);
  }
  return out + "]}";
}

// Many edits of one slide in one batch (which finds elements through an index)
// leave the slide as the same requests one by one do, and undo and redo give
// back each state exactly: elements added, changed in place, moved, taken from
// the middle and from the end, also on a slide that holds one id twice.
TEST(ElementIndex, BatchesOfElementEditsMatchTheSameRequestsOneByOne) {
  constexpr std::string_view kShape =
      R"({"slideId":"slide3","element":{"kind":"shape","preset":"rect","fill":"accent1","text":"","transform":{"x":1,"y":2,"width":3,"height":4,"rotation":0}}})";
  constexpr std::string_view kText =
      R"({"slideId":"slide3","element":{"kind":"text","text":"t","transform":{"x":0,"y":0,"width":9,"height":9,"rotation":0}}})";
  struct Case {
    bool repeated_id;
    std::vector<std::pair<std::string_view, std::string_view>> steps;
    bool element_steps;  // whether the batch holds element steps rather than whole slides
  };
  const Case cases[] = {
      {false,
       {{"element_insert", kShape},
        {"element_insert", kShape},
        {"element_update", R"({"slideId":"slide3","elementId":"slide3-4","transform":{"x":50}})"},
        {"element_update", R"({"slideId":"slide3","elementId":"slide3-2","text":"first"})"},
        {"element_arrange", R"({"slideId":"slide3","elementId":"slide3-5","to":"back"})"},
        {"element_update", R"({"slideId":"slide3","elementId":"slide3-4","transform":{"y":7}})"},
        {"element_remove", R"({"slideId":"slide3","elementId":"slide3-3"})"},
        {"element_insert", kText},
        {"element_update", R"({"slideId":"slide3","elementId":"slide3-6","text":"u"})"},
        {"element_remove", R"({"slideId":"slide3","elementId":"slide3-6"})"},
        {"element_update", R"({"slideId":"slide3","elementId":"slide3-5","transform":{"x":9}})"},
        {"element_insert", kShape}},
       true},
      {true,
       {{"element_insert", kShape},
        {"element_update", R"({"slideId":"slide3","elementId":"slide3-4","transform":{"x":50}})"},
        {"element_update", R"({"slideId":"slide3","elementId":"slide3-2","text":"first"})"},
        {"element_remove", R"({"slideId":"slide3","elementId":"slide3-4"})"},
        {"element_insert", kShape}},
       false},
  };
  for (const Case& c : cases) {
    CoreDocument one_by_one = testing::slides_document(2);
    if (c.repeated_id) {
      // As a slide read from a file may hold it: the document then holds
      // nothing it kept of the deck before (its element index, its slide
      // values), as one opened anew.
      model::element_id(one_by_one.deck->slides[1].elements[1]) = "slide3-2";
      one_by_one.element_index.reset();
      one_by_one.slideValues.reset();
    }
    CoreDocument batched = clone_document(one_by_one);
    const std::string before = slide_json(batched, 1);
    for (const auto& [op, params] : c.steps) run_value(one_by_one, op, params);
    const std::string batch = batch_of(c.steps);
    ASSERT_NE(run(batched, "history_batch", batch).find(R"("answers")"), std::string::npos) << batch;
    const std::string after = slide_json(batched, 1);
    EXPECT_EQ(after, slide_json(one_by_one, 1)) << batch;
    ASSERT_EQ(batched.undo.size(), 1u);
    bool element_steps = true;
    for (const DeckChange& step : std::get<change::Batch>(batched.undo.back().change.kind).changes) {
      element_steps = element_steps && std::holds_alternative<change::EditElements>(step.kind);
    }
    EXPECT_EQ(element_steps, c.element_steps) << batch;
    for (int round = 0; round < 2; ++round) {
      run_value(batched, "history_undo");
      EXPECT_EQ(slide_json(batched, 1), before) << batch;
      run_value(batched, "history_redo");
      EXPECT_EQ(slide_json(batched, 1), after) << batch;
    }
  }
}

}  // namespace
}  // namespace slides::document
