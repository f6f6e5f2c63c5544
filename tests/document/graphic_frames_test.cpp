/*
 * Sends the requests that insert chart, diagram and equation frames or turn a text into a diagram,
 * and checks the resulting elements, ids and refusals. A test builds a document with known
 * elements, acts on it through probe and reads the frame back with frame_of. The slide named
 * slide2 stands first in the deck, and new ids go on from the numbers in use, so the order of the
 * requests fixes the ids expected later.
 */
#include <gtest/gtest.h>

#include "edit_fixture.h"

namespace slides::document {
namespace {

using testing::edit_document;
using testing::picture;
using testing::probe;
using testing::shape;
using testing::text_box;

// The id must name an existing opaque element, since the result of the search is dereferenced at
// once and std::get throws for another kind. The reference points into the deck, so read it before
// the next edit.
const model::OpaqueElement& frame_of(const CoreDocument& document, std::string_view id) {
  return std::get<model::OpaqueElement>(*model::find_element(document.deck->slides[0].elements, id));
}

TEST(GraphicFrames, ChartSmartArtAndEquationFrames) {
  CoreDocument document = edit_document({shape("slide2-20")});
  const std::string& accent1 = document.deck->theme.colors.accent1;

  probe(document, "chart_insert", R"({"slideId":"slide2","ignored":1})");
  const model::OpaqueElement& chart = frame_of(document, "slide2-21");
  EXPECT_EQ(chart.part, model::OpaqueKind::Chart);
  // These numbers centre the frame on 12192000 by 6858000: 2032000 is left on both sides of
  // 8128000, and 719666 is half of the remaining height, rounded down from 719666.5.
  EXPECT_EQ(chart.transform, (model::Transform{2032000, 719666, 8128000, 5418667, 0}));
  ASSERT_TRUE(chart.chart);
  EXPECT_EQ(chart.chart->axis.max, 6.0);
  // The text colour resolves against the slide's theme through its colour map.
  EXPECT_TRUE(chart.chart->gridColor.has_value());
  EXPECT_EQ(chart.chart->gridTheme->slot, "dk1");

  probe(document, "smartart_insert", R"({"slideId":"slide2"})");
  const model::OpaqueElement& diagram = frame_of(document, "slide2-22");
  EXPECT_EQ(diagram.part, model::OpaqueKind::Smartart);
  EXPECT_EQ(diagram.transform, (model::Transform{2032000, 719666, 8128000, 5418667, 0}));
  ASSERT_EQ(diagram.shapes.size(), 5u);
  // Five boxes of 90 parts and four gaps of 10 make 490 parts, so a box with its gap takes 100 of
  // them, cut to 1658775. The box alone is 1658775 - 165877 = 1492898 wide, and the last one ends
  // at 8127998, inside the frame.
  const int64_t slot = 8128000 * 100 / 490;
  for (size_t i = 0; i < 5; ++i) {
    // Positions are relative to the frame, so the first box starts at 0 and not at 2032000.
    EXPECT_EQ(diagram.shapes[i].transform, (model::Transform{static_cast<int64_t>(i) * slot, 0, slot - slot / 10, 5418667, 0}));
    EXPECT_EQ(diagram.shapes[i].text, "Text");
    EXPECT_EQ(diagram.shapes[i].fill, accent1);
    EXPECT_EQ(diagram.shapes[i].id, fill("slide2-22-{}", i + 1));
  }

  EXPECT_EQ(probe(document, "equation_insert", R"({"slideId":"slide2","text":"x^2"})", "element"),
            R"({"equation":"x^2","groupId":null,"id":"slide2-23","kind":"opaque","part":"equation","reason":{"kind":"noPreview"},"transform":{"height":4114800,"rotation":0.0,"width":7315200,"x":2438400,"y":1371600}})");
  // A missing text gives an empty equation, whereas a null one is refused below.
  probe(document, "equation_insert", R"({"slideId":"slide2"})");
  EXPECT_EQ(frame_of(document, "slide2-24").equation, "");

  struct Refusal {
    std::string op, params, expected;
  };
  // The slide is looked up before the text is tested: slide nope with the number 1 as text is
  // answered for the slide.
  const Refusal refusals[] = {
      {"chart_insert", "{}", "slide-not-found: no slide undefined"},
      {"smartart_insert", R"({"slideId":"slide1"})", "slide-not-found: no slide slide1"},
      {"equation_insert", R"({"slideId":"nope","text":1})", "slide-not-found: no slide nope"},
      {"equation_insert", R"({"slideId":"slide2","text":null})", "invalid-params: equation text must be a string, got null"},
      {"equation_insert", R"({"slideId":"slide2","text":[1,2]})", "invalid-params: equation text must be a string, got [1,2]"},
  };
  for (const Refusal& r : refusals) EXPECT_EQ(probe(document, r.op, r.params), r.expected) << r.op << " " << r.params;
}

TEST(GraphicFrames, ConvertingTextIntoSmartArt) {
  // Ten paragraphs in a width of 100000 would give boxes of 10101 - 1010 = 9091, and the
  // conversion is refused.
  model::Element narrow = text_box("slide2-22", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10", {0, 0, 100000, 500000, 0});
  // Two paragraphs of the first text hold more than spaces; the blank ones make no node, and the
  // spaces around Second are trimmed.
  CoreDocument document = edit_document({text_box("slide2-20", "First\n\n  Second  \n", {10, 20, 9144000, 1000000, 30}),
                                         shape("slide2-21", " \n\t"), narrow, picture("slide2-23")});
  const auto& elements = document.deck->slides[0].elements;
  // The four given elements end the list, so the text to convert stands at size - 4, and the
  // diagram must take this very place in the order.
  const size_t place = elements.size() - 4;
  probe(document, "smartart_convert", R"({"slideId":"slide2","elementId":"slide2-20"})");
  const model::OpaqueElement& diagram = frame_of(document, "slide2-24");
  EXPECT_EQ(model::element_id(elements[place]), "slide2-24");
  EXPECT_EQ(model::find_element(elements, "slide2-20"), nullptr);
  EXPECT_EQ(diagram.transform, (model::Transform{10, 20, 9144000, 1000000, 30}));
  ASSERT_EQ(diagram.shapes.size(), 2u);
  EXPECT_EQ(diagram.shapes[0].text, "First");
  EXPECT_EQ(diagram.shapes[1].text, "Second");
  // Two boxes make 190 parts: 9144000 * 100 / 190 is cut to 4812631, where the second box starts,
  // and 4812631 - 481263 = 4331368 is its width. The frame alone carries the rotation of 30.
  EXPECT_EQ(diagram.shapes[1].transform, (model::Transform{4812631, 0, 4331368, 1000000, 0}));

  struct Refusal {
    std::string params, expected;
  };
  const Refusal refusals[] = {
      {R"({"slideId":"slide2","elementId":"slide2-21"})",
       "invalid-params: no paragraph of the text becomes a node: the text is empty"},
      {R"({"slideId":"slide2","elementId":"slide2-22"})", "invalid-params: a row of 10 boxes does not fit a frame 100000 by 500000"},
      {R"({"slideId":"slide2","elementId":"slide2-23"})", "text-not-applicable: picture has no text"},
      {R"({"slideId":"slide2","elementId":"slide2-24"})", "text-not-applicable: opaque has no text"},
      {R"({"slideId":"slide2","elementId":"slide2-99"})", "element-not-found: no element slide2-99"},
  };
  for (const Refusal& r : refusals) EXPECT_EQ(probe(document, "smartart_convert", r.params), r.expected) << r.params;
}

// The diagram does not take the converted text's place in its animations:
// those of the text and those it triggers go, as a removal of the text takes
// them. The comments pinned to the text stay pinned, to the diagram in its
// place, where they stood (a removal leaves them on the slide at their point
// or the origin), and an undo pins them to the text again (probe undoes and
// redoes each step too).
TEST(GraphicFrames, ConvertedTextLeavesItsAnimationsAsARemovalDoesAndKeepsItsCommentsPinned) {
  struct Outcome {
    std::vector<std::pair<std::string, std::optional<std::string>>> animations;
    std::vector<model::Comment> comments, undone;
  };
  const std::vector<model::Comment> pinned = {
      model::Comment{.id = "cm1", .elementId = "slide2-20"},
      model::Comment{.id = "cm2", .elementId = "slide2-20", .position = model::SlidePoint{5, 6}},
      model::Comment{.id = "cm3", .elementId = "slide2-21"}};
  // Gives each operation a fresh document with the same comments and animations, so the outcomes
  // can be compared. These are written straight into the deck and not by requests, so the undo
  // below takes back just the operation.
  auto run = [&pinned](std::string_view op) {
    CoreDocument document = edit_document({text_box("slide2-20", "First\nSecond", {10, 20, 9144000, 1000000, 0}),
                                           shape("slide2-21", "x")});
    model::Slide& slide = document.deck->slides[0];
    slide.comments = pinned;
    slide.animations = {model::Animation{.id = "anim1", .elementId = "slide2-20"},
                        model::Animation{.id = "anim2", .elementId = "slide2-21"},
                        model::Animation{.id = "anim3", .elementId = "slide2-21"},
                        model::Animation{.id = "anim4", .elementId = "slide2-20"}};
    slide.animations[1].triggeredBy = "slide2-20";
    probe(document, op, R"({"slideId":"slide2","elementId":"slide2-20"})");
    Outcome outcome;
    for (const model::Animation& animation : document.deck->slides[0].animations) {
      outcome.animations.emplace_back(animation.id, animation.triggeredBy);
    }
    outcome.comments = document.deck->slides[0].comments;
    EXPECT_TRUE(apply_request(document, "history_undo", testing::parse("{}")).ok()) << op;
    outcome.undone = document.deck->slides[0].comments;
    return outcome;
  };
  const Outcome removed = run("element_remove");
  const Outcome converted = run("smartart_convert");
  using Kept = std::vector<std::pair<std::string, std::optional<std::string>>>;
  // anim1 and anim4 belong to the text and anim2 is triggered by it, which leaves anim3.
  EXPECT_EQ(removed.animations, (Kept{{"anim3", std::nullopt}}));
  EXPECT_EQ(converted.animations, removed.animations);
  ASSERT_EQ(removed.comments.size(), 3u);
  EXPECT_EQ(removed.comments[0].elementId, std::nullopt);
  EXPECT_EQ(removed.comments[0].position, std::optional<model::SlidePoint>(model::SlidePoint{0, 0}));
  EXPECT_EQ(removed.comments[1].elementId, std::nullopt);
  EXPECT_EQ(removed.comments[1].position, std::optional<model::SlidePoint>(model::SlidePoint{5, 6}));
  EXPECT_EQ(removed.comments[2].elementId, std::optional<std::string>("slide2-21"));
  const std::vector<model::Comment>& comments = converted.comments;
  ASSERT_EQ(comments.size(), 3u);
  EXPECT_EQ(comments[0].elementId, std::optional<std::string>("slide2-22"));
  // cm1 had no point of its own and gets none here, whereas the removal gave it the origin.
  EXPECT_EQ(comments[0].position, std::nullopt);
  EXPECT_EQ(comments[1].elementId, std::optional<std::string>("slide2-22"));
  EXPECT_EQ(comments[1].position, std::optional<model::SlidePoint>(model::SlidePoint{5, 6}));
  EXPECT_EQ(comments[2], pinned[2]);
  EXPECT_EQ(converted.undone, pinned);
  EXPECT_EQ(removed.undone, pinned);
}

}  // namespace
}  // namespace slides::document
