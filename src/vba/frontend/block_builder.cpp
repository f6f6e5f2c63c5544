/*
 * Turns the lines of a module, fed in one at a time and in source order, into nested statements by
 * means of a stack of open blocks. An opening line pushes a frame, a plain statement joins the
 * body of the top frame, and a closing line pops its frame, converts it to a statement and hands
 * that to the frame beneath or, if none is left, to the module's items. Inner frames that a
 * closing line skips are closed as unclosed, with a diagnostic. build_blocks returns a message
 * when a line does not fit the stack, and nullopt otherwise.
 */
#include "vba/frontend/block_builder.h"

#include "base/format.h"
#include "vba/frontend/messages.h"

namespace slides::vba {
namespace {

using Error = std::optional<std::string>;

Error error(std::string_view text) { return std::string(text); }

// Any kind but Sub and Function gives "Property", so all such procedures are closed by the same
// words.
const char* procedure_word(ProcedureKind kind) {
  switch (kind) {
    case ProcedureKind::Sub:
      return "Sub";
    case ProcedureKind::Function:
      return "Function";
    default:
      return "Property";
  }
}

// Instantiations such as is<IfBlock> also serve as the function pointers that close_nearest takes.
template <class Kind>
bool is(const BlockFrame& frame) {
  return std::holds_alternative<Kind>(frame.opener);
}

// Statements that close no block and may stand anywhere but before the first
// Case of a Select.
Error push_simple_statement(ModuleBuilder& b, Statement statement) {
  if (!b.frames.empty()) {
    // Only the innermost frame counts: inside an If that stands in a Select, the statement belongs
    // to the If.
    if (auto* select = std::get_if<SelectBlock>(&b.frames.back().opener)) {
      if (!select->current_arm) return error(messages::kStatementBeforeCase);
    }
  }
  push_statement(b, std::move(statement));
  return std::nullopt;
}

// Pops and closes as unclosed every frame above index `k`.
void close_frames_above(ModuleBuilder& b, size_t k) {
  while (b.frames.size() > k + 1) {
    // The frame must leave the stack before it is closed, because its statement is pushed onto
    // whatever is then on top, its parent. Working downwards thus keeps the nesting: with five
    // frames and k = 2, frame 4 goes into frame 3, and frame 3 into frame 2.
    BlockFrame frame = std::move(b.frames.back());
    b.frames.pop_back();
    close_unclosed_frame(b, std::move(frame));
  }
}

void record_procedure_span(ModuleBuilder& b, const BlockFrame& frame) {
  const auto& header = std::get<ProcedureBlock>(frame.opener).header;
  // The maximum keeps a span from ending before the line it starts on.
  b.procedures.push_back(
      ProcedureSpan{header.name, frame.opened_at, std::max(b.current_line, frame.opened_at)});
}

// The index of the nearest frame that `matches`, searching from the top.
template <class Pred>
std::optional<size_t> find_frame(const ModuleBuilder& b, Pred matches) {
  // The index is tested before it is decremented, so the loop runs from size - 1 down to 0 and an
  // empty stack is skipped without wrapping.
  for (size_t i = b.frames.size(); i-- > 0;) {
    if (matches(b.frames[i])) return i;
  }
  return std::nullopt;
}

// Closes the frame at `k` after closing every frame above it as unclosed.
BlockFrame pop_frame_at(ModuleBuilder& b, size_t k) {
  // `k` must be a valid index; after this call its frame is the top one, which is what the lines
  // below take.
  close_frames_above(b, k);
  BlockFrame frame = std::move(b.frames.back());
  b.frames.pop_back();
  return frame;
}

// Closes the nearest matching frame and adds its statement to the parent. Without a match the
// stack is left alone, so a stray closing line does not disturb the open blocks.
Error close_nearest(ModuleBuilder& b, bool (*matches)(const BlockFrame&),
                    std::string_view missing) {
  std::optional<size_t> k = find_frame(b, matches);
  if (!k) return error(missing);
  push_statement(b, close_frame(pop_frame_at(b, *k)));
  return std::nullopt;
}

// At kMaxNesting open frames the new block is refused and the stack stays as it was.
Error open_frame(ModuleBuilder& b, uint64_t line_index, auto opener) {
  if (b.frames.size() >= kMaxNesting) return error(messages::kBlockTooDeep);
  b.frames.push_back(BlockFrame{{}, std::move(opener), line_index});
  return std::nullopt;
}

// pending_condition belongs to the arm whose body is being collected, and null means that Else has
// been seen. For If a, ElseIf b, Else: the second line files the arm of a and leaves b pending,
// the third files the arm of b and leaves null, so a further Else or ElseIf is refused. Unlike End
// If, this looks at the top frame only and closes no inner block.
Error apply_else_line(ModuleBuilder& b, ExprPtr condition, std::string_view word) {
  IfBlock* block = b.frames.empty() ? nullptr : std::get_if<IfBlock>(&b.frames.back().opener);
  if (!block) return slides::fill(messages::kElseWithoutIf, word);
  if (!block->pending_condition) return slides::fill(messages::kElseAfterElse, word);
  block->arms.push_back(
      IfArm{std::move(b.frames.back().body), std::move(block->pending_condition)});
  b.frames.back().body.clear();
  block->pending_condition = std::move(condition);
  return std::nullopt;
}

Error apply_case_line(ModuleBuilder& b, std::vector<CaseCondition> conditions, bool is_else) {
  SelectBlock* select =
      b.frames.empty() ? nullptr : std::get_if<SelectBlock>(&b.frames.back().opener);
  if (!select) return error(messages::kCaseWithoutSelect);
  std::vector<Statement>& body = b.frames.back().body;
  // The first Case has no arm before it to file. Later ones file the collected body under the
  // conditions of the Case line that started it.
  if (select->current_arm) {
    select->arms.push_back(CaseArm{std::move(select->current_arm->conditions), std::move(body),
                                   select->current_arm->is_else});
  }
  body.clear();
  select->current_arm = CurrentCaseArm{std::move(conditions), is_else};
  return std::nullopt;
}

// The Do statement of a Do frame closed by its Loop line.
Error merge_loop_condition(ModuleBuilder& b, BlockFrame frame, LoopCondition loop) {
  LoopCondition& at_do = std::get<DoBlock>(frame.opener).condition;
  // This must be worked out before the conditions are moved. If both lines carry one, the
  // condition at Do wins and the statement is still pushed, so the body survives although an error
  // is returned. Do While a with Loop Until b yields a, with until false and the place AtDo.
  const bool both =
      at_do.kind != LoopConditionKind::NoCondition && loop.kind != LoopConditionKind::NoCondition;
  Statement::Do statement{std::move(frame.body), nullptr, false, LoopConditionPlace::Absent};
  if (at_do.kind != LoopConditionKind::NoCondition) {
    statement.until = at_do.kind == LoopConditionKind::Until;
    statement.condition = std::move(at_do.condition);
    statement.condition_place = LoopConditionPlace::AtDo;
  } else if (loop.kind != LoopConditionKind::NoCondition) {
    statement.until = loop.kind == LoopConditionKind::Until;
    statement.condition = std::move(loop.condition);
    statement.condition_place = LoopConditionPlace::AtLoop;
  }
  push_statement(b, Statement(std::move(statement)));
  if (both) return error(messages::kDoAndLoopConditions);
  return std::nullopt;
}

// A bare Next closes one loop, and Next i, j closes the two innermost. Only the number of names
// arrives here, so they are not compared with the loop counters. If the second close fails, the
// first one stands.
Error apply_next_line(ModuleBuilder& b, size_t names) {
  const size_t closes = std::max<size_t>(names, 1);
  for (size_t i = 0; i < closes; ++i) {
    Error e = close_nearest(
        b, [](const BlockFrame& f) { return is<ForBlock>(f) || is<ForEachBlock>(f); },
        messages::kNextWithoutFor);
    if (e) return e;
  }
  return std::nullopt;
}

// The frame must match by kind as well: End Function inside a Sub finds nothing and leaves the Sub
// open. The comparison is exact, so `word` has to be spelled as procedure_word spells it.
Error apply_end_procedure(ModuleBuilder& b, const std::string& word) {
  std::optional<size_t> k = find_frame(b, [&](const BlockFrame& f) {
    const auto* p = std::get_if<ProcedureBlock>(&f.opener);
    return p && word == procedure_word(p->header.kind);
  });
  if (!k) return slides::fill(messages::kEndProcedureWithoutProcedure, word, word);
  BlockFrame frame = pop_frame_at(b, *k);
  // The span reads the header, so it is recorded before close_frame moves the header away.
  record_procedure_span(b, frame);
  push_statement(b, close_frame(std::move(frame)));
  return std::nullopt;
}

// Procedures do not nest, so a header first closes whatever is open, reporting each block as
// unclosed. The stack is then empty, which is why the new frame is pushed without the depth check
// of open_frame.
Error apply_procedure_line(ModuleBuilder& b, ProcedureHeader header, uint64_t line_index) {
  while (!b.frames.empty()) {
    BlockFrame frame = std::move(b.frames.back());
    b.frames.pop_back();
    close_unclosed_frame(b, std::move(frame));
  }
  b.frames.push_back(BlockFrame{{}, ProcedureBlock{std::move(header)}, line_index});
  return std::nullopt;
}

// In an #ElseIf or #Else branch, procedure headers and their End lines are
// refused, so that the other branch's procedure stays the only one.
bool refuse_in_alternative_branch(ModuleBuilder& b, const LineStatement& line) {
  // suppressed_procedures counts the refused headers whose End line is still to come. An End line
  // is refused only while that count is above zero; at zero it passes through and can close a
  // procedure opened earlier. Lines of other kinds are built as usual.
  if (b.alternative_if_frames == 0 || b.if_stack.empty()) return false;
  IfFrame& top = b.if_stack.back();
  if (line.as<LineStatement::ProcedureLine>()) {
    ++top.suppressed_procedures;
  } else if (line.as<LineStatement::EndProcedureLine>() && top.suppressed_procedures > 0) {
    --top.suppressed_procedures;
  } else {
    return false;
  }
  push_statement(b, Statement(Statement::Unsupported{std::string(messages::kAlternativeBranch)}));
  return true;
}

// Holds one overload for each kind of line, chosen by std::visit in build_blocks. They take the
// line by non-const reference and move its parts out, so its contents must not be relied on
// afterwards.
struct LineApplier {
  ModuleBuilder& b;
  uint64_t line_index;

  Error operator()(LineStatement::Simple& s) {
    return push_simple_statement(b, std::move(s.statement));
  }
  // The statement is kept even though its keyword is reported as unsupported. It goes straight to
  // push_statement, without the check for a first Case.
  Error operator()(LineStatement::KeywordStatement& s) {
    record_diagnostic(b.diagnostics, line_index, DiagnosticKind::Unsupported, s.keyword);
    push_statement(b, std::move(s.statement));
    return std::nullopt;
  }
  Error operator()(LineStatement::UnsupportedLine& s) {
    // The text is reported before the next line moves it into the statement.
    record_diagnostic(b.diagnostics, line_index, DiagnosticKind::Unsupported, s.text);
    push_statement(b, Statement(Statement::Unsupported{std::move(s.text)}));
    return std::nullopt;
  }
  Error operator()(LineStatement::IfLine& s) {
    return open_frame(b, line_index, IfBlock{{}, std::move(s.condition)});
  }
  Error operator()(LineStatement::ElseIfLine& s) {
    return apply_else_line(b, std::move(s.condition), "ElseIf");
  }
  Error operator()(LineStatement::ElseLine&) { return apply_else_line(b, nullptr, "Else"); }
  Error operator()(LineStatement::EndIfLine&) {
    return close_nearest(b, is<IfBlock>, messages::kEndIfWithoutIf);
  }
  Error operator()(LineStatement::SelectCaseLine& s) {
    return open_frame(b, line_index, SelectBlock{std::move(s.subject), {}, std::nullopt});
  }
  Error operator()(LineStatement::CaseLine& s) {
    return apply_case_line(b, std::move(s.conditions), false);
  }
  Error operator()(LineStatement::CaseElseLine&) { return apply_case_line(b, {}, true); }
  Error operator()(LineStatement::EndSelectLine&) {
    return close_nearest(b, is<SelectBlock>, messages::kEndSelectWithoutSelect);
  }
  Error operator()(LineStatement::ForLine& s) {
    return open_frame(
        b, line_index,
        ForBlock{std::move(s.counter), std::move(s.start), std::move(s.end), std::move(s.step)});
  }
  Error operator()(LineStatement::ForEachLine& s) {
    return open_frame(b, line_index, ForEachBlock{std::move(s.element), std::move(s.collection)});
  }
  Error operator()(LineStatement::NextLine& s) { return apply_next_line(b, s.names.size()); }
  Error operator()(LineStatement::DoLine& s) {
    return open_frame(b, line_index, DoBlock{std::move(s.condition)});
  }
  Error operator()(LineStatement::LoopLine& s) {
    // Loop does not use close_nearest, because its own condition has to be merged with the one
    // from the Do line.
    std::optional<size_t> k = find_frame(b, is<DoBlock>);
    if (!k) return error(messages::kLoopWithoutDo);
    return merge_loop_condition(b, pop_frame_at(b, *k), std::move(s.condition));
  }
  Error operator()(LineStatement::WhileLine& s) {
    return open_frame(b, line_index, WhileBlock{std::move(s.condition)});
  }
  Error operator()(LineStatement::WendLine&) {
    return close_nearest(b, is<WhileBlock>, messages::kWendWithoutWhile);
  }
  Error operator()(LineStatement::WithLine& s) {
    return open_frame(b, line_index, WithBlock{std::move(s.object)});
  }
  Error operator()(LineStatement::EndWithLine&) {
    return close_nearest(b, is<WithBlock>, messages::kEndWithWithoutWith);
  }
  Error operator()(LineStatement::ProcedureLine& s) {
    return apply_procedure_line(b, std::move(s.header), line_index);
  }
  Error operator()(LineStatement::EndProcedureLine& s) { return apply_end_procedure(b, s.keyword); }
  Error operator()(LineStatement::TypeStart& s) {
    return open_frame(b, line_index, TypeBlock{std::move(s.name), {}});
  }
  Error operator()(LineStatement::EnumStart& s) {
    return open_frame(b, line_index, EnumBlock{std::move(s.name), {}});
  }
};

// Converts an opener and its collected body into the finished statement, moving the parts out of
// both. It serves properly closed and unclosed frames alike, so it must cope with a block that
// stopped at any point.
struct FrameCloser {
  std::vector<Statement>& body;

  Statement operator()(IfBlock& f) {
    std::optional<std::vector<Statement>> else_body;
    // A condition still pending means there was no Else, so the last body becomes an arm and
    // else_body stays nullopt. After an Else with nothing in it, else_body is an empty vector
    // instead, which keeps the two cases apart.
    if (f.pending_condition) {
      f.arms.push_back(IfArm{std::move(body), std::move(f.pending_condition)});
    } else {
      else_body = std::move(body);
    }
    return Statement(Statement::If{std::move(f.arms), std::move(else_body), false});
  }
  Statement operator()(SelectBlock& f) {
    // A Case line files only the arm before it, so the last arm is still waiting here. A Select
    // without any Case ends up with no arms.
    if (f.current_arm) {
      f.arms.push_back(
          CaseArm{std::move(f.current_arm->conditions), std::move(body), f.current_arm->is_else});
    }
    return Statement(Statement::SelectCase{std::move(f.arms), std::move(f.subject)});
  }
  Statement operator()(ForBlock& f) {
    return Statement(Statement::For{std::move(body), std::move(f.counter), std::move(f.start),
                                    std::move(f.end), std::move(f.step)});
  }
  Statement operator()(ForEachBlock& f) {
    return Statement(
        Statement::ForEach{std::move(body), std::move(f.element), std::move(f.collection)});
  }
  // A Loop line goes through merge_loop_condition instead, so the only condition to consider here
  // is the one at Do.
  Statement operator()(DoBlock& f) {
    Statement::Do statement{std::move(body), nullptr, false, LoopConditionPlace::Absent};
    if (f.condition.kind != LoopConditionKind::NoCondition) {
      statement.until = f.condition.kind == LoopConditionKind::Until;
      statement.condition = std::move(f.condition.condition);
      statement.condition_place = LoopConditionPlace::AtDo;
    }
    return Statement(std::move(statement));
  }
  Statement operator()(WhileBlock& f) {
    return Statement(Statement::While{std::move(body), std::move(f.condition)});
  }
  Statement operator()(WithBlock& f) {
    return Statement(Statement::With{std::move(body), std::move(f.object)});
  }
  Statement operator()(ProcedureBlock& f) {
    return Statement(Statement::Procedure{std::move(f.header), std::move(body)});
  }
  // Enum and Type blocks carry their content in members and fields, so `body` plays no part in
  // these two.
  Statement operator()(EnumBlock& f) {
    return Statement(Statement::EnumDecl{std::move(f.name), std::move(f.members)});
  }
  Statement operator()(TypeBlock& f) {
    return Statement(Statement::TypeDecl{std::move(f.name), std::move(f.fields)});
  }
};

// The words that would have closed a block, used in the message about an unclosed one. Both loop
// kinds with a Next share an answer, and a procedure's answer depends on its kind.
struct ClosingWords {
  std::string operator()(const IfBlock&) const { return "End If"; }
  std::string operator()(const SelectBlock&) const { return "End Select"; }
  std::string operator()(const ForBlock&) const { return "Next"; }
  std::string operator()(const ForEachBlock&) const { return "Next"; }
  std::string operator()(const DoBlock&) const { return "Loop"; }
  std::string operator()(const WhileBlock&) const { return "Wend"; }
  std::string operator()(const WithBlock&) const { return "End With"; }
  std::string operator()(const ProcedureBlock& f) const {
    return std::string("End ") + procedure_word(f.header.kind);
  }
  std::string operator()(const EnumBlock&) const { return "End Enum"; }
  std::string operator()(const TypeBlock&) const { return "End Type"; }
};

}  // namespace

std::optional<std::string> build_blocks(ModuleBuilder& builder, LineStatement line,
                                        uint64_t line_index) {
  // This test comes first because a refused header must not reach apply_procedure_line, which
  // would close every open frame.
  if (refuse_in_alternative_branch(builder, line)) return std::nullopt;
  return std::visit(LineApplier{builder, line_index}, line.node);
}

// The target is whatever frame is on top at the time of the call, so a block has to be popped
// before its own statement is pushed.
void push_statement(ModuleBuilder& builder, Statement statement) {
  if (builder.frames.empty()) {
    builder.items.push_back(std::move(statement));
  } else {
    builder.frames.back().body.push_back(std::move(statement));
  }
}

// The frame is taken by value, so the closer can empty its body and opener while the caller's
// stack is unaffected.
Statement close_frame(BlockFrame frame) {
  return std::visit(FrameCloser{frame.body}, frame.opener);
}

// The diagnostic points at the line that opened the block, not at the one that revealed the gap.
// The closing words and the procedure span are read from the frame first, since the last step
// moves it away. An unclosed procedure thus still gets its span.
void close_unclosed_frame(ModuleBuilder& builder, BlockFrame frame) {
  record_diagnostic(builder.diagnostics, frame.opened_at, DiagnosticKind::Error,
                    slides::fill(messages::kUnclosedBlock, closing_words(frame)));
  if (is<ProcedureBlock>(frame)) record_procedure_span(builder, frame);
  push_statement(builder, close_frame(std::move(frame)));
}

std::string closing_words(const BlockFrame& frame) {
  return std::visit(ClosingWords{}, frame.opener);
}

}  // namespace slides::vba
