// The lowering's promises over whole modules: every block number in range,
// every temporary defined once before it is read, spans inside their blocks;
// and modules at the front end's nesting limit or with very long statement
// lists lower without running out of stack.
#include <gtest/gtest.h>

#include "invariants.h"
#include "lowering_fixture.h"

namespace slides::vba {
namespace {

using test::broken_invariants;
using test::lower_source;

const char* const kModules[] = {
    // Loops, With and Select Case inside one another, with transfers out.
    "Option Base 1\n"
    "Sub Mixed(items As Collection, Optional limit As Long = 10)\n"
    "Dim total As Long, arr(3) As Double\n"
    "On Error GoTo Fail\n"
    "With items\n"
    "For Each it In .Items\n"
    "Select Case it.Kind\n"
    "Case 1, 2 To 4\n"
    "For i = .Count To 1 Step -1\n"
    "If i > limit Then Exit For Else total = total + i\n"
    "Next\n"
    "Case Is >= 10\n"
    "Do While total < 100\n"
    "total = total * 2\n"
    "If total = 64 Then Exit Do\n"
    "Loop\n"
    "Case Else\n"
    "Exit For\n"
    "End Select\n"
    "Next\n"
    "End With\n"
    "Exit Sub\n"
    "Fail:\n"
    "Debug.Print Err.Number, Err.Description\n"
    "Resume Next\n"
    "End Sub\n",
    // A jump into a With block: the With object is defined in a block that
    // leads to the label, not in every block that does.
    "Sub Into()\n"
    "GoTo Inside\n"
    "With Application.ActivePresentation\n"
    "Inside:\n"
    ".Slides(1).Shapes(1).TextFrame.TextRange.Text = \"x\"\n"
    "End With\n"
    "End Sub\n",
    // Code after a Select Case whose only arm leaves the loop is never run;
    // an error handler is reached only through On Error.
    "Sub Dead(items)\n"
    "With items\n"
    "On Error GoTo Handler\n"
    "For Each it In .Items\n"
    "Select Case it.Kind\n"
    "Case Else\n"
    "Exit For\n"
    "End Select\n"
    ".Touch it\n"
    "Next\n"
    "Exit Sub\n"
    "Handler:\n"
    ".Reset\n"
    "End With\n"
    "End Sub\n",
    // Calls, files, Mid, ReDim and Err in one place.
    "Function Build(ByRef s As String, ParamArray rest()) As String\n"
    "ReDim Preserve buf(1 To UBound(rest) + 1) As String\n"
    "Open Environ(\"TEMP\") & \"\\log.txt\" For Append As #1\n"
    "Print #1, s; \" \"; rest(0),\n"
    "Close #1\n"
    "Mid(s, 1, 1) = UCase$(Left$(s, 1))\n"
    "If Len(s) = 0 Then Err.Raise 5, \"Build\", \"empty\"\n"
    "Set d = CreateObject(\"Scripting.Dictionary\")\n"
    "d.Add Key:=s, Item:=rest\n"
    "Build = s & CStr(d.Count)\n"
    "Erase buf\n"
    "End Function\n",
};

TEST(LoweringInvariantsTest, AssortedModulesKeepTheirPromises) {
  for (const char* source : kModules) {
    IrModule module = lower_source(source);
    ASSERT_FALSE(module.procedures.empty()) << source;
    EXPECT_EQ(broken_invariants(module), std::vector<std::string>{}) << source;
    for (const ProcedureDiagnostics& d : module.procedure_diagnostics) {
      EXPECT_TRUE(d.ok) << source << (d.errors.empty() ? "" : d.errors[0]);
    }
  }
}

std::string repeat(std::string_view text, size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

TEST(LoweringInvariantsTest, DeepNestingAndLongListsLowerWithoutRecursingPerStatement) {
  const size_t depth = kMaxNesting - 10;
  const std::string nested_blocks = "Sub Deep()\n" + repeat("With o\nIf a Then\nFor i = 1 To 2\n", depth / 3) +
                                    "x = 1\n" + repeat("Next\nEnd If\nEnd With\n", depth / 3) + "End Sub\n";
  // Each "-(" and "f(" adds two levels to the expression.
  const std::string nested_expression = "Sub Deep()\nx = " + repeat("-(", depth / 4) + "a" +
                                        repeat(")", depth / 4) + " + " + repeat("f(", depth / 4) +
                                        "1" + repeat(")", depth / 4) + "\nEnd Sub\n";
  const std::string long_list =
      "Sub Many()\n" + repeat("x = x + 1\nIf x Then y = 2\n", 20000) + "End Sub\n";
  for (const std::string* source : {&nested_blocks, &nested_expression, &long_list}) {
    IrModule module = lower_source(*source);
    ASSERT_EQ(module.procedures.size(), 1u);
    EXPECT_TRUE(module.procedure_diagnostics[0].ok) << source->substr(0, 80);
    EXPECT_EQ(broken_invariants(module), std::vector<std::string>{}) << source->substr(0, 80);
    if (source == &long_list) {
      EXPECT_EQ(module.procedures[0].statement_spans.size(), 40000u);
    }
  }
}

}  // namespace
}  // namespace slides::vba
