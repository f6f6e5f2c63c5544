// The presentation object model a macro walks, checked against the deck
// operations it sends and the document after they were applied.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/json/write.h"
#include "host_fixture.h"
#include "vba/host/deck_ops.h"

namespace slides::vba::testing {
namespace {

// The path is the refused member path with its arguments already evaluated, so a test compares the
// whole error text and catches a path that stops one member early or late.
std::string not_measured(const std::string& path) {
  return "error 438: PowerPoint object model: " + path + " is not measured against live PowerPoint yet";
}

// "error {number}: {description}" for an error outcome, else the outcome's JSON.
std::string error_text(const MacroRun& run) {
  // Both fields must be there before either is read. A completed or stopped outcome lacks them and
  // comes back as JSON, so a failed comparison shows what the run did instead of dereferencing
  // null.
  const json::Value* number = run.outcome.find("number");
  const json::Value* description = run.outcome.find("description");
  if (number == nullptr || description == nullptr) return outcome_text(run);
  return "error " + json::to_compact(*number) + ": " + description->as_string();
}

// The element's JSON in the working copy.
json::Value element_of(DeckSession& session, const std::string& slide_id, const std::string& element_id) {
  // This local keeps the deck alive while the loops hold references into it. The element is
  // returned by value and outlives it.
  const json::Value deck = session.deck();
  for (const json::Value& slide : deck.get("slides")->as_array()) {
    // Elements are searched on the named slide alone, so an element that landed on another slide
    // counts as missing.
    if (slide.get("id")->as_string() != slide_id) continue;
    for (const json::Value& element : slide.get("elements")->as_array()) {
      if (element.get("id")->as_string() == element_id) return element;
    }
  }
  // A missing slide or element becomes a JSON null, which a caller can test with is_null() before
  // it reads members.
  return nullptr;
}

// A point is 12700 EMU, so 72 points are 72 * 12700 = 914400 and 10.5 points are 133350.
TEST(PointsToEmu, RoundsHalfAwayFromZeroAndClamps) {
  struct Case {
    double points;
    int64_t emu;
  };
  // This many points scale to 0.5 EMU, an exact tie. Taking 0.98 of it gives 0.49 EMU, which has
  // to round to 0, and the negative tie has to reach -1 rather than 0.
  const double half_emu = 0.5 / 12700;
  // Casting a double outside the int64_t range, or NaN, is undefined in C++, so these values need
  // their own answers: the nearest limit for huge and infinite ones, and 0 for NaN.
  const Case cases[] = {
      {0, 0},           {72, 914400},      {10.5, 133350},       {-10.5, -133350},
      {half_emu, 1},    {-half_emu, -1},   {half_emu * 0.98, 0}, {1e300, INT64_MAX},
      {-1e300, INT64_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), INT64_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(points_to_emu(c.points), c.emu) << c.points;
}

TEST(ObjectModel, CountsAndDeletesSlidesByTheirIds) {
  DeckSession session(3);
  const std::vector<std::string> before = session.slide_ids();
  // The variable second is set before the first Delete. Had it kept the index 2 instead of the
  // slide's id, its own Delete would then hit the former third slide and leave one slide instead
  // of two.
  const MacroRun run = session.run(sub(
      "  Set second = ActivePresentation.Slides(2)\n"
      "  MsgBox ActivePresentation.Slides.Count\n"
      "  ActivePresentation.Slides.Item(2).Delete\n"
      "  MsgBox ActivePresentation.Slides.Count & \" \" & TypeName(ActivePresentation.Slides.Count)\n"
      "  On Error Resume Next\n"
      "  second.Delete\n"
      "  MsgBox Err.Number & \": \" & Err.Description"));
  EXPECT_EQ(outcome_text(run), "{\"kind\":\"completed\"}");
  // A fatal check, because the lines below index the messages.
  ASSERT_EQ(run.messages.size(), 3u);
  EXPECT_EQ(run.messages[0], "3");
  EXPECT_EQ(run.messages[1], "2 Long");
  // The held slide names the removed slide, whose second Delete the document refuses.
  EXPECT_EQ(run.messages[2], "438: <object 0>.Delete: no slide " + before[1] + " (slide-not-found)");
  // Two Deletes ran but one step is expected: an operation the document refuses is not recorded.
  EXPECT_EQ(step_texts(run),
            (std::vector<std::string>{"{\"op\":\"slide_remove\",\"params\":{\"slideId\":\"" + before[1] + "\"}}"}));
  EXPECT_EQ(session.slide_ids(), (std::vector<std::string>{before[0], before[2]}));
}

TEST(ObjectModel, AddsBlankSlidesWhereTheIndexSays) {
  DeckSession first(2);
  // Slides.Add takes a position, but slide_add carries only a layout. The new slide lands last and
  // a second operation moves it when the position asks for another place.
  const MacroRun at_front = first.run(sub(
      "  Set s = ActivePresentation.Slides.Add(1, ppLayoutBlank)\n  MsgBox ActivePresentation.Slides(1).Shapes.Count\n"
      "  MsgBox ActivePresentation.Slides.Count"));
  EXPECT_EQ(outcome_text(at_front), "{\"kind\":\"completed\"}");
  // The id is given while the macro runs, so it is read from the deck afterwards. The slide was
  // placed first, hence front().
  const std::string added = first.slide_ids().front();
  // The macro's index counts from 1 and slide_reorder counts from 0, so Add(1, ...) sends index 0.
  // The reorder must come second, since it names the id that slide_add produced.
  EXPECT_EQ(step_texts(at_front),
            (std::vector<std::string>{"{\"op\":\"slide_add\",\"params\":{\"layoutId\":\"blank\"}}",
                                      "{\"op\":\"slide_reorder\",\"params\":{\"index\":0,\"slideId\":\"" + added + "\"}}"}));
  // The blank slide has no shapes, and 2 slides plus 1 make 3.
  EXPECT_EQ(at_front.messages, (std::vector<std::string>{"0", "3"}));

  // An index past the end places the slide last, where slide_add put it already.
  DeckSession last(2);
  // 12 is the value of ppLayoutBlank. Deleting through s shows that Add returned the new slide:
  // the count falls back to 2.
  const MacroRun at_end = last.run(sub("  Set s = ActivePresentation.Slides.Add(99, 12)\n  s.Delete"));
  EXPECT_EQ(outcome_text(at_end), "{\"kind\":\"completed\"}");
  // Two steps, add and remove, leave no room for a slide_reorder.
  ASSERT_EQ(at_end.steps.size(), 2u);
  EXPECT_EQ(at_end.steps[0].get("op")->as_string(), "slide_add");
  EXPECT_EQ(at_end.steps[1].get("op")->as_string(), "slide_remove");
  EXPECT_EQ(last.slide_ids().size(), 2u);

  // A member after Add is refused, but the slide is added and its steps stay.
  DeckSession named(1);
  const MacroRun refused = named.run(sub("  x = ActivePresentation.Slides.Add(1, ppLayoutBlank).Name"));
  // The path shows ppLayoutBlank as 12, because arguments are written as their values and not as
  // the source spells them.
  EXPECT_EQ(error_text(refused), not_measured("ActivePresentation.Slides.Add(1, 12).Name"));
  EXPECT_EQ(refused.steps.size(), 2u);
  EXPECT_EQ(named.slide_ids().size(), 2u);
}

TEST(ObjectModel, AddsShapesInPointsAndReadsAndWritesTheirGeometry) {
  DeckSession session;
  // The points are multiplied by 12700 on the way in: 10, 20, 100 and 50 become 127000, 254000,
  // 1270000 and 635000. The 9# is a Double, which is accepted as a shape type because it is a
  // whole number.
  const MacroRun run = session.run(sub(
      "  Set sh = ActivePresentation.Slides(1).Shapes.AddShape(1, 10, 20, 100, 50)\n"
      "  MsgBox sh.Left & \" \" & sh.Top & \" \" & sh.Width & \" \" & TypeName(sh.Height)\n"
      "  sh.Left = 10.5\n  sh.Top = 72\n"
      "  Set ov = ActivePresentation.Slides(1).Shapes.AddShape(9#, 0, 0, 1, 1)\n"
      "  MsgBox ActivePresentation.Slides(1).Shapes.Count"));
  EXPECT_EQ(outcome_text(run), "{\"kind\":\"completed\"}");
  const std::string slide = session.slide_ids()[0];
  const std::vector<std::string> steps = step_texts(run);
  // Two inserts and two updates. Reading Left, Top, Width, Height and Count records nothing.
  ASSERT_EQ(steps.size(), 4u);
  // The whole text is compared, so key order matters: members come out in alphabetical order. It
  // also pins the defaults of a new shape, which are an accent1 fill, empty text and no rotation.
  EXPECT_EQ(steps[0], "{\"op\":\"element_insert\",\"params\":{\"element\":{\"fill\":\"accent1\",\"kind\":\"shape\","
                      "\"preset\":\"rect\",\"text\":\"\",\"transform\":{\"height\":635000,\"rotation\":0,"
                      "\"width\":1270000,\"x\":127000,\"y\":254000}},\"slideId\":\"" + slide + "\"}}");
  // The new shape's id appears nowhere in the insert step, so it is taken from the first update.
  // The lookup in the deck further down confirms that the id names a real element.
  const std::string shape = run.steps[1].get("params")->get("elementId")->as_string();
  // Only the member that was assigned is sent, here 10.5 * 12700 = 133350 for x. Sending the other
  // three too would write back values the macro never touched.
  EXPECT_EQ(steps[1], "{\"op\":\"element_update\",\"params\":{\"elementId\":\"" + shape + "\",\"slideId\":\"" +
                          slide + "\",\"transform\":{\"x\":133350}}}");
  EXPECT_EQ(steps[2], "{\"op\":\"element_update\",\"params\":{\"elementId\":\"" + shape + "\",\"slideId\":\"" +
                          slide + "\",\"transform\":{\"y\":914400}}}");
  EXPECT_EQ(run.steps[3].get("params")->get("element")->get("preset")->as_string(), "ellipse");
  // Two placeholders of a fresh slide plus the two added shapes make 4. TypeName pins that a
  // geometry read is a Single, even when the value is whole.
  EXPECT_EQ(run.messages, (std::vector<std::string>{"10 20 100 Single", "4"}));

  const json::Value element = element_of(session, slide, shape);
  ASSERT_FALSE(element.is_null());
  // The steps show what was sent; these reads show that the deck really holds it.
  EXPECT_EQ(json::to_compact(*element.get("transform")->get("x")), "133350");
  EXPECT_EQ(json::to_compact(*element.get("transform")->get("y")), "914400");
}

TEST(ObjectModel, ReadsAndWritesShapeText) {
  DeckSession session;
  // The variable t is taken before the text is assigned through a second, separate path, and then
  // reads 42. A TextRange therefore has to look up its text at each read and not keep what it saw
  // when it was created.
  const MacroRun run = session.run(sub(
      "  Set t = ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange\n"
      "  ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange.Text = 42\n"
      "  MsgBox TypeName(t.Text) & \" \" & t.Text\n"
      "  t.Text = \"Привет\"\n  MsgBox t.Text"));
  EXPECT_EQ(outcome_text(run), "{\"kind\":\"completed\"}");
  EXPECT_EQ(run.messages, (std::vector<std::string>{"String 42", "Привет"}));
  ASSERT_EQ(run.steps.size(), 2u);
  // The quotes in the compact JSON are the point: the Integer 42 has to be sent as a string, not
  // as a JSON number.
  EXPECT_EQ(json::to_compact(*run.steps[0].get("params")->get("text")), "\"42\"");
  const std::string slide = session.slide_ids()[0];
  const std::string shape = run.steps[0].get("params")->get("elementId")->as_string();
  EXPECT_EQ(element_of(session, slide, shape).get("text")->as_string(), "Привет");
}

// A value that is not a String goes into the shape as VBA writes it as text,
// not as its kind-marked display form.
TEST(ObjectModel, AssignedValuesBecomeTheTextVbaWrites) {
  struct Case {
    const char* value;
    const char* text;
  };
  // VBA writes a Double with at most 15 significant digits, so 0.30000000000000004 becomes 0.3. A
  // Single has to be written from its own precision, or 1.1 would show the digits gained by
  // widening. A date at midnight drops its time, and a time on day zero drops its date.
  const Case cases[] = {
      {"0.1 + 0.1 + 0.1", "0.3"},
      {"1 / 3", "0.333333333333333"},
      {"CCur(12.5)", "12.5"},
      {"CSng(1.1)", "1.1"},
      {"DateSerial(2024, 1, 5)", "1/5/2024"},
      {"TimeSerial(15, 30, 0)", "3:30:00 PM"},
      {"True", "True"},
      {"Empty", ""},
      {"42", "42"},
      {"CVErr(2042)", "Error 2042"},
      {"Null", "Null"},  // no VBA text: its display text, as before
  };
  for (const Case& c : cases) {
    // A fresh deck for each value keeps the expected step count at one.
    DeckSession session;
    const MacroRun run = session.run(
        sub(std::string("  ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange.Text = ") + c.value));
    EXPECT_EQ(outcome_text(run), "{\"kind\":\"completed\"}") << c.value;
    // Fatal, since the next line reads steps[0]; a failure here also skips the remaining values.
    ASSERT_EQ(run.steps.size(), 1u) << c.value;
    EXPECT_EQ(run.steps[0].get("params")->get("text")->as_string(), c.text) << c.value;
  }
}

TEST(ObjectModel, DeletingAShapeTwiceRecordsOneStep) {
  DeckSession session;
  // Err.Clear stands between the two failing statements so that the last message can only come
  // from the second Delete and not from the error the read of Left left behind.
  const MacroRun run = session.run(sub(
      "  Set sh = ActivePresentation.Slides(1).Shapes(1)\n  sh.Delete\n  MsgBox ActivePresentation.Slides(1).Shapes.Count\n"
      "  On Error Resume Next\n  x = sh.Left\n  MsgBox Err.Number & \" \" & Err.Description\n  Err.Clear\n"
      "  sh.Delete\n  MsgBox Err.Number & \" \" & Err.Description"));
  EXPECT_EQ(outcome_text(run), "{\"kind\":\"completed\"}");
  ASSERT_EQ(run.steps.size(), 1u);
  EXPECT_EQ(run.steps[0].get("op")->as_string(), "element_remove");
  ASSERT_EQ(run.messages.size(), 3u);
  // One of the slide's two placeholders is left.
  EXPECT_EQ(run.messages[0], "1");
  // A read through a shape that is gone is the object model's refusal; a
  // second Delete is the document's, with its reason and code.
  EXPECT_EQ(run.messages[1],
            "438 PowerPoint object model: <object 0>.Left is not measured against live PowerPoint yet");
  // The start and the closing bracket are checked, while the reason and code between them are left
  // open. rfind with position 0 matches only at the start of the text.
  EXPECT_EQ(run.messages[2].rfind("438 <object 0>.Delete: ", 0), 0u) << run.messages[2];
  EXPECT_EQ(run.messages[2].back(), ')');
}

TEST(ObjectModel, RefusesWhatItDoesNotCover) {
  struct Case {
    std::string statement;
    std::string path;
  };
  // The decks here have two slides, so Slides(3) is just past the end and Slides(0) just before
  // the start. Numeric strings such as "10" are refused, not converted. For an assignment the path
  // ends at the member and leaves out the assigned value, as in Slides.Count = 5.
  const Case cases[] = {
      {"Set x = ActivePresentation.Slides(0)", "ActivePresentation.Slides(0)"},
      {"Set x = ActivePresentation.Slides(1.5)", "ActivePresentation.Slides(1.5)"},
      {"Set x = ActivePresentation.Slides(\"Title\")", "ActivePresentation.Slides(\"Title\")"},
      {"Set x = ActivePresentation.Slides(3)", "ActivePresentation.Slides(3)"},
      {"Set x = ActivePresentation.Slides.Item(1, 2)", "ActivePresentation.Slides.Item(1, 2)"},
      {"x = ActivePresentation.Name", "ActivePresentation.Name"},
      {"x = ActivePresentation.Slides(1).Name", "ActivePresentation.Slides(1).Name"},
      {"Set x = ActivePresentation.Slides.Range", "ActivePresentation.Slides.Range"},
      {"ActivePresentation.Slides.Count = 5", "ActivePresentation.Slides.Count"},
      {"x = ActivePresentation.Slides.Count.Value", "ActivePresentation.Slides.Count.Value"},
      {"x = ppLayoutBlank.Value", "ppLayoutBlank.Value"},
      {"Set x = ActivePresentation.Slides.Add(0, ppLayoutBlank)", "ActivePresentation.Slides.Add(0, 12)"},
      {"Set x = ActivePresentation.Slides.Add(1, 11)", "ActivePresentation.Slides.Add(1, 11)"},
      {"Set x = ActivePresentation.Slides(1).Shapes.AddShape(5, 1, 1, 1, 1)",
       "ActivePresentation.Slides(1).Shapes.AddShape(5, 1, 1, 1, 1)"},
      {"Set x = ActivePresentation.Slides(1).Shapes.AddShape(1, \"1\", 1, 1, 1)",
       "ActivePresentation.Slides(1).Shapes.AddShape(1, \"1\", 1, 1, 1)"},
      {"ActivePresentation.Slides(1).Shapes(1).Left = \"10\"", "ActivePresentation.Slides(1).Shapes(1).Left"},
      {"ActivePresentation.Slides(1).Delete.Now", "ActivePresentation.Slides(1).Delete.Now"},
      {"x = ActivePresentation.Slides(1).Shapes(9)", "ActivePresentation.Slides(1).Shapes(9)"},
  };
  for (const Case& c : cases) {
    DeckSession session(2);
    const MacroRun run = session.run(sub("  " + c.statement));
    EXPECT_EQ(error_text(run), not_measured(c.path)) << c.statement;
    // Delete.Now is the case to watch: the refusal has to come before the Delete takes effect,
    // unlike a member after Slides.Add, where the slide stays added.
    EXPECT_TRUE(run.steps.empty()) << c.statement;
    EXPECT_EQ(session.slide_ids().size(), 2u) << c.statement;
  }
}

TEST(ObjectModel, PpLayoutBlankAloneIsTwelve) {
  DeckSession session;
  // The constant works as a plain value; it is refused only when a member follows it, as
  // ppLayoutBlank.Value is above.
  const MacroRun run = session.run(sub("  MsgBox ppLayoutBlank & \" \" & TypeName(ppLayoutBlank)"));
  EXPECT_EQ(run.messages, (std::vector<std::string>{"12 Long"}));
}

TEST(ObjectModel, ReadsOfTheWorkingCopyAnswerAsSnapshotsDo) {
  // No expected text is written down, because the snapshot run supplies it; a new body needs
  // nothing but its source. Each body has to read the deck at least once, or the snapshot count
  // below fails. In the last one, two placeholders plus five shapes less one make n = 6.
  const std::string bodies[] = {
      "  MsgBox ActivePresentation.Slides.Count & \" \" & ActivePresentation.Slides(2).Shapes.Count\n"
      "  ActivePresentation.Slides(1).Delete\n  MsgBox ActivePresentation.Slides.Count",
      "  Set s = ActivePresentation.Slides.Add(2, ppLayoutBlank)\n  MsgBox s.Shapes.Count\n"
      "  Set t = ActivePresentation.Slides.Add(1, 12)\n  MsgBox ActivePresentation.Slides.Count",
      "  Set sh = ActivePresentation.Slides(1).Shapes.AddShape(1, 10, 20, 100, 50)\n  sh.Left = 10.5\n"
      "  MsgBox sh.Left & \" \" & sh.Top & \" \" & sh.Width & \" \" & sh.Height\n"
      "  MsgBox ActivePresentation.Slides(1).Shapes(ActivePresentation.Slides(1).Shapes.Count).Left",
      "  Set t = ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange\n  t.Text = \"Привет\"\n"
      "  MsgBox t.Text & \" \" & ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange.Text",
      "  Set sh = ActivePresentation.Slides(1).Shapes(1)\n  sh.Delete\n  On Error Resume Next\n  x = sh.Left\n"
      "  MsgBox Err.Number & \" \" & Err.Description\n  Err.Clear\n  x = sh.TextFrame.TextRange.Text\n"
      "  MsgBox Err.Number",
      "  Set s = ActivePresentation.Slides(2)\n  s.Delete\n  On Error Resume Next\n  MsgBox s.Shapes.Count\n"
      "  Set x = s.Shapes(1)\n  MsgBox Err.Number",
      "  x = ActivePresentation.Slides(3).Shapes.Count",
      "  x = ActivePresentation.Slides(1).Shapes(9).Left",
      // Edits of shapes on two slides, then a change of the slide list, then
      // more edits: the copy of the edited slides becomes a copy of the deck.
      "  Set a = ActivePresentation.Slides(1).Shapes.AddShape(1, 1, 2, 3, 4)\n"
      "  Set b = ActivePresentation.Slides(2).Shapes.AddShape(9, 5, 6, 7, 8)\n  a.Left = 20\n"
      "  ActivePresentation.Slides(2).Shapes(1).TextFrame.TextRange.Text = \"two\"\n"
      "  ActivePresentation.Slides.Add 1, ppLayoutBlank\n  b.TextFrame.TextRange.Text = \"after\"\n"
      "  Set c = ActivePresentation.Slides(1).Shapes.AddShape(1, 0, 0, 1, 1)\n"
      "  MsgBox ActivePresentation.Slides(3).Shapes.Count & \" \" & b.Left & \" \" & a.Left & \" \" & c.Top\n"
      "  MsgBox ActivePresentation.Slides(3).Shapes(1).TextFrame.TextRange.Text",
      "  Set sh = ActivePresentation.Slides(2).Shapes(1)\n  sh.Width = 99\n  ActivePresentation.Slides(2).Delete\n"
      "  On Error Resume Next\n  sh.Left = 3\n  MsgBox Err.Number & \" \" & ActivePresentation.Slides.Count",
      // Shapes found by the ids they keep while others are added, moved and
      // taken from the middle, and read on a slide the run has not changed.
      "  x = ActivePresentation.Slides(2).Shapes(1).Left\n"
      "  Set a = ActivePresentation.Slides(1).Shapes.AddShape(1, 1, 2, 3, 4)\n"
      "  Set b = ActivePresentation.Slides(1).Shapes.AddShape(1, 5, 6, 7, 8)\n"
      "  Set c = ActivePresentation.Slides(1).Shapes.AddShape(9, 9, 10, 11, 12)\n"
      "  b.Left = 30\n  a.Delete\n  c.Top = 40\n"
      "  MsgBox x & \" \" & b.Left & \" \" & c.Top & \" \" & c.Left\n"
      "  ActivePresentation.Slides(2).Shapes(1).Left = 3\n"
      "  MsgBox ActivePresentation.Slides(2).Shapes(1).Left & \" \" & ActivePresentation.Slides(1).Shapes.Count",
      "  For i = 1 To 5\n    ActivePresentation.Slides(1).Shapes.AddShape 1, i, i, i, i\n  Next\n"
      "  ActivePresentation.Slides(1).Shapes(3).Delete\n  n = ActivePresentation.Slides(1).Shapes.Count\n"
      "  MsgBox n & \" \" & ActivePresentation.Slides(1).Shapes(n).Left\n"
      "  ActivePresentation.Slides(2).Delete\n  ActivePresentation.Slides(1).Shapes(n).Top = 7\n"
      "  MsgBox ActivePresentation.Slides(1).Shapes(n).Top",
  };
  for (const std::string& body : bodies) {
    DeckSession snapshots(2);
    DeckSession direct(2);
    // This has to be set before run, which is where the choice of how to read is used. Everything
    // else about the two sessions is the same.
    direct.direct_reads = true;
    const MacroRun expected = snapshots.run(sub(body));
    const MacroRun run = direct.run(sub(body));
    // Two bodies end in an error on purpose, Slides(3) and Shapes(9), so the outcomes are compared
    // with each other and not with "completed".
    EXPECT_EQ(outcome_text(run), outcome_text(expected)) << body;
    EXPECT_EQ(run.messages, expected.messages) << body;
    EXPECT_EQ(step_texts(run), step_texts(expected)) << body;
    // Comparing whole decks also covers the ids given to added slides and shapes, which must agree
    // between the two ways of reading.
    EXPECT_EQ(direct.deck(), snapshots.deck()) << body;
    // These two counts prove that the sessions really took different routes. Without them the test
    // would still pass if both read the deck in the same way.
    EXPECT_NE(std::count(snapshots.asked.begin(), snapshots.asked.end(), "deck_snapshot"), 0) << body;
    EXPECT_EQ(std::count(direct.asked.begin(), direct.asked.end(), "deck_snapshot"), 0) << body;
  }
}

// A session whose snapshot is canned and whose operations all answer `reply`.
struct CannedSession {
  // Returned unchanged for every deck_snapshot: the other operations never alter it.
  json::Value deck;
  // Left empty, it has no "ok" and so acts as a refusal.
  json::Object reply;
  // Operation names in call order, snapshots included.
  std::vector<std::string> asked;

  OpCallback callback() {
    // The lambda holds a pointer to this object, so the session must stay in place for as long as
    // the callback is used. The deck and reply are read at each call, so a later change to them
    // takes effect.
    return [this](std::string_view op, json::Value) {
      asked.emplace_back(op);
      if (op == "deck_snapshot") return json::Object{{"deck", deck}, {"ok", true}};
      return reply;
    };
  }
};

TEST(ObjectModel, RefusedRepliesAndDecksWithoutABlankLayout) {
  CannedSession canned;
  // The only layout is a title layout, so a search for a blank one fails, while slide s1 exists
  // and can be the target of a Delete.
  canned.deck = parse_json(R"({"layouts":[{"id":"t","layoutType":"title"}],"slides":[{"id":"s1","elements":[]}]})");
  const OpCallback callback = canned.callback();
  const MacroProject project =
      project_of({standard("Module1", sub("  On Error Resume Next\n  Set x = ActivePresentation.Slides.Add(1, 12)\n"
                                          "  MsgBox Err.Description\n  ActivePresentation.Slides(1).Delete\n"
                                          "  MsgBox Err.Description"))});
  const MacroRun run = run_macro(project, "Module1.Main", callback);
  // On Error Resume Next carries the macro past both refusals, so it still completes.
  EXPECT_EQ(outcome_text(run), "{\"kind\":\"completed\"}");
  // No blank layout: nothing is sent. A reply without "ok" is a refusal with
  // empty reason and code.
  EXPECT_EQ(run.messages,
            (std::vector<std::string>{
                "PowerPoint object model: ActivePresentation.Slides.Add(1, 12) is not measured against live PowerPoint yet",
                "ActivePresentation.Slides(1).Delete:  ()"}));
  // slide_add is absent, so the missing layout was noticed before anything was sent. slide_remove
  // was sent, but its refused reply leaves no step.
  EXPECT_EQ(canned.asked, (std::vector<std::string>{"deck_snapshot", "deck_snapshot", "slide_remove"}));
  EXPECT_TRUE(run.steps.empty());
}

}  // namespace
}  // namespace slides::vba::testing
