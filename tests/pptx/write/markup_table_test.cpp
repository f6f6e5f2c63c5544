/*
 * Checks how body properties, table cells and whole tables are written, and how a table in an
 * existing graphic frame is updated. The writing tests compare complete strings from small models.
 * The updating tests parse a frame, hand it over with a base and a next model and look at three
 * results: the patched text, the notes on what could not be carried over, and the cell texts left
 * for another patcher. An update follows the difference between the two models, and a change that
 * cannot be made in place causes the whole table to be written anew.
 */
#include <gtest/gtest.h>

#include <functional>

#include "markup_support.h"
#include "pptx/markup/markup_body.h"
#include "pptx/write/markup_table.h"

namespace slides::pptx::markup {
namespace {

using model::TableCell;

TEST(MarkupBody, BodyPropertiesWriteWhatDiffersFromTheDefaults) {
  model::TextBody insets;
  // Left, top, right and bottom. The first three equal the format's defaults of 91440 at the sides
  // and 45720 above and below, so only the bottom inset is written.
  insets.insets = model::TextInsets{91440, 45720, 91440, 0};
  model::TextBody columns;
  columns.columns = model::TextColumns{2, 0};
  model::TextBody spaced;
  // One column is the default and is left out, but the spacing of 100 is still written. The
  // horizontal direction is a default too and writes nothing.
  spaced.columns = model::TextColumns{1, 100};
  spaced.vertical = model::TextVertical::Horz;
  spaced.wrap = true;
  model::TextBody vertical;
  vertical.vertical = model::TextVertical::Vert270;
  // Wrapping switched off wins over the caller's wish for a stated square wrap: the expected
  // attribute is "none" although the case asks for square.
  vertical.wrap = false;
  vertical.autofit = model::TextAutofit::Shrink;
  // Scales are in thousandths of a percent, so 62500 stands for 62.5 percent. Without them the
  // shrink element is written empty.
  vertical.fontScale = 62500;
  vertical.lineSpacingReduction = 20000;
  model::TextBody shrink;
  shrink.autofit = model::TextAutofit::Shrink;
  model::TextBody resize;
  resize.autofit = model::TextAutofit::Resize;

  struct Case {
    std::optional<model::TextBody> body;
    // Asks for wrap="square" to be stated even though it is the default. It works without a body
    // too, as the second case shows.
    bool square;
    std::string expected;
  };
  const Case cases[] = {
      {std::nullopt, false, "<a:bodyPr/>"},
      {std::nullopt, true, R"(<a:bodyPr wrap="square"/>)"},
      {insets, false, R"(<a:bodyPr bIns="0"/>)"},
      {columns, false, R"(<a:bodyPr numCol="2"/>)"},
      {spaced, true, R"(<a:bodyPr spcCol="100" wrap="square"/>)"},
      {spaced, false, R"(<a:bodyPr spcCol="100"/>)"},
      {vertical, true,
       R"(<a:bodyPr vert="vert270" wrap="none"><a:normAutofit fontScale="62500" lnSpcReduction="20000"/></a:bodyPr>)"},
      {shrink, false, "<a:bodyPr><a:normAutofit/></a:bodyPr>"},
      {resize, false, "<a:bodyPr><a:spAutoFit/></a:bodyPr>"},
  };
  for (const Case& c : cases) EXPECT_EQ(write_body_pr(MarkupPrefixes{}, "", "", c.body, c.square), c.expected);
  // The two attribute strings are set before the body's own attributes, and each brings its own
  // leading space.
  EXPECT_EQ(write_body_pr(MarkupPrefixes{}, R"( rtlCol="0")", R"( anchor="ctr")", columns, false),
            R"(<a:bodyPr rtlCol="0" anchor="ctr" numCol="2"/>)");
}

TEST(MarkupTable, CellsWriteTextPropertiesBordersAndFill) {
  TableCell empty;
  // An empty cell still gets a text body with one paragraph, and its properties element is written
  // even with nothing inside.
  EXPECT_EQ(write_table_cells(MarkupPrefixes{}, std::span(&empty, 1)),
            "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p></a:p></a:txBody><a:tcPr></a:tcPr></a:tc>");

  TableCell full;
  full.text = "a\nb";
  model::ParagraphFormat centred;
  centred.align = model::ParagraphAlign::Center;
  // Formats go with paragraphs by position: the break in the text makes two, and the second is the
  // centred one.
  full.paragraphs = {model::ParagraphFormat{}, centred};
  // A span of 1 is written because it is set, although it equals the default.
  full.gridSpan = 1;
  full.rowSpan = 2;
  full.hMerge = true;
  full.insets = model::TextInsets{0, 45720, 91440, 45720};
  // In a cell the horizontal direction is stated when it is set, unlike in the body properties
  // above.
  full.vertical = model::TextVertical::Horz;
  full.anchor = model::TextAnchor::Bottom;
  // A border without a colour is written with its width and an a:noFill, so it states that no line
  // is drawn instead of leaving the border to the table style.
  full.borders.left = model::ShapeLine{std::nullopt, 12700, "solid"};
  full.borders.diagonalUp = model::ShapeLine{std::string("#000000"), 1, "d<sh"};
  // The fill has two layers. Here the outer one is set and the inner one is empty, which means no
  // fill and writes a:noFill. With the outer layer unset nothing is written, as in the empty cell.
  full.fill = std::optional<std::string>();
  EXPECT_EQ(write_table_cells(MarkupPrefixes{}, std::span(&full, 1)),
            R"(<a:tc rowSpan="2" gridSpan="1" hMerge="1"><a:txBody><a:bodyPr/><a:lstStyle/>)"
            R"(<a:p><a:r><a:t>a</a:t></a:r></a:p><a:p><a:pPr algn="ctr"/><a:r><a:t>b</a:t></a:r></a:p></a:txBody>)"
            R"(<a:tcPr marL="0" vert="horz" anchor="b"><a:lnL w="12700"><a:noFill/><a:prstDash val="solid"/></a:lnL>)"
            R"(<a:lnBlToTr w="1"><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:prstDash val="d&lt;sh"/></a:lnBlToTr>)"
            R"(<a:noFill/></a:tcPr></a:tc>)");

  TableCell coloured;
  coloured.fill = std::optional<std::string>("accent2");
  EXPECT_NE(write_table_cells(MarkupPrefixes{}, std::span(&coloured, 1)).find(R"(<a:solidFill><a:schemeClr val="accent2"/></a:solidFill></a:tcPr>)"),
            std::string::npos);
}

TEST(MarkupTable, TablePropertiesWriteFlagsStyleGridAndRows) {
  model::TableElement table;
  // The flags are set in the opposite order to the one expected, since the writer orders them
  // itself, and flags that are off are left out.
  table.bandRow = true;
  table.firstRow = true;
  table.style = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}&";
  table.columns = {100, 200};
  table.rows = {model::TableRow{50, {}}};
  MarkupPrefixes prefixes;
  prefixes.pending_declarations = R"( xmlns:a="urn:a")";
  // The style id is escaped like other text, so the added & becomes &amp;. The pending declaration
  // goes on a:tbl, the outermost element, and a row without cells still writes its height.
  EXPECT_EQ(write_table_properties(prefixes, table),
            R"(<a:tbl xmlns:a="urn:a"><a:tblPr firstRow="1" bandRow="1"><a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}&amp;</a:tableStyleId></a:tblPr>)"
            R"(<a:tblGrid><a:gridCol w="100"/><a:gridCol w="200"/></a:tblGrid><a:tr h="50"></a:tr></a:tbl>)");
}

// A graphic frame holding a table of one row with the given cells.
std::string frame(std::string_view cells, std::string_view grid = R"(<a:gridCol w="100"/><a:gridCol w="200"/>)") {
  return R"(<p:graphicFrame><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblPr/><a:tblGrid>)" +
         std::string(grid) + R"(</a:tblGrid><a:tr h="10">)" + std::string(cells) +
         "</a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

// Matches what frame() builds by default: the same two column widths and a row height of 10. An
// unedited copy therefore means no change to the table.
model::TableElement two_cells() {
  model::TableElement t;
  t.columns = {100, 200};
  TableCell a;
  a.text = "a";
  TableCell b;
  b.text = "b";
  t.rows = {model::TableRow{10, {a, b}}};
  return t;
}

// The update's text bodies point into the parsed source, which lives as long as the result.
struct TablePatched {
  // The text and the document are held by pointer, so returning this struct by value moves
  // neither, and nodes into them stay valid.
  testing::Parsed source;
  std::string text;
  TableUpdate update;
};

TablePatched patch(const std::string& markup, const model::TableElement& base, const model::TableElement& next) {
  TablePatched out;
  out.source = testing::parse_fragment(markup);
  // The patch is built on the very text the nodes were parsed from, because the places to edit
  // come from those nodes. Finishing takes the patch over by move, so it has to come last.
  opc::XmlPatch patch(*out.source.text);
  out.update = patch_table(patch, MarkupPrefixes{}, out.source.find("graphicFrame"), base, next);
  out.text = opc::finish_patch(std::move(patch));
  return out;
}

// The first cell has a text body and properties. The second has neither, just an extLst, so its
// text has nowhere to go and new properties must be placed before that element.
const std::string kTwoCells = R"(<a:tc><a:txBody><a:bodyPr/><a:p/></a:txBody><a:tcPr/></a:tc><a:tc><a:extLst/></a:tc>)";

TEST(MarkupTable, TablesWithTheSameGridAreUpdatedInPlace) {
  const model::TableElement base = two_cells();
  model::TableElement next = base;
  next.columns[1] = 250;
  next.rows[0].height = 20;
  next.style = "{X}";
  next.rows[0].cells[0].fill = std::optional<std::string>("#FF0000");
  next.rows[0].cells[0].insets = model::TextInsets{0, 45720, 91440, 45720};
  next.rows[0].cells[1].anchor = model::TextAnchor::Middle;
  next.rows[0].cells[1].text = "changed";
  const TablePatched out = patch(frame(kTwoCells), base, next);
  // The note comes from the second cell: its text changed, but it has no text body to patch. The
  // other edits are still made, and no text is handed on.
  EXPECT_EQ(out.update.notes, (std::vector<std::string>{"table-cell-text"}));
  EXPECT_TRUE(out.update.texts.empty());
  EXPECT_NE(out.text.find(R"(<a:tblPr><a:tableStyleId>{X}</a:tableStyleId></a:tblPr>)"), std::string::npos);
  EXPECT_NE(out.text.find(R"(<a:gridCol w="100"/><a:gridCol w="250"/>)"), std::string::npos);
  EXPECT_NE(out.text.find(R"(<a:tr h="20">)"), std::string::npos);
  // Just the left inset is written, since the other three equal the defaults.
  EXPECT_NE(out.text.find(R"(<a:tcPr marL="0"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:tcPr>)"),
            std::string::npos);
  // The schema puts a:extLst last in a cell, so the new properties go in before it.
  EXPECT_NE(out.text.find(R"(<a:tc><a:tcPr anchor="ctr"/><a:extLst/></a:tc>)"), std::string::npos);
}

// Changes the first match only and returns the text as it came if there is none. An empty
// replacement removes the match, which is how the case without a:tblPr is made.
std::string replaced_once(std::string text, std::string_view from, std::string_view to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Builds the same wrapper as parse_fragment, so a patched document can be compared as a whole.
std::string wrapped(std::string_view fragment) { return "<w" + testing::kWrapNs + ">" + std::string(fragment) + "</w>"; }

// The style id and flags of a table and the fills of its cells are written in
// place, in their schema places, with the table's own prefix.
TEST(MarkupTable, TableLooksAndCellFillsAreWrittenInPlace) {
  // The base does not have to agree with each case's markup. Its first cell is green, yet several
  // sources have a bare a:tcPr, which must stay bare because that fill does not change between
  // base and next.
  const model::TableElement base = [] {
    model::TableElement t = two_cells();
    t.style = "{OLD}";
    t.firstRow = true;
    t.rows[0].cells[0].fill = std::optional<std::string>("#00FF00");
    return t;
  }();
  struct Case {
    std::string name;
    std::string table_properties;
    std::string cell_properties;
    std::function<void(model::TableElement&)> edit;
    std::string expected_table_properties;
    std::string expected_cell_properties;
  };
  const std::string green = R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)";
  const std::string red = R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)";
  // Existing properties get just the change: a style id goes before a:extLst, a fill goes after
  // the borders, and an inline a:tableStyle is replaced, since the two exclude each other. Where
  // a:tblPr is missing it is built from the whole next model, so firstRow and {OLD} appear beside
  // the new bandRow.
  const Case cases[] = {
      {"flags", R"(<a:tblPr firstRow="1" rtl="1"><a:tableStyleId>{OLD}</a:tableStyleId></a:tblPr>)", "<a:tcPr/>",
       [](model::TableElement& t) {
         // The flag that is switched off loses its attribute instead of becoming "0". The rtl
         // attribute, which the edit does not touch, stays as it was.
         t.firstRow = false;
         t.bandCol = true;
       },
       R"(<a:tblPr bandCol="1" rtl="1"><a:tableStyleId>{OLD}</a:tableStyleId></a:tblPr>)", "<a:tcPr/>"},
      {"another style", R"(<a:tblPr firstRow="1"><a:tableStyleId>{OLD}</a:tableStyleId><a:extLst/></a:tblPr>)", "<a:tcPr/>",
       [](model::TableElement& t) { t.style = "{NEW}"; },
       R"(<a:tblPr firstRow="1"><a:tableStyleId>{NEW}</a:tableStyleId><a:extLst/></a:tblPr>)", "<a:tcPr/>"},
      {"a style where there was none", R"(<a:tblPr firstRow="1"><a:solidFill/><a:extLst/></a:tblPr>)", "<a:tcPr/>",
       [](model::TableElement& t) { t.style = "{NEW}"; },
       R"(<a:tblPr firstRow="1"><a:solidFill/><a:tableStyleId>{NEW}</a:tableStyleId><a:extLst/></a:tblPr>)", "<a:tcPr/>"},
      {"an inline style gives way", R"(<a:tblPr firstRow="1"><a:tableStyle/></a:tblPr>)", "<a:tcPr/>",
       [](model::TableElement& t) { t.style = "{NEW}"; },
       R"(<a:tblPr firstRow="1"><a:tableStyleId>{NEW}</a:tableStyleId></a:tblPr>)", "<a:tcPr/>"},
      {"the style removed", R"(<a:tblPr firstRow="1"><a:tableStyleId>{OLD}</a:tableStyleId></a:tblPr>)", "<a:tcPr/>",
       [](model::TableElement& t) { t.style.reset(); }, R"(<a:tblPr firstRow="1"></a:tblPr>)", "<a:tcPr/>"},
      {"no tblPr", "", "<a:tcPr/>", [](model::TableElement& t) { t.bandRow = true; },
       R"(<a:tblPr firstRow="1" bandRow="1"><a:tableStyleId>{OLD}</a:tableStyleId></a:tblPr>)", "<a:tcPr/>"},
      {"a fill replaced", "<a:tblPr/>", "<a:tcPr>" + green + "<a:extLst/></a:tcPr>",
       [](model::TableElement& t) { t.rows[0].cells[0].fill = std::optional<std::string>("#FF0000"); }, "<a:tblPr/>",
       "<a:tcPr>" + red + "<a:extLst/></a:tcPr>"},
      {"a fill after the borders", "<a:tblPr/>", R"(<a:tcPr><a:lnL w="1"/><a:headers/></a:tcPr>)",
       [](model::TableElement& t) { t.rows[0].cells[0].fill = std::optional<std::string>("#FF0000"); }, "<a:tblPr/>",
       R"(<a:tcPr><a:lnL w="1"/>)" + red + "<a:headers/></a:tcPr>"},
      {"no fill", "<a:tblPr/>", "<a:tcPr>" + green + "</a:tcPr>",
       [](model::TableElement& t) { t.rows[0].cells[0].fill = std::optional<std::string>(); }, "<a:tblPr/>",
       "<a:tcPr><a:noFill/></a:tcPr>"},
      {"the fill left to the style", "<a:tblPr/>", "<a:tcPr>" + green + "</a:tcPr>",
       [](model::TableElement& t) { t.rows[0].cells[0].fill.reset(); }, "<a:tblPr/>", "<a:tcPr></a:tcPr>"},
      {"a cell without tcPr", "<a:tblPr/>", "",
       [](model::TableElement& t) { t.rows[0].cells[0].fill = std::optional<std::string>("#FF0000"); }, "<a:tblPr/>",
       "<a:tcPr>" + red + "</a:tcPr>"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy of the base, so edits do not add up.
    model::TableElement next = base;
    c.edit(next);
    const std::string cells = "<a:tc><a:txBody><a:bodyPr/><a:p/></a:txBody>" + c.cell_properties + "</a:tc><a:tc/>";
    const std::string source = replaced_once(frame(cells), "<a:tblPr/>", c.table_properties);
    const TablePatched out = patch(source, base, next);
    EXPECT_TRUE(out.update.notes.empty()) << c.name;
    const std::string expected_cells =
        "<a:tc><a:txBody><a:bodyPr/><a:p/></a:txBody>" + c.expected_cell_properties + "</a:tc><a:tc/>";
    // Comparing the whole document also proves that nothing beside the edited places was altered.
    EXPECT_EQ(out.text, wrapped(replaced_once(frame(expected_cells), "<a:tblPr/>", c.expected_table_properties)))
        << c.name;
  }
  // A table whose part binds DrawingML to another prefix gets markup in it.
  const std::string plain =
      R"(<p:graphicFrame><t:tbl xmlns:t="http://schemas.openxmlformats.org/drawingml/2006/main"><t:tblGrid>)"
      R"(<t:gridCol w="100"/><t:gridCol w="200"/></t:tblGrid><t:tr h="10"><t:tc/><t:tc/></t:tr></t:tbl></p:graphicFrame>)";
  model::TableElement next = base;
  next.style = "{NEW}";
  next.rows[0].cells[1].fill = std::optional<std::string>("#FF0000");
  const TablePatched prefixed = patch(plain, base, next);
  // The prefixes handed in are the default ones, yet the markup uses t, taken from the table
  // itself. The source has no properties, so they are added before the grid, with firstRow from
  // the base model.
  EXPECT_NE(prefixed.text.find(R"(<t:tbl xmlns:t="http://schemas.openxmlformats.org/drawingml/2006/main"><t:tblPr firstRow="1">)"
                               R"(<t:tableStyleId>{NEW}</t:tableStyleId></t:tblPr>)"),
            std::string::npos)
      << prefixed.text;
  // An empty cell element has to be opened up to take its first child. The first cell is not
  // mentioned because its fill is the same in both models.
  EXPECT_NE(prefixed.text.find(R"(<t:tc><t:tcPr><t:solidFill><t:srgbClr val="FF0000"/></t:solidFill></t:tcPr></t:tc>)"),
            std::string::npos)
      << prefixed.text;
  EXPECT_TRUE(testing::reads_as_xml(prefixed.text));
}

TEST(MarkupTable, ChangedCellTextGoesToTheTextPatcher) {
  const model::TableElement base = two_cells();
  model::TableElement next = base;
  next.rows[0].cells[0].text = "new";
  const TablePatched out = patch(frame(kTwoCells), base, next);
  EXPECT_TRUE(out.update.notes.empty());
  // The changed text is not written here. The update names the cell with the new text and the body
  // node it belongs in, and the caller passes both on.
  ASSERT_EQ(out.update.texts.size(), 1u);
  EXPECT_EQ(out.update.texts[0].cell->text, "new");
  EXPECT_EQ(out.update.texts[0].body.local_name(), "txBody");
}

TEST(MarkupTable, OtherChangesRewriteTheWholeTable) {
  const model::TableElement base = two_cells();
  model::TableElement bordered = base;
  // The grid is unchanged here, but a new border is enough to have the table rewritten.
  bordered.rows[0].cells[0].borders.top = model::ShapeLine{std::string("#000000"), 100, "solid"};
  model::TableElement wider = base;
  wider.columns.push_back(50);
  // The row gets a cell along with the new column, so that row and grid still agree.
  wider.rows[0].cells.push_back(TableCell{});
  for (const model::TableElement& next : {bordered, wider}) {
    // The comment in the row does not survive the rewrite, but its loss is not worth a note.
    const TablePatched out = patch(frame(kTwoCells + "<!--x-->"), base, next);
    EXPECT_TRUE(out.update.notes.empty());
    EXPECT_NE(out.text.find(write_table_properties(MarkupPrefixes{}, next)), std::string::npos);
    EXPECT_TRUE(testing::reads_as_xml(out.text));
  }
  // Formatting the rewrite loses is noted once.
  const std::string lossy = R"(<a:tc><a:tcPr><a:lnL><a:noFill/></a:lnL><a:cell3D/></a:tcPr></a:tc><a:tc/>)";
  // The source holds two things that are lost, a left line without fill and an a:cell3D, and there
  // is still a single note.
  EXPECT_EQ(patch(frame(lossy), base, bordered).update.notes, std::vector<std::string>{"table-format"});
  // A row with another number of cells than the grid cannot be patched in place.
  model::TableElement same_grid = base;
  same_grid.columns[0] = 1;
  // A changed width alone would be patched in place. The row has one cell for two columns, though,
  // so the table is rewritten, which shows in the opened a:tblPr where the source has a closed
  // one.
  EXPECT_NE(patch(frame("<a:tc/>"), base, same_grid).text.find("<a:tbl><a:tblPr>"), std::string::npos);
  // A frame without a table has nothing to patch or replace, so the update reports that with a
  // note.
  EXPECT_EQ(patch("<p:graphicFrame/>", base, same_grid).update.notes, std::vector<std::string>{"table"});
}

TEST(MarkupTable, BorderLinesTheModelCannotCarry) {
  // A line fits with a solid fill and either no dash or a preset dash the model knows. An
  // a:noFill, a compound line, a custom dash or an unknown dash name does not, and by the test
  // above a rewrite that drops such formatting is noted.
  const std::pair<std::string, bool> cases[] = {
      {R"(<a:lnL><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:lnL>)", true},
      {R"(<a:lnL><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:prstDash val="sysDashDotDot"/></a:lnL>)", true},
      {R"(<a:lnL><a:noFill/></a:lnL>)", false},
      {R"(<a:lnL cmpd="dbl"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:lnL>)", false},
      {R"(<a:lnL><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:custDash/></a:lnL>)", false},
      {R"(<a:lnL><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:prstDash val="wavy"/></a:lnL>)", false},
  };
  for (const auto& [markup, fits] : cases) EXPECT_EQ(line_fits_model(testing::parse_fragment(markup).find("lnL")), fits) << markup;
}

}  // namespace
}  // namespace slides::pptx::markup
