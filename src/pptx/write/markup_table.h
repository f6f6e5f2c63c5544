// Tables: the a:tbl of a new or rewritten table (flags, style, grid, rows and
// cells with their text, margins, direction, anchor, borders and fill), and
// the in-place update of a table that stands in a source part, attribute by
// attribute, while its grid and every cell's format are unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/element.h"
#include "opc/xml.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/markup/markup_source.h"
#include "pptx/write/markup_paragraph.h"

namespace slides::pptx::markup {

// ` rowSpan="…"`, ` gridSpan="…"` (present spans whatever their value), then
// ` hMerge="1"` and ` vMerge="1"` for the set flags.
std::string table_cell_span_attributes(const model::TableCell& cell);

// Per paragraph of the cell its algn token ("l", "ctr", "r", "just"), none
// where the paragraph has no alignment.
AlignTokens align_tokens_for_formats(const model::TableCell& cell);

// <a:txBody><a:bodyPr/><a:lstStyle/>{paragraphs}</a:txBody> of the cell's
// text; its insets and direction belong to a:tcPr instead.
std::string write_cell_text_body(const MarkupPrefixes& prefixes, const model::TableCell& cell);

// marL, marR, marT, marB (only with insets, only off their defaults), vert
// (whenever present, horz included) and anchor, in that order.
std::vector<OptionalAttribute> cell_property_attributes(const model::TableCell& cell);

// <a:{name} w="…">{fill}<a:prstDash val="…"/></a:{name}>, or nothing.
std::string write_cell_border_line(const MarkupPrefixes& prefixes, std::string_view name,
                                   const std::optional<model::ShapeLine>& line);
// The present border lines in the order lnL, lnR, lnT, lnB, lnTlToBr, lnBlToTr.
std::string write_cell_borders(const MarkupPrefixes& prefixes, const model::CellBorders& borders);

// The cell's fill: nothing when absent, <a:noFill/> for none, else its solid
// fill.
std::string write_cell_fill(const MarkupPrefixes& prefixes, const model::TableCell& cell);

// One a:tc per cell, one a:tr per row.
std::string write_table_cells(const MarkupPrefixes& prefixes, std::span<const model::TableCell> cells);
std::string write_table_rows(const MarkupPrefixes& prefixes, std::span<const model::TableRow> rows);

// The whole a:tbl: flags and style, grid, rows. Carries the pending
// declarations.
std::string write_table_properties(const MarkupPrefixes& prefixes, const model::TableElement& table);

// ---- updating a table in a source part --------------------------------------

// What decides whether a table can be updated in place.
struct CellFormat {
  std::optional<int64_t> gridSpan;
  std::optional<int64_t> rowSpan;
  model::CellBorders borders;
  bool hMerge = false;
  bool vMerge = false;
  bool operator==(const CellFormat&) const = default;
};
// One per cell, rows in order, cells in order.
std::vector<CellFormat> collect_cell_formats(std::span<const model::TableRow> rows);

// The DrawingML gridCol children of a tblGrid (none for the null node), and
// the tr children of a tbl.
std::vector<opc::XmlNode> collect_grid_columns(opc::XmlNode grid);
std::vector<opc::XmlNode> collect_table_rows(opc::XmlNode table);

bool attribute_lists_eq(std::span<const OptionalAttribute> a, std::span<const OptionalAttribute> b);

// The first DrawingML a:tbl below the graphic frame, or the null node.
opc::XmlNode find_table_element(opc::XmlNode frame);

// Whether a source table can take the model's changes attribute by attribute:
// the same grid and row counts in the part, the base and the model, every row
// with one a:tc per grid column, and equal cell formats (but for the colours
// of border lines, with `colors_reread`: those are restated where the markup
// would read back as another colour).
bool table_fits_in_place(opc::XmlNode table, const model::TableElement& base, const model::TableElement& next,
                         bool colors_reread = false);

// Whether a border line element can be carried by a ShapeLine: its fill
// shows, it is single (no cmpd other than "sng"), it has no custom dash and
// its preset dash (if any) is one the model knows.
bool line_fits_model(opc::XmlNode line);

// The first element of the source table that a rewrite loses (a border line
// under a:tcPr that no ShapeLine carries, or a:cell3D); the null node when
// there is none.
opc::XmlNode unsupported_table_format(opc::XmlNode table);

// A cell whose text changed: the a:txBody of its a:tc in the source, and the
// base and the model's cell, for the text body patcher.
struct CellTextChange {
  opc::XmlNode body;
  const model::TableCell* base = nullptr;
  const model::TableCell* cell = nullptr;
};

// What updating a source table leaves to its caller: the notes to record (in
// order: "table", "table-cell-text", "table-format") and the cell texts to
// patch.
struct TableUpdate {
  std::vector<std::string> notes;
  std::vector<CellTextChange> texts;
};

// Brings the table of a graphic frame in the patch's source up to the model:
// in place when it fits (the style id and flags, column widths, row heights,
// cell properties and cell fills patched), otherwise the whole a:tbl replaced
// by the model's table.
//
// `reread`, when given, tells what a read of the saved part takes the colour
// of a fill or line element's fill to be (none where it reads none): a cell
// fill or border whose markup would now read as another colour than the
// model's (the slide's theme or colour map changed under a scheme colour the
// model holds as a colour of its own) states the model's colour, and one the
// markup reads back as the model's colour (a theme colour the model followed
// to the new theme) is left as it is written.
//
// With `restate_grid` (the table left a group whose scaling its markup's
// column widths and row heights are given in) every column width and row
// height states the model's.
using ColorReread = std::function<std::optional<std::string>(opc::XmlNode owner)>;
TableUpdate patch_table(opc::XmlPatch& patch, const MarkupPrefixes& prefixes, opc::XmlNode frame,
                        const model::TableElement& base, const model::TableElement& next,
                        const ColorReread* reread = nullptr, bool restate_grid = false);

}  // namespace slides::pptx::markup
