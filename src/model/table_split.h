// Splitting one table cell into a block of merged areas, and the grid steps
// that merging and splitting share. A split cuts the sizes the cell spans into
// equal parts, refines the grid so that every old boundary and every cut is a
// boundary, and stretches the other cells over the new tracks by the merge
// convention (model/table_grid.h), so the rest of the table looks as it did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "model/element.h"
#include "model/table.h"

namespace slides::model {

// ---- grid refinement -------------------------------------------------------------

// n + 1 cut positions over a total S: round(S x i / n) for i below n, then S.
std::vector<int64_t> split_positions(int64_t total, int64_t pieces);
// The two lists one after the other.
std::vector<int64_t> join_boundaries(const std::vector<int64_t>& first, const std::vector<int64_t>& second);
// The differences of neighbouring positions.
std::vector<int64_t> sizes_between(const std::vector<int64_t>& positions);
// For each pair of neighbouring positions, how many grid intervals lie between
// them (a position the grid lacks counts as index 0).
std::vector<int64_t> spans_in_grid(const std::vector<int64_t>& positions, const std::vector<int64_t>& grid);

// One axis of a split: the refined track sizes, the tracks each part covers,
// and the tracks each old track now covers.
struct SpanSubdivision {
  std::vector<int64_t> sizes;
  std::vector<int64_t> partSpans;
  std::vector<int64_t> oldSpans;
  bool operator==(const SpanSubdivision&) const = default;
};
// The refinement of the sizes for `pieces` equal parts; none when a refined
// track would not be positive.
std::optional<SpanSubdivision> subdivide_span(const std::vector<int64_t>& sizes, int64_t pieces);

// ---- cell and line lists ---------------------------------------------------------

struct CellPosition {
  size_t row = 0;
  size_t column = 0;
  bool operator==(const CellPosition&) const = default;
};

// Every position of the table, row by row, each row's cells in order.
std::vector<CellPosition> table_cell_positions(const std::vector<TableRow>& rows);

// For each line of [a, b): parts[line - start] inside the span, else 1.
std::vector<int64_t> split_counts(size_t a, size_t b, size_t start, size_t span, const std::vector<int64_t>& parts);
// For each line of [i, j): the sum of the counts before it.
std::vector<int64_t> line_offsets(const std::vector<int64_t>& counts, size_t i, size_t j);
// The sizes before `target`, then the new sizes, then those from target + span on.
std::vector<int64_t> split_sizes(const std::vector<int64_t>& sizes, size_t target, size_t span,
                                 const std::vector<int64_t>& new_sizes);
// A row's cells with every column j widened over counts[j] tracks: leading
// cells take the summed span, and hMerge cells fill the new tracks.
std::vector<TableCell> expand_row_cells(const std::vector<TableCell>& cells, const std::vector<int64_t>& counts);
// The cells of row `row` with every cell that is not vMerge spanning the summed rows.
std::vector<TableCell> respan_row_cells(const std::vector<TableCell>& cells, size_t row,
                                        const std::vector<int64_t>& counts);
// Cells that continue the given ones downward: their gridSpan and hMerge, vMerge set.
std::vector<TableCell> continuation_cells(const std::vector<TableCell>& cells);

// ---- split -----------------------------------------------------------------------

enum class SplitFault { TooSmall, TooManyColumns, TooManyRows };

// The table with the leading cell at (row, column) split into `rows` x `columns`
// parts, or why it cannot be. The table must be a rectangular grid and the
// cell a leading cell; the first part keeps the cell's content.
std::variant<TableElement, SplitFault> split_table_cell(const TableElement& table, size_t row, size_t column,
                                                        int64_t rows, int64_t columns);

// ---- merge -----------------------------------------------------------------------

// A rectangle of cells, both corners included.
struct CellRect {
  size_t top = 0;
  size_t left = 0;
  size_t bottom = 0;
  size_t right = 0;
  bool contains(const CellPosition& p) const { return p.row >= top && p.row <= bottom && p.column >= left && p.column <= right; }
  bool operator==(const CellRect&) const = default;
};

// The cells at the positions inside the rectangle that lead their area (no
// merge flag) and hold text, in position order: what a merge joins.
std::vector<const TableCell*> merge_source_cells(const std::vector<CellPosition>& positions, const CellRect& rect,
                                                 const TableElement& table);

// The leading cell of the merged area that holds each cell, row by row, of a
// rectangular table.
std::vector<std::vector<CellPosition>> leading_cells(const TableElement& table);

}  // namespace slides::model
