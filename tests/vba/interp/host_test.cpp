// Paths into the host's object model: reads, calls and assignments, ByRef
// arguments the host writes back, bare names the host answers, default
// members, Debug, MsgBox and InputBox, and the workbook save events.
#include <gtest/gtest.h>

#include "interp_fixture.h"

namespace slides::vba::testing {
namespace {

// The host is asked for a whole path at once, so ActivePresentation.Slides.Count needs one table
// entry and no entry for ActivePresentation.Slides. Once p holds host object 0, its members are
// rendered from the object instead of the name it came from, which is why the deck's name is keyed
// as "<object 0>.Name". Joining n = 3 with that name gives "3deck".
TEST(HostPaths, ReadsCallsAndAssignmentsReachTheHost) {
  RecordingHost host;
  host.members["ActivePresentation.Slides.Count"] = VbaValue::from_long(3);
  host.members["ActivePresentation"] = VbaValue::host_object(0);
  host.members["<object 0>.Name"] = VbaValue::from_string("deck");
  const RunOutcome outcome = run_module(
      "Function Main()\n  Dim p\n  Set p = ActivePresentation\n  n = ActivePresentation.Slides.Count\n"
      "  ActivePresentation.Slides(1).Shapes(2).Left = 10\n  Main = n & p.Name\nEnd Function\n",
      "Main", default_environment(), &host);
  EXPECT_EQ(outcome_text(outcome), "String \"3deck\"");
  // The whole log is compared, so order and wording both count: entering the module comes first,
  // and a bare name is logged as a call where a dotted path is logged as a get.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"enter Module1", "call ActivePresentation", "get ActivePresentation.Slides.Count",
                                                  "let ActivePresentation.Slides(1).Shapes(2).Left = 10",
                                                  "get <object 0>.Name"}));
}

// With no host bound, a dotted path ends the run with a fault that names the path, while a bare
// name with arguments is reported as an unknown procedure.
TEST(HostPaths, WithoutAHostPathsArePending) {
  EXPECT_EQ(outcome_text(run_module("Sub Main()\n  x = ActivePresentation.Slides.Count\nEnd Sub\n")),
            "host-op-pending-excel-host: ActivePresentation.Slides.Count");
  EXPECT_EQ(outcome_text(run_module("Sub Main()\n  x = Nowhere(1)\nEnd Sub\n")), "unknown-procedure: Nowhere");
}

TEST(HostPaths, HostErrorsAreTrappable) {
  RecordingHost host;
  // Errors are looked up before values, so Shapes(9) fails with 9 instead of the 438 that a path
  // without an entry gets. Frobnicate has no entry, and the fault it leads to ends the run even
  // under On Error Resume Next.
  host.member_errors["Shapes(9)"] = VbaError{9, "Subscript out of range"};
  const RunOutcome outcome = run_module(
      "Function Main()\n  On Error Resume Next\n  x = Shapes(9)\n  a = Err.Number\n  y = Frobnicate(1)\n  Main = a\nEnd Function\n",
      "Main", default_environment(), &host);
  // A host error 9 on a bare call is trappable; a name the host does not know
  // either is an unknown procedure, which is no error.
  EXPECT_EQ(outcome_text(outcome), "unknown-procedure: Frobnicate");
}

// Entries ending in #0 and #1 are the values the host writes back, by argument position from zero.
// The 2.5 for a is converted to its declared Integer and rounds half to even, giving 2. The 77
// belongs to the literal 5, which has no variable to receive it. Nothing is written for b, so it
// keeps 2 and the result is "2/2".
TEST(HostPaths, ByReferenceArgumentsComeBackFromTheHost) {
  RecordingHost host;
  host.members["Tool.Measure(1, 5, 2)"] = VbaValue::from_long(0);
  host.members["Tool.Measure(1, 5, 2)#0"] = VbaValue::from_double(2.5);
  host.members["Tool.Measure(1, 5, 2)#1"] = VbaValue::from_long(77);
  const RunOutcome outcome = run_module(
      "Function Main()\n  Dim a As Integer, b\n  a = 1: b = 2\n  Tool.Measure a, 5, b\n  Main = a & \"/\" & b\nEnd Function\n",
      "Main", default_environment(), &host);
  EXPECT_EQ(outcome_text(outcome), "String \"2/2\"");
  // The digits mark which arguments are variables: a and b are, the literal 5 is not. Index 1 is
  // used because entry 0 is the module entry.
  EXPECT_EQ(host.calls[1], "get Tool.Measure(1, 5, 2) byref 101");
}

// Selection yields an object, but s is a String, so the assignment has to ask the host for the
// object's default member. That request has its own key, "default <object 4>".
TEST(HostPaths, BareNamesAndDefaultMembers) {
  RecordingHost host;
  host.members["Selection"] = VbaValue::host_object(4);
  host.members["default <object 4>"] = VbaValue::from_string("text");
  const RunOutcome outcome =
      run_module("Function Main()\n  Dim s As String\n  s = Selection\n  Main = s\nEnd Function\n", "Main",
                 default_environment(), &host);
  EXPECT_EQ(outcome_text(outcome), "String \"text\"");
}

// Each Debug.Print reaches the host as one finished text, and an empty Print as an empty one. A
// Debug.Assert that holds, or has no condition, does nothing; a failing one raises a trappable
// error, which the last Print shows as 438.
TEST(HostPaths, DebugPrintAndAssert) {
  RecordingHost host;
  const RunOutcome outcome = run_module(
      "Sub Main()\n  Debug.Print \"a\"; 1, True\n  Debug.Print\n  Debug.Assert 1 = 1\n  Debug.Assert\n"
      "  On Error Resume Next\n  Debug.Assert 1 = 2\n  Debug.Print Err.Number\nEnd Sub\n",
      "Main", default_environment(), &host);
  EXPECT_EQ(outcome_text(outcome), "completed");
  EXPECT_EQ(host.printed, (std::vector<std::string>{"a 1 True", "", "438"}));
  // The failing assertion raises the same error number when no host is bound.
  EXPECT_EQ(outcome_text(run_module("Sub Main()\n  Debug.Assert False\nEnd Sub\n")),
            "error 438: Debug.Assert: условие Debug.Assert не выполнено; живой VBA останавливает макрос и                      "
            "открывает редактор, а редактора у этого прогона нет");
}

TEST(HostPaths, MsgBoxAndInputBoxAskTheHost) {
  RecordingHost host;
  // One answer is queued for two MsgBox calls. The first takes it; the second finds the queue
  // empty, and the run ends as pending instead of inventing a button. Its prompt is still
  // recorded, and is found by name although Title is written first.
  host.msgbox_answers = {VbaValue::from_integer(6)};
  const RunOutcome outcome = run_module(
      "Function Main()\n  Main = MsgBox(\"Sure?\", vbYesNo, \"Title\")\n  MsgBox Title:=\"t\", Prompt:=\"second\"\nEnd Function\n",
      "Main", default_environment(), &host);
  EXPECT_EQ(outcome_text(outcome), "interaction-pending: MsgBox asked \"second\" and no host was bound to answer it");
  EXPECT_EQ(host.prompts, (std::vector<std::string>{"Sure?", "second"}));
  EXPECT_EQ(outcome_text(run_module("Sub Main()\n  MsgBox \"hi\"\nEnd Sub\n")),
            "interaction-pending: MsgBox asked \"hi\" and no host was bound to answer it");
  // The recording host gives no answer to any InputBox, so this ends as pending even with a host
  // bound.
  EXPECT_EQ(outcome_text(run_module("Sub Main()\n  x = InputBox(\"Name?\")\nEnd Sub\n", "Main", default_environment(), &host)),
            "interaction-pending: InputBox asked \"Name?\" and no host was bound to answer it");
  EXPECT_EQ(outcome_text(run_module("Sub Main()\n  MsgBox 1, 2, 3, 4, 5, 6\nEnd Sub\n", "Main", default_environment(), &host)),
            "argument-count: MsgBox expects 1 through 5, got 6");
}

TEST(HostPaths, MsgBoxPromptsCountAgainstTheRunsMemory) {
  RecordingHost host;
  // Eight answers cover all eight passes, so a missing answer cannot end the run before the memory
  // limit does.
  for (int i = 0; i < 8; ++i) host.msgbox_answers.push_back(VbaValue::from_integer(1));
  RunEnvironment small = default_environment();
  // Eight prompts of 1000 characters cannot fit in a budget of 4096, so the run must fail partway,
  // before a fourth prompt is shown.
  small.locale.size_budget = SizeBudget(4096);
  const RunOutcome outcome = run_module(
      "Sub Main()\n  For i = 1 To 8\n    MsgBox String(1000, \"x\")\n  Next\nEnd Sub\n", "Main", small, &host);
  EXPECT_EQ(outcome_text(outcome), "error 7: Out of memory");
  EXPECT_LT(host.prompts.size(), 4u);
}

TEST(WorkbookEvents, ThisWorkbookSaveRunsTheProjectsSaveEvents) {
  // Builds a one-module project with the given text as the first lines of Workbook_BeforeSave.
  // Saved runs in the same module as the handlers, so it can return the Log they appended to.
  const auto project = [](const std::string& before) {
    return std::vector<ModuleSource>{
        document("ThisWorkbook", "Public Log\nPrivate Sub Workbook_BeforeSave(ByVal SaveAsUI As Boolean, Cancel As Boolean)\n" + before +
                                     "\n  Log = Log & \"before;\"\nEnd Sub\n"
                                     "Private Sub Workbook_AfterSave(ByVal Success As Boolean)\n  Log = Log & \"after \" & Success & \";\"\nEnd Sub\n"
                                     "Public Function Saved()\n  ThisWorkbook.Save\n  Saved = Log\nEnd Function\n")};
  };
  RecordingHost host;
  host.members["Application.EnableEvents"] = VbaValue::from_boolean(true);
  // The entry lets the save succeed; without it the host would answer error 438.
  host.members["ThisWorkbook.Save"] = VbaValue::empty();
  EXPECT_EQ(outcome_text(run_project(project("  Cancel = True"), "ThisWorkbook", "Saved", default_environment(), &host)),
            "String \"before;after False;\"");
  // Cancel = True in BeforeSave keeps the save from reaching the host, and AfterSave then runs
  // with Success False.
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "get ThisWorkbook.Save"), 0);
  // The log outlives a run, so it is cleared to make the next count cover the second run alone.
  host.calls.clear();
  EXPECT_EQ(outcome_text(run_project(project(""), "ThisWorkbook", "Saved", default_environment(), &host)),
            "String \"before;\"");
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "get ThisWorkbook.Save"), 1);
  host.members["Application.EnableEvents"] = VbaValue::from_boolean(false);
  // With events disabled neither handler runs, Log is never assigned, and Saved returns Empty.
  EXPECT_EQ(outcome_text(run_project(project("  Cancel = True"), "ThisWorkbook", "Saved", default_environment(), &host)),
            "Empty Empty");
  // EnableEvents must be a real Boolean: a Long 1 ends the run with a fault and is not taken as
  // True.
  host.members["Application.EnableEvents"] = VbaValue::from_long(1);
  EXPECT_EQ(outcome_text(run_project(project(""), "ThisWorkbook", "Saved", default_environment(), &host)),
            "language-feature-pending: Application.EnableEvents did not return Boolean");
}

}  // namespace
}  // namespace slides::vba::testing
