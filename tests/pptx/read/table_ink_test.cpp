// Tables, table-style notes and the InkML reader.
#include <gtest/gtest.h>

#include <algorithm>

#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "fixture.h"
#include "opc/relationships.h"
#include "pptx/read/inkml.h"
#include "pptx/read/shape_tree_parts.h"
#include "pptx/read/table_reader.h"
#include "pptx/read/table_style_notes.h"
#include "shape_markup.h"

namespace slides::pptx {
namespace {

using testing::markup;

// Feeds small pieces of slide markup to the table reader, the table-style note lookup and the ink
// readers, then compares the model elements and the notes they leave. Markup goes from the string
// builders through the read helper, or straight into the reader, and comes out as optional tables,
// elements and lists of skipped or approximated kinds. This fixture holds the theme, colour map,
// context and notes for one load; the notes also carry the allowances that reads on the same
// fixture draw down, so a case that needs a full allowance or an empty note list starts a new
// fixture.
struct TableContext {
  drawingml::ParsedTheme theme;
  drawingml::ColorMap map = drawingml::default_color_map();
  ReadContext context;
  LoadNotes notes;
  TableContext() {
    theme = drawingml::parse_theme(testing::theme_xml()).value();
    context.owner_id = "slide1";
    // The context keeps pointers to this object's own theme and map. A copied fixture would still
    // point into the one it was copied from, so it is built in place and used there.
    context.theme = &theme;
    context.color_map = &map;
  }
  // Gives the kinds in the order they were noted and drops owner and label, so comparing with a
  // list checks order and repeats as well.
  std::vector<std::string> approximated() const {
    std::vector<std::string> kinds;
    for (const LoadNote& n : notes.approximated) kinds.push_back(n.kind);
    return kinds;
  }
};

// The defaults matter to the expected values: shape id 4 becomes "slide1-4", the name "Table 3" is
// the label in notes, and the columns add up to 600 while the extent is 9000000 wide, which shows
// whether a size came from the grid or the frame.
std::string frame(const std::string& rows, const std::string& grid = R"(<a:gridCol w="100"/><a:gridCol w="200"/><a:gridCol w="300"/>)",
                  const std::string& xfrm = R"(<p:xfrm><a:off x="10" y="20"/><a:ext cx="9000000" cy="2000000"/></p:xfrm>)",
                  const std::string& tbl_pr = "") {
  return R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name="Table 3"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr>)" +
         xfrm + R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl>)" +
         tbl_pr + "<a:tblGrid>" + grid + "</a:tblGrid>" + rows + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

// The tc_pr text continues an element that is still open: it states any attributes first and must
// then close the start tag itself with a greater-than sign before its children. A text without
// attributes therefore begins with that sign. When it is empty the cell has no properties element.
std::string cell(const std::string& attrs = "", const std::string& tc_pr = "", const std::string& text = "x") {
  return "<a:tc" + attrs + R"(><a:txBody><a:bodyPr/><a:p><a:r><a:t>)" + text + "</a:t></a:r></a:p></a:txBody>" +
         (tc_pr.empty() ? "" : "<a:tcPr" + tc_pr + "</a:tcPr>") + "</a:tc>";
}

// An empty result means the reader added no element, which is how a dropped table shows; its
// reason is then in t.notes. Notes and allowance persist in t, so a second read on the same
// context continues from the first.
std::optional<model::TableElement> read(TableContext& t, const std::string& markup_text,
                                        const std::optional<opc::Xfrm>& parent = std::nullopt) {
  auto m = markup(markup_text);
  std::vector<model::Element> out;
  read_table(t.context, m.node(), parent, std::nullopt, out, t.notes);
  if (out.empty()) return std::nullopt;
  return std::get<model::TableElement>(out.front());
}

TEST(Table, GridPaddingSizesAndTransform) {
  TableContext t;
  // The rows hold three, two and four cells under a grid of three. Padding brings the second up to
  // three, and the fourth cell of the last row is left out, so the grid settles the count in both
  // directions.
  auto table = read(t, frame(R"(<a:tr h="400">)" + cell() + cell() + cell() + R"(</a:tr><a:tr h="600">)" + cell() +
                             cell() + "</a:tr>" + R"(<a:tr h="-3">)" + cell() + cell() + cell() + cell() + "</a:tr>"));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->id, "slide1-4");
  ASSERT_EQ(table->rows.size(), 3u);
  for (const model::TableRow& row : table->rows) EXPECT_EQ(row.cells.size(), 3u);
  // The padded cell equals a default one, with no text or formatting taken from its neighbours.
  EXPECT_EQ(table->rows[1].cells[2], model::TableCell{});
  EXPECT_EQ(table->rows[0].cells[0].text, "x");
  // The stated height of -3 is raised to 1. The table's height counts the raised value: 400 + 600
  // + 1 = 1001.
  EXPECT_EQ(table->rows[2].height, 1);
  // Outside a group the grid decides the size, not the frame's extent.
  EXPECT_EQ(table->transform, (model::Transform{10, 20, 600, 1001, 0.0}));
  EXPECT_EQ(table->columns, (std::vector<int64_t>{100, 200, 300}));

  // Inside a group the mapped extent stays and the grid is rescaled to it.
  opc::Xfrm group{0, 0, 1200, 2002, opc::XfrmChildBox{0, 0, 600, 1001}};
  // The group draws its 600 by 1001 child box at 1200 by 2002, a scale of two both ways. The frame
  // fills that box, so its mapped extent is the whole group, and the 100, 200 and 300 columns
  // become 200, 400 and 600.
  TableContext t2;
  auto grouped = read(t2, frame(R"(<a:tr h="400">)" + cell() + R"(</a:tr><a:tr h="601">)" + cell() + "</a:tr>",
                                R"(<a:gridCol w="100"/><a:gridCol w="200"/><a:gridCol w="300"/>)",
                                R"(<p:xfrm><a:off x="0" y="0"/><a:ext cx="600" cy="1001"/></p:xfrm>)"),
                      group);
  ASSERT_TRUE(grouped);
  EXPECT_EQ(grouped->transform.width, 1200);
  EXPECT_EQ(grouped->columns, (std::vector<int64_t>{200, 400, 600}));
  // The rows start at 400 + 601 = 1001 and are shared out over 2002. The sum is what has to hold,
  // as a rounding loss in one row must be made up by another for the table to fill its extent.
  EXPECT_EQ(grouped->rows[0].height + grouped->rows[1].height, 2002);
}

// A size before the last gets round(size × total ÷ sum), and the last gets what the others left;
// both are raised to 1 if they fall below it. That minimum can push the result past the total:
// three ones over 2 give 1, 1 and a remainder of 0 raised to 1, which adds up to 3.
TEST(Table, DistributedSizesRoundEachShareOfTheWholeTotal) {
  struct Case {
    std::vector<int64_t> sizes;
    int64_t total;
    std::vector<int64_t> expected;
  };
  // In the last case the sizes add up to 2^63, one more than a signed 64-bit integer can hold. The
  // first share is 2^62 less a half, rounded up to 2^62, and the last takes the remaining 2^62 -
  // 1. A sum or product kept in 64 bits, or in a double, would lose this.
  const Case cases[] = {
      // round(3048000 × 6096001 ÷ 6096000) = round(3048000.5): the first takes the half.
      {{3048000, 3048000}, 6096001, {3048001, 3048000}},
      {{100, 200, 300}, 1200, {200, 400, 600}},
      {{1, 1, 1}, 2, {1, 1, 1}},  // every size at least 1, the last one too
      {{0, 0}, 10, {1, 9}},       // nothing to share out: the last takes the rest
      {{5}, 7, {7}},
      // Products beyond 64 bits stay exact.
      {{4611686018427387904, 4611686018427387904}, 9223372036854775807, {4611686018427387904, 4611686018427387903}},
  };
  for (const Case& c : cases) EXPECT_EQ(distribute_sizes(c.sizes, c.total), c.expected) << c.total;
}

TEST(Table, DroppedTablesAndTheirNotes) {
  struct Case {
    std::string markup;
    std::string kind;
  };
  // The first table has rows and a grid but no transform. The second has columns and no rows, the
  // third rows and no columns; both of these count as having no grid.
  std::vector<Case> cases{
      {frame("<a:tr>" + cell() + "</a:tr>", R"(<a:gridCol w="1"/>)", ""), "table-without-geometry"},
      {frame(""), "table-without-grid"},
      {frame("<a:tr>" + cell() + "</a:tr>", ""), "table-without-grid"},
  };
  for (const Case& c : cases) {
    TableContext t;
    EXPECT_FALSE(read(t, c.markup)) << c.markup;
    // A dropped table leaves one note and no more. A second one would count the same loss twice.
    ASSERT_EQ(t.notes.skipped.size(), 1u) << c.markup;
    EXPECT_EQ(t.notes.skipped[0], (LoadNote{"slide1", c.kind, "Table 3"}));
  }
}

// Rows without cells under a grid of that many columns.
std::string padded_table(size_t rows, size_t columns) {
  std::string grid;
  for (size_t i = 0; i < columns; ++i) grid += R"(<a:gridCol w="1"/>)";
  std::string list;
  // A row here holds no cell of its own, so the reader has to make the full rows × columns by
  // padding.
  for (size_t i = 0; i < rows; ++i) list += "<a:tr/>";
  return frame(list, grid);
}

// Every row is padded to the grid, so a few bytes of markup can ask for any
// number of cells: the tables of one load share one allowance of cells, and a
// table that would pass what is left of it is skipped before its cells are
// made, while a smaller one after it is still read.
TEST(Table, TablesOfOneLoadShareOneAllowanceOfCells) {
  // Both fixtures use the same owner id and the same frame name, so one expected note serves them
  // all.
  const LoadNote too_large{"slide1", "table-too-large", "Table 3"};
  TableContext fresh;
  EXPECT_EQ(fresh.notes.table_cells_left, kMaxLoadTableCells);
  // More than a whole load's allowance in one grid.
  EXPECT_FALSE(read(fresh, padded_table(kMaxLoadTableCells / 2000 + 1, 2000)));
  EXPECT_EQ(fresh.notes.skipped, std::vector<LoadNote>{too_large});
  // A refused table takes nothing, not even the part of the allowance it could have filled.
  EXPECT_EQ(fresh.notes.table_cells_left, kMaxLoadTableCells);

  TableContext t;
  // Lowering the allowance on the notes keeps the tables small and the arithmetic visible; the
  // steps below share it and must run in this order.
  t.notes.table_cells_left = 100;
  struct Step {
    size_t rows, columns;
    bool read;
    uint64_t left;
  };
  // The first table takes 60 of 100 and leaves 40. The second asks for 45 and is refused without a
  // charge, so the third can still take the last 40. With 0 left, a single padded cell is refused
  // as well.
  const Step steps[] = {
      {6, 10, true, 40},
      {5, 9, false, 40},  // 45 cells, 40 left
      {4, 10, true, 0},   // exactly what is left
      {1, 1, false, 0},
  };
  for (const Step& step : steps) {
    auto table = read(t, padded_table(step.rows, step.columns));
    EXPECT_EQ(table.has_value(), step.read) << step.rows << "x" << step.columns;
    if (table) {
      // The last row stands for the others: it is padded to the full grid even in the table that
      // uses up the allowance.
      EXPECT_EQ(table->rows.back().cells.size(), step.columns);
    }
    EXPECT_EQ(t.notes.table_cells_left, step.left) << step.rows << "x" << step.columns;
  }
  // Two of the four steps are refused and each leaves its own note, though the notes are equal;
  // equal notes are not merged here.
  EXPECT_EQ(t.notes.skipped, (std::vector<LoadNote>{too_large, too_large}));
}

// The bytes of the a:tbl element in a frame's markup.
uint64_t table_bytes(const std::string& frame_markup) {
  const size_t start = frame_markup.find("<a:tbl>");
  const size_t end = frame_markup.find("</a:tbl>");
  // The position found is where the closing tag starts, so its own length is added to count the
  // element to its end. The frame around the table is left out of the count.
  return end + std::string_view("</a:tbl>").size() - start;
}

// The cells a table holds are read whatever their number: only what padding
// adds, and bare cells beyond what the table's bytes pay for, count against
// the allowance. Tables of 75 x 75 cells as the save writes them (a deck this
// program makes) leave it whole.
TEST(Table, CellsTheMarkupHoldsCostNothingOfTheAllowance) {
  // This cell has a text body, an empty paragraph and properties but no text. Its length is what
  // matters: its bytes cover the cost of the cell, which the seven bytes of a bare cell do not.
  const std::string written_cell =
      "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p></a:p></a:txBody><a:tcPr></a:tcPr></a:tc>";
  // `columns` grid columns over `rows` rows of `held` copies of the cell each.
  const auto table = [](size_t rows, size_t columns, size_t held, const std::string& one) {
    std::string grid;
    for (size_t i = 0; i < columns; ++i) grid += R"(<a:gridCol w="1"/>)";
    std::string row = "<a:tr h=\"10\">";
    for (size_t i = 0; i < held; ++i) row += one;
    row += "</a:tr>";
    std::string list;
    for (size_t i = 0; i < rows; ++i) list += row;
    return frame(list, grid);
  };

  // One context serves the twenty reads, so even a small charge per table would add up and show in
  // the allowance left at the end. Each table holds 75 × 75 = 5625 cells.
  TableContext full;
  const std::string written = table(75, 75, 75, written_cell);
  // Each costs nothing, so twenty show what two hundred would.
  for (int i = 0; i < 20; ++i) {
    auto read_back = read(full, written);
    ASSERT_TRUE(read_back) << i;
    ASSERT_EQ(read_back->rows.size(), 75u);
    ASSERT_EQ(read_back->rows.back().cells.size(), 75u);
  }
  EXPECT_EQ(full.notes.table_cells_left, kMaxLoadTableCells);
  EXPECT_TRUE(full.notes.skipped.empty());

  struct Case {
    const char* label;
    std::string markup;
    uint64_t charged;  // what the table costs of the allowance
    bool read;
  };
  // Of these three tables, the first holds 160,000 cells in its markup and the second has 50
  // written cells in rows of 100. The third asks for 2000 × 2000 = 4,000,000 cells while its
  // markup holds 2000, so nearly all of it is padding.
  const std::string bare = table(400, 400, 400, "<a:tc/>");
  const std::string half = table(100, 100, 50, written_cell);
  const std::string padded_many = table(2000, 2000, 1, written_cell);
  // A table of bare cells is charged its cell count less its bytes divided by kMarkupBytesPerCell,
  // rounded down; grid and row markup count among those bytes. Padding is charged in full: 100
  // rows missing 50 cells cost 5000, and the bytes of the written cells do not lower that. A
  // charge of 0 beside a false read means refused, not free.
  const std::vector<Case> cases = {
      {"bare cells pay for what their bytes do", table(100, 100, 100, "<a:tc/>"),
       10'000 - table_bytes(table(100, 100, 100, "<a:tc/>")) / kMarkupBytesPerCell, true},
      {"rows that hold half their cells pay for the padding", half, 100 * 50, true},
      {"160,000 bare cells ask for more than there is", bare, 0, false},
      {"a padded grid behind one written cell a row", padded_many, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case needs the full allowance, since the expected remainder is worked out from the
    // maximum.
    TableContext t;
    const auto read_back = read(t, c.markup);
    EXPECT_EQ(read_back.has_value(), c.read);
    EXPECT_EQ(t.notes.table_cells_left, kMaxLoadTableCells - c.charged);
    EXPECT_EQ(t.notes.skipped.size(), c.read ? 0u : 1u);
  }
}

TEST(Table, SpansBordersFillsAndCellLayout) {
  TableContext t;
  // Spans are cut at the grid's edge: 5 from the first column becomes 3, and 5 from the second
  // becomes 2. A span of 1 is no merge and is left unset.
  std::string row1 = "<a:tr h=\"10\">" + cell(R"( gridSpan="5")") + cell(R"( gridSpan="5")") + cell(R"( gridSpan="1")") + "</a:tr>";
  // The row span of 2 starts in the last row, where one row is left, so it shrinks to 1 and is
  // unset too. The second cell carries the borders and a solid fill; the third states values that
  // match the defaults, plus a gradient the cell cannot keep.
  std::string row2 = "<a:tr h=\"10\">" + cell(R"( rowSpan="2")") + cell("", R"( anchor="ctr" marL="0"><a:lnL><a:noFill/></a:lnL><a:lnR><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:prstDash val="dash"/></a:lnR><a:lnT w="12700"><a:solidFill><a:srgbClr val="00FF00"/></a:solidFill></a:lnT><a:solidFill><a:srgbClr val="0000FF"/></a:solidFill>)") +
                     cell("", R"( anchor="t" marL="91440" marR="91440" vert="vert270"><a:lnL><a:noFill/></a:lnL><a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="000000"/></a:gs></a:gsLst></a:gradFill>)") + "</a:tr>";
  auto table = read(t, frame(row1 + row2, R"(<a:gridCol w="100"/><a:gridCol w="200"/><a:gridCol w="300"/>)",
                             R"(<p:xfrm rot="5400000"><a:off x="0" y="0"/><a:ext cx="1" cy="1"/></p:xfrm>)",
                             R"(<a:tblPr firstRow="1" bandRow="true"><a:tableStyleId> {0000} </a:tableStyleId></a:tblPr>)"));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->rows[0].cells[0].gridSpan, 3);
  EXPECT_EQ(table->rows[0].cells[1].gridSpan, 2);
  EXPECT_EQ(table->rows[0].cells[2].gridSpan, std::nullopt);
  EXPECT_EQ(table->rows[1].cells[0].rowSpan, std::nullopt);
  const model::TableCell& bordered = table->rows[1].cells[1];
  // A left line with no fill reads as no border, while the right line, which states no width, gets
  // 9525 and keeps its dash.
  EXPECT_FALSE(bordered.borders.left);
  EXPECT_EQ(bordered.borders.right, (model::ShapeLine{"#FF0000", 9525, "dash"}));
  EXPECT_EQ(bordered.borders.top, (model::ShapeLine{"#00FF00", 12700, "solid"}));
  EXPECT_EQ(bordered.fill, model::Settable<std::string>(std::optional<std::string>("#0000FF")));
  EXPECT_EQ(bordered.anchor, model::TextAnchor::Middle);
  // The insets run left, top, right, bottom. The stated 0 on the left is kept, and the three sides
  // the cell leaves out are filled with the defaults 45720, 91440 and 45720.
  EXPECT_EQ(bordered.insets, (model::TextInsets{0, 45720, 91440, 45720}));
  const model::TableCell& plain = table->rows[1].cells[2];
  // A top anchor and side margins of 91440 are what a cell has anyway, so they are dropped instead
  // of stored. Storing them would make this cell differ from one that states nothing.
  EXPECT_FALSE(plain.anchor);
  EXPECT_FALSE(plain.insets);
  EXPECT_EQ(plain.vertical, model::TextVertical::Vert270);
  // The gradient is not turned into a colour: the fill holds an empty value, and the loss is
  // reported as "fill-gradFill".
  EXPECT_EQ(plain.fill, model::Settable<std::string>(std::optional<std::string>()));
  // The spaces around the style id are trimmed; with them the id would not match a style of the
  // deck.
  EXPECT_EQ(table->style, "{0000}");
  EXPECT_TRUE(table->firstRow);
  EXPECT_TRUE(table->bandRow);
  // The quarter turn on the frame is dropped and shows up as "table-rotation".
  EXPECT_EQ(table->transform.rotation, 0.0);
  // The list is compared in order, and that order is the reader's, not the markup's: the gradient
  // of the last cell comes before the merges of the row above it. Two cells have a left line
  // without fill, yet "table-border" appears once. The last kind comes from a style id that this
  // context has no styles for.
  EXPECT_EQ(t.approximated(),
            (std::vector<std::string>{"fill-gradFill", "table-merge", "table-border", "table-rotation", "table-style"}));
}

// A cell's runs keep what they state, against no style: bold, a theme colour
// and a theme font on one run, a size on the next paragraph's; a plain cell
// has none.
TEST(Table, CellRunsKeepTheirOwnFormatting) {
  TableContext t;
  // The two paragraphs hold one run each, and neither states what the other does, so a value
  // carried over from one to the other would be seen.
  const std::string styled =
      R"(<a:tc><a:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en-US" b="1"><a:solidFill><a:schemeClr val="accent1"/>)"
      R"(</a:solidFill><a:latin typeface="+mj-lt"/></a:rPr><a:t>Head</a:t></a:r></a:p><a:p><a:r><a:rPr lang="en-US" )"
      R"(sz="1000"/><a:t>small</a:t></a:r></a:p></a:txBody></a:tc>)";
  auto table = read(t, frame("<a:tr h=\"10\">" + styled + cell() + cell() + "</a:tr>"));
  ASSERT_TRUE(table);
  const model::TableCell& head = table->rows[0].cells[0];
  // Paragraphs are joined by a newline, and that newline belongs to the run that ends the first
  // one. The run texts put end to end, "Head\n" and "small", therefore give the cell's text
  // exactly.
  EXPECT_EQ(head.text, "Head\nsmall");
  ASSERT_EQ(head.runs.size(), 2u);
  EXPECT_EQ(head.runs[0].text, "Head\n");
  EXPECT_EQ(head.runs[0].bold, true);
  EXPECT_EQ(head.runs[0].fontTheme, model::ThemeFontSlot::Major);
  ASSERT_TRUE(head.runs[0].colorTheme);
  EXPECT_EQ(head.runs[0].colorTheme->slot, "accent1");
  // Sizes are stated in hundredths of a point, so 1000 reads as 10.
  EXPECT_EQ(head.runs[1].size, 10.0);
  // Unset is not the same as false: the second run says nothing about bold, and the model must
  // keep that apart from bold switched off.
  EXPECT_EQ(head.runs[1].bold, std::nullopt);
  // This cell still has the text "x"; it is the list of runs that stays empty when a run states no
  // formatting.
  EXPECT_TRUE(table->rows[0].cells[1].runs.empty());
}

// A border the markup cannot draw as one plain line (no fill, no visible
// colour, a gradient, pattern or picture, a colour that does not resolve) is
// read as no border; the cell's other borders stay, and the table is noted
// once however many borders went.
TEST(Table, BrokenCellBordersReadAsNone) {
  const std::string solid = R"(<a:solidFill><a:srgbClr val="112233"/></a:solidFill>)";
  // These are, in order: no fill child, an explicit none, a colour with zero alpha, a gradient, a
  // pattern, a hex value that is not one, and a scheme name the theme lacks.
  const std::vector<std::string> broken{
      R"(<a:lnL w="12700"/>)",
      R"(<a:lnL><a:noFill/></a:lnL>)",
      R"(<a:lnL><a:solidFill><a:srgbClr val="FF0000"><a:alpha val="0"/></a:srgbClr></a:solidFill></a:lnL>)",
      R"(<a:lnL><a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs><a:gs pos="100000"><a:srgbClr val="0000FF"/></a:gs></a:gsLst></a:gradFill></a:lnL>)",
      R"(<a:lnL><a:pattFill prst="pct5"><a:fgClr><a:srgbClr val="FF0000"/></a:fgClr><a:bgClr><a:srgbClr val="FFFFFF"/></a:bgClr></a:pattFill></a:lnL>)",
      R"(<a:lnL><a:solidFill><a:srgbClr val="XYZ"/></a:solidFill></a:lnL>)",
      R"(<a:lnL><a:solidFill><a:schemeClr val="nothing"/></a:solidFill></a:lnL>)",
  };
  for (const std::string& left : broken) {
    SCOPED_TRACE(left);
    TableContext t;
    // The text starts by closing the properties' start tag, as the cell builder expects. Beside
    // the broken left line stand three good ones with widths 0, -5 and 25400, which must come
    // through whatever the left one does.
    const std::string pr = ">" + left + R"(<a:lnR w="0">)" + solid + R"(</a:lnR><a:lnB w="-5">)" + solid +
                           R"(<a:prstDash val="sysDot"/></a:lnB><a:lnTlToBr w="25400">)" + solid + "</a:lnTlToBr>";
    auto table = read(t, frame("<a:tr h=\"10\">" + cell("", pr) + cell() + cell() + "</a:tr>"));
    ASSERT_TRUE(table);
    const model::CellBorders& borders = table->rows[0].cells[0].borders;
    EXPECT_FALSE(borders.left);
    // No top line and no rising diagonal is in the markup. The line from top left to bottom right
    // goes to diagonalDown, and mixing up the two diagonals would fill diagonalUp instead.
    EXPECT_FALSE(borders.top);
    EXPECT_FALSE(borders.diagonalUp);
    // A width below one EMU is the default width.
    EXPECT_EQ(borders.right, (model::ShapeLine{"#112233", 9525, "solid"}));
    EXPECT_EQ(borders.bottom, (model::ShapeLine{"#112233", 9525, "sysDot"}));
    EXPECT_EQ(borders.diagonalDown, (model::ShapeLine{"#112233", 25400, "solid"}));
    const std::vector<std::string> notes = t.approximated();
    // Counting one kind leaves room for other notes that a particular broken line may cause.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "table-border"), 1) << ::testing::PrintToString(notes);
  }
  // Three broken borders in two cells still give one note.
  TableContext t;
  // The first cell has two broken lines and the second one, so merging the notes within a cell
  // would not be enough; they are merged over the whole table.
  const std::string two = R"(><a:lnL><a:noFill/></a:lnL><a:lnT><a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs></a:gsLst></a:gradFill></a:lnT>)";
  auto table = read(t, frame("<a:tr h=\"10\">" + cell("", two) + cell("", R"(><a:lnR/>)") + cell() + "</a:tr>"));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->rows[0].cells[0].borders, model::CellBorders{});
  EXPECT_EQ(table->rows[0].cells[1].borders, model::CellBorders{});
  const std::vector<std::string> notes = t.approximated();
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "table-border"), 1) << ::testing::PrintToString(notes);
}

TEST(Table, StyleNotes) {
  // Notes are kept per style id, some for the style as a whole and some for its parts. The lookup
  // collects the whole style's notes and those of the parts that the table's options switch on.
  TableStyleNoteMap map;
  map.styles["{S}"].style = {"table-background-effect"};
  map.styles["{S}"].parts["firstRow"] = {"fill-style"};
  map.styles["{S}"].parts["band1H"] = {"band"};
  map.styles["{S}"].parts["band2H"] = {"band"};
  map.styles["{S}"].parts["nwCell"] = {"corner"};
  EXPECT_EQ(table_style_notes(map, "{S}", {}), std::vector<std::string>{"table-background-effect"});
  TableStyleOptions first_row;
  first_row.firstRow = true;
  // The result is sorted by name: the part's "fill-style" comes before the note of the style
  // itself, although the latter applies to any table using the style.
  EXPECT_EQ(table_style_notes(map, "{S}", first_row),
            (std::vector<std::string>{"fill-style", "table-background-effect"}));
  TableStyleOptions banded;
  banded.bandRow = true;
  // Both bands carry the kind "band", and it is reported once.
  EXPECT_EQ(table_style_notes(map, "{S}", banded), (std::vector<std::string>{"band", "table-background-effect"}));
  // The first row is still switched on here, so both options hold. The corner part applies where
  // the two meet, which is why "corner" was missing with the first row alone.
  first_row.firstCol = true;
  EXPECT_EQ(table_style_notes(map, "{S}", first_row),
            (std::vector<std::string>{"corner", "fill-style", "table-background-effect"}));
  EXPECT_TRUE(table_style_notes(map, "{T}", first_row).empty());

  // A table using a style of the deck reports the style's notes; the default
  // style id unknown to the deck reports nothing.
  std::vector<model::TableStyle> styles(1);
  styles[0].id = "{S}";
  TableContext t;
  // The table reader needs both pointers: the list tells it that the style id is known to the
  // deck, the map what that style could not keep. Both locals must outlive the reads through this
  // context.
  t.context.table_styles = &styles;
  t.context.table_style_notes = &map;
  std::string rows = "<a:tr>" + cell() + "</a:tr>";
  // This table switches no option on, so the first row, band and corner kinds stay out of its
  // notes.
  EXPECT_TRUE(read(t, frame(rows, R"(<a:gridCol w="1"/>)", R"(<p:xfrm><a:off x="0" y="0"/><a:ext cx="1" cy="1"/></p:xfrm>)",
                            R"(<a:tblPr><a:tableStyleId>{S}</a:tableStyleId></a:tblPr>)")));
  EXPECT_EQ(t.approximated(), std::vector<std::string>{"table-background-effect"});
  TableContext t2;
  EXPECT_TRUE(read(t2, frame(rows, R"(<a:gridCol w="1"/>)", R"(<p:xfrm><a:off x="0" y="0"/><a:ext cx="1" cy="1"/></p:xfrm>)",
                             R"(<a:tblPr><a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId></a:tblPr>)")));
  EXPECT_TRUE(t2.notes.approximated.empty());
}

// The order of the pieces is fixed by nesting: the channel properties follow the trace format
// inside the ink source, while brushes follow the whole context. There is one trace, so a case
// that needs two has to insert the other itself.
std::string ink_doc(const std::string& channels, const std::string& trace, const std::string& brush = "",
                    const std::string& properties = "") {
  return R"(<ink xmlns="http://www.w3.org/2003/InkML"><definitions><context xml:id="ctx0"><inkSource xml:id="src"><traceFormat>)" +
         channels + "</traceFormat>" + properties + "</inkSource></context>" + brush + "</definitions><trace>" + trace +
         "</trace></ink>";
}

// X runs over 10000 units and Y over 5000. These ranges give a size on the page only together with
// the resolution below.
const std::string kXY =
    R"(<channel name="X" type="integer" min="0" max="10000" units="cm"/><channel name="Y" type="integer" min="0" max="5000" units="cm"/>)";
// At 1000 units per centimetre, the X range is 10 cm and the Y range 5 cm.
const std::string kResolution =
    R"(<channelProperties><channelProperty channel="X" name="resolution" value="1000" units="1/cm"/><channelProperty channel="Y" name="resolution" value="1000" units="1/cm"/></channelProperties>)";

TEST(InkML, DeclaredSpaceAndBoundingBox) {
  auto reading = read_ink(ink_doc(kXY, "0 0, 10000 5000", "", kResolution));
  ASSERT_TRUE(reading.ok()) << reading.error();
  // A centimetre is 360000 EMU, so 10 cm by 5 cm gives 3600000 by 1800000, and the trace runs from
  // one corner to the other.
  EXPECT_EQ(reading->path, (model::PathSpace{3600000, 1800000}));
  EXPECT_EQ(reading->points, (std::vector<model::SlidePoint>{{0, 0}, {3600000, 1800000}}));
  // Without a brush there is no width to read, which is noted; the colour falls back to black
  // without a note.
  EXPECT_EQ(reading->notes, (std::vector<std::string>{"ink-width"}));
  EXPECT_EQ(reading->color, "#000000");

  std::string no_min = kXY;
  // This removes the first minimum in the text, that of X, with its trailing space: eight
  // characters. Y keeps its full range.
  no_min.replace(no_min.find(R"(min="0" )"), 8, "");
  reading = read_ink(ink_doc(no_min, "0 0, 10000 5000", "", kResolution));
  ASSERT_TRUE(reading.ok());
  // With one range incomplete, the space comes from the bounding box of the points. They span 0 to
  // 10000 and 0 to 5000, so the size is the same as before, and the note "ink-space" is what tells
  // the two ways apart.
  EXPECT_EQ(reading->path, (model::PathSpace{3600000, 1800000}));
  EXPECT_EQ(reading->notes, (std::vector<std::string>{"ink-space", "ink-width"}));
}

TEST(InkML, TraceDifferences) {
  // A single quote starts first differences and a double quote second ones; a value without a mark
  // keeps the mode of its channel. From 100, a step of 5 gives 105, a change of 1 makes the step 6
  // and gives 111, and the next unmarked 1 makes it 7 and gives 118.
  auto points = parse_trace("100 100, '5 '5, \"1 \"1, 1 1", 2);
  ASSERT_TRUE(points);
  EXPECT_EQ(*points, (std::vector<std::vector<double>>{{100, 100}, {105, 105}, {111, 111}, {118, 118}}));
  // The mark applies to its own channel: X moves by 5 to 105, while Y stays absolute and becomes
  // 5.
  points = parse_trace("100 100, '5 5", 2);
  EXPECT_EQ(*points, (std::vector<std::vector<double>>{{100, 100}, {105, 5}}));
  // A minus sign starts a new number even without a space before it.
  EXPECT_EQ(*parse_trace("1-2", 2), (std::vector<std::vector<double>>{{1, -2}}));
  // Repeat and unknown marks, booleans, exponents and a plus sign apart from its number are
  // refused. The whole trace then fails, with no points returned up to the bad one.
  for (std::string bad : {"1 *", "1 ?", "T", "1e5 2", "+ 1"}) EXPECT_FALSE(parse_trace(bad, 2)) << bad;
}

TEST(InkML, FailuresAndBrushNotes) {
  struct Case {
    std::string text;
    std::string failure;
  };
  // The third case inserts a second trace before the closing tag by replacing zero characters
  // there. The others are markup that does not parse, a foreign root, a trace of one point, an
  // unknown unit and a missing Y channel. The error text is the kind that a skipped drawing is
  // later noted under.
  std::vector<Case> cases{
      {"<ink", "ink-unreadable"},
      {R"(<ink xmlns="urn:other"/>)", "ink-unreadable"},
      {ink_doc(kXY, "0 0, 1 1").replace(ink_doc(kXY, "0 0, 1 1").rfind("</ink>"), 0, "<trace xmlns=\"http://www.w3.org/2003/InkML\"/>"),
       "ink-traces"},
      {ink_doc(kXY, "1 2", "", kResolution), "ink-points"},
      {ink_doc(R"(<channel name="X" units="km"/><channel name="Y" units="cm"/>)", "0 0, 1 1"), "ink-units"},
      {ink_doc(R"(<channel name="X" units="cm"/>)", "0 0, 1 1"), "ink-unreadable"},
  };
  for (const Case& c : cases) {
    auto reading = read_ink(c.text);
    ASSERT_FALSE(reading.ok()) << c.text;
    EXPECT_EQ(reading.error(), c.failure) << c.text;
  }

  // The brush is twice as high as it is wide, names its colour by a word and puts spaces around
  // the theme colour. The first two leave "ink-brush" and "ink-color"; the third is trimmed away
  // without a note.
  std::string brush =
      R"(<brush xml:id="br0"><brushProperty name="width" value="0.05" units="cm"/><brushProperty name="height" value="0.1" units="cm"/><brushProperty name="color" value="red"/><annotation type="themeColor"> accent2 </annotation></brush>)";
  // The third channel gives every point a third value. It has to be consumed to keep X and Y in
  // step, and its loss is noted as "ink-channels".
  std::string channels = kXY + R"(<channel name="F" units="cm"/>)";
  auto reading = read_ink(ink_doc(channels, "0 0 1, 10000 5000 1", brush, kResolution));
  ASSERT_TRUE(reading.ok());
  // 0.05 cm × 360000 = 18000 EMU.
  EXPECT_EQ(reading->width, 18000);
  EXPECT_EQ(reading->color, "#000000");
  EXPECT_EQ(reading->themeColor, "accent2");
  EXPECT_EQ(reading->notes, (std::vector<std::string>{"ink-channels", "ink-color", "ink-brush"}));
}

TEST(InkContentPart, PlacedAsInkElement) {
  testing::DeckFixture fixture;
  fixture.parts["/ppt/ink/ink1.xml"] =
      ink_doc(kXY, "0 0, 10000 5000",
              R"(<brush xml:id="br0"><brushProperty name="width" value="0.05" units="cm"/><brushProperty name="color" value="#f00"/><annotation type="themeColor">accent2</annotation></brush>)",
              kResolution);
  fixture.parts["/ppt/ink/bad.xml"] = "<ink";
  opc::Package package = fixture.package();
  // The second entry leads to a readable ink part through a relationship of another type, and the
  // third leads through the right type to a part that does not parse.
  std::vector<opc::Relationship> rels{
      {opc::TargetMode::Internal, "/ppt/ink/ink1.xml", "rId1", "http://schemas.microsoft.com/office/2011/relationships/inkXml"},
      {opc::TargetMode::Internal, "/ppt/ink/ink1.xml", "rId2", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"},
      {opc::TargetMode::Internal, "/ppt/ink/bad.xml", "rId3", "http://schemas.microsoft.com/office/2011/relationships/inkXml"}};
  TableContext t;
  t.context.relationships = &rels;
  t.context.package = &package;
  t.context.theme_colors = &t.theme.colors;
  // The transform is passed in as text, so an empty one makes a drawing without geometry.
  auto part = [](std::string_view id, std::string_view xfrm) {
    return std::string(R"(<p:contentPart r:id=")") + std::string(id) +
           R"("><p:nvContentPartPr><p:cNvPr id="7" name="Ink 6"/><p:cNvContentPartPr/><p:nvPr/></p:nvContentPartPr>)" +
           std::string(xfrm) + "</p:contentPart>";
  };
  const std::string xfrm = R"(<p14:xfrm flipH="1"><a:off x="100" y="200"/><a:ext cx="300" cy="400"/></p14:xfrm>)";
  auto m = markup(part("rId1", xfrm));
  std::vector<model::Element> out;
  read_ink_content_part(t.context, m.node(), std::nullopt, std::string("slide1-g2"), out, t.notes);
  ASSERT_EQ(out.size(), 1u);
  const auto& ink = std::get<model::InkElement>(out[0]);
  EXPECT_EQ(ink.id, "slide1-7");
  // The flip does not reach the transform or the points' element; it is reported as approximated
  // instead.
  EXPECT_EQ(ink.transform, (model::Transform{100, 200, 300, 400, 0.0}));
  // The brush states both a red and a theme colour, and the theme colour wins.
  EXPECT_EQ(ink.color, "accent2");
  EXPECT_EQ(ink.width, 18000);
  EXPECT_EQ(ink.groupId, "slide1-g2");
  EXPECT_FALSE(ink.noSelect);
  EXPECT_EQ(t.approximated(), std::vector<std::string>{"flip"});

  struct Case {
    std::string id;
    std::string xfrm;
    std::string kind;
  };
  // The image relationship and the unknown id fail alike, since neither leads to an ink part. The
  // last case has a good part but no place to put it.
  for (const Case& c : std::vector<Case>{{"rId2", xfrm, "contentPart"},
                                         {"rId9", xfrm, "contentPart"},
                                         {"rId3", xfrm, "ink-unreadable"},
                                         {"rId1", "", "ink-without-geometry"}}) {
    TableContext tc;
    tc.context.relationships = &rels;
    tc.context.package = &package;
    auto cm = markup(part(c.id, c.xfrm));
    std::vector<model::Element> none;
    read_ink_content_part(tc.context, cm.node(), std::nullopt, std::nullopt, none, tc.notes);
    EXPECT_TRUE(none.empty());
    ASSERT_EQ(tc.notes.skipped.size(), 1u) << c.id;
    // The note is labelled with the drawing's name and not with the part's path.
    EXPECT_EQ(tc.notes.skipped[0], (LoadNote{"slide1", c.kind, "Ink 6"}));
  }
}

// An ink part that many content parts draw is read once: the first drawing is
// free, each later one takes the part's bytes from the load's allowance, and
// the drawings past it are left out with a note naming the part.
TEST(InkContentPart, APartDrawnManyTimesIsReadOnceAndCopiedWithinTheAllowance) {
  testing::DeckFixture fixture;
  fixture.parts["/ppt/ink/ink1.xml"] = ink_doc(kXY, "0 0, 10000 5000, 20 30", "", kResolution);
  const uint64_t part_bytes = fixture.parts["/ppt/ink/ink1.xml"].size();
  opc::Package package = fixture.package();
  std::vector<opc::Relationship> rels{{opc::TargetMode::Internal, "/ppt/ink/ink1.xml", "rId1",
                                       "http://schemas.microsoft.com/office/2011/relationships/inkXml"}};
  TableContext t;
  t.context.relationships = &rels;
  t.context.package = &package;
  // Room for exactly two paid drawings with one byte to spare: the first is free, the second and
  // third cost the part's size each, and the fourth and fifth no longer fit.
  t.notes.read_again_left = 2 * part_bytes + 1;
  const std::string part =
      R"(<p:contentPart r:id="rId1"><p:nvContentPartPr><p:cNvPr id="7" name="Ink 6"/><p:cNvContentPartPr/><p:nvPr/>)"
      R"(</p:nvContentPartPr><p14:xfrm><a:off x="100" y="200"/><a:ext cx="300" cy="400"/></p14:xfrm></p:contentPart>)";
  auto m = markup(part);
  std::vector<model::Element> out;
  // The five calls must share one context and one set of notes, because the allowance is drawn
  // down across them.
  for (int i = 0; i < 5; ++i) read_ink_content_part(t.context, m.node(), std::nullopt, std::nullopt, out, t.notes);
  ASSERT_EQ(out.size(), 3u);
  for (const model::Element& element : out) {
    // A later drawing carries the full points of the first, not an empty or partial copy.
    EXPECT_EQ(std::get<model::InkElement>(element).points, std::get<model::InkElement>(out[0]).points);
  }
  EXPECT_EQ(std::get<model::InkElement>(out[0]).points.size(), 3u);
  // The spare byte is still there after two refusals, so a refused drawing takes nothing.
  EXPECT_EQ(t.notes.read_again_left, 1u);
  EXPECT_EQ(t.notes.skipped, (std::vector<LoadNote>(2, LoadNote{"slide1", "part-read-again", "/ppt/ink/ink1.xml"})));
}

}  // namespace
}  // namespace slides::pptx
