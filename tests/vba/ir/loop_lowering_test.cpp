// For ... Next and For Each ... Next.
#include <gtest/gtest.h>

#include "lowering_fixture.h"

namespace slides::vba {
namespace {

using test::lower_body;
using test::lower_sub;

// Lowers short loops from source and compares the printed blocks, so block and temporary numbers
// are part of what is checked. A For loop takes its test, body, increment and exit blocks in that
// order before its body is lowered; a For Each loop has no increment block and goes back to its
// test. Blocks needed later get higher numbers.
TEST(ForLoweringTest, BoundsAreEvaluatedOnceBeforeTheLoop) {
  IrModule module = lower_sub("For i = 1 To 3\nNext");
  const IrProcedure& p = module.procedures[0];
  EXPECT_EQ(blocks_text(p.blocks),
            "0:\n  %0 = 1\n  %1 = 3\n  %2 = call  for-start(%0, %1, 1)\n  store i = %2\n  jump 1\n"
            "1:\n  %3 = i <= %1\n  branch %3 ? 2 : 4\n"
            "2:\n  jump 3\n"
            "3:\n  %4 = i + 1\n  store i = %4\n  jump 1\n"
            "4:\n  return\n");
  ASSERT_EQ(p.resume_spans.size(), 1u);
  // Body 2, increment 3 and exit 4, then block 0 with the range 0 to 4, which takes in the two
  // bounds, the for-start call and the first store.
  EXPECT_EQ(p.resume_spans[0], (ResumeSpan{ResumeSpanKind::ForHeader, 2, 3, 4, 0, 0, 4}));
  EXPECT_TRUE(p.statement_spans.empty());
}

TEST(ForLoweringTest, AStepChoosesTheComparisonAtRunTime) {
  // The sign of the step is tested once, in %3, and the test block then picks a comparison on each
  // pass. Here -1 >= 0 is false, so block 6 tests i >= %1.
  EXPECT_EQ(lower_body("x = 0\nFor i = 10 To n Step -1\ns = s + i\nNext i"),
            "0:\n  store x = 0\n  %0 = 10\n  %1 = load n\n  %2 = -1\n  %3 = %2 >= 0\n"
            "  %4 = call  for-start(%0, %1, %2)\n  store i = %4\n  jump 1\n"
            "1:\n  branch %3 ? 5 : 6\n"
            "2:\n  %7 = load s\n  %8 = load i\n  %9 = %7 + %8\n  store s = %9\n  jump 3\n"
            "3:\n  %10 = i + %2\n  store i = %10\n  jump 1\n"
            "4:\n  return\n"
            "5:\n  %5 = i <= %1\n  branch %5 ? 2 : 4\n"
            "6:\n  %6 = i >= %1\n  branch %6 ? 2 : 4\n");
  IrModule module = lower_sub("x = 0\nFor i = 10 To n Step -1\nNext i");
  // The store to x takes position 0, so the six header instructions span 1 to 7.
  EXPECT_EQ(module.procedures[0].resume_spans[0],
            (ResumeSpan{ResumeSpanKind::ForHeader, 2, 3, 4, 0, 1, 7}));
}

TEST(ForLoweringTest, ExitForLeavesTheInnermostLoop) {
  // The inner Exit For jumps to 7, the inner exit, and the one after it to 3, the outer exit.
  // Blocks 8 and 9 hold what follows each Exit For; no block jumps to them.
  EXPECT_EQ(lower_body("For Each c In coll.Items\nFor i = 1 To 2\nExit For\nNext\nExit For\nNext"),
            "0:\n  foreach #0 in coll.Items\n  jump 1\n"
            "1:\n  %0 = next #0 into c\n  branch %0 ? 2 : 3\n"
            "2:\n  %1 = 1\n  %2 = 2\n  %3 = call  for-start(%1, %2, 1)\n  store i = %3\n  jump 4\n"
            "3:\n  return\n"
            "4:\n  %4 = i <= %2\n  branch %4 ? 5 : 7\n"
            "5:\n  jump 7\n"
            "6:\n  %5 = i + 1\n  store i = %5\n  jump 4\n"
            "7:\n  jump 3\n"
            "8:\n  jump 6\n"
            "9:\n  jump 1\n");
  // Exit Sub inside a loop returns at once.
  EXPECT_EQ(lower_body("For Each c In Me.Controls\nExit Sub\nNext"),
            "0:\n  foreach #0 in Me.Controls\n  jump 1\n"
            "1:\n  %0 = next #0 into c\n  branch %0 ? 2 : 3\n"
            "2:\n  return\n"
            "3:\n  return\n"
            "4:\n  jump 1\n");
}

TEST(ForLoweringTest, EnumerationsAreNumberedPerProcedure) {
  IrModule module = test::lower_source(
      "Sub A()\nFor Each x In a\nFor Each y In b(1)\nNext\nNext\nEnd Sub\n"
      "Sub B()\nFor Each z In c\nNext\nEnd Sub\n");
  EXPECT_EQ(blocks_text(module.procedures[0].blocks),
            "0:\n  foreach #0 in a\n  jump 1\n"
            "1:\n  %0 = next #0 into x\n  branch %0 ? 2 : 3\n"
            "2:\n  foreach #1 in b(1)\n  jump 4\n"
            "3:\n  return\n"
            "4:\n  %1 = next #1 into y\n  branch %1 ? 5 : 6\n"
            "5:\n  jump 4\n"
            "6:\n  jump 1\n");
  // The second procedure starts again at enumeration #0, temporary %0 and block 0.
  EXPECT_EQ(blocks_text(module.procedures[1].blocks),
            "0:\n  foreach #0 in c\n  jump 1\n"
            "1:\n  %0 = next #0 into z\n  branch %0 ? 2 : 3\n"
            "2:\n  jump 1\n"
            "3:\n  return\n");
}

TEST(ForLoweringTest, AFailedBodyLeavesTheIncrementAndExitToTheFailure) {
  // Blocks 3 and 4 were already numbered when the body failed, so they end in the same failure and
  // no block lacks a terminator. Blocks 0 and 1, finished earlier, keep their code.
  EXPECT_EQ(lower_body("For i = 1 To 2\nExit Do\nNext"),
            "0:\n  %0 = 1\n  %1 = 2\n  %2 = call  for-start(%0, %1, 1)\n  store i = %2\n  jump 1\n"
            "1:\n  %3 = i <= %1\n  branch %3 ? 2 : 4\n"
            "2:\n  fail \"exit-do-outside-do\" line 0\n"
            "3:\n  fail \"exit-do-outside-do\" line 0\n"
            "4:\n  fail \"exit-do-outside-do\" line 0\n");
}

}  // namespace
}  // namespace slides::vba
