/*
 * Divides one leading cell of a table into a block of parts, and holds the grid arithmetic and
 * merge-flag helpers this rests on. A split plans each axis on its own: the old track boundaries
 * and the new cuts are put into one sorted grid, from which come the new track sizes, the tracks
 * under each part and the tracks under each old track. The rows are then rebuilt, first widened
 * over the new columns and then stretched over the new rows, and last the area of the split cell
 * is overwritten with one merged block per part. The input table is left unchanged, and sums
 * saturate rather than overflow.
 */
#include "model/table_split.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/table_grid.h"

namespace slides::model {

namespace {

// A sum can overflow only when both operands have the same sign, so the sign of b alone tells
// which limit to return.
int64_t saturating_add(int64_t a, int64_t b) {
  int64_t out = 0;
  if (__builtin_add_overflow(a, b, &out)) return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return out;
}

int64_t to_int64(double v) {
  if (std::isnan(v)) return 0;
  // The literal rounds to 2^63 as a double, one past the largest int64_t, so >= stops every value
  // whose cast would be undefined.
  if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

// The sum of the counts of `span` lines from `first`; lines past the list count 1.
int64_t summed_count(const std::vector<int64_t>& counts, size_t first, int64_t span) {
  int64_t sum = 0;
  // A span of zero or less sums to 0. With counts {1, 3, 1}, first 1 and span 4, the loop adds 3
  // and 1, and the two lines past the list add 2, giving 6.
  uint64_t remaining = span > 0 ? static_cast<uint64_t>(span) : 0;
  for (size_t line = first; line < counts.size() && remaining > 0; ++line, --remaining) {
    sum = saturating_add(sum, counts[line]);
  }
  return saturating_add(sum, static_cast<int64_t>(std::min<uint64_t>(remaining, INT64_MAX)));
}

// A value the grid lacks gives 0, the same as its first entry. The lookups of subdivide_span do
// not meet this case, as its grid is built from the very positions it looks up.
size_t index_in_grid(int64_t value, const std::vector<int64_t>& grid) {
  auto found = std::find(grid.begin(), grid.end(), value);
  return found == grid.end() ? 0 : static_cast<size_t>(found - grid.begin());
}

// An axis that is not divided keeps its tracks.
SpanSubdivision undivided(const std::vector<int64_t>& sizes) {
  // One part covers all the tracks and each old track covers one: {100, 200} gives partSpans {2}
  // and oldSpans {1, 1}. Sizes are not checked here, so a track of size 0 is accepted on an axis
  // that is not divided.
  return SpanSubdivision{sizes, {static_cast<int64_t>(sizes.size())}, std::vector<int64_t>(sizes.size(), 1)};
}

// Gives one position more than there are sizes, starting at 0: {100, 200} becomes {0, 100, 300}.
std::vector<int64_t> running_sums(const std::vector<int64_t>& sizes) {
  std::vector<int64_t> sums{0};
  for (int64_t size : sizes) sums.push_back(saturating_add(sums.back(), size));
  return sums;
}

// Rewrites the block of rows x columns cells at (top, left) as one merged area
// led by `leader`.
void write_block(std::vector<TableRow>& rows, size_t top, size_t left, int64_t block_rows, int64_t block_columns,
                 TableCell leader) {
  for (int64_t di = 0; di < block_rows; ++di) {
    for (int64_t dj = 0; dj < block_columns; ++dj) {
      const size_t i = top + static_cast<size_t>(di);
      const size_t j = left + static_cast<size_t>(dj);
      // Positions outside the rows or a row's cells are skipped, so a block never grows the table.
      if (i >= rows.size() || j >= rows[i].cells.size()) continue;
      TableCell cell = di == 0 && dj == 0 ? leader : TableCell{};
      // The top row carries the row span and the left column the column span. In a 2 x 2 block the
      // leader gets both spans, the cell to its right hMerge and the row span, the one below it
      // vMerge and the column span, and the last cell both flags and no span.
      cell.hMerge = dj > 0;
      cell.vMerge = di > 0;
      cell.gridSpan = dj == 0 ? stored_span(block_columns) : std::nullopt;
      cell.rowSpan = di == 0 ? stored_span(block_rows) : std::nullopt;
      rows[i].cells[j] = std::move(cell);
    }
  }
}

// One axis of a split: its refinement, or whether it is too small to divide or
// would pass the track limit with the `kept` tracks outside the span.
struct AxisPlan {
  std::optional<SpanSubdivision> subdivision;
  bool tooSmall = false;
  bool tooMany = false;
};

AxisPlan plan_axis(const std::vector<int64_t>& sizes, int64_t pieces, size_t kept) {
  // Decided before subdivide_span runs, so that a huge number of pieces does not build lists of
  // that length.
  if (pieces > static_cast<int64_t>(kMaxTableTracks)) {
    // Every part takes a track of its own, so the limit is passed unless the
    // sizes are too small to give each part one.
    int64_t total = 0;
    for (int64_t size : sizes) total = saturating_add(total, size);
    // With less than one unit of size for each piece, or an old track without a positive size, the
    // answer is "too small" and not "too many".
    const bool small = total < pieces || std::any_of(sizes.begin(), sizes.end(), [](int64_t v) { return v <= 0; });
    return AxisPlan{std::nullopt, small, !small};
  }
  auto subdivision = subdivide_span(sizes, pieces);
  if (!subdivision) return AxisPlan{std::nullopt, true, false};
  // The limit holds for the whole axis, so the tracks outside the span count along with the
  // refined ones.
  const bool many = kept + subdivision->sizes.size() > kMaxTableTracks;
  return AxisPlan{std::move(subdivision), false, many};
}

}  // namespace

// ---- grid refinement -------------------------------------------------------------

std::vector<int64_t> split_positions(int64_t total, int64_t pieces) {
  std::vector<int64_t> cuts;
  if (pieces < 1) return cuts;
  for (int64_t i = 0; i < pieces; ++i) {
    // Each cut is rounded from the total, not added up from a rounded part, so errors do not
    // accumulate: 100 in 3 pieces gives 0, 33, 67 and then 100.
    cuts.push_back(to_int64(std::round(static_cast<double>(total) * static_cast<double>(i) / static_cast<double>(pieces))));
  }
  // The end is stored as the exact integer, since a large total could change on its way through
  // double and would no longer coincide with the last old boundary.
  cuts.push_back(total);
  return cuts;
}

std::vector<int64_t> join_boundaries(const std::vector<int64_t>& first, const std::vector<int64_t>& second) {
  std::vector<int64_t> out = first;
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

std::vector<int64_t> sizes_between(const std::vector<int64_t>& positions) {
  std::vector<int64_t> sizes;
  for (size_t i = 1; i < positions.size(); ++i) sizes.push_back(saturating_add(positions[i], -positions[i - 1]));
  return sizes;
}

std::vector<int64_t> spans_in_grid(const std::vector<int64_t>& positions, const std::vector<int64_t>& grid) {
  std::vector<int64_t> spans;
  for (size_t i = 1; i < positions.size(); ++i) {
    spans.push_back(static_cast<int64_t>(index_in_grid(positions[i], grid)) -
                    static_cast<int64_t>(index_in_grid(positions[i - 1], grid)));
  }
  return spans;
}

// For sizes {100, 200} and 2 pieces the old boundaries are 0, 100, 300 and the cuts 0, 150, 300.
// The grid 0, 100, 150, 300 has sizes {100, 50, 150}; the parts cover {2, 1} tracks and the old
// tracks {1, 2}.
std::optional<SpanSubdivision> subdivide_span(const std::vector<int64_t>& sizes, int64_t pieces) {
  if (sizes.empty() || pieces < 1) return std::nullopt;
  if (pieces == 1) return undivided(sizes);
  const std::vector<int64_t> old = running_sums(sizes);
  const std::vector<int64_t> cuts = split_positions(old.back(), pieces);
  std::vector<int64_t> grid = join_boundaries(old, cuts);
  std::sort(grid.begin(), grid.end());
  // A cut that falls on an old boundary must become one grid line. Collapsing equal positions also
  // turns a track or part without width into a span of 0, which the check below catches: size 1 in
  // 2 pieces cuts at 0, 1, 1 and gives partSpans {1, 0}.
  grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
  SpanSubdivision out{sizes_between(grid), spans_in_grid(cuts, grid), spans_in_grid(old, grid)};
  auto not_positive = [](int64_t v) { return v <= 0; };
  // A part or an old track that covers no track of the new grid would vanish.
  if (out.sizes.empty() || std::any_of(out.sizes.begin(), out.sizes.end(), not_positive) ||
      std::any_of(out.partSpans.begin(), out.partSpans.end(), not_positive) ||
      std::any_of(out.oldSpans.begin(), out.oldSpans.end(), not_positive)) {
    return std::nullopt;
  }
  return out;
}

// ---- cell and line lists ---------------------------------------------------------

std::vector<CellPosition> table_cell_positions(const std::vector<TableRow>& rows) {
  std::vector<CellPosition> positions;
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < rows[i].cells.size(); ++j) positions.push_back(CellPosition{i, j});
  }
  return positions;
}

std::vector<int64_t> split_counts(size_t a, size_t b, size_t start, size_t span, const std::vector<int64_t>& parts) {
  std::vector<int64_t> counts;
  for (size_t line = a; line < b; ++line) {
    // The test line >= start has to come first, because the unsigned subtraction would wrap for
    // earlier lines.
    const bool inside = line >= start && line - start < span && line - start < parts.size();
    counts.push_back(inside ? parts[line - start] : 1);
  }
  return counts;
}

std::vector<int64_t> line_offsets(const std::vector<int64_t>& counts, size_t i, size_t j) {
  std::vector<int64_t> offsets;
  int64_t sum = 0;
  for (size_t line = 0; line < j && line < counts.size(); ++line) {
    if (line >= i) offsets.push_back(sum);
    sum = saturating_add(sum, counts[line]);
  }
  return offsets;
}

std::vector<int64_t> split_sizes(const std::vector<int64_t>& sizes, size_t target, size_t span,
                                 const std::vector<int64_t>& new_sizes) {
  std::vector<int64_t> out(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(std::min(target, sizes.size())));
  out.insert(out.end(), new_sizes.begin(), new_sizes.end());
  // The replaced range may differ in length from the new sizes: {50, 100, 200} with target 1, span
  // 2 and new sizes {100, 50, 150} gives {50, 100, 50, 150}.
  const size_t after = target + span;
  if (after < sizes.size()) out.insert(out.end(), sizes.begin() + static_cast<std::ptrdiff_t>(after), sizes.end());
  return out;
}

std::vector<TableCell> expand_row_cells(const std::vector<TableCell>& cells, const std::vector<int64_t>& counts) {
  std::vector<TableCell> out;
  out.reserve(cells.size());
  for (size_t j = 0; j < cells.size(); ++j) {
    TableCell copy = cells[j];
    // The span is summed from the cell's old one, so a cell at column 0 spanning 2 columns with
    // counts {1, 2} now spans 3. Cells with hMerge are left alone, as the span belongs to their
    // leading cell.
    if (!copy.hMerge) copy.gridSpan = stored_span(summed_count(counts, j, column_span(copy)));
    TableCell filler;
    filler.hMerge = true;
    // Fillers take over the vertical state of the cell they extend, so that respan_row_cells later
    // treats them as it treats that cell. They must be filled in before the copy is moved from.
    filler.vMerge = copy.vMerge;
    filler.rowSpan = copy.rowSpan;
    out.push_back(std::move(copy));
    const int64_t added = j < counts.size() ? counts[j] - 1 : 0;
    for (int64_t k = 0; k < added; ++k) out.push_back(filler);
  }
  return out;
}

// Both `row` and the counts refer to the rows before the split, since the spans still held by the
// cells do too.
std::vector<TableCell> respan_row_cells(const std::vector<TableCell>& cells, size_t row,
                                        const std::vector<int64_t>& counts) {
  std::vector<TableCell> out = cells;
  for (TableCell& cell : out) {
    if (!cell.vMerge) cell.rowSpan = stored_span(summed_count(counts, row, row_span(cell)));
  }
  return out;
}

// Text and other content stay at their defaults, and rowSpan stays unset because the row above
// already carries it.
std::vector<TableCell> continuation_cells(const std::vector<TableCell>& cells) {
  std::vector<TableCell> out(cells.size());
  for (size_t j = 0; j < cells.size(); ++j) {
    out[j].gridSpan = cells[j].gridSpan;
    out[j].hMerge = cells[j].hMerge;
    out[j].vMerge = true;
  }
  return out;
}

// ---- split -----------------------------------------------------------------------

std::variant<TableElement, SplitFault> split_table_cell(const TableElement& table, size_t row, size_t column,
                                                        int64_t rows, int64_t columns) {
  const size_t column_count = table.columns.size();
  const size_t row_count = table.rows.size();
  // The position is not checked, so the caller must pass one that lies within the table.
  const TableCell& cell = table.rows[row].cells[column];
  // A span that reaches past the table's edge is cut to it; otherwise the iterator ranges below
  // would run beyond the lists.
  const size_t span_columns = std::min<size_t>(static_cast<size_t>(column_span(cell)), column_count - column);
  const size_t span_rows = std::min<size_t>(static_cast<size_t>(row_span(cell)), row_count - row);

  std::vector<int64_t> heights;
  heights.reserve(row_count);
  for (const TableRow& r : table.rows) heights.push_back(r.height);
  const std::vector<int64_t> widths(table.columns.begin() + static_cast<std::ptrdiff_t>(column),
                                    table.columns.begin() + static_cast<std::ptrdiff_t>(column + span_columns));
  const std::vector<int64_t> spanned_heights(heights.begin() + static_cast<std::ptrdiff_t>(row),
                                             heights.begin() + static_cast<std::ptrdiff_t>(row + span_rows));
  const AxisPlan column_plan = plan_axis(widths, columns, column_count - span_columns);
  const AxisPlan row_plan = plan_axis(spanned_heights, rows, row_count - span_rows);
  // Too small on either axis is reported ahead of any passed limit, and columns ahead of rows.
  if (column_plan.tooSmall || row_plan.tooSmall) return SplitFault::TooSmall;
  if (column_plan.tooMany) return SplitFault::TooManyColumns;
  if (row_plan.tooMany) return SplitFault::TooManyRows;
  // plan_axis leaves the subdivision empty only together with one of its flags, so past the
  // returns above both hold a value.
  const SpanSubdivision* by_columns = &*column_plan.subdivision;
  const SpanSubdivision* by_rows = &*row_plan.subdivision;

  // Lines outside the split cell count 1 and so keep their single track; those inside take as many
  // as their old track was cut into.
  const std::vector<int64_t> column_counts = split_counts(0, column_count, column, span_columns, by_columns->oldSpans);
  const std::vector<int64_t> row_counts = split_counts(0, row_count, row, span_rows, by_rows->oldSpans);
  const std::vector<int64_t> new_heights = split_sizes(heights, row, span_rows, by_rows->sizes);

  TableElement out = table;
  out.columns = split_sizes(table.columns, column, span_columns, by_columns->sizes);
  out.rows.clear();
  out.rows.reserve(new_heights.size());
  for (size_t i = 0; i < row_count; ++i) {
    // Columns are widened first, because the row itself and the rows continued below it are both
    // made from the widened cells.
    const std::vector<TableCell> expanded = expand_row_cells(table.rows[i].cells, column_counts);
    // The height 0 is a placeholder, filled in from new_heights once all rows exist.
    out.rows.push_back(TableRow{0, respan_row_cells(expanded, i, row_counts)});
    for (int64_t k = 1; k < row_counts[i]; ++k) out.rows.push_back(TableRow{0, continuation_cells(expanded)});
  }
  for (size_t i = 0; i < out.rows.size() && i < new_heights.size(); ++i) out.rows[i].height = new_heights[i];

  // The split cell is still at (row, column), as all lines before it count 1. Its content goes to
  // the first part alone, and the other parts start as empty cells.
  const TableCell first_part = out.rows[row].cells[column];
  const std::vector<int64_t>& row_parts = by_rows->partSpans;
  const std::vector<int64_t>& column_parts = by_columns->partSpans;
  const std::vector<int64_t> row_offsets = line_offsets(row_parts, 0, row_parts.size());
  const std::vector<int64_t> column_offsets = line_offsets(column_parts, 0, column_parts.size());
  // The blocks tile the whole area of the old cell, replacing the flags and spans that the
  // stretching left there. With row parts {2, 1} the second row of parts starts 2 rows below the
  // first.
  for (size_t a = 0; a < row_parts.size(); ++a) {
    for (size_t b = 0; b < column_parts.size(); ++b) {
      write_block(out.rows, row + static_cast<size_t>(row_offsets[a]), column + static_cast<size_t>(column_offsets[b]),
                  row_parts[a], column_parts[b], a == 0 && b == 0 ? first_part : TableCell{});
    }
  }
  return out;
}

// ---- merge -----------------------------------------------------------------------

std::vector<std::vector<CellPosition>> leading_cells(const TableElement& table) {
  const size_t row_count = table.rows.size();
  std::vector<std::vector<size_t>> left(row_count);
  std::vector<std::vector<size_t>> up(row_count);
  for (size_t i = 0; i < row_count; ++i) {
    const auto& cells = table.rows[i].cells;
    left[i].resize(cells.size());
    up[i].resize(cells.size());
    for (size_t j = 0; j < cells.size(); ++j) {
      // The entry to the left is already resolved, so a run of hMerge cells reaches its start in
      // one step. A flagged cell in column 0 leads itself.
      left[i][j] = j > 0 && cells[j].hMerge ? left[i][j - 1] : j;
      const bool above = i > 0 && j < table.rows[i - 1].cells.size();
      // Rows must be filled from the top down, as each vMerge cell copies the result of the row
      // above; without a cell above, it stays in its own row.
      up[i][j] = above && cells[j].vMerge ? up[i - 1][j] : i;
    }
  }
  std::vector<std::vector<CellPosition>> leads(row_count);
  for (size_t i = 0; i < row_count; ++i) {
    leads[i].reserve(left[i].size());
    for (size_t j = 0; j < left[i].size(); ++j) {
      const size_t column = left[i][j];
      // Goes left to the edge of the area, up that column, then left once more in the row reached.
      // For cell (1, 1) of a 2 x 2 area at the origin this gives column 0, row 0, column 0.
      const size_t lead_row = up[i][column];
      const size_t lead_column = column < left[lead_row].size() ? left[lead_row][column] : column;
      leads[i].push_back(CellPosition{lead_row, lead_column});
    }
  }
  return leads;
}

std::vector<const TableCell*> merge_source_cells(const std::vector<CellPosition>& positions, const CellRect& rect,
                                                 const TableElement& table) {
  // The pointers refer into `table` and hold only while it lives and its rows and cells are not
  // changed.
  std::vector<const TableCell*> out;
  for (const CellPosition& p : positions) {
    // Positions the table does not have are skipped, so the rectangle may reach past its edges.
    if (!rect.contains(p) || p.row >= table.rows.size() || p.column >= table.rows[p.row].cells.size()) continue;
    const TableCell& cell = table.rows[p.row].cells[p.column];
    if (!is_covered(cell) && !cell.text.empty()) out.push_back(&cell);
  }
  return out;
}

}  // namespace slides::model
