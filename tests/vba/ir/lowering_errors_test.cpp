// Every failure of the lowering, from one line of a procedure's body to the
// exact text listed for the procedure and carried by its Fail terminator.
#include <gtest/gtest.h>

#include "lowering_fixture.h"
#include "tree_builders.h"

namespace slides::vba {
namespace {

struct ErrorCase {
  const char* line;      // the procedure body; its first line is line 2
  const char* error;     // the one text listed for the procedure
  uint32_t fail_line;    // the line of the Fail terminator
};

const ErrorCase kErrorCases[] = {
    {"ReDim a(3) As String * 0", "array-element-type-unsupported", 0},
    {"Exit For", "exit-for-outside-for", 0},
    {"Exit Do", "exit-do-outside-do", 0},
    {"While c\nExit Do\nWend", "exit-do-outside-do", 0},
    {"For Each a.b In c\nNext", "for-each-control-variable-not-a-name", 0},
    {"For x.y = 1 To 2\nNext", "for-control-variable-not-a-name", 0},
    {"GoTo Nowhere", "label-not-found-in-procedure", 0},
    {"Resume Nowhere", "label-not-found-in-procedure", 0},
    {"On Error GoTo Handler", "label-not-found-in-procedure", 0},
    {"x = Err.HelpFile", "err-member-unsupported", 0},
    {"Err.Foo", "err-member-unsupported", 0},
    {"Mid(s, , 2) = x", "mid-statement-without-start", 0},
    {"Mid(s.Text, 2) = x", "mid-statement-target-not-a-variable", 0},
    {"Mid(, 2) = x", "mid-statement-target-not-a-variable", 0},
    {"Err.Foo = 1", "err-property-write-unsupported", 0},
    {"Set Err.Source = x", "err-property-write-unsupported", 0},
    {"x = .Name", "with-relative-member-outside-with", 0},
    {"x = !Name", "with-relative-member-outside-with", 0},
    {"Err.Clear 1", "err-clear-takes-no-arguments", 0},
    {"Err.Raise Number:=5", "err-raise-argument-shape-unsupported", 0},
    {"Err.Raise 1, 2, 3, 4", "err-raise-argument-shape-unsupported", 0},
    {"L:\nx = 1\nl:", "Duplicate label", 4},
    // Refused constructs carry the line of the front end's note.
    {"x = 1\nGoSub There", "GoSub", 3},
    {"Declare Sub Beep Lib \"k\" ()", "Declare", 2},
    {"Dim WithEvents w As Widget", "WithEvents", 2},
    {"RaiseEvent Changed(1)", "RaiseEvent", 2},
    {"Event Changed()", "Event", 2},
    {"x = 1\n\nImplements IFoo", "Implements", 4},
    {"Line Input #1, s", "Line Input", 2},
    // A syntax error carries the front end's message.
    {"x = 1 2", "syntax-error: unexpected `2` after statement", 2},
};

TEST(LoweringErrorsTest, EachFailureHasItsText) {
  for (const ErrorCase& c : kErrorCases) {
    IrModule module = test::lower_sub(c.line);
    ASSERT_EQ(module.procedure_diagnostics.size(), 1u) << c.line;
    EXPECT_EQ(module.procedure_diagnostics[0].errors, std::vector<std::string>{c.error}) << c.line;
    EXPECT_FALSE(module.procedure_diagnostics[0].ok) << c.line;
    const Terminator& last = module.procedures[0].blocks.back().terminator;
    EXPECT_EQ(terminator_text(last), terminator_text(ir::Fail{c.error, c.fail_line})) << c.line;
  }
}

TEST(LoweringErrorsTest, ASyntaxErrorStopsTheProcedureAtItsLine) {
  ParsedModule parsed = parse_module("Sub T()\nx = 1\nx = 1 2\ny = 3\nEnd Sub\n");
  ASSERT_EQ(parsed.diagnostics.at(2).kind, DiagnosticKind::Error);
  const std::string text = "syntax-error: " + *parsed.diagnostics[2].message;
  IrModule module = lower_module(parsed);
  EXPECT_EQ(module.procedure_diagnostics[0].errors, std::vector<std::string>{text});
  EXPECT_EQ(blocks_text(module.procedures[0].blocks),
            "0:\n  store x = 1\n  fail \"" + text + "\" line 3\n");
}

TEST(LoweringErrorsTest, AnAbsentExpressionHasNoShape) {
  // The parser never leaves a required expression out; a hand-built tree can.
  ParsedModule parsed;
  Statement::Procedure procedure{ProcedureHeader{"T", {}, std::nullopt, false, ProcedureKind::Sub,
                                                 Scope::Unspecified},
                                 {}};
  procedure.body.emplace_back(Statement::Assign{test::name("x"), nullptr, AssignKind::Implicit});
  parsed.items.emplace_back(std::move(procedure));
  IrModule module = lower_module(parsed);
  EXPECT_EQ(module.procedure_diagnostics[0].errors,
            std::vector<std::string>{"expression-shape-unsupported"});
}

TEST(LoweringErrorsTest, NotesAreUsedUpInSourceOrder) {
  // Two Declare statements in two procedures take the two notes in turn; a
  // third, with no note of its own, gets line 0.
  ParsedModule parsed = parse_module(
      "Sub A()\nDeclare Sub X Lib \"k\" ()\nEnd Sub\n"
      "Sub B()\nDeclare Sub Y Lib \"k\" ()\nEnd Sub\n");
  ParsedModule more = parse_module("Sub C()\nDeclare Sub Z Lib \"k\" ()\nEnd Sub\n");
  parsed.items.push_back(std::move(more.items[0]));
  IrModule module = lower_module(parsed);
  ASSERT_EQ(module.procedures.size(), 3u);
  EXPECT_EQ(terminator_text(module.procedures[0].blocks[0].terminator), "fail \"Declare\" line 2");
  EXPECT_EQ(terminator_text(module.procedures[1].blocks[0].terminator), "fail \"Declare\" line 5");
  EXPECT_EQ(terminator_text(module.procedures[2].blocks[0].terminator), "fail \"Declare\" line 0");
}

TEST(LoweringErrorsTest, ModuleLevelNotesAreUsedUpBeforeTheProcedures) {
  // A WithEvents variable is fine at module level; its note must not give its
  // line to the refused WithEvents inside the procedure.
  IrModule module = test::lower_source(
      "Private WithEvents app As Application\n"
      "Sub A()\n"
      "Dim WithEvents w As Widget\n"
      "End Sub\n");
  EXPECT_EQ(terminator_text(module.procedures[0].blocks[0].terminator),
            "fail \"WithEvents\" line 3");
}

}  // namespace
}  // namespace slides::vba
