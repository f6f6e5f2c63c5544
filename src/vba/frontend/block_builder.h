// The block builder: nests the line records of the statement parsers into
// compound statements, on the working state of one module parse.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "vba/frontend/conditional.h"
#include "vba/frontend/syntax_tree.h"

namespace slides::vba {

struct IfBlock {
  std::vector<IfArm> arms;    // finished so far
  ExprPtr pending_condition;  // the arm being collected; absent once Else was seen
};
struct CurrentCaseArm {
  std::vector<CaseCondition> conditions;
  bool is_else = false;
};
struct SelectBlock {
  ExprPtr subject;
  std::vector<CaseArm> arms;
  std::optional<CurrentCaseArm> current_arm;  // absent before the first Case
};
struct ForBlock {
  ExprPtr counter;
  ExprPtr start;
  ExprPtr end;
  ExprPtr step;
};
struct ForEachBlock {
  ExprPtr element;
  ExprPtr collection;
};
struct DoBlock {
  LoopCondition condition;
};
struct WhileBlock {
  ExprPtr condition;
};
struct WithBlock {
  ExprPtr object;
};
struct ProcedureBlock {
  ProcedureHeader header;
};
struct EnumBlock {
  std::string name;
  std::vector<EnumMember> members;
};
struct TypeBlock {
  std::string name;
  std::vector<TypeField> fields;
};

// One open block: its statements so far (for an If the current arm, for a
// Select the current Case arm), its kind with its opening line's data, and
// the logical line that opened it.
struct BlockFrame {
  std::vector<Statement> body;
  std::variant<IfBlock, SelectBlock, ForBlock, ForEachBlock, DoBlock, WhileBlock, WithBlock,
               ProcedureBlock, EnumBlock, TypeBlock>
      opener;
  uint64_t opened_at = 0;
};

// The working state of one module parse.
struct ModuleBuilder {
  std::vector<Statement> items;
  std::vector<BlockFrame> frames;
  std::vector<Diagnostic> diagnostics;
  std::vector<IfFrame> if_stack;
  std::vector<NameReference> references;
  std::vector<ProcedureSpan> procedures;
  std::vector<std::optional<LineSpan>> line_spans;
  ConstTable const_table;
  uint64_t current_line = 0;
  uint64_t last_line = 0;
  // How many frames of if_stack are inactive or in an alternative branch, kept
  // up to date by the module parser so that no line scans the whole stack.
  size_t inactive_if_frames = 0;
  size_t alternative_if_frames = 0;
};

// Applies one line record of logical line `line_index`; gives an error text
// when the record does not fit the open blocks.
std::optional<std::string> build_blocks(ModuleBuilder& builder, LineStatement line,
                                        uint64_t line_index);
// Appends to the innermost open block, or to the module items.
void push_statement(ModuleBuilder& builder, Statement statement);
// A popped frame as its statement.
Statement close_frame(BlockFrame frame);
// Closes a popped frame that its closing line never closed: an error at its
// opening line, the procedure's span, and its statement appended.
void close_unclosed_frame(ModuleBuilder& builder, BlockFrame frame);
// The closing words of a frame's kind ("End If", "Next", "End Sub").
std::string closing_words(const BlockFrame& frame);

}  // namespace slides::vba
