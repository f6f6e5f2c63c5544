/*
 * Sends property edits to a small slides document by operation name and JSON parameters, then
 * checks the answer, the stored element and the deck's revision. Each test builds its own document
 * with property_document, and most hand a list of requests to run_steps, which sorts the outcomes
 * into changes, refusals and requests that change nothing. The steps of one list share the
 * document, so each starts from what the one before left behind, and their order matters. Effects
 * that an answer does not show are read from the model afterwards.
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

// Spliced into the insert requests where their text has {}. The box is square on purpose for the
// outline test, which first draws an arrow at 100 by 100 and then widens it.
constexpr std::string_view kPropertyBox = R"("transform":{"x":0,"y":0,"width":100,"height":100,"rotation":0})";

// slide3 holds the shape slide3-2 (rect with text "s"), the text box slide3-3
// and the picture slide3-4.
CoreDocument property_document() {
  CoreDocument document = testing::slides_document(2);
  // With the slide emptied and its counter at 1, the next three inserts get the ids slide3-2,
  // slide3-3 and slide3-4. The tests name these ids literally, so inserts may not be reordered or
  // added in between.
  document.deck->slides[1].elements.clear();
  document.element_counters["slide3"] = 1;
  run_value(document, "element_insert",
            fill(R"({"slideId":"slide3","element":{"kind":"shape","preset":"rect",{},"fill":"#FF0000","text":"s"}})", kPropertyBox));
  run_value(document, "element_insert", fill(R"({"slideId":"slide3","element":{"kind":"text",{},"text":"t"}})", kPropertyBox));
  run_value(document, "element_insert", fill(R"({"slideId":"slide3","element":{"kind":"picture",{},"mediaId":"m"}})", kPropertyBox));
  // Drops the undo entries of the three inserts, so history_undo in a test can reach only the
  // edits that the test makes itself.
  document.undo.clear();
  return document;
}

// The slide is fixed at index 1, the one with id slide3; index is the position on it: 0 the shape,
// 1 the text box, 2 the picture. Comparing the compact JSON covers every property that is written
// out, not just the edited one.
std::string element_json(const CoreDocument& document, size_t index) {
  return json::to_compact(model::to_json(document.deck->slides.at(1).elements.at(index)));
}

// The fields are views and own nothing. Strings joined inside a braced list live until the
// run_steps call that takes the list has ended, which is long enough; a list kept in a variable
// would be left with views of destroyed strings.
struct PropertyStep {
  std::string_view op, params;
  // The element answered, or a refusal "code: reason"; "same" when the request changes nothing.
  std::string_view expected;
};

// Runs the steps in order; every change is undone and redone to the exact element.
void run_steps(CoreDocument& document, size_t index, std::initializer_list<PropertyStep> steps) {
  for (const PropertyStep& step : steps) {
    const std::string before = element_json(document, index);
    // Read again for each step, because the undo and redo of the step before also act on the deck.
    // Only the difference made by this one request counts.
    const uint64_t rev = document.deck->rev;
    const std::string answer = run(document, step.op, step.params);
    // A request without effect must leave both the revision and the element alone. An unchanged
    // element with a raised revision fails here too.
    if (step.expected == "same") {
      EXPECT_EQ(document.deck->rev, rev) << step.params;
      EXPECT_EQ(element_json(document, index), before) << step.params;
      continue;
    }
    // Only an answer that carries "rev" counts as a change. Anything else is taken as a refusal
    // and compared whole, so an unexpected refusal shows its full text in the failure message, and
    // a refused request must not have touched the element or the revision.
    if (answer.find("\"rev\"") == std::string::npos) {
      EXPECT_EQ(answer, step.expected) << step.params;
      EXPECT_EQ(document.deck->rev, rev) << step.params;
      EXPECT_EQ(element_json(document, index), before) << step.params;
      continue;
    }
    // For a change, expected is just a fragment to be found in the answer, such as "fillAlpha":75.
    // One request must raise the revision by exactly one, however many properties it sets.
    EXPECT_NE(answer.find(std::string(step.expected)), std::string::npos) << step.params << "\n" << answer;
    EXPECT_EQ(document.deck->rev, rev + 1) << step.params;
    const std::string after = element_json(document, index);
    // The redo leaves the document in its edited state, so the next step builds on this edit.
    // Stopping after the undo would make a following "same" step fail.
    run_value(document, "history_undo");
    EXPECT_EQ(element_json(document, index), before) << step.params;
    run_value(document, "history_redo");
    EXPECT_EQ(element_json(document, index), after) << step.params;
  }
}

TEST(Transparency, StoresOpacityAndNothingForOpaque) {
  CoreDocument document = property_document();
  // What is stored is 100 minus the transparency: 25 gives fillAlpha 75, and 100 gives 0, which is
  // kept as a value. Transparency 0 on an opaque shape stores nothing and is no change. 25.0
  // counts as whole, 12.5 does not. The slide is looked up first, then the element, then the
  // percent is checked: element nope with 500 is reported as a missing element.
  run_steps(document, 0,
            {
                {"shape_fill_alpha", R"({"slideId":"slide3","elementId":"slide3-2","transparency":0})", "same"},
                {"shape_fill_alpha", R"({"slideId":"slide3","elementId":"slide3-2","transparency":25})", R"("fillAlpha":75)"},
                {"shape_fill_alpha", R"({"slideId":"slide3","elementId":"slide3-2","transparency":25.0})", "same"},
                {"shape_fill_alpha", R"({"slideId":"slide3","elementId":"slide3-2","transparency":100})", R"("fillAlpha":0)"},
                {"shape_line_alpha", R"({"slideId":"slide3","elementId":"slide3-2","transparency":40})", R"("lineAlpha":60)"},
                {"shape_fill_alpha", R"({"slideId":"slide3","elementId":"slide3-2","transparency":12.5})",
                 "invalid-params: transparency must be a whole percent 0\u2026100"},
                {"shape_fill_alpha", R"({"slideId":"slide3","elementId":"slide3-2","transparency":"50"})",
                 "invalid-params: transparency must be a whole percent 0\u2026100"},
                {"shape_fill_alpha", R"({"slideId":"slide3","elementId":"slide3-2"})",
                 "invalid-params: transparency must be a whole percent 0\u2026100"},
                {"shape_fill_alpha", R"({"slideId":"slide3","elementId":"nope","transparency":500})",
                 "element-not-found: no element nope"},
                {"shape_fill_alpha", R"({"slideId":"slide9","elementId":"nope"})", "slide-not-found: no slide slide9"},
                {"shape_fill_alpha", R"({"slideId":"slide3","elementId":"slide3-4","transparency":5})",
                 "fill-not-applicable: slide3-4 is not a shape"},
                {"shape_line_alpha", R"({"slideId":"slide3","elementId":"slide3-3","transparency":5})",
                 "line-not-applicable: slide3-3 is not a shape"},
            });
  // A text box takes a fill opacity, 100 - 1 = 99, although the list above shows that it refuses a
  // line opacity.
  run_steps(document, 1, {{"shape_fill_alpha", R"({"slideId":"slide3","elementId":"slide3-3","transparency":1})",
                           R"("fillAlpha":99)"}});
}

TEST(Gradients, ReplaceOtherFillsAndCheckTheirStops) {
  CoreDocument document = property_document();
  // Both stops are in order and in range, and the optional path is given as well, so repeating the
  // request with "same" also shows that the path survives storing and comparing.
  const std::string_view two = R"({"angle":90,"scaled":false,"stops":[{"position":0,"color":"#000000"},{"position":100,"color":"#FFFFFF"}],"path":{"kind":"circle","left":50,"top":50,"right":50,"bottom":50}})";
  const std::string shape_fill = fill(R"({"slideId":"slide3","elementId":"slide3-2","gradient":{}})", two);
  const std::string line = fill(R"({"slideId":"slide3","elementId":"slide3-2","gradient":{}})", two);
  const std::string shape_prefix = R"({"slideId":"slide3","elementId":"slide3-2","gradient":)";
  const std::string shape_msg =
      "invalid-params: gradient must be null or { angle, scaled, stops: [{ position, color }, \u2026] } with two stops at least";
  // The angle is sent as 90 and answered as 90.0, yet sending 90 again is no change. A null
  // gradient removes the current one, while leaving the key out is refused. Order is checked
  // before range: stops at 120 and 50 fail for going down, and -5 and 50, which do go up, fail for
  // leaving 0 to 100.
  run_steps(document, 0,
            {
                {"shape_gradient_fill", shape_fill, R"("gradient":{"angle":90.0)"},
                {"shape_gradient_fill", shape_fill, "same"},
                {"shape_gradient_line", line, R"("lineGradient":{"angle":90.0)"},
                {"shape_gradient_line", line, "same"},
                {"shape_gradient_fill", shape_prefix + "null}", R"("id":"slide3-2")"},
                {"shape_gradient_fill", shape_prefix + "null}", "same"},
                {"shape_gradient_fill", shape_prefix + R"({"angle":0,"scaled":false,"stops":[{"position":0,"color":"#000"}]}})", shape_msg},
                {"shape_gradient_fill", R"({"slideId":"slide3","elementId":"slide3-2"})", shape_msg},
                {"shape_gradient_fill",
                 shape_prefix + R"({"angle":0,"scaled":false,"stops":[{"position":120,"color":"#000"},{"position":50,"color":"#000"}]}})",
                 "invalid-params: gradient stops must go by position"},
                {"shape_gradient_fill",
                 shape_prefix + R"({"angle":0,"scaled":false,"stops":[{"position":-5,"color":"#000"},{"position":50,"color":"#000"}]}})",
                 "invalid-params: gradient stop positions are percents 0\u2026100"},
                {"shape_gradient_line", R"({"slideId":"slide3","elementId":"slide3-3","gradient":null})",
                 "line-not-applicable: slide3-3 is not a shape"},
                {"text_gradient_fill", R"({"slideId":"slide3","elementId":"slide3-2","gradient":null})",
                 "text-not-applicable: slide3-2 has no text of its own"},
            });
  // The gradient took the place of the solid #FF0000, and removing the gradient does not bring
  // that colour back. Only an undo would.
  EXPECT_FALSE(std::get<model::ShapeElement>(document.deck->slides[1].elements[0]).fill);
  // After the gradient is removed the text still answers with #000000, the colour of its first
  // stop, and removing it a second time changes nothing.
  run_steps(document, 1,
            {
                {"text_gradient_fill", fill(R"({"slideId":"slide3","elementId":"slide3-3","gradient":{}})", two),
                 R"("color":"#000000")"},
                {"text_gradient_fill", R"({"slideId":"slide3","elementId":"slide3-3","gradient":null})", R"("color":"#000000")"},
                {"text_gradient_fill", R"({"slideId":"slide3","elementId":"slide3-3","gradient":null})", "same"},
            });
}

// A text gradient paints the runs that have no colour of their own, as the
// saved runs read back: their opacity was of the solid colour the gradient
// replaces and goes with it. A run's own colour keeps its opacity; undo gives
// both back.
TEST(Gradients, ATextGradientTakesTheOpacityOfRunsWithoutAColourOfTheirOwn) {
  CoreDocument document = property_document();
  // The runs are written straight into the model, so the undo history knows nothing of them, and
  // the single undo below returns to exactly this state. The plain text is kept equal to the runs
  // joined: "ab" and "cd" make "abcd".
  auto& text = std::get<model::TextElement>(document.deck->slides[1].elements[1]);
  model::TextRun faded{.text = "ab"};
  faded.colorAlpha = 50;
  model::TextRun own{.text = "cd"};
  own.color = "#00FF00";
  own.colorAlpha = 40;
  text.text = "abcd";
  text.runs = {faded, own};
  // A copy, not a reference, since the edit that follows changes the element in the deck.
  const model::Element before = document.deck->slides[1].elements[1];
  run_value(document, "text_gradient_fill",
            R"({"slideId":"slide3","elementId":"slide3-3","gradient":{"angle":0,"scaled":false,"stops":[)"
            R"({"position":0,"color":"#FF0000"},{"position":100,"color":"#0000FF"}]}})");
  const auto& painted = std::get<model::TextElement>(document.deck->slides[1].elements[1]);
  // Stops the test before the runs are indexed if the edit merged or dropped one of them.
  ASSERT_EQ(painted.runs.size(), 2U);
  // The first run had opacity 50 but no colour, so its opacity goes. The second has its own
  // #00FF00 and keeps both that and its 40.
  EXPECT_FALSE(painted.runs[0].colorAlpha);
  EXPECT_EQ(painted.runs[1].color, "#00FF00");
  EXPECT_EQ(painted.runs[1].colorAlpha, 40);
  ASSERT_NE(run(document, "history_undo").find("\"rev\""), std::string::npos);
  EXPECT_EQ(document.deck->slides[1].elements[1], before);
}

// An outline holds one paint: a gradient line shows its first stop's colour
// as the line's colour, as the saved outline reads back; a line's width and
// dash stay, and removing the gradient leaves that colour.
TEST(Gradients, AGradientLineShowsItsFirstStopAsTheLineColour) {
  CoreDocument document = property_document();
  // Left open without its closing brace: each request adds a tail that begins with a comma and
  // closes the object.
  const std::string_view shape = R"({"slideId":"slide3","elementId":"slide3-2")";
  const std::string gradient =
      R"(,"gradient":{"angle":90,"scaled":false,"stops":[{"position":0,"color":"#00FF00"},{"position":100,"color":"#0000FF"}]}})";
  // The first step gives the outline a red colour, a width and a dash, so the gradient step can
  // show that only the colour moves, from #FF0000 to the first stop's #00FF00.
  run_steps(document, 0,
            {
                {"element_update", std::string(shape) + R"(,"line":{"width":25400,"color":"#FF0000","dash":"dash"}})",
                 R"("line":{"color":"#FF0000","dash":"dash","width":25400})"},
                {"shape_gradient_line", std::string(shape) + gradient, R"("line":{"color":"#00FF00","dash":"dash","width":25400})"},
                {"shape_gradient_line", std::string(shape) + gradient, "same"},
                {"shape_gradient_line", std::string(shape) + R"(,"gradient":null})",
                 R"("line":{"color":"#00FF00","dash":"dash","width":25400})"},
            });
  const auto& edited = std::get<model::ShapeElement>(document.deck->slides[1].elements[0]);
  // The gradient is gone from the model as well, and the colour it left behind is a plain one,
  // with no theme reference kept beside it.
  EXPECT_FALSE(edited.lineGradient);
  EXPECT_FALSE(edited.lineTheme);
  // A shape without an outline gets none from the gradient alone.
  CoreDocument bare = property_document();
  // Clears the outline directly in the model, so the case does not depend on what a newly inserted
  // shape is given.
  std::get<model::ShapeElement>(bare.deck->slides[1].elements[0]).line.reset();
  run_value(bare, "shape_gradient_line", std::string(shape) + gradient);
  EXPECT_FALSE(std::get<model::ShapeElement>(bare.deck->slides[1].elements[0]).line);
}

TEST(ShapeStyle, StylesEveryListedShapeOrNone) {
  CoreDocument document = property_document();
  // A snapshot of the whole deck, because a refused request must not style some of its elements.
  // With slide3-2 and slide3-4 listed, the shape comes first and would be valid by itself, but the
  // picture after it refuses the request for both.
  const std::string deck = json::to_compact(model::to_json(*document.deck));
  struct Case {
    std::string_view params, expected;
  };
  // Styles are numbered from 1 to 77, so 0, 78 and -1 fall just outside and get a different code
  // from values that are no integer, such as 2.5 or "2".
  const Case refusals[] = {
      {R"({"slideId":"slide3","elementIds":[],"style":1})", "invalid-params: elementIds must be a non-empty list of element ids"},
      {R"({"slideId":"slide3","elementIds":["slide3-2",3],"style":1})",
       "invalid-params: elementIds must be a non-empty list of element ids"},
      {R"({"slideId":"slide3","elementIds":["slide3-2"],"style":2.5})", "invalid-params: style must be an integer"},
      {R"({"slideId":"slide3","elementIds":["slide3-2"],"style":"2"})", "invalid-params: style must be an integer"},
      {R"({"slideId":"slide3","elementIds":["slide3-2","slide3-4"],"style":1})",
       "fill-not-applicable: slide3-4 is not a shape or a text box"},
      {R"({"slideId":"slide3","elementIds":["slide3-2","x"],"style":1})", "element-not-found: no element x"},
      {R"({"slideId":"slide3","elementIds":["slide3-2"],"style":0})", "unknown-shape-style: no shape style 0: the gallery has 77"},
      {R"({"slideId":"slide3","elementIds":["slide3-2"],"style":78})", "unknown-shape-style: no shape style 78: the gallery has 77"},
      {R"({"slideId":"slide3","elementIds":["slide3-2"],"style":-1})", "unknown-shape-style: no shape style -1: the gallery has 77"},
  };
  for (const Case& c : refusals) EXPECT_EQ(run(document, "shape_style", c.params), c.expected) << c.params;
  EXPECT_EQ(json::to_compact(model::to_json(*document.deck)), deck);
  // The list names slide3-3 twice and puts it before slide3-2. The answer holds each element once
  // and in the order of the slide, so two elements come back with slide3-2 first.
  const std::string styled = run(document, "shape_style", R"({"slideId":"slide3","elementIds":["slide3-3","slide3-2","slide3-3"],"style":50})");
  EXPECT_NE(styled.find(R"("elements":[{)"), std::string::npos);
  json::Value answer = testing::parse(styled);
  ASSERT_EQ(param(answer, "elements")->as_array().size(), 2u);
  EXPECT_EQ(compact(param(param(answer, "elements")->as_array()[0], "id")), R"("slide3-2")");
  const uint64_t rev = document.deck->rev;
  // Here 50.0 passes as the integer 50, and since both elements already have that style, the
  // revision stays.
  run(document, "shape_style", R"({"slideId":"slide3","elementIds":["slide3-2","slide3-3"],"style":50.0})");
  EXPECT_EQ(document.deck->rev, rev);
}

TEST(ShapeGeometry, TakesAPresetAndDropsCustomGeometry) {
  CoreDocument document = property_document();
  // Adjustments belong to the preset they were made for. This one is planted so that the change to
  // ellipse has something to drop.
  std::get<model::ShapeElement>(document.deck->slides[1].elements[0]).adjust.push_back({"adj", "val 5"});
  // Preset names are matched by case, and the refusal repeats what was sent: 7 as "7", a missing
  // preset as "undefined". The preset line is refused on the shape for having only a stroke, but
  // on the text box for the element's kind.
  run_steps(document, 0,
            {
                {"shape_geometry", R"({"slideId":"slide3","elementId":"slide3-2","preset":"ellipse"})", R"("preset":"ellipse")"},
                {"shape_geometry", R"({"slideId":"slide3","elementId":"slide3-2","preset":"ellipse"})", "same"},
                {"shape_geometry", R"({"slideId":"slide3","elementId":"slide3-2","preset":"Ellipse"})",
                 "preset-not-found: no shape preset Ellipse"},
                {"shape_geometry", R"({"slideId":"slide3","elementId":"slide3-2"})", "preset-not-found: no shape preset undefined"},
                {"shape_geometry", R"({"slideId":"slide3","elementId":"slide3-2","preset":7})", "preset-not-found: no shape preset 7"},
                {"shape_geometry", R"({"slideId":"slide3","elementId":"slide3-2","preset":"line"})",
                 "fill-not-applicable: line is stroke-only"},
                {"shape_geometry", R"({"slideId":"slide3","elementId":"slide3-3","preset":"line"})",
                 "invalid-element: slide3-3 is not a shape"},
            });
  EXPECT_TRUE(std::get<model::ShapeElement>(document.deck->slides[1].elements[0]).adjust.empty());
}

// A shape drawn from a preset keeps the outline that reading it back gives:
// evaluated paths and a text rectangle where the box's aspect shapes them,
// none where the preset's name alone describes it.
TEST(ShapeGeometry, TheOutlineFollowsThePresetAndTheBox) {
  CoreDocument document = property_document();
  // Looks the shape up again at each call, so no reference is held across an edit that may replace
  // the element.
  const auto shape = [&document]() -> const model::ShapeElement& {
    return std::get<model::ShapeElement>(document.deck->slides[1].elements[0]);
  };
  // Coordinates are percents of the box. At 200 by 100 the arrow head is half the shorter side
  // long, 50 of 200, so it runs from 75 to 100; in a square box the same head would start at 50.
  // That is why the aspect shapes the path.
  const std::string_view arrow = R"("paths":[{"d":"M0 25 L75 25 L75 0 L100 50 L75 100 L75 75 L0 75 Z"}])";
  // The arrow is reached in two ways, by widening a square arrow and by choosing the preset in a
  // box that is already wide, and both must give the same path.
  run_steps(document, 0,
            {
                {"shape_geometry", R"({"slideId":"slide3","elementId":"slide3-2","preset":"rightArrow"})", R"("preset":"rightArrow")"},
                {"element_update", R"({"slideId":"slide3","elementId":"slide3-2","transform":{"width":200}})", arrow},
                {"shape_geometry", R"({"slideId":"slide3","elementId":"slide3-2","preset":"rightArrow"})", "same"},
                {"shape_geometry", R"({"slideId":"slide3","elementId":"slide3-2","preset":"ellipse"})", R"("preset":"ellipse")"},
                {"shape_geometry", R"({"slideId":"slide3","elementId":"slide3-2","preset":"rightArrow"})", arrow},
            });
  ASSERT_TRUE(shape().textRect.has_value());
  // Given as fractions of the box, unlike the path. The text may run into the head up to where its
  // slanted edge meets the height of the shaft, at 175 of 200, hence 0.875.
  EXPECT_EQ(*shape().textRect, (model::TextRect{0.0, 0.25, 0.875, 0.75}));
  // Square again: the name describes the outline.
  run_value(document, "element_update", R"({"slideId":"slide3","elementId":"slide3-2","transform":{"width":100}})");
  EXPECT_TRUE(shape().paths.empty());
  EXPECT_FALSE(shape().textRect.has_value());
  // An ellipse is the same at every aspect.
  run_value(document, "shape_geometry", R"({"slideId":"slide3","elementId":"slide3-2","preset":"ellipse"})");
  run_value(document, "element_update", R"({"slideId":"slide3","elementId":"slide3-2","transform":{"width":300}})");
  EXPECT_TRUE(shape().paths.empty());
  // A new shape starts with its outline.
  const std::string inserted = run(
      document, "element_insert",
      R"({"slideId":"slide3","element":{"kind":"shape","preset":"rightArrow","transform":{"x":0,"y":0,"width":200,"height":100,"rotation":0},"fill":"#00FF00","text":""}})");
  EXPECT_NE(inserted.find(arrow), std::string::npos) << inserted;
}

TEST(TextLook, OutlinesAndEffectsAreLaidOverTheCurrentOnes) {
  CoreDocument document = property_document();
  const std::string_view glow = R"("glow":{"color":"accent1","alpha":40,"radius":5000})";
  const std::string_view shadow =
      R"("shadow":{"kind":"outer","color":"#000000","alpha":50,"blur":1000,"distance":100,"direction":45})";
  // An outline request changes only the fields it names: width alone on bare text is completed
  // with dk1 and solid, and a null colour is stored while the width stays. The width must be
  // written as an integer, so 12700.0 is refused. An effect has to name all its fields, so a glow
  // without radius is refused. The doubled braces in the effects requests leave one pair around
  // the spliced text.
  run_steps(document, 1,
            {
                {"text_outline", R"({"slideId":"slide3","elementId":"slide3-3","line":{"width":12700}})",
                 R"("outline":{"color":"dk1","dash":"solid","width":12700})"},
                {"text_outline", R"({"slideId":"slide3","elementId":"slide3-3","line":{"color":null}})",
                 R"("outline":{"color":null,"dash":"solid","width":12700})"},
                {"text_outline", R"({"slideId":"slide3","elementId":"slide3-3","line":{"color":"#abc"}})", R"("color":"#abc")"},
                {"text_outline", R"({"slideId":"slide3","elementId":"slide3-3","line":{"width":12700.0}})",
                 "invalid-params: width must be a positive whole number of EMU"},
                {"text_outline", R"({"slideId":"slide3","elementId":"slide3-3","line":{"dash":"dot"}})",
                 "invalid-params: dash must be one of the preset dashes"},
                {"text_outline", R"({"slideId":"slide3","elementId":"slide3-3","line":{"color":"red"}})",
                 "invalid-params: colour must be #RRGGBB or a theme slot"},
                {"text_outline", R"({"slideId":"slide3","elementId":"slide3-3"})",
                 "invalid-params: line must be null or { color, width, dash } fields to lay on the outline"},
                {"text_outline", R"({"slideId":"slide3","elementId":"slide3-3","line":null})", R"("id":"slide3-3")"},
                {"text_effects", fill(R"({"slideId":"slide3","elementId":"slide3-3","effects":{{}}})", shadow), R"("shadow":)"},
                {"text_effects", fill(R"({"slideId":"slide3","elementId":"slide3-3","effects":{{}}})", glow), R"("glow":)"},
                {"text_effects", R"({"slideId":"slide3","elementId":"slide3-3","effects":{}})",
                 "invalid-params: effects names no effect: shadow, reflection, glow, softEdges, fillOverlay"},
                {"text_effects", R"({"slideId":"slide3","elementId":"slide3-3","effects":5})",
                 "invalid-params: effects must be an object or null"},
                {"text_effects", R"({"slideId":"slide3","elementId":"slide3-3"})",
                 "invalid-params: effects must be named effects or null"},
                {"text_effects", R"({"slideId":"slide3","elementId":"slide3-3","effects":{"glow":{"color":"accent1","alpha":40}}})",
                 "invalid-params: glow must name exactly color, alpha, radius"},
                {"text_effects", R"({"slideId":"slide3","elementId":"slide3-3","effects":{"shadow":null,"glow":null}})",
                 R"("id":"slide3-3")"},
                {"text_effects", R"({"slideId":"slide3","elementId":"slide3-3","effects":null})", "same"},
                {"text_effects", R"({"slideId":"slide3","elementId":"slide3-2","effects":null})",
                 "text-not-applicable: slide3-2 has no text of its own"},
                {"text_outline", R"({"slideId":"slide3","elementId":"slide3-2","line":null})",
                 "text-not-applicable: slide3-2 has no text"},
            });
  // Once shadow and glow are both set to null, no empty set of effects remains. This is also why
  // the null request for all effects was no change.
  EXPECT_FALSE(std::get<model::TextElement>(document.deck->slides[1].elements[1]).style.effects);
}

TEST(ElementFlags, SetTrueOrLeaveAbsent) {
  CoreDocument document = property_document();
  // A cleared flag is stored as absent, so false after null is no change. A lock request without
  // noSelect clears the lock: run_steps demands a new revision there, while hidden stays true. The
  // element is looked up before the flag's type is checked, so element x with the string "true" is
  // reported as missing.
  run_steps(document, 2,
            {
                {"element_lock", R"({"slideId":"slide3","elementId":"slide3-4","noSelect":true})", R"("noSelect":true)"},
                {"element_lock", R"({"slideId":"slide3","elementId":"slide3-4","noSelect":true})", "same"},
                {"element_visibility", R"({"slideId":"slide3","elementId":"slide3-4","hidden":true})", R"("hidden":true)"},
                {"element_lock", R"({"slideId":"slide3","elementId":"slide3-4"})", R"("hidden":true)"},
                {"element_visibility", R"({"slideId":"slide3","elementId":"slide3-4","hidden":null})", R"("id":"slide3-4")"},
                {"element_visibility", R"({"slideId":"slide3","elementId":"slide3-4","hidden":false})", "same"},
                {"element_visibility", R"({"slideId":"slide3","elementId":"slide3-4","hidden":1})",
                 "invalid-params: hidden must be a boolean or null"},
                {"element_lock", R"({"slideId":"slide3","elementId":"x","noSelect":"true"})", "element-not-found: no element x"},
            });
}

TEST(TextBodySet, StoresTheShortestBodyOfEveryListedElement) {
  CoreDocument document = property_document();
  // Also the answer to a body that holds only unknown names, as with fontScale in the list below.
  const std::string five = "invalid-params: body names no property: insets, columns, vertical, autofit, wrap";
  struct Case {
    std::string_view params, expected;
  };
  // Unlike shape_style, this operation refuses an id that is listed twice. One element without a
  // text body, here the picture, refuses the whole request. 17 columns is one over the limit, and
  // the names of vertical values are matched by case.
  const Case refusals[] = {
      {R"({"slideId":"slide3","elementIds":[],"body":{"wrap":false}})", "invalid-params: elementIds must be a non-empty list of names"},
      {R"({"slideId":"slide3","elementIds":["slide3-2","slide3-2"],"body":{"wrap":false}})", "invalid-params: each element is named once"},
      {R"({"slideId":"slide3","elementIds":["slide3-2"]})", "invalid-params: body must be an object"},
      {R"({"slideId":"slide3","elementIds":["slide3-2"],"body":{"fontScale":5}})", five},
      {R"({"slideId":"slide3","elementIds":["slide3-2"],"body":{"columns":{"count":17,"spacing":0}}})",
       "invalid-params: columns must name a count from 1 to 16 and a whole non-negative spacing in EMU"},
      {R"({"slideId":"slide3","elementIds":["slide3-2"],"body":{"insets":{"left":91440.5,"top":0,"right":0,"bottom":0}}})",
       "invalid-params: insets must name left, top, right and bottom as whole non-negative EMU"},
      {R"({"slideId":"slide3","elementIds":["slide3-2"],"body":{"vertical":"Vert"}})",
       "invalid-params: vertical must be one of horz, vert, vert270, wordArtVert, eaVert, mongolianVert, wordArtVertRtl"},
      {R"({"slideId":"slide3","elementIds":["slide3-2","slide3-4"],"body":{"wrap":false}})",
       "text-not-applicable: picture has no text body"},
      {R"({"slideId":"slide3","elementIds":["nope"],"body":{"wrap":false}})", "element-not-found: no element nope"},
  };
  for (const Case& c : refusals) EXPECT_EQ(run(document, "text_body_set", c.params), c.expected) << c.params;
  const uint64_t rev = document.deck->rev;
  // These insets are the default ones, 91440 at the sides and 45720 above and below, so there is
  // nothing to store and the revision stays.
  run(document, "text_body_set",
      R"({"slideId":"slide3","elementIds":["slide3-2"],"body":{"insets":{"left":91440,"top":45720,"right":91440,"bottom":45720}}})");
  EXPECT_EQ(document.deck->rev, rev);
  // The first request names both elements but raises the revision only once; run_steps compares
  // the text box. The second sets wrap and autofit back to their defaults.
  run_steps(document, 1,
            {
                {"text_body_set", R"({"slideId":"slide3","elementIds":["slide3-3","slide3-2"],"body":{"wrap":false,"autofit":"shrink"}})",
                 R"("body":{"autofit":"shrink","wrap":false})"},
                {"text_body_set", R"({"slideId":"slide3","elementIds":["slide3-3"],"body":{"wrap":true,"autofit":"none"}})",
                 R"("id":"slide3-3")"},
            });
  // With each property at its default the body itself goes, rather than staying behind as an empty
  // object.
  EXPECT_FALSE(std::get<model::TextElement>(document.deck->slides[1].elements[1]).body);
}

}  // namespace
}  // namespace slides::document
