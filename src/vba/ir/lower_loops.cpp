// For ... Next and For Each ... Next loops.
#include <utility>

#include "vba/ir/lowering.h"
#include "vba/ir/lowering_errors.h"

namespace slides::vba::lowering {
namespace {

namespace errors = lowering_errors;

// Lowers an expression into a temporary.
std::optional<IrOperand> lower_into_temp(ProcedureBuilder& b, const Expression* e) {
  std::optional<IrOperand> operand = lower_expression(b, e);
  if (!operand) return std::nullopt;
  return b.materialize_operand(std::move(*operand));
}

// Lowers a loop body with the loop's exit block on the Exit For stack.
bool lower_for_body(ProcedureBuilder& b, const std::vector<Statement>& body, uint32_t exit) {
  b.exit_for_stack.push_back(exit);
  bool ok = lower_statement(b, body);
  b.exit_for_stack.pop_back();
  return ok;
}

// Branches from `block` to the body while the counter has not passed the end,
// comparing with `op` (LessEqual counting up, GreaterEqual counting down).
void test_counter(ProcedureBuilder& b, uint32_t block, BinaryOp op, const std::string& counter,
                  const IrOperand& end, uint32_t body, uint32_t exit) {
  b.current_block = block;
  IrOperand within = b.emit_binary(op, IrOperand::name(counter), end);
  b.set_terminator(block, ir::Branch{std::move(within), body, exit});
}

}  // namespace

// The bounds and the step are evaluated once, before the loop, in the order
// start, end, step; the interpreter's " for-start" gives the counter's first
// value. The counter itself is compared and incremented through its name, so
// the body may change it.
bool lower_for(ProcedureBuilder& b, const Statement::For& loop) {
  const std::string* counter = plain_name(loop.counter.get());
  if (!counter) {
    b.fail_with_code(errors::kForControlVariableNotAName);
    return false;
  }
  const uint32_t header_block = b.current_block;
  const uint32_t span_start = b.instruction_count(header_block);
  std::optional<IrOperand> start = lower_into_temp(b, loop.start.get());
  if (!start) return false;
  std::optional<IrOperand> end = lower_into_temp(b, loop.end.get());
  if (!end) return false;
  std::optional<IrOperand> step;
  std::optional<IrOperand> ascending;
  if (loop.step) {
    step = lower_into_temp(b, loop.step.get());
    if (!step) return false;
    ascending = b.emit_binary(BinaryOp::GreaterEqual, *step, IrOperand::number("0"));
  }
  const IrOperand increment = step ? *step : IrOperand::number("1");

  ir::CallProcedure first_value;
  first_value.name = std::string(kForStartProcedure);
  first_value.args = {*start, *end, increment};
  first_value.dest = b.new_temp();
  const uint32_t first = *first_value.dest;
  b.push_instruction(std::move(first_value));
  b.push_instruction(ir::StoreName{*counter, IrOperand::temporary(first), false});

  const uint32_t head = b.new_block();
  const uint32_t body = b.new_block();
  const uint32_t next = b.new_block();
  const uint32_t exit = b.new_block();
  b.set_terminator(header_block, ir::Jump{head});
  b.resume_spans.push_back({ResumeSpanKind::ForHeader, body, next, exit, header_block, span_start,
                            b.instruction_count(header_block)});

  if (!ascending) {
    test_counter(b, head, BinaryOp::LessEqual, *counter, *end, body, exit);
  } else {
    // A step of 0 counts as ascending.
    const uint32_t up = b.new_block();
    const uint32_t down = b.new_block();
    b.set_terminator(head, ir::Branch{*ascending, up, down});
    test_counter(b, up, BinaryOp::LessEqual, *counter, *end, body, exit);
    test_counter(b, down, BinaryOp::GreaterEqual, *counter, *end, body, exit);
  }

  b.current_block = body;
  if (!lower_for_body(b, loop.body, exit)) return false;
  b.set_terminator(b.current_block, ir::Jump{next});
  b.current_block = next;
  IrOperand advanced = b.emit_binary(BinaryOp::Addition, IrOperand::name(*counter), increment);
  b.push_instruction(ir::StoreName{*counter, std::move(advanced), false});
  b.set_terminator(next, ir::Jump{head});
  b.current_block = exit;
  return true;
}

bool lower_for_each(ProcedureBuilder& b, const Statement::ForEach& loop) {
  const std::string* element = plain_name(loop.element.get());
  if (!element) {
    b.fail_with_code(errors::kForEachControlVariableNotAName);
    return false;
  }
  std::optional<IrPath> collection = lower_path(b, loop.collection.get());
  if (!collection) return false;
  const uint32_t loop_id = b.next_loop_id++;
  b.push_instruction(ir::ForEachStart{std::move(*collection), loop_id});

  const uint32_t next = b.new_block();
  b.set_terminator(b.current_block, ir::Jump{next});
  const uint32_t body = b.new_block();
  const uint32_t exit = b.new_block();
  b.current_block = next;
  const uint32_t fetched = b.new_temp();
  b.push_instruction(ir::ForEachNext{*element, loop_id, fetched});
  b.set_terminator(next, ir::Branch{IrOperand::temporary(fetched), body, exit});

  b.current_block = body;
  if (!lower_for_body(b, loop.body, exit)) return false;
  b.set_terminator(b.current_block, ir::Jump{next});
  b.current_block = exit;
  return true;
}

}  // namespace slides::vba::lowering
