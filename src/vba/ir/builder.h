// The state in which one procedure's intermediate code is built, and the
// building operations every part of the lowering shares: new blocks,
// terminators, instructions, temporaries and failures.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vba/ir/ir.h"

namespace slides::vba {

// What the caller of the lowering may tell it: `call_hints` for call lowering
// and `class_names`, type names that resolve to Object. The module lowering
// starts with both empty.
struct LoweringOptions {
  std::vector<std::string> call_hints;
  std::vector<std::string> class_names;
};

// The problems the front end reported on lines, kept so that the lowering can
// give a refused construct or a syntax error its source line. Each text keeps
// its lines in source order.
class NoteList {
 public:
  void add(std::string text, uint32_t line);
  // Removes the first note whose text equals `text` byte for byte and returns
  // its line; 0 when no note has that text.
  uint32_t take(std::string_view text);

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::deque<uint32_t>, TextHash, std::equal_to<>> lines_;
};

// The notes of one module, built from its diagnostics and shared by all its
// procedures, so a note consumed in one procedure is gone for the next.
struct ModuleNotes {
  NoteList unsupported;  // from the Unsupported diagnostics
  NoteList syntax;       // from the Error diagnostics
};

// A block under construction: open while it has no terminator.
struct WorkingBlock {
  std::vector<IrInstruction> instructions;
  std::optional<Terminator> terminator;
};

struct LabelBlock {
  std::string name;
  uint32_t block = 0;
};

// The lowering state of one procedure. Every operation that fails records the
// cause with `fail_block` first; the caller then stops lowering the procedure.
struct ProcedureBuilder {
  ProcedureBuilder(const LoweringOptions& options, ModuleNotes& notes, uint32_t option_base);

  std::vector<WorkingBlock> blocks;
  std::vector<IrOperand> with_stack;  // the enclosing With objects, innermost last
  std::vector<uint32_t> exit_for_stack;
  std::vector<uint32_t> exit_do_stack;
  std::vector<LabelBlock> labels;
  // The block of the first label of each name, by the name in lower case.
  std::unordered_map<std::string, uint32_t> label_index;
  std::vector<StatementSpan> statement_spans;
  std::vector<ResumeSpan> resume_spans;
  std::vector<std::string> errors;
  // The failure of the last recorded failure: every block still open when the
  // procedure is finished gets it.
  std::optional<Terminator> closing_terminator;
  const LoweringOptions* options;
  ModuleNotes* notes;
  uint32_t current_block = 0;
  uint32_t statement_counter = 0;
  uint32_t next_loop_id = 0;
  uint32_t next_temp = 0;
  uint32_t option_base = 0;

  // Appends an empty open block and returns its number; the current block stays.
  uint32_t new_block();
  // Appends an open block and makes it the current block.
  uint32_t open_fresh_block();
  // Gives an open block its terminator; a block that has one keeps it.
  void set_terminator(uint32_t block, Terminator terminator);
  bool is_open(uint32_t block) const;
  uint32_t instruction_count(uint32_t block) const;
  // Appends to the current block.
  void push_instruction(IrInstruction instruction);
  uint32_t new_temp();
  // The operand as a temporary: a temporary as it is, a name through LoadName,
  // a literal through LoadLiteral.
  IrOperand materialize_operand(IrOperand operand);
  // Appends `left op right` into a new temporary and returns it.
  IrOperand emit_binary(BinaryOp op, IrOperand left, IrOperand right);
  // Records a failure: the text joins the errors unless already listed, the
  // current block ends in Fail when still open, and the closing terminator
  // becomes this Fail.
  void fail_block(std::string text, uint32_t line, bool already_listed);
  void fail_with_code(std::string_view code);
  // The innermost With object; outside every With the failure
  // "with-relative-member-outside-with" is recorded and nothing is returned.
  std::optional<IrOperand> current_with_object();
  // The finished blocks, numbered by position; an open block gets the closing
  // terminator, or Return when nothing failed.
  std::vector<IrBlock> finish_blocks();
};

}  // namespace slides::vba
