// Small read-only queries on shape-tree markup that several readers and the
// slide patcher share: the branch of an alternate-content block, the plain
// attributes of an element and the column widths of a table grid.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "opc/xml.h"

namespace slides::pptx {

// The first element inside the first mc:<branch> child ("Choice" or "Fallback")
// of the node that holds one; a branch without an element child is passed over.
// The branch's Requires attribute is not looked at. The null node when none.
opc::XmlNode alternate_content_branch(opc::XmlNode node, std::string_view branch);

// The element's attributes without a namespace as (local name, value) pairs, in
// document order.
std::vector<std::pair<std::string, std::string>> plain_attributes(opc::XmlNode element);

// The widths of the a:gridCol children of an a:tblGrid in EMU, each at least 1:
// a w that is absent, not a signed decimal whole number or below 1 gives 1. The
// null node gives no widths.
std::vector<int64_t> grid_column_widths(opc::XmlNode grid);

}  // namespace slides::pptx
