/*
 * Puts the effects of a member path to the run's policy, and turns IR paths into the runtime paths
 * that such a question needs. check_capability classifies a finished path and passes what it finds
 * to check_effect, which logs the answer before acting on it. path_root_is_collection joins both
 * halves: it looks at the head value first, and builds and checks the whole path only when that
 * value is Nothing with more segments after it.
 */
#include "vba/interp/capability_gate.h"

#include "vba/interp/operands.h"
#include "vba/interp/subscripts.h"

namespace slides::vba {

Status check_effect(RunState& state, const RequestedEffect& effect, std::string_view member_text) {
  const GrantAnswer answer = check_grant(state.environment.capability_policy, effect, member_text);
  // The answer is logged before the return below, so an attached log holds grants as well as
  // denials. The log is optional.
  if (state.environment.decisions) {
    state.environment.decisions->record(CapabilityDecision{std::string(effect_text(effect.effect)), effect.target,
                                                           std::string(member_text), answer.allowed, answer.reason});
  }
  if (answer.allowed) return go_on();
  return err(Stop(Fault::capability_denied(std::string(effect_text(effect.effect)), effect.target,
                                           std::string(member_text), answer.reason)));
}

Status check_capability(RunState& state, const MemberPath& path) {
  const std::optional<RequestedEffect> primary = classify_effect(path);
  const std::optional<RequestedEffect> secondary = classify_source_effect(path);
  if (!primary && !secondary) return go_on();
  const std::string rendered = render_member_path(path);
  // The primary effect goes first and a denial returns at once, so the secondary effect is then
  // neither checked nor logged. Both use the one rendered text.
  if (primary) SLIDES_TRY(check_effect(state, *primary, rendered));
  if (secondary) SLIDES_TRY(check_effect(state, *secondary, rendered));
  return go_on();
}

Flow<MemberPath> build_member_path(RunState& state, const IrPath& path, const std::vector<IrOperand>& arguments,
                                   const std::vector<IrNamedArgument>& named, CallFrame& frame) {
  MemberPath built;
  // The two spare places are for the argument and named-argument segments appended after the loop.
  built.reserve(path.size() + 2);
  for (const IrPathSegment& segment : path) {
    switch (segment.kind) {
      case PathSegmentKind::RootValue:
        built.push_back(PathSegment::of_value(SLIDES_TRY(read_operand(state, segment.value, frame))));
        break;
      case PathSegmentKind::RootName: {
        auto value = SLIDES_TRY(read_variable_by_name(state, segment.name, frame));
        // Only an object replaces the name. A variable holding a number, or a name that resolves
        // to nothing, stays in the path as a root name.
        if (value && value->is_object()) {
          built.push_back(PathSegment::of_value(std::move(*value)));
        } else {
          built.push_back(PathSegment::root(segment.name));
        }
        break;
      }
      case PathSegmentKind::DotMember: built.push_back(PathSegment::member(segment.name)); break;
      case PathSegmentKind::BangMember: built.push_back(PathSegment::bang(segment.name)); break;
      case PathSegmentKind::CallArgs:
        built.push_back(PathSegment::with_arguments(SLIDES_TRY(read_operands(state, segment.args, frame))));
        break;
    }
  }
  if (!arguments.empty()) built.push_back(PathSegment::with_arguments(SLIDES_TRY(read_operands(state, arguments, frame))));
  if (!named.empty()) {
    std::vector<NamedArgument> values;
    for (const IrNamedArgument& argument : named) {
      values.push_back(NamedArgument{argument.name, SLIDES_TRY(read_operand(state, argument.value, frame))});
    }
    built.push_back(PathSegment::with_named_arguments(std::move(values)));
  }
  return built;
}

Flow<std::optional<VbaValue>> path_head_value(RunState& state, const IrPath& path, CallFrame& frame) {
  if (path.empty()) return std::optional<VbaValue>();
  if (path[0].kind == PathSegmentKind::RootName) return read_variable_by_name(state, path[0].name, frame);
  if (path[0].kind == PathSegmentKind::RootValue) {
    return std::optional<VbaValue>(SLIDES_TRY(read_operand(state, path[0].value, frame)));
  }
  return std::optional<VbaValue>();
}

Flow<bool> path_root_is_collection(RunState& state, const IrPath& path, const std::vector<IrOperand>& arguments,
                                   const std::vector<IrNamedArgument>& named, CallFrame& frame) {
  auto root = SLIDES_TRY(path_head_value(state, path, frame));
  if (!root) return false;
  // A lone Nothing falls through and answers false. With more segments the arguments are
  // evaluated, and a denied capability is reported ahead of error 91.
  if (root->is(ValueKind::Nothing) && path.size() > 1) {
    const MemberPath built = SLIDES_TRY(build_member_path(state, path, arguments, named, frame));
    SLIDES_TRY(check_capability(state, built));
    return err(Stop(make_runtime_error(91)));
  }
  return root->is(ValueKind::Collection);
}

}  // namespace slides::vba
