// Arrays: Dim and ReDim with Preserve, element reads and writes through calls
// and paths, Erase, and indexes rounded half to even.
#include <gtest/gtest.h>

#include "interp_fixture.h"

namespace slides::vba::testing {
namespace {

// Runs short macros through the interpreter and compares the text of each outcome, a typed value
// or an error, with an expected string. A row gives module-level declarations and the body of a
// generated Main, and run_table joins the two into one module and runs it. One test works
// differently: it compiles a program, edits its lowered instructions and runs the result, because
// the order of reads it needs is set up in the instructions themselves.
struct Case {
  const char* declarations;
  const char* body;
  const char* expected;
};

// Every row fails at the same source line, so the declarations and body are streamed into the
// message to tell which row it was. One environment serves the whole table.
void run_table(const std::vector<Case>& cases) {
  const RunEnvironment environment = library_environment();
  for (const Case& c : cases) {
    const std::string source =
        std::string(c.declarations) + "\nFunction Main()\n" + c.body + "\nEnd Function\n";
    EXPECT_EQ(outcome_text(run_module(source, "Main", environment)), c.expected) << c.declarations << " | " << c.body;
  }
}

// Preserve keeps old elements and gives new ones the type's initial value, so growing 1 To 3 into
// 1 To 5 yields "7/0". With Preserve only the upper bound of the last dimension may change: 1 To
// 2, 1 To 3 may become 1 To 2, 1 To 4, but a new lower bound or a new first dimension raises error
// 9. Bounds round half to even, so ReDim a(2.5) has upper bound 2.
TEST(Arrays, DimAndReDimShapeArraysWhenTheyRun) {
  // Rows ending in language-feature-pending pin refusals: the run stops with a named reason
  // instead of guessing a result. ReDim a(3000, 3000) asks for 3001 * 3001 elements, about nine
  // million, and must end in error 7.
  run_table({
      {"", "Dim a(1 To 3) As Integer\n  Main = TypeName(a(1)) & a(1) & UBound(a)", "String \"Integer03\""},
      {"", "Dim a(1 To 3) As Integer\n  ReDim a(5)", "error 10: This array is fixed or temporarily locked"},
      {"", "Dim a() As String\n  ReDim Preserve a(2)\n  Main = UBound(a) & \"[\" & a(2) & \"]\"", "String \"2[]\""},
      {"", "Dim a() As Long\n  ReDim a(1 To 3)\n  a(3) = 7\n  ReDim Preserve a(1 To 5)\n  Main = a(3) & \"/\" & a(5)",
       "String \"7/0\""},
      {"", "Dim a() As Long\n  ReDim a(1 To 3)\n  ReDim Preserve a(0 To 5)", "error 9: Subscript out of range"},
      {"", "Dim a()\n  ReDim a(1 To 2, 1 To 3)\n  a(2, 3) = \"x\"\n  ReDim Preserve a(1 To 2, 1 To 4)\n  Main = a(2, 3)",
       "String \"x\""},
      {"", "Dim a()\n  ReDim a(1 To 2, 1 To 3)\n  ReDim Preserve a(1 To 3, 1 To 3)", "error 9: Subscript out of range"},
      {"", "Dim a()\n  ReDim a(2.5)\n  Main = UBound(a)", "Long 2"},
      {"", "Dim a()\n  ReDim a(3 To 1)", "error 9: Subscript out of range"},
      {"", "Dim a()\n  ReDim a(3000, 3000)", "error 7: Out of memory"},
      {"", "ReDim b(3)\n  Main = TypeName(b) & UBound(b)", "String \"Variant()3\""},
      {"", "ReDim c(3) As Currency", "language-feature-pending: unmodelled-declared-type: c As Currency()"},
      {"", "Dim c(3) As Currency\n  Main = TypeName(c)", "String \"Currency()\""},
      {"", "Dim v\n  ReDim v(3)", "language-feature-pending: redim-of-a-non-array-slot:v"},
      {"", "Dim x() As Integer\n  ReDim x(3) As Long", "language-feature-pending: redim-changes-the-element-type:x"},
      {"", "Dim x() As Integer\n  ReDim x(3) As Integer\n  Main = UBound(x)", "Long 3"},
      {"", "Dim e(2) As VbMsgBoxResult\n  Main = e", "language-feature-pending: unmodelled-declared-type: e As VbMsgBoxResult()"},
      {"Sub P(ParamArray a())\n  ReDim a(3)\nEnd Sub", "P 1", "language-feature-pending: redim-of-paramarray:a"},
      {"Type T\n  Items() As Long\nEnd Type", "Dim t As T\n  ReDim t.Items(4)\n  t.Items(4) = 2\n  Main = UBound(t.Items) & t.Items(4)",
       "String \"42\""},
      {"Dim shared() As Long", "ReDim shared(2)\n  shared(2) = 5\n  Main = shared(2)", "Long 5"},
  });
}

TEST(Arrays, ElementsAreReadAndWrittenWithRoundedIndexes) {
  // Erase depends on how the array was declared: a fixed one keeps its bounds and has its elements
  // reset, giving "30", while a dynamic one loses its bounds, so UBound raises error 9. A local
  // variable holding an array also wins over a function of the same name, so f(1) is 20 and not a
  // call.
  run_table({
      {"", "Dim a(1 To 5) As Integer\n  a(1) = 5.4\n  Main = a(1)", "Integer 5"},
      {"", "Dim a(1 To 5) As Integer\n  a(7) = 5", "error 9: Subscript out of range"},
      {"", "Dim a(0 To 5)\n  a(2) = \"two\"\n  a(4) = \"four\"\n  Main = a(1.5) & a(2.5) & a(3.5)", "String \"twotwofour\""},
      {"", "Dim a(0 To 5)\n  Main = a(3000000000)", "error 6: Overflow"},
      {"", "Dim a(0 To 1)\n  Set a(1) = 5", "error 424: Object required"},
      {"", "Dim a(0 To 1)\n  Set a(1) = Nothing\n  Main = a(1) Is Nothing", "Boolean True"},
      {"", "Dim a(0 To 1)\n  a(1) = Array(\"x\", \"y\", \"z\")\n  Main = a(1)(2)", "String \"z\""},
      {"", "Dim a(0 To 1)\n  a(1) = 3\n  Main = a(1)(2)", "language-feature-pending: index on a non-array element: a(1)"},
      {"", "Dim a(0 To 1) As Object\n  Main = a(1).Name", "error 91: Object variable or With block variable not set"},
      {"", "Main = Split(\"a,b,c\", \",\")(1)", "String \"b\""},
      {"", "Main = Split(\"a,b,c\", \",\")(3)", "error 9: Subscript out of range"},
      {"", "Main = UCase(\"s\")(0)", "language-feature-pending: call-result-index: UCase(1)"},
      {"", "Dim f\n  f = Array(1, 2)\n  Main = f(1)", "Integer 2"},
      {"Function f(n)\n  f = n\nEnd Function", "Dim f\n  f = Array(10, 20)\n  Main = f(1)", "Integer 20"},
      {"", "Dim e(1 To 3) As Long\n  e(2) = 9\n  Erase e\n  Main = UBound(e) & e(2)", "String \"30\""},
      {"", "Dim d() As Long\n  ReDim d(2)\n  Erase d\n  Main = UBound(d)", "error 9: Subscript out of range"},
      {"", "Dim a(1)\n  Dim b\n  Erase a, b", "error 13: Type mismatch"},
      {"Dim moduleArray(2)", "Erase moduleArray", "unbound-name: moduleArray"},
  });
}

// The lowering reads every operand before the element instruction; an index
// operand that is a bare name is read by the instruction itself, and reading it
// may call a procedure that puts a number into the array's variable between the
// two lookups of the array.
TEST(Arrays, AnArrayReassignedWhileItsIndexesAreReadIsOutOfRange) {
  IrProgram program = compile_program(
      {standard("Module1", "Dim a()\nFunction Shrink()\n  a = 5\n  Shrink = 1\nEnd Function\n"
                           "Function Main()\n  ReDim a(1 To 3)\n  a(1) = 7\n  Main = a(1)\nEnd Function\n")});
  // Index 1 is Main because Shrink comes first in the source; swapping the two functions would
  // patch the wrong one.
  IrProcedure& main = program.modules[0].module.procedures[1];
  size_t patched = 0;
  for (IrInstruction& instruction : main.blocks[0].instructions) {
    if (auto* member = std::get_if<ir::CallMember>(&instruction)) {
      // Swaps the literal index 1 for the bare name Shrink. Shrink also returns 1, a valid index
      // for 1 To 3, so the error can only come from the array having been replaced by 5.
      member->path[1].args[0] = IrOperand::name("Shrink");
      ++patched;
    }
  }
  // Without exactly one patched instruction the run would not exercise the reassignment, so the
  // test stops here.
  ASSERT_EQ(patched, 1u);
  EXPECT_EQ(outcome_text(run_procedure(program, "Module1", "Main", {}, default_environment(), nullptr)),
            "error 9: Subscript out of range");
}

// The increment inside With must reach the array's own element and not a copy: ps(2).X goes from 5
// to 6 and is read back through the array after End With.
TEST(Arrays, AnElementReadThroughATemporaryIsWrittenBackThroughItsOrigin) {
  run_table({
      {"Type P\n  X As Long\nEnd Type",
       "Dim ps(1 To 2) As P\n  ps(2).X = 5\n  With ps(2)\n    .X = .X + 1\n  End With\n  Main = ps(2).X",
       "Long 6"},
  });
}

}  // namespace
}  // namespace slides::vba::testing
