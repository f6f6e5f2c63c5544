// Statement lists: simple statements with their spans, If, Select Case, the
// loops without a counter, With, the transfers of control and the refused
// constructs. For and For Each are in lower_loops.cpp.
#include <type_traits>
#include <utility>

#include "base/text.h"
#include "vba/ir/declared_types.h"
#include "vba/ir/lowering.h"
#include "vba/ir/lowering_errors.h"

namespace slides::vba::lowering {
namespace {

namespace errors = lowering_errors;

// Returning false here lets a caller record the code and leave in one line. False then travels up
// through `lower_one` and `lower_statement`, which stop at it. Blocks, instructions and spans
// appended before the failure are not taken back.
bool statement_failed(ProcedureBuilder& b, std::string_view code) {
  b.fail_with_code(code);
  return false;
}

// Where a statement started: its block and that block's instruction count.
struct StatementStart {
  // Together with the later instruction count this gives a half-open range of what a statement
  // added to the block it started in: a count of 3 before and 5 after means instructions 3 and 4.
  uint32_t block = 0;
  uint32_t count = 0;
};

// One WithEvents declarator is enough to refuse the whole Dim, including the plain variables
// beside it.
bool has_with_events(const Statement::Dim& dim) {
  for (const Declarator& d : dim.declarators) {
    if (d.with_events) return true;
  }
  return false;
}

// A refused construct: the failure text, and the front end's note that gives
// its line.
struct RefusedFeature {
  std::string text;
  // The key for finding the note. It equals `text` for keywords, but for a syntax error `text` has
  // a prefix that the note lacks.
  std::string note;
  // Chooses the list the note is taken from: `syntax` when true, `unsupported` otherwise.
  bool syntax_error = false;
};

// The single decision on what is refused. `lower_one`, `refused_feature_text` and
// `take_refused_note` all ask it, so they agree on the set and the wording. It leaves the builder
// and the notes untouched.
std::optional<RefusedFeature> refused_feature(const Statement& s) {
  auto keyword = [](std::string_view word) {
    return RefusedFeature{std::string(word), std::string(word), false};
  };
  if (const auto* dim = s.as<Statement::Dim>()) {
    if (has_with_events(*dim)) return keyword(errors::kWithEvents);
    return std::nullopt;
  }
  if (s.as<Statement::Declare>()) return keyword(errors::kDeclare);
  if (s.as<Statement::Event>()) return keyword(errors::kEvent);
  if (s.as<Statement::RaiseEvent>()) return keyword(errors::kRaiseEvent);
  if (s.as<Statement::Implements>()) return keyword(errors::kImplements);
  if (const auto* u = s.as<Statement::Unsupported>()) return keyword(u->feature);
  if (const auto* e = s.as<Statement::SyntaxError>()) {
    // The note keeps the bare message because it is looked up by that text; the prefixed form
    // would not match it.
    return RefusedFeature{std::string(errors::kSyntaxErrorPrefix) + e->message, e->message, true};
  }
  return std::nullopt;
}

// Changes the notes as well as returning the line, so a second call for the same construct moves
// on to the next matching note.
uint32_t take_feature_note(ModuleNotes& notes, const RefusedFeature& feature) {
  return (feature.syntax_error ? notes.syntax : notes.unsupported).take(feature.note);
}

// Fails the block with the construct's text and the line of the first note
// that names it (0 when none does); the note is used up.
bool refuse(ProcedureBuilder& b, const RefusedFeature& feature) {
  b.fail_block(feature.text, take_feature_note(*b.notes, feature), /*already_listed=*/true);
  return false;
}

// Each value is lowered right before its own store, so in `Const A = 1, B = A + 1` the store to A
// comes before the code that computes B. A failing value ends the statement with the earlier
// stores in place.
bool lower_const(ProcedureBuilder& b, const Statement::Const& c) {
  for (const ConstDeclarator& d : c.declarators) {
    std::optional<IrOperand> value = lower_expression(b, d.value.get());
    if (!value) return false;
    b.push_instruction(ir::StoreName{d.name, std::move(*value), false});
  }
  return true;
}

// Stores the members' numbers into their names until a member's value is no
// integer constant.
void lower_enum(ProcedureBuilder& b, const Statement::EnumDecl& e) {
  // The number for the next member without a value of its own. For `A, B = 5, C` the stores are 0,
  // 5 and 6.
  int64_t counter = 0;
  for (const EnumMember& member : e.members) {
    if (member.value) {
      std::optional<int64_t> value = eval_const_integer(member.value.get());
      // Earlier members keep their stores; this one and those after it get none. The procedure
      // goes on, since `lower_one` reports success for an Enum in either case.
      if (!value) return;
      counter = *value;
    }
    b.push_instruction(ir::StoreName{member.name, IrOperand::number(std::to_string(counter)), false});
    // The addition is done unsigned because signed overflow is undefined: after the largest
    // int64_t value the counter wraps to the smallest.
    counter = static_cast<int64_t>(static_cast<uint64_t>(counter) + 1);
  }
}

bool lower_redim(ProcedureBuilder& b, const Statement::ReDim& r) {
  for (const ReDimItem& item : r.items) {
    // Stays empty when the item has no type clause, and is passed on that way.
    std::optional<IrType> element_type;
    if (item.type) {
      element_type = parse_value_type(item.type);
      // Checked before the bounds are lowered, so a refused type leaves no bound instructions of
      // this item behind.
      if (element_type->is_unsupported()) return statement_failed(b, errors::kArrayElementTypeUnsupported);
    }
    std::optional<std::vector<IrBound>> bounds = lower_bounds(b, item.bounds);
    if (!bounds) return false;
    b.push_instruction(ir::ReDimArray{item.name, std::move(*bounds), element_type, r.preserve});
  }
  return true;
}

bool lower_open(ProcedureBuilder& b, const Statement::Open& o) {
  // The path is lowered before the file number, which fixes the order in which their side effects
  // occur.
  std::optional<IrOperand> path = lower_expression(b, o.path.get());
  if (!path) return false;
  std::optional<IrOperand> number = lower_expression(b, o.file_number.get());
  if (!number) return false;
  b.push_instruction(ir::OpenFile{std::move(*path), std::move(*number),
                                  o.append ? FileMode::Append : FileMode::Output});
  return true;
}

// The file number and all items are lowered first and then handed to one print instruction. Each
// item keeps its own separator, so the layout of the line stays with that instruction.
bool lower_print_file(ProcedureBuilder& b, const Statement::PrintFile& p) {
  std::optional<IrOperand> number = lower_expression(b, p.file_number.get());
  if (!number) return false;
  std::vector<IrPrintItem> items;
  for (const PrintItem& item : p.items) {
    std::optional<IrOperand> value = lower_expression(b, item.value.get());
    if (!value) return false;
    items.push_back(IrPrintItem{std::move(*value), item.separator});
  }
  b.push_instruction(ir::PrintToFile{std::move(*number), std::move(items)});
  return true;
}

bool lower_close(ProcedureBuilder& b, const Statement::Close& c) {
  // Stays empty for a Close without numbers. The instruction is still emitted then, because in VBA
  // that form closes all open files.
  std::vector<IrOperand> numbers;
  for (const ExprPtr& number : c.file_numbers) {
    std::optional<IrOperand> operand = lower_expression(b, number.get());
    if (!operand) return false;
    numbers.push_back(std::move(*operand));
  }
  b.push_instruction(ir::CloseFiles{std::move(numbers)});
  return true;
}

// Builds a chain of tests: a true condition enters the arm's body, a false one goes to the block
// that holds the next test or the Else body. Bodies that run to their end meet in `join`. A later
// ElseIf condition is evaluated only after the earlier ones were false.
bool lower_if(ProcedureBuilder& b, const Statement::If& s) {
  const uint32_t join = b.new_block();
  for (size_t i = 0; i < s.arms.size(); ++i) {
    const IfArm& arm = s.arms[i];
    std::optional<IrOperand> condition = lower_expression(b, arm.condition.get());
    if (!condition) return false;
    const uint32_t body = b.new_block();
    // With no Else, the last false branch goes straight to `join`. The loop then leaves `join` as
    // the current block, which is why only the Else path below has to set it.
    const bool last_without_else = i + 1 == s.arms.size() && !s.else_body;
    const uint32_t next = last_without_else ? join : b.new_block();
    b.set_terminator(b.current_block, ir::Branch{std::move(*condition), body, next});
    b.current_block = body;
    if (!lower_statement(b, arm.body)) return false;
    // Set on the current block, not on `body`: a nested If or loop in the arm may have moved
    // lowering to another block.
    b.set_terminator(b.current_block, ir::Jump{join});
    b.current_block = next;
  }
  if (s.else_body) {
    if (!lower_statement(b, *s.else_body)) return false;
    b.set_terminator(b.current_block, ir::Jump{join});
    b.current_block = join;
  }
  return true;
}

// The test of one Case condition against the subject, in the current block.
std::optional<IrOperand> lower_case_test(ProcedureBuilder& b, const IrOperand& subject,
                                         const CaseCondition& condition) {
  if (const auto* v = std::get_if<CaseCondition::Value>(&condition.node)) {
    std::optional<IrOperand> value = lower_expression(b, v->value.get());
    if (!value) return std::nullopt;
    return b.emit_binary(BinaryOp::Equal, subject, std::move(*value));
  }
  // Both bounds are lowered and tested with no branch between them, so the high bound is evaluated
  // even if the low test is false. For `Case 3 To 7`, subject 5 gives true And true, subject 9
  // gives true And false.
  if (const auto* r = std::get_if<CaseCondition::Range>(&condition.node)) {
    std::optional<IrOperand> low = lower_expression(b, r->low.get());
    if (!low) return std::nullopt;
    IrOperand above = b.emit_binary(BinaryOp::GreaterEqual, subject, std::move(*low));
    std::optional<IrOperand> high = lower_expression(b, r->high.get());
    if (!high) return std::nullopt;
    IrOperand below = b.emit_binary(BinaryOp::LessEqual, subject, std::move(*high));
    return b.emit_binary(BinaryOp::And, std::move(above), std::move(below));
  }
  // The remaining form, such as `Case Is > 10`. The subject is the left operand, so the operator
  // is used as written.
  const auto& is = std::get<CaseCondition::Is>(condition.node);
  std::optional<IrOperand> value = lower_expression(b, is.value.get());
  if (!value) return std::nullopt;
  return b.emit_binary(is.op, subject, std::move(*value));
}

// Tests run in source order along a chain of blocks, each failed test leading to the next, while
// matched bodies jump to `end`. The current block is the end of the test chain whenever a new arm
// begins.
bool lower_select_case(ProcedureBuilder& b, const Statement::SelectCase& s) {
  const StatementStart start{b.current_block, b.instruction_count(b.current_block)};
  std::optional<IrOperand> lowered = lower_expression(b, s.subject.get());
  if (!lowered) return false;
  // The subject is lowered once, ahead of the tests, and all of them reuse this operand. A
  // function call in the subject therefore runs once, not once per Case.
  const IrOperand subject = b.materialize_operand(std::move(*lowered));
  const uint32_t end = b.new_block();
  // Skipped when the subject added nothing to the starting block, such as a plain literal, so no
  // empty span is recorded. The block stored in a Condition span depends on the construct: `end`
  // here, `exit` for a test at Loop, `body` for a test at Do.
  if (uint32_t now = b.instruction_count(start.block); now > start.count) {
    b.resume_spans.push_back({ResumeSpanKind::Condition, end, 0, 0, start.block, start.count, now});
  }
  for (const CaseArm& arm : s.arms) {
    // The Else body goes into the block reached when the tests so far have failed. The return
    // means that arms written after Case Else are not lowered.
    if (arm.is_else) {
      if (!lower_statement(b, arm.body)) return false;
      b.set_terminator(b.current_block, ir::Jump{end});
      b.current_block = end;
      return true;
    }
    // An arm without conditions can't match, so its body is left out and no block is made for it.
    if (arm.conditions.empty()) continue;
    const uint32_t body = b.new_block();
    for (const CaseCondition& condition : arm.conditions) {
      std::optional<IrOperand> test = lower_case_test(b, subject, condition);
      if (!test) return false;
      // Conditions of one arm share `body`: `Case 1, 2` gives two branches into it. The second
      // test sits in the false block of the first, so it is skipped after a match.
      const uint32_t next = b.new_block();
      b.set_terminator(b.current_block, ir::Branch{std::move(*test), body, next});
      b.current_block = next;
    }
    // Lowering the body moves the current block. Without this saved value the next arm's tests
    // would be appended after the body, not on the path where the tests failed.
    const uint32_t after_tests = b.current_block;
    b.current_block = body;
    if (!lower_statement(b, arm.body)) return false;
    b.set_terminator(b.current_block, ir::Jump{end});
    b.current_block = after_tests;
  }
  // Reached when there is no Case Else: a subject that matched nothing continues after the
  // statement.
  b.set_terminator(b.current_block, ir::Jump{end});
  b.current_block = end;
  return true;
}

// Lowers a loop body with its exit block on the Exit Do stack.
bool lower_do_body(ProcedureBuilder& b, const std::vector<Statement>& body, uint32_t exit) {
  // The innermost loop is at the back, so Exit Do leaves that one. The pop below also runs when
  // the body fails, which keeps the stack balanced.
  b.exit_do_stack.push_back(exit);
  bool ok = lower_statement(b, body);
  b.exit_do_stack.pop_back();
  return ok;
}

// Until swaps the two targets and leaves the condition as it is: a true condition leaves an Until
// loop and repeats a While loop.
Terminator loop_branch(IrOperand condition, bool until, uint32_t body, uint32_t exit) {
  return until ? ir::Branch{std::move(condition), exit, body}
               : ir::Branch{std::move(condition), body, exit};
}

bool lower_do(ProcedureBuilder& b, const Statement::Do& d) {
  switch (d.condition_place) {
    // The body is entered without a test, so it runs at least once.
    case LoopConditionPlace::AtLoop: {
      const uint32_t body = b.new_block();
      b.set_terminator(b.current_block, ir::Jump{body});
      const uint32_t exit = b.new_block();
      b.current_block = body;
      if (!lower_do_body(b, d.body, exit)) return false;
      // Taken after the body, whose last block may differ from `body`. The test is appended to
      // that last block, and the span must cover the test alone.
      const StatementStart test{b.current_block, b.instruction_count(b.current_block)};
      std::optional<IrOperand> condition = lower_expression(b, d.condition.get());
      if (!condition) return false;
      if (uint32_t now = b.instruction_count(test.block); now > test.count) {
        b.resume_spans.push_back(
            {ResumeSpanKind::Condition, exit, 0, 0, test.block, test.count, now});
      }
      b.set_terminator(test.block, loop_branch(std::move(*condition), d.until, body, exit));
      b.current_block = exit;
      return true;
    }
    case LoopConditionPlace::AtDo: {
      // The test needs a block of its own because the jump at the end of the body returns to it
      // and evaluates the condition again.
      const uint32_t header = b.new_block();
      b.set_terminator(b.current_block, ir::Jump{header});
      const uint32_t body = b.new_block();
      const uint32_t exit = b.new_block();
      b.current_block = header;
      std::optional<IrOperand> condition = lower_expression(b, d.condition.get());
      if (!condition) return false;
      // The header is new, so its instructions are the condition's alone and the span can start at
      // 0.
      if (uint32_t count = b.instruction_count(header); count > 0) {
        b.resume_spans.push_back({ResumeSpanKind::Condition, body, 0, 0, header, 0, count});
      }
      // Ends the header itself, not the current block, which relies on the condition being lowered
      // wholly within the header.
      b.set_terminator(header, loop_branch(std::move(*condition), d.until, body, exit));
      b.current_block = body;
      if (!lower_do_body(b, d.body, exit)) return false;
      b.set_terminator(b.current_block, ir::Jump{header});
      b.current_block = exit;
      return true;
    }
    case LoopConditionPlace::Absent:
      break;
  }
  // A Do without a condition. The body jumps back to itself, and no branch made here leads to
  // `exit`; an Exit Do in the body does.
  const uint32_t body = b.new_block();
  b.set_terminator(b.current_block, ir::Jump{body});
  const uint32_t exit = b.new_block();
  b.current_block = body;
  if (!lower_do_body(b, d.body, exit)) return false;
  b.set_terminator(b.current_block, ir::Jump{body});
  b.current_block = exit;
  return true;
}

// Has the shape of a Do with its test at the top, but leaves the Exit Do stack alone. An Exit Do
// inside While ... Wend thus leaves the enclosing Do, or fails when there is none.
bool lower_while(ProcedureBuilder& b, const Statement::While& w) {
  const uint32_t header = b.new_block();
  b.set_terminator(b.current_block, ir::Jump{header});
  const uint32_t body = b.new_block();
  const uint32_t exit = b.new_block();
  b.current_block = header;
  std::optional<IrOperand> condition = lower_expression(b, w.condition.get());
  if (!condition) return false;
  b.set_terminator(header, ir::Branch{std::move(*condition), body, exit});
  b.current_block = body;
  if (!lower_statement(b, w.body)) return false;
  b.set_terminator(b.current_block, ir::Jump{header});
  b.current_block = exit;
  return true;
}

// `start` was taken by `lower_statement` before the object expression, so the span below covers
// the evaluation of the object and not the body.
bool lower_with(ProcedureBuilder& b, const Statement::With& w, StatementStart start) {
  std::optional<IrOperand> lowered = lower_expression(b, w.object.get());
  if (!lowered) return false;
  // Must come before `materialize_operand`: the mark goes on the call that defined this operand,
  // and materializing may yield a different one.
  mark_keep_object(b, *lowered);
  IrOperand object = b.materialize_operand(std::move(*lowered));
  // This kind of span records the object's temporary where Condition spans record a block. It is
  // read here because the operand is moved onto the stack next.
  if (uint32_t now = b.instruction_count(start.block); now > start.count) {
    b.resume_spans.push_back(
        {ResumeSpanKind::WithObject, object.temp, 0, 0, start.block, start.count, now});
  }
  b.with_stack.push_back(std::move(object));
  bool ok = lower_statement(b, w.body);
  // Popped on failure too, so an enclosing With finds its own object at the back again.
  b.with_stack.pop_back();
  return ok;
}

// Ends the current block with an unconditional transfer; the code after it
// goes into a fresh block that nothing jumps to unless a label does.
void transfer(ProcedureBuilder& b, Terminator terminator) {
  // The fresh block gives the following statements somewhere to go, since this one is finished. It
  // also changes the current block, so `lower_statement` records no span for the transfer.
  b.set_terminator(b.current_block, std::move(terminator));
  b.open_fresh_block();
}

// The loop exits are looked up on their stacks, innermost first, and fail when no such loop is
// open. The three procedure forms share one Return.
bool lower_exit(ProcedureBuilder& b, ExitKind what) {
  switch (what) {
    case ExitKind::For:
      if (b.exit_for_stack.empty()) return statement_failed(b, errors::kExitForOutsideFor);
      transfer(b, ir::Jump{b.exit_for_stack.back()});
      return true;
    case ExitKind::Do:
      if (b.exit_do_stack.empty()) return statement_failed(b, errors::kExitDoOutsideDo);
      transfer(b, ir::Jump{b.exit_do_stack.back()});
      return true;
    case ExitKind::Sub:
    case ExitKind::Function:
    case ExitKind::Property:
      break;
  }
  transfer(b, ir::Return{});
  return true;
}

bool lower_resume(ProcedureBuilder& b, const ResumeTarget& target) {
  if (std::holds_alternative<ResumeTarget::Plain>(target.node)) {
    // The block number matters for the Label mode; Retry and Next have no label and pass 0.
    transfer(b, ir::ResumeAfterError{ResumeMode::Retry, 0});
  } else if (std::holds_alternative<ResumeTarget::Next>(target.node)) {
    transfer(b, ir::ResumeAfterError{ResumeMode::Next, 0});
  } else {
    std::optional<uint32_t> block =
        find_label_block(b, std::get<ResumeTarget::Label>(target.node).label);
    if (!block) return false;
    transfer(b, ir::ResumeAfterError{ResumeMode::Label, *block});
  }
  return true;
}

// Unlike Resume, this doesn't end the block: it appends an instruction and the next statement
// follows on. The label is resolved first, so an unknown one fails before any handler is set.
bool lower_on_error(ProcedureBuilder& b, const OnErrorTarget& target) {
  if (std::holds_alternative<OnErrorTarget::ResumeNext>(target.node)) {
    b.push_instruction(ir::SetErrorHandler{ErrorHandlerMode::ResumeNext, 0});
  } else if (std::holds_alternative<OnErrorTarget::GoToZero>(target.node)) {
    b.push_instruction(ir::SetErrorHandler{ErrorHandlerMode::GoToZero, 0});
  } else {
    std::optional<uint32_t> handler =
        find_label_block(b, std::get<OnErrorTarget::GoToLabel>(target.node).label);
    if (!handler) return false;
    b.push_instruction(ir::SetErrorHandler{ErrorHandlerMode::GoToLabel, *handler});
  }
  return true;
}

// Labels are looked up here, not added, so `label_index` must be filled before the statements are
// lowered. That is also what lets a GoTo reach a label further down.
bool lower_label(ProcedureBuilder& b, const std::string& name) {
  std::optional<uint32_t> block = find_label_block(b, name);
  if (!block) return false;
  // Code above the label falls through into it. Without this jump the preceding block would be
  // left with no successor.
  b.set_terminator(b.current_block, ir::Jump{*block});
  b.current_block = *block;
  return true;
}

bool lower_goto(ProcedureBuilder& b, const std::string& label) {
  std::optional<uint32_t> block = find_label_block(b, label);
  if (!block) return false;
  transfer(b, ir::Jump{*block});
  return true;
}

// Lowers one statement of a list by its kind.
bool lower_one(ProcedureBuilder& b, const Statement& s, StatementStart start) {
  // Must come before the dispatch: Declare, Event and the other refused kinds have no branch below
  // and would be accepted silently by the last one.
  if (std::optional<RefusedFeature> feature = refused_feature(s)) return refuse(b, *feature);
  return std::visit(
      [&](const auto& node) -> bool {
        using T = std::decay_t<decltype(node)>;
        // The branch is chosen at compile time from the node's type. A new statement kind without
        // a branch still compiles and ends in the final `else`, which adds no code and reports
        // success.
        if constexpr (std::is_same_v<T, Statement::Const>) {
          return lower_const(b, node);
        } else if constexpr (std::is_same_v<T, Statement::EnumDecl>) {
          lower_enum(b, node);
          return true;
        } else if constexpr (std::is_same_v<T, Statement::Assign>) {
          return lower_assignment(b, node.target.get(), node.value.get(), node.kind);
        } else if constexpr (std::is_same_v<T, Statement::CallStmt>) {
          return lower_call_statement(b, node.callee.get(), node.args, node.explicit_call);
        } else if constexpr (std::is_same_v<T, Statement::ReDim>) {
          return lower_redim(b, node);
        } else if constexpr (std::is_same_v<T, Statement::Erase>) {
          b.push_instruction(ir::EraseArrays{node.names});
          return true;
        } else if constexpr (std::is_same_v<T, Statement::Open>) {
          return lower_open(b, node);
        } else if constexpr (std::is_same_v<T, Statement::PrintFile>) {
          return lower_print_file(b, node);
        } else if constexpr (std::is_same_v<T, Statement::Close>) {
          return lower_close(b, node);
        } else if constexpr (std::is_same_v<T, Statement::If>) {
          return lower_if(b, node);
        } else if constexpr (std::is_same_v<T, Statement::SelectCase>) {
          return lower_select_case(b, node);
        } else if constexpr (std::is_same_v<T, Statement::For>) {
          return lower_for(b, node);
        } else if constexpr (std::is_same_v<T, Statement::ForEach>) {
          return lower_for_each(b, node);
        } else if constexpr (std::is_same_v<T, Statement::Do>) {
          return lower_do(b, node);
        } else if constexpr (std::is_same_v<T, Statement::While>) {
          return lower_while(b, node);
        } else if constexpr (std::is_same_v<T, Statement::With>) {
          return lower_with(b, node, start);
        } else if constexpr (std::is_same_v<T, Statement::Exit>) {
          return lower_exit(b, node.what);
        } else if constexpr (std::is_same_v<T, Statement::End>) {
          // End stops the whole run, where Exit Sub and its like return from the procedure.
          transfer(b, ir::EndRun{});
          return true;
        } else if constexpr (std::is_same_v<T, Statement::GoTo>) {
          return lower_goto(b, node.label);
        } else if constexpr (std::is_same_v<T, Statement::Resume>) {
          return lower_resume(b, node.target);
        } else if constexpr (std::is_same_v<T, Statement::Label>) {
          return lower_label(b, node.name);
        } else if constexpr (std::is_same_v<T, Statement::OnError>) {
          return lower_on_error(b, node.target);
        } else {
          // Attribute, Option, Dim, TypeDecl and Procedure have no code here:
          // locals are declared at procedure entry, the rest at module level.
          return true;
        }
      },
      s.node);
}

}  // namespace

// Gives the same text that `refuse` would record, but fails nothing and uses up no note.
std::optional<std::string> refused_feature_text(const Statement& s) {
  std::optional<RefusedFeature> feature = refused_feature(s);
  if (!feature) return std::nullopt;
  return std::move(feature->text);
}

// Consumes the note without failing a block; an accepted statement leaves the notes as they are.
void take_refused_note(ModuleNotes& notes, const Statement& s) {
  if (std::optional<RefusedFeature> feature = refused_feature(s)) take_feature_note(notes, *feature);
}

bool lower_statement(ProcedureBuilder& b, const std::vector<Statement>& statements) {
  // Rises once for each list entered, empty ones included. A statement that lowers a nested body
  // therefore leaves a higher counter than it found, which is how the loop below tells it from a
  // simple one.
  ++b.statement_counter;
  for (const Statement& s : statements) {
    // Both values are read again for each statement, because the previous one may have raised the
    // counter or moved to another block.
    const uint32_t counter = b.statement_counter;
    const StatementStart start{b.current_block, b.instruction_count(b.current_block)};
    if (!lower_one(b, s, start)) return false;
    // A simple statement that stayed in its block gets a span.
    if (b.statement_counter == counter && b.current_block == start.block &&
        b.is_open(start.block)) {
      // All checks are needed. A With whose body is empty stays in its block, but the counter went
      // from, say, 7 to 8, so it gets no statement span. A Dim passes the outer test but added no
      // instructions, so it gets none either.
      if (uint32_t now = b.instruction_count(start.block); now > start.count) {
        b.statement_spans.push_back({start.block, start.count, now});
      }
    }
  }
  return true;
}

std::optional<std::vector<IrBound>> lower_bounds(ProcedureBuilder& b,
                                                 const std::vector<DeclaredBound>& bounds) {
  std::vector<IrBound> out;
  out.reserve(bounds.size());
  for (const DeclaredBound& bound : bounds) {
    // A bound without a lower part starts at the module's Option Base: `ReDim a(5)` gives 0 to 5
    // with base 0 and 1 to 5 with base 1. The default is a literal and adds no instruction.
    std::optional<IrOperand> lower = IrOperand::number(std::to_string(b.option_base));
    if (bound.lower) {
      lower = lower_expression(b, bound.lower.get());
      if (!lower) return std::nullopt;
    }
    // Lowered after the lower bound, and dimension by dimension, so side effects keep their source
    // order. One failing bound drops the whole list.
    std::optional<IrOperand> upper = lower_expression(b, bound.upper.get());
    if (!upper) return std::nullopt;
    out.push_back(IrBound{std::move(*lower), std::move(*upper)});
  }
  return out;
}

std::optional<uint32_t> find_label_block(ProcedureBuilder& b, std::string_view label) {
  // The keys of `label_index` must be in lower case already, as only the searched name is
  // converted here.
  auto found = b.label_index.find(text::ascii_lowercase(label));
  if (found != b.label_index.end()) return found->second;
  // The failure is recorded here, so callers just return false and need no message of their own.
  b.fail_with_code(errors::kLabelNotFound);
  return std::nullopt;
}

}  // namespace slides::vba::lowering
