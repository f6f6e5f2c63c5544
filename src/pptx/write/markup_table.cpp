/*
 * Writes DrawingML tables from the model and brings an existing table up to a changed model.
 * patch_table finds the tbl and asks table_fits_in_place whether grid, spans and borders still
 * match; then either update_in_place patches single attributes and elements, or the whole tbl is
 * replaced by what write_table_properties writes. The in-place path uses the same row and column
 * numbers for the markup and both models, so it relies on that check having passed. Changed cell
 * texts are not patched here but handed back in TableUpdate, next to notes on what was not carried
 * over.
 */
#include "pptx/write/markup_table.h"

#include <algorithm>

#include "document/paragraph_formats.h"
#include "opc/xml_lookup.h"
#include "pptx/markup/markup_body.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/markup/markup_lists.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/markup/markup_text.h"
#include "pptx/read/table_reader.h"

namespace slides::pptx::markup {

namespace {

// Pairs a border element's name with a pointer to its CellBorders member, so that writing,
// comparing and checking borders can share one loop over the table below.
struct BorderSlot {
  std::string_view element;
  std::optional<model::ShapeLine> model::CellBorders::*field;
};
// The order is the one the schema asks for inside tcPr, and write_cell_borders writes the lines in
// it, so entries must not be rearranged.
constexpr BorderSlot kBorderSlots[] = {{"lnL", &model::CellBorders::left},
                                       {"lnR", &model::CellBorders::right},
                                       {"lnT", &model::CellBorders::top},
                                       {"lnB", &model::CellBorders::bottom},
                                       {"lnTlToBr", &model::CellBorders::diagonalDown},
                                       {"lnBlToTr", &model::CellBorders::diagonalUp}};

std::optional<std::string> margin(const std::optional<model::TextInsets>& insets, int64_t model::TextInsets::*side,
                                  int64_t fallback) {
  // An inset equal to the default gives none, so a new cell leaves the attribute out and a cell
  // set back to the default loses the one it had.
  if (!insets || (*insets).*side == fallback) return std::nullopt;
  return i64_to_string((*insets).*side);
}

std::vector<opc::XmlNode> drawingml_children(opc::XmlNode node, std::string_view local) {
  std::vector<opc::XmlNode> out;
  for (opc::XmlNode child : node.element_children()) {
    if (is_drawingml(child, local)) out.push_back(child);
  }
  return out;
}

// Compares the style id and the six flags that patch_table_style writes. A further table property
// has to be added in both places, or its change would go unnoticed.
bool same_style(const model::TableElement& a, const model::TableElement& b) {
  return a.style == b.style && a.firstRow == b.firstRow && a.lastRow == b.lastRow && a.firstCol == b.firstCol &&
         a.lastCol == b.lastCol && a.bandRow == b.bandRow && a.bandCol == b.bandCol;
}

// Paragraph formats count as text here, so a cell whose alignment alone has changed is also handed
// to the caller as a changed text.
bool same_text(const model::TableCell& a, const model::TableCell& b) {
  return a.text == b.text && a.runs == b.runs && a.paragraphs == b.paragraphs;
}

bool is_fill_element(opc::XmlNode node) {
  // noFill belongs to the list: it takes the place of a fill, so a new fill must replace it rather
  // than stand beside it.
  return name_in(node.local_name(), {"noFill", "solidFill", "gradFill", "blipFill", "pattFill", "grpFill"}) &&
         node.namespace_uri() == uri::kDrawingML;
}

// The tcPr of a cell brought up to the model: the changed attributes and,
// with `fill`, the cell's fill, which stands after the border lines and cell3D
// and before headers and extLst.
void patch_cell_properties(opc::XmlPatch& patch, const MarkupPrefixes& prefixes, opc::XmlNode tc,
                           const std::vector<OptionalAttribute>& base, const std::vector<OptionalAttribute>& next,
                           const model::TableCell* fill) {
  // A null `fill` leaves the cell's fill alone, while a cell whose model has no fill gives an
  // empty text, which removes the fill from the markup.
  const std::string fill_text = fill != nullptr ? write_cell_fill(prefixes, *fill) : std::string();
  if (opc::XmlNode tc_pr = opc::find_child(tc, uri::kDrawingML, "tcPr")) {
    // Pairs the lists by index, so both must come from cell_property_attributes, which gives the
    // same names in the same order for any cell.
    for (size_t i = 0; i < next.size(); ++i) {
      if (base[i].value != next[i].value) patch_attribute(patch, tc_pr, next[i].name, next[i].value);
    }
    if (fill == nullptr) return;
    bool placed = false;
    // Looks at direct children only, so the fills inside border lines such as lnL are not mistaken
    // for the cell's own.
    for (opc::XmlNode child : tc_pr.element_children()) {
      if (is_fill_element(child)) {
        // The first fill takes the new text and further ones are emptied, so that one fill at most
        // remains.
        opc::patch_replace(patch, child.start(), child.end(), placed ? std::string() : fill_text);
        placed = true;
      } else if (!placed && (is_drawingml(child, "headers") || is_drawingml(child, "extLst"))) {
        if (!fill_text.empty()) opc::patch_insert(patch, child.start(), fill_text);
        // Set even when the fill text is empty, so that a fill element found after this point is
        // removed instead of being written a second time.
        placed = true;
      }
    }
    if (!placed && !fill_text.empty()) opc::patch_append_child(patch, tc_pr, fill_text);
    return;
  }
  // Without a tcPr there is nothing to compare with, so all the attributes of the new state are
  // written, not just the changed ones.
  const std::string open = "<" + prefixes.a + "tcPr" + optional_attributes(next);
  const std::string markup =
      fill_text.empty() ? open + "/>" : open + ">" + fill_text + "</" + prefixes.a + "tcPr>";
  // The schema wants tcPr before the cell's extLst, so appending is right only when there is none.
  if (opc::XmlNode ext = opc::find_child(tc, uri::kDrawingML, "extLst")) {
    opc::patch_insert(patch, ext.start(), markup);
  } else {
    opc::patch_append_child(patch, tc, markup);
  }
}

// The table's tblPr brought up to the model's style id and flags: flags set
// or removed, the style id replaced, removed or put in its place (before the
// extLst; an inline table style gives way to it). A table without tblPr gets
// one as its first child.
void patch_table_style(opc::XmlPatch& patch, const MarkupPrefixes& prefixes, opc::XmlNode table,
                       const model::TableElement& base, const model::TableElement& next) {
  const std::string& a = prefixes.a;
  const FlagAttribute flags[] = {{"firstRow", next.firstRow}, {"lastRow", next.lastRow}, {"firstCol", next.firstCol},
                                 {"lastCol", next.lastCol},   {"bandRow", next.bandRow}, {"bandCol", next.bandCol}};
  // Must list the flags in the same order as `flags` above, since the loop below compares the two
  // by index.
  const bool before[] = {base.firstRow, base.lastRow, base.firstCol, base.lastCol, base.bandRow, base.bandCol};
  std::string style;
  // Stays empty when the model has no style id; below, an empty text means that there is nothing
  // to insert, or that the old style is removed.
  if (next.style) style = "<" + a + "tableStyleId>" + opc::escape_xml(*next.style) + "</" + a + "tableStyleId>";
  const opc::XmlNode tbl_pr = opc::find_child(table, uri::kDrawingML, "tblPr");
  if (!tbl_pr) {
    const std::string open = "<" + a + "tblPr" + flag_attributes(flags);
    const std::string markup = style.empty() ? open + "/>" : open + ">" + style + "</" + a + "tblPr>";
    // tblPr has to come before tblGrid and the rows, so it goes in front of whatever child is
    // first.
    if (opc::XmlNode first = table.first_element_child()) {
      opc::patch_insert(patch, first.start(), markup);
    } else {
      opc::patch_append_child(patch, table, markup);
    }
    return;
  }
  for (size_t i = 0; i < std::size(flags); ++i) {
    if (before[i] == flags[i].second) continue;
    // A flag that is off is taken away rather than written as "0". Example: firstRow going from
    // true to false drops the attribute, and bandRow going from false to true sets it to "1".
    patch_attribute(patch, tbl_pr, flags[i].first, flags[i].second ? std::optional<std::string>("1") : std::nullopt);
  }
  // Past this point the style id has changed, so an inline tableStyle is left alone when flags
  // alone differ.
  if (base.style == next.style) return;
  bool placed = false;
  for (opc::XmlNode child : tbl_pr.element_children()) {
    if (is_drawingml(child, "tableStyleId") || is_drawingml(child, "tableStyle")) {
      // Going from a style id to none replaces the element with the empty text, which deletes it.
      // If both kinds of child are present, the second is deleted as well.
      opc::patch_replace(patch, child.start(), child.end(), placed ? std::string() : style);
      placed = true;
    } else if (!placed && is_drawingml(child, "extLst")) {
      if (!style.empty()) opc::patch_insert(patch, child.start(), style);
      placed = true;
    }
  }
  if (!placed && !style.empty()) opc::patch_append_child(patch, tbl_pr, style);
}

// Whether the owner's fill (a cell's tcPr, a border line) would read back as
// another colour than the model's.
bool rereads_otherwise(const ColorReread* reread, opc::XmlNode owner, const std::optional<std::string>& color) {
  // False when colours are not reread, when the element is missing or when the model states no
  // colour, so none of these leads to a rewrite.
  return reread != nullptr && owner && color && (*reread)(owner) != color;
}

// The fills of a cell's border lines that would read back as other colours
// than the model's, the model's colour stated in their place. A line differs
// from its base in its colour alone only where colours are reread.
void restate_border_colors(opc::XmlPatch& patch, const MarkupPrefixes& prefixes, opc::XmlNode tc_pr,
                           const model::CellBorders& base, const model::CellBorders& next, const ColorReread* reread) {
  for (const BorderSlot& slot : kBorderSlots) {
    const std::optional<model::ShapeLine>& line = next.*slot.field;
    // A line present on one side only is skipped; table_fits_in_place has already sent such a
    // change to a full rewrite.
    if (!line || !(base.*slot.field)) continue;
    const opc::XmlNode node = opc::find_child(tc_pr, uri::kDrawingML, slot.element);
    if (!rereads_otherwise(reread, node, line->color)) continue;
    for (opc::XmlNode child : node.element_children()) {
      if (!is_fill_element(child)) continue;
      // Replaces the fill child alone, so the line's width, dash and other attributes stay as the
      // source has them.
      opc::patch_replace(patch, child.start(), child.end(), write_solid_fill(nested_prefixes(prefixes), line->color));
      break;
    }
  }
}

// Call only after table_fits_in_place has returned true: the loops index the columns and rows of
// `base` and `next` by the counts found in the markup.
void update_in_place(opc::XmlPatch& patch, const MarkupPrefixes& prefixes, opc::XmlNode table,
                     const model::TableElement& base, const model::TableElement& next, TableUpdate& update,
                     const ColorReread* reread, bool restate_grid) {
  const std::vector<opc::XmlNode> columns = collect_grid_columns(opc::find_child(table, uri::kDrawingML, "tblGrid"));
  const std::vector<opc::XmlNode> rows = collect_table_rows(table);
  // New markup inside the table takes the table's own prefix, which is in
  // scope wherever the table stands.
  MarkupPrefixes own = nested_prefixes(prefixes);
  // Example: a table written as a:tbl gives "a:", and one in a default namespace gives the empty
  // prefix, so new elements are named like their neighbours.
  own.a = table.prefix().empty() ? std::string() : std::string(table.prefix()) + ":";
  if (!same_style(base, next)) patch_table_style(patch, own, table, base, next);
  for (size_t i = 0; i < columns.size(); ++i) {
    // With restate_grid the widths, and further down the row heights, are written even where the
    // two models agree.
    if (restate_grid || base.columns[i] != next.columns[i]) {
      patch_attribute(patch, columns[i], "w", i64_to_string(next.columns[i]));
    }
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    const model::TableRow& base_row = base.rows[r];
    const model::TableRow& next_row = next.rows[r];
    if (restate_grid || base_row.height != next_row.height) {
      patch_attribute(patch, rows[r], "h", i64_to_string(next_row.height));
    }
    const std::vector<opc::XmlNode> cells = drawingml_children(rows[r], "tc");
    // The fit check compares the tc count with the columns but not with each model row, so the
    // smallest of the three counts keeps the indexes in range.
    const size_t count = std::min({cells.size(), base_row.cells.size(), next_row.cells.size()});
    for (size_t c = 0; c < count; ++c) {
      const model::TableCell& base_cell = base_row.cells[c];
      const model::TableCell& next_cell = next_row.cells[c];
      const opc::XmlNode tc_pr = opc::find_child(cells[c], uri::kDrawingML, "tcPr");
      // Where colours are reread, a fill of the model's is written only where
      // the markup would read back as another.
      const bool fill_changed = reread != nullptr && tc_pr && next_cell.fill
                                    ? rereads_otherwise(reread, tc_pr, *next_cell.fill)
                                    : base_cell.fill != next_cell.fill;
      // Changes markup inside the border lines, while patch_cell_properties touches the attributes
      // of tcPr and its direct fill children, so the two do not patch the same range.
      if (tc_pr) restate_border_colors(patch, own, tc_pr, base_cell.borders, next_cell.borders, reread);
      const std::vector<OptionalAttribute> base_attributes = cell_property_attributes(base_cell);
      const std::vector<OptionalAttribute> next_attributes = cell_property_attributes(next_cell);
      if (fill_changed || !attribute_lists_eq(base_attributes, next_attributes)) {
        // A null cell tells patch_cell_properties that only attributes changed and that the fill
        // in the markup stays.
        patch_cell_properties(patch, own, cells[c], base_attributes, next_attributes,
                              fill_changed ? &next_cell : nullptr);
      }
      if (!same_text(base_cell, next_cell)) {
        if (opc::XmlNode body = opc::find_child(cells[c], uri::kDrawingML, "txBody")) {
          // The entry points into `base` and `next`, so both models must outlive the use of the
          // returned update.
          update.texts.push_back({body, &base_cell, &next_cell});
        } else {
          // A cell without txBody has no body to hand over, so its text change is reported as a
          // note and the markup stays as it is.
          update.notes.emplace_back("table-cell-text");
        }
      }
    }
  }
}

}  // namespace

std::string table_cell_span_attributes(const model::TableCell& cell) {
  std::string out;
  // Spans and merge marks are left out where the model has none. A merged area is written as a
  // first cell with the span and covered cells with hMerge or vMerge.
  if (cell.rowSpan) out += " rowSpan=\"" + i64_to_string(*cell.rowSpan) + "\"";
  if (cell.gridSpan) out += " gridSpan=\"" + i64_to_string(*cell.gridSpan) + "\"";
  if (cell.hMerge) out += " hMerge=\"1\"";
  if (cell.vMerge) out += " vMerge=\"1\"";
  return out;
}

AlignTokens align_tokens_for_formats(const model::TableCell& cell) {
  AlignTokens out;
  // Adds one entry per paragraph format, empty where no alignment is set, so that the tokens line
  // up by index with the formats in write_cell_text_body.
  for (const model::ParagraphFormat& format : document::paragraph_formats_for_text(cell.text, cell.paragraphs)) {
    if (format.align) {
      out.emplace_back(std::string(align_token(*format.align)));
    } else {
      out.emplace_back();
    }
  }
  return out;
}

std::string write_cell_text_body(const MarkupPrefixes& prefixes, const model::TableCell& cell) {
  const std::string& a = prefixes.a;
  const std::vector<model::ParagraphFormat> formats = document::paragraph_formats_for_text(cell.text, cell.paragraphs);
  const std::vector<std::string> ppr = paragraph_props_markup(prefixes, formats, align_tokens_for_formats(cell));
  // The plain text is used only for a cell without runs; otherwise the paragraphs are built from
  // the runs, with an empty template because a new cell has no source formatting to carry on.
  const std::string paragraphs = cell.runs.empty()
                                     ? paragraphs_from_text(prefixes, cell.text, ppr, std::nullopt, "")
                                     : paragraphs_from_runs(prefixes, cell.runs, ppr, RunTemplate{}, "");
  // txBody requires bodyPr first, then the optional lstStyle, then the paragraphs.
  return "<" + a + "txBody><" + a + "bodyPr/><" + a + "lstStyle/>" + paragraphs + "</" + a + "txBody>";
}

// Gives six entries in a fixed order, with none as the value of an attribute to leave out.
// patch_cell_properties and attribute_lists_eq compare such lists by index, so an entry must not
// be skipped when it has no value.
std::vector<OptionalAttribute> cell_property_attributes(const model::TableCell& cell) {
  std::vector<OptionalAttribute> out;
  out.push_back({"marL", margin(cell.insets, &model::TextInsets::left, kDefaultInsetX)});
  out.push_back({"marR", margin(cell.insets, &model::TextInsets::right, kDefaultInsetX)});
  out.push_back({"marT", margin(cell.insets, &model::TextInsets::top, kDefaultInsetY)});
  out.push_back({"marB", margin(cell.insets, &model::TextInsets::bottom, kDefaultInsetY)});
  std::optional<std::string> vert;
  if (cell.vertical) vert = std::string(vertical_token(*cell.vertical));
  out.push_back({"vert", vert});
  std::optional<std::string> anchor;
  if (cell.anchor) anchor = std::string(anchor_token(*cell.anchor));
  out.push_back({"anchor", anchor});
  return out;
}

std::string write_cell_border_line(const MarkupPrefixes& prefixes, std::string_view name,
                                   const std::optional<model::ShapeLine>& line) {
  if (!line) return {};
  const std::string& a = prefixes.a;
  const std::string element = a + std::string(name);
  // The fill has to stand before prstDash in a line element. The dash is escaped because it goes
  // into the attribute as the model's text.
  return "<" + element + " w=\"" + i64_to_string(line->width) + "\">" +
         write_solid_fill(nested_prefixes(prefixes), line->color) + "<" + a + "prstDash val=\"" +
         opc::escape_xml(line->dash) + "\"/></" + element + ">";
}

std::string write_cell_borders(const MarkupPrefixes& prefixes, const model::CellBorders& borders) {
  std::string out;
  // A border the model does not have adds nothing, so a cell without borders gives an empty text.
  for (const BorderSlot& slot : kBorderSlots) out += write_cell_border_line(prefixes, slot.element, borders.*slot.field);
  return out;
}

std::string write_cell_fill(const MarkupPrefixes& prefixes, const model::TableCell& cell) {
  // No fill in the model gives an empty text, which patch_cell_properties reads as nothing to
  // insert or as the removal of an old fill.
  if (!cell.fill) return {};
  return write_solid_fill(nested_prefixes(prefixes), *cell.fill);
}

std::string write_table_cells(const MarkupPrefixes& prefixes, std::span<const model::TableCell> cells) {
  const std::string& a = prefixes.a;
  const MarkupPrefixes nested = nested_prefixes(prefixes);
  std::string out;
  for (const model::TableCell& cell : cells) {
    const std::string fill = write_cell_fill(nested, cell);
    // The schema fixes the order: txBody before tcPr, and inside tcPr the border lines before the
    // fill. Another order would give a table that does not match it.
    out += "<" + a + "tc" + table_cell_span_attributes(cell) + ">" + write_cell_text_body(nested, cell) + "<" + a +
           "tcPr" + optional_attributes(cell_property_attributes(cell)) + ">" + write_cell_borders(nested, cell.borders) +
           fill + "</" + a + "tcPr></" + a + "tc>";
  }
  return out;
}

// Expects the cells of a row to include those covered by a merge: it writes one tc per model cell
// and adds none to fill up the grid.
std::string write_table_rows(const MarkupPrefixes& prefixes, std::span<const model::TableRow> rows) {
  const std::string& a = prefixes.a;
  std::string out;
  for (const model::TableRow& row : rows) {
    out += "<" + a + "tr h=\"" + i64_to_string(row.height) + "\">" + write_table_cells(prefixes, row.cells) + "</" + a +
           "tr>";
  }
  return out;
}

std::string write_table_properties(const MarkupPrefixes& prefixes, const model::TableElement& table) {
  const std::string& a = prefixes.a;
  const FlagAttribute flags[] = {{"firstRow", table.firstRow}, {"lastRow", table.lastRow}, {"firstCol", table.firstCol},
                                 {"lastCol", table.lastCol},   {"bandRow", table.bandRow}, {"bandCol", table.bandCol}};
  std::string style;
  if (table.style) style = "<" + a + "tableStyleId>" + opc::escape_xml(*table.style) + "</" + a + "tableStyleId>";
  const MarkupPrefixes nested = nested_prefixes(prefixes);
  // Pending namespace declarations go on the tbl start tag, which puts them in scope for
  // everything inside. tblPr, tblGrid and the rows follow in the order the schema requires.
  return "<" + a + "tbl" + prefixes.pending_declarations + "><" + a + "tblPr" + flag_attributes(flags) + ">" + style +
         "</" + a + "tblPr><" + a + "tblGrid>" + write_grid_columns(a, table.columns) + "</" + a + "tblGrid>" +
         write_table_rows(nested, table.rows) + "</" + a + "tbl>";
}

// Gathers, row by row, the cell properties that update_in_place does not bring up to date, apart
// from border colours when they are reread. Texts, fills, margins and anchors are left out because
// a change in them can be patched.
std::vector<CellFormat> collect_cell_formats(std::span<const model::TableRow> rows) {
  std::vector<CellFormat> out;
  for (const model::TableRow& row : rows) {
    for (const model::TableCell& cell : row.cells) {
      out.push_back({cell.gridSpan, cell.rowSpan, cell.borders, cell.hMerge, cell.vMerge});
    }
  }
  return out;
}

std::vector<opc::XmlNode> collect_grid_columns(opc::XmlNode grid) {
  // A table without tblGrid gives an empty list, which then fails the column count in
  // table_fits_in_place if the model has columns.
  if (!grid) return {};
  return drawingml_children(grid, "gridCol");
}

// Takes direct children only, in document order, so the index in the result is the row number used
// for the models.
std::vector<opc::XmlNode> collect_table_rows(opc::XmlNode table) { return drawingml_children(table, "tr"); }

bool attribute_lists_eq(std::span<const OptionalAttribute> a, std::span<const OptionalAttribute> b) {
  // Compares pairs up to the shorter length. The lists passed in update_in_place both come from
  // cell_property_attributes and so have the same six names.
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

opc::XmlNode find_table_element(opc::XmlNode frame) {
  // Takes the first tbl in document order at any depth, as the table lies below other elements of
  // the frame. The null node tells the caller that there is none.
  for (opc::XmlNode node : frame.descendants()) {
    if (is_drawingml(node, "tbl")) return node;
  }
  return {};
}

bool table_fits_in_place(opc::XmlNode table, const model::TableElement& base, const model::TableElement& next,
                         bool colors_reread) {
  const std::vector<opc::XmlNode> columns = collect_grid_columns(opc::find_child(table, uri::kDrawingML, "tblGrid"));
  const std::vector<opc::XmlNode> rows = collect_table_rows(table);
  // The markup has to agree with both models: with `base` because changes are found by comparing
  // against it, with `next` because its values are written by index.
  if (columns.size() != next.columns.size() || columns.size() != base.columns.size()) return false;
  if (rows.size() != next.rows.size() || rows.size() != base.rows.size()) return false;
  for (opc::XmlNode row : rows) {
    // Cells covered by a merge still have a tc of their own. In a grid of three columns, a row
    // whose first cell spans two has three tc elements, the second with hMerge, and so passes.
    if (drawingml_children(row, "tc").size() != columns.size()) return false;
  }
  std::vector<CellFormat> before = collect_cell_formats(base.rows);
  std::vector<CellFormat> after = collect_cell_formats(next.rows);
  // Colours are cleared in the copies only, so that a border differing in colour alone does not
  // force a full rewrite; restate_border_colors deals with it in place.
  if (colors_reread) {
    for (std::vector<CellFormat>* formats : {&before, &after}) {
      for (CellFormat& format : *formats) {
        for (const BorderSlot& slot : kBorderSlots) {
          if (std::optional<model::ShapeLine>& line = format.borders.*slot.field) line->color.reset();
        }
      }
    }
  }
  // Any remaining difference, such as a new span or a border width going from 12700 to 25400,
  // makes the table unfit, because the in-place path has no step that writes it.
  return before == after;
}

// Tells whether write_cell_border_line could state this line again: it writes a width, a solid
// fill and a preset dash, so compound lines and custom dashes do not fit.
bool line_fits_model(opc::XmlNode line) {
  static constexpr std::string_view kKnownDashes[] = {"dot",       "dash",        "solid",        "lgDash",
                                                      "sysDot",    "dashDot",     "sysDash",      "lgDashDot",
                                                      "sysDashDot", "lgDashDotDot", "sysDashDotDot"};
  if (!pptx::has_visible_fill(line)) return false;
  // A missing cmpd means a single line, the same as "sng", so only another stated value is
  // refused.
  if (std::optional<std::string_view> cmpd = line.attribute("cmpd"); cmpd && *cmpd != "sng") return false;
  if (opc::find_child(line, uri::kDrawingML, "custDash")) return false;
  opc::XmlNode dash = opc::find_child(line, uri::kDrawingML, "prstDash");
  std::optional<std::string_view> value = dash.attribute("val");
  // A line without a preset dash, or with one that has no value, is accepted before the names are
  // compared. A value outside the list is refused.
  if (!dash || !value) return true;
  for (std::string_view known : kKnownDashes) {
    if (known == *value) return true;
  }
  return false;
}

// Returns the first element that a rewrite from the model would lose, a cell3D or a border line
// that does not fit, or the null node when there is none.
opc::XmlNode unsupported_table_format(opc::XmlNode table) {
  for (opc::XmlNode node : table.descendants()) {
    if (!node.is_element() || node.namespace_uri() != uri::kDrawingML) continue;
    if (node.local_name() == "cell3D") return node;
    bool border = false;
    for (const BorderSlot& slot : kBorderSlots) border = border || node.local_name() == slot.element;
    // The parent is checked so that an element of the same name elsewhere in the table is not
    // judged as a cell border.
    if (border && is_drawingml(node.parent(), "tcPr") && !line_fits_model(node)) return node;
  }
  return {};
}

TableUpdate patch_table(opc::XmlPatch& patch, const MarkupPrefixes& prefixes, opc::XmlNode frame,
                        const model::TableElement& base, const model::TableElement& next, const ColorReread* reread,
                        bool restate_grid) {
  TableUpdate update;
  const opc::XmlNode table = find_table_element(frame);
  if (!table) {
    // Without a table there is nothing to patch or replace, so the note is all that the caller
    // gets.
    update.notes.emplace_back("table");
    return update;
  }
  // Patching in place comes first because it keeps markup the model does not know; the rewrite
  // below puts the model's own markup in place of the whole tbl.
  if (table_fits_in_place(table, base, next, reread != nullptr)) {
    update_in_place(patch, prefixes, table, base, next, update, reread, restate_grid);
    return update;
  }
  // The note belongs to the rewrite alone, as the in-place path leaves such elements standing. It
  // does not stop the rewrite, which goes ahead without the format.
  if (unsupported_table_format(table)) update.notes.emplace_back("table-format");
  // Covers just the tbl element, so the frame around it stays as it was. The new markup already
  // holds the cell texts, so update.texts stays empty here.
  opc::patch_replace(patch, table.start(), table.end(), write_table_properties(prefixes, next));
  return update;
}

}  // namespace slides::pptx::markup
