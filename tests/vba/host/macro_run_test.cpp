// Whole runs: how a macro is found, how a run ends, what it reports, what the
// session can commit afterwards, and the bound on what a run collects.
#include <gtest/gtest.h>

#include "base/json/write.h"
#include "document/core_document.h"
#include "document/request.h"
#include "host_fixture.h"

namespace slides::vba::testing {
namespace {

// Module and procedure match without regard to case. The reason shows how far the lookup got: with
// module A found it names the procedure alone, with no such module it gives the whole name, and a
// name without a full stop is taken as a procedure of a module with an empty name, hence ".Main".
TEST(MacroRuns, FindTheMacroByModuleAndProcedure) {
  const MacroProject project = project_of({
      standard("Module1", sub("Main", "  MsgBox \"main\"")),
      standard("A", sub("Go", "  MsgBox \"a\"")),
  });
  struct Case {
    std::string macro;
    std::string outcome;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"Module1.Main", "{\"kind\":\"completed\"}", {"main"}},
      {"module1.MAIN", "{\"kind\":\"completed\"}", {"main"}},
      {"A.Go", "{\"kind\":\"completed\"}", {"a"}},
      // Everything after the first full stop is the procedure's name.
      {"A.Go.Now", "{\"kind\":\"stopped\",\"reason\":\"unknown-procedure: Go.Now\",\"tag\":\"unknown-procedure\"}", {}},
      {"Nowhere.Main",
       "{\"kind\":\"stopped\",\"reason\":\"unknown-procedure: Nowhere.Main\",\"tag\":\"unknown-procedure\"}", {}},
      {"Main", "{\"kind\":\"stopped\",\"reason\":\"unknown-procedure: .Main\",\"tag\":\"unknown-procedure\"}", {}},
  };
  for (const Case& c : cases) {
    DeckSession session;
    const MacroRun run = session.run_project(project, c.macro);
    EXPECT_EQ(outcome_text(run), c.outcome) << c.macro;
    EXPECT_EQ(run.messages, c.messages) << c.macro;
  }
}

// Three ways to end: reaching the end or End completes, an untrapped error gives its number and
// text, and a spent instruction budget stops the run with a tag. is_macro_completed holds for the
// first alone. The expected texts list their keys in alphabetical order and are compared as whole
// strings.
TEST(MacroRuns, EndCompletedWithAnErrorOrStopped) {
  struct Case {
    std::string body;
    std::string outcome;
    bool completed;
  };
  const Case cases[] = {
      {"", "{\"kind\":\"completed\"}", true},
      {"  End", "{\"kind\":\"completed\"}", true},
      {"  Err.Raise 1004", "{\"description\":\"Application-defined or object-defined error\",\"kind\":\"error\",\"number\":1004}",
       false},
      {"  Err.Raise -2147221504, , \"custom\"", "{\"description\":\"custom\",\"kind\":\"error\",\"number\":-2147221504}",
       false},
      {"  Do\n  Loop",
       "{\"kind\":\"stopped\",\"reason\":\"instruction-budget: 1000000\",\"tag\":\"instruction-budget\"}",
       false},
  };
  for (const Case& c : cases) {
    DeckSession session;
    const MacroRun run = session.run(sub("Main", c.body));
    EXPECT_EQ(outcome_text(run), c.outcome) << c.body;
    EXPECT_EQ(is_macro_completed(run), c.completed) << c.body;
    // No body here touches the deck, so even the failed runs record nothing.
    EXPECT_TRUE(run.steps.empty());
  }
}

// Shapes 1 and 2 are the slide's own placeholders; the added shape is the third. Adding, moving
// and setting text give the three steps, while MsgBox goes to the messages. The last AddShape has
// a sixth argument, fails with 438 and leaves no step.
TEST(MacroRuns, AcceptedOperationsStayRecordedWhenTheRunFails) {
  DeckSession session;
  const MacroRun run = session.run(sub("Main",
                                       "  Set s = ActivePresentation.Slides(1)\n"
                                       "  s.Shapes.AddShape 1, 0, 0, 10, 10\n"
                                       "  s.Shapes(1).Left = 5\n"
                                       "  s.Shapes(2).TextFrame.TextRange.Text = \"x\"\n"
                                       "  MsgBox \"three\"\n"
                                       "  s.Shapes.AddShape 1, 0, 0, 10, 10, 7\n"));
  EXPECT_EQ(run.steps.size(), 3u);
  EXPECT_EQ(run.messages, (std::vector<std::string>{"three"}));
  EXPECT_EQ(run.outcome.find("kind")->as_string(), "error");
  EXPECT_EQ(run.outcome.find("number")->as_uint(), 438u);
}

// Each Delete moves the remaining shapes down, so Shapes(1) names another shape until none is
// left. The third call jumps to the handler, which runs on to End Sub, so the run completes with
// two deletions recorded. Exit Sub keeps the handler from running when nothing fails.
TEST(MacroRuns, TrappedRefusalsLetTheMacroGoOn) {
  DeckSession session;
  const MacroRun run = session.run(sub("Main",
                                       "  On Error GoTo Failed\n"
                                       "  ActivePresentation.Slides(1).Shapes(1).Delete\n"
                                       "  ActivePresentation.Slides(1).Shapes(1).Delete\n"
                                       "  ActivePresentation.Slides(1).Shapes(1).Delete\n"
                                       "  Exit Sub\n"
                                       "Failed:\n"
                                       "  MsgBox \"stopped at \" & Err.Number\n"));
  // The fresh slide holds two placeholders; the third Delete finds no shape.
  EXPECT_EQ(outcome_text(run), "{\"kind\":\"completed\"}");
  EXPECT_EQ(run.steps.size(), 2u);
  EXPECT_EQ(run.messages, (std::vector<std::string>{"stopped at 438"}));
}

TEST(MacroRuns, StepsReplayOnTheRealDocumentAsOneBatch) {
  DeckSession session(2);
  const MacroRun run = session.run(sub("Main",
                                       "  Set s = ActivePresentation.Slides.Add(1, ppLayoutBlank)\n"
                                       "  Set sh = s.Shapes.AddShape(9, 10, 10, 50, 50)\n"
                                       "  sh.TextFrame.TextRange.Text = \"Hello\"\n"
                                       "  sh.Width = 70\n"
                                       "  ActivePresentation.Slides(3).Delete\n"));
  ASSERT_TRUE(is_macro_completed(run)) << outcome_text(run);
  // Five statements make six steps, so one statement can take more than one operation. The new
  // slide goes in first, which makes Slides(3) the second slide the session began with.
  ASSERT_EQ(run.steps.size(), 6u);

  // What the session does with a completed run: one history batch of the steps.
  document::CoreDocument& real = session.original();
  auto committed = document::apply_request(real, "history_batch", json::Object{{"steps", json::Array(run.steps)}});
  ASSERT_TRUE(committed.ok()) << committed.error().reason;
  // Equal ids show that the replay created the new slide under the same id as the run did.
  EXPECT_EQ(document::document_slide_ids(real), session.slide_ids());
  const model::Deck& replayed = document::open_deck(real);
  const model::Deck& worked = document::open_deck(session.working());
  EXPECT_EQ(replayed.slides, worked.slides);
  // The session cleared the undo entries of its setup, so this one entry is the batch, and a
  // single history_undo takes back all six steps.
  EXPECT_EQ(real.undo.size(), 1u);

  auto undone = document::apply_request(real, "history_undo", json::Object{});
  ASSERT_TRUE(undone.ok()) << undone.error().reason;
  EXPECT_EQ(document::document_slide_ids(real).size(), 2u);
}

// ForReading resolves through the Scripting reference: with it the macro shows 1, without it the
// run stops rather than ending in a runtime error. The references are set after project_of, which
// fills in the modules alone.
TEST(MacroRuns, TheProjectsReferencesReachTheLibraryView) {
  const std::string body = "  MsgBox ForReading";
  DeckSession with;
  MacroProject project = project_of({standard("Module1", sub("Main", body))});
  project.references = {"stdole", "Scripting"};
  const MacroRun referenced = with.run_project(project, "Module1.Main");
  EXPECT_EQ(outcome_text(referenced), "{\"kind\":\"completed\"}");
  EXPECT_EQ(referenced.messages, (std::vector<std::string>{"1"}));

  DeckSession without;
  const MacroRun unreferenced = without.run(sub("Main", body));
  EXPECT_EQ(unreferenced.outcome.find("kind")->as_string(), "stopped") << outcome_text(unreferenced);
}

// Replaces the size budget alone; the instruction budget keeps its default unless the test lowers
// it.
RunEnvironment small_environment(uint64_t bytes) {
  RunEnvironment environment = default_environment();
  environment.locale.size_budget = SizeBudget(bytes);
  return environment;
}

TEST(MacroRunBudget, StepsAndMessagesCountAgainstTheRunsSize) {
  constexpr uint64_t kBudget = 64 << 10;
  DeckSession shapes;
  const MacroRun adding = shapes.run_in(sub("Main",
                                            "  Set s = ActivePresentation.Slides(1).Shapes\n"
                                            "  Do\n    s.AddShape 1, 0, 0, 10, 10\n  Loop\n"),
                                        small_environment(kBudget));
  // Running out of size is a VBA error, number 7, and not a stop, so a macro can trap it, as the
  // last run of this test does.
  EXPECT_EQ(outcome_text(adding), "{\"description\":\"Out of memory\",\"kind\":\"error\",\"number\":7}");
  EXPECT_GT(adding.steps.size(), 10u);
  // 65536 / 256 = 256, so fewer than 256 steps may fit; the lower bound before it rules out a run
  // that fails at once.
  EXPECT_LT(adding.steps.size(), kBudget / 256);
  // Every accepted operation is recorded, and no more: the one that did not
  // fit was never sent.
  const json::Value deck = shapes.deck();
  // The 2 are the placeholders the fresh slide starts with.
  EXPECT_EQ(deck.get("slides")->as_array()[0].get("elements")->as_array().size(), adding.steps.size() + 2);

  DeckSession talk;
  const MacroRun talking = talk.run_in(sub("Main", "  Do\n    MsgBox String(1000, \"x\")\n  Loop\n"),
                                       small_environment(kBudget));
  EXPECT_EQ(outcome_text(talking), "{\"description\":\"Out of memory\",\"kind\":\"error\",\"number\":7}");
  // 65536 / 1000 gives 65, so at most 64 messages of 1000 characters are kept.
  EXPECT_LT(talking.messages.size(), kBudget / 1000);

  // Trapping the error does not lift the bound: the run ends on its budget.
  DeckSession stubborn;
  RunEnvironment environment = small_environment(kBudget);
  // Under Resume Next the loop outlives each error 7, so the instruction budget is what ends it;
  // 20000 gets there sooner than the default.
  environment.instruction_budget = 20000;
  const MacroRun trapped = stubborn.run_in(sub("Main",
                                               "  On Error Resume Next\n  Set s = ActivePresentation.Slides(1).Shapes\n"
                                               "  Do\n    s.AddShape 1, 0, 0, 10, 10\n  Loop\n"),
                                           environment);
  EXPECT_EQ(trapped.outcome.find("tag")->as_string(), "instruction-budget");
  EXPECT_LT(trapped.steps.size(), kBudget / 256);
}

TEST(MacroRunBudget, WhatARunHoldsThroughTheHostCountsAgainstItsSize) {
  // A 64 KiB text read a thousand times into an array holds 64 MiB; shapes
  // added without end hold the steps and what the copy keeps of each; both
  // end on a 1 MiB budget, whether the host reads the copy directly or
  // through snapshots.
  constexpr uint64_t kBudget = 1 << 20;
  // Dim a(1000) has indexes 0 to 1000, so the loop would keep 1001 texts. Sixteen texts of 65536
  // bytes already make 1 MiB, so the small budget runs out early in the loop.
  const std::string reads =
      "  Dim a(1000)\n  Set t = ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange\n"
      "  t.Text = String(65536, \"x\")\n"
      "  For i = 0 To 1000\n    a(i) = t.Text\n  Next\n";
  const std::string adds = "  Set s = ActivePresentation.Slides(1).Shapes\n  Do\n    s.AddShape 1, 0, 0, 10, 10\n  Loop\n";
  struct Case {
    const char* name;
    const std::string& body;
    bool direct;
  };
  const Case cases[] = {
      {"reads through snapshots", reads, false},
      {"reads of the copy", reads, true},
      {"shapes through snapshots", adds, false},
      {"shapes in the copy", adds, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeckSession session;
    // Set before run_in, which chooses the callback and the deck to read by this flag.
    session.direct_reads = c.direct;
    const MacroRun run = session.run_in(sub("Main", c.body), small_environment(kBudget));
    EXPECT_EQ(outcome_text(run), "{\"description\":\"Out of memory\",\"kind\":\"error\",\"number\":7}");
    EXPECT_LT(run.steps.size(), kBudget / 256);
    // The steps that were accepted stay and commit as ever.
    auto committed = document::apply_request(session.original(), "history_batch",
                                             json::Object{{"steps", json::Array(run.steps)}});
    // The run worked on a copy, so the original still stands where the steps began and takes them
    // as one batch, even though the run ended in an error.
    EXPECT_TRUE(committed.ok());
  }
  // Within the budget the same reads complete.
  DeckSession roomy;
  // 256 MiB leaves room for the 64 MiB or so that the array holds, which shows that the small
  // budget, not the macro itself, ended the runs above.
  const MacroRun fits = roomy.run_in(sub("Main", reads), small_environment(uint64_t{256} << 20));
  EXPECT_EQ(outcome_text(fits), "{\"kind\":\"completed\"}");
}

}  // namespace
}  // namespace slides::vba::testing
