// The grid of a table element: new tables, inserted rows and columns that
// carry the merged areas they cut through, set and evened sizes, and the test
// that a table's rows and merges fit its grid.
//
// Merge convention: a merged area of R rows and C columns keeps all R x C
// cells. Its top-left (leading) cell holds the content with gridSpan C and
// rowSpan R (each only above 1); the other cells of its first row carry hMerge
// (and rowSpan R), the other cells of its first column vMerge (and gridSpan C),
// all other cells both flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/element.h"
#include "model/table.h"

namespace slides::model {

inline constexpr int64_t kNewRowHeight = 370840;
inline constexpr int64_t kMinColumnWidth = 208280;
// Row heights below this are stored as 0 (the row takes its text's height).
inline constexpr int64_t kMinRowHeight = 116841;
// The most rows or columns that the table operations build.
inline constexpr size_t kMaxTableTracks = 75;
// The most cells of a table given whole (a pasted snapshot): as many as the
// largest grid the table operations build.
inline constexpr size_t kMaxTableCells = kMaxTableTracks * kMaxTableTracks;
inline constexpr std::string_view kNewTableStyle = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";

// The columns (rows) a cell spans: its gridSpan (rowSpan) when at least 2, else 1.
int64_t column_span(const TableCell& cell);
int64_t row_span(const TableCell& cell);
// A span stored as the convention stores it: unset for 1 or less.
std::optional<int64_t> stored_span(int64_t span);
// Whether the cell continues a merged area (hMerge or vMerge).
bool is_covered(const TableCell& cell);

// Why the table is no rectangular grid (a row whose cell count differs from the
// column count, or a leading cell whose span reaches past the grid), or none.
std::optional<std::string> table_grid_fault(const TableElement& table);

// R rows of C empty cells, kNewRowHeight high.
std::vector<TableRow> new_table_rows(size_t rows, size_t columns);
// A new table of R x C on a slide of W x H: two thirds of the slide wide, centred.
TableElement new_table_element(int64_t slide_width, int64_t slide_height, size_t rows, size_t columns,
                               std::string id);

// A row of empty cells inserted before row `index` (the row count appends);
// inserted inside a vertical merge it continues the merge. The frame grows.
void insert_table_row(TableElement& table, size_t index, int64_t height);
// The same for a column inside a horizontal merge.
void insert_table_column(TableElement& table, size_t index, int64_t width);

// (index, size) entries; a later entry for the same index wins.
using TrackSizes = std::vector<std::pair<size_t, int64_t>>;
// Column widths (raised to kMinColumnWidth) and row heights (0 below kMinRowHeight)
// set, the frame fitted to the sums.
void apply_table_sizes(TableElement& table, const TrackSizes& columns, const TrackSizes& rows);
// Every column ("columns") or row (any other axis) gets the mean size rounded
// half up, with the same limits; the frame fitted to the sums.
void distribute_table_axis(TableElement& table, std::string_view axis);

}  // namespace slides::model
