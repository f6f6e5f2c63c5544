// Tables: a p:graphicFrame holding an a:tbl read into the model's table element
// (the grid, the rows with their cells' text, fills, borders, spans and text
// layout, the style id and its options). read_table itself is declared with the
// other element readers of the shape tree.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/element.h"
#include "opc/xml.h"

namespace slides::pptx {

// Whether a line or fill element's fill shows: a solid, gradient or pattern
// fill unless fully transparent, a picture fill always; not a:noFill, not
// without a fill element.
bool has_visible_fill(opc::XmlNode node);

// `sizes` scaled to add up to `total`, each at least 1, the last taking the
// remainder; sums saturate.
std::vector<int64_t> distribute_sizes(const std::vector<int64_t>& sizes, int64_t total);

// Rescales the column widths to the transform's width and the row heights to
// its height where their sums differ. Needs at least one column and one row.
void fit_table_to_frame(model::TableElement& table);

}  // namespace slides::pptx
