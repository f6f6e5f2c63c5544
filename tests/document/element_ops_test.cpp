/*
 * Sends JSON requests that insert, update, remove, arrange and describe slide elements to small
 * in-memory documents, then checks the answer, the deck and the step left on the undo stack.
 * Requests go through run, whose text is compared or searched, or through run_value, whose JSON
 * answer is taken apart. Edits to the deck made directly set up states that the tests do not reach
 * by request, such as two elements with one id. The undo stack is the shared state: a test that
 * looks at the recorded step reads undo.back() before it sends another request, and the undo and
 * redo helper ends on a redo so that this step is there again.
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

// A bare member without braces around it, to be pasted between the other members of an element.
// Updates that give just some transform keys are measured against this box, so a width of 100 is
// expected to survive a patch of x alone.
constexpr std::string_view kBox = R"("transform":{"x":0,"y":0,"width":100,"height":100,"rotation":0})";

// The extra text lands straight after the text member, so it must be empty or begin with a comma.
std::string shape_json(std::string_view extra = "") {
  return fill(R"({"kind":"shape","preset":"rect",{},"fill":null,"text":""{}})", kBox, extra);
}

// A deck of two slides; slide3 holds the shapes slide3-2 and slide3-3.
CoreDocument two_shape_document() {
  // The slide comes with elements of its own; they are cleared so that the two inserts below
  // decide its whole content.
  CoreDocument document = testing::slides_document(2);
  document.deck->slides[1].elements.clear();
  // The counter holds the last number handed out for the slide. From 1, the two inserts take
  // slide3-2 and slide3-3, and the next insert in a test gets slide3-4. Tests spell these ids out,
  // so another start value would break them.
  document.element_counters["slide3"] = 1;
  run_value(document, "element_insert", fill(R"({"slideId":"slide3","element":{}})", shape_json()));
  run_value(document, "element_insert", fill(R"({"slideId":"slide3","element":{}})", shape_json(R"(,"text2":"b")")));
  // The two inserts leave steps of their own; without them a test can count its steps from zero.
  // The revision is not set back, so tests that compare it read it first.
  document.undo.clear();
  return document;
}

// Gives an element another id behind the requests' back, as a slide read from
// a file may hold one id twice: what the requests keep of the deck from one to
// the next (the index of its elements, the values of its slides) is dropped,
// as a document just opened holds none.
void give_element_id(CoreDocument& document, size_t slide, size_t element, std::string id) {
  model::element_id(document.deck->slides[slide].elements[element]) = std::move(id);
  document.element_index.reset();
  document.slideValues.reset();
}

// Slides are compared as compact JSON text, so one string comparison covers what the model writes
// for a slide. The call to at throws when the slide is not there instead of reading past the end.
std::string element_slide_json(const CoreDocument& document, size_t index) {
  return json::to_compact(model::to_json(document.deck->slides.at(index)));
}

// A space follows each id, the last one too, so expected strings end with a space: "slide3-2
// slide3-3 ".
std::string element_ids(const CoreDocument& document, size_t index) {
  std::string out;
  for (const auto& element : document.deck->slides.at(index).elements) out += model::element_id(element) + " ";
  return out;
}

// Runs a writing request, then checks that undo gives back the slide before and redo the slide after.
void expect_undo_redo(CoreDocument& document, size_t index, std::string_view op, std::string_view params) {
  // The slide is captured on both sides of the request, so the request must succeed and be undone
  // by a single history_undo.
  const std::string before = element_slide_json(document, index);
  // Looks for the rev key that a successful answer carries; the refusals in these tests are plain
  // text without it. A failed ASSERT leaves just this helper, and the calling test goes on.
  ASSERT_NE(run(document, op, params).find("\"rev\""), std::string::npos) << op << " " << params;
  const std::string after = element_slide_json(document, index);
  run_value(document, "history_undo");
  EXPECT_EQ(element_slide_json(document, index), before) << op;
  // Ending on the redo leaves the document as the request left it, with its step on top of the
  // undo stack, where callers look at it.
  run_value(document, "history_redo");
  EXPECT_EQ(element_slide_json(document, index), after) << op;
}

// The expected text is the entire answer, not a part of it. The members are views, and several
// cases point into strings that fill makes for the call, so a list of cases must not outlive the
// expression that builds it.
struct Case {
  std::string_view op, params, expected;
};

// Runs the cases one after another on the same document and checks once at the end that neither
// the revision nor the deck has moved. A failing case does not stop the ones after it, but a
// request that wrongly succeeds changes what they run against.
void expect_refusals(CoreDocument& document, std::initializer_list<Case> cases) {
  const uint64_t rev = document.deck->rev;
  const std::string deck = json::to_compact(model::to_json(*document.deck));
  for (const Case& c : cases) EXPECT_EQ(run(document, c.op, c.params), c.expected) << c.op << " " << c.params;
  EXPECT_EQ(document.deck->rev, rev);
  EXPECT_EQ(json::to_compact(model::to_json(*document.deck)), deck);
}

// ---- element_insert ---------------------------------------------------------------------------

TEST(ElementInsert, BuildsEachKindAtTheTopOfTheSlide) {
  CoreDocument document = testing::slides_document(2);
  // The slide already holds slide3-2 and slide3-3, so the first insert is numbered 4. The body
  // comes back with just the key that was given.
  json::Value inserted = run_value(
      document, "element_insert",
      fill(R"({"slideId":"slide3","element":{"kind":"text",{},"text":"hi","body":{"wrap":false}}})", kBox));
  const json::Value* element = param(inserted, "element");
  EXPECT_EQ(compact(param(*element, "id")), R"("slide3-4")");
  EXPECT_EQ(compact(param(*element, "body")), R"({"wrap":false})");
  // The request gives no style, so the size is the one the insert fills in.
  EXPECT_EQ(compact(param(*param(*element, "style"), "fontSize")), "18.0");
  // The key is there and holds null; compact would print <missing> for a key that is absent.
  EXPECT_EQ(compact(param(*element, "placeholder")), "null");
  // A shape is centred; the transform keys that are given replace zeros.
  json::Value shape_answer = run_value(
      document, "element_insert",
      R"({"slideId":"slide3","element":{"kind":"shape","preset":"ellipse","transform":{"x":5,"y":0,"width":10,"height":10,"rotation":0},"fill":"accent1","text":"t"}})");
  EXPECT_EQ(compact(param(*param(shape_answer, "element"), "anchor")), R"("middle")");
  EXPECT_EQ(compact(param(*param(shape_answer, "element"), "align")), R"("center")");
  EXPECT_EQ(compact(param(*param(shape_answer, "element"), "fill")), R"("accent1")");
  json::Value ink = run_value(
      document, "element_insert",
      fill(R"({"slideId":"slide3","element":{"kind":"ink",{},"path":{"width":100,"height":50},"points":[{"x":0,"y":0},{"x":100,"y":50}],"color":"#FF0000","width":9525}})",
           kBox));
  EXPECT_EQ(compact(param(*param(ink, "element"), "points")), R"([{"x":0,"y":0},{"x":100,"y":50}])");
  // New elements go to the end of the list, which is the top of the slide, and the numbers run on
  // across kinds: text 4, shape 5, ink 6.
  EXPECT_EQ(element_ids(document, 1), "slide3-2 slide3-3 slide3-4 slide3-5 slide3-6 ");
  expect_undo_redo(document, 1, "element_insert",
                   fill(R"({"slideId":"slide3","element":{"kind":"picture",{},"mediaId":"m1"}})", kBox));
  // One step records the one new element only.
  const auto& edit = std::get<change::EditElements>(document.undo.back().change.kind);
  ASSERT_EQ(edit.changes.size(), 1u);
  // With no state before, the record says that the element is new, and undoing it takes the
  // element off the slide.
  EXPECT_FALSE(edit.changes[0].before);
}

// A slide read from a file may hold two elements of one id: an insert there is
// recorded as the whole slide, and undo and redo still give back each state.
TEST(ElementInsert, OnASlideWithRepeatedIdsRecordsTheWholeSlide) {
  // The second shape, slide3-3, is renamed to slide3-2 below. The counter stays at 3, so the
  // insert makes slide3-4 even though slide3-3 is no longer in use.
  CoreDocument document = two_shape_document();
  give_element_id(document, 1, 1, "slide3-2");
  expect_undo_redo(document, 1, "element_insert", fill(R"({"slideId":"slide3","element":{}})", shape_json()));
  EXPECT_TRUE(std::holds_alternative<change::ReplaceSlide>(document.undo.back().change.kind));
  EXPECT_EQ(element_ids(document, 1), "slide3-2 slide3-2 slide3-4 ");
}

// Several requests have more than one fault, and the expected text shows which check comes first.
// The one without a slideId also has an empty element, yet the slide is reported; the one of kind
// Shape has no transform either, yet the kind is reported.
TEST(ElementInsert, RefusesInTheOrderOfItsChecks) {
  CoreDocument document = testing::slides_document(2);
  // A box of width 0, as a vertical line has. The line preset is accepted with it, while an update
  // that gives a rect a width of 0 is refused.
  const std::string line_box = R"("transform":{"x":0,"y":0,"width":0,"height":100,"rotation":0})";
  expect_refusals(
      document,
      {
          {"element_insert", R"({"element":{}})", "slide-not-found: no slide undefined"},
          {"element_insert", R"({"slideId":"slide3"})", "invalid-element: element must be an object"},
          {"element_insert", R"({"slideId":"slide3","element":{"kind":"Shape"}})", "invalid-element: unknown kind Shape"},
          {"element_insert", R"({"slideId":"slide3","element":{"kind":"shape","preset":"rect","fill":null,"text":""}})",
           "invalid-element: transform must be an object"},
          {"element_insert", fill(R"({"slideId":"slide3","element":{"kind":"opaque",{},"part":"chart"}})", kBox),
           "invalid-element: an opaque part comes with a file, not with element_insert"},
          {"element_insert",
           fill(R"({"slideId":"slide3","element":{"kind":"table",{},"columns":[100],"rows":[{"height":100,"cells":[{"text":""}]}],"firstRow":true,"bandRow":true}})",
                kBox),
           "invalid-element: a table is inserted by table_insert"},
          {"element_insert", fill(R"({"slideId":"slide3","element":{"kind":"shape","preset":"",{},"fill":null,"text":""}})", kBox),
           "preset-not-found: no shape preset "},
          {"element_insert", fill(R"({"slideId":"slide3","element":{"kind":"shape","preset":"line",{},"fill":"#FFF","text":""}})", line_box),
           "fill-not-applicable: line is stroke-only"},
          {"element_insert", fill(R"({"slideId":"slide3","element":{"kind":"shape","preset":"line",{},"fill":null,"text":"x"}})", line_box),
           "text-not-applicable: line is stroke-only"},
          {"element_insert",
           R"({"slideId":"slide3","element":{"kind":"text","transform":{"x":1.5,"y":0,"width":10,"height":10,"rotation":0},"text":""}})",
           "invalid-element: transform.x must be a whole number of EMU"},
          {"element_insert", fill(R"({"slideId":"slide3","element":{"kind":"text",{},"text":"","body":{"wrap":1}}})", kBox),
           "invalid-element: wrap must be true or false"},
      });
  // A line with a null fill and empty text is fine.
  EXPECT_NE(run(document, "element_insert",
                fill(R"({"slideId":"slide3","element":{"kind":"shape","preset":"line",{},"fill":null,"text":""}})", line_box))
                .find("\"rev\":2"),
            std::string::npos);
}

// ---- element_update and elements_update -----------------------------------------------------

TEST(ElementUpdate, LaysThePatchOverTheElementAndAlwaysCommits) {
  CoreDocument document = two_shape_document();
  // The patch touches text, fill, one transform key and one end of the line; the checks that
  // follow tell apart what was replaced from what was kept.
  expect_undo_redo(document, 1, "element_update",
                   R"({"slideId":"slide3","elementId":"slide3-3","text":"new","fill":"#abc","transform":{"x":7},"line":{"head":{"kind":"arrow","width":"med","length":"lg"}}})");
  // This name hides the function shape_json for the rest of the test, which is why the insert
  // further down writes its element out in full.
  const auto& shape_json = std::get<model::ShapeElement>(document.deck->slides[1].elements[1]);
  EXPECT_EQ(shape_json.text, "new");
  EXPECT_EQ(shape_json.fill, "#abc");
  EXPECT_EQ(shape_json.transform.x, 7);
  // The transform is merged key by key: x becomes 7 and the width keeps its 100.
  EXPECT_EQ(shape_json.transform.width, 100);
  ASSERT_TRUE(shape_json.line);
  // The patch names just a head for the line, so the line itself comes into being with a default
  // width. The head is kept beside the line in lineHead, not inside it.
  EXPECT_EQ(shape_json.line->width, 9525);
  EXPECT_EQ(shape_json.lineHead->kind, "arrow");
  // The step holds the one element, before and after, where it stands.
  {
    const auto& edit = std::get<change::EditElements>(document.undo.back().change.kind);
    ASSERT_EQ(edit.changes.size(), 1u);
    // Both sides must be present before they are dereferenced below; an update has both, where an
    // insert has no before.
    ASSERT_TRUE(edit.changes[0].before && edit.changes[0].after);
    EXPECT_EQ(edit.changes[0].before->index, 1u);
    EXPECT_EQ(edit.changes[0].after->index, 1u);
  }
  // On a slide that holds one id twice the step is the whole slide.
  give_element_id(document, 1, 0, "slide3-9");
  // The first element is now slide3-9 and this insert becomes slide3-4 at position 2, which is
  // then renamed to slide3-9 as well.
  run_value(document, "element_insert",
            fill(R"({"slideId":"slide3","element":{"kind":"shape","preset":"rect",{},"fill":null,"text":""}})", kBox));
  give_element_id(document, 1, 2, "slide3-9");
  // The element that is updated, slide3-3, has an id of its own. A repeated id elsewhere on the
  // slide is enough to have the whole slide recorded.
  expect_undo_redo(document, 1, "element_update", R"({"slideId":"slide3","elementId":"slide3-3","text":"again"})");
  EXPECT_TRUE(std::holds_alternative<change::ReplaceSlide>(document.undo.back().change.kind));
  // Makes the ids distinct again. Otherwise the next update would be recorded as a whole slide and
  // the std::get at the end of the test would throw.
  give_element_id(document, 1, 2, "slide3-10");
  // A patch that repeats the element still raises the revision, with an empty element change.
  const uint64_t rev = document.deck->rev;
  run_value(document, "element_update", R"({"slideId":"slide3","elementId":"slide3-3"})");
  EXPECT_EQ(document.deck->rev, rev + 1);
  EXPECT_TRUE(std::get<change::EditElements>(document.undo.back().change.kind).changes.empty());
}

// A placeholder that takes its box from its layout holds a box of its own once
// an update moves or resizes it, and only then.
TEST(ElementUpdate, APlaceholderMovedHoldsItsOwnBox) {
  // The steps run in turn on one document, so each starts from what the one before left. A new
  // text keeps the inherited box, and so does a transform that repeats the x of 10 and y of 20
  // already held; a rotation from 0 to 15 is a real change and ends it.
  struct Step {
    std::string_view patch;
    bool inherited;
  };
  const Step steps[] = {
      {R"("text":"Title")", true},
      {R"("transform":{"x":10,"y":20})", true},
      {R"("transform":{"rotation":15})", false},
  };
  CoreDocument document = testing::slides_document(1);
  model::TextElement placeholder;
  placeholder.id = "ph-9";
  // The order is x, y, width, height, rotation. The second step has to repeat the first two
  // numbers to count as no move.
  placeholder.transform = {10, 20, 300, 400, 0};
  placeholder.placeholder = model::PlaceholderKind::Title;
  placeholder.inherited = true;
  document.deck->slides[0].elements.push_back(placeholder);
  const std::string slide = document.deck->slides[0].id;
  for (const Step& step : steps) {
    run_value(document, "element_update", fill(R"({"slideId":"{}","elementId":"ph-9",{}})", slide, step.patch));
    // Looked up anew in each round, because the update before it may have replaced the element.
    const auto& now = std::get<model::TextElement>(document.deck->slides[0].elements.back());
    EXPECT_EQ(now.inherited, step.inherited) << step.patch;
  }
}

TEST(ElementUpdate, RefusesTheFirstFaultOfThePatch) {
  CoreDocument document = two_shape_document();
  // Pasted after an opening brace: in "{{}," the first brace stays as the start of the object and
  // the pair after it is replaced by these two members.
  const std::string_view s = R"("slideId":"slide3","elementId":"slide3-2")";
  // An elementId of the wrong type is treated as an id that is not found and printed as given. The
  // last case pairs a valid text with a bad flipH, and the unchanged deck shows that the text was
  // not applied by itself.
  expect_refusals(
      document,
      {
          {"element_update", R"({"slideId":"slide3","elementId":5})", "element-not-found: no element 5"},
          {"element_update", fill(R"({{},"line":null})", s), "invalid-element: line must be an object"},
          {"element_update", fill(R"({{},"line":{"head":{"kind":"Arrow","width":"med","length":"lg"}}})", s),
           "invalid-params: line.head and line.tail must be null or { kind, width, length } with kind of triangle, "
           "stealth, diamond, oval, arrow and sizes of sm, med, lg"},
          {"element_update", fill(R"({{},"effects":{"bevel":{}}})", s),
           "invalid-element: effects names no effect: shadow, reflection, glow, softEdges, fillOverlay"},
          {"element_update", fill(R"({{},"link":{"kind":"slide","slideId":"gone"}})", s), "slide-not-found: no slide gone"},
          {"element_update", fill(R"({{},"cell":{"row":0,"column":0}})", s), "invalid-params: shape has no cells"},
          {"element_update", fill(R"({{},"fill":"red"})", s),
           "invalid-element: fill must be a #RRGGBB colour, a theme colour slot or null"},
          {"element_update", fill(R"({{},"text":5})", s), "invalid-element: text must be a string"},
          {"element_update", fill(R"({{},"transform":{"width":0}})", s), "invalid-element: width and height must be positive"},
          {"element_update", fill(R"({{},"text":"x","flipH":"yes"})", s),
           "invalid-element: flipH, flipV and lockAspect must be booleans"},
      });
}

TEST(ElementsUpdate, AppliesEveryUpdateToTheSlideAsItWasOrNone) {
  CoreDocument document = two_shape_document();
  // Two updates that both lack an elementId count as naming the same element, so they get the
  // answer for a repeated one. In the last case the first update is valid, yet the fault in the
  // second keeps both from the deck.
  expect_refusals(
      document,
      {
          {"elements_update", R"({"slideId":"slide3","updates":[]})",
           "invalid-params: updates must be a non-empty list of changes"},
          {"elements_update", R"({"slideId":"slide3","updates":[{"elementId":"slide3-2"},5]})",
           "invalid-params: updates must be a non-empty list of changes"},
          {"elements_update", R"({"slideId":"slide3","updates":[{"elementId":"slide3-2"},{"elementId":"slide3-2"}]})",
           "invalid-params: each element is changed once"},
          {"elements_update", R"({"slideId":"slide3","updates":[{"text":"a"},{"fill":null}]})",
           "invalid-params: each element is changed once"},
          {"elements_update",
           R"({"slideId":"slide3","updates":[{"elementId":"slide3-2","text":"a"},{"elementId":"slide3-3","text":1}]})",
           "invalid-element: text must be a string"},
      });
  // The updates name the elements in the reverse of their order on the slide. The answer follows
  // the request, so B comes first.
  json::Value answer = run_value(
      document, "elements_update",
      R"({"slideId":"slide3","updates":[{"elementId":"slide3-3","text":"B"},{"elementId":"slide3-2","text":"A"}]})");
  // The elements are a list, so looking one up by the key "0" finds nothing.
  EXPECT_EQ(compact(param(*param(answer, "elements"), "0")), "<missing>");
  const json::Array& elements = param(answer, "elements")->as_array();
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(compact(param(elements[0], "text")), R"("B")");
  EXPECT_EQ(compact(param(elements[1], "text")), R"("A")");
  // Two updates make one step. The fixture emptied the stack and the refusals above added nothing
  // to it.
  EXPECT_EQ(document.undo.size(), 1u);
}

// ---- removal, arrangement, alt text ------------------------------------------------------------

TEST(ElementRemove, TakesElementsOffWithTheirAnimations) {
  CoreDocument document = two_shape_document();
  // Added before the state is captured, so the undo has to bring back the animation together with
  // its element.
  document.deck->slides[1].animations.push_back(model::Animation{"a1", "slide3-2"});
  expect_undo_redo(document, 1, "element_remove", R"({"slideId":"slide3","elementId":"slide3-2"})");
  EXPECT_TRUE(document.deck->slides[1].animations.empty());
  EXPECT_EQ(element_ids(document, 1), "slide3-3 ");
  // slide3-2 is already gone here. The list with slide3-3 and an unknown name is refused as a
  // whole, so slide3-3 is still there for the removal below.
  expect_refusals(document, {
                                {"element_remove", R"({"slideId":"slide3","elementId":"slide3-2"})",
                                 "element-not-found: no element slide3-2"},
                                {"elements_remove", R"({"slideId":"slide3","elementIds":"slide3-3"})",
                                 "invalid-params: elementIds must be a non-empty list of names"},
                                {"elements_remove", R"({"slideId":"slide3","elementIds":["slide3-3",1]})",
                                 "invalid-params: elementIds must be a non-empty list of names"},
                                {"elements_remove", R"({"slideId":"slide3","elementIds":["slide3-3","nope"]})",
                                 "element-not-found: no element nope"},
                            });
  // A name given twice is accepted here, unlike in elements_update. The answer lists the ids left
  // on the slide, which is now empty.
  json::Value answer = run_value(document, "elements_remove", R"({"slideId":"slide3","elementIds":["slide3-3","slide3-3"]})");
  EXPECT_EQ(compact(param(answer, "elementIds")), "[]");
}

// A comment pinned to a removed element stays on the slide where it stood
// (at the origin when it had no point of its own), as the saved deck keeps it;
// comments pinned to other elements keep their element, and an undo pins the
// comment again.
TEST(ElementRemove, CommentsOfARemovedElementStayOnTheSlide) {
  CoreDocument document = two_shape_document();
  std::vector<model::Comment>& comments = document.deck->slides[1].comments;
  comments.push_back(model::Comment{.id = "cm1", .author = "A", .created = "2024", .text = "x", .elementId = "slide3-2"});
  comments.push_back(model::Comment{.id = "cm2", .author = "A", .created = "2024", .text = "y", .elementId = "slide3-2",
                                    .position = model::SlidePoint{12, 34}});
  comments.push_back(model::Comment{.id = "cm3", .author = "A", .created = "2024", .text = "z", .elementId = "slide3-3"});
  // A copy, not a reference, so it still holds the pins after the removal has changed the comments
  // in the deck.
  const std::vector<model::Comment> pinned = comments;
  expect_undo_redo(document, 1, "element_remove", R"({"slideId":"slide3","elementId":"slide3-2"})");
  const std::vector<model::Comment>& after = document.deck->slides[1].comments;
  ASSERT_EQ(after.size(), 3u);
  EXPECT_FALSE(after[0].elementId);
  EXPECT_EQ(after[0].position, (model::SlidePoint{0, 0}));
  EXPECT_FALSE(after[1].elementId);
  EXPECT_EQ(after[1].position, (model::SlidePoint{12, 34}));
  EXPECT_EQ(after[2], pinned[2]);
  // The helper ended on its redo, so one more undo is needed to get back to the pinned comments.
  run_value(document, "history_undo");
  EXPECT_EQ(document.deck->slides[1].comments, pinned);
  // The same rule through the request that takes a list. Just slide3-3 goes, so the third comment
  // loses its element while the first stays pinned to slide3-2.
  run_value(document, "elements_remove", R"({"slideId":"slide3","elementIds":["slide3-3"]})");
  EXPECT_FALSE(document.deck->slides[1].comments[2].elementId);
  EXPECT_EQ(document.deck->slides[1].comments[0], pinned[0]);
}

TEST(ElementArrange, MovesOneElementAndRecordsTheWholeOrder) {
  CoreDocument document = two_shape_document();
  run_value(document, "element_insert", fill(R"({"slideId":"slide3","element":{}})", shape_json()));
  const uint64_t rev = document.deck->rev;
  // The last element is the front one. slide3-4 is already there and slide3-2 is already at the
  // back, so these four moves change nothing: they still answer with the order, but the revision
  // stays.
  for (std::string_view no_move : {R"("to":"front","elementId":"slide3-4")", R"("to":"back","elementId":"slide3-2")",
                                   R"("to":"forward","elementId":"slide3-4")", R"("to":"backward","elementId":"slide3-2")"}) {
    EXPECT_EQ(compact(param(run_value(document, "element_arrange", fill(R"({"slideId":"slide3",{}})", no_move)), "elementIds")),
              R"(["slide3-2","slide3-3","slide3-4"])");
  }
  EXPECT_EQ(document.deck->rev, rev);
  EXPECT_EQ(run(document, "element_arrange", R"({"slideId":"slide3","elementId":"slide3-2","to":"top"})"),
            "invalid-params: unknown direction top");
  EXPECT_EQ(run(document, "element_arrange", R"({"slideId":"slide3","elementId":"slide3-2"})"),
            "invalid-params: unknown direction undefined");
  expect_undo_redo(document, 1, "element_arrange", R"({"slideId":"slide3","elementId":"slide3-2","to":"front"})");
  EXPECT_EQ(element_ids(document, 1), "slide3-3 slide3-4 slide3-2 ");
  // Moving slide3-2 from position 0 to 2 shifts slide3-3 from 1 to 0 and slide3-4 from 2 to 1, and
  // each of the three gets a record.
  EXPECT_EQ(std::get<change::EditElements>(document.undo.back().change.kind).changes.size(), 3u);
}

TEST(ElementAltText, SetsAndClearsWithAnEmptyTextAsNull) {
  CoreDocument document = two_shape_document();
  const uint64_t rev = document.deck->rev;
  // The shape has no alt text yet and an empty one stands for null, so nothing changes and no
  // revision is made, unlike an element_update that changes nothing.
  run_value(document, "element_alt_text", R"({"slideId":"slide3","elementId":"slide3-2","altText":""})");
  EXPECT_EQ(document.deck->rev, rev);
  expect_undo_redo(document, 1, "element_alt_text", R"({"slideId":"slide3","elementId":"slide3-2","altText":"logo"})");
  json::Value cleared = run_value(document, "element_alt_text", R"({"slideId":"slide3","elementId":"slide3-2","altText":""})");
  // Once cleared, the key is left out of the element rather than written as null or as an empty
  // string.
  EXPECT_EQ(compact(param(*param(cleared, "element"), "altText")), "<missing>");
  // Leaving altText out is refused; it does not count as clearing it.
  for (std::string_view bad : {R"({"slideId":"slide3","elementId":"slide3-2"})",
                               R"({"slideId":"slide3","elementId":"slide3-2","altText":5})"}) {
    EXPECT_EQ(run(document, "element_alt_text", bad), "invalid-params: altText must be a string or null");
  }
}

// ---- element-level history ------------------------------------------------------------------

TEST(SlideEditCommit, RecordsUnchangedElementsOnlyWhenTheirOrderChanges) {
  CoreDocument document = two_shape_document();
  // An element put in front of (a, b) moves their positions but not their order: one record.
  model::Slide edited = document.deck->slides[1];
  model::ShapeElement front;
  front.id = "slide3-9";
  edited.elements.insert(edited.elements.begin(), front);
  // Commits a changed copy of the slide; the step comes from how the copy differs from the slide
  // in the deck, with no request saying what was done.
  commit_slide_edit(document, 1, edited);
  const auto& insert = std::get<change::EditElements>(document.undo.back().change.kind);
  ASSERT_EQ(insert.changes.size(), 1u);
  EXPECT_EQ(insert.changes[0].elementId, "slide3-9");
  // Swapping two unchanged elements records every element.
  edited = document.deck->slides[1];
  std::swap(edited.elements[1], edited.elements[2]);
  commit_slide_edit(document, 1, edited);
  // The order goes from 9, 2, 3 to 9, 3, 2. slide3-9 keeps its position 0 and is recorded all the
  // same, since a changed order is recorded in full.
  EXPECT_EQ(std::get<change::EditElements>(document.undo.back().change.kind).changes.size(), 3u);
  // The first undo takes back the swap and the second the insertion, which leaves the two shapes
  // of the fixture in their first order.
  run_value(document, "history_undo");
  run_value(document, "history_undo");
  EXPECT_EQ(element_ids(document, 1), "slide3-2 slide3-3 ");
}

}  // namespace
}  // namespace slides::document
