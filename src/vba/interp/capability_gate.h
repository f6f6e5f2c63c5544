// The gate in front of every effect beyond the run (files, processes, network,
// external objects) and the member paths handed to it and to the host.
#pragma once

#include <string_view>
#include <vector>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"
#include "vba/runtime/capability.h"
#include "vba/runtime/member_path.h"

namespace slides::vba {

// The path's effects checked against the run's grants: go on, or the fault
// capability-denied.
Status check_capability(RunState& state, const MemberPath& path);

// One requested effect checked against the grants, with the text that stands
// for the member (recorded in the decision log).
Status check_effect(RunState& state, const RequestedEffect& effect, std::string_view member_text);

// The runtime path of an IR path: operands and argument lists evaluated, a root
// name that holds an object becomes that object; trailing arguments and named
// arguments append their segments.
Flow<MemberPath> build_member_path(RunState& state, const IrPath& path, const std::vector<IrOperand>& arguments,
                                   const std::vector<IrNamedArgument>& named, CallFrame& frame);

// Whether the path's root holds a Collection. A root holding Nothing with more
// segments after it: the capability check of the whole path, then error 91.
Flow<bool> path_root_is_collection(RunState& state, const IrPath& path, const std::vector<IrOperand>& arguments,
                                   const std::vector<IrNamedArgument>& named, CallFrame& frame);

// The value of a path's head segment (an operand, or a name through the name
// lookup); none for other heads and names that resolve to nothing.
Flow<std::optional<VbaValue>> path_head_value(RunState& state, const IrPath& path, CallFrame& frame);

}  // namespace slides::vba
