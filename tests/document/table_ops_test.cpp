/*
 * Checks the table requests by writing grids in a short text notation, running a request and
 * comparing the resulting table, or the refusal, with an expected string. In the notation spaces
 * part cells and slashes part rows; _ is an empty cell, :c2 and :r2 are spans, and <, ^ and + are
 * cells covered from the left, from above and from both. Cases given to run_cases and the format
 * cases get a fresh document each, so their order does not matter; lists of plain refusals share
 * one. Sizes are whole EMU, and the expected frame is the sum of the columns by the sum of the
 * rows.
 */
#include <gtest/gtest.h>

#include "edit_fixture.h"
#include "support/table_notation.h"

namespace slides::document {
namespace {

using testing::edit_document;
using testing::parse;
using testing::picture;
using testing::probe;
using testing::shape;

// slide2-40 is the table of the grid (columns 1000000 wide), slide2-41 a shape.
CoreDocument table_document(std::string_view grid, std::vector<int64_t> widths = {}) {
  model::TableElement table = slides::testing::table_of_text(grid, 1000000, "slide2-40");
  // Given widths replace the even 1000000 ones, so there must be one per column of the grid, and
  // the frame is summed anew: 1, 2, 2 gives a frame 5 wide.
  if (!widths.empty()) {
    table.columns = widths;
    table.transform.width = 0;
    for (int64_t w : widths) table.transform.width += w;
  }
  return edit_document({table, shape("slide2-41"), picture("slide2-42")});
}

// The reference points into the document's deck, so fetch it again after each request. The id must
// name a table on the first slide: the result of the search is dereferenced unchecked, and
// std::get throws on another kind of element.
const model::TableElement& table_of(const CoreDocument& document, std::string_view id = "slide2-40") {
  return std::get<model::TableElement>(*model::find_element(document.deck->slides[0].elements, id));
}

std::string joined(const std::vector<int64_t>& sizes) {
  std::string out;
  for (size_t i = 0; i < sizes.size(); ++i) out += (i ? "," : "") + std::to_string(sizes[i]);
  return out;
}

// "grid | column widths | row heights | frame width x height".
std::string table_state(const model::TableElement& table) {
  // Heights live in the rows while widths are a list of the table, so the heights are gathered
  // first. The frame is printed from the transform, not summed here, so a request that resizes the
  // grid but not the frame shows up.
  std::vector<int64_t> heights;
  for (const model::TableRow& row : table.rows) heights.push_back(row.height);
  return fill("{} | {} | {} | {}x{}", slides::testing::text_of_rows(table.rows), joined(table.columns), joined(heights),
              table.transform.width, table.transform.height);
}

struct TableCase {
  std::string grid;
  std::string op;
  std::string params;  // without slideId and elementId
  std::string expected;
};

// Runs each case on a fresh table; a success is described by the table's state.
void run_cases(const std::vector<TableCase>& cases) {
  for (const TableCase& c : cases) {
    CoreDocument document = table_document(c.grid);
    // The comma is added only when there are params, so an empty string still makes valid JSON;
    // this is how a request that names nothing is tested.
    const std::string params = R"({"slideId":"slide2","elementId":"slide2-40")" + (c.params.empty() ? "" : "," + c.params) + "}";
    const size_t steps = document.undo.size();
    std::string got = probe(document, c.op, params, "element");
    // An accepted request answers with the element as a JSON object, a refusal with a code and a
    // message, so the first character tells them apart.
    if (got.front() == '{') {
      EXPECT_EQ(document.undo.size(), steps + 1) << c.op << " " << c.params;
      got = table_state(table_of(document));
    }
    EXPECT_EQ(got, c.expected) << c.grid << " " << c.op << " " << c.params;
  }
}

TEST(TableStructure, RowsColumnsAndStyleFlags) {
  // An insert index counts gaps, so two rows take 0..2, and 2 appends. New rows are 370840 high:
  // three make 1112520. In A:r2 B / ^ C the gap at 1 lies inside A's merge, so A grows to r3 and
  // only the other column gets an empty cell. The index 18446744073709551615 is the largest
  // unsigned 64-bit value and must be refused in its own digits, not wrapped to -1. A whole number
  // written as 2.0 passes; 2.5 and a text do not.
  run_cases({
      {"A B / C D", "table_row_insert", R"("index":2.0)",
       "A B / C D / _ _ | 1000000,1000000 | 370840,370840,370840 | 2000000x1112520"},
      {"A B / C D", "table_row_insert", R"("index":0)", "_ _ / A B / C D | 1000000,1000000 | 370840,370840,370840 | 2000000x1112520"},
      // Inside a vertical merge the new row continues it.
      {"A:r2 B / ^ C", "table_row_insert", R"("index":1)",
       "A:r3 B / ^ _ / ^ C | 1000000,1000000 | 370840,370840,370840 | 2000000x1112520"},
      {"A:c2:r2 <:r2 / ^:c2 +", "table_row_insert", R"("index":1)",
       "A:c2:r3 <:r3 / ^:c2 + / ^:c2 + | 1000000,1000000 | 370840,370840,370840 | 2000000x1112520"},
      {"A B / C D", "table_row_insert", R"("index":2.5)", "invalid-params: index must be a whole number"},
      {"A B / C D", "table_row_insert", R"("index":"1")", "invalid-params: index must be a whole number"},
      {"A B / C D", "table_row_insert", R"("index":3)", "index-out-of-range: index 3 outside 0..2"},
      {"A B / C D", "table_row_insert", R"("index":-1)", "index-out-of-range: index -1 outside 0..2"},
      {"A B / C D", "table_row_insert", R"("index":18446744073709551615)",
       "index-out-of-range: index 18446744073709551615 outside 0..2"},
      {"A B / C D", "table_column_insert", R"("index":1)", "A _ B / C _ D | 1000000,1000000,1000000 | 370840,370840 | 3000000x741680"},
      // Inside a horizontal merge the new column widens it.
      {"A:c2 < / B C", "table_column_insert", R"("index":1)", "A:c3 < < / B _ C | 1000000,1000000,1000000 | 370840,370840 | 3000000x741680"},
      {"A:c2:r2 <:r2 / ^:c2 +", "table_column_insert", R"("index":1)",
       "A:c3:r2 <:r2 <:r2 / ^:c3 + + | 1000000,1000000,1000000 | 370840,370840 | 3000000x741680"},
      {"A B", "table_column_insert", R"("index":3)", "index-out-of-range: index 3 outside 0..2"},
      {"A B", "table_column_insert", R"("index":0.5)", "invalid-params: index must be a whole number"},
      {"A B", "table_style_options", R"("bandRow":true,"lastCol":true)", "A B | 1000000,1000000 | 370840 | 2000000x370840"},
      {"A B", "table_style_options", R"("firstRow":true,"lastRow":"yes")", "invalid-params: lastRow must be true or false"},
      {"A B", "table_style_options", R"("firstRow":null)", "invalid-params: firstRow must be true or false"},
      {"A B", "table_style_options", "",
       "invalid-params: name at least one of firstRow, lastRow, bandRow, firstCol, lastCol, bandCol"},
  });
}

TEST(TableStructure, LimitsAndKindsOfElements) {
  std::string row75;
  for (int i = 0; i < 75; ++i) row75 += i ? " / A" : "A";
  std::string wide75;
  for (int i = 0; i < 75; ++i) wide75 += i ? " A" : "A";
  // The index is checked before the limit: on 75 rows index 75 is a valid gap and meets the limit,
  // while 76 is refused as out of range.
  run_cases({
      {row75, "table_row_insert", R"("index":75)", "invalid-params: a table holds at most 75 rows"},
      {row75, "table_row_insert", R"("index":76)", "index-out-of-range: index 76 outside 0..75"},
      {wide75, "table_column_insert", R"("index":0)", "invalid-params: a table holds at most 75 columns"},
  });
  CoreDocument document = table_document("A B");
  struct Refusal {
    std::string op, params, expected;
  };
  // The kind of element is checked before the remaining params: table_cell_size on the picture
  // names no sizes, yet the answer is about the grid, and table_cells_merge on the shape lacks its
  // corners. A missing slide is reported ahead of a missing elementId.
  const Refusal refusals[] = {
      {"table_row_insert", R"({"slideId":"slide9"})", "slide-not-found: no slide slide9"},
      {"table_row_insert", R"({"slideId":"slide2"})", "element-not-found: no element undefined"},
      {"table_row_insert", R"({"slideId":"slide2","elementId":"slide2-41","index":0})", "invalid-params: shape has no rows"},
      {"table_column_insert", R"({"slideId":"slide2","elementId":"slide2-42","index":0})",
       "invalid-params: picture has no columns"},
      {"table_style_options", R"({"slideId":"slide2","elementId":"slide2-41"})",
       "invalid-params: shape has no table style parts"},
      {"table_cell_size", R"({"slideId":"slide2","elementId":"slide2-42"})", "invalid-params: picture has no grid"},
      {"table_distribute", R"({"slideId":"slide2","elementId":"slide2-41","axis":"rows"})", "invalid-params: shape has no grid"},
      {"table_cells_merge", R"({"slideId":"slide2","elementId":"slide2-41"})", "invalid-params: shape has no cells"},
      {"table_cell_split", R"({"slideId":"slide2","elementId":"slide2-42"})", "invalid-params: picture has no cells"},
      {"table_cell_format", R"({"slideId":"slide2","elementId":"slide2-42","fill":null})", "invalid-params: picture has no cells"},
      {"table_text_format", R"({"slideId":"slide2","elementId":"slide2-41","align":"left"})", "invalid-params: shape has no cells"},
  };
  for (const Refusal& r : refusals) EXPECT_EQ(probe(document, r.op, r.params), r.expected) << r.op;
}

TEST(TableStructure, RaggedTablesAreRefusedByEveryOperation) {
  // Each of these requests fits a sound, unmerged grid of two rows by three columns, so the only
  // reason left to refuse it is the shape of the grid.
  const char* ops[][2] = {
      {"table_row_insert", R"("index":1)"},
      {"table_column_insert", R"("index":1)"},
      {"table_style_options", R"("bandRow":true)"},
      {"table_cell_size", R"("columnWidths":[{"index":0,"size":300000}])"},
      {"table_distribute", R"("axis":"rows")"},
      {"table_cells_merge", R"("from":{"row":0,"column":0},"to":{"row":1,"column":0})"},
      {"table_cell_split", R"("cell":{"row":0,"column":0},"rows":1,"columns":2)"},
      {"table_cell_format", R"("fill":"#FFFFFF")"},
      {"table_text_format", R"("align":"center")"},
  };
  for (const auto& [op, params] : ops) {
    // The first grid is short of a cell: row 1 holds 2 against 3 columns. In the second both rows
    // hold 3 cells, but the span of 4 at 0:0 runs one column past the grid, so counting cells
    // alone would miss it.
    run_cases({
        {"A B C / D E", op, params,
         "invalid-element: table slide2-40 is not a rectangular grid: row 1 holds 2 cells, the grid has 3 columns"},
        {"A:c4 < < / D E F", op, params,
         "invalid-element: table slide2-40 is not a rectangular grid: the merge at cell 0:0 reaches past the grid"},
    });
  }
}

TEST(TableStructure, SizesAndDistribution) {
  // Column 0 asks for 100 and gets the least width, 208280. Column 1 is named twice and the last
  // size, 400000, counts, so the frame is 608280 wide. A row height of 116840 is stored as 0 while
  // 116841 is kept, and a 0 adds nothing to the frame height. An index must be written as an
  // integer, so 1.0 is refused here although table_row_insert takes 2.0. A valid row size does not
  // save a request whose column is out of range.
  run_cases({
      {"A B / C D", "table_cell_size",
       R"("columnWidths":[{"index":0,"size":100},{"index":1,"size":5},{"index":1,"size":400000}],"rowHeights":[{"index":1,"size":116840}])",
       "A B / C D | 208280,400000 | 370840,0 | 608280x370840"},
      {"A B / C D", "table_cell_size", R"("rowHeights":[{"index":0,"size":116841}])",
       "A B / C D | 1000000,1000000 | 116841,370840 | 2000000x487681"},
      // The same size again still makes a step.
      {"A B / C D", "table_cell_size", R"("columnWidths":[{"index":0,"size":1000000}])",
       "A B / C D | 1000000,1000000 | 370840,370840 | 2000000x741680"},
      {"A B / C D", "table_cell_size", "", "invalid-params: name at least one of rowHeights, columnWidths"},
      {"A B / C D", "table_cell_size", R"("rowHeights":[],"columnWidths":[{"index":0,"size":5}])",
       "invalid-params: rowHeights and columnWidths must be non-empty lists of { index, size }, size \u2014 a whole number "
       "of EMU from 0"},
      {"A B / C D", "table_cell_size", R"("columnWidths":[{"index":1.0,"size":5}])",
       "invalid-params: rowHeights and columnWidths must be non-empty lists of { index, size }, size \u2014 a whole number "
       "of EMU from 0"},
      {"A B / C D", "table_cell_size", R"("columnWidths":[{"index":0,"size":12.5}])",
       "invalid-params: rowHeights and columnWidths must be non-empty lists of { index, size }, size \u2014 a whole number "
       "of EMU from 0"},
      {"A B / C D", "table_cell_size", R"("rowHeights":[{"index":-1,"size":5}])", "index-out-of-range: no row -1"},
      {"A B / C D", "table_cell_size", R"("rowHeights":[{"index":1,"size":5}],"columnWidths":[{"index":2,"size":5}])",
       "index-out-of-range: no column 2"},
      {"A B / C D", "table_distribute", R"("axis":"columns")", "A B / C D | 1000000,1000000 | 370840,370840 | 2000000x741680"},
      {"A B / C D", "table_distribute", R"("axis":"Rows")", "invalid-params: axis must be one of rows, columns"},
      {"A B / C D", "table_distribute", "", "invalid-params: axis must be one of rows, columns"},
  });
  // An even share of 1 + 2 + 2 = 5 would fall under the least width, so each column is raised to
  // 208280 and the frame grows to 3 * 208280 = 624840.
  CoreDocument document = table_document("A B C", {1, 2, 2});
  probe(document, "table_distribute", R"({"slideId":"slide2","elementId":"slide2-40","axis":"columns"})");
  EXPECT_EQ(table_state(table_of(document)), "A B C | 208280,208280,208280 | 370840 | 624840x370840");
}

TEST(TableStructure, InsertANewTable) {
  CoreDocument document = edit_document();
  // A columns value of 3.0 is taken as 3. The frame follows from the grid: 3 * 2709333 = 8127999
  // wide and 2 * 370840 = 741680 high.
  EXPECT_EQ(probe(document, "table_insert", R"({"slideId":"slide2","rows":2,"columns":3.0})", "element"),
            R"({"bandRow":true,"columns":[2709333,2709333,2709333],"firstRow":true,"groupId":null,"id":"slide2-4","kind":"table",)"
            R"("rows":[{"cells":[{"text":""},{"text":""},{"text":""}],"height":370840},{"cells":[{"text":""},{"text":""},{"text":""}],"height":370840}],)"
            R"("style":"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}","transform":{"height":741680,"rotation":0.0,"width":8127999,"x":2032000,"y":3058160}})");
  const model::TableElement& table = std::get<model::TableElement>(document.deck->slides[0].elements.back());
  EXPECT_EQ(table_state(table), "_ _ _ / _ _ _ | 2709333,2709333,2709333 | 370840,370840 | 8127999x741680");
  EXPECT_EQ(table.transform.x, 2032000);
  EXPECT_EQ(table.transform.y, 3058160);
  struct Refusal {
    std::string params, expected;
  };
  const Refusal refusals[] = {
      {R"({"rows":1,"columns":1})", "slide-not-found: no slide undefined"},
      {R"({"slideId":"slide2","rows":76,"columns":1})", "invalid-params: rows and columns must be whole numbers from 1 to 75"},
      {R"({"slideId":"slide2","rows":1,"columns":0})", "invalid-params: rows and columns must be whole numbers from 1 to 75"},
      {R"({"slideId":"slide2","rows":2.5,"columns":1})", "invalid-params: rows and columns must be whole numbers from 1 to 75"},
      {R"({"slideId":"slide2","rows":"2","columns":1})", "invalid-params: rows and columns must be whole numbers from 1 to 75"},
  };
  for (const Refusal& r : refusals) EXPECT_EQ(probe(document, "table_insert", r.params), r.expected) << r.params;
  // 75 by 75 is the largest grid allowed; the refusal of 76 rows above stops just past it.
  probe(document, "table_insert", R"({"slideId":"slide2","rows":75,"columns":75})");
  const auto& largest = std::get<model::TableElement>(document.deck->slides[0].elements.back());
  EXPECT_EQ(largest.rows.size(), 75u);
  EXPECT_EQ(largest.columns.size(), 75u);
}

// A save gives the package the definition of each built-in style its tables
// name and it does not define; the session shows them as a read of that save
// does, without holding them in the deck.
TEST(TableStructure, TheBuiltinStyleANewTableNamesIsShownAsASaveDefinesIt) {
  // Reads the styles as deck_snapshot answers them and prints id, name and the fill of part band1H
  // for each, with - where there is no such fill. The pointers refer into answer, which has to
  // outlive the loop. An answer without tableStyles gives an empty string, the same as an empty
  // list would.
  const auto shown_styles = [](CoreDocument& document) {
    const json::Value answer(apply_request(document, "deck_snapshot", parse("{}")).value());
    const json::Value* styles = answer.get("deck")->get("tableStyles");
    std::string out;
    if (styles == nullptr) return out;
    for (const json::Value& style : styles->as_array()) {
      const json::Value* parts = style.get("parts");
      const json::Value* band = parts != nullptr ? parts->get("band1H") : nullptr;
      out += fill("{}|{}|{};", style.get("id")->as_string(), style.get("name")->as_string(),
                  band != nullptr && band->get("fill") ? json::to_compact(*band->get("fill")) : "-");
    }
    return out;
  };
  CoreDocument document = edit_document();
  EXPECT_EQ(shown_styles(document), "");
  ASSERT_TRUE(apply_request(document, "table_insert", parse(R"({"slideId":"slide2","rows":2,"columns":2})")).ok());
  // The band colour is accent 1 lightened under the deck's theme.
  EXPECT_EQ(shown_styles(document),
            "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}|Medium Style 2 - Accent 1|{\"color\":\"#CFD5EA\"};");
  // Showing the style must not add it to the deck: the snapshot just read had one entry and the
  // stored list still has none.
  EXPECT_TRUE(document.deck->tableStyles.empty());
  const json::Value undone = json::Value(apply_request(document, "history_undo", parse("{}")).value());
  // With the table undone nothing names the style, so the deck in the undo answer has no
  // tableStyles member at all, rather than an empty list.
  EXPECT_EQ(undone.get("deck")->get("tableStyles"), nullptr);

  // A style the deck defines is shown as it defines it, once.
  model::TableStyle own;
  // The same id as the built-in style, but no parts. The - expected below shows that the deck's
  // own definition wins, since the built-in one would bring a band colour.
  own.id = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";
  own.name = "Medium Style 2 - Accent 1";
  document.deck->tableStyles.push_back(own);
  ASSERT_TRUE(apply_request(document, "table_insert", parse(R"({"slideId":"slide2","rows":2,"columns":2})")).ok());
  EXPECT_EQ(shown_styles(document), "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}|Medium Style 2 - Accent 1|-;");
}

// A split shares out the cell's own size and leaves the frame alone: 1000000 in two columns is
// 500000 each, 370840 in two rows is 185420 each, and B beside it becomes r2 to span the added
// row. The limit counts the grid after the split: two columns with one cut into 75 would be 76.
// Cutting 1000000 EMU into 2000000 parts is refused as too small, ahead of the limit of 75.
TEST(TableMergeSplit, MergeJoinsTextAndSplitGivesTheGridBack) {
  // The corners need not come in order: from 1:1 to 0:0 merges the whole 2 by 2 grid. Texts join
  // row by row into the leading cell. A merge that reaches out of the rectangle is refused, and
  // the cell named is one it covers: outside the rectangle for B:c2 at 0:2, inside it for B:r2 at
  // 1:1.
  run_cases({
      {"A B / C D", "table_cells_merge", R"("from":{"row":1,"column":1},"to":{"row":0,"column":0})",
       "A\nB\nC\nD:c2:r2 <:r2 / ^:c2 + | 1000000,1000000 | 370840,370840 | 2000000x741680"},
      {"A B C / D E F", "table_cells_merge", R"("from":{"row":0,"column":1},"to":{"row":0,"column":2})",
       "A B\nC:c2 < / D E F | 1000000,1000000,1000000 | 370840,370840 | 3000000x741680"},
      {"A B", "table_cells_merge", R"("from":{"row":0,"column":1},"to":{"row":0,"column":1})",
       "invalid-params: merge needs a rectangle of at least two cells"},
      {"A:c2 < C", "table_cells_merge", R"("from":{"row":0,"column":1},"to":{"row":0,"column":2})",
       "invalid-params: cell 0:1 is covered by a merge, name the leading cell"},
      {"A B:c2 < / D E F", "table_cells_merge", R"("from":{"row":0,"column":0},"to":{"row":1,"column":1})",
       "invalid-params: a merge crosses the rectangle at cell 0:2"},
      {"A B:r2 / C ^ / E F", "table_cells_merge", R"("from":{"row":1,"column":0},"to":{"row":2,"column":1})",
       "invalid-params: a merge crosses the rectangle at cell 1:1"},
      {"A B", "table_cells_merge", R"("from":{"row":0,"column":1.0},"to":{"row":0,"column":0})",
       "invalid-params: from and to must be { row, column } whole numbers"},
      {"A B", "table_cells_merge", R"("from":{"row":0,"column":0},"to":{"row":-1,"column":0})",
       "index-out-of-range: no cell -1:0"},
      {"A B", "table_cell_split", R"("cell":{"row":0,"column":1},"rows":1,"columns":2)",
       "A B _ | 1000000,500000,500000 | 370840 | 2000000x370840"},
      {"A B / C D", "table_cell_split", R"("cell":{"row":0,"column":0},"rows":2,"columns":1)",
       "A B:r2 / _ ^ / C D | 1000000,1000000 | 185420,185420,370840 | 2000000x741680"},
      {"A:c2 < / B C", "table_cell_split", R"("cell":{"row":0,"column":1},"rows":1,"columns":2)",
       "invalid-params: cell 0:1 is covered by a merge, name the leading cell"},
      {"A B", "table_cell_split", R"("cell":{"row":0,"column":0},"rows":1,"columns":1)",
       "invalid-params: split needs at least two parts"},
      {"A B", "table_cell_split", R"("cell":{"row":0,"column":0},"rows":0,"columns":2)",
       "invalid-params: rows and columns must be whole numbers from 1"},
      {"A B", "table_cell_split", R"("cell":{"row":0,"column":0},"rows":2.0,"columns":2)",
       "invalid-params: rows and columns must be whole numbers from 1"},
      {"A B", "table_cell_split", R"("cell":{"row":0},"rows":1,"columns":2)",
       "invalid-params: cell must be { row, column } whole numbers"},
      {"A B", "table_cell_split", R"("cell":{"row":0,"column":2},"rows":1,"columns":2)", "index-out-of-range: no cell 0:2"},
      {"A B", "table_cell_split", R"("cell":{"row":0,"column":0},"rows":1,"columns":75)",
       "invalid-params: the grid would hold more than 75 columns"},
      {"A B", "table_cell_split", R"("cell":{"row":0,"column":0},"rows":80,"columns":1)",
       "invalid-params: the grid would hold more than 75 rows"},
      {"A B", "table_cell_split", R"("cell":{"row":0,"column":0},"rows":1,"columns":2000000)",
       "invalid-params: cell 0:0 is too small to split into 2000000 by 1"},
  });
  // A merge keeps the texts of its cells, one paragraph each, and their runs.
  model::TableElement table = slides::testing::table_of_text("A _ / B C", 1000000, "slide2-40");
  table.rows[0].cells[0].runs = {model::TextRun{}};
  table.rows[0].cells[0].runs[0].text = "A";
  table.rows[0].cells[0].runs[0].bold = true;
  CoreDocument document = edit_document({table});
  const std::string ids = R"("slideId":"slide2","elementId":"slide2-40")";
  probe(document, "table_cells_merge", "{" + ids + R"(,"from":{"row":0,"column":0},"to":{"row":1,"column":1}})");
  const model::TableCell& merged = table_of(document).rows[0].cells[0];
  // The empty cell adds no paragraph, so three texts are joined by two line breaks, not three.
  EXPECT_EQ(merged.text, "A\nB\nC");
  // The count has to be right before runs is indexed. The texts without runs of their own are
  // gathered in one second run that starts with the line break, and it must not pick up the bold
  // of A.
  ASSERT_EQ(merged.runs.size(), 2u);
  EXPECT_EQ(merged.runs[0].text, "A");
  EXPECT_EQ(merged.runs[1].text, "\nB\nC");
  EXPECT_FALSE(merged.runs[1].bold.has_value());
  // Splitting the merged cell back into 2 x 2 gives the grid it had.
  probe(document, "table_cell_split", "{" + ids + R"(,"cell":{"row":0,"column":0},"rows":2,"columns":2})");
  // All of the text stays in the leading cell; B and C do not return to their old cells. No column
  // or row is halved, since the merged cell already spans two of each.
  EXPECT_EQ(table_state(table_of(document)), "A\nB\nC _ / _ _ | 1000000,1000000 | 370840,370840 | 2000000x741680");
}

TEST(TableFormats, CellFormat) {
  const std::string border = R"({"color":null,"width":12700,"dash":"solid"})";
  struct FormatCase {
    std::string params, expected;
  };
  // A cell named twice gets the format once, and without cells the format reaches the whole grid.
  // An empty borders object counts as naming borders, so it is accepted and changes nothing. #abc
  // is kept as written, not widened to six digits, while four digits are refused. A width of
  // 20116800 is the upper bound and passes; 12700.0 and the extra key x are refused with the same
  // message as an unknown side.
  const FormatCase cases[] = {
      {R"("anchor":"middle","fill":"#abc","cells":[{"row":0,"column":1},{"row":0,"column":1}])",
       "0:1 anchor=middle fill=#abc"},
      {R"("fill":null)", "0:0 fill=none 0:1 fill=none 1:0 fill=none 1:1 fill=none"},
      {R"("borders":{"left":)" + border + R"(,"diagonalUp":{"color":"accent1","width":20116800,"dash":"sysDashDotDot"}})",
       "0:0 left=-/12700/solid up=accent1/20116800/sysDashDotDot 0:1 left=-/12700/solid up=accent1/20116800/sysDashDotDot "
       "1:0 left=-/12700/solid up=accent1/20116800/sysDashDotDot 1:1 left=-/12700/solid up=accent1/20116800/sysDashDotDot"},
      {R"("borders":{})", ""},
      {R"("cells":[{"row":0,"column":0}])", "invalid-params: name at least one of anchor, fill, borders"},
      {R"("anchor":null)", "invalid-params: anchor must be one of top, middle, bottom"},
      {R"("fill":"bg1")", "invalid-params: fill must be a #RRGGBB colour, a theme colour slot or null"},
      {R"("fill":"#abcd")", "invalid-params: fill must be a #RRGGBB colour, a theme colour slot or null"},
      {R"("borders":{"inside":)" + border + "}",
       "invalid-params: borders must name sides (left, right, top, bottom, diagonalDown, diagonalUp) with a color, a width in "
       "EMU from 1 to 20116800 and a dash (solid, dot, dash, lgDash, dashDot, lgDashDot, lgDashDotDot, sysDash, sysDot, "
       "sysDashDot, sysDashDotDot)"},
      {R"("borders":{"left":{"color":null,"width":12700.0,"dash":"solid"}})",
       "invalid-params: borders must name sides (left, right, top, bottom, diagonalDown, diagonalUp) with a color, a width in "
       "EMU from 1 to 20116800 and a dash (solid, dot, dash, lgDash, dashDot, lgDashDot, lgDashDotDot, sysDash, sysDot, "
       "sysDashDot, sysDashDotDot)"},
      {R"("borders":{"left":{"color":null,"width":1,"dash":"solid","x":1}})",
       "invalid-params: borders must name sides (left, right, top, bottom, diagonalDown, diagonalUp) with a color, a width in "
       "EMU from 1 to 20116800 and a dash (solid, dot, dash, lgDash, dashDot, lgDashDot, lgDashDotDot, sysDash, sysDot, "
       "sysDashDot, sysDashDotDot)"},
      {R"("fill":null,"cells":[])", "invalid-params: cells must be a non-empty list of { row, column }"},
      {R"("fill":null,"cells":[{"row":0,"column":1.0}])", "invalid-params: cells must be a non-empty list of { row, column }"},
      {R"("fill":null,"cells":[{"row":2,"column":0}])", "index-out-of-range: no cell 2:0"},
  };
  for (const FormatCase& c : cases) {
    // 0:1 is covered by the merge at 0:0, yet cell formats reach it too, unlike the text formats
    // tested further down.
    CoreDocument document = table_document("A:c2 < / B C");
    std::string got = probe(document, "table_cell_format",
                            R"({"slideId":"slide2","elementId":"slide2-40",)" + c.params + "}", "element");
    if (got.front() == '{') {
      // Every cell that differs from a plain cell, covered ones included.
      got.clear();
      const model::TableElement& table = table_of(document);
      for (size_t i = 0; i < 2; ++i) {
        for (size_t j = 0; j < 2; ++j) {
          const model::TableCell& cell = table.rows[i].cells[j];
          std::string facts;
          if (cell.anchor) facts += fill(" anchor={}", cell.anchor == model::TextAnchor::Middle ? "middle" : "other");
          // The fill is nested: the outer optional says whether the cell states a fill, and the
          // inner one is empty when it states that there is none.
          if (cell.fill) facts += fill(" fill={}", cell.fill->value_or("none"));
          auto line = [](const std::optional<model::ShapeLine>& l) {
            return fill("{}/{}/{}", l->color.value_or("-"), l->width, l->dash);
          };
          if (cell.borders.left) facts += " left=" + line(cell.borders.left);
          if (cell.borders.diagonalUp) facts += " up=" + line(cell.borders.diagonalUp);
          // Cells without a fact leave no trace, so a request that changes nothing ends in an
          // empty string.
          if (!facts.empty()) got += fill("{}{}:{}{}", got.empty() ? "" : " ", i, j, facts);
        }
      }
    }
    EXPECT_EQ(got, c.expected) << c.params;
  }
}

TEST(TableFormats, TextFormatTouchesLeadingCellsOnly) {
  struct FormatCase {
    std::string params, expected;
  };
  // The text of 0:0 is a, a line break and b, so its length is 3: range 0..0 is empty yet touches
  // the first paragraph, and 2..3 touches the second. The insets 91440 and 45720 and the vertical
  // horz are defaults and are stored as nothing, which clears the 9s and the Vert set on 1:1
  // beforehand. Naming the covered cell 0:1 is accepted but leaves it unchanged. A range needs one
  // cell, since its positions belong to a single text.
  const FormatCase cases[] = {
      // Without cells every leading cell; the covered one is left alone.
      {R"("align":"center","vertical":"vert270")", "0:0 center,center vert270 | 1:0 center vert270 | 1:1 center vert270"},
      {R"("align":"right","range":{"start":0,"end":0},"cells":[{"row":0,"column":0}])", "0:0 right,left"},
      {R"("align":"right","range":{"start":2,"end":3},"cells":[{"row":0,"column":0}])", "0:0 left,right"},
      {R"("insets":{"left":91440,"top":45720,"right":91440,"bottom":45720},"vertical":"horz","cells":[{"row":1,"column":1}])",
       "1:1 plain"},
      {R"("insets":{"left":1,"top":2,"right":3,"bottom":4},"cells":[{"row":1,"column":1},{"row":0,"column":1}])",
       "1:1 insets"},
      {R"("cells":[{"row":0,"column":0}])", "invalid-params: name at least one of align, insets, vertical"},
      {R"("align":"middle")", "invalid-params: align must be one of left, center, right, justify"},
      {R"("insets":{"left":1,"top":2,"right":3})", "invalid-params: insets must carry left, top, right and bottom in whole EMU"},
      {R"("insets":null)", "invalid-params: insets must carry left, top, right and bottom in whole EMU"},
      {R"("vertical":"sideways")",
       "invalid-params: vertical must be one of horz, vert, vert270, wordArtVert, eaVert, mongolianVert, wordArtVertRtl"},
      {R"("align":"left","range":{"start":0,"end":0})", "invalid-params: range needs exactly one cell"},
      {R"("align":"left","range":{"start":2,"end":1},"cells":[{"row":0,"column":0}])",
       "invalid-params: range is two whole positions, start not after end"},
      {R"("align":"left","range":{"start":0,"end":9},"cells":[{"row":0,"column":0}])",
       "index-out-of-range: range end 9 is past the text length 3"},
  };
  for (const FormatCase& c : cases) {
    // The table stays in this variable as the state before the request, against which the cells of
    // the document are compared afterwards.
    model::TableElement table = slides::testing::table_of_text("A:c2 < / B C", 1000000, "slide2-40");
    table.rows[0].cells[0].text = "a\nb";
    table.rows[1].cells[1].insets = model::TextInsets{9, 9, 9, 9};
    table.rows[1].cells[1].vertical = model::TextVertical::Vert;
    CoreDocument document = edit_document({table});
    std::string got = probe(document, "table_text_format",
                            R"({"slideId":"slide2","elementId":"slide2-40",)" + c.params + "}", "element");
    if (got.front() == '{') {
      got.clear();
      const model::TableElement& now = table_of(document);
      for (size_t i = 0; i < 2; ++i) {
        for (size_t j = 0; j < 2; ++j) {
          const model::TableCell& cell = now.rows[i].cells[j];
          const model::TableCell& was = table.rows[i].cells[j];
          // Only changed cells are reported, so a covered cell touched by mistake would show up as
          // an extra entry.
          if (cell == was) continue;
          std::string facts;
          for (size_t p = 0; p < cell.paragraphs.size(); ++p) {
            // A paragraph that states no alignment is shown as left, so left in the expected text
            // does not tell a stated left from none.
            const auto align = cell.paragraphs[p].align.value_or(model::ParagraphAlign::Left);
            facts += std::string(p ? "," : " ") + (align == model::ParagraphAlign::Center ? "center"
                                                   : align == model::ParagraphAlign::Right ? "right"
                                                                                           : "left");
          }
          if (cell.vertical == model::TextVertical::Vert270) facts += " vert270";
          if (cell.insets && cell.insets != was.insets) facts += " insets";
          if ((was.insets || was.vertical) && !cell.insets && !cell.vertical) facts += " plain";
          got += fill("{}{}:{}{}", got.empty() ? "" : " | ", i, j, facts);
        }
      }
    }
    EXPECT_EQ(got, c.expected) << c.params;
  }
}

}  // namespace
}  // namespace slides::document
