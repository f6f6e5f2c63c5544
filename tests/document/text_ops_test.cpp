// The text operations run as whole requests: text_splice, text_format,
// field_insert and paragraph_format.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "base/utf16.h"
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

// The three operations named here get both flags set. Other names, text_splice among them, fall
// through to the fixture's catalogue, so a new operation tested in this file needs an entry in one
// of the two.
std::optional<OperationFlags> text_catalogue(std::string_view name) {
  if (name == "text_format" || name == "paragraph_format" || name == "field_insert") return OperationFlags{true, true};
  return testing::test_catalogue(name);
}

// A run that is not bold leaves the field unset instead of setting it to false. The expected JSON
// relies on this: a plain run prints as {"text":"cd"} with no bold key.
model::TextRun text_run_of(std::string text, bool bold = false) {
  model::TextRun r;
  r.text = std::move(text);
  if (bold) r.bold = true;
  return r;
}

// The size of 18 set here is the base that later cases count from: "grow" on a run without a size
// of its own gives 20, and formatting to 18 must still be written into the run.
model::Element text_element(std::string id, std::string text, std::vector<model::TextRun> runs = {}) {
  model::TextElement e;
  e.id = std::move(id);
  e.text = std::move(text);
  e.runs = std::move(runs);
  e.style.fontSize = 18;
  return e;
}

// Runs stay empty, so a test that needs formatted shape text sets them afterwards. The preset
// decides whether text is accepted: "line" and "straightConnector1" are refused as stroke-only,
// "rect" is not.
model::Element shape(std::string id, std::string preset, std::string text) {
  model::ShapeElement e;
  e.id = std::move(id);
  e.preset = std::move(preset);
  e.text = std::move(text);
  return e;
}

// Slides "s1", "s2" and "s3"; "s3" holds one element of every kind.
CoreDocument text_document() {
  model::Deck deck;
  deck.id = "deck1";
  deck.pageSize = {12192000, 6858000};
  // The order matters twice: element_at reads slides[2], and a slide number field put on "s3"
  // shows "3" because that slide stands third.
  for (const char* id : {"s1", "s2", "s3"}) {
    model::Slide slide;
    slide.id = id;
    deck.slides.push_back(slide);
  }
  // The reference is taken only after the last slide is pushed, since a growing vector may move
  // its slides and leave an earlier reference dangling.
  auto& elements = deck.slides[2].elements;
  // This text is 11 UTF-16 units long, the number the out-of-range messages quote. Changing it
  // means changing those expectations, as it does for the 4 units of "Page" below.
  elements.push_back(text_element("t", "Hello world"));
  elements.push_back(shape("sh", "rect", "Page"));
  elements.push_back(shape("ln", "line", ""));
  elements.push_back(shape("cx", "straightConnector1", ""));
  model::PictureElement picture;
  picture.id = "pic";
  elements.push_back(picture);
  model::TableElement table;
  table.id = "tab";
  elements.push_back(table);
  model::InkElement ink;
  ink.id = "ink";
  elements.push_back(ink);
  model::OpaqueElement opaque;
  opaque.id = "op";
  elements.push_back(opaque);
  return open_document(std::move(deck), text_catalogue);
}

// Tests assign through this reference to put an element in place without running an operation, so
// rev stays 0 and the undo stack stays empty. The id must be one that the third slide holds,
// because the result is dereferenced unchecked.
model::Element& element_at(CoreDocument& document, std::string_view id) {
  return *model::find_element(document.deck->slides[2].elements, id);
}

// Only for elements that carry text, since the result of element_text is dereferenced directly.
// The string is returned by value and so outlives later edits.
std::string text_of(CoreDocument& document, std::string_view id) { return *element_text(element_at(document, id)); }

// An element that is not a text element is read as a shape, and std::get throws for other kinds.
// An element without runs gives "[]".
std::string runs_of(CoreDocument& document, std::string_view id) {
  const model::Element& e = element_at(document, id);
  const auto& runs = std::holds_alternative<model::TextElement>(e) ? std::get<model::TextElement>(e).runs
                                                                    : std::get<model::ShapeElement>(e).runs;
  return json::to_compact(model::to_json(runs));
}

// The last argument is a list of JSON members without the outer braces, such as
// "at":5,"insert":"x". The answer is the result as JSON or a refusal of the form "code: message".
// Nothing is asserted here, so a caller that drops the answer has to check the document instead.
std::string splice(CoreDocument& document, std::string_view element, std::string_view rest) {
  return run(document, "text_splice", fill(R"({"slideId":"s3","elementId":"{}",{}})", element, rest));
}

uint64_t rev_of(const CoreDocument& document) { return document.deck->rev; }

// ---- text_splice --------------------------------------------------------------

TEST(TextSplice, RefusesInTheOrderOfItsChecks) {
  struct Case {
    std::string_view params;
    std::string_view expected;
  };
  // Many rows break more than one rule, and the expected text shows which check comes first: an
  // unknown element with "at" -1 is reported as the missing element. A removal of
  // 18446744073709551615 from 5 is the overflow case: added in 64 bits the end would wrap round to
  // 4, which lies inside the 11 units, so a plain sum would let it through.
  const Case cases[] = {
      {R"({"elementId":"t","at":0,"insert":"x"})", "slide-not-found: no slide undefined"},
      {R"({"slideId":"s9","elementId":"nope","at":0})", "slide-not-found: no slide s9"},
      {R"({"slideId":"s3","elementId":"nope","at":-1})", "element-not-found: no element nope"},
      {R"({"slideId":"s3","elementId":5})", "element-not-found: no element 5"},
      {R"({"slideId":"s3","elementId":"tab","at":"x"})", "text-not-applicable: a table keeps its text in cells"},
      {R"({"slideId":"s3","elementId":"pic","at":0})", "text-not-applicable: this element has no text"},
      {R"({"slideId":"s3","elementId":"ink","at":0})", "text-not-applicable: this element has no text"},
      {R"({"slideId":"s3","elementId":"op","at":0})", "text-not-applicable: this element has no text"},
      {R"({"slideId":"s3","elementId":"t"})", "invalid-params: at and remove are non-negative integers"},
      {R"({"slideId":"s3","elementId":"t","at":1.0,"insert":"x"})", "invalid-params: at and remove are non-negative integers"},
      {R"({"slideId":"s3","elementId":"t","at":-1,"insert":"x"})", "invalid-params: at and remove are non-negative integers"},
      {R"({"slideId":"s3","elementId":"t","at":0,"remove":null,"insert":"x"})",
       "invalid-params: at and remove are non-negative integers"},
      {R"({"slideId":"s3","elementId":"t","at":0,"insert":null})", "invalid-params: insert must be a string"},
      {R"({"slideId":"s3","elementId":"t","at":0,"insert":"","fresh":7})", "invalid-params: the splice changes nothing"},
      {R"({"slideId":"s3","elementId":"t","at":0})", "invalid-params: the splice changes nothing"},
      {R"({"slideId":"s3","elementId":"t","at":0,"insert":"x","fresh":"yes"})", "invalid-params: fresh must be a boolean"},
      {R"({"slideId":"s3","elementId":"t","at":12,"insert":"x"})",
       "invalid-params: the splice at 12 removing 0 is outside the text or splits a character"},
      {R"({"slideId":"s3","elementId":"t","at":5,"remove":18446744073709551615})",
       "invalid-params: the splice at 5 removing 18446744073709551615 is outside the text or splits a character"},
  };
  // One document serves all the cases, because a refusal must leave nothing behind. The checks
  // after the loop would catch a case that committed something on its way to the refusal.
  CoreDocument document = text_document();
  for (const Case& c : cases) {
    EXPECT_EQ(run(document, "text_splice", c.params), c.expected) << c.params;
  }
  EXPECT_EQ(rev_of(document), 0u);
  EXPECT_TRUE(document.undo.empty());
}

TEST(TextSplice, CountsUtf16UnitsAndNeverSplitsASurrogatePair) {
  // "a😀b": a at 0, the pair at 1 and 2, b at 3.
  struct Case {
    uint64_t at;
    uint64_t remove;
    std::string_view insert;
    std::string_view expected;  // the new text, or the refusal
  };
  // The text is 1 + 2 + 1 = 4 units long, so 4 is a valid place to insert but not to remove from.
  // Both ends of the removed range are tested: 2 starts inside the pair, and 1 removing 1 ends at
  // 2, inside it as well.
  const Case cases[] = {
      {1, 2, "", "ab"},
      {3, 0, "!", "a😀!b"},
      {1, 0, "é", "aé😀b"},
      {0, 4, "xyz", "xyz"},
      {4, 0, "😃", "a😀b😃"},
      {2, 0, "x", "invalid-params: the splice at 2 removing 0 is outside the text or splits a character"},
      {2, 1, "", "invalid-params: the splice at 2 removing 1 is outside the text or splits a character"},
      {1, 1, "", "invalid-params: the splice at 1 removing 1 is outside the text or splits a character"},
      {4, 1, "", "invalid-params: the splice at 4 removing 1 is outside the text or splits a character"},
  };
  for (const Case& c : cases) {
    CoreDocument document = text_document();
    // The shape is set anew for each case, so the positions of one row do not depend on the edit
    // of the row before.
    element_at(document, "sh") = shape("sh", "rect", "a😀b");
    std::string answer =
        splice(document, "sh", fill(R"("at":{},"remove":{},"insert":"{}")", c.at, c.remove, c.insert));
    // The answer itself picks the branch, and a wrong outcome still fails in either one: an
    // unexpected refusal is compared with the new text, and an unexpected success has its text
    // compared with the refusal message.
    if (answer.find("invalid-params") == 0) {
      EXPECT_EQ(answer, c.expected);
      EXPECT_EQ(text_of(document, "sh"), "a😀b");
    } else {
      EXPECT_EQ(text_of(document, "sh"), c.expected) << c.at << " " << c.remove;
    }
  }
}

TEST(TextSplice, AnswersTheElementAndTheSplice) {
  CoreDocument document = text_document();
  // The request leaves out "remove", yet the answer states it as 0: the splice comes back with its
  // defaults filled in, so a reader of the answer need not know them.
  json::Value answer = run_value(document, "text_splice", R"({"slideId":"s3","elementId":"t","at":5,"insert":","})");
  EXPECT_EQ(compact(param(answer, "splice")), R"({"at":5,"insert":",","remove":0})");
  EXPECT_EQ(compact(param(answer, "rev")), "1");
  EXPECT_EQ(compact(param(*param(answer, "element"), "text")), R"("Hello, world")");
  // A null "fresh" counts as not given, whereas a null "remove" or "insert" is refused. The
  // missing "insert" comes back as an empty string.
  answer = run_value(document, "text_splice", R"({"slideId":"s3","elementId":"t","at":0,"remove":1,"fresh":null})");
  EXPECT_EQ(compact(param(answer, "splice")), R"({"at":0,"insert":"","remove":1})");
}

TEST(TextSplice, CarriesRunsOverTheEdit) {
  struct Case {
    std::string_view name;
    std::vector<model::TextRun> runs;  // over "abcd"
    std::string_view params;
    std::string_view text;
    std::string_view runs_after;
  };
  // Inserted text takes the run that ends at its position, or the first run at position 0. Text
  // alone cannot settle the third row: "c" put in at 2 or at 3 both give "abccd", and only the
  // bold "abc" shows that the splice's own position was used. In the fourth row "ab" and "cd" are
  // matched at both ends, so just "X" is new and takes the bold before it.
  const Case cases[] = {
      {"typing at the start takes the first run's format",
       {text_run_of("ab", true), text_run_of("cd")},
       R"("at":0,"insert":"x")",
       "xabcd",
       R"([{"bold":true,"text":"xab"},{"text":"cd"}])"},
      {"typing at a boundary takes the format before it",
       {text_run_of("ab", true), text_run_of("cd")},
       R"("at":2,"insert":"x")",
       "abxcd",
       R"([{"bold":true,"text":"abx"},{"text":"cd"}])"},
      {"a letter typed before a like one is typed where the splice puts it",
       {text_run_of("ab", true), text_run_of("cd")},
       R"("at":2,"insert":"c")",
       "abccd",
       R"([{"bold":true,"text":"abc"},{"text":"cd"}])"},
      {"what a splice puts back of what it takes out stays as it stands",
       {text_run_of("ab", true), text_run_of("cd")},
       R"("at":0,"remove":4,"insert":"abXcd")",
       "abXcd",
       R"([{"bold":true,"text":"abX"},{"text":"cd"}])"},
      {"typing at the end takes the last run",
       {text_run_of("ab"), text_run_of("cd", true)},
       R"("at":4,"insert":"e")",
       "abcde",
       R"([{"text":"ab"},{"bold":true,"text":"cde"}])"},
      {"removing a whole run leaves the runs plain, so none are kept",
       {text_run_of("ab", true), text_run_of("cd")},
       R"("at":0,"remove":2)",
       "cd",
       "[]"},
      {"an element without runs stays without runs", {}, R"("at":1,"insert":"x")", "axbcd", "[]"},
  };
  for (const Case& c : cases) {
    CoreDocument document = text_document();
    // The runs must join up to exactly "abcd", the text given here, because the positions in the
    // rows are counted over it.
    element_at(document, "t") = text_element("t", "abcd", c.runs);
    splice(document, "t", c.params);
    EXPECT_EQ(text_of(document, "t"), c.text) << c.name;
    EXPECT_EQ(runs_of(document, "t"), c.runs_after) << c.name;
  }
}

TEST(TextSplice, CarriesParagraphFormatsAndHoistsTheAlignment) {
  CoreDocument document = text_document();
  model::TextElement element = std::get<model::TextElement>(text_element("t", "ab\ncd"));
  // One entry for each line of "ab\ncd", so index 1 describes "cd". Removing 3 units takes "ab"
  // and the line feed, and the entry for "cd" has to move down to index 0 with it.
  element.paragraphs.resize(2);
  element.paragraphs[1].level = 2;
  element.paragraphs[1].align = model::ParagraphAlign::Right;
  element_at(document, "t") = element;
  // Removing the first paragraph with its line feed makes the second one first:
  // its alignment moves onto the element.
  splice(document, "t", R"("at":0,"remove":3)");
  const auto& now = std::get<model::TextElement>(element_at(document, "t"));
  EXPECT_EQ(now.text, "cd");
  EXPECT_EQ(now.align, model::ParagraphAlign::Right);
  // This has to stop the test on failure, because the next lines index the first entry.
  ASSERT_EQ(now.paragraphs.size(), 1u);
  EXPECT_EQ(now.paragraphs[0].level, 2);
  // The alignment is moved, not copied: the first paragraph's alignment lives on the element, and
  // its own field is left unset. The level has no such place on the element and stays with the
  // paragraph.
  EXPECT_FALSE(now.paragraphs[0].align.has_value());
}

TEST(TextSplice, TypingIsFoldedIntoOneUndoStep) {
  CoreDocument document = text_document();
  element_at(document, "sh") = shape("sh", "rect", "abc");
  // The first letter goes in at 3 and ends at 4, which is where the second splice starts. That
  // contact is what lets the second one join the step.
  splice(document, "sh", R"("at":3,"insert":"d")");
  splice(document, "sh", R"("at":4,"insert":"e")");
  ASSERT_EQ(document.undo.size(), 1u);
  EXPECT_EQ(std::get<change::TextSplice>(document.undo[0].change.kind).inserted, "de");
  // The joined step keeps revision 1, made by its first splice, while the document has moved on to
  // 2. Folding saves undo steps, not revisions.
  EXPECT_EQ(document.undo[0].rev, 1u);
  EXPECT_EQ(rev_of(document), 2u);
  run_value(document, "history_undo");
  EXPECT_EQ(text_of(document, "sh"), "abc");
  run_value(document, "history_redo");
  EXPECT_EQ(text_of(document, "sh"), "abcde");

  // "fresh" starts a new step.
  document = text_document();
  element_at(document, "sh") = shape("sh", "rect", "abc");
  splice(document, "sh", R"("at":3,"insert":"d")");
  // The position is the one that would have joined the step, so the second step on the stack can
  // only come from "fresh".
  splice(document, "sh", R"("at":4,"insert":"e","fresh":true)");
  EXPECT_EQ(document.undo.size(), 2u);

  // Deleting back over what was typed shortens the step, and empties it at last.
  document = text_document();
  element_at(document, "sh") = shape("sh", "rect", "abc");
  splice(document, "sh", R"("at":3,"insert":"de")");
  // The text is "abcde" and the step covers 3 to 5. Removing the unit at 4 takes back the typed
  // "e", so the step shrinks to "d" instead of a new one being pushed.
  splice(document, "sh", R"("at":4,"remove":1)");
  ASSERT_EQ(document.undo.size(), 1u);
  EXPECT_EQ(std::get<change::TextSplice>(document.undo[0].change.kind).inserted, "d");
  splice(document, "sh", R"("at":3,"remove":1)");
  // With its last letter gone the step has no effect left and leaves the stack, so undo does not
  // stop at an empty step. The revision still counts all three splices.
  EXPECT_TRUE(document.undo.empty());
  EXPECT_EQ(rev_of(document), 3u);
  EXPECT_EQ(text_of(document, "sh"), "abc");

  // Deleting before the step's start, or typing elsewhere, makes a new step.
  document = text_document();
  element_at(document, "sh") = shape("sh", "rect", "abc");
  splice(document, "sh", R"("at":3,"insert":"d")");
  // The text is "abcd" and the step starts at 3. Removing 2 units from 2 takes the typed "d" but
  // also "c", which was there before the step, so the removal cannot be folded in.
  splice(document, "sh", R"("at":2,"remove":2)");
  splice(document, "sh", R"("at":0,"insert":"z")");
  EXPECT_EQ(document.undo.size(), 3u);
}

TEST(TextSplice, ContinuesTheAuthorsOwnStepAcrossOtherAuthors) {
  CoreDocument document = text_document();
  element_at(document, "sh") = shape("sh", "rect", "0123456789");
  document.author = "A";
  splice(document, "sh", R"("at":2,"insert":"a")");
  document.author = "B";
  // After A's letter the text is "01a23456789", so position 8 lies between "6" and "7". It is
  // behind A's place, which is why B's step has to shift when A types again.
  splice(document, "sh", R"("at":8,"insert":"b")");
  document.author = "A";
  // A's first letter ended at 3, so this continues A's step although B's lies above it on the
  // stack. B's start moves from 8 to 9 to stay on its own letter.
  splice(document, "sh", R"("at":3,"insert":"a")");
  ASSERT_EQ(document.undo.size(), 2u);
  const auto& a = std::get<change::TextSplice>(document.undo[0].change.kind);
  const auto& b = std::get<change::TextSplice>(document.undo[1].change.kind);
  EXPECT_EQ(a.inserted, "aa");
  EXPECT_FALSE(a.hasCopies);  // B changed the element in between
  EXPECT_EQ(b.inserted, "b");
  EXPECT_TRUE(b.hasCopies);
  EXPECT_EQ(b.start, 9u);  // moved by A's second letter
  EXPECT_EQ(text_of(document, "sh"), "01aa23456b789");
  // The author is A at this point, and the undo takes out both of A's letters although B's step is
  // the newer one. B's "b" stays in the text.
  run_value(document, "history_undo");
  EXPECT_EQ(text_of(document, "sh"), "0123456b789");
}

// ---- text_format --------------------------------------------------------------

std::string format(CoreDocument& document, std::string_view element, std::string_view rest) {
  // Works like the splice helper: the last argument holds the "format" and "range" members without
  // outer braces, and the caller gets the answer or the refusal as text.
  return run(document, "text_format", fill(R"({"slideId":"s3","elementId":"{}",{}})", element, rest));
}

// Random edits of two texts (typing that joins its step, fresh splices,
// deletions, run formats, paragraph formats and whole-element updates between
// them); then everything is undone and redone. At every depth of the history
// the slides are exactly what they were when the edits left that depth, also
// in a copy of the document, which shares the kept states with the original.
TEST(TextSplice, UndoAndRedoGiveBackEveryStateExactly) {
  CoreDocument document = text_document();
  // The seed is fixed so that a failing sequence can be run again and debugged.
  std::mt19937 random(2024);
  // Zero is handled apart because a remainder by zero is undefined. Otherwise the result lies in 0
  // to n - 1.
  auto pick = [&random](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
  // Only the slides are compared. The revision sits on the deck outside them, so it does not take
  // part in the comparison.
  auto slides = [](const CoreDocument& d) { return json::to_compact(model::to_json(d.deck->slides)); };
  // A successful answer is a JSON object and starts with a brace, while a refusal starts with its
  // code.
  auto done = [](const std::string& answer) { return !answer.empty() && answer.front() == '{'; };
  // The slides last seen at each depth of the undo stack.
  std::vector<std::string> at_depth{slides(document)};
  // The pieces mix lengths, a line feed that splits a paragraph, and a letter that takes two bytes
  // in UTF-8 but one UTF-16 unit. None needs a surrogate pair, so any position picked below is a
  // valid one.
  const std::string kPieces[] = {"a", "bc", "\n", "\u00e9", "xyz"};
  std::map<std::string, uint64_t> typing_end;  // where typing would continue, per element
  for (int n = 0; n < 400; ++n) {
    const std::string id = pick(2) == 0 ? "t" : "sh";
    const uint64_t length = utf16::length(text_of(document, id));
    // Half of the draws type, and half of those try to go on where typing left off. 6 and 7
    // delete, 8 and 9 format a range, and 10 aligns paragraphs on "t". The rest, including
    // deletions and formats drawn for an empty text, falls through to element_update.
    const size_t kind = pick(12);
    std::string answer;
    if (kind < 6) {
      uint64_t at = pick(length + 1);
      if (kind < 3 && typing_end.count(id) != 0 && typing_end[id] <= length) at = typing_end[id];
      const std::string& piece = kPieces[pick(5)];
      // The piece is turned into JSON first, which escapes the line feed and adds the quotes. That
      // is why the template has none around "insert".
      answer = splice(document, id, fill(R"("at":{},"insert":{})", at, json::to_compact(json::Value(piece))));
      typing_end[id] = at + utf16::length(piece);
    } else if (kind < 8 && length > 0) {
      const uint64_t at = pick(length);
      // The count runs from 1 to what is left: with length 5 and at 3 it is 1 or 2. "fresh" is
      // needed because a deletion that joined a typing step could empty it, and the stack would
      // get shorter, which the bookkeeping below does not allow.
      answer = splice(document, id, fill(R"("at":{},"remove":{},"fresh":true)", at, 1 + pick(length - at)));
      typing_end.erase(id);
    } else if (kind < 10 && length > 0) {
      const uint64_t start = pick(length);
      // The end lies between start + 1 and the length, so the range is never empty. The chosen
      // bold may already be there, in which case nothing is committed and the depth stays the
      // same.
      answer = format(document, id, fill(R"("range":{"start":{},"end":{}},"format":{"bold":{}})", start,
                                         start + 1 + pick(length - start), pick(2) == 0 ? "true" : "false"));
    } else if (kind == 10 && id == "t") {
      // Limited to "t" because paragraph_format refuses shapes, and a refusal would fail the
      // assertion after the branches.
      answer = run(document, "paragraph_format",
                   fill(R"({"slideId":"s3","elementId":"t","align":"{}"})", pick(2) == 0 ? "center" : "right"));
    } else {
      answer = run(document, "element_update",
                   fill(R"({"slideId":"s3","elementId":"{}","fill":"#00000{}"})", id, pick(10)));
    }
    ASSERT_TRUE(done(answer)) << answer;
    const size_t depth = document.undo.size();
    // Before the edit at_depth holds one state more than the stack has steps, so this allows the
    // depth to stay or to grow but not to fall.
    ASSERT_GE(depth + 1, at_depth.size()) << "a step went away: " << answer;
    at_depth.resize(depth + 1);
    // An edit that joined the top step leaves the depth as it was and overwrites the state there.
    // What is kept is the last state at each depth, the one that undo and redo must come back to.
    at_depth[depth] = slides(document);
  }
  auto walk = [&](CoreDocument& d) {
    while (!d.undo.empty()) {
      // The assertion also ends the loop: a refused undo would leave the stack as it is, and the
      // loop would not finish. It returns from the lambda only, not from the test.
      ASSERT_TRUE(done(run(d, "history_undo")));
      ASSERT_EQ(slides(d), at_depth[d.undo.size()]) << "after undo to depth " << d.undo.size();
    }
    while (!d.redo.empty()) {
      ASSERT_TRUE(done(run(d, "history_redo")));
      ASSERT_EQ(slides(d), at_depth[d.undo.size()]) << "after redo to depth " << d.undo.size();
    }
  };
  CoreDocument copy = clone_document(document);
  // The copy goes down and up first, then the original, then the copy again. If walking one
  // changed a state that both share, a later walk would find slides that differ from the recorded
  // ones.
  walk(copy);
  walk(document);
  walk(copy);
}

TEST(TextFormat, RefusesInTheOrderOfItsChecks) {
  struct Case {
    std::string_view element;
    std::string_view rest;
    std::string_view expected;
  };
  // The "format" of 7 is itself invalid, so the first rows show that the element is judged before
  // it. After that come the format's shape, its size and the range's shape: size 0.5 is reported
  // although the range is 7. Here the refusals name the kind of element, unlike those of
  // text_splice.
  const Case cases[] = {
      {"zz", R"("format":7)", "element-not-found: no element zz"},
      {"pic", R"("format":7)", "text-not-applicable: picture has no text"},
      {"tab", R"("format":7)", "text-not-applicable: a table keeps its text in cells"},
      {"ink", R"("format":7)", "text-not-applicable: ink has no text"},
      {"op", R"("format":7)", "text-not-applicable: opaque has no text"},
      {"ln", R"("format":7)", "text-not-applicable: line is stroke-only"},
      {"t", R"("format":7,"range":{"start":2,"end":1})", "invalid-params: format must be an object"},
      {"t", R"("format":{"size":0.5},"range":7)", "font-size-out-of-range: format.size 0.5 is outside 1..4000"},
      {"t", R"("format":{"bold":true},"range":{"start":2,"end":1})",
       "invalid-params: range is two whole positions, start not after end"},
      {"t", R"("format":{"bold":true},"range":{"start":0,"end":12})",
       "index-out-of-range: range end 12 is past the text length 11"},
      {"t", R"("format":{"link":{"kind":"slide","slideId":"s7"}})", "slide-not-found: no slide s7"},
  };
  CoreDocument document = text_document();
  for (const Case& c : cases) EXPECT_EQ(format(document, c.element, c.rest), c.expected) << c.rest;
  EXPECT_EQ(rev_of(document), 0u);
}

TEST(TextFormat, FormatsARangeAndCommitsOnlyARealChange) {
  CoreDocument document = text_document();
  // The range covers "Hello", units 0 to 5 with the end left out. The rest becomes a plain run of
  // its own, which is kept because its neighbour is bold.
  format(document, "t", R"("format":{"bold":true},"range":{"start":0,"end":5})");
  EXPECT_EQ(runs_of(document, "t"), R"([{"bold":true,"text":"Hello"},{"text":" world"}])");
  EXPECT_EQ(rev_of(document), 1u);
  // Bold again on what is bold already: nothing is committed.
  json::Value answer = run_value(document, "text_format",
                                 R"({"slideId":"s3","elementId":"t","format":{"bold":true},"range":{"start":1,"end":3}})");
  EXPECT_EQ(compact(param(answer, "rev")), "1");
  EXPECT_EQ(document.undo.size(), 1u);
  // A link to a slide that exists is set; a case change rewrites the letters.
  format(document, "t", R"("format":{"link":{"kind":"slide","slideId":"s1"},"case":"upper"},"range":{"start":6,"end":11})");
  EXPECT_EQ(text_of(document, "t"), "Hello WORLD");
  // The bold ends at 5 and the link starts at 6, so the space between them ends up as a plain run
  // alone.
  EXPECT_EQ(runs_of(document, "t"),
            R"([{"bold":true,"text":"Hello"},{"text":" "},{"link":{"kind":"slide","slideId":"s1"},"text":"WORLD"}])");
  // The link and the case change were one request and go back as one step: the letters return
  // here, and the runs checked at the end show " world" without a link.
  run_value(document, "history_undo");
  EXPECT_EQ(text_of(document, "t"), "Hello world");
  // Grow starts from the element's own text size.
  format(document, "t", R"("format":{"size":"grow"},"range":{"start":0,"end":1})");
  // The run states no size, so grow counts from the element's 18 and gives 20. Only "H" gets it,
  // which splits the bold run in two.
  EXPECT_EQ(runs_of(document, "t"), R"([{"bold":true,"size":20.0,"text":"H"},{"bold":true,"text":"ello"},{"text":" world"}])");
}

// text_format gives fields the look as it gives any run: a text of fields
// alone keeps its style, and its fields state the look given to them.
TEST(TextFormat, FieldsTakeTheLookInTheirRuns) {
  struct Case {
    std::string name;
    std::string text;
    std::vector<model::TextRun> runs;
    std::string format;
    std::string runs_after;
    bool placeholder = false;
  };
  model::TextRun number = text_run_of("3");
  number.field = "slidenum";
  model::TextRun page = text_run_of("Page");
  // Copied after the field is set, so it is a slide number field as well and differs only in its
  // size.
  model::TextRun big_number = number;
  big_number.size = 60;
  // Several rows format the whole text, where the size could have gone onto the element's style
  // instead; the runs must state it all the same. The last row asks for 18, which the style has
  // already, and still expects the size in the run and one commit.
  const Case cases[] = {
      {"one field", "3", {number}, R"("format":{"size":24})", R"([{"field":"slidenum","size":24.0,"text":"3"}])"},
      {"a grown field", "3", {number}, R"("format":{"size":"grow"})", R"([{"field":"slidenum","size":20.0,"text":"3"}])"},
      {"a field stating a size of its own", "3", {big_number}, R"("format":{"font":"Georgia"})",
       R"([{"field":"slidenum","font":"Georgia","size":60.0,"text":"3"}])"},
      {"two fields", "33", {number, number}, R"("format":{"size":24})",
       R"([{"field":"slidenum","size":24.0,"text":"3"},{"field":"slidenum","size":24.0,"text":"3"}])"},
      {"one of two fields", "33", {number, number}, R"("format":{"size":24},"range":{"start":0,"end":1})",
       R"([{"field":"slidenum","size":24.0,"text":"3"},{"field":"slidenum","text":"3"}])"},
      {"a field beside plain text", "3Page", {number, page}, R"("format":{"size":24})",
       R"([{"field":"slidenum","size":24.0,"text":"3"},{"size":24.0,"text":"Page"}])"},
      {"a placeholder", "3", {number}, R"("format":{"size":24})", R"([{"field":"slidenum","size":24.0,"text":"3"}])",
       true},
      {"the style's own size", "3", {number}, R"("format":{"size":18})", R"([{"field":"slidenum","size":18.0,"text":"3"}])"},
  };
  for (const Case& c : cases) {
    CoreDocument document = text_document();
    element_at(document, "t") = text_element("t", c.text, c.runs);
    if (c.placeholder) std::get<model::TextElement>(element_at(document, "t")).placeholder = model::PlaceholderKind::Title;
    // Copied by value before the request. A reference would follow the element and make the
    // comparison below always true.
    const model::TextStyle style = std::get<model::TextElement>(element_at(document, "t")).style;
    format(document, "t", c.format);
    const auto& element = std::get<model::TextElement>(element_at(document, "t"));
    EXPECT_EQ(element.style, style) << c.name;
    EXPECT_EQ(runs_of(document, "t"), c.runs_after) << c.name;
    EXPECT_EQ(element.text, c.text) << c.name;
    EXPECT_EQ(rev_of(document), 1u) << c.name;
  }
}

// ---- field_insert -------------------------------------------------------------

TEST(FieldInsert, PutsTheSlideNumberIntoTheText) {
  CoreDocument document = text_document();
  element_at(document, "sh") = shape("sh", "rect", "Page");
  std::get<model::ShapeElement>(element_at(document, "sh")).runs = {text_run_of("Page", true)};
  // The field's text is "3" because the slide is the third in the deck. At position 0 there is no
  // run before it, so it takes the bold of the run that follows.
  run_value(document, "field_insert", R"({"slideId":"s3","elementId":"sh","field":"slidenum","at":0})");
  EXPECT_EQ(text_of(document, "sh"), "3Page");
  EXPECT_EQ(runs_of(document, "sh"), R"([{"bold":true,"field":"slidenum","text":"3"},{"bold":true,"text":"Page"}])");
  EXPECT_EQ(rev_of(document), 1u);

  // Without runs: plain runs beside the field run stay apart from it.
  document = text_document();
  run_value(document, "field_insert", R"({"slideId":"s3","elementId":"sh","field":"slidenum","at":2})");
  // Plain text alone keeps no runs, but here "Pa" and "ge" must be written out, since the runs
  // together have to cover the whole text around the field.
  EXPECT_EQ(runs_of(document, "sh"), R"([{"text":"Pa"},{"field":"slidenum","text":"3"},{"text":"ge"}])");
  // The field counts as the single unit it shows, so "Pa3ge" is 5 long and position 5 is its end.
  run_value(document, "field_insert", R"({"slideId":"s3","elementId":"sh","field":"slidenum","at":5})");
  EXPECT_EQ(text_of(document, "sh"), "Pa3ge3");
}

// A field takes the look of the text it is put into, as typing there would,
// and the text's style stays as it was: an empty text box or placeholder gives
// it the look it keeps for typing, a field beside plain text the look of the
// run before it, else of the run after.
TEST(FieldInsert, AFieldTakesTheLookOfItsPlaceAndTheStyleStays) {
  struct Case {
    std::string name;
    std::string text;
    std::vector<model::TextRun> runs;
    std::string runs_after;
    bool placeholder = false;
  };
  // A run with empty text holds the look for an element that has no letters yet. It is the only
  // run of such an element, and the inserted field takes its place.
  model::TextRun typed;  // the look typing into the empty text takes
  typed.size = 44;
  typed.font = "Serif";
  typed.color = "#4472C4";
  typed.colorTheme = model::ThemeColorRef{"accent1", {}, std::nullopt};
  // Copied once the other properties are set, so it differs from the first look in bold alone.
  model::TextRun bold_typed = typed;
  bold_typed.bold = true;
  model::TextRun big = text_run_of("Page");
  big.size = 44;
  const std::string typed_field =
      R"([{"color":"#4472C4","colorTheme":{"slot":"accent1"},"field":"slidenum","font":"Serif","size":44.0,"text":"3"}])";
  // In the row with "Page" the field goes in at 0 with no run before it, so its size of 44 comes
  // from the run after. An empty text without runs has no look to give, and the field states none.
  const Case cases[] = {
      {"an empty text keeping a look", "", {typed}, typed_field},
      {"a bold look", "", {bold_typed},
       R"([{"bold":true,"color":"#4472C4","colorTheme":{"slot":"accent1"},"field":"slidenum","font":"Serif","size":44.0,"text":"3"}])"},
      {"an empty text without runs", "", {}, R"([{"field":"slidenum","text":"3"}])"},
      {"a field beside plain text", "Page", {big},
       R"([{"field":"slidenum","size":44.0,"text":"3"},{"size":44.0,"text":"Page"}])"},
      {"a placeholder", "", {typed}, typed_field, true},
  };
  for (const Case& c : cases) {
    CoreDocument document = text_document();
    element_at(document, "t") = text_element("t", c.text, c.runs);
    if (c.placeholder) std::get<model::TextElement>(element_at(document, "t")).placeholder = model::PlaceholderKind::Title;
    const model::TextStyle style = std::get<model::TextElement>(element_at(document, "t")).style;
    run_value(document, "field_insert", R"({"slideId":"s3","elementId":"t","field":"slidenum","at":0})");
    const auto& element = std::get<model::TextElement>(element_at(document, "t"));
    EXPECT_EQ(element.style, style) << c.name;
    EXPECT_EQ(runs_of(document, "t"), c.runs_after) << c.name;
    EXPECT_EQ(element.text, "3" + c.text) << c.name;
  }
}

TEST(FieldInsert, RefusesInTheOrderOfItsChecks) {
  struct Case {
    std::string_view rest;
    std::string_view expected;
  };
  // The kind of element is judged first, so an unknown field on a picture is reported as the
  // picture. A position of 5 in "Page" is whole but past the end and gets a code of its own, while
  // a missing, negative or fractional one shares a single message.
  const Case cases[] = {
      {R"("elementId":"pic","field":"x")", "text-not-applicable: picture takes no field"},
      {R"("elementId":"tab","field":"x")", "text-not-applicable: table takes no field"},
      {R"("elementId":"ink","field":"x")", "text-not-applicable: ink takes no field"},
      {R"("elementId":"op","field":"x")", "text-not-applicable: opaque takes no field"},
      {R"("elementId":"cx","field":"x","at":"x")", "text-not-applicable: straightConnector1 is stroke-only"},
      {R"("elementId":"sh","field":"date","at":0)", "invalid-params: field must be one of slidenum"},
      {R"("elementId":"sh","field":5,"at":0)", "invalid-params: field must be one of slidenum"},
      {R"("elementId":"sh","field":"slidenum","at":5)", "index-out-of-range: at 5 is past the text length 4"},
      {R"("elementId":"sh","field":"slidenum","at":2.5)", "invalid-params: at must be a whole position between characters"},
      {R"("elementId":"sh","field":"slidenum","at":-1)", "invalid-params: at must be a whole position between characters"},
      {R"("elementId":"sh","field":"slidenum")", "invalid-params: at must be a whole position between characters"},
  };
  CoreDocument document = text_document();
  for (const Case& c : cases) {
    EXPECT_EQ(run(document, "field_insert", fill(R"({"slideId":"s3",{}})", c.rest)), c.expected) << c.rest;
  }
  // The character takes two units, so position 1 is within the length but between the halves of a
  // pair. It is refused with the same message as a fraction.
  element_at(document, "sh") = shape("sh", "rect", "😀");
  EXPECT_EQ(run(document, "field_insert", R"({"slideId":"s3","elementId":"sh","field":"slidenum","at":1})"),
            "invalid-params: at must be a whole position between characters");
  EXPECT_EQ(rev_of(document), 0u);
}

// ---- paragraph_format ---------------------------------------------------------

std::string paragraphs(CoreDocument& document, std::string_view rest) {
  // Unlike the splice and format helpers, the template has no comma before the last argument, so
  // each caller's text starts with one, as in ,"align":"right".
  return run(document, "paragraph_format", fill(R"({"slideId":"s3","elementId":"t"{}})", rest));
}

std::string paragraph_state(CoreDocument& document) {
  // Collects the three places that an alignment or anchor request can touch, so one comparison
  // shows both what was written and what was cleared. A paragraph without settings prints as {}.
  const auto& e = std::get<model::TextElement>(element_at(document, "t"));
  json::Object out;
  out.insert_or_assign("align", model::to_json(e.align));
  out.insert_or_assign("anchor", model::to_json(e.anchor));
  out.insert_or_assign("paragraphs", model::to_json(e.paragraphs));
  return json::to_compact(json::Value(std::move(out)));
}

TEST(ParagraphFormat, RefusesInTheOrderOfItsChecks) {
  struct Case {
    std::string_view params;
    std::string_view expected;
  };
  // The rows fix the order align, anchor, level: "middle" is reported before the bad anchor, and
  // level 9 before the bad bullet. The range's bounds come after a valid level. A level of 1.0 is
  // refused although it equals a whole number, and a spacing of 0.125 because it needs
  // thousandths.
  const Case cases[] = {
      {R"({"slideId":"s3","elementId":"sh","align":"x"})",
       "paragraph-not-modelled: the model carries no alignment of shape text yet"},
      {R"({"slideId":"s3","elementId":"tab"})", "text-not-applicable: a table keeps its text in cells"},
      {R"({"slideId":"s3","elementId":"pic"})", "text-not-applicable: picture has no text"},
      {R"({"slideId":"s3","elementId":"t","range":{"start":0,"end":1}})", "invalid-params: names no paragraph property"},
      {R"({"slideId":"s3","elementId":"t","align":"middle","anchor":"left"})",
       "invalid-params: align must be one of left, center, right, justify or null"},
      {R"({"slideId":"s3","elementId":"t","anchor":"left","level":9})",
       "invalid-params: anchor must be one of top, middle, bottom or null"},
      {R"({"slideId":"s3","elementId":"t","level":9,"bullet":3})",
       "invalid-params: level must be a whole number from 0 to 8, promote or demote"},
      {R"({"slideId":"s3","elementId":"t","level":1.0})",
       "invalid-params: level must be a whole number from 0 to 8, promote or demote"},
      {R"({"slideId":"s3","elementId":"t","bullet":{"kind":"number","scheme":"arabicPeriod","startAt":0}})",
       "invalid-params: bullet.startAt must be a whole number from 1 to 32767"},
      {R"({"slideId":"s3","elementId":"t","spaceAfter":0.125})",
       "invalid-params: spaceAfter must be a multiple of single spacing from 0 up to 132 or {points} from 0 up to 1584, in hundredths, or null"},
      {R"({"slideId":"s3","elementId":"t","level":1,"range":{"start":0,"end":20}})",
       "index-out-of-range: range end 20 is past the text length 11"},
  };
  CoreDocument document = text_document();
  for (const Case& c : cases) EXPECT_EQ(run(document, "paragraph_format", c.params), c.expected) << c.params;
  EXPECT_EQ(rev_of(document), 0u);
}

TEST(ParagraphFormat, KeepsElementAndParagraphAlignmentsConsistent) {
  struct Case {
    std::string_view name;
    std::string_view rest;
    std::string_view state;
  };
  // In "a\nb" the second paragraph starts at 2, so the range 2 to 3 covers just "b". An empty
  // range still names the paragraph it stands in: 0 to 0 is the first and 3 to 3 the second.
  // Demoting a paragraph without a level gives 1. A list whose entries no longer say anything is
  // emptied.
  const Case cases[] = {
      {"align without a range goes onto the element and clears the paragraphs", R"(,"align":"right")",
       R"({"align":"right","anchor":"top","paragraphs":[]})"},
      {"align on the second paragraph only", R"(,"align":"center","range":{"start":2,"end":3})",
       R"({"align":"left","anchor":"top","paragraphs":[{},{"align":"center"}]})"},
      {"align on the first paragraph moves onto the element", R"(,"align":"justify","range":{"start":0,"end":0})",
       R"({"align":"justify","anchor":"top","paragraphs":[{},{"align":"center"}]})"},
      {"null align on an element that is no placeholder is left, null anchor top",
       R"(,"align":null,"anchor":null)", R"({"align":"left","anchor":"top","paragraphs":[]})"},
      {"levels by range and demote", R"(,"level":"demote","range":{"start":3,"end":3})",
       R"({"align":"left","anchor":"top","paragraphs":[{},{"align":"center","level":1}]})"},
      {"spacings and bullets on every paragraph",
       R"(,"lineSpacing":1.5,"spaceBefore":{"points":18},"bullet":{"kind":"char","char":"•"},"anchor":"bottom")",
       R"({"align":"left","anchor":"bottom","paragraphs":[{"bullet":{"char":"•","kind":"char"},"lineSpacing":1.5,"spaceBefore":{"points":18.0}},{"align":"center","bullet":{"char":"•","kind":"char"},"lineSpacing":1.5,"spaceBefore":{"points":18.0}}]})"},
  };
  for (const Case& c : cases) {
    CoreDocument document = text_document();
    model::TextElement element = std::get<model::TextElement>(text_element("t", "a\nb"));
    element.paragraphs.resize(2);
    // The second paragraph starts out centred against the element's left, so each row shows
    // whether its request keeps or clears an alignment that differs.
    element.paragraphs[1].align = model::ParagraphAlign::Center;
    element_at(document, "t") = element;
    // Only success is checked here; the state below shows the effect. The second row asks for the
    // alignment that is already there, and it must be answered as a success too.
    EXPECT_EQ(paragraphs(document, c.rest).substr(0, 1), "{") << c.name;
    EXPECT_EQ(paragraph_state(document), c.state) << c.name;
  }
}

TEST(ParagraphFormat, NullAlignWritesTheInheritedValue) {
  CoreDocument document = text_document();
  model::Layout layout;
  layout.id = "L1";
  layout.masterId = "M1";
  model::Placeholder body;
  body.kind = model::PlaceholderKind::Body;
  body.idx = 1;
  body.anchor = model::TextAnchor::Middle;
  // The layout gets its own copy of the placeholder, so the changes made to it below reach only
  // the master's. The layout states no alignment, and its anchor differs from the master's.
  layout.placeholders.push_back(body);
  model::Master master;
  master.id = "M1";
  body.align = model::ParagraphAlign::Center;
  body.anchor = model::TextAnchor::Bottom;
  master.placeholders.push_back(body);
  document.deck->layouts.push_back(layout);
  document.deck->masters.push_back(master);
  // This completes the chain that null follows: slide to layout by "L1", layout to master by "M1",
  // with the placeholder's kind and index the same at each level.
  document.deck->slides[2].layoutId = "L1";
  auto& element = std::get<model::TextElement>(element_at(document, "t"));
  element.placeholder = model::PlaceholderKind::Body;
  element.placeholderIdx = 1;
  // Right differs from the inherited centre, so the change is visible and gets committed.
  element.align = model::ParagraphAlign::Right;
  paragraphs(document, R"(,"align":null,"anchor":null)");
  // The anchor comes from the layout, which states middle and so hides the master's bottom. The
  // layout has no alignment, so centre comes from the master. Both are written onto the element as
  // plain values.
  EXPECT_EQ(paragraph_state(document), R"({"align":"center","anchor":"middle","paragraphs":[]})");
  EXPECT_EQ(rev_of(document), 1u);
  // The same again changes nothing and commits nothing.
  paragraphs(document, R"(,"align":null)");
  EXPECT_EQ(rev_of(document), 1u);
}

}  // namespace
}  // namespace slides::document
