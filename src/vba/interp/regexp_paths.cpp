/*
 * Applies the members and argument lists of a path to a RegExp family object. path_step_regexp
 * evaluates the path's head and takes the instruction only if that is such an object.
 * apply_regexp_path then walks the remaining segments, passes each step with its operands to
 * access_regexp_member, and gives the last value to complete_with.
 */
#include "vba/interp/regexp_paths.h"

#include "base/format.h"
#include "vba/interp/capability_gate.h"
#include "vba/interp/operands.h"
#include "vba/interp/paths.h"
#include "vba/interp/subscripts.h"
#include "vba/runtime/regexp.h"

namespace slides::vba {

Status apply_regexp_path(RunState& state, const VbaValue& object, const ir::CallMember& instruction, size_t start,
                         CallFrame& frame) {
  const IrPath& path = instruction.path;
  VbaValue current = object;
  // Set when the last member consumes the instruction's own arguments, so that they are not
  // applied again after the loop.
  bool trailing_used = false;
  size_t at = start;
  if (at >= path.size() && !instruction.assign) {
    complete_with(instruction, frame, std::move(current));
    return go_on();
  }
  while (at < path.size()) {
    if (!current.is(ValueKind::RegExp)) {
      return err(Stop(Fault::language_feature_pending(fill("regexp-path-past-a-value: {}", render_ir_path(path)))));
    }
    const IrPathSegment& segment = path[at];
    std::optional<std::string_view> member;
    const std::vector<IrOperand>* operands = nullptr;
    // Each case moves `at` past the segments it uses before any operand is read, so `at >=
    // path.size()` below marks the last step.
    if (segment.kind == PathSegmentKind::DotMember) {
      member = segment.name;
      if (at + 1 < path.size() && path[at + 1].kind == PathSegmentKind::CallArgs) {
        operands = &path[at + 1].args;
        at += 2;
      } else if (at + 1 == path.size()) {
        operands = &instruction.args;
        trailing_used = true;
        at += 1;
      } else {
        at += 1;
      }
    } else if (segment.kind == PathSegmentKind::CallArgs) {
      // Arguments without a member name go to the current object itself, as in matches(0).
      operands = &segment.args;
      at += 1;
    } else {
      return err(Stop(Fault::language_feature_pending(fill("regexp-path: {}", render_ir_path(path)))));
    }
    std::vector<VbaValue> arguments;
    if (operands != nullptr) arguments = SLIDES_TRY(read_operands(state, *operands, frame));
    std::optional<VbaValue> assigned;
    // Only the last step gets the assigned value; the steps before it are reads.
    if (at >= path.size() && instruction.assign) {
      assigned = SLIDES_TRY(read_operand(state, instruction.assign->value, frame));
    }
    current = SLIDES_TRY(as_flow(access_regexp_member(current, member, arguments, assigned ? &*assigned : nullptr,
                                                      state.locale)));
  }
  // After a path that ends in an argument list, the instruction's own arguments are still open and
  // index the result.
  if (!trailing_used && !instruction.args.empty()) {
    if (!current.is(ValueKind::RegExp)) {
      return err(Stop(Fault::language_feature_pending(fill("regexp-path-past-a-value: {}", render_ir_path(path)))));
    }
    std::vector<VbaValue> arguments = SLIDES_TRY(read_operands(state, instruction.args, frame));
    current = SLIDES_TRY(as_flow(access_regexp_member(current, std::nullopt, arguments, nullptr, state.locale)));
  }
  complete_with(instruction, frame, std::move(current));
  return go_on();
}

Flow<bool> path_step_regexp(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  auto head = SLIDES_TRY(path_head_value(state, instruction.path, frame));
  if (!head || !head->is(ValueKind::RegExp)) return false;
  // Starts at segment 1, since segment 0 is already evaluated into head.
  SLIDES_TRY(apply_regexp_path(state, *head, instruction, 1, frame));
  return true;
}

}  // namespace slides::vba
