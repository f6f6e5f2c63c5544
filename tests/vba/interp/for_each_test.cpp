// For Each over arrays, Collections (live), Dictionaries, RegExp results and
// host collections, and the loop variable at the end.
#include <gtest/gtest.h>

#include "interp_fixture.h"

namespace slides::vba::testing {
namespace {

// Runs For Each loops in generated VBA modules and checks the text each loop builds, or the error
// or refusal it ends with. A row supplies module-level declarations, the body of Main and the
// expected outcome; run_for_each_table joins the first two into a source, runs it and compares.
// The rows mostly append each visited item to s, so the expected string shows both which items
// were visited and in what order. The host is optional, and the last test passes one object
// through several tables, so what is set on it carries over to the next table.
struct ForEachCase {
  const char* declarations;
  const char* body;
  const char* expected;
};

void run_for_each_table(const std::vector<ForEachCase>& cases, MacroHost* host = nullptr) {
  const RunEnvironment environment = library_environment();
  for (const ForEachCase& c : cases) {
    // The declarations come before Main, so a row can define helper functions and module-level
    // variables there.
    const std::string source =
        std::string(c.declarations) + "\nFunction Main()\n" + c.body + "\nEnd Function\n";
    EXPECT_EQ(outcome_text(run_module(source, "Main", environment, host)), c.expected) << c.declarations << " | " << c.body;
  }
}

TEST(ForEach, WalksArraysFromASnapshotFirstSubscriptFastest) {
  // For a(0 To 1, 0 To 2) the first subscript changes quickest: 00, 10, 01, 11, 02, 12. Writing
  // a(2) = 9 during the loop does not change the 3 still to come, because the walk uses the
  // elements as they stood at the start. The two empty loops differ in x: undeclared, it stays
  // unbound, while a declared x loses its 5 and ends Empty.
  run_for_each_table({
      {"", "Dim a(0 To 1, 0 To 2), s\n  For i = 0 To 1: For j = 0 To 2: a(i, j) = i & j: Next: Next\n"
           "  For Each x In a\n    s = s & x & \" \"\n  Next\n  Main = s",
       "String \"00 10 01 11 02 12 \""},
      {"", "Dim a, s\n  a = Array(1, 2, 3)\n  For Each x In a\n    a(2) = 9\n    s = s & x\n  Next\n  Main = s", "String \"123\""},
      {"", "Dim s\n  For Each x In Array(\"p\", \"q\")\n    s = s & x\n  Next\n  Main = s", "String \"pq\""},
      {"", "Dim s\n  For Each x In Split(\"a b\")\n    s = s & x\n  Next\n  Main = s", "String \"ab\""},
      {"Function Items()\n  Items = Array(4, 5)\nEnd Function", "Dim s\n  For Each x In Items()\n    s = s & x\n  Next\n  Main = s",
       "String \"45\""},
      {"", "Dim d() As Long\n  For Each x In d\n  Next", "error 92: For loop not initialized"},
      // A loop variable that did not exist before an empty loop is not created.
      {"", "For Each x In Array()\n  Next\n  Main = IsEmpty(x)", "unbound-name: x"},
      {"", "Dim x\n  x = 5\n  For Each x In Array()\n  Next\n  Main = IsEmpty(x)", "Boolean True"},
  });
}

TEST(ForEach, WalksACollectionLive) {
  // Removing the current item 1 moves 2 into its place, yet 2 is still visited; removing both 1
  // and 2 ends the loop after 1. Items added at the end are reached, so 1 grows to 123, while one
  // inserted before the current item is not, and the current item is not repeated. In the last row
  // the state of the loop left early must be dropped, or the second pass would go on in the old
  // Collection and not give 7 and 8.
  run_for_each_table({
      {"", "Dim c As New Collection, s\n  c.Add 1: c.Add 2: c.Add 3\n  For Each x In c\n    If x = 1 Then c.Remove 1\n    s = s & x\n  Next\n  Main = s",
       "String \"123\""},
      {"", "Dim c As New Collection, s\n  c.Add 1: c.Add 2: c.Add 3\n  For Each x In c\n    If x = 1 Then c.Remove 1: c.Remove 1\n    s = s & x\n  Next\n  Main = s",
       "String \"1\""},
      {"", "Dim c As New Collection, s\n  c.Add 1\n  For Each x In c\n    If x < 3 Then c.Add x + 1\n    s = s & x\n  Next\n  Main = s",
       "String \"123\""},
      {"", "Dim c As New Collection, s\n  c.Add \"b\"\n  For Each x In c\n    If x = \"b\" Then c.Add \"a\", Before:=1\n    s = s & x\n  Next\n  Main = s",
       "String \"b\""},
      {"", "Dim c As New Collection, s, x\n  For Each x In c\n  Next\n  Main = IsEmpty(x)", "Boolean True"},
      {"", "Dim c As New Collection, o As Object\n  c.Add New Collection\n  For Each o In c\n  Next\n  Main = o Is Nothing",
       "Boolean True"},
      // Leaving a Collection loop early and running the statement again over an array.
      {"", "Dim c As New Collection, src, s\n  c.Add 1: c.Add 2\n  Set src = c\n"
           "  For k = 1 To 2\n    For Each x In src\n      s = s & x\n      If k = 1 Then Exit For\n    Next\n    src = Array(7, 8)\n  Next\n  Main = s",
       "String \"178\""},
  });
}

TEST(ForEach, WalksDictionaryKeysAndRegExpMatches) {
  // The key z added during the loop is not visited, so the keys are b and a in insertion order. In
  // the text 1 2x the first match has no x, and its second submatch is still walked, as an empty
  // item.
  run_for_each_table({
      {"", "Dim d, s\n  Set d = CreateObject(\"Scripting.Dictionary\")\n  d(\"b\") = 1: d(\"a\") = 2\n"
           "  For Each k In d\n    d(\"z\") = 3\n    s = s & k\n  Next\n  Main = s",
       "String \"ba\""},
      {"", "Dim re, s\n  Set re = CreateObject(\"VBScript.RegExp\")\n  re.Pattern = \"(\\d)(x)?\"\n  re.Global = True\n"
           "  For Each m In re.Execute(\"1 2x\")\n    s = s & m.Value & \";\"\n    For Each g In m.SubMatches\n      s = s & \"[\" & g & \"]\"\n    Next\n  Next\n  Main = s",
       "String \"1;[1][]2x;[2][x]\""},
      {"", "Dim d, s\n  Set d = CreateObject(\"Scripting.Dictionary\")\n  d.Add 1, \"one\": d.Add 2, \"two\"\n"
           "  For Each v In d.Items\n    s = s & v\n  Next\n  For Each k In d.Keys()\n    s = s & k\n  Next\n  Main = s",
       "String \"onetwo12\""},
  });
}

TEST(ForEach, TheLoopVariableLivesWhereItIsDeclared) {
  // Peek reads the module's item while the loop runs, so 12 shows that the loop writes that
  // variable, and True shows it is Empty afterwards. The failing sources differ: an Empty Variant
  // is error 13, an object variable holding Nothing is error 424.
  run_for_each_table({
      // A module-level loop variable is that variable, not a new local.
      {"Dim item\nFunction Peek()\n  Peek = item\nEnd Function",
       "Dim s\n  For Each item In Array(1, 2)\n    s = s & Peek()\n  Next\n  Main = s & \"/\" & IsEmpty(Peek())",
       "String \"12/True\""},
      {"", "Dim v\n  For Each x In v\n  Next", "error 13: Type mismatch"},
      {"", "Dim o As Object\n  For Each x In o\n  Next", "error 424: Object required"},
      {"", "For Each x In ActivePresentation.Slides\n  Next", "host-op-pending-excel-host: ActivePresentation.Slides"},
  });
}

TEST(ForEach, HostCollectionsAreAskedBehindTheGate) {
  RecordingHost host;
  run_for_each_table({{"", "For Each x In ActivePresentation.Slides\n  Next",
              "language-feature-pending: enumeration of ActivePresentation.Slides"}},
            &host);
  // The refusal alone would not show that the host was asked, so its last recorded call is checked
  // too.
  EXPECT_EQ(host.calls.back(), "enum ActivePresentation.Slides");
  // With two values supplied, the same loop source now yields 1 and 2.
  host.enumeration = std::vector<VbaValue>{VbaValue::from_long(1), VbaValue::from_long(2)};
  run_for_each_table({{"", "Dim s\n  For Each x In ActivePresentation.Slides\n    s = s & x\n  Next\n  Main = s", "String \"12\""}},
            &host);
  // Here the loop's source is itself a call that needs file-read, and the run's one grant does not
  // cover it, so the outcome is the denial, even though the host still has values to enumerate.
  run_for_each_table({{"", "For Each x In Workbooks.Open(\"C:\\secret.xlsx\")\n  Next",
              "capability-denied: file-read of `C:\\secret.xlsx` at Workbooks.Open(\"C:\\secret.xlsx\") \u2014 "
              "file-read of `C:\\secret.xlsx` is not covered by any grant of this run (1 grant(s))"}},
            &host);
}

}  // namespace
}  // namespace slides::vba::testing
