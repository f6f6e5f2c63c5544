// The table operations' shared steps: finding the table a request names
// (which must be a rectangular grid), reading cell lists and size lists, and
// putting an edited table back on its slide.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "document/core_document.h"
#include "document/operations.h"
#include "model/element.h"
#include "model/table_grid.h"
#include "model/table_split.h"

namespace slides::document {

struct TableTarget {
  size_t slide = 0;
  size_t element = 0;
  model::TableElement table;
};

// The slide, the element (slide-not-found "no slide {}", element-not-found
// "no element {}"), a table (else invalid-params with `not_table` filled with
// the element's kind), whose rows and merges fit its grid (else invalid-element).
DocResult<TableTarget> find_table_target(const CoreDocument& document, const Param& slide_id, const Param& element_id,
                                         std::string_view not_table);

// Puts the table back at its place on a copy of its slide, commits the slide
// and answers {"element"} with the new revision.
DocResult<json::Object> replace_table_element(CoreDocument& document, size_t slide, size_t element,
                                              model::TableElement table);

// The "cells" of a request: every position of the table when absent, else a
// non-empty list of {row, column} integers naming cells, in the order given.
DocResult<std::vector<model::CellPosition>> parse_cells_param(const std::vector<model::TableRow>& rows,
                                                              const json::Value* cells);

// The "rowHeights" or "columnWidths" of a request: empty when absent, else a
// non-empty list of {index: integer, size: integer from 0}.
DocResult<std::vector<std::pair<int64_t, int64_t>>> parse_index_size_list(const json::Value* value);

}  // namespace slides::document
