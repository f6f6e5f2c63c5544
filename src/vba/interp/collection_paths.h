// Member paths whose root holds a Collection: the walk that reads Item, Count,
// bang keys and indexes and passes into what it finds (arrays, class
// instances, host objects), the methods Add and Remove, and named arguments.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"
#include "vba/runtime/member_path.h"

namespace slides::vba {

// Where a walk along a Collection path ends.
struct WalkToClassMember {
  VbaValue instance;
  std::string member;
  std::optional<std::vector<VbaValue>> arguments;
};
using WalkOutcome = std::variant<VbaValue, MemberPath, WalkToClassMember>;

Flow<WalkOutcome> collection_walk(RunState& state, const MemberPath& path);

// Places the named arguments of Add, Item or Remove into the path's argument list.
Status apply_collection_named_arguments(RunState& state, MemberPath& path, const std::vector<IrNamedArgument>& named,
                                        CallFrame& frame);

// Runs the whole instruction on the Collection at the path's root.
Status eval_collection_path(RunState& state, const MemberPath& path, const ir::CallMember& instruction,
                            CallFrame& frame);

}  // namespace slides::vba
