/*
 * Checks the table grid operations: finding faults, building a new table, inserting and resizing
 * rows and columns, and splitting and merging cells. Tables are written in a compact notation and
 * the results are printed back in it, so an expected grid can be compared as one string. In it "/"
 * ends a row, "_" is an empty cell, ":c" and ":r" give column and row spans, and "<", "^" and "+"
 * are cells covered from the left, from above and from both. Many checks run the fault finder on
 * their result, since an edit has to leave every row as long as the column list and every merge
 * inside the grid.
 */
#include <gtest/gtest.h>

#include "model/table_grid.h"
#include "model/table_split.h"
#include "support/table_notation.h"

namespace slides::model {
namespace {

using slides::testing::table_of_text;
using slides::testing::text_of_rows;

TEST(TableGrid, RaggedTablesAndMergesPastTheGridAreFound) {
  struct Case {
    std::string grid;
    std::optional<std::string> fault;
  };
  // Rows are held to the number of columns, and a merge is named by the row and column of its
  // leading cell, counted from zero.
  const Case cases[] = {
      {"A B / C D", std::nullopt},
      {"A:c2:r2 <:r2 / ^:c2 +", std::nullopt},
      {"A B / C", "row 1 holds 1 cells, the grid has 2 columns"},
      {"A B / C D E", "row 1 holds 3 cells, the grid has 2 columns"},
      {"A:c3 < / C D", "the merge at cell 0:0 reaches past the grid"},
      {"A B:r3 / C ^", "the merge at cell 0:1 reaches past the grid"},
      // Covered cells carry copies of the spans; only leading cells are held to the grid.
      {"A:c2 <:r9 / C D", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(table_grid_fault(table_of_text(c.grid)), c.fault) << c.grid;
  TableElement no_columns = table_of_text("A B");
  // Taking a column away while the row keeps its cells shows that the column list, not the first
  // row, sets the expected length.
  no_columns.columns.pop_back();
  EXPECT_EQ(table_grid_fault(no_columns), "row 0 holds 2 cells, the grid has 1 columns");
}

TEST(TableGrid, NewTable) {
  // The table takes two thirds of the slide: 12192000 * 2 / 3 = 8128000, or 2709333 for each of
  // three columns. Its width is the sum of the cut columns, 8127999, so that frame and grid agree,
  // and the frame is then centred from that sum.
  TableElement table = new_table_element(12192000, 6858000, 2, 3, "slide2-5");
  EXPECT_EQ(table.columns, (std::vector<int64_t>{2709333, 2709333, 2709333}));
  EXPECT_EQ(table.transform, (Transform{2032000, 3058160, 8127999, 741680, 0}));
  EXPECT_EQ(text_of_rows(table.rows), "_ _ _ / _ _ _");
  EXPECT_EQ(table.rows[1].height, 370840);
  EXPECT_EQ(table.style, "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}");
  EXPECT_TRUE(table.firstRow && table.bandRow);
  EXPECT_FALSE(table.firstCol || table.lastRow || table.lastCol || table.bandCol);
  // Rows taller than the slide put the table above its top edge.
  EXPECT_EQ(new_table_element(12192000, 6858000, 75, 1, "x").transform.y, (6858000 - 75 * 370840) / 2);
  // On a slide narrower than its columns, each column is still one unit wide,
  // as a saved grid reads back.
  const TableElement narrow = new_table_element(2, 8, 1, 32, "x");
  EXPECT_EQ(narrow.columns, std::vector<int64_t>(32, 1));
  EXPECT_EQ(narrow.transform.width, 32);
  // The 32 columns outgrow the slide of 2, and centring gives (2 - 32) / 2 = -15.
  EXPECT_EQ(narrow.transform.x, -15);
}

TEST(TableGrid, InsertingRowsAndColumnsCarriesMerges) {
  struct Case {
    std::string grid;
    bool row;
    size_t index;
    std::string expected;
  };
  // A merge grows only when the new line falls strictly inside it. For "A:r2" index 1 makes it
  // "A:r3", while index 0 or 2 lies on its edge and gets fresh empty cells. Inside a merge the new
  // cells are covered ones, and the spans copied on the other covered cells grow along with the
  // leading cell's.
  const Case cases[] = {
      {"A:r2 B / ^ C", true, 1, "A:r3 B / ^ _ / ^ C"},
      {"A:r2 B / ^ C", true, 2, "A:r2 B / ^ C / _ _"},
      {"A:r2 B / ^ C", true, 0, "_ _ / A:r2 B / ^ C"},
      {"A:c2:r2 <:r2 / ^:c2 +", true, 1, "A:c2:r3 <:r3 / ^:c2 + / ^:c2 +"},
      {"A:c2 < / B C", false, 1, "A:c3 < < / B _ C"},
      {"A:c2 < / B C", false, 0, "_ A:c2 < / _ B C"},
      {"A:c2 < / B C", false, 2, "A:c2 < _ / B C _"},
      {"A:c2:r2 <:r2 / ^:c2 +", false, 1, "A:c3:r2 <:r2 <:r2 / ^:c3 + +"},
  };
  for (const Case& c : cases) {
    TableElement table = table_of_text(c.grid);
    if (c.row) {
      insert_table_row(table, c.index, 500000);
      EXPECT_EQ(table.rows[c.index].height, 500000);
      // The frame grows by exactly the new line; the other sizes stay as they were.
      EXPECT_EQ(table.transform.height, 370840 * 2 + 500000);
    } else {
      insert_table_column(table, c.index, 400000);
      EXPECT_EQ(table.columns[c.index], 400000);
      EXPECT_EQ(table.transform.width, 2000000 + 400000);
    }
    EXPECT_EQ(text_of_rows(table.rows), c.expected) << c.grid << " at " << c.index;
    EXPECT_EQ(table_grid_fault(table), std::nullopt) << c.expected;
  }
}

TEST(TableGrid, SizesAndDistribution) {
  TableElement table = table_of_text("A B C / D E F");
  // The lists hold index and size, and a later entry for the same index wins, so column 1 ends at
  // 400000. Column 0 is raised from 100 to the least width of 208280. A row height of 116840 is
  // stored as 0, while one unit more is kept as given.
  apply_table_sizes(table, {{0, 100}, {1, 300000}, {1, 400000}}, {{0, 116840}, {1, 116841}});
  EXPECT_EQ(table.columns, (std::vector<int64_t>{208280, 400000, 1000000}));
  EXPECT_EQ(table.rows[0].height, 0);
  EXPECT_EQ(table.rows[1].height, 116841);
  EXPECT_EQ(table.transform.width, 1608280);
  EXPECT_EQ(table.transform.height, 116841);

  // The mean of 1, 2 and 2 lies below the least column width, so all three are raised to it.
  table.columns = {1, 2, 2};
  distribute_table_axis(table, "columns");
  EXPECT_EQ(table.columns, (std::vector<int64_t>{208280, 208280, 208280}));
  // The sum 900002 over three is 300000.67, which becomes 300001 for each column; the table
  // therefore ends one unit wider, at 900003.
  table.columns = {300000, 300001, 300001};
  distribute_table_axis(table, "columns");
  EXPECT_EQ(table.columns, (std::vector<int64_t>{300001, 300001, 300001}));
  table.rows[0].height = 370840;
  table.rows[1].height = 741680;
  distribute_table_axis(table, "rows");
  EXPECT_EQ(table.rows[0].height, 556260);
  EXPECT_EQ(table.rows[1].height, 556260);
  EXPECT_EQ(table.transform.width, 900003);
  EXPECT_EQ(table.transform.height, 1112520);
}

TEST(TableSplitGrid, Refinement) {
  struct Case {
    std::vector<int64_t> sizes;
    int64_t pieces;
    std::optional<SpanSubdivision> expected;
  };
  // The result holds the new track sizes, then how many tracks each part covers, then how many
  // each old track covers. Halving {100, 200} puts a cut at 150 beside the old one at 100: the
  // tracks are 100, 50 and 150, the first part covers two of them, and the second old track covers
  // two.
  const Case cases[] = {
      {{100, 200}, 2, SpanSubdivision{{100, 50, 150}, {2, 1}, {1, 2}}},
      {{101}, 2, SpanSubdivision{{51, 50}, {1, 1}, {2}}},
      {{100, 100}, 2, SpanSubdivision{{100, 100}, {1, 1}, {1, 1}}},
      {{100, 200}, 1, SpanSubdivision{{100, 200}, {2}, {1, 1}}},
      {{10, 20}, 3, SpanSubdivision{{10, 10, 10}, {1, 1, 1}, {1, 2}}},
      // A part or an old track that would cover no track of the grid.
      {{2}, 3, std::nullopt},
      {{100, 0, 100}, 2, std::nullopt},
      {{0}, 2, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(subdivide_span(c.sizes, c.pieces), c.expected) << c.sizes.size() << "/" << c.pieces;
  // Each cut is rounded from the start, not added up from rounded parts: 2 in three parts has cuts
  // at 0.67 and 1.33, which both land on 1, leaving the middle part empty.
  EXPECT_EQ(split_positions(2, 3), (std::vector<int64_t>{0, 1, 1, 2}));
  EXPECT_EQ(split_positions(100, 3), (std::vector<int64_t>{0, 33, 67, 100}));
}

TEST(TableSplitGrid, LineLists) {
  EXPECT_EQ(split_counts(0, 4, 1, 2, {3}), (std::vector<int64_t>{1, 3, 1, 1}));
  // Each offset is the sum of the counts before it: 0, then 1, then 1 + 3 = 4.
  EXPECT_EQ(line_offsets({1, 3, 1}, 0, 3), (std::vector<int64_t>{0, 1, 4}));
  EXPECT_EQ(split_sizes({100, 200, 300}, 1, 2, {50, 50, 50}), (std::vector<int64_t>{100, 50, 50, 50}));
  const auto cells = slides::testing::rows_of_text("A:r2 B")[0].cells;
  // A span becomes the sum of the counts of the lines it covered: A covered both lines, 3 + 1 = 4,
  // and B only the first, 3.
  EXPECT_EQ(slides::testing::text_of_rows({TableRow{0, respan_row_cells(cells, 0, {3, 1})}}), "A:r4 B:r3");
  EXPECT_EQ(slides::testing::text_of_rows({TableRow{0, continuation_cells(slides::testing::rows_of_text("A:c2 < B")[0].cells)}}),
            "^:c2 + ^");
  EXPECT_EQ(slides::testing::text_of_rows({TableRow{0, expand_row_cells(slides::testing::rows_of_text("A:r2 B")[0].cells, {2, 1})}}),
            "A:c2:r2 <:r2 B");
}

TEST(TableSplit, CellsBecomeBlocksAndTheRestStretches) {
  struct Case {
    std::string name;
    std::string grid;
    std::vector<int64_t> widths;
    size_t row, column;
    int64_t rows, columns;
    std::string expected;
    std::vector<int64_t> new_widths;
  };
  // Cells outside the split keep their place by spanning the added lines. Halving a merged cell
  // over widths 1000 and 2000 cuts at 1500, so the tracks become 1000, 500 and 1500 and C below
  // spans the last two. Where the cut meets an existing boundary, as with 1000 and 1000, no column
  // is added and the merge just comes apart.
  const Case cases[] = {
      {"one column into two", "A B / C D", {1000, 1000}, 0, 0, 1, 2, "A _ B / C:c2 < D", {500, 500, 1000}},
      {"one cell into two rows", "A B / C D", {1000, 1000}, 0, 1, 2, 1, "A:r2 B / ^ _ / C D", {1000, 1000}},
      {"into a 2 x 2 block", "A", {1000}, 0, 0, 2, 2, "A _ / _ _", {500, 500}},
      {"a merged cell on its own tracks", "A:c2 < / B C", {1000, 2000}, 0, 0, 1, 2, "A:c2 < _ / B C:c2 <",
       {1000, 500, 1500}},
      {"a merged cell on the existing boundary", "A:c2 < / B C", {1000, 1000}, 0, 0, 1, 2, "A _ / B C", {1000, 1000}},
      {"a cell beside a vertical merge", "A:r2 B / ^ C", {1000, 1000}, 1, 1, 1, 2, "A:r2 B:c2 < / ^ C _",
       {1000, 500, 500}},
  };
  for (const Case& c : cases) {
    TableElement table = table_of_text(c.grid);
    table.columns = c.widths;
    auto split = split_table_cell(table, c.row, c.column, c.rows, c.columns);
    ASSERT_TRUE(std::holds_alternative<TableElement>(split)) << c.name;
    const TableElement& out = std::get<TableElement>(split);
    EXPECT_EQ(text_of_rows(out.rows), c.expected) << c.name;
    EXPECT_EQ(out.columns, c.new_widths) << c.name;
    // A split only divides space the cell already had, so the table's frame must not move or grow.
    EXPECT_EQ(out.transform, table.transform) << c.name;
    EXPECT_EQ(table_grid_fault(out), std::nullopt) << c.name;
  }
}

TEST(TableSplit, HeightsOfNewRowsAndFaults) {
  TableElement table = table_of_text("A B");
  table.rows[0].height = 1001;
  auto split = split_table_cell(table, 0, 0, 3, 1);
  ASSERT_TRUE(std::holds_alternative<TableElement>(split));
  std::vector<int64_t> heights;
  for (const TableRow& row : std::get<TableElement>(split).rows) heights.push_back(row.height);
  // The cuts at 333.67 and 667.33 round to 334 and 667, which gives heights of 334, 333 and 334.
  EXPECT_EQ(heights, (std::vector<int64_t>{334, 333, 334}));
  EXPECT_EQ(text_of_rows(std::get<TableElement>(split).rows), "A B:r3 / _ ^ / _ ^");

  struct Case {
    std::string name;
    int64_t width, rows, columns;
    SplitFault fault;
  };
  // The size is tested before the count: a thousand million parts of width 10 are too small, and
  // only a cell wide enough for them reaches the column limit.
  const Case cases[] = {
      {"too narrow", 2, 1, 3, SplitFault::TooSmall},
      {"too many parts for the grid", 1000000, 1, 75, SplitFault::TooManyColumns},
      {"a huge part count is too small, not allocated", 10, 1, 1000000000, SplitFault::TooSmall},
      {"a huge part count on a wide cell", 2000000000, 1, 1000000000, SplitFault::TooManyColumns},
      {"too many rows", 1000000, 80, 1, SplitFault::TooManyRows},
  };
  for (const Case& c : cases) {
    TableElement t = table_of_text("A B");
    t.columns = {c.width, 1000};
    // The row is tall enough that 80 parts fail on the row count and not on their height.
    t.rows[0].height = 100000000;
    auto out = split_table_cell(t, 0, 0, c.rows, c.columns);
    ASSERT_TRUE(std::holds_alternative<SplitFault>(out)) << c.name;
    EXPECT_EQ(std::get<SplitFault>(out), c.fault) << c.name;
  }
}

TEST(TableMergeGrid, LeadingCellsAndSources) {
  // Each position maps to the leading cell of the merge that covers it, or to itself when no merge
  // does.
  TableElement table = table_of_text("A:c2:r2 <:r2 B / ^:c2 + C / D E F");
  const auto leads = leading_cells(table);
  auto at = [&](size_t i, size_t j) { return leads[i][j]; };
  EXPECT_EQ(at(0, 1), (CellPosition{0, 0}));
  EXPECT_EQ(at(1, 0), (CellPosition{0, 0}));
  EXPECT_EQ(at(1, 1), (CellPosition{0, 0}));
  EXPECT_EQ(at(1, 2), (CellPosition{1, 2}));
  EXPECT_EQ(at(2, 1), (CellPosition{2, 1}));

  // The rectangle's corners are both included: rows 0 to 2, columns 0 to 1. The merged block
  // appears once, as A, though four of its cells lie inside.
  const auto sources = merge_source_cells(table_cell_positions(table.rows), CellRect{0, 0, 2, 1}, table);
  std::vector<std::string> texts;
  for (const TableCell* cell : sources) texts.push_back(cell->text);
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "D", "E"}));
  EXPECT_EQ(table_cell_positions(slides::testing::rows_of_text("A B C / D E F")).size(), 6u);
}

}  // namespace
}  // namespace slides::model
