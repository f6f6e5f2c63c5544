// Calls: parameters (Optional, ParamArray, ByRef and ByVal), Static variables,
// named arguments, emulated Declares, Application.Run and CallByName.
#include <gtest/gtest.h>

#include "interp_fixture.h"

namespace slides::vba::testing {
namespace {

// Exercises how arguments reach procedures and how changes travel back, then the calls that name
// their target as text or reach outside the module. Most cases are complete module sources run by
// run_calls_table, which compares the outcome text of Main. The OnTime test adds a recording host
// and a grant to see what is handed over, and the CallByName test runs a project with a class
// module, entering it through several procedures.
struct CallsCase {
  const char* source;
  const char* expected;
};

// Each row gets a newly made environment, so nothing recorded there carries over to the next row.
// The host is null unless a test passes one.
void run_calls_table(const std::vector<CallsCase>& cases, MacroHost* host = nullptr) {
  for (const CallsCase& c : cases) {
    EXPECT_EQ(outcome_text(run_module(c.source, "Main", default_environment(), host)), c.expected) << c.source;
  }
}

// An omitted Variant counts as missing, while an omitted typed parameter takes its type's initial
// value, 0 or Nothing. A declared default is converted to the parameter's type like a passed
// value, so 70000 for an Integer overflows at the call. The default is looked at only when the
// argument is left out: F() as a default is refused for S() but does no harm to S("given").
TEST(Frames, OptionalAndParamArrayParameters) {
  // An empty ParamArray is still an array, with bounds 0 and -1. Passed values convert to the
  // parameter's type: 3.6 becomes Integer 4, and a String * 4 cuts "abcdefghij" to "abcd" and pads
  // "ab" with two spaces. Naming c skips b, which keeps its default, so S(1, c:=5) gives "125".
  run_calls_table({
      {"Function S(Optional x)\n  S = IsMissing(x)\nEnd Function\nFunction Main()\n  Main = S()\nEnd Function\n", "Boolean True"},
      {"Function S(Optional n As Long)\n  S = n\nEnd Function\nFunction Main()\n  Main = S()\nEnd Function\n", "Long 0"},
      {"Function S(Optional o As Object)\n  S = o Is Nothing\nEnd Function\nFunction Main()\n  Main = S()\nEnd Function\n",
       "Boolean True"},
      {"Function S(Optional n As Integer = 70000)\n  S = n\nEnd Function\nFunction Main()\n  Main = S()\nEnd Function\n",
       "error 6: Overflow"},
      {"Const Limit = 10\nFunction S(Optional n As Long = Limit + 1)\n  S = n\nEnd Function\nFunction Main()\n  Main = S()\nEnd Function\n",
       "Long 11"},
      {"Function F()\n  F = 1\nEnd Function\nFunction S(Optional t As String = F())\n  S = t\nEnd Function\nFunction Main()\n  Main = S()\nEnd Function\n",
       "language-feature-pending: optional-default-is-not-a-literal"},
      {"Function F()\n  F = 1\nEnd Function\nFunction S(Optional t As String = F())\n  S = t\nEnd Function\nFunction Main()\n  Main = S(\"given\")\nEnd Function\n",
       "String \"given\""},
      {"Function S(ParamArray a())\n  S = LBound(a) & \":\" & UBound(a)\nEnd Function\nFunction Main()\n  Main = S() & \" \" & S(1, 2, 3)\nEnd Function\n",
       "String \"0:-1 0:2\""},
      {"Function S(n As Integer)\n  S = n\nEnd Function\nFunction Main()\n  Main = S(3.6)\nEnd Function\n", "Integer 4"},
      {"Function S(n As Integer)\n  S = n\nEnd Function\nFunction Main()\n  Main = S(70000)\nEnd Function\n",
       "error 6: Overflow"},
      {"Function S(n As Long)\n  S = n\nEnd Function\nFunction Main()\n  Main = S(\"abc\")\nEnd Function\n",
       "error 13: Type mismatch"},
      {"Function S(t As String * 4)\n  S = t & \"|\"\nEnd Function\nFunction Main()\n  Main = S(\"abcdefghij\") & S(\"ab\")\nEnd Function\n",
       "String \"abcd|ab  |\""},
      {"Function S(a, Optional b = 2, Optional c = 3)\n  S = a & b & c\nEnd Function\nFunction Main()\n  Main = S(1, c:=5)\nEnd Function\n",
       "String \"125\""},
  });
}

// Parentheses turn an argument into a value, so Inc x makes x 2 and Inc (x) leaves it there. In
// Foo x, y, 5 only x is written back: y is ByVal and stays Empty, giving "10/", and the literal 5
// has no variable behind it.
TEST(Frames, ByReferenceArgumentsAreWrittenBack) {
  // Writing back covers more than plain variables: ParamArray items, array elements and record
  // fields all receive the new value. It converts to the type of the destination, so 9.6 assigned
  // to v arrives in the Integer field X as 10.
  run_calls_table({
      {"Sub Inc(n)\n  n = n + 1\nEnd Sub\nFunction Main()\n  Dim x\n  x = 1\n  Inc x\n  Inc (x)\n  Main = x\nEnd Function\n",
       "Integer 2"},
      {"Sub Inc(ByVal n)\n  n = n + 1\nEnd Sub\nFunction Main()\n  Dim x\n  x = 1\n  Inc x\n  Main = x\nEnd Function\n",
       "Integer 1"},
      {"Sub Foo(a, ByVal b, c)\n  a = 10: b = 20: c = 30\nEnd Sub\nFunction Main()\n  Dim x, y\n  Foo x, y, 5\n  Main = x & \"/\" & y\nEnd Function\n",
       "String \"10/\""},
      {"Sub Change(ParamArray items())\n  items(1) = \"changed\"\nEnd Sub\nFunction Main()\n  Dim a, b\n  Change a, b\n  Main = b\nEnd Function\n",
       "String \"changed\""},
      {"Sub SetIt(v)\n  v = 9\nEnd Sub\nFunction Main()\n  Dim arr(1 To 3)\n  SetIt arr(2)\n  Main = arr(2)\nEnd Function\n",
       "Integer 9"},
      {"Type P\n  X As Integer\nEnd Type\nSub SetIt(v)\n  v = 9.6\nEnd Sub\nFunction Main()\n  Dim p As P\n  SetIt p.X\n  Main = p.X\nEnd Function\n",
       "Integer 10"},
      // A constant passed by reference stays a constant.
      {"Const K = 1\nSub Inc(n)\n  n = n + 1\nEnd Sub\nFunction Main()\n  Inc K\n  Main = K\nEnd Function\n", "Integer 1"},
  });
}

// A Static variable outlives the call frame, so three calls in one expression return 1, 2 and 3,
// joined as "123".
TEST(Frames, StaticVariablesSurviveBetweenCalls) {
  // Fail leaves through Err.Raise on its first call, when n is 1. Main must go on past that error,
  // call Fail again and still return its own value.
  run_calls_table({
      {"Function Counter()\n  Static n As Long\n  n = n + 1\n  Counter = n\nEnd Function\nFunction Main()\n  Main = Counter() & Counter() & Counter()\nEnd Function\n",
       "String \"123\""},
      {"Sub Fail()\n  Static n As Long\n  n = n + 1\n  If n = 1 Then Err.Raise 5\nEnd Sub\nFunction Main()\n  On Error Resume Next\n  Fail\n  Fail\n  Main = \"ok\"\nEnd Function\n",
       "String \"ok\""},
  });
}

// Names decide the binding, not position: P(c:=5, a:=0) sets a to 0 and c to 5, and b takes its
// default 2, giving "025".
TEST(Frames, NamedArgumentsBindByParameterName) {
  // Each misuse has its own reason with the argument or procedure in it: a parameter filled twice,
  // a name that matches none, and names used with a ParamArray. Named arguments to the built-in
  // Left are refused too.
  run_calls_table({
      {"Function P(a, Optional b = 2, Optional c = 3)\n  P = a & b & c\nEnd Function\nFunction Main()\n  Main = P(c:=5, a:=0)\nEnd Function\n",
       "String \"025\""},
      {"Function P(a, b)\n  P = a & b\nEnd Function\nFunction Main()\n  Main = P(1, a:=2)\nEnd Function\n",
       "language-feature-pending: named-argument-already-specified:a in P"},
      {"Function P(a)\n  P = a\nEnd Function\nFunction Main()\n  Main = P(zz:=2)\nEnd Function\n",
       "language-feature-pending: named-argument-not-found:zz in P"},
      {"Function P(ParamArray a())\n  P = 1\nEnd Function\nFunction Main()\n  Main = P(a:=2)\nEnd Function\n",
       "language-feature-pending: named-arguments-with-paramarray:P"},
      {"Function Main()\n  Main = Left(String:=\"abc\", Length:=1)\nEnd Function\n", "language-feature-pending: named-arguments:Left"},
  });
}

// Time moves only when the macro asks, which makes exact results possible without waiting. A read
// of the tick count advances the clock by 1: the first read gives 1, Sleep 500 moves it to 501,
// and the second read gives 502. Two counter reads in a row likewise differ by 1.
TEST(Declares, TimingFunctionsRunOnAVirtualClock) {
  // A Declare is matched by its library and its real name, not by the name the macro uses. Wait
  // with Alias "Sleep" therefore sleeps, while a Sleep declared from user32 is an unknown
  // procedure. A negative duration raises error 450 instead of moving the clock back.
  run_calls_table({
      {"Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long\n"
       "Private Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n"
       "Function Main()\n  a = GetTickCount()\n  Sleep 500\n  b = GetTickCount()\n  Main = a & \"/\" & b\nEnd Function\n",
       "String \"1/502\""},
      {"Private Declare PtrSafe Sub Wait Lib \"kernel32\" Alias \"Sleep\" (ByVal ms As Long)\n"
       "Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long\n"
       "Function Main()\n  Wait 40\n  Main = GetTickCount()\nEnd Function\n",
       "Long 41"},
      {"Private Declare PtrSafe Function QueryPerformanceCounter Lib \"kernel32\" (c As Currency) As Long\n"
       "Private Declare PtrSafe Function QueryPerformanceFrequency Lib \"kernel32\" (f As Currency) As Long\n"
       "Function Main()\n  Dim f As Currency, c1 As Currency, c2 As Currency\n  QueryPerformanceFrequency f\n"
       "  QueryPerformanceCounter c1\n  QueryPerformanceCounter c2\n  Main = f & \"/\" & (c2 - c1)\nEnd Function\n",
       "String \"1000/1\""},
      {"Private Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\nSub Main()\n  Sleep -1\nEnd Sub\n",
       "error 450: Wrong number of arguments or invalid property assignment"},
      {"Private Declare PtrSafe Sub Sleep Lib \"user32\" (ByVal ms As Long)\nSub Main()\n  Sleep 1\nEnd Sub\n",
       "unknown-procedure: Sleep"},
  });
}

// The name is trimmed, compared without regard to case, and may carry its module, so "
// Module1.DOIT " finds DoIt. Omitted optional parameters take their defaults as in a direct call:
// 5 + 1 is 6.
TEST(ApplicationRun, CallsAProcedureOfTheProjectByName) {
  // Failures differ by cause. A name that isn't text returns an error value and raises nothing, a
  // missing or surplus argument raises 449 or 450, and a name that is blank, unknown or belongs to
  // another workbook raises 1004 with its own message.
  run_calls_table({
      {"Function DoIt(a, Optional b = 1)\n  DoIt = a + b\nEnd Function\nFunction Main()\n  Main = Application.Run(\"  Module1.DOIT \", 5)\nEnd Function\n",
       "Integer 6"},
      {"Function DoIt(a, Optional b = 1)\n  DoIt = a + b\nEnd Function\nFunction Main()\n  Main = Application.Run(\"DoIt\")\nEnd Function\n",
       "error 449: Argument not optional: DoIt"},
      {"Function DoIt(a, Optional b = 1)\n  DoIt = a + b\nEnd Function\nFunction Main()\n  Main = Application.Run(\"DoIt\", 1, 2, 3)\nEnd Function\n",
       "error 450: Wrong number of arguments or invalid property assignment"},
      {"Function Main()\n  Main = Application.Run(42)\nEnd Function\n", "Error Error 2015"},
      {"Function Main()\n  Main = Application.Run(\"Missing1\")\nEnd Function\n",
       "error 1004: Application.Run cannot find a procedure named 'Missing1' in this project"},
      {"Function Main()\n  Main = Application.Run(\"'Book1.xlsm'!DoIt\")\nEnd Function\n",
       "error 1004: Application.Run names a procedure of another workbook (Book1.xlsm), and this run holds only its own project"},
      {"Function Main()\n  Main = Application.Run(\"  \")\nEnd Function\n",
       "error 1004: Application.Run needs the name of a procedure to run"},
  });
}

TEST(ApplicationOnTime, HandsItsRequestToTheHostBehindTheGate) {
  // Naming Schedule skips the argument between it and the procedure, which shows up as Missing in
  // the text of the denied call.
  const std::string source =
      "Sub Later()\nEnd Sub\nSub Main()\n  Application.OnTime 45000.5, \"Later\", Schedule:=False\nEnd Sub\n";
  RecordingHost host;
  // Scheduling a procedure starts macro code: it needs the process-spawn grant.
  EXPECT_EQ(outcome_text(run_module(source, "Main", default_environment(), &host)),
            "capability-denied: process-spawn of `Later` at Application.OnTime(45000.5, \"Later\", Missing, False) "
            "\u2014 process-spawn of `Later` is not covered by any grant of this run (1 grant(s))");
  // The denial must come before the host is called; a refused request that still got scheduled
  // would defeat the grant.
  EXPECT_TRUE(host.scheduled.empty());
  RunEnvironment granted = default_environment();
  // Added to the grants already in the default environment. It names the procedure as the macro
  // writes it, without the module.
  granted.capability_policy.grants.push_back(Grant{GrantKind::ProcessSpawnOf, "Later"});
  const RunOutcome outcome = run_module(source, "Main", granted, &host);
  EXPECT_EQ(outcome_text(outcome), "completed");
  // Stops here if nothing was recorded, since the next lines index the first entry.
  ASSERT_EQ(host.scheduled.size(), 1u);
  // The host receives the resolved name with its module, so it can start the procedure later
  // without searching for it.
  EXPECT_EQ(host.scheduled[0].procedure, "Module1.Later");
  EXPECT_EQ(host.scheduled[0].earliest, 45000.5);
  // Schedule:=False is passed on as given; deciding what it means is left to the host.
  EXPECT_FALSE(host.scheduled[0].schedule);
  // These rows run without a host. An unknown procedure or an argument given twice fails first,
  // and a valid request ends as pending on the host, not as a denial.
  run_calls_table({{"Sub Main()\n  Application.OnTime 1, \"Nowhere\"\nEnd Sub\n",
              "error 1004: Application.OnTime cannot find a procedure named 'Nowhere' in this project"},
             {"Sub Later()\nEnd Sub\nSub Main()\n  Application.OnTime 1, \"Later\", Procedure:=\"Later\"\nEnd Sub\n",
              "error 450: Wrong number of arguments or invalid property assignment"},
             {"Sub Later()\nEnd Sub\nSub Main()\n  Application.OnTime 1, \"Later\"\nEnd Sub\n",
              "host-op-pending-excel-host: Application.OnTime"}});
}

TEST(CallByName, CallsAMemberWhoseNameIsText) {
  // Box keeps its size in a private variable, so the only way to it is through the property
  // procedures that CallByName has to pick by call type.
  const std::vector<ModuleSource> project{
      class_module("Box", "Private mSize As Long\nPublic Property Get Size() As Long\n  Size = mSize\nEnd Property\n"
                          "Public Property Let Size(v As Long)\n  mSize = v\nEnd Property\n"
                          "Public Function Twice(n)\n  Twice = n * 2\nEnd Function\n"),
      standard("Module1", "Function Main()\n  Dim b As New Box\n  CallByName b, \"Size\", VbLet, 7\n"
                          "  Main = CallByName(b, \"Size\", VbGet) & \"/\" & CallByName(b, \"Twice\", VbMethod, 4) & \"/\" & "
                          "CallByName(b, \"size\", 2.5)\nEnd Function\n"
                          "Sub Bad(t)\n  Dim b As New Box\n  x = CallByName(b, \"Size\", t)\nEnd Sub\n"
                          "Sub Few()\n  Dim b As New Box\n  x = CallByName(b, \"Size\")\nEnd Sub\n"
                          "Sub NoObject()\n  x = CallByName(Nothing, \"Size\", VbGet)\nEnd Sub\n")};
  // VbLet stores 7, VbGet reads it back, and Twice(4) gives 8. The last call type, 2.5, rounds to
  // 2, which is VbGet, and the name "size" matches in any case, so it reads 7 again.
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Main", library_environment())), "String \"7/8/7\"");
  // Call type 3 equals none of VbMethod (1), VbGet (2), VbLet (4) or VbSet (8), so no member is
  // called.
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Bad", library_environment(), nullptr, {VbaValue::from_long(3)})),
            "error 438: Object doesn't support this property or method");
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Few", library_environment())),
            "error 450: Wrong number of arguments or invalid property assignment");
  // Nothing as the object is an invalid argument, error 5, and not the error 91 of an ordinary
  // member call on Nothing.
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "NoObject", library_environment())),
            "error 5: Invalid procedure call or argument");
}

}  // namespace
}  // namespace slides::vba::testing
