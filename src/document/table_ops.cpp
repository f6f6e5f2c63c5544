// The grid operations of tables: table_insert, table_row_insert,
// table_column_insert, table_style_options, table_cell_size, table_distribute,
// table_cells_merge and table_cell_split. Every one that works on an existing
// table first makes sure its rows and merges fit its grid; all but
// table_insert commit every accepted request, also when the table comes out
// as it was.
#include "document/table_ops.h"

#include <algorithm>

#include "base/fatal.h"
#include "base/format.h"
#include "document/history.h"
#include "document/number_params.h"
#include "document/operations.h"
#include "document/element_ops.h"
#include "document/param_checks.h"
#include "document/targets.h"
#include "document/paragraph_formats.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "document/text_params.h"
#include "document/text_runs.h"

namespace slides::document {

namespace {

// Both size lists share this text, which is why it names rowHeights and columnWidths together
// whichever of them was malformed.
constexpr std::string_view kSizeListReason =
    "rowHeights and columnWidths must be non-empty lists of { index, size }, size \u2014 a whole number of EMU from 0";
constexpr std::string_view kCellsReason = "cells must be a non-empty list of { row, column }";
// Entry i is the name reported for entry i of kFlags in handle_table_style_options, so the two
// lists must keep the same order and length.
constexpr std::string_view kStyleFlags[] = {"firstRow", "lastRow", "bandRow", "firstCol", "lastCol", "bandCol"};

// As in the other parameter structs here, the members stay raw Param values, present or absent and
// of whatever JSON type. The handlers test presence, type and range themselves.
struct TableInsertParams {
  Param slideId, rows, columns;
};
// Ties each request key to its member. The handlers' error texts spell the same keys by hand, so a
// key renamed here needs its messages changed too.
inline auto describe(model::Tag<TableInsertParams>) {
  using P = TableInsertParams;
  return model::record<P>("TableInsertParams", model::field("slideId", &P::slideId), model::field("rows", &P::rows),
                          model::field("columns", &P::columns));
}
// Serves both row and column insertion; the handler decides which of the two the index counts.
struct TableIndexParams {
  Param slideId, elementId, index;
};
inline auto describe(model::Tag<TableIndexParams>) {
  using P = TableIndexParams;
  return model::record<P>("TableIndexParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("index", &P::index));
}
// Each flag may be absent, which keeps the table's current setting, but a request that gives none
// of the six is refused.
struct TableStyleOptionsParams {
  Param slideId, elementId, firstRow, lastRow, bandRow, firstCol, lastCol, bandCol;
};
inline auto describe(model::Tag<TableStyleOptionsParams>) {
  using P = TableStyleOptionsParams;
  return model::record<P>("TableStyleOptionsParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("firstRow", &P::firstRow),
                          model::field("lastRow", &P::lastRow), model::field("bandRow", &P::bandRow),
                          model::field("firstCol", &P::firstCol), model::field("lastCol", &P::lastCol),
                          model::field("bandCol", &P::bandCol));
}
// Either list may be absent, though not both.
struct TableCellSizeParams {
  Param slideId, elementId, rowHeights, columnWidths;
};
inline auto describe(model::Tag<TableCellSizeParams>) {
  using P = TableCellSizeParams;
  return model::record<P>("TableCellSizeParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("rowHeights", &P::rowHeights),
                          model::field("columnWidths", &P::columnWidths));
}
struct TableDistributeParams {
  Param slideId, elementId, axis;
};
inline auto describe(model::Tag<TableDistributeParams>) {
  using P = TableDistributeParams;
  return model::record<P>("TableDistributeParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("axis", &P::axis));
}
// rows and columns are the numbers of parts to make out of the cell, so 1 by 1 is refused as no
// split at all.
struct TableCellSplitParams {
  Param slideId, elementId, cell, rows, columns;
};
inline auto describe(model::Tag<TableCellSplitParams>) {
  using P = TableCellSplitParams;
  return model::record<P>("TableCellSplitParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("cell", &P::cell),
                          model::field("rows", &P::rows), model::field("columns", &P::columns));
}
// The two positions are opposite corners of the area, in either order.
struct TableCellsMergeParams {
  Param slideId, elementId, from, to;
};
inline auto describe(model::Tag<TableCellsMergeParams>) {
  using P = TableCellsMergeParams;
  return model::record<P>("TableCellsMergeParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("from", &P::from),
                          model::field("to", &P::to));
}


// An absent value and one that is not an integer both come out empty, so callers answer the two
// cases with one message.
std::optional<int64_t> integer_of(const json::Value* value) {
  return value != nullptr ? integer_value(*value) : std::nullopt;
}

// A whole number (2.0 counts) as a double.
std::optional<double> whole_of(const json::Value* value) {
  if (value == nullptr || !is_whole_number(*value)) return std::nullopt;
  return value->to_f64();
}

// Reads a whole number within low..high, both ends included. With 1 and 10, the value 10 is
// accepted, while 0, 11, 2.5 and an absent value all give an empty result.
std::optional<int64_t> whole_count(const json::Value* value, int64_t low, int64_t high) {
  const std::optional<double> v = whole_of(value);
  // The range is tested on the double, before the cast, because converting a double that does not
  // fit int64_t is undefined behaviour.
  if (!v || *v < static_cast<double>(low) || *v > static_cast<double>(high)) return std::nullopt;
  return static_cast<int64_t>(*v);
}

// The index of a row or column insertion: a whole value from 0 to `count`.
DocResult<size_t> insertion_index(const json::Value* value, size_t count) {
  const std::optional<double> index = whole_of(value);
  if (!index) return err(invalid_params("index must be a whole number"));
  // count itself is allowed and means "after the last one": a table of 3 rows takes 0, 1, 2 or 3.
  // A number outside that range gets its own error code, unlike a value that is not a whole
  // number.
  if (*index < 0 || *index > static_cast<double>(count)) {
    return err(document_error("index-out-of-range", fill("index {} outside 0..{}", quoted_number(*value), count)));
  }
  return static_cast<size_t>(*index);
}

// Puts a new table at the end of the slide's element list. It does not go through
// replace_table_element, since there is no earlier table to replace, and so builds the answer and
// counts the cells itself.
DocResult<json::Object> handle_table_insert(CoreDocument& document, const TableInsertParams& params) {
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  const std::optional<int64_t> rows = whole_count(given(params.rows), 1, model::kMaxTableTracks);
  const std::optional<int64_t> columns = whole_count(given(params.columns), 1, model::kMaxTableTracks);
  if (!rows || !columns) {
    return err(invalid_params(fill("rows and columns must be whole numbers from 1 to {}", model::kMaxTableTracks)));
  }
  const model::Deck& deck = open_deck(document);
  // The id is requested only after the slide and both counts have been accepted, so a refused
  // request does not get this far.
  auto id = new_element_id(document, deck.slides[slide_index.value()].id, false);
  if (!id.ok()) return err(std::move(id).error());
  model::TableElement table =
      model::new_table_element(deck.pageSize.width, deck.pageSize.height, static_cast<size_t>(*rows),
                               static_cast<size_t>(*columns), std::move(id).value());
  // The edit is made on a copy; the deck's own slide is handed over to commit_slide_edit only as a
  // finished whole.
  model::Slide edited = deck.slides[slide_index.value()];
  json::Object answer;
  // The answer has to be built before the next step moves the table into the slide.
  answer.insert_or_assign("element", element_value(model::Element(table)));
  edited.elements.push_back(std::move(table));
  // A new table of 3 rows and 4 columns adds 12. The factors are widened first so that the product
  // is computed in 64 bits.
  document.table_cells_made += static_cast<uint64_t>(*rows) * static_cast<uint64_t>(*columns);
  const uint64_t rev = commit_slide_edit(document, slide_index.value(), std::move(edited));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// Inserts a row before position index, or after the last row when index equals the row count. The
// work is done on the copy of the table inside the target, so every early return leaves the
// document's table untouched.
DocResult<json::Object> handle_table_row_insert(CoreDocument& document, const TableIndexParams& params) {
  auto target = find_table_target(document, params.slideId, params.elementId, "{} has no rows");
  if (!target.ok()) return err(std::move(target).error());
  model::TableElement& table = target.value().table;
  auto index = insertion_index(given(params.index), table.rows.size());
  if (!index.ok()) return err(std::move(index).error());
  // Checked after the index, so a full table with a bad index reports the index. The test comes
  // before the insertion, which keeps the row count within the limit afterwards.
  if (table.rows.size() >= model::kMaxTableTracks) {
    return err(invalid_params(fill("a table holds at most {} rows", model::kMaxTableTracks)));
  }
  // The new row takes the height of the row above it, or of the present first row when it goes on
  // top: index 2 copies row 1, index 0 copies row 0. In a table without rows template_row is 0 and
  // matches nothing, so the default height is used.
  const size_t template_row = index.value() > 0 ? index.value() - 1 : 0;
  const int64_t height = template_row < table.rows.size() ? table.rows[template_row].height : model::kNewRowHeight;
  model::insert_table_row(table, index.value(), height);
  return replace_table_element(document, target.value().slide, target.value().element, std::move(table));
}

// Mirrors handle_table_row_insert for columns; only the fallback size differs.
DocResult<json::Object> handle_table_column_insert(CoreDocument& document, const TableIndexParams& params) {
  auto target = find_table_target(document, params.slideId, params.elementId, "{} has no columns");
  if (!target.ok()) return err(std::move(target).error());
  model::TableElement& table = target.value().table;
  auto index = insertion_index(given(params.index), table.columns.size());
  if (!index.ok()) return err(std::move(index).error());
  if (table.columns.size() >= model::kMaxTableTracks) {
    return err(invalid_params(fill("a table holds at most {} columns", model::kMaxTableTracks)));
  }
  // A table without columns takes one as wide as its frame.
  int64_t width = std::max(table.transform.width, model::kMinColumnWidth);
  // The width comes from the column to the left, or from column 0 for an insertion at the front.
  // The subtraction stays in range because insertion_index has limited the index to the column
  // count: with 3 columns, index 3 reads column 2.
  if (!table.columns.empty()) width = table.columns[index.value() > 0 ? index.value() - 1 : 0];
  model::insert_table_column(table, index.value(), width);
  return replace_table_element(document, target.value().slide, target.value().element, std::move(table));
}

// Sets the flags that the request names and leaves the others alone. Flags are written to the
// target's copy as they are checked, so when a later one turns out not to be a boolean, the
// earlier ones are dropped with the copy.
DocResult<json::Object> handle_table_style_options(CoreDocument& document, const TableStyleOptionsParams& params) {
  auto target =
      find_table_target(document, params.slideId, params.elementId, "{} has no table style parts");
  if (!target.ok()) return err(std::move(target).error());
  model::TableElement& table = target.value().table;
  // Joins a parameter and the table field it sets through member pointers, so that one loop
  // handles all six flags.
  struct Flag {
    Param TableStyleOptionsParams::*param;
    bool model::TableElement::*field;
  };
  static constexpr Flag kFlags[] = {{&TableStyleOptionsParams::firstRow, &model::TableElement::firstRow},
                                    {&TableStyleOptionsParams::lastRow, &model::TableElement::lastRow},
                                    {&TableStyleOptionsParams::bandRow, &model::TableElement::bandRow},
                                    {&TableStyleOptionsParams::firstCol, &model::TableElement::firstCol},
                                    {&TableStyleOptionsParams::lastCol, &model::TableElement::lastCol},
                                    {&TableStyleOptionsParams::bandCol, &model::TableElement::bandCol}};
  bool any = false;
  for (size_t i = 0; i < std::size(kFlags); ++i) {
    const Param& value = params.*kFlags[i].param;
    if (!value) continue;
    if (!value->is_bool()) return err(invalid_params(fill("{} must be true or false", kStyleFlags[i])));
    table.*kFlags[i].field = value->as_bool();
    // Records that a flag was present, not that it changed something: false counts, and so does
    // the value the table already has.
    any = true;
  }
  if (!any) return err(invalid_params(fill("name at least one of {}", join_names(kStyleFlags))));
  return replace_table_element(document, target.value().slide, target.value().element, std::move(table));
}

// Checks the indexes of a size list against the track count.
DocResult<model::TrackSizes> sized_tracks(const std::vector<std::pair<int64_t, int64_t>>& entries, size_t count,
                                          std::string_view what) {
  model::TrackSizes out;
  for (const auto& [index, size] : entries) {
    // The sign is tested first, because a negative index cast to unsigned would turn into a huge
    // number. With 3 rows, indexes 0 to 2 pass and 3 is refused.
    if (index < 0 || static_cast<uint64_t>(index) >= count) {
      return err(document_error("index-out-of-range", fill("no {} {}", what, index)));
    }
    // Entries keep their order, and an index listed twice is passed on twice.
    out.emplace_back(static_cast<size_t>(index), size);
  }
  return out;
}

// Reads both lists and checks both against the grid before a single size is applied, so an error
// in columnWidths also keeps the row heights from changing.
DocResult<json::Object> handle_table_cell_size(CoreDocument& document, const TableCellSizeParams& params) {
  auto target = find_table_target(document, params.slideId, params.elementId, "{} has no grid");
  if (!target.ok()) return err(std::move(target).error());
  // This must be tested on the parameters themselves: parse_index_size_list turns an absent list
  // into an empty one, and afterwards a request with neither list would look like a valid one with
  // nothing to do.
  if (!params.rowHeights && !params.columnWidths) return err(invalid_params("name at least one of rowHeights, columnWidths"));
  auto heights = parse_index_size_list(given(params.rowHeights));
  if (!heights.ok()) return err(std::move(heights).error());
  auto widths = parse_index_size_list(given(params.columnWidths));
  if (!widths.ok()) return err(std::move(widths).error());
  model::TableElement& table = target.value().table;
  auto rows = sized_tracks(heights.value(), table.rows.size(), "row");
  if (!rows.ok()) return err(std::move(rows).error());
  auto columns = sized_tracks(widths.value(), table.columns.size(), "column");
  if (!columns.ok()) return err(std::move(columns).error());
  // The argument order is columns, then rows, the reverse of the order in which they were checked.
  model::apply_table_sizes(table, columns.value(), rows.value());
  return replace_table_element(document, target.value().slide, target.value().element, std::move(table));
}

DocResult<json::Object> handle_table_distribute(CoreDocument& document, const TableDistributeParams& params) {
  auto target = find_table_target(document, params.slideId, params.elementId, "{} has no grid");
  if (!target.ok()) return err(std::move(target).error());
  const json::Value* axis = given(params.axis);
  // Presence and type are tested before as_string reads the value, and the short-circuit keeps
  // that order. Only the two exact words get through to distribute_table_axis.
  if (axis == nullptr || !axis->is_string() || (axis->as_string() != "rows" && axis->as_string() != "columns")) {
    return err(invalid_params("axis must be one of rows, columns"));
  }
  model::distribute_table_axis(target.value().table, axis->as_string());
  return replace_table_element(document, target.value().slide, target.value().element,
                               std::move(target.value().table));
}

std::string covered_reason(size_t row, size_t column) {
  return fill("cell {}:{} is covered by a merge, name the leading cell", row, column);
}

// Splits one cell into rows by columns parts. Unlike the other handlers it does not edit the
// target's table: split_table_cell returns either a new table or the reason why it could not make
// one.
DocResult<json::Object> handle_table_cell_split(CoreDocument& document, const TableCellSplitParams& params) {
  auto target = find_table_target(document, params.slideId, params.elementId, "{} has no cells");
  if (!target.ok()) return err(std::move(target).error());
  const model::TableElement& table = target.value().table;
  auto cell = find_cell(table.rows, given(params.cell), "cell must be { row, column } whole numbers");
  if (!cell.ok()) return err(std::move(cell).error());
  const std::optional<int64_t> rows = integer_of(given(params.rows));
  const std::optional<int64_t> columns = integer_of(given(params.columns));
  // No upper limit is tested here; counts that are too large come back from split_table_cell as
  // one of the faults handled below.
  if (!rows || !columns || *rows < 1 || *columns < 1) return err(invalid_params("rows and columns must be whole numbers from 1"));
  if (*rows == 1 && *columns == 1) return err(invalid_params("split needs at least two parts"));
  const auto [r, c] = cell.value();
  // A covered cell is only a part of a merged area, so the request has to name the cell that leads
  // it.
  if (model::is_covered(table.rows[r].cells[c])) return err(invalid_params(covered_reason(r, c)));
  auto split = model::split_table_cell(table, r, c, *rows, *columns);
  // The result is a variant. Each case of the switch returns, so a fault listed there never
  // reaches the std::get at the end, which expects a table.
  if (const auto* fault = std::get_if<model::SplitFault>(&split)) {
    switch (*fault) {
      case model::SplitFault::TooSmall:
        // The message gives columns first: a request for 2 rows and 3 columns reads "3 by 2".
        return err(invalid_params(fill("cell {}:{} is too small to split into {} by {}", r, c, *columns, *rows)));
      case model::SplitFault::TooManyColumns:
        return err(invalid_params(fill("the grid would hold more than {} columns", model::kMaxTableTracks)));
      case model::SplitFault::TooManyRows:
        return err(invalid_params(fill("the grid would hold more than {} rows", model::kMaxTableTracks)));
    }
  }
  return replace_table_element(document, target.value().slide, target.value().element,
                               std::get<model::TableElement>(std::move(split)));
}

// The first cell, in row order, of a merged area that lies partly inside the rectangle.
std::optional<model::CellPosition> crossing_cell(const model::TableElement& table, const model::CellRect& rect) {
  // Gives, for each grid position, the position of the cell that leads it.
  const auto leads = model::leading_cells(table);
  for (size_t i = 0; i < leads.size(); ++i) {
    for (size_t j = 0; j < leads[i].size(); ++j) {
      const model::CellPosition cell{i, j};
      // An area crosses the edge exactly when one of its cells and its leading cell lie on
      // different sides. With 0:0 and 0:1 merged and a rectangle covering only column 1, cell 0:1
      // is inside while its lead 0:0 is outside, so 0:1 is returned. Areas wholly inside or wholly
      // outside never match.
      if (rect.contains(cell) != rect.contains(leads[i][j])) return cell;
    }
  }
  return std::nullopt;
}

// The text and runs of the cells that a merge joins, one paragraph each.
std::pair<std::string, std::vector<model::TextRun>> merged_content(const std::vector<const model::TableCell*>& cells) {
  // Text and runs are built in step, so that the runs, put end to end, spell the same characters
  // as the text.
  std::string text;
  std::vector<model::TextRun> runs;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) {
      // The separator goes into both: cells "A" and "B" give the text "A\nB" and a run of its own
      // for the line feed. An empty cell still gets its separator, so the number of paragraphs
      // follows the number of cells.
      text += '\n';
      model::TextRun line_feed;
      line_feed.text = "\n";
      runs.push_back(std::move(line_feed));
    }
    text += cells[i]->text;
    for (model::TextRun& run : runs_of_text(cells[i]->text, cells[i]->runs)) runs.push_back(std::move(run));
  }
  return {text, normalize_runs(text, std::move(runs))};
}

// Joins a rectangle of cells into its top left cell. All checks and the gathering of the content
// come before the loop that rewrites the cells, as that loop clears the cells the content is read
// from.
DocResult<json::Object> handle_table_cells_merge(CoreDocument& document, const TableCellsMergeParams& params) {
  auto target = find_table_target(document, params.slideId, params.elementId, "{} has no cells");
  if (!target.ok()) return err(std::move(target).error());
  model::TableElement& table = target.value().table;
  constexpr std::string_view kCornerReason = "from and to must be { row, column } whole numbers";
  auto from = find_cell(table.rows, given(params.from), kCornerReason);
  if (!from.ok()) return err(std::move(from).error());
  auto to = find_cell(table.rows, given(params.to), kCornerReason);
  if (!to.ok()) return err(std::move(to).error());
  if (from.value() == to.value()) return err(invalid_params("merge needs a rectangle of at least two cells"));
  const auto [from_row, from_column] = from.value();
  const auto [to_row, to_column] = to.value();
  // Sorts the corners, so that any two opposite ones describe the same area: from 2:3 to 1:1 gives
  // top 1, left 1, bottom 2, right 3.
  const model::CellRect rect{std::min(from_row, to_row), std::min(from_column, to_column), std::max(from_row, to_row),
                             std::max(from_column, to_column)};
  // The top left cell is to lead the merge, so it cannot belong to another one. This test comes
  // before the crossing test to give the answer that names the leading cell.
  if (model::is_covered(table.rows[rect.top].cells[rect.left])) return err(invalid_params(covered_reason(rect.top, rect.left)));
  // Past this point each older merge lies either fully inside the rectangle, where the new one
  // absorbs it, or fully outside.
  if (auto cell = crossing_cell(table, rect)) {
    return err(invalid_params(fill("a merge crosses the rectangle at cell {}:{}", cell->row, cell->column)));
  }
  // Taken now as values of their own, because the source cells are reset further down.
  auto [text, runs] =
      merged_content(model::merge_source_cells(model::table_cell_positions(table.rows), rect, table));
  // Both ends belong to the rectangle, hence the 1: rows 1 to 2 and columns 1 to 3 make 2 rows and
  // 3 columns.
  const int64_t rows = static_cast<int64_t>(rect.bottom - rect.top + 1);
  const int64_t columns = static_cast<int64_t>(rect.right - rect.left + 1);
  for (size_t i = rect.top; i <= rect.bottom; ++i) {
    for (size_t j = rect.left; j <= rect.right; ++j) {
      model::TableCell& cell = table.rows[i].cells[j];
      if (i == rect.top && j == rect.left) {
        // The leading cell keeps its own paragraph formats as the starting point, and they are
        // normalized against the joined text, not the text it had before.
        cell.paragraphs = normalize_paragraph_formats(text, cell.paragraphs);
        cell.text = text;
        if (!runs.empty()) cell.runs = runs;
        cell.gridSpan = model::stored_span(columns);
        cell.rowSpan = model::stored_span(rows);
        continue;
      }
      // A cell that a merge covered already gave the merge nothing (only
      // leading cells are joined) and stays as it is, its markup with it; a
      // leading cell the merge covers now starts afresh.
      if (!model::is_covered(cell)) cell = model::TableCell{};
      // The flags follow from the position alone, which also overwrites those of an absorbed
      // merge. In the area 1:1 to 2:3, cell 1:2 gets only hMerge, 2:1 only vMerge, and 2:2 both.
      cell.hMerge = j > rect.left;
      cell.vMerge = i > rect.top;
      // Covered cells on the left edge repeat the column span and those on the top edge the row
      // span; all others have their spans cleared, including any left from an older merge.
      cell.gridSpan = j == rect.left ? model::stored_span(columns) : std::nullopt;
      cell.rowSpan = i == rect.top ? model::stored_span(rows) : std::nullopt;
    }
  }
  return replace_table_element(document, target.value().slide, target.value().element, std::move(table));
}

}  // namespace

// The single entry point of the handlers that work on an existing table. Besides finding it, the
// function vouches for a rectangular grid, which is what lets those handlers index rows and cells
// directly.
DocResult<TableTarget> find_table_target(const CoreDocument& document, const Param& slide_id, const Param& element_id,
                                         std::string_view not_table) {
  auto target = find_element_target(document, slide_id, element_id);
  if (!target.ok()) return err(std::move(target).error());
  const model::Element& element = target_element(document, target.value());
  const auto* table = std::get_if<model::TableElement>(&element);
  if (table == nullptr) return err(invalid_params(fill(not_table, model::element_kind(element))));
  if (auto fault = model::table_grid_fault(*table)) {
    return err(document_error("invalid-element", fill("table {} is not a rectangular grid: {}", table->id, *fault)));
  }
  // The table is returned as a copy. Handlers may change it freely, and nothing reaches the
  // document until replace_table_element is called with the same two indexes.
  return TableTarget{target.value().slide, target.value().element, *table};
}

// Swaps the edited table in for the old one and commits the slide. The indexes must come from
// find_table_target, with no change to the deck's slides or elements in between.
DocResult<json::Object> replace_table_element(CoreDocument& document, size_t slide, size_t element,
                                              model::TableElement table) {
  model::Deck& deck = open_deck(document);
  // A wrong index here means a broken caller, not a bad request, so it ends in fatal instead of an
  // error answer. The message states the rule: the table stands in its place.
  if (slide >= deck.slides.size() || element >= deck.slides[slide].elements.size()) {
    fatal("таблица стоит на своём месте");
  }
  // The slide is copied without its elements, which are then copied one by one
  // but for the table, so that a large table is not copied only to be replaced.
  model::Slide& current = deck.slides[slide];
  model::Slide edited = [&current] {
    // The elements go back whether the copy succeeds or not.
    struct SetAside {
      model::Slide& slide;
      std::vector<model::Element> elements;
      // Swapping vectors moves no elements and copies none; the slide is just left with an empty
      // list for a moment.
      explicit SetAside(model::Slide& s) : slide(s) { elements.swap(slide.elements); }
      ~SetAside() { slide.elements.swap(elements); }
    } aside(current);
    // The returned copy is made before the local guard is destroyed, so it has an empty element
    // list, while the slide gets its elements back on the way out.
    return current;
  }();
  edited.elements.reserve(current.elements.size());
  for (size_t i = 0; i < current.elements.size(); ++i) {
    // The new table takes the old one's index, so the order of the elements on the slide stays the
    // same.
    if (i == element) edited.elements.emplace_back(std::move(table));
    else edited.elements.push_back(current.elements[i]);
  }
  // Inserted rows and columns and split cells are cells made.
  const uint64_t had = table_cells(current.elements[element]);
  const uint64_t has = table_cells(edited.elements[element]);
  // The counter only goes up: from 12 cells to 16 adds 4, while an equal or smaller count adds
  // nothing. The test also keeps the unsigned subtraction from wrapping around.
  if (has > had) document.table_cells_made += has - had;
  json::Object answer;
  // Has to be read before the commit, which takes the edited slide away.
  answer.insert_or_assign("element", element_value(edited.elements[element]));
  const uint64_t rev = commit_slide_edit(document, slide, std::move(edited));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// Stops at the first bad entry, so the caller gets either the complete list or an error. Repeated
// cells are kept as they come.
DocResult<std::vector<model::CellPosition>> parse_cells_param(const std::vector<model::TableRow>& rows,
                                                              const json::Value* cells) {
  // Absent means the whole table, whereas an empty list is refused below.
  if (cells == nullptr) return model::table_cell_positions(rows);
  if (!cells->is_array() || cells->as_array().empty()) return err(invalid_params(std::string(kCellsReason)));
  std::vector<model::CellPosition> positions;
  positions.reserve(cells->as_array().size());
  for (const json::Value& item : cells->as_array()) {
    const std::optional<int64_t> row = integer_of(item.get("row"));
    const std::optional<int64_t> column = integer_of(item.get("column"));
    if (!row || !column) return err(invalid_params(std::string(kCellsReason)));
    // The row is checked before it is used to look up that row's own cell count, and negative
    // numbers are ruled out before the unsigned casts.
    if (*row < 0 || *column < 0 || static_cast<uint64_t>(*row) >= rows.size() ||
        static_cast<uint64_t>(*column) >= rows[static_cast<size_t>(*row)].cells.size()) {
      return err(document_error("index-out-of-range", fill("no cell {}:{}", *row, *column)));
    }
    positions.push_back(model::CellPosition{static_cast<size_t>(*row), static_cast<size_t>(*column)});
  }
  return positions;
}

// Checks form only. Even a negative index passes here, since the number of rows or columns is not
// known; sized_tracks does that check afterwards.
DocResult<std::vector<std::pair<int64_t, int64_t>>> parse_index_size_list(const json::Value* value) {
  std::vector<std::pair<int64_t, int64_t>> entries;
  if (value == nullptr) return entries;
  if (!value->is_array() || value->as_array().empty()) return err(invalid_params(std::string(kSizeListReason)));
  for (const json::Value& item : value->as_array()) {
    const std::optional<int64_t> index = integer_of(item.get("index"));
    const std::optional<int64_t> size = integer_of(item.get("size"));
    // A size of 0 is accepted, a negative one is not.
    if (!index || !size || *size < 0) return err(invalid_params(std::string(kSizeListReason)));
    entries.emplace_back(*index, *size);
  }
  return entries;
}

// The strings are the names under which the handlers enter the operation table, so a new handler
// needs a line here as well.
void register_table_ops(OperationTable& table) {
  table.add<handle_table_insert>("table_insert");
  table.add<handle_table_row_insert>("table_row_insert");
  table.add<handle_table_column_insert>("table_column_insert");
  table.add<handle_table_style_options>("table_style_options");
  table.add<handle_table_cell_size>("table_cell_size");
  table.add<handle_table_distribute>("table_distribute");
  table.add<handle_table_cell_split>("table_cell_split");
  table.add<handle_table_cells_merge>("table_cells_merge");
}

}  // namespace slides::document
