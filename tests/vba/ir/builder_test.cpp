// The building operations shared by every part of the lowering.
#include "vba/ir/builder.h"

#include <gtest/gtest.h>

#include "vba/ir/print.h"

namespace slides::vba {
namespace {

// Drives a ProcedureBuilder by hand and compares the blocks it prints. Tests emit operands, open
// blocks and set terminators directly on the builder, then call finished() to close the procedure
// and get its text. The last test needs no builder, as it checks the note list by itself.
struct BuilderTest : ::testing::Test {
  LoweringOptions options;
  ModuleNotes notes;
  // The initializer uses options and notes, and members are initialized in declaration order, so
  // both must stay above b.
  ProcedureBuilder b{options, notes, 0};

  // Finishing also gives open blocks their terminator, so call it after all building steps.
  std::string finished() { return blocks_text(b.finish_blocks()); }
};

TEST_F(BuilderTest, AFreshProcedureIsOneEntryBlockThatReturns) {
  EXPECT_EQ(finished(), "0:\n  return\n");
}

TEST_F(BuilderTest, MaterializeLoadsLiteralsAndNamesButKeepsTemporaries) {
  IrOperand one = b.materialize_operand(IrOperand::number("1"));
  IrOperand x = b.materialize_operand(IrOperand::name("x"));
  IrOperand again = b.materialize_operand(x);
  EXPECT_EQ(again, x);
  // The literal took %0 and x took %1. Passing %1 in again added no instruction, so the sum is %2.
  IrOperand sum = b.emit_binary(BinaryOp::Addition, one, x);
  EXPECT_EQ(sum, IrOperand::temporary(2));
  EXPECT_EQ(finished(),
            "0:\n"
            "  %0 = 1\n"
            "  %1 = load x\n"
            "  %2 = %0 + %1\n"
            "  return\n");
}

TEST_F(BuilderTest, TheFirstTerminatorOfABlockWins) {
  uint32_t next = b.new_block();
  EXPECT_EQ(b.current_block, 0u);  // new_block leaves the current block alone
  b.set_terminator(0, ir::Jump{next});
  b.set_terminator(0, ir::EndRun{});
  b.set_terminator(next, ir::EndRun{});
  EXPECT_EQ(finished(), "0:\n  jump 1\n1:\n  end\n");
}

TEST_F(BuilderTest, AfterFailuresEveryOpenBlockEndsInTheLastOne) {
  uint32_t jumped = b.new_block();
  uint32_t open = b.new_block();
  b.set_terminator(jumped, ir::Jump{0});
  b.fail_with_code("first");
  b.current_block = jumped;  // already terminated: keeps its Jump
  // Block 1 already has its Jump, so this failure shows only in block 2, which was left open. The
  // already_listed flag keeps "second" out of errors.
  b.fail_block("second", 7, /*already_listed=*/true);
  EXPECT_EQ(b.errors, std::vector<std::string>{"first"});
  (void)open;
  EXPECT_EQ(finished(),
            "0:\n  fail \"first\" line 0\n"
            "1:\n  jump 0\n"
            "2:\n  fail \"second\" line 7\n");
}

TEST_F(BuilderTest, AWithRelativeMemberNeedsAWithObject) {
  EXPECT_FALSE(b.current_with_object());
  EXPECT_EQ(b.errors, std::vector<std::string>{"with-relative-member-outside-with"});

  // The last element is the innermost With, and it supplies the object.
  b.with_stack = {IrOperand::temporary(3), IrOperand::temporary(5)};
  EXPECT_EQ(b.current_with_object(), IrOperand::temporary(5));
}

TEST(NotesTest, TakingANoteRemovesTheFirstExactMatch) {
  NoteList notes;
  notes.add("Declare", 3);
  notes.add("declare", 4);
  notes.add("Declare", 9);
  EXPECT_EQ(notes.take("Declare"), 3u);
  EXPECT_EQ(notes.take("Declare"), 9u);
  EXPECT_EQ(notes.take("Declare"), 0u);
  EXPECT_EQ(notes.take("declare"), 4u);
  EXPECT_EQ(notes.take("declare"), 0u);
}

}  // namespace
}  // namespace slides::vba
