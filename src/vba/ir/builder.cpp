/*
 * Holds one procedure's blocks while they are filled and closes them at the end. Instructions go
 * to the current block, and a block's first terminator is final. A failure is recorded in the
 * errors, in the current block and as the closing terminator, which finish_blocks later gives to
 * blocks still open.
 */
#include "vba/ir/builder.h"

#include <utility>

#include "base/fatal.h"
#include "vba/ir/lowering_errors.h"

namespace slides::vba {

void NoteList::add(std::string text, uint32_t line) { lines_[std::move(text)].push_back(line); }

uint32_t NoteList::take(std::string_view text) {
  auto found = lines_.find(text);
  if (found == lines_.end() || found->second.empty()) return 0;
  uint32_t line = found->second.front();
  found->second.pop_front();
  return line;
}

ProcedureBuilder::ProcedureBuilder(const LoweringOptions& options, ModuleNotes& notes,
                                   uint32_t option_base)
    : options(&options), notes(&notes), option_base(option_base) {
  // Block 0 exists from the start because current_block begins at 0 and push_instruction needs a
  // block there.
  blocks.emplace_back();
}

uint32_t ProcedureBuilder::new_block() {
  blocks.emplace_back();
  return static_cast<uint32_t>(blocks.size() - 1);
}

uint32_t ProcedureBuilder::open_fresh_block() {
  current_block = new_block();
  return current_block;
}

void ProcedureBuilder::set_terminator(uint32_t block, Terminator terminator) {
  if (block >= blocks.size()) fatal("блок промежуточного кода существует");
  WorkingBlock& target = blocks[block];
  // The first terminator wins, so code that closes a block need not check whether a jump or
  // failure has already ended it.
  if (!target.terminator) target.terminator = std::move(terminator);
}

bool ProcedureBuilder::is_open(uint32_t block) const {
  return block < blocks.size() && !blocks[block].terminator;
}

uint32_t ProcedureBuilder::instruction_count(uint32_t block) const {
  return static_cast<uint32_t>(blocks.at(block).instructions.size());
}

void ProcedureBuilder::push_instruction(IrInstruction instruction) {
  blocks.at(current_block).instructions.push_back(std::move(instruction));
}

uint32_t ProcedureBuilder::new_temp() { return next_temp++; }

IrOperand ProcedureBuilder::materialize_operand(IrOperand operand) {
  if (operand.is_temp()) return operand;
  uint32_t dest = new_temp();
  if (operand.is_name()) {
    push_instruction(ir::LoadName{std::move(operand.text), dest});
  } else {
    push_instruction(ir::LoadLiteral{operand.as_literal(), dest});
  }
  return IrOperand::temporary(dest);
}

IrOperand ProcedureBuilder::emit_binary(BinaryOp op, IrOperand left, IrOperand right) {
  uint32_t dest = new_temp();
  push_instruction(ir::ApplyBinary{op, std::move(left), std::move(right), dest});
  return IrOperand::temporary(dest);
}

void ProcedureBuilder::fail_block(std::string text, uint32_t line, bool already_listed) {
  if (!already_listed) errors.push_back(text);
  set_terminator(current_block, ir::Fail{text, line});
  // Set even if the current block was already closed. A later failure replaces it, so open blocks
  // end with the last one.
  closing_terminator = ir::Fail{std::move(text), line};
}

void ProcedureBuilder::fail_with_code(std::string_view code) {
  fail_block(std::string(code), 0, false);
}

std::optional<IrOperand> ProcedureBuilder::current_with_object() {
  if (with_stack.empty()) {
    fail_with_code(lowering_errors::kWithRelativeMemberOutsideWith);
    return std::nullopt;
  }
  return with_stack.back();
}

std::vector<IrBlock> ProcedureBuilder::finish_blocks() {
  std::vector<IrBlock> finished;
  finished.reserve(blocks.size());
  for (uint32_t i = 0; i < blocks.size(); ++i) {
    WorkingBlock& block = blocks[i];
    Terminator terminator = block.terminator          ? std::move(*block.terminator)
                            : closing_terminator     ? *closing_terminator
                                                     : Terminator{ir::Return{}};
    finished.push_back(IrBlock{std::move(block.instructions), std::move(terminator), i});
  }
  // The blocks were moved from above. Until a new one is added, push_instruction has no block to
  // append to and its at() throws.
  blocks.clear();
  return finished;
}

}  // namespace slides::vba
