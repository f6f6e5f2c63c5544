/*
 * Sends paste requests to a fresh two-slide document and checks the answer, the deck, the stored
 * media and the undo history. Small builders splice JSON snapshots of pictures, shapes, tables and
 * whole slides into request texts. A refused request comes back as "code: reason" and must leave
 * the deck as it was. Accepted pastes are mostly undone again and the deck compared as compact
 * JSON with its revision set to zero. Expected ids come from running numbers, so they depend on
 * the order in which a test pastes.
 */
#include <gtest/gtest.h>

#include "base/base64.h"
#include "document/history.h"
#include "document/shared.h"
#include "document_fixture.h"
#include "model/json_write.h"

namespace slides::document {
namespace {

using testing::compact;
using testing::parse;
using testing::run;
using testing::run_value;

// This is a member for splicing into an object, with no braces and no comma of its own; the
// templates that use it supply the commas.
constexpr std::string_view kPasteBox = R"("transform":{"x":0,"y":0,"width":100,"height":100,"rotation":0})";

// The smallest PNG header the sniffer accepts: signature, IHDR, a 1x1 size.
std::string paste_png_bytes() {
  // The length has to be given because the bytes contain zeros, and a string built from the bare
  // pointer would end at the first one. It is 8 bytes of signature, 4 of length, 4 of type and 13
  // of header data, 29 in all.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0", 29);
  return bytes;
}

// The deck without its revision, which undo and redo move on.
std::string deck_json(const CoreDocument& document) {
  // The deck is copied first, so clearing the revision does not touch the document under test.
  model::Deck deck = *document.deck;
  deck.rev = 0;
  return json::to_compact(model::to_json(deck));
}

// Runs all cases one after another on the same document and compares deck and media once at the
// end. A case that changed something would thus also show up in the state the later ones start
// from.
void expect_refusals(CoreDocument& document, std::string_view op,
                     std::initializer_list<std::pair<std::string, std::string_view>> cases) {
  const std::string deck = deck_json(document);
  const size_t media = document.media.size();
  for (const auto& [params, expected] : cases) EXPECT_EQ(run(document, op, params), expected) << params;
  EXPECT_EQ(deck_json(document), deck);
  EXPECT_EQ(document.media.size(), media);
}

// The extra text goes in right before the closing brace, so it must be empty or begin with a
// comma.
std::string pasted_picture_json(std::string_view media_id, std::string_view extra = "") {
  return fill(R"({"kind":"picture",{},"mediaId":"{}"{}})", kPasteBox, media_id, extra);
}

// The fixed id src-1 gives animations and comments in slide snapshots something to point at.
// Pasting replaces it with a new id.
std::string pasted_shape_json(std::string_view extra = "") {
  return fill(R"({"kind":"shape","id":"src-1","preset":"rect",{},"fill":null,"text":""{}})", kPasteBox, extra);
}

// ---- element_paste -------------------------------------------------------------------------------

TEST(ElementPaste, GivesFreshIdsGroupsAndStoredMedia) {
  CoreDocument document = testing::slides_document(2);
  const std::string data = base64::encode(paste_png_bytes());
  // Two shapes share the group g, while the picture is alone in its group. The picture refers to
  // its bytes by up1, a name that has meaning only within this request.
  const std::string params =
      fill(R"({"slideId":"slide3","elements":[{},{},{}],"media":[{"mediaId":"up1","data":"{}"}]})",
           pasted_shape_json(R"(,"groupId":"g")"), pasted_shape_json(R"(,"groupId":"g","text":"x")"), pasted_picture_json("up1", R"(,"groupId":"lonely")"), data);
  const std::string before = json::to_compact(model::to_json(document.deck->slides[1]));
  json::Value answer = run_value(document, "element_paste", params);
  const json::Array& pasted = param(answer, "elements")->as_array();
  ASSERT_EQ(pasted.size(), 3u);
  // Elements and groups on a slide draw from one running number: the first shape takes 4, its
  // group 5 when it is first met, and the second shape 6 while reusing that group.
  EXPECT_EQ(compact(param(pasted[0], "id")), R"("slide3-4")");
  EXPECT_EQ(compact(param(pasted[0], "groupId")), R"("slide3-g5")");
  EXPECT_EQ(compact(param(pasted[1], "id")), R"("slide3-6")");
  EXPECT_EQ(compact(param(pasted[1], "groupId")), R"("slide3-g5")");
  // A group with a single pasted member is dissolved, so the picture ends up in none.
  EXPECT_EQ(compact(param(pasted[2], "groupId")), "null");
  // The name up1 is replaced by the path of the stored picture.
  EXPECT_EQ(compact(param(pasted[2], "mediaId")), R"("/ppt/media/image1.png")");
  ASSERT_EQ(document.media.size(), 1u);
  // The same bytes again map to the stored picture; the same group pastes as a new group.
  json::Value again = run_value(document, "element_paste", params);
  EXPECT_EQ(document.media.size(), 1u);
  EXPECT_NE(compact(param(param(again, "elements")->as_array()[0], "groupId")), R"("slide3-g5")");
  // Each paste was a step of its own, so it takes two undos to get back to the slide as it was.
  run_value(document, "history_undo");
  run_value(document, "history_undo");
  EXPECT_EQ(json::to_compact(model::to_json(document.deck->slides[1])), before);
}

// Pastes append their elements as steps of those elements alone, in a batch as
// alone: each pasted element has its own id, in order, the batch is one step,
// and its undo and redo take the elements away and bring them back. A slide
// that holds one id twice is recorded whole, and undoes as well.
TEST(ElementPaste, StepsOfPastedElementsUndoAndRedo) {
  CoreDocument document = testing::slides_document(2);
  const std::string before = deck_json(document);
  // The slide may already hold elements, so the positions and counts below are taken relative to
  // this number.
  const size_t held = document.deck->slides[1].elements.size();
  std::string steps;
  // Forty steps of two shapes each make the 80 elements expected below.
  for (int i = 0; i < 40; ++i) {
    steps += fill(R"({}{"op":"element_paste","params":{"slideId":"slide3","elements":[{},{}]}})", i == 0 ? "" : ",",
                  pasted_shape_json(), pasted_shape_json(R"(,"text":"x")"));
  }
  run_value(document, "history_batch", fill(R"({"steps":[{}]})", steps));
  const model::Slide& slide = document.deck->slides[1];
  ASSERT_EQ(slide.elements.size(), held + 80);
  // Starts one past the first pasted element, so that each comparison is between two pasted ones.
  // Dropping seven characters removes "slide3-", and the rest is compared as a number because as
  // text 10 would sort before 9.
  for (size_t i = held + 1; i < slide.elements.size(); ++i) {
    EXPECT_LT(std::stoi(model::element_id(slide.elements[i - 1]).substr(7)),
              std::stoi(model::element_id(slide.elements[i]).substr(7)));
  }
  ASSERT_EQ(document.undo.size(), 1u);
  const auto& batch = std::get<change::Batch>(document.undo.back().change.kind);
  ASSERT_EQ(batch.changes.size(), 40u);
  for (const DeckChange& step : batch.changes) {
    ASSERT_TRUE(std::holds_alternative<change::EditElements>(step.kind));
    EXPECT_EQ(std::get<change::EditElements>(step.kind).changes.size(), 2u);
  }
  const std::string after = deck_json(document);
  run_value(document, "history_undo");
  EXPECT_EQ(deck_json(document), before);
  run_value(document, "history_redo");
  EXPECT_EQ(deck_json(document), after);

  // Writes straight into the deck, past the history, to make one id occur twice. The text taken
  // right after this is therefore the state that the undo must restore.
  document.deck->slides[1].elements.push_back(document.deck->slides[1].elements.back());
  const std::string repeated = deck_json(document);
  run_value(document, "element_paste", fill(R"({"slideId":"slide3","elements":[{}]})", pasted_shape_json()));
  // The 80 elements of the batch, the repeated one and the newly pasted one make 82.
  EXPECT_EQ(document.deck->slides[1].elements.size(), held + 82);
  EXPECT_TRUE(std::holds_alternative<change::ReplaceSlide>(document.undo.back().change.kind));
  run_value(document, "history_undo");
  EXPECT_EQ(deck_json(document), repeated);
}

TEST(ElementPaste, RefusesBeforeStoringAnything) {
  CoreDocument document = testing::slides_document(2);
  const std::string data = base64::encode(paste_png_bytes());
  // A line with text pastes (a read gives one); a preset no geometry knows does not.
  const std::string line = R"({"kind":"shape","preset":"zigzag","transform":{"x":0,"y":0,"width":0,"height":10,"rotation":0},"fill":null,"text":"x"})";
  // Two rows put a picture with good data ahead of an element that fails, and the media count must
  // still not move, so a picture may be stored only once the whole request has passed. A slideId
  // that is a number is answered as a slide that was not found, quoting the value.
  expect_refusals(
      document, "element_paste",
      {
          {R"({"slideId":3,"elements":[]})", "slide-not-found: no slide 3"},
          {R"({"slideId":"slide3","elements":[]})", "invalid-params: elements must be a non-empty list"},
          {fill(R"({"slideId":"slide3","elements":[{}],"media":"x"})", pasted_picture_json("m")),
           "invalid-params: media must be a list of { mediaId, data }"},
          {fill(R"({"slideId":"slide3","elements":[{}],"media":[{"mediaId":"m","data":"abc"}]})", pasted_picture_json("m")),
           "invalid-params: media m: \u0441\u0442\u0440\u043e\u043a\u0430 base64 \u0434\u043b\u0438\u043d\u043e\u0439 3 "
           "\u0441 \u0434\u043e\u0431\u0438\u0432\u043a\u043e\u0439 0: \u0434\u043b\u0438\u043d\u0430 "
           "\u043e\u0431\u044f\u0437\u0430\u043d\u0430 \u0434\u0435\u043b\u0438\u0442\u044c\u0441\u044f \u043d\u0430 4"},
          {fill(R"({"slideId":"slide3","elements":[{}],"media":[{"mediaId":"m","data":"{}"}]})", pasted_picture_json("m"),
                base64::encode("ID3 not a picture")),
           "picture-format-unknown: m: not a png, jpeg or gif picture"},
          {fill(R"({"slideId":"slide3","elements":[{},{}],"media":[{"mediaId":"m","data":"{}"}]})", pasted_picture_json("m"),
                R"({"kind":"text"})", data),
           "invalid-element: transform must be an object"},
          {fill(R"({"slideId":"slide3","elements":[{}]})", line), "preset-not-found: no shape preset zigzag"},
          {fill(R"({"slideId":"slide3","elements":[{},{}],"media":[{"mediaId":"m","data":"{}"}]})", pasted_picture_json("m"),
                pasted_picture_json("other"), data),
           "media-not-found: the document holds no media of a package: other"},
          {fill(R"({"slideId":"slide3","elements":[{}]})", pasted_shape_json(R"(,"runs":[{"text":"y"}])")),
           "invalid-element: runs must be fragments with known text properties covering the text"},
      });
}

// A table snapshot of that many rows and columns, each 100 EMU across.
std::string table_snapshot(size_t rows, size_t columns) {
  std::string widths;
  std::string cells;
  // Every row gets this same list, so each has exactly as many cells as there are columns.
  for (size_t c = 0; c < columns; ++c) {
    widths += c == 0 ? "100" : ",100";
    cells += c == 0 ? R"({"text":""})" : R"(,{"text":""})";
  }
  std::string row_list;
  // The first row uses the template without a leading comma.
  for (size_t r = 0; r < rows; ++r) row_list += fill(r == 0 ? R"({"height":100,"cells":[{}]})" : R"(,{"height":100,"cells":[{}]})", cells);
  // The height and width of the box are the sums of the rows and columns, at 100 each, so the
  // snapshot is consistent in itself. Only the empty pair {} is filled in; other JSON braces stand
  // as they are.
  return fill(R"({"kind":"table","id":"src-t","transform":{"x":0,"y":0,"width":{},"height":{},"rotation":0},)"
              R"("firstRow":true,"bandRow":true,"columns":[{}],"rows":[{}]})",
              100 * columns, 100 * rows, widths, row_list);
}

// Declared ahead of its definition because the next two tests already use it. The default
// arguments belong here alone, as C++ does not allow them to be given again at the definition.
std::string slide_snapshot(std::string_view layout, std::string_view elements = "[]", std::string_view extra = "");

// An equation copied from another package, whose picture is a part of that
// package: this deck holds no frame of its id, so a save writes the equation
// anew, without the picture, and the session shows it so.
TEST(PastedFrames, AnEquationOfAnotherPackageShowsNoPictureOfIt) {
  CoreDocument document = testing::slides_document(2);
  const std::string equation = fill(R"({"kind":"opaque","id":"slide10-4",{},"part":"equation","title":"Equation",)"
                                    R"("preview":"/ppt/media/image9.png","equation":"x=1"})",
                                    kPasteBox);
  json::Value pasted = run_value(document, "element_paste", fill(R"({"slideId":"slide2","elements":[{}]})", equation));
  const json::Value& element = param(pasted, "elements")->as_array()[0];
  // A null pointer from param means the member is absent, not that it is JSON null. The reason
  // then tells why there is no picture.
  EXPECT_EQ(param(element, "preview"), nullptr);
  EXPECT_EQ(compact(param(element, "reason")), R"({"kind":"noPreview"})");
  EXPECT_EQ(compact(param(element, "equation")), R"("x=1")");

  const std::string layout = document.deck->slides[1].layoutId;
  // The same equation arrives inside a whole slide this time, and has to lose its picture on this
  // path too.
  json::Value slides = run_value(document, "slide_paste",
                                 fill(R"({"after":"slide2","slides":[{}]})", slide_snapshot(layout, fill("[{}]", equation))));
  const json::Value& on_slide = param(param(slides, "slides")->as_array()[0], "elements")->as_array()[0];
  EXPECT_EQ(param(on_slide, "preview"), nullptr);
  EXPECT_EQ(compact(param(on_slide, "reason")), R"({"kind":"noPreview"})");
}

// A table snapshot is bounded by its cells, as many as the largest grid that
// table_insert makes, and not by its rows or columns: a table read from a deck
// may have more than 75 of either.
TEST(TableSnapshots, AreBoundedByTheCellsOfTheLargestTableThatTableInsertMakes) {
  CoreDocument document = testing::slides_document(2);
  const std::string layout = document.deck->slides[1].layoutId;
  const std::string bound = "invalid-element: a table holds at most 5625 cells";
  struct Case {
    std::string op;
    size_t rows, columns;
    std::string refusal;  // empty: accepted
  };
  // The limit is 75 times 75, or 5625. So 80 by 4 passes with 320 cells despite its many rows,
  // while 76 by 75 is refused with 5700 and 1 by 5626 is one cell too many. For element_insert the
  // bound comes first: 2 by 76 is told to use table_insert, but 76 by 75 gets the message about
  // cells.
  const Case cases[] = {
      {"element_paste", 80, 4, ""},
      {"slide_paste", 80, 4, ""},
      {"element_paste", 1, 200, ""},
      {"element_paste", 75, 75, ""},
      {"slide_paste", 75, 75, ""},
      {"element_paste", 76, 75, bound},
      {"element_paste", 1, 5626, bound},
      {"element_paste", 600, 600, bound},
      {"slide_paste", 5626, 1, bound},
      {"element_insert", 2, 76, "invalid-element: a table is inserted by table_insert"},
      {"element_insert", 76, 75, bound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fill("{} {}x{}", c.op, c.rows, c.columns));
    const std::string table = table_snapshot(c.rows, c.columns);
    std::string params;
    // Each operation wants the table in another place: in a list of elements, as a single element,
    // or among the elements of a slide.
    if (c.op == "element_paste") params = fill(R"({"slideId":"slide3","elements":[{}]})", table);
    if (c.op == "element_insert") params = fill(R"({"slideId":"slide3","element":{}})", table);
    if (c.op == "slide_paste") params = fill(R"({"slides":[{}]})", slide_snapshot(layout, fill("[{}]", table)));
    const std::string before = deck_json(document);
    // deck_json hides the revision, so it is kept apart to show that a refusal does not move it
    // and that an accepted paste moves it by exactly one.
    const uint64_t rev = document.deck->rev;
    const std::string answer = run(document, c.op, params);
    if (!c.refusal.empty()) {
      EXPECT_EQ(answer, c.refusal);
      EXPECT_EQ(deck_json(document), before);
      EXPECT_EQ(document.deck->rev, rev);
      continue;
    }
    // Only the first 200 characters are printed on failure, as the answer for a large table is
    // long.
    ASSERT_EQ(answer.find("invalid"), std::string::npos) << answer.substr(0, 200);
    EXPECT_EQ(document.deck->rev, rev + 1);
    // Takes the table away again, so every case starts from the same deck content.
    run_value(document, "history_undo");
    EXPECT_EQ(deck_json(document), before);
  }
}

// ---- slide_paste --------------------------------------------------------------------------------

std::string slide_snapshot(std::string_view layout, std::string_view elements, std::string_view extra) {
  // As in the builders above, extra must begin with a comma when it is not empty. The id x is the
  // same in every snapshot, which is harmless because pasted slides are numbered anew.
  return fill(R"({"id":"x","layoutId":"{}","elements":{},"notes":"","hidden":false,"transition":{"kind":"fade","duration":700,"soundLoop":false,"advanceOnClick":true}{}})",
              layout, elements, extra);
}

TEST(SlidePaste, InsertsRenumberedSlidesAfterTheAnchor) {
  CoreDocument document = testing::slides_document(2);
  const std::string layout = document.deck->slides[1].layoutId;
  // Both shapes carry the id src-1 and the group g. One comment is pinned to src-1 and the other
  // to an element that the slide does not have.
  const std::string with_content = slide_snapshot(
      layout, fill("[{},{}]", pasted_shape_json(R"(,"groupId":"g")"), pasted_shape_json(R"(,"groupId":"g")")),
      R"(,"animations":[{"id":"a","elementId":"src-1","effect":"fly","trigger":"onClick","duration":500}],"comments":[{"id":"c","author":"a","created":"t","text":"x","elementId":"src-1","replies":[{"id":"r","author":"b","created":"t","text":"y"}]},{"id":"d","author":"a","created":"t","text":"z","elementId":"gone","replies":[]}])");
  const std::string before = deck_json(document);
  json::Value answer = run_value(document, "slide_paste", fill(R"({"after":"slide2","slides":[{},{}]})", with_content, with_content));
  // Both copies land between slide2 and slide3, in request order. The numbers fit one running
  // count over slides, animations, comments and replies: slide4, anim5, cm7 for the reply to the
  // first comment, and slide9 for the second copy.
  EXPECT_EQ(compact(param(answer, "slideIds")), R"(["slide2","slide4","slide9","slide3"])");
  const json::Array& slides = param(answer, "slides")->as_array();
  const json::Value& first = slides[0];
  EXPECT_EQ(compact(param(first, "id")), R"("slide4")");
  EXPECT_EQ(compact(param(param(first, "elements")->as_array()[1], "id")), R"("slide4-4")");
  EXPECT_EQ(compact(param(param(first, "elements")->as_array()[1], "groupId")), R"("slide4-g2")");
  EXPECT_EQ(compact(param(param(first, "animations")->as_array()[0], "id")), R"("anim5")");
  // Two shapes had the id src-1, and the comment follows to slide4-3, not to the second shape,
  // slide4-4.
  EXPECT_EQ(compact(param(param(first, "comments")->as_array()[0], "elementId")), R"("slide4-3")");
  EXPECT_EQ(compact(param(param(param(first, "comments")->as_array()[0], "replies")->as_array()[0], "id")), R"("cm7")");
  // A comment pinned to no element of the pasted slide stays on the slide, at the origin.
  const json::Value& unpinned = param(first, "comments")->as_array()[1];
  // The pin is left out altogether here, while an ungrouped element above reports its groupId as
  // null.
  EXPECT_EQ(param(unpinned, "elementId"), nullptr);
  EXPECT_EQ(compact(param(unpinned, "position")), R"({"x":0,"y":0})");
  // Both slides came from one request, so a single undo removes them.
  run_value(document, "history_undo");
  EXPECT_EQ(deck_json(document), before);
}

TEST(SlidePaste, ChecksEverySnapshotBeforeLayoutsAndMedia) {
  CoreDocument document = testing::slides_document(2);
  const std::string layout = document.deck->slides[1].layoutId;
  // An after of null is looked up like any other value and not found, while leaving it out is
  // allowed. The row with two slides has an unknown layout on the first and a bad element on the
  // second, and the element is reported, so all snapshots are checked before any layout is looked
  // up. The layouts row gives fill just one argument, so its second {} has to reach the parser as
  // an empty object.
  expect_refusals(
      document, "slide_paste",
      {
          {R"({"after":null,"slides":[]})", "slide-not-found: no slide null"},
          {R"({"slides":{}})", "invalid-params: slides must be a non-empty list"},
          {fill(R"({"slides":[{}],"layouts":{}})", slide_snapshot(layout)),
           "invalid-params: layouts must be a list of { id, name, layoutType? }"},
          {R"({"slides":[5]})", "invalid-params: a slide must be an object"},
          {R"({"slides":[{"layoutId":"x","elements":[],"notes":"","hidden":0,"transition":{}}]})",
           "invalid-params: a slide needs layoutId, elements, notes, hidden and transition"},
          {R"({"slides":[{"layoutId":"x","elements":[],"notes":"","hidden":false,"transition":{"spokes":4.0}}]})",
           "invalid-params: transition.spokes must be one of 1, 2, 3, 4, 8"},
          {fill(R"({"slides":[{},{}]})", slide_snapshot("nolayout"), slide_snapshot(layout, R"([{"kind":"text"}])")),
           "invalid-element: transform must be an object"},
          {fill(R"({"slides":[{}]})", slide_snapshot("nolayout")), "layout-not-found: no layout nolayout"},
          {fill(R"({"slides":[{}]})", slide_snapshot(layout, fill("[{}]", pasted_picture_json("zz")))),
           "media-not-found: the document holds no media of a package: zz"},
          {fill(R"({"slides":[{}]})", slide_snapshot(layout, "[]", R"(,"backgroundAlpha":40.5)")),
           "invalid-params: not a slide snapshot: invalid type: floating point `40.5`, expected i64"},
      });
}

TEST(SlidePaste, MatchesLayoutsByTypeNameAndPlaceholders) {
  CoreDocument document = testing::slides_document(2);
  const model::Layout& wanted = document.deck->layouts.back();
  // The id L does not exist in the deck, so the match has to come from the description. The spaces
  // around the name show that it is trimmed before it is compared.
  const std::string by_name = fill(R"({"id":"L","name":"  {}  ","layoutType":"cust"})", wanted.name);
  json::Value answer =
      run_value(document, "slide_paste", fill(R"({"slides":[{}],"layouts":[{}]})", slide_snapshot("L"), by_name));
  // The pasted slide must refer to the deck's own layout, not to the L it was sent with.
  EXPECT_EQ(compact(param(param(answer, "slides")->as_array()[0], "layoutId")), "\"" + wanted.id + "\"");
  // The same slide without a description of L leaves nothing to match by, so it is refused.
  EXPECT_EQ(run(document, "slide_paste", fill(R"({"slides":[{}],"layouts":[]})", slide_snapshot("L"))),
            "layout-not-found: no layout L");
}

}  // namespace
}  // namespace slides::document
