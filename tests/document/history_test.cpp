#include <gtest/gtest.h>

#include <functional>

#include "document/history.h"
#include "document/request.h"
#include "document/shared.h"
#include "document_fixture.h"

namespace slides::document {
namespace {

using testing::compact;
using testing::new_deck_document;
using testing::parse;
using testing::run;
using testing::run_value;

model::Element history_text_box(std::string id, std::string text) {
  model::TextElement element;
  element.id = std::move(id);
  element.text = text;
  element.runs.push_back(model::TextRun{.text = std::move(text)});
  return element;
}

model::Slide history_slide(std::string id, std::vector<model::Element> elements) {
  model::Slide slide;
  slide.id = std::move(id);
  slide.elements = std::move(elements);
  return slide;
}

// A deck of these slides, opened.
CoreDocument history_document(std::vector<model::Slide> slides) {
  model::Deck deck;
  deck.id = "deck1";
  deck.pageSize = {12192000, 6858000};
  deck.slides = std::move(slides);
  return open_document(std::move(deck), testing::test_catalogue);
}

// A deck of one slide "s1" with two text boxes "a" and "b".
CoreDocument two_box_document() {
  return history_document({history_slide("s1", {history_text_box("a", "hello"), history_text_box("b", "world")})});
}

void edit_text(CoreDocument& document, const std::string& author, const std::string& id, const std::string& text) {
  document.author = author;
  model::Slide edited = document.deck->slides[0];
  set_element_text(*model::find_element(edited.elements, id), text);
  commit_slide_edit(document, 0, std::move(edited));
}

// A splice step: `inserted` put at `start` in place of `removed`.
void splice(CoreDocument& document, const std::string& author, const std::string& id, uint64_t start,
            const std::string& removed, const std::string& inserted) {
  document.author = author;
  change::TextSplice s;
  s.start = start;
  s.slideId = "s1";
  s.elementId = id;
  s.removed = removed;
  s.inserted = inserted;
  commit_change(document, DeckChange{s});
}

std::string text_of(const CoreDocument& document, const std::string& id) {
  return *element_text(*model::find_element(document.deck->slides[0].elements, id));
}

TEST(UndoRedo, EachAuthorUndoesOnlyTheirOwnSteps) {
  CoreDocument document = two_box_document();
  edit_text(document, "A", "a", "HELLO");
  edit_text(document, "B", "b", "WORLD");
  // A's step is below B's: tested, and it owns only element "a", which is as A left it.
  document.author = "A";
  json::Value answer = run_value(document, "history_undo");
  EXPECT_EQ(compact(param(answer, "history")), R"({"mark":2,"redoDepth":1,"undoDepth":0})");
  EXPECT_EQ(compact(param(answer, "rev")), "3");
  EXPECT_EQ(text_of(document, "a"), "hello");
  EXPECT_EQ(text_of(document, "b"), "WORLD");
  EXPECT_EQ(run(document, "history_undo"), "nothing-to-undo: undo stack is empty");
  // Redo keeps the entry's rev and raises the revision again.
  json::Value redo = run_value(document, "history_redo");
  EXPECT_EQ(compact(param(redo, "rev")), "4");
  EXPECT_EQ(document.undo.back().rev, 1u);
  EXPECT_EQ(text_of(document, "a"), "HELLO");
  // A request without author undoes the newest step, whoever made it.
  document.author.reset();
  run_value(document, "history_undo");
  EXPECT_EQ(text_of(document, "a"), "hello");
  EXPECT_EQ(run(document, "history_state"), R"({"history":{"mark":2,"redoDepth":1,"undoDepth":1},"rev":5})");
}

TEST(UndoRedo, RefusesToOverwriteAnotherAuthorsWork) {
  CoreDocument document = new_deck_document();
  document.author = "A";
  run_value(document, "notes_set", R"({"slideId":"slide2","notes":"mine"})");
  document.author = "B";
  run_value(document, "notes_set", R"({"slideId":"slide2","notes":"theirs"})");
  document.author = "A";
  const std::string conflict =
      "undo-conflict: someone else has changed what this step changed: undoing it would overwrite their work";
  EXPECT_EQ(run(document, "history_undo"), conflict);
  EXPECT_EQ(document.deck->rev, 2u);
  EXPECT_EQ(document.deck->slides[0].notes, "theirs");
}

TEST(UndoRedo, BatchStepBelowAnotherAuthorsIsTestedOnWhatItEdited) {
  CoreDocument document = testing::slides_document(3);
  document.author = "A";
  run_value(document, "history_batch", R"({"steps":[
      {"op":"notes_set","params":{"slideId":"slide3","notes":"a3"}},
      {"op":"notes_set","params":{"slideId":"slide4","notes":"a4"}}]})");
  document.author = "B";
  run_value(document, "notes_set", R"({"slideId":"slide2","notes":"b2"})");
  run_value(document, "notes_set", R"({"slideId":"slide4","notes":"b4"})");
  document.author = "A";
  EXPECT_EQ(run(document, "history_undo"),
            "undo-conflict: someone else has changed what this step changed: undoing it would overwrite their work");
  document.author = "B";
  run_value(document, "history_undo");
  // B's edit of another slide stays below: A's step owns only slides 3 and 4.
  document.author = "A";
  run_value(document, "history_undo");
  std::vector<std::string> notes;
  for (const model::Slide& slide : document.deck->slides) notes.push_back(slide.notes);
  EXPECT_EQ(notes, (std::vector<std::string>{"b2", "", ""}));
}

TEST(UndoRedo, NewestStepIsTestedAgainstEditsThatLeftNoNewerEntry) {
  // A edits element "a" (rev 1); B replaces "a" wholesale below A's step by undoing an
  // older step of B's. A's step is the newest, yet undoing it would throw B's undo away.
  CoreDocument document = two_box_document();
  edit_text(document, "B", "a", "bee");
  edit_text(document, "A", "b", "ay");
  // A text merge (typing that extends an older entry) changes "b" with no newer entry.
  set_element_text(*model::find_element(document.deck->slides[0].elements, "b"), "ay!");
  document.author = "A";
  EXPECT_EQ(run(document, "history_undo"),
            "undo-conflict: someone else has changed what this step changed: undoing it would overwrite their work");
  EXPECT_EQ(text_of(document, "b"), "ay!");
}

std::vector<std::string> element_order(const CoreDocument& document) {
  std::vector<std::string> ids;
  for (const model::Element& element : document.deck->slides[0].elements) ids.push_back(model::element_id(element));
  return ids;
}

// Commits one edit of the slide's element list as the author's step.
void edit_elements(CoreDocument& document, const std::string& author,
                   const std::function<void(std::vector<model::Element>&)>& edit) {
  document.author = author;
  model::Slide edited = document.deck->slides[0];
  edit(edited.elements);
  commit_slide_edit(document, 0, std::move(edited));
}

TEST(UndoRedo, ElementOrderSurvivesAnOlderStepUndoneByAnotherAuthor) {
  // A's older step moves B's elements; B then undoes and redoes its newest step.
  using Elements = std::vector<model::Element>;
  const auto insert_at = [](size_t at, std::string id) {
    return [at, id](Elements& elements) {
      elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(at), history_text_box(id, id));
    };
  };
  const auto retext = [](std::string id) {
    return [id](Elements& elements) { set_element_text(*model::find_element(elements, id), id + "!"); };
  };
  const auto remove = [](std::string id) {
    return [id](Elements& elements) {
      std::erase_if(elements, [&](const model::Element& e) { return model::element_id(e) == id; });
    };
  };
  struct Case {
    std::string name;
    std::function<void(Elements&)> older;   // A's step
    std::function<void(Elements&)> newest;  // B's step
    std::vector<std::string> undone;        // the order once B's step is undone (empty: not checked)
  };
  const Case cases[] = {
      {"A adds in front, B edits in place", insert_at(0, "x"), retext("b"), {"a", "b", "c", "d"}},
      {"A adds in front, B adds between", insert_at(0, "x"), insert_at(3, "y"), {"a", "b", "c", "d"}},
      {"A removes in front, B edits in place", remove("a"), retext("c"), {"a", "b", "c", "d"}},
      // A removed element comes back at the index it was removed from.
      {"A removes in front, B removes between", remove("a"), remove("c"), {}},
  };
  for (const Case& c : cases) {
    CoreDocument document = two_box_document();
    document.deck->slides[0].elements.push_back(history_text_box("c", "c"));
    document.deck->slides[0].elements.push_back(history_text_box("d", "d"));
    edit_elements(document, "A", c.older);
    edit_elements(document, "B", c.newest);
    document.author = "A";
    ASSERT_TRUE(undo_redo(document, true).ok()) << c.name;
    const std::vector<model::Element> shown = document.deck->slides[0].elements;
    document.author = "B";
    ASSERT_TRUE(undo_redo(document, true).ok()) << c.name;
    if (!c.undone.empty()) {
      EXPECT_EQ(element_order(document), c.undone) << c.name;
    }
    ASSERT_TRUE(undo_redo(document, false).ok()) << c.name;
    EXPECT_TRUE(document.deck->slides[0].elements == shown) << c.name;
    // And once more: the step keeps where its elements went.
    ASSERT_TRUE(undo_redo(document, true).ok()) << c.name;
    ASSERT_TRUE(undo_redo(document, false).ok()) << c.name;
    EXPECT_TRUE(document.deck->slides[0].elements == shown) << c.name;
  }
}

TEST(UndoRedo, TextSpliceStepIsTestedEvenWhenNewest) {
  CoreDocument document = two_box_document();
  splice(document, "A", "a", 5, "", "!!");
  document.deck->slides[0].elements[0] = history_text_box("a", "hello??");
  document.author = "A";
  EXPECT_EQ(run(document, "history_undo").substr(0, 13), "undo-conflict");
  document.deck->slides[0].elements[0] = history_text_box("a", "hello!!");
  run_value(document, "history_undo");
  EXPECT_EQ(text_of(document, "a"), "hello");
}

TEST(TextSpliceOffsets, MoveWithLaterEditsOfTheSameElement) {
  // A step at offset 10 whose inserted text "abc" is 3 units long.
  struct Case {
    std::string after;  // the element's text after a later edit of "0123456789abcdefghijklmnop"
    uint64_t offset;
  };
  const std::string base = "0123456789defghijklmnop";
  const Case cases[] = {
      {"01XXX23456789abcdefghijklmnop", 13},  // three units typed before the step
      {"0123456789YYabcdefghijklmnop", 12},   // insertion right at the offset
      {"0123456789abcYYdefghijklmnop", 10},   // insertion right after the step's text
      {"0123456789abcdefghijZZZZklmnop", 10},  // far after
      {"0123456789aZbcdefghijklmnop", 9223372036854775807ULL},  // inside the step's text
  };
  for (const Case& c : cases) {
    CoreDocument document = two_box_document();
    document.deck->slides[0].elements[0] = history_text_box("a", base);
    splice(document, "A", "a", 10, "", "abc");
    // B's later edit of the same element is recorded, undone outside a request,
    // then redone through one, so the request sees exactly that edit.
    model::Slide edited = document.deck->slides[0];
    set_element_text(*model::find_element(edited.elements, "a"), c.after);
    document.author = "B";
    commit_change(document, DeckChange{change::ReplaceSlide{0, std::make_shared<const model::Slide>(document.deck->slides[0]),
                                                            std::make_shared<const model::Slide>(edited)}});
    ASSERT_TRUE(undo_redo(document, true).ok());
    run_value(document, "history_redo");
    const auto& step = std::get<change::TextSplice>(document.undo.front().change.kind);
    EXPECT_EQ(step.start, c.offset) << c.after;
  }
}

TEST(TextSpliceOffsets, SplicesNestedInABatchMoveToo) {
  CoreDocument document = two_box_document();
  document.author = "A";
  change::TextSplice s;
  s.start = 5;
  s.slideId = "s1";
  s.elementId = "a";
  s.inserted = "!";
  change::Batch batch;
  batch.changes.push_back(DeckChange{s});
  commit_change(document, DeckChange{batch});
  EXPECT_EQ(text_of(document, "a"), "hello!");
  // B types in front of A's text; A's nested splice must follow.
  model::Slide edited = document.deck->slides[0];
  set_element_text(*model::find_element(edited.elements, "a"), "oh hello!");
  document.author = "B";
  change::ReplaceSlide replace{0, std::make_shared<const model::Slide>(document.deck->slides[0]),
                               std::make_shared<const model::Slide>(edited)};
  commit_change(document, DeckChange{replace});
  // Undone outside a request, redone through one, so the request sees B's edit.
  ASSERT_TRUE(undo_redo(document, true).ok());
  run_value(document, "history_redo");
  document.author = "A";
  // The batch is below B's step, so its nested splice is tested where it now lies.
  run_value(document, "history_undo");
  EXPECT_EQ(text_of(document, "a"), "oh hello");
}

// Requests made between a splice and its undo, by another author: what the
// splice's step must follow of them, whatever else they do first (leave the
// text alone, are refused, are previewed, come in a batch, touch another
// slide). The program keeps the spliced texts from one request to the next.
TEST(TextSpliceOffsets, FollowTheRequestsBetweenASpliceAndItsUndo) {
  struct Between {
    std::string_view name;
    std::vector<std::pair<std::string_view, std::string_view>> requests;  // op, params; refusals allowed
    std::string_view undone;  // the text of "a" once A's splice is undone
  };
  const std::string a_to_oh = R"({"slideId":"s1","elementId":"a","text":"oh hello!"})";
  const std::string a_to_oh_batch = R"({"steps":[{"op":"element_update","params":)" + a_to_oh + "}]}";
  const Between cases[] = {
      {"nothing", {}, "hello"},
      {"another slide", {{"element_update", R"({"slideId":"s2","elementId":"c","text":"other"})"}}, "hello"},
      {"the same text", {{"element_update", a_to_oh}}, "oh hello"},
      {"the same text twice",
       {{"element_update", a_to_oh}, {"element_update", R"({"slideId":"s1","elementId":"a","text":"oh, oh hello!"})"}},
       "oh, oh hello"},
      {"a refusal first",
       {{"element_update", R"({"slideId":"s1","elementId":"a","text":7})"}, {"element_update", a_to_oh}},
       "oh hello"},
      {"a preview first",
       {{"element_update", R"({"slideId":"s1","elementId":"a","text":"no no no hello!","preview":true})"},
        {"element_update", a_to_oh}},
       "oh hello"},
      {"a batch", {{"history_batch", a_to_oh_batch}}, "oh hello"},
      {"a splice of its own", {{"text_splice", R"({"slideId":"s1","elementId":"a","at":0,"remove":0,"insert":"oh "})"}},
       "oh hello"},
      {"another slide, then the text",
       {{"element_update", R"({"slideId":"s2","elementId":"c","text":"other"})"}, {"element_update", a_to_oh}},
       "oh hello"},
  };
  for (const Between& c : cases) {
    CoreDocument document = history_document(
        {history_slide("s1", {history_text_box("a", "hello")}), history_slide("s2", {history_text_box("c", "see")})});
    document.author = "A";
    run_value(document, "text_splice", R"({"slideId":"s1","elementId":"a","at":5,"remove":0,"insert":"!"})");
    document.author = "B";
    for (const auto& [op, params] : c.requests) (void)apply_request(document, op, parse(params));
    document.author = "A";
    run_value(document, "history_undo");
    EXPECT_EQ(text_of(document, "a"), c.undone) << c.name;
    // And the splice comes back where it was taken from.
    run_value(document, "history_redo");
    EXPECT_EQ(text_of(document, "a"), std::string(c.undone) + "!") << c.name;
  }
}

TEST(HistoryBatch, RunsStepsAsOneAtomicStep) {
  CoreDocument document = new_deck_document();
  json::Value answer = run_value(document, "history_batch", R"({"steps":[
      {"op":"slide_add"},
      {"op":"notes_set","params":{"slideId":{"$ref":"0.slide.id"},"notes":"n"}}]})");
  EXPECT_EQ(compact(param(answer, "rev")), "1");
  EXPECT_EQ(compact(param(answer, "history")), R"({"mark":1,"redoDepth":0,"undoDepth":1})");
  EXPECT_EQ(compact(param(param(answer, "answers")->as_array()[1], "notes")), R"("n")");
  EXPECT_EQ(document.deck->slides[1].notes, "n");
  ASSERT_EQ(document.undo.size(), 1u);
  run_value(document, "history_undo");
  EXPECT_EQ(document_slide_ids(document), std::vector<std::string>{"slide2"});
  EXPECT_EQ(document.deck->rev, 2u);
}

TEST(HistoryBatch, TypingInABatchJoinsNoStepFromBeforeIt) {
  // A's typing goes on inside a batch: the batch stays one step of its own,
  // which one undo takes back whole, and its report names what it changed.
  for (const bool with_other_step : {false, true}) {
    CoreDocument document = two_box_document();
    document.author = "A";
    run_value(document, "text_splice", R"({"slideId":"s1","elementId":"a","at":5,"remove":0,"insert":"!"})");
    const std::string typed = R"({"op":"text_splice","params":{"slideId":"s1","elementId":"a","at":6,"remove":0,"insert":"?"}})";
    const std::string other = R"(,{"op":"element_update","params":{"slideId":"s1","elementId":"b","text":"B"}})";
    json::Value answer =
        run_value(document, "history_batch", R"({"steps":[)" + typed + (with_other_step ? other : "") + "]}");
    EXPECT_EQ(text_of(document, "a"), "hello!?");
    EXPECT_EQ(compact(param(answer, "history")), R"({"mark":2,"redoDepth":0,"undoDepth":2})") << with_other_step;
    const json::Value* changed = param(answer, "changed");
    ASSERT_NE(changed, nullptr) << with_other_step;
    EXPECT_NE(compact(changed).find(R"("slideId":"s1")"), std::string::npos) << compact(changed);
    run_value(document, "history_undo");
    EXPECT_EQ(text_of(document, "a"), "hello!") << with_other_step;
    EXPECT_EQ(text_of(document, "b"), "world") << with_other_step;
    run_value(document, "history_undo");
    EXPECT_EQ(text_of(document, "a"), "hello") << with_other_step;
  }
}

TEST(HistoryBatch, RefusalsNameTheStepAndRestoreEverything) {
  CoreDocument document = new_deck_document();
  run_value(document, "notes_set", R"({"slideId":"slide2","notes":"keep"})");
  const uint64_t next_id = document.next_id;
  struct Case {
    std::string_view params, expected;
  };
  const Case cases[] = {
      {R"({"steps":[]})", "invalid-params: steps must be a non-empty array of { op, params }"},
      {R"({"steps":{}})", "invalid-params: steps must be a non-empty array of { op, params }"},
      {R"({"steps":[{"op":"slide_add"},{"op":"history_undo"}]})",
       "invalid-params: step 1: history_undo cannot go into a batch @1"},
      {R"({"steps":[{"params":{}}]})", "invalid-params: step 0: undefined cannot go into a batch @0"},
      {R"({"steps":[{"op":"slide_add"},{"op":"notes_set","params":{"slideId":{"$ref":"1"}}}]})",
       "invalid-params: step 1: $ref 1 names a step that has not run before this one @1"},
      {R"({"steps":[{"op":"slide_add"},{"op":"notes_set","params":{"slideId":{"$ref":"0.nope"}}}]})",
       "invalid-params: step 1: $ref 0.nope is empty in the answer of step 0 @1"},
      {R"({"steps":[{"op":"slide_add"},{"op":"slide_add"},{"op":"notes_set","params":{"slideId":"x","notes":""}}]})",
       "slide-not-found: no slide x @2"},
      {R"({"check":1,"preview":"x","steps":[]})", "invalid-params: check must be a boolean"},
      {R"({"preview":"x","steps":[]})", "invalid-params: preview must be a boolean"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(document, "history_batch", c.params), c.expected) << c.params;
    EXPECT_EQ(document.deck->rev, 1u);
    EXPECT_EQ(document.undo.size(), 1u);
    EXPECT_EQ(document_slide_ids(document), std::vector<std::string>{"slide2"});
    EXPECT_EQ(document.next_id, next_id);
  }
}

TEST(HistoryBatch, ReferencesAreResolvedOnlyWhenTheyAreExactlyOneRef) {
  std::vector<json::Value> answers{parse(R"({"elementId":"e7","list":[1,{"x":2}]})")};
  struct Case {
    std::string_view value, expected;
  };
  const Case cases[] = {
      {R"({"id":{"$ref":"0.elementId"}})", R"({"id":"e7"})"},
      {R"([{"$ref":"+0.list.1.x"}])", "[2]"},
      {R"({"$ref":"0"})", R"({"elementId":"e7","list":[1,{"x":2}]})"},
      {R"({"$ref":"0","x":1})", R"({"$ref":"0","x":1})"},
      {R"({"$ref":5})", R"({"$ref":5})"},
  };
  for (const Case& c : cases) {
    auto resolved = resolve_step_refs(parse(c.value), answers);
    ASSERT_TRUE(resolved.ok()) << c.value;
    EXPECT_EQ(json::to_compact(resolved.value()), c.expected);
  }
  EXPECT_EQ(resolve_step_refs(parse(R"({"$ref":"0.list.9"})"), answers).error(),
            "$ref 0.list.9 is empty in the answer of step 0");
  EXPECT_EQ(resolve_step_refs(parse(R"({"$ref":"-0"})"), answers).error(),
            "$ref -0 names a step that has not run before this one");
}

TEST(HistoryBatch, PreviewAndQuality) {
  CoreDocument document = new_deck_document();
  json::Value preview = run_value(document, "history_batch",
                                  R"({"preview":true,"check":true,"steps":[{"op":"slide_add"}]})");
  EXPECT_EQ(compact(param(preview, "preview")), "true");
  EXPECT_EQ(compact(param(preview, "rev")), "0");
  EXPECT_TRUE(preview.as_object().contains("proposed"));
  EXPECT_FALSE(preview.as_object().contains("changed"));
  EXPECT_EQ(compact(param(preview, "quality")), "[]");
  EXPECT_EQ(document_slide_ids(document), std::vector<std::string>{"slide2"});
  EXPECT_EQ(run(document, "history_state"), R"({"history":{"mark":0,"redoDepth":0,"undoDepth":0},"rev":0})");

  // A batch that changes nothing: unchanged revision, no "changed", empty quality.
  json::Value notes = run_value(document, "history_batch", R"({"check":true,"steps":[{"op":"slide_add"}]})");
  EXPECT_EQ(compact(param(notes, "quality")), "[]");
  EXPECT_EQ(compact(param(notes, "rev")), "1");
}

TEST(QualityReport, EdgesAndContrast) {
  json::Value slide = parse(R"({"id":"s1","elements":[
      {"id":"left","kind":"text","transform":{"x":-1,"y":0,"width":10,"height":10}},
      {"id":"touch","kind":"text","transform":{"x":90,"y":0,"width":10,"height":100}},
      {"id":"noh","kind":"text","transform":{"x":-5,"y":0,"width":10}},
      {"id":"pale","kind":"shape","fill":"#FFFFFF","runs":[{"text":"  ","color":"#FFFFFF"},
          {"text":"Hi","color":"#FFFF00"},{"text":"Yo","color":"#FFFFFE"}]},
      {"id":"dark","kind":"shape","fill":"#FFFFFF","runs":[{"text":"Hi","color":"#000000"}]},
      {"id":"slot","kind":"shape","fill":"accent1","runs":[{"text":"Hi","color":"#FFFFFF"}]},
      {"id":"short","kind":"shape","fill":"#FFF","runs":[{"text":"Hi","color":"#FFFFFF"}]}]})");
  auto report = quality_report({slide}, 100, 100);
  EXPECT_EQ(report, (std::vector<std::string>{"left on s1 goes past the slide edge",
                                              "pale on s1 has low text contrast against its fill"}));
}

TEST(ChangedParts, ReportsWhatChanged) {
  struct Case {
    std::string_view before, after, expected;
  };
  const Case cases[] = {
      {R"({"rev":1,"title":"a","slides":[]})", R"({"rev":2,"title":"a","slides":[]})", "none"},
      {R"({"rev":1,"title":"a"})", R"({"rev":2,"title":"b"})", R"({"deck":{"title":"b"},"from":1})"},
      {R"({"rev":1,"x":1})", R"({"rev":2})", R"({"from":1,"unset":["x"]})"},
      {R"({"slides":[{"id":"a"},{"id":"b"}]})", R"({"slides":[{"id":"a"}]})", R"({"from":null,"removed":["b"]})"},
      {R"({"slides":[{"id":"a"},{"id":"b"}]})", R"({"slides":[{"id":"b"},{"id":"a"}]})",
       R"({"from":null,"order":["b","a"]})"},
      {R"({"slides":[{"id":"a","elements":[{"id":"e","f":1},{"id":"g"}]}]})",
       R"({"slides":[{"id":"a","elements":[{"id":"e","f":2},{"id":"g"}]}]})",
       R"({"elements":[{"put":[{"f":2,"id":"e"}],"removed":[],"slideId":"a"}],"from":null})"},
      {R"({"slides":[{"id":"a","elements":[{"id":"e"},{"id":"g"}]}]})",
       R"({"slides":[{"id":"a","elements":[{"id":"g"},{"id":"h"}]}]})",
       R"({"elements":[{"order":["g","h"],"put":[{"id":"h"}],"removed":["e"],"slideId":"a"}],"from":null})"},
      {R"({"slides":[{"id":"a","bg":1,"elements":[{"id":"e"}]}]})",
       R"({"slides":[{"id":"a","bg":2,"elements":[]}]})",
       R"({"from":null,"slides":[{"bg":2,"elements":[],"id":"a"}]})"},
      {R"({"slideRevisions":{"a":1}})", R"({"slideRevisions":{"a":2,"b":1}})",
       R"({"from":null,"revisions":{"a":2,"b":1}})"},
      // Slides inserted or removed in one place, and the same with an id listed twice.
      {R"({"slides":[{"id":"a"},{"id":"b"},{"id":"c"}]})", R"({"slides":[{"id":"a"},{"id":"x"},{"id":"b"},{"id":"c"}]})",
       R"({"from":null,"order":["a","x","b","c"],"slides":[{"id":"x"}]})"},
      {R"({"slides":[{"id":"a"},{"id":"b"},{"id":"c"}]})", R"({"slides":[{"id":"a"},{"id":"c"}]})",
       R"({"from":null,"removed":["b"]})"},
      {R"({"slides":[{"id":"a"},{"id":"b"},{"id":"c"}]})", R"({"slides":[{"id":"a"},{"id":"b"},{"id":"b"},{"id":"c"}]})",
       R"({"from":null,"order":["a","b","b","c"]})"},
      {R"({"slides":[{"id":"a"},{"id":"b"},{"id":"b"},{"id":"c"}]})", R"({"slides":[{"id":"a"},{"id":"b"},{"id":"c"}]})",
       R"({"from":null,"order":["a","b","c"]})"},
  };
  for (const Case& c : cases) {
    auto changed = changed_parts_reply(parse(c.before), parse(c.after));
    EXPECT_EQ(changed ? json::to_compact(json::Value(*changed)) : std::string("none"), c.expected) << c.after;
  }
}

// A deck value lists the revision above zero of each slide it holds, by id,
// whatever else the revisions remember.
TEST(SlideRevisions, ListedForTheDecksSlidesAboveZero) {
  struct Case {
    std::vector<std::pair<std::string, uint64_t>> revisions;
    std::vector<std::string> slides;
    std::string_view expected;
  };
  const Case cases[] = {
      {{{"s1", 0}, {"s2", 0}}, {"s1", "s2"}, "{}"},
      {{{"s1", 0}, {"s2", 3}, {"s3", 0}}, {"s3", "s2", "s1"}, R"({"s2":3})"},
      // A slide gone from the deck, and one the revisions do not know.
      {{{"s1", 2}, {"s9", 5}}, {"s1", "s4"}, R"({"s1":2})"},
      {{{"s9", 5}}, {"s1"}, "{}"},
      // Ids that begin alike, every one above zero, out of id order in the deck.
      {{{"s1", 1}, {"s10", 2}, {"s1x", 3}, {"s2", 4}}, {"s2", "s1x", "s10", "s1"},
       R"({"s1":1,"s10":2,"s1x":3,"s2":4})"},
      {{{"s10", 2}, {"s1x", 3}}, {"s1", "s100", "s1x"}, R"({"s1x":3})"},
      // An id the deck holds twice is listed once.
      {{{"s1", 1}, {"s2", 1}}, {"s2", "s1", "s2"}, R"({"s1":1,"s2":1})"},
  };
  for (const Case& c : cases) {
    RevisionState state;
    for (const auto& [id, revision] : c.revisions) state.slideRevisions[id] = revision;
    model::Deck deck;
    for (const std::string& id : c.slides) deck.slides.emplace_back().id = id;
    json::Value value = json::Object{};
    add_slide_revisions(state, deck, value);
    EXPECT_EQ(compact(param(value, "slideRevisions")), c.expected) << c.expected;
  }
}

TEST(SlideRevisions, RiseWithWhatASlideShows) {
  CoreDocument document = new_deck_document();
  run_value(document, "slide_add");
  // A slide's own content change raises it alone; notes do not count.
  run_value(document, "history_batch", R"({"steps":[{"op":"notes_set","params":{"slideId":"slide3","notes":"x"}}]})");
  EXPECT_EQ(compact(param(*param(run_value(document, "deck_snapshot"), "deck"), "slideRevisions")), "{}");
  // A page size change raises every slide.
  document.deck->pageSize.width = 100;
  json::Value answer = run_value(document, "notes_set", R"({"slideId":"slide2","notes":"y"})");
  EXPECT_EQ(compact(param(*param(answer, "changed"), "revisions")), R"({"slide2":1,"slide3":1})");
}

TEST(HistoryMemory, UnchangedSlidesAreSharedNotCopied) {
  CoreDocument document = new_deck_document();
  for (int i = 0; i < 20; ++i) run_value(document, "slide_add");
  // A notes change keeps the two texts, no copy of the slide.
  run_value(document, "notes_set", R"({"slideId":"slide5","notes":"n"})");
  const auto* notes = std::get_if<change::SetNotes>(&document.undo.back().change.kind);
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->slideId, "slide5");
  EXPECT_EQ(notes->before, "");
  EXPECT_EQ(notes->after, "n");
  // A wider slide change holds the one slide it replaced, nothing of the other twenty.
  model::Slide edited = document.deck->slides[4];
  edited.hidden = true;
  edited.notes = "m";
  commit_slide_edit(document, 4, std::move(edited));
  const auto& step = document.undo.back().change.kind;
  ASSERT_TRUE(std::holds_alternative<change::ReplaceSlide>(step));
  // A copy of the document shares every recorded slide with the original.
  CoreDocument copy = clone_document(document);
  const auto& a = std::get<change::ReplaceSlide>(document.undo.back().change.kind);
  const auto& b = std::get<change::ReplaceSlide>(copy.undo.back().change.kind);
  EXPECT_EQ(a.before.get(), b.before.get());
  EXPECT_EQ(a.after.get(), b.after.get());
}

TEST(HistoryMemory, NotesStepsUndoAndRedoAndYieldToOtherAuthors) {
  CoreDocument document = new_deck_document();
  run_value(document, "slide_add");
  document.author = "ann";
  run_value(document, "notes_set", R"({"slideId":"slide3","notes":"ann's"})");
  document.author = "bob";
  run_value(document, "notes_set", R"({"slideId":"slide2","notes":"bob's"})");
  // Ann's step is below Bob's, on another slide: it still undoes and redoes alone.
  document.author = "ann";
  EXPECT_EQ(run(document, "history_undo").substr(0, 10), R"({"changed")");
  EXPECT_EQ(document.deck->slides[1].notes, "");
  EXPECT_EQ(document.deck->slides[0].notes, "bob's");
  EXPECT_EQ(run(document, "history_redo").substr(0, 10), R"({"changed")");
  EXPECT_EQ(document.deck->slides[1].notes, "ann's");
  // Bob rewrites Ann's notes: her step would now overwrite his text.
  document.author = "bob";
  run_value(document, "notes_set", R"({"slideId":"slide3","notes":"bob's too"})");
  document.author = "ann";
  EXPECT_EQ(run(document, "history_undo").substr(0, 13), "undo-conflict");
  EXPECT_EQ(document.deck->slides[1].notes, "bob's too");
}

}  // namespace
}  // namespace slides::document
