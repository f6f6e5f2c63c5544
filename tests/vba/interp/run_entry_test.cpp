// The run entry: finding the module and procedure, compile errors anywhere in
// the program, the step budget, the stop token, the call depth and the outcome.
#include <gtest/gtest.h>

#include "interp_fixture.h"

namespace slides::vba::testing {
namespace {

// A missing module is reported with both names and a missing procedure with its own name alone.
// The argument arrives as a Long and stays one when multiplied by 2, so the result is "Long 42".
TEST(RunEntry, FindsModulesAndProceduresIgnoringAsciiCase) {
  const std::vector<ModuleSource> project{standard("MODULE1", "Sub Main()\nEnd Sub\nFunction Twice(x)\n  Twice = x * 2\nEnd Function\n")};
  EXPECT_EQ(outcome_text(run_project(project, "module1", "MAIN")), "completed");
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "twice", default_environment(), nullptr, {VbaValue::from_long(21)})),
            "Long 42");
  EXPECT_EQ(outcome_text(run_project(project, "Modul", "Main")), "unknown-procedure: Modul.Main");
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Nope")), "unknown-procedure: Nope");
}

TEST(RunEntry, ACompileErrorInAnyModuleStopsEveryMacro) {
  const std::vector<ModuleSource> project{standard("Good", "Sub Main()\nEnd Sub\n"),
                                          standard("Bad", "Option Base 2\nSub Other()\nEnd Sub\n")};
  const RunOutcome outcome = run_project(project, "Good", "Main");
  EXPECT_EQ(outcome_text(outcome),
            "excel-compile-error: Bad line 1 \u2014 `Option Base 2` \u2014 Excel says \"Expected: 0 or 1\"; the whole "
            "project refuses to compile, so no macro in it runs");
  // Zero steps shows that Good.Main never began, although its own module compiles.
  EXPECT_EQ(outcome.steps, 0u);
}

// The run takes exactly four steps. A budget is the number of steps allowed, so 3 stops it and 4
// is just enough.
TEST(RunEntry, TheBudgetCountsProcedureStartsInstructionsAndBlockPassages) {
  struct Case {
    uint64_t budget;
    const char* expected;
  };
  // One block of three instructions: the start, three instructions, the return.
  const std::string source = "Sub Main()\n  a = 1\n  b = 2\n  c = 3\nEnd Sub\n";
  for (const Case& c : std::vector<Case>{{0, "instruction-budget: 0"},
                                         {1, "instruction-budget: 1"},
                                         {3, "instruction-budget: 3"},
                                         {4, "completed"}}) {
    RunEnvironment environment = default_environment();
    environment.instruction_budget = c.budget;
    EXPECT_EQ(outcome_text(run_module(source, "Main", environment)), c.expected) << c.budget;
  }
}

// The loop body holds no statement, so the passage from block to block has to cost steps, or this
// run would never end.
TEST(RunEntry, AnEndlessLoopEndsAtTheBudget) {
  RunEnvironment environment = default_environment();
  environment.instruction_budget = 5000;
  const RunOutcome outcome = run_module("Sub Main()\n  Do\n  Loop\nEnd Sub\n", "Main", environment);
  EXPECT_EQ(outcome_text(outcome), "instruction-budget: 5000");
  // The step that crosses the limit is counted too, which makes the total one more than the
  // budget.
  EXPECT_EQ(outcome.steps, 5001u);
}

TEST(RunEntry, TheStopTokenStopsTheRunWithItsFirstReason) {
  const std::string loop = "Sub Main()\n  Dim x\n  Do\n    x = x + 1\n  Loop\nEnd Sub\n";
  {
    RunEnvironment environment = default_environment();
    environment.stop_token = std::make_shared<StopToken>();
    // Setting the flag directly gives no reason, and the run reports user-request. The stop is
    // noticed at the first instruction, not before the run begins.
    environment.stop_token->stopped = true;
    EXPECT_EQ(outcome_text(run_module(loop, "Main", environment)), "cancelled: user-request after 1 instructions");
    EXPECT_EQ(environment.stop_token->phase.load(), static_cast<uint8_t>(RunPhase::Finished));
  }
  {
    RunEnvironment environment = default_environment();
    environment.stop_token = std::make_shared<StopToken>();
    // The trigger fires when the count reaches 5, and the token then shows that same count to
    // whoever holds it.
    environment.stop_token->step_trigger = 5;
    EXPECT_EQ(outcome_text(run_module(loop, "Main", environment)), "cancelled: step-trigger after 5 instructions");
    EXPECT_EQ(environment.stop_token->steps.load(), 5u);
  }
  {
    RunEnvironment environment = default_environment();
    environment.stop_token = std::make_shared<StopToken>();
    // Both stops are due at the first instruction. The reason requested before the run is kept,
    // and the trigger does not replace it.
    environment.stop_token->request_stop(StopReason::HostShutdown);
    environment.stop_token->step_trigger = 1;
    EXPECT_EQ(outcome_text(run_module(loop, "Main", environment)), "cancelled: host-shutdown after 1 instructions");
  }
  {
    RunEnvironment environment = default_environment();
    environment.stop_token = std::make_shared<StopToken>();
    EXPECT_EQ(outcome_text(run_module("Sub Main()\nEnd Sub\n", "Nope", environment)), "unknown-procedure: Nope");
    // The phase becomes Finished even when no procedure was found, so code watching the token can
    // rely on it for runs that never started.
    EXPECT_EQ(environment.stop_token->phase.load(), static_cast<uint8_t>(RunPhase::Finished));
  }
}

TEST(RunEntry, CallDepthLimitsNestedCallsBelowTheEntryProcedure) {
  const std::string source =
      "Function Down(n)\n  If n = 0 Then\n    Down = 0\n  Else\n    Down = Down(n - 1) + 1\n  End If\nEnd Function\n"
      "Function Main()\n  Main = Down(Depth)\nEnd Function\n";
  // Puts the constant ahead of the procedures, so each depth is a new module with the same code.
  const auto run_to = [&](int depth) {
    return outcome_text(run_module("Const Depth = " + std::to_string(depth) + "\n" + source));
  };
  // Main is the entry; Down(63) makes 64 activations through calls.
  EXPECT_EQ(run_to(63), "Integer 63");
  EXPECT_EQ(run_to(64), "call-depth: 64");
}

// Memory can run out in small steps, as with the doubling string and the growing Collection and
// Dictionary, or in one request, as with the large ReDim and String(5000000). A fixed-length
// string longer than the budget completes when it is only declared. The error is trappable: in the
// last row the failed assignment leaves s empty, giving "7/0".
TEST(RunEntry, TheRunsMemoryIsBoundedLikeItsSteps) {
  struct Case {
    const char* source;
    const char* expected;
  };
  RunEnvironment environment = default_environment();
  // 1 << 20 is 1048576, so Space(2000000) cannot fit even at one unit per character.
  environment.locale.size_budget = SizeBudget(1 << 20);
  for (const Case& c : std::vector<Case>{
           {"Sub Main()\n  Dim s As String\n  s = \"x\"\n  Do\n    s = s & s\n  Loop\nEnd Sub\n", "error 7: Out of memory"},
           {"Sub Main()\n  Dim a()\n  ReDim a(1 To 1000000)\nEnd Sub\n", "error 7: Out of memory"},
           {"Sub Main()\n  Dim c As New Collection\n  Do\n    c.Add String(100, \"y\")\n  Loop\nEnd Sub\n",
            "error 7: Out of memory"},
           {"Sub Main()\n  Dim d, i\n  Set d = CreateObject(\"Scripting.Dictionary\")\n  Do\n    i = i + 1\n    d(i) = Space(50)\n  Loop\nEnd Sub\n",
            "error 7: Out of memory"},
           {"Sub Main()\n  Dim s As String * 2000000\nEnd Sub\n", "completed"},
           {"Sub Main()\n  x = String(5000000, \"z\")\nEnd Sub\n", "error 7: Out of memory"},
           {"Function Main()\n  Dim s As String\n  On Error Resume Next\n  s = Space(2000000)\n  Main = Err.Number & \"/\" & Len(s)\nEnd Function\n",
            "String \"7/0\""},
       }) {
    EXPECT_EQ(outcome_text(run_module(c.source, "Main", environment)), c.expected) << c.source;
  }
}

// What one instruction scans, copies or builds beyond a step's worth counts as
// steps: a loop over a large text or array ends on the budget after about as
// many rounds as the budget allows for its work, where a loop over small values
// would run thousands.
TEST(RunEntry, WorkOnLargeValuesCountsAgainstTheBudget) {
  struct Case {
    const char* setup;
    const char* body;
  };
  // The only "b" sits at position 1000001, so a forward search has to pass all the others first. t
  // holds equal text, which makes s = t and StrComp go through to the end.
  const char* text = "s = String(1000000, \"a\") & \"b\"\n  t = s & \"\"";
  const char* array = "ReDim a(100000)";
  // The array has 100001 elements, 0 to 100000. Writing b(0) after b = a means b must have
  // elements of its own, and ReDim Preserve keeps all the old ones.
  const Case cases[] = {
      {text, "x = InStr(s, \"b\")"},
      {text, "x = InStr(1, s, \"B\", vbTextCompare)"},
      {text, "x = InStrRev(s, \"ab\", -1, vbTextCompare)"},
      {text, "x = InStr(s, \"z\")"},
      {text, "x = Len(s)"},
      {text, "x = Mid(s, 999990, 5)"},
      {text, "x = Right(s, 999990)"},
      {text, "x = Replace(s, \"b\", \"c\")"},
      {text, "x = Split(s, \"a\", 3)"},
      {text, "x = UCase(s)"},
      {text, "x = StrComp(s, t, vbTextCompare)"},
      {text, "x = (s = t)"},
      {text, "x = s & \"c\""},
      {text, "x = s Like \"*c\""},
      {text, "x = Val(s)"},
      {text, "Mid(t, 2, 1) = \"c\""},
      {array, "b = a\n    b(0) = 1"},
      {array, "ReDim Preserve a(100000)"},
  };
  for (const Case& c : cases) {
    // n is raised before the statement under test, so the round in which the budget runs out is
    // counted as well.
    const std::string source = std::string("Sub Main()\n  Dim n As Long, s As String, t As String, a(), b\n  ") +
                               c.setup + "\n  Do\n    n = n + 1\n    " + c.body + "\n  Loop\nEnd Sub\n";
    RunEnvironment environment = default_environment();
    environment.instruction_budget = 20000;
    const RunOutcome outcome = run_module(source, "Main", environment);
    EXPECT_EQ(outcome_text(outcome), "instruction-budget: 20000") << c.body;
    // The entry locals are kept even when a run ends in a fault, so n can still be read. It is
    // declared Long, so its text is a number that std::stoi accepts.
    EXPECT_LT(std::stoi(local_text(outcome, "n")), 60) << c.body;
  }
}

// A Function that never assigns its name returns the default of its declared type: Long 0, or
// Empty when untyped. End inside Deep stops the whole run, so Main = 1 is not reached and the
// outcome carries no value.
TEST(RunEntry, OutcomesOfSubsFunctionsAndEnd) {
  struct Case {
    const char* source;
    const char* procedure;
    const char* expected;
  };
  for (const Case& c : std::vector<Case>{
           {"Sub Main()\nEnd Sub\n", "Main", "completed"},
           {"Function Main() As Long\nEnd Function\n", "Main", "Long 0"},
           {"Function Main()\nEnd Function\n", "Main", "Empty Empty"},
           {"Sub Deep()\n  End\nEnd Sub\nFunction Main()\n  Deep\n  Main = 1\nEnd Function\n", "Main", "completed"},
           {"Sub Main()\n  Err.Raise 13\nEnd Sub\n", "Main", "error 13: Type mismatch"},
           {"Sub Main()\n  x = 1 / 0\nEnd Sub\n", "Main", "error 11: Division by zero"},
       }) {
    EXPECT_EQ(outcome_text(run_module(c.source, c.procedure)), c.expected) << c.source;
  }
}

TEST(RunEntry, TheOutcomeKeepsTheEntryLocalsErrAndSteps) {
  const RunOutcome outcome =
      run_module("Sub Main()\n  Dim total As Long\n  On Error Resume Next\n  total = 5\n  x = 1 / 0\nEnd Sub\n");
  EXPECT_EQ(outcome_text(outcome), "completed");
  EXPECT_EQ(local_text(outcome, "total"), "5");
  // Resume Next steps over the division but leaves its error in Err, and nothing later in the Sub
  // clears it.
  EXPECT_EQ(outcome.err.number, 11);
  EXPECT_GT(outcome.steps, 3u);
}

TEST(RunEntry, TheHostMayRefuseAModule) {
  RecordingHost host;
  // The refusal reaches the outcome as an ordinary VBA error with the host's number and text, and
  // Main does not start.
  host.refuse_module = VbaError{1004, "macros of this module may not run"};
  const RunOutcome outcome = run_module("Sub Main()\nEnd Sub\n", "Main", default_environment(), &host);
  EXPECT_EQ(outcome_text(outcome), "error 1004: macros of this module may not run");
  EXPECT_EQ(host.calls, std::vector<std::string>{"enter Module1"});
}

// The host is told again when control comes back to the caller's module, so it can always know
// whose code is running. A call into Module2 and its return therefore give three entries.
TEST(RunEntry, AModuleEntryIsAskedOnEveryCallAndReturn) {
  RecordingHost host;
  const std::vector<ModuleSource> project{standard("Module1", "Sub Main()\n  Helper\nEnd Sub\n"),
                                          document("ThisDocument", "Sub Helper()\nEnd Sub\n")};
  // Helper of a document module is not found by a bare name from another module.
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Main", default_environment(), &host)),
            "unknown-procedure: Helper");
  // Drops the entries of the first run, since the comparison below covers the whole log.
  host.calls.clear();
  const std::vector<ModuleSource> two{standard("Module1", "Sub Main()\n  Helper\nEnd Sub\n"),
                                      standard("Module2", "Sub Helper()\nEnd Sub\n")};
  EXPECT_EQ(outcome_text(run_project(two, "Module1", "Main", default_environment(), &host)), "completed");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"enter Module1", "enter Module2", "enter Module1"}));
}

}  // namespace
}  // namespace slides::vba::testing
