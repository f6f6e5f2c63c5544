/*
 * Builds table grids and changes their size while keeping rows, columns, merge flags and the frame
 * in step. Sums and products are worked out in Wide and brought back to 64 bits by saturation, so
 * extreme sizes stop at the limits instead of wrapping round. Inserting adds the new size to the
 * frame, whereas setting or evening sizes refits the frame to the sums. The insert functions rely
 * on the merge convention: they find a merge from the flags of the cells being pushed away.
 */
#include "model/table_grid.h"

#include <algorithm>

#include "base/format.h"
#include "model/wide_math.h"

namespace slides::model {

namespace {


int64_t saturate(Wide v) {
  if (v > INT64_MAX) return INT64_MAX;
  if (v < INT64_MIN) return INT64_MIN;
  return static_cast<int64_t>(v);
}

int64_t sum_of(const std::vector<int64_t>& sizes) {
  Wide sum = 0;
  for (int64_t s : sizes) sum += s;
  return saturate(sum);
}

int64_t row_height_sum(const std::vector<TableRow>& rows) {
  Wide sum = 0;
  for (const TableRow& row : rows) sum += row.height;
  return saturate(sum);
}

int64_t column_width_of(int64_t size) { return std::max(size, kMinColumnWidth); }
// A height of 116840 becomes 0, while 116841 is kept.
int64_t row_height_of(int64_t size) { return size < kMinRowHeight ? 0 : size; }

// Must run after the sizes have been changed, as it reads the stored columns and rows.
void fit_frame(TableElement& table) {
  table.transform.width = sum_of(table.columns);
  table.transform.height = row_height_sum(table.rows);
}

// The whole-number mean rounded half up.
int64_t rounded_mean(Wide sum, Wide count) {
  // The floor leaves a remainder from 0 to count - 1, also for negative sums. A sum of 7 over 2
  // gives floor 3 and remainder 1, which is half, so 4; a sum of -7 gives -4 and remainder 1, so
  // -3.
  const Wide floor = floor_div(sum, count);
  return saturate(floor + (2 * (sum - count * floor) >= count ? 1 : 0));
}

}  // namespace

int64_t column_span(const TableCell& cell) { return cell.gridSpan && *cell.gridSpan >= 2 ? *cell.gridSpan : 1; }
int64_t row_span(const TableCell& cell) { return cell.rowSpan && *cell.rowSpan >= 2 ? *cell.rowSpan : 1; }
std::optional<int64_t> stored_span(int64_t span) { return span > 1 ? std::optional<int64_t>(span) : std::nullopt; }
bool is_covered(const TableCell& cell) { return cell.hMerge || cell.vMerge; }

namespace {
// A stored span one longer (a span never wraps round).
void widen(std::optional<int64_t>& span) {
  if (span && *span < INT64_MAX) ++*span;
}
}  // namespace

std::optional<std::string> table_grid_fault(const TableElement& table) {
  const size_t columns = table.columns.size();
  const size_t rows = table.rows.size();
  // All row lengths are checked before any cell is looked up, because the second pass indexes
  // every row up to the column count.
  for (size_t i = 0; i < rows; ++i) {
    const auto& cells = table.rows[i].cells;
    if (cells.size() != columns) {
      return fill("row {} holds {} cells, the grid has {} columns", i, cells.size(), columns);
    }
  }
  for (size_t i = 0; i < rows; ++i) {
    for (size_t j = 0; j < columns; ++j) {
      const TableCell& cell = table.rows[i].cells[j];
      if (is_covered(cell)) continue;
      // Both spans are at least 1, so the casts keep their values, and the subtractions cannot go
      // below 1. In a grid of 4 columns a gridSpan of 3 at column 2 fails, as only 2 columns are
      // left.
      if (static_cast<uint64_t>(column_span(cell)) > columns - j || static_cast<uint64_t>(row_span(cell)) > rows - i) {
        return fill("the merge at cell {}:{} reaches past the grid", i, j);
      }
    }
  }
  return std::nullopt;
}

std::vector<TableRow> new_table_rows(size_t rows, size_t columns) {
  TableRow row;
  row.height = kNewRowHeight;
  row.cells.resize(columns);
  return std::vector<TableRow>(rows, row);
}

TableElement new_table_element(int64_t slide_width, int64_t slide_height, size_t rows, size_t columns,
                               std::string id) {
  TableElement table;
  table.id = std::move(id);
  // Two thirds of the slide shared by the columns; on a slide too narrow to
  // give each a unit, each still gets one, the narrowest width a package holds.
  const Wide width =
      std::max<Wide>(static_cast<Wide>(slide_width) * 2 / 3 / static_cast<Wide>(std::max<size_t>(columns, 1)), 1);
  table.columns.assign(columns, saturate(width));
  table.rows = new_table_rows(rows, columns);
  // Taken from the rounded column width, so the frame matches the columns exactly. On a slide
  // 9000000 wide, 3 columns get 2000000 each and x is 1500000; a table larger than the slide gets
  // a negative offset.
  const Wide total_width = width * static_cast<Wide>(columns);
  const Wide total_height = static_cast<Wide>(kNewRowHeight) * static_cast<Wide>(rows);
  table.transform.x = saturate(floor_div(slide_width - total_width, 2));
  table.transform.y = saturate(floor_div(slide_height - total_height, 2));
  table.transform.width = saturate(total_width);
  table.transform.height = saturate(total_height);
  table.style = std::string(kNewTableStyle);
  table.firstRow = true;
  table.bandRow = true;
  return table;
}

void insert_table_row(TableElement& table, size_t index, int64_t height) {
  TableRow row;
  row.height = height;
  row.cells.resize(table.columns.size());
  if (index < table.rows.size()) {
    const auto& pushed = table.rows[index].cells;
    for (size_t i = 0; i < row.cells.size() && i < pushed.size(); ++i) {
      // Only a vMerge cell shows that a merge crosses the insertion line. A leading cell here
      // means that its merge starts at this row and moves down whole.
      if (!pushed[i].vMerge) continue;
      row.cells[i].gridSpan = pushed[i].gridSpan;
      row.cells[i].hMerge = pushed[i].hMerge;
      row.cells[i].vMerge = true;
      // Climbs to the top row of the merge, whose cells all carry the rowSpan, and lengthens it
      // there. With a rowSpan of 3 starting at row 1, an insertion at row 2 makes it 4.
      for (size_t above = index; above-- > 0;) {
        auto& cells = table.rows[above].cells;
        if (i >= cells.size()) break;
        if (cells[i].vMerge) continue;
        widen(cells[i].rowSpan);
        break;
      }
    }
  }
  // Comes after the loop, which reads the rows by their old indexes.
  table.rows.insert(table.rows.begin() + static_cast<std::ptrdiff_t>(std::min(index, table.rows.size())),
                    std::move(row));
  table.transform.height = saturate(static_cast<Wide>(table.transform.height) + height);
}

void insert_table_column(TableElement& table, size_t index, int64_t width) {
  for (TableRow& row : table.rows) {
    TableCell cell;
    // Mirrors the row case within each row: the search runs left to the first cell without hMerge,
    // which holds the gridSpan. Lower rows of the merge keep their own gridSpan in the first
    // column, so each row is widened separately.
    if (index < row.cells.size() && row.cells[index].hMerge) {
      cell.hMerge = true;
      cell.vMerge = row.cells[index].vMerge;
      cell.rowSpan = row.cells[index].rowSpan;
      for (size_t left = index; left-- > 0;) {
        if (row.cells[left].hMerge) continue;
        widen(row.cells[left].gridSpan);
        break;
      }
    }
    row.cells.insert(row.cells.begin() + static_cast<std::ptrdiff_t>(std::min(index, row.cells.size())),
                     std::move(cell));
  }
  table.columns.insert(table.columns.begin() + static_cast<std::ptrdiff_t>(std::min(index, table.columns.size())),
                       width);
  table.transform.width = saturate(static_cast<Wide>(table.transform.width) + width);
}

void apply_table_sizes(TableElement& table, const TrackSizes& columns, const TrackSizes& rows) {
  // Entries are applied in order, which lets a later one win; an index past the grid is ignored.
  for (const auto& [index, size] : columns) {
    if (index < table.columns.size()) table.columns[index] = column_width_of(size);
  }
  for (const auto& [index, size] : rows) {
    if (index < table.rows.size()) table.rows[index].height = row_height_of(size);
  }
  fit_frame(table);
}

void distribute_table_axis(TableElement& table, std::string_view axis) {
  if (axis == "columns") {
    if (!table.columns.empty()) {
      const int64_t mean = rounded_mean(sum_of(table.columns), static_cast<Wide>(table.columns.size()));
      // The minimum can make the table wider: columns of 100000 and 200000 have the mean 150000,
      // each becomes 208280 and the frame 416560.
      std::fill(table.columns.begin(), table.columns.end(), column_width_of(mean));
    }
  } else if (!table.rows.empty()) {
    // Rows stored as 0 count in the mean, so heights of 0 and 200000 give 100000, which is below
    // the minimum and sets both to 0.
    const int64_t mean = rounded_mean(row_height_sum(table.rows), static_cast<Wide>(table.rows.size()));
    for (TableRow& row : table.rows) row.height = row_height_of(mean);
  }
  fit_frame(table);
}

}  // namespace slides::model
