// Statements: branches, Select Case, loops without a counter, With, transfers
// of control, labels, On Error, file statements and declarations in a body,
// with the statement and resume spans they record.
#include <gtest/gtest.h>

#include "lowering_fixture.h"
#include "tree_builders.h"

namespace slides::vba {
namespace {

using test::lower_body;
using test::lower_sub;

// A body is the text between Sub and End Sub, and blocks is the whole expected listing. Block and
// temporary numbers are part of that listing, so a change in the order in which blocks are opened
// breaks these cases even when the flow of control stays the same.
struct StatementLoweringCase {
  const char* body;
  const char* blocks;
};

// The body is added to the message because all cases of a table fail at this one line.
void expect_blocks(const StatementLoweringCase& c) { EXPECT_EQ(lower_body(c.body), c.blocks) << c.body; }

// "block:start-end" per statement span.
std::string statement_spans(const IrProcedure& p) {
  std::string out;
  for (const StatementSpan& s : p.statement_spans) {
    // The end is exclusive: two neighbouring statements read as 0:0-2 and 0:2-4, and the numbers
    // count instructions inside the block.
    out += std::to_string(s.block) + ":" + std::to_string(s.start) + "-" + std::to_string(s.end) + " ";
  }
  return out;
}

// "kind(a,b,c)@block:start-end" per resume span.
std::string resume_spans(const IrProcedure& p) {
  std::string out;
  for (const ResumeSpan& s : p.resume_spans) {
    // The kind is printed as its number, so the texts below depend on the order of the
    // enumerators: 0 appears for the test of a Select Case or Do, 1 for the object of a With.
    out += std::to_string(static_cast<uint32_t>(s.kind)) + "(" + std::to_string(s.a) + "," +
           std::to_string(s.b) + "," + std::to_string(s.c) + ")@" + std::to_string(s.block) + ":" +
           std::to_string(s.start) + "-" + std::to_string(s.end) + " ";
  }
  return out;
}

// The join block is opened before the arms and so has the number 1, although it runs last. Without
// an Else the false branch goes straight to it. An ElseIf condition gets a block of its own, so b
// is loaded only after a turned out false. In the last case the arm ends in Exit Sub; block 4 is
// the unreachable rest of that arm, which still jumps to the join.
TEST(StatementLoweringTest, IfArmsBranchToTheirBodiesAndJoin) {
  const StatementLoweringCase cases[] = {
      {"If a Then x = 1",
       "0:\n  %0 = load a\n  branch %0 ? 2 : 1\n"
       "1:\n  return\n"
       "2:\n  store x = 1\n  jump 1\n"},
      {"If a Then\nx = 1\nElseIf b Then\nx = 2\nElse\nx = 3\nEnd If",
       "0:\n  %0 = load a\n  branch %0 ? 2 : 3\n"
       "1:\n  return\n"
       "2:\n  store x = 1\n  jump 1\n"
       "3:\n  %1 = load b\n  branch %1 ? 4 : 5\n"
       "4:\n  store x = 2\n  jump 1\n"
       "5:\n  store x = 3\n  jump 1\n"},
      {"If a Then Exit Sub Else x = 1",
       "0:\n  %0 = load a\n  branch %0 ? 2 : 3\n"
       "1:\n  return\n"
       "2:\n  return\n"
       "3:\n  store x = 1\n  jump 1\n"
       "4:\n  jump 1\n"},
  };
  for (const StatementLoweringCase& c : cases) expect_blocks(c);
}

// The subject is held in %0 and every later test reads that temporary, even from another block.
// The tests of one Case share its body: for x = 4 the test against 1 fails, 4 >= 3 and 4 <= 5
// hold, and control reaches block 2. For x = 8 the range fails, 8 > 7 holds in block 4, and block
// 5 runs.
TEST(StatementLoweringTest, SelectCaseTestsTheSubjectOnce) {
  const StatementLoweringCase cases[] = {
      {"Select Case x\nCase 1, 3 To 5\ny = 1\nCase Is > 7\ny = 2\nCase Else\ny = 3\nEnd Select",
       "0:\n  %0 = load x\n  %1 = %0 = 1\n  branch %1 ? 2 : 3\n"
       "1:\n  return\n"
       "2:\n  store y = 1\n  jump 1\n"
       "3:\n  %2 = %0 >= 3\n  %3 = %0 <= 5\n  %4 = %2 And %3\n  branch %4 ? 2 : 4\n"
       "4:\n  %5 = %0 > 7\n  branch %5 ? 5 : 6\n"
       "5:\n  store y = 2\n  jump 1\n"
       "6:\n  store y = 3\n  jump 1\n"},
      // Case Else first: its body runs where the subject was evaluated and the
      // arms after it are not lowered.
      {"Select Case x\nCase Else\ny = 1\nCase 2\ny = 2\nEnd Select",
       "0:\n  %0 = load x\n  store y = 1\n  jump 1\n1:\n  return\n"},
      {"Select Case 5\nEnd Select", "0:\n  %0 = 5\n  jump 1\n1:\n  return\n"},
  };
  for (const StatementLoweringCase& c : cases) expect_blocks(c);

  IrModule module = lower_sub("Select Case x + 1\nCase 1\ny = 1\nEnd Select");
  // The span covers the two instructions that compute x + 1 and leaves out the comparison after
  // them. Its first number is block 1, the one after End Select, so the span points past the whole
  // statement and not into an arm.
  EXPECT_EQ(resume_spans(module.procedures[0]), "0(1,0,0)@0:0-2 ");
}

// A test at the end of the loop is lowered into the body's last block, while a test at the start
// has a block of its own to which the body jumps back. Until differs from While only in the
// swapped targets of the branch. Code after Exit Do goes to a fresh block that nothing enters but
// that still carries the jump back, as block 3 does in the Exit Do case.
TEST(StatementLoweringTest, LoopsWithoutACounter) {
  const StatementLoweringCase cases[] = {
      {"Do\nx = x + 1\nLoop Until x > 3",
       "0:\n  jump 1\n"
       "1:\n  %0 = load x\n  %1 = %0 + 1\n  store x = %1\n  %2 = load x\n  %3 = %2 > 3\n"
       "  branch %3 ? 2 : 1\n"
       "2:\n  return\n"},
      {"Do\nLoop While c", "0:\n  jump 1\n1:\n  %0 = load c\n  branch %0 ? 1 : 2\n2:\n  return\n"},
      {"Do While c\nx = 1\nLoop",
       "0:\n  jump 1\n"
       "1:\n  %0 = load c\n  branch %0 ? 2 : 3\n"
       "2:\n  store x = 1\n  jump 1\n"
       "3:\n  return\n"},
      {"Do Until c\nLoop",
       "0:\n  jump 1\n1:\n  %0 = load c\n  branch %0 ? 3 : 2\n2:\n  jump 1\n3:\n  return\n"},
      {"Do\nExit Do\nLoop",
       "0:\n  jump 1\n1:\n  jump 2\n2:\n  return\n3:\n  jump 1\n"},
      {"While c\nx = 1\nWend",
       "0:\n  jump 1\n1:\n  %0 = load c\n  branch %0 ? 2 : 3\n2:\n  store x = 1\n  jump 1\n"
       "3:\n  return\n"},
      // Exit Do inside While leaves the enclosing Do loop.
      {"Do\nWhile c\nExit Do\nWend\nLoop",
       "0:\n  jump 1\n"
       "1:\n  jump 3\n"
       "2:\n  return\n"
       "3:\n  %0 = load c\n  branch %0 ? 4 : 5\n"
       "4:\n  jump 2\n"
       "5:\n  jump 1\n"
       "6:\n  jump 3\n"},
  };
  for (const StatementLoweringCase& c : cases) expect_blocks(c);

  IrModule after = lower_sub("Do\nx = x + 1\nLoop Until x > 3");
  // Only the condition, instructions 3 and 4, is in the resume span; the body's three instructions
  // are a statement span. The target, block 2, is the code after the loop here, but the loop's
  // body in the Do While case below, so it is the block that follows the condition in the source
  // each time.
  EXPECT_EQ(resume_spans(after.procedures[0]), "0(2,0,0)@1:3-5 ");
  EXPECT_EQ(statement_spans(after.procedures[0]), "1:0-3 ");
  IrModule before = lower_sub("Do While c\nLoop");
  EXPECT_EQ(resume_spans(before.procedures[0]), "0(2,0,0)@1:0-1 ");
  IrModule plain = lower_sub("While c\nWend");
  // While and Wend record no resume span, although their blocks are the same as those of Do While.
  EXPECT_EQ(resume_spans(plain.procedures[0]), "");
}

// The object is computed once and kept in %0, and each leading dot or bang reads from it, so an
// assignment to obj inside the block would not change the target.
TEST(StatementLoweringTest, WithHoldsItsObjectInATemporary) {
  IrModule module = lower_sub("x = 1\nWith obj.Font\n.Bold = True\nx = !Key\nEnd With");
  EXPECT_EQ(blocks_text(module.procedures[0].blocks),
            "0:\n  store x = 1\n  %0 = member obj.Font keep\n  member [%0].Bold = True\n"
            "  %1 = member [%0]!Key\n  store x = %1\n  return\n");
  EXPECT_EQ(resume_spans(module.procedures[0]), "1(0,0,0)@0:1-2 ");
  // Instruction 1, which fetches the object, is missing from the statement spans and is covered by
  // the resume span of kind 1 instead.
  EXPECT_EQ(statement_spans(module.procedures[0]), "0:0-1 0:2-3 0:3-5 ");

  // The inner .Child is resolved against the outer object %0, and .Name against the inner object
  // %1. A plain variable needs only a load, without the "keep" that marks a member read.
  EXPECT_EQ(lower_body("With w\nWith .Child\n.Name = 1\nEnd With\nEnd With"),
            "0:\n  %0 = load w\n  %1 = member [%0].Child keep\n  member [%1].Name = 1\n  return\n");
}

// A return, end, goto or resume ends its block, so the text after it needs a new one, even if
// nothing can reach it. Label blocks are numbered before any of these: in the GoTo L case L is
// block 1 and the skipped x = 1 is block 2. Running into a label from above is written as a jump,
// a line number such as 10 works as a label, and Handler finds handler without regard to case.
TEST(StatementLoweringTest, TransfersOfControlOpenAFreshBlock) {
  const StatementLoweringCase cases[] = {
      {"Exit Sub\nx = 1", "0:\n  return\n1:\n  store x = 1\n  return\n"},
      {"End\nx = 1", "0:\n  end\n1:\n  store x = 1\n  return\n"},
      {"GoTo L\nx = 1\nL:\ny = 2",
       "0:\n  jump 1\n1:\n  store y = 2\n  return\n2:\n  store x = 1\n  jump 1\n"},
      {"10 x = 1\nGoTo 10", "0:\n  jump 1\n1:\n  store x = 1\n  jump 1\n2:\n  return\n"},
      {"On Error GoTo Handler\nx = 1\nExit Sub\nhandler:\nResume Next",
       "0:\n  on-error goto 1\n  store x = 1\n  return\n"
       "1:\n  resume next\n"
       "2:\n  jump 1\n"
       "3:\n  return\n"},
      {"On Error Resume Next\nOn Error GoTo 0\nResume\nRetry:\nResume Retry",
       "0:\n  on-error resume-next\n  on-error goto-0\n  resume\n"
       "1:\n  resume 1\n"
       "2:\n  jump 1\n"
       "3:\n  return\n"},
  };
  for (const StatementLoweringCase& c : cases) expect_blocks(c);
}

// A file number written as a literal goes directly into the instruction, while a variable is
// loaded first, after the path. Bounds work the same way: 5 stays a number and n becomes a
// temporary. ReDim gives one instruction per array, but Erase and Close take their whole list in
// one.
TEST(StatementLoweringTest, FileStatementsAndDeclarationsInABody) {
  const StatementLoweringCase cases[] = {
      {"Open p For Output As #1\nPrint #1, a; b\nClose #1, 2\nClose",
       "0:\n  %0 = load p\n  open %0 for output as 1\n  %1 = load a\n  %2 = load b\n"
       "  print 1 <- %1; %2\n  close 1, 2\n  close\n  return\n"},
      {"Open p For Append As f", "0:\n  %0 = load p\n  %1 = load f\n  open %0 for append as %1\n  return\n"},
      {"ReDim Preserve a(n) As Long", "0:\n  %0 = load n\n  redim preserve a(0 To %0) As Long\n  return\n"},
      {"ReDim a(1 To 3, 5), b(2)", "0:\n  redim a(1 To 3, 0 To 5)\n  redim b(0 To 2)\n  return\n"},
      {"Erase a, b", "0:\n  erase a, b\n  return\n"},
      {"Const A = 1, B = \"x\"", "0:\n  store A = 1\n  store B = \"x\"\n  return\n"},
      {"Dim x As Long, y", "0:\n  return\n"},
  };
  for (const StatementLoweringCase& c : cases) expect_blocks(c);

  // Option Base also reaches a ReDim in a body: the upper bound is known only at run time, yet the
  // lower one is fixed at 1.
  EXPECT_EQ(lower_body("ReDim a(n)", "Option Base 1\n"),
            "0:\n  %0 = load n\n  redim a(1 To %0)\n  return\n");
  // One span per statement that adds code, none for Dim.
  IrModule module = lower_sub("Const A = 1, B = 2\nDim x\nx = A");
  // The Const with two names is one statement, so its two stores share the span 0-2; x = A needs a
  // load and a store and takes 2-4.
  EXPECT_EQ(statement_spans(module.procedures[0]), "0:0-2 0:2-4 ");
}

TEST(StatementLoweringTest, AnEnumInABodyStoresItsNumbersUntilAValueIsNoConstant) {
  // The parser keeps Enum blocks at module level; a hand-built body shows the
  // numbering and the silent stop at a member whose value is a variable.
  Statement::EnumDecl e{"E", {}};
  // A null value means the member continues from the one before, or from 0 at the start. A is 0, B
  // is -3 and C is therefore -2. D refers to x and ends the numbering, so F gets no store either.
  e.members.push_back({"A", nullptr});
  e.members.push_back({"B", test::unary(UnaryOp::Negate, test::num("3"))});
  e.members.push_back({"C", nullptr});
  e.members.push_back({"D", test::name("x")});
  e.members.push_back({"F", nullptr});
  ParsedModule parsed;
  Statement::Procedure procedure{ProcedureHeader{"T", {}, std::nullopt, false, ProcedureKind::Sub,
                                                 Scope::Unspecified},
                                 {}};
  procedure.body.emplace_back(std::move(e));
  parsed.items.emplace_back(std::move(procedure));
  IrModule module = lower_module(parsed);
  EXPECT_EQ(blocks_text(module.procedures[0].blocks),
            "0:\n  store A = 0\n  store B = -3\n  store C = -2\n  return\n");
  // Stopping at D is not reported: the procedure counts as lowered, and the three stores before it
  // remain.
  EXPECT_TRUE(module.procedure_diagnostics[0].ok);
}

// Block 2 was finished before the failure and keeps its code. y = 2 would have gone into the join
// block, which now holds the failure instead, so the first arm jumps to it rather than to missing
// code.
TEST(StatementLoweringTest, AFailureInANestedBodyClosesTheOpenBlocks) {
  // The failing statement is in the second arm: the join block, still open,
  // ends in the same failure when the procedure is finished.
  IrModule module = lower_sub("If a Then\nx = 1\nElse\nGoTo Nowhere\nEnd If\ny = 2");
  EXPECT_EQ(blocks_text(module.procedures[0].blocks),
            "0:\n  %0 = load a\n  branch %0 ? 2 : 3\n"
            "1:\n  fail \"label-not-found-in-procedure\" line 0\n"
            "2:\n  store x = 1\n  jump 1\n"
            "3:\n  fail \"label-not-found-in-procedure\" line 0\n");
  EXPECT_EQ(module.procedure_diagnostics[0].errors,
            std::vector<std::string>{"label-not-found-in-procedure"});
}

}  // namespace
}  // namespace slides::vba
