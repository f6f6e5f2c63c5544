// Member paths along the RegExp family: RegExp, MatchCollection, Match and
// SubMatches, each step's result the object of the next.
#pragma once

#include "vba/interp/state.h"
#include "vba/interp/stop.h"

namespace slides::vba {

// Runs the instruction on the object, from the path segment `start` on.
Status apply_regexp_path(RunState& state, const VbaValue& object, const ir::CallMember& instruction, size_t start,
                         CallFrame& frame);

}  // namespace slides::vba
