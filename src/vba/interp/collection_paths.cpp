/*
 * Resolves member paths that start at a Collection value and completes the instruction that asked
 * for them. collection_walk steps through the segments with one current value and ends in a plain
 * value, a path left for the host, or a class member that it names but does not call.
 * eval_collection_path looks for a trailing Add or Remove first, then acts on the outcome of the
 * walk. apply_collection_named_arguments rewrites the path itself, so it has to run before
 * evaluation for named arguments to be seen as positional ones.
 */
#include "vba/interp/collection_paths.h"

#include "base/format.h"
#include "vba/interp/calls.h"
#include "vba/interp/capability_gate.h"
#include "vba/interp/operands.h"
#include "vba/interp/paths.h"
#include "vba/interp/subscripts.h"
#include "vba/interp/variables.h"
#include "vba/runtime/arrays.h"
#include "vba/runtime/collection.h"

namespace slides::vba {

namespace {

bool is_member(const PathSegment& segment, std::string_view name) {
  return segment.kind == PathSegment::Kind::Member && same_name(segment.name, name);
}

// Serves both the explicit Item and the bare index form, so c.Item(1, 2) and c(1, 2) fail with the
// same argument-count fault.
Flow<VbaValue> default_item(const RunState& state, CollectionStore& collection, const std::vector<VbaValue>& arguments) {
  if (arguments.size() != 1) return err(Stop(Fault::argument_count("Collection.Item", "1", arguments.size())));
  return as_flow(get_collection_item(collection, arguments[0], state.locale));
}

// The segment at `at` is the first one not yet consumed, so the copy keeps it: for [c, (1), .Name]
// stopped at 2 the result is [host, .Name].
MemberPath host_rest(const VbaValue& host, const MemberPath& path, size_t at) {
  MemberPath rest;
  rest.push_back(PathSegment::of_value(host));
  rest.insert(rest.end(), path.begin() + static_cast<std::ptrdiff_t>(at), path.end());
  return rest;
}

// The member of a class instance met inside a collection, read or called.
Flow<VbaValue> class_member_value(RunState& state, const WalkToClassMember& target) {
  const ClassInstanceRef& ref = target.instance.class_instance();
  const size_t module = static_cast<size_t>(ref.class_number);
  const bool has_procedure = [&] {
    for (const IrProcedure& procedure : state.module(module).procedures) {
      if (same_name(procedure.name, target.member)) return true;
    }
    return false;
  }();
  // The stored variable is read directly only when nothing makes this a call: no view class, no
  // argument list (even an empty one counts), and no procedure of the same name. Otherwise
  // resolve_class_member picks the procedure to run.
  if (!ref.view_class && !target.arguments && !has_procedure &&
      module_declares_variable(state, module, target.member)) {
    const VbaValue* value = find_named(state.instance(ref.object_number).members, target.member);
    // A declared variable without a stored entry reads as Empty.
    return value != nullptr ? *value : VbaValue::empty();
  }
  const std::vector<VbaValue> arguments = target.arguments.value_or(std::vector<VbaValue>());
  const size_t procedure =
      SLIDES_TRY(resolve_class_member(state, module, ref.view_class, target.member, arguments.size(), false, false,
                                      target.member));
  return call_in_instance(state, InstanceContext{module, ref.object_number}, module, procedure, arguments);
}

}  // namespace

Flow<WalkOutcome> collection_walk(RunState& state, const MemberPath& path) {
  if (path.empty() || path[0].kind != PathSegment::Kind::Value) {
    return err(Stop(Fault::malformed_ir("collection path without a resolved root")));
  }
  VbaValue current = path[0].value;
  size_t at = 1;
  // Each pass returns or consumes at least one segment. For [c, .Item, (2), .Count] the index
  // moves from 1 to 3 and then to 4, provided item 2 is itself a Collection. A path of only the
  // root returns the root, so Nothing raises error 91 only when something follows it.
  while (at < path.size()) {
    const PathSegment& segment = path[at];
    switch (current.kind()) {
      case ValueKind::Nothing: return err(Stop(make_runtime_error(91)));
      case ValueKind::HostObject: return WalkOutcome(host_rest(current, path, at));
      case ValueKind::ClassInstance: {
        // Only a final member, with or without one argument list, is handed on. The walk does not
        // call it, so it has no result to which further segments could be applied.
        const size_t remaining = path.size() - at;
        if (remaining == 2 && segment.kind == PathSegment::Kind::Member &&
            path[at + 1].kind == PathSegment::Kind::Arguments) {
          return WalkOutcome(WalkToClassMember{current, segment.name, path[at + 1].arguments});
        }
        if (remaining == 1 && segment.kind == PathSegment::Kind::Member) {
          return WalkOutcome(WalkToClassMember{current, segment.name, std::nullopt});
        }
        return err(Stop(Fault::language_feature_pending("class-instance-inside-a-collection: longer member chain")));
      }
      case ValueKind::Array: {
        if (segment.kind != PathSegment::Kind::Arguments) return err(Stop(make_runtime_error(424)));
        const std::vector<int32_t> indexes = SLIDES_TRY(coerce_indexes(state, segment.arguments));
        current = SLIDES_TRY(as_flow(read_array_element(current.array(), indexes)));
        ++at;
        continue;
      }
      case ValueKind::Collection: break;
      default: return err(Stop(make_runtime_error(424)));
    }
    CollectionStore& collection = current.collection();
    // `collection` is taken from `current`, which the cases below overwrite. This copy of the
    // pointer lasts until the end of the pass, beyond that overwrite.
    const auto collection_ref = current.collection_ptr();
    switch (segment.kind) {
      case PathSegment::Kind::Member:
        if (same_name(segment.name, "item")) {
          // Item is consumed together with its argument list, hence the step of two. Without a
          // list it is an argument-count fault.
          if (at + 1 >= path.size() || path[at + 1].kind != PathSegment::Kind::Arguments) {
            return err(Stop(Fault::argument_count("Collection.Item", "1", 0)));
          }
          current = SLIDES_TRY(default_item(state, collection, path[at + 1].arguments));
          at += 2;
        } else if (same_name(segment.name, "count")) {
          // An empty list after Count is consumed here. Left in place, it would be applied to the
          // Long on the next pass and raise error 424.
          if (at + 1 < path.size() && path[at + 1].kind == PathSegment::Kind::Arguments) {
            if (!path[at + 1].arguments.empty()) {
              return err(Stop(Fault::argument_count("Collection.Count", "0", path[at + 1].arguments.size())));
            }
            ++at;
          }
          current = VbaValue::from_long(static_cast<int32_t>(collection_count(collection)));
          ++at;
        } else if (same_name(segment.name, "add") || same_name(segment.name, "remove")) {
          return err(Stop(Fault::language_feature_pending(fill("collection-method-as-value:{}", segment.name))));
        } else {
          return err(Stop(make_runtime_error(438)));
        }
        break;
      case PathSegment::Kind::Bang:
        current = SLIDES_TRY(as_flow(get_collection_item(collection, VbaValue::from_string(segment.name), state.locale)));
        ++at;
        break;
      case PathSegment::Kind::Arguments:
        current = SLIDES_TRY(default_item(state, collection, segment.arguments));
        ++at;
        break;
      case PathSegment::Kind::NamedArguments: return err(Stop(make_runtime_error(438)));
      default: return err(Stop(Fault::malformed_ir("path root in a non-root position")));
    }
    (void)collection_ref;
  }
  return WalkOutcome(std::move(current));
}

Status apply_collection_named_arguments(RunState& state, MemberPath& path, const std::vector<IrNamedArgument>& named,
                                        CallFrame& frame) {
  std::vector<std::string_view> parameters;
  // The last member in the path decides the parameter names. With another member, or none, the
  // list stays empty and the first named argument ends in the fault below.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (it->kind != PathSegment::Kind::Member) continue;
    if (same_name(it->name, "add")) parameters = {"item", "key", "before", "after"};
    if (same_name(it->name, "item") || same_name(it->name, "remove")) parameters = {"index"};
    break;
  }
  // Values are collected first and written afterwards, so a fault while reading an operand leaves
  // the path unchanged.
  std::vector<std::pair<size_t, VbaValue>> placed;
  for (const IrNamedArgument& argument : named) {
    std::optional<size_t> position;
    for (size_t p = 0; p < parameters.size(); ++p) {
      if (same_name(parameters[p], argument.name)) position = p;
    }
    if (!position) {
      return err(Stop(Fault::language_feature_pending(fill("collection-named-argument:{}", argument.name))));
    }
    placed.emplace_back(*position, SLIDES_TRY(read_operand(state, argument.value, frame)));
  }
  if (path.empty() || path.back().kind != PathSegment::Kind::Arguments) path.push_back(PathSegment::with_arguments({}));
  std::vector<VbaValue>& list = path.back().arguments;
  for (auto& [position, value] : placed) {
    // Skipped positions become Missing. Add with one positional item and a named Before writes to
    // position 2, so the list grows from 1 to 3 entries and the key between them is Missing.
    if (list.size() <= position) list.resize(position + 1, VbaValue::missing());
    list[position] = std::move(value);
  }
  return go_on();
}

Status eval_collection_path(RunState& state, const MemberPath& path, const ir::CallMember& instruction,
                            CallFrame& frame) {
  // A method at the end: Add or Remove, with or without an argument list.
  std::optional<size_t> method_at;
  if (path.size() >= 2 && path.back().kind == PathSegment::Kind::Arguments &&
      (is_member(path[path.size() - 2], "add") || is_member(path[path.size() - 2], "remove"))) {
    method_at = path.size() - 2;
  } else if (!path.empty() && (is_member(path.back(), "add") || is_member(path.back(), "remove"))) {
    method_at = path.size() - 1;
  }
  if (method_at) {
    // This walk covers only what stands before the method. If it ends in something other than a
    // Collection, such as a host object with its own Add, control drops to the full walk below.
    const MemberPath prefix(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(*method_at));
    WalkOutcome walked = SLIDES_TRY(collection_walk(state, prefix));
    const VbaValue* value = std::get_if<VbaValue>(&walked);
    if (value != nullptr && value->is(ValueKind::Collection)) {
      const std::string& method = path[*method_at].name;
      if (instruction.dest) {
        return err(Stop(Fault::language_feature_pending(fill("collection-method-as-value:{}", method))));
      }
      std::vector<VbaValue> arguments;
      if (*method_at + 1 < path.size()) arguments = path[*method_at + 1].arguments;
      CollectionStore& collection = value->collection();
      // A position past the end and one filled with Missing both become a null pointer, so an
      // omitted key, before or after looks the same to collection_add either way.
      const auto given = [&](size_t i) -> const VbaValue* {
        return i < arguments.size() && !arguments[i].is(ValueKind::Missing) ? &arguments[i] : nullptr;
      };
      if (same_name(method, "add")) {
        if (arguments.empty() || arguments.size() > 4) {
          return err(Stop(Fault::argument_count("Collection.Add", "1 to 4", arguments.size())));
        }
        return as_flow(collection_add(collection, arguments[0], given(1), given(2), given(3), state.locale));
      }
      if (arguments.size() != 1) return err(Stop(Fault::argument_count("Collection.Remove", "1", arguments.size())));
      return as_flow(collection_remove(collection, arguments[0], state.locale));
    }
  }
  WalkOutcome walked = SLIDES_TRY(collection_walk(state, path));
  if (VbaValue* value = std::get_if<VbaValue>(&walked)) {
    if (instruction.assign) {
      if (value->is_object()) return err(Stop(Fault::language_feature_pending("collection-member-assignment")));
      return err(Stop(make_runtime_error(424)));
    }
    complete_with(instruction, frame, std::move(*value));
    return go_on();
  }
  if (MemberPath* host_path = std::get_if<MemberPath>(&walked)) {
    // The check comes before the assigned operand is read and before the host is looked for, so a
    // denied effect is reported even in a run without a host.
    SLIDES_TRY(check_capability(state, *host_path));
    std::optional<VbaValue> assigned;
    if (instruction.assign) assigned = SLIDES_TRY(read_operand(state, instruction.assign->value, frame));
    if (state.host == nullptr) {
      return err(Stop(Fault::host_op_pending_excel_host(render_member_path(*host_path))));
    }
    if (assigned) return as_flow(state.host->let_member(*host_path, *assigned, instruction.assign->is_set));
    VbaValue value = SLIDES_TRY(as_flow(instruction.keep_object ? state.host->call_member(*host_path)
                                                                 : state.host->get_member(*host_path)));
    complete_with(instruction, frame, std::move(value));
    return go_on();
  }
  // The other two outcomes are handled above, so the variant holds a class member here. The call
  // that the walk put off is made below, unless the instruction is an assignment.
  const WalkToClassMember& target = std::get<WalkToClassMember>(walked);
  if (instruction.assign) {
    return err(Stop(Fault::language_feature_pending(
        fill("class-instance-inside-a-collection: assignment to {}", target.member))));
  }
  VbaValue value = SLIDES_TRY(class_member_value(state, target));
  complete_with(instruction, frame, std::move(value));
  return go_on();
}

}  // namespace slides::vba
