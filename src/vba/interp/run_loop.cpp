/*
 * Executes a procedure's blocks, counts steps against the budget, and decides where to go on after
 * a jump, branch, error or Resume. run_blocks holds the current position; a runtime error from an
 * instruction or condition goes to raise_runtime_error, which fills Err and either returns the
 * next position or stops. find_resume_point maps a failing position to the point to go on from,
 * both for the Resume statement and for On Error Resume Next. Faults and End leave run_blocks at
 * once. The handler state lives in the CallFrame, Err and the step count in the RunState.
 */
#include "vba/interp/run_loop.h"

#include <algorithm>

#include "base/format.h"
#include "base/text.h"
#include "vba/interp/frame.h"
#include "vba/interp/operands.h"
#include "vba/ir/lookups.h"
#include "vba/runtime/coerce.h"

namespace slides::vba {

namespace {

CancelReason cancel_reason(uint8_t reason) {
  if (reason == static_cast<uint8_t>(StopReason::HostShutdown)) return CancelReason::HostShutdown;
  if (reason == static_cast<uint8_t>(StopReason::StepTrigger)) return CancelReason::StepTrigger;
  return CancelReason::UserRequest;
}

// The truth of a branch condition: Boolean as it is, Empty and Null false, the
// texts true and false in any case, any other value by its number.
Flow<bool> condition_truth(const VbaValue& value, const LocaleSettings& locale) {
  switch (value.kind()) {
    case ValueKind::Boolean: return value.as_boolean();
    case ValueKind::Empty:
    case ValueKind::Null: return false;
    case ValueKind::String:
      if (text::ascii_iequals(value.text(), "true")) return true;
      if (text::ascii_iequals(value.text(), "false")) return false;
      break;
    default: break;
  }
  // Other texts get here too: "2" converts to 2 and is true, "0" is false, and a failed conversion
  // is passed on as the error.
  const double number = SLIDES_TRY(as_flow(coerce_to_double(value, locale)));
  return number != 0;
}

// Exactly one of the two is set. A runtime error travels as data and not as a failed Flow, so that
// run_blocks can raise it at the branch's position; faults and End still fail the Flow.
struct BranchOutcome {
  std::optional<uint32_t> block;  // the block taken
  std::optional<VbaError> error;  // a condition that failed with an error
};

Flow<BranchOutcome> take_branch(RunState& state, const ir::Branch& branch, CallFrame& frame) {
  // A condition temporary without a value takes the false branch instead of being read.
  if (branch.condition.is_temp() && temporary_value(frame, branch.condition.temp) == nullptr) {
    return BranchOutcome{branch.if_false, std::nullopt};
  }
  auto value = read_operand(state, branch.condition, frame);
  if (!value.ok()) {
    if (!value.error().is_error()) return err(std::move(value).error());
    return BranchOutcome{std::nullopt, std::move(value).error().error()};
  }
  auto truth = condition_truth(*value, state.locale);
  if (!truth.ok()) {
    if (!truth.error().is_error()) return err(std::move(truth).error());
    return BranchOutcome{std::nullopt, std::move(truth).error().error()};
  }
  return BranchOutcome{*truth ? branch.if_true : branch.if_false, std::nullopt};
}

// The Resume terminator: the point to go on at, with Err and the frame's error
// state cleared, or the stop.
Flow<CodePosition> resume(RunState& state, const ir::ResumeAfterError& terminator, CallFrame& frame) {
  // Resume with no error being handled is runtime error 20.
  if (!frame.active_error) return err(Stop(make_runtime_error(20)));
  std::optional<CodePosition> point;
  if (terminator.mode == ResumeMode::Label) {
    point = CodePosition{terminator.target, 0};
  } else {
    // The search starts from the recorded failure, since Resume itself runs in the handler's
    // block.
    const CodePosition failed = *frame.active_error;
    point = find_resume_point(terminator.mode == ResumeMode::Next, *frame.procedure, frame, failed.block,
                              failed.index);
    if (!point) {
      return err(Stop(Fault::unresolved_resume_point(frame.procedure->name, failed.block, failed.index)));
    }
  }
  // Cleared only once the target is known, so a failed search leaves Err and the handler state as
  // they were. With in_handler false, the frame can trap the next error again.
  state.err.clear();
  frame.active_error.reset();
  frame.in_handler = false;
  return *point;
}

}  // namespace

Status count_step(RunState& state) {
  const RunEnvironment& environment = state.environment;
  // What the instructions since the last step scanned or built beyond a step's
  // worth counts as steps of its own, up to the end of the budget.
  if (const uint64_t work = state.locale.size_budget.take_work() / kWorkBytesPerStep) {
    // With a budget of 100, 97 steps taken and work worth 5, room is 3: steps becomes 100, and the
    // increment below makes it 101, which ends the run. The comparison guards the unsigned
    // subtraction against wrapping.
    const uint64_t room = environment.instruction_budget > state.steps ? environment.instruction_budget - state.steps : 0;
    state.steps += std::min(work, room);
  }
  ++state.steps;
  if (state.steps > environment.instruction_budget) {
    return err(Stop(Fault::instruction_budget(environment.instruction_budget)));
  }
  if (StopToken* token = environment.stop_token.get()) {
    token->steps.store(state.steps, std::memory_order_relaxed);
    const uint64_t trigger = token->step_trigger.load(std::memory_order_relaxed);
    // A trigger of 0 never fires, because 0 - 1 wraps to the largest unsigned value. A trigger of
    // 5 gives 4 < 5, so it fires at step 5 and would at any later one.
    if (trigger - 1 < state.steps) token->request_stop(StopReason::StepTrigger);
    if (token->stopped.load(std::memory_order_relaxed)) {
      return err(Stop(Fault::cancelled(cancel_reason(token->reason.load()), state.steps)));
    }
  }
  return go_on();
}

Flow<std::optional<VbaValue>> run_blocks(RunState& state, size_t procedure_index, CallFrame& frame) {
  const IrProcedure& procedure = state.current().procedures[procedure_index];
  CodePosition position{0, 0};
  // Entering the procedure costs a step, as do each instruction, redirect and move to another
  // block, so a loop of empty blocks also reaches the budget.
  SLIDES_TRY(count_step(state));
  while (true) {
    // Redirects apply only when a block is entered at its start, and each is erased on use, so
    // later arrivals run the block itself. find_resume_point sets them for a failed For header.
    if (position.index == 0 && !frame.block_redirects.empty()) {
      auto redirect = frame.block_redirects.find(position.block);
      if (redirect != frame.block_redirects.end()) {
        position = CodePosition{redirect->second, 0};
        frame.block_redirects.erase(redirect);
        SLIDES_TRY(count_step(state));
        continue;
      }
    }
    if (position.block >= procedure.blocks.size()) {
      return err(Stop(Fault::malformed_ir(fill("block {} out of range in {}", position.block, procedure.name))));
    }
    const IrBlock& block = procedure.blocks[position.block];
    // Tested before the instructions, so nothing in a block that ends in Fail is executed.
    if (const auto* fail = std::get_if<ir::Fail>(&block.terminator)) {
      return err(Stop(Fault::unsupported_ir_path(fail->text, fail->line)));
    }
    bool jumped = false;
    // The index is not 0 after a resume into the middle of a block.
    for (uint32_t i = position.index; i < block.instructions.size(); ++i) {
      SLIDES_TRY(count_step(state));
      Status status = execute_instruction(state, block.instructions[i], frame);
      if (status.ok()) continue;
      if (!status.error().is_error()) return err(std::move(status).error());
      position = SLIDES_TRY(raise_runtime_error(state, std::move(status).error().error(), frame,
                                                CodePosition{position.block, i}));
      SLIDES_TRY(count_step(state));
      jumped = true;
      break;
    }
    if (jumped) continue;

    // A failed condition gets the index just past the last instruction, for example 3 in a block
    // of three; find_resume_point accepts that value.
    const uint32_t end_index = static_cast<uint32_t>(block.instructions.size());
    if (const auto* jump = std::get_if<ir::Jump>(&block.terminator)) {
      position = CodePosition{jump->target, 0};
    } else if (const auto* branch = std::get_if<ir::Branch>(&block.terminator)) {
      BranchOutcome outcome = SLIDES_TRY(take_branch(state, *branch, frame));
      if (outcome.error) {
        position = SLIDES_TRY(
            raise_runtime_error(state, std::move(*outcome.error), frame, CodePosition{position.block, end_index}));
      } else {
        position = CodePosition{*outcome.block, 0};
      }
    } else if (std::holds_alternative<ir::Return>(block.terminator)) {
      // Returning from inside a handler without a Resume clears Err.
      if (frame.active_error) state.err.clear();
      return frame.result;
    } else if (std::holds_alternative<ir::EndRun>(block.terminator)) {
      return err(Stop(EndRun{}));
    } else if (const auto* resume_terminator = std::get_if<ir::ResumeAfterError>(&block.terminator)) {
      position = SLIDES_TRY(resume(state, *resume_terminator, frame));
    }
    SLIDES_TRY(count_step(state));
  }
}

Flow<CodePosition> raise_runtime_error(RunState& state, VbaError error, CallFrame& frame, CodePosition failing) {
  // Taken and reset first, so that a pending source belongs to this error only and cannot reach a
  // later one.
  std::optional<std::string> pending = std::move(state.pending_raise_source);
  state.pending_raise_source.reset();
  // The source is the pending one, else the host's, else the one already in Err if number and
  // description match, else empty. The match has to be tested before Err is overwritten below.
  std::string source;
  if (pending) {
    source = std::move(*pending);
  } else if (auto from_host = state.host ? state.host->get_error_source(error, frame.procedure->name)
                                         : std::optional<std::string>()) {
    source = std::move(*from_host);
  } else if (state.err.number == error.number && state.err.description == error.description) {
    source = state.err.source;
  }
  state.err.number = error.number;
  state.err.description = error.description;
  state.err.source = std::move(source);
  // An error inside a handler is not trapped by the same frame, whatever its On Error mode. Err
  // already describes the new error by then.
  if (frame.in_handler) return err(Stop(std::move(error)));
  switch (frame.on_error) {
    case OnErrorMode::GoToLabel:
      frame.active_error = failing;
      frame.in_handler = true;
      return CodePosition{frame.handler_block, 0};
    case OnErrorMode::ResumeNext: {
      // This mode leaves active_error and in_handler alone, so the next error is handled the same
      // way.
      auto point = find_resume_point(true, *frame.procedure, frame, failing.block, failing.index);
      if (!point) {
        return err(Stop(Fault::unresolved_resume_point(frame.procedure->name, failing.block, failing.index)));
      }
      return *point;
    }
    case OnErrorMode::GoToZero: break;
  }
  return err(Stop(std::move(error)));
}

std::optional<CodePosition> find_resume_point(bool resume_next, const IrProcedure& procedure, CallFrame& frame,
                                              uint32_t block, uint32_t index) {
  // The statement's span has priority. For a span from 4 to 7 and an error at 5, Resume goes back
  // to 4 and Resume Next goes on at 7.
  if (auto span = find_statement_span(procedure, block, index)) {
    return CodePosition{block, resume_next ? span->end : span->start};
  }
  // An index equal to the instruction count is valid, as it stands for the terminator.
  if (block >= procedure.blocks.size() || index > procedure.blocks[block].instructions.size()) return std::nullopt;
  const std::optional<ResumeSpan> region = find_resume_span(procedure, block, index);
  if (!resume_next) {
    if (region) return CodePosition{block, region->start};
    // Without a region, Resume goes back to the end of the last statement before the failure, or
    // to 0 if there is none. With spans ending at 2 and 5 and a failure at 6, m becomes 5.
    uint32_t m = 0;
    for (const StatementSpan& span : procedure.statement_spans) {
      if (span.block == block && span.end <= index && span.end > m) m = span.end;
    }
    return CodePosition{block, m};
  }
  if (region) {
    switch (region->kind) {
      case ResumeSpanKind::Condition: return CodePosition{region->a, 0};
      case ResumeSpanKind::WithObject:
        // Binding Nothing gives the temporary a value before the run goes on after the region.
        bind_temporary(frame, region->a, VbaValue::nothing());
        return CodePosition{block, region->end};
      case ResumeSpanKind::ForHeader:
        // Only recorded here; run_blocks follows it when it next enters that block at index 0.
        frame.block_redirects[region->b] = region->c;
        return CodePosition{region->a, 0};
    }
    return std::nullopt;
  }
  const IrBlock& failed_block = procedure.blocks[block];
  if (const auto* branch = std::get_if<ir::Branch>(&failed_block.terminator)) {
    // Under Resume Next a failed condition goes on as if it had been true.
    return CodePosition{branch->if_true, 0};
  }
  if (const auto* jump = std::get_if<ir::Jump>(&failed_block.terminator)) {
    if (failed_block.instructions.empty()) return std::nullopt;
    // The one jump accepted here comes from a block whose last instruction starts a For Each loop
    // and whose target ends in a branch.
    const auto* start = std::get_if<ir::ForEachStart>(&failed_block.instructions.back());
    if (start == nullptr || jump->target >= procedure.blocks.size()) return std::nullopt;
    const auto* loop_branch = std::get_if<ir::Branch>(&procedure.blocks[jump->target].terminator);
    if (loop_branch == nullptr) return std::nullopt;
    // The loop's state is replaced by a default list enumeration, and the run goes on at the
    // branch's true side, past the loop's test.
    frame.collection_enumerations.erase(start->loop_id);
    frame.list_enumerations[start->loop_id] = ListEnumeration{};
    return CodePosition{loop_branch->if_true, 0};
  }
  return std::nullopt;
}

}  // namespace slides::vba
