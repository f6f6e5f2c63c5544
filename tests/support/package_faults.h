// What a presentation program would refuse or repair in a package, as the
// sweep's package check finds it (tools/sweep/sweep.py, package_faults).
#pragma once

#include <string>
#include <vector>

#include "opc/package.h"

namespace slides::testing {

// One text per fault, naming the part: a part without a content type; a
// relationship id that a part's markup names (r:id, r:embed, r:link, r:pict,
// r:dm, r:lo, r:qs, r:cs) and its relationships do not hold; an internal
// target that is no part; a slide part outside the presentation's slide list.
std::vector<std::string> package_faults(const opc::Package& package);

// The faults of `saved` that `source` does not have already: those a save made.
std::vector<std::string> new_package_faults(const opc::Package& source, const opc::Package& saved);

}  // namespace slides::testing
