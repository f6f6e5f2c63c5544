// The cell formats of tables: table_cell_format (anchor, fill and borders of
// every addressed cell, covered ones included) and table_text_format
// (alignment, insets and direction of the leading cells only, since a merged
// area's text lives in its leading cell). Both commit every accepted request.
#include <algorithm>

#include "base/format.h"
#include "document/operations.h"
#include "document/param_checks.h"
#include "document/paragraph_formats.h"
#include "document/shared.h"
#include "document/table_ops.h"
#include "document/text_params.h"
#include "model/json_read.h"
#include "model/table_grid.h"

namespace slides::document {

namespace {

// Runs parallel to kBorderSides: apply_cell_look uses one index for both, so a side added, removed
// or moved in one list must change in the other too.
constexpr std::optional<model::ShapeLine> model::CellBorders::*kBorderFields[] = {
    &model::CellBorders::left,   &model::CellBorders::right,        &model::CellBorders::top,
    &model::CellBorders::bottom, &model::CellBorders::diagonalDown, &model::CellBorders::diagonalUp};

// The values stay raw JSON until the handler reads them, which lets it tell a parameter left out
// from one given as null and answer with its own message.
struct TableCellFormatParams {
  Param slideId, elementId, anchor, fill, borders, cells;
};
inline auto describe(model::Tag<TableCellFormatParams>) {
  using P = TableCellFormatParams;
  return model::record<P>("TableCellFormatParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("anchor", &P::anchor),
                          model::field("fill", &P::fill), model::field("borders", &P::borders),
                          model::field("cells", &P::cells));
}
// `range` is read against the text of a single cell, so its meaning depends on what `cells` names.
struct TableTextFormatParams {
  Param slideId, elementId, align, insets, vertical, cells, range;
};
inline auto describe(model::Tag<TableTextFormatParams>) {
  using P = TableTextFormatParams;
  return model::record<P>("TableTextFormatParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("align", &P::align),
                          model::field("insets", &P::insets), model::field("vertical", &P::vertical),
                          model::field("cells", &P::cells), model::field("range", &P::range));
}


// Names must match exactly, in lower case. A value that is no string, null included, gives nothing
// just as an unknown name does, and the handler refuses both with one message; so null does not
// clear an anchor.
std::optional<model::TextAnchor> anchor_of(const json::Value& value) {
  const std::string* name = value.if_string();
  if (name == nullptr) return std::nullopt;
  if (*name == "top") return model::TextAnchor::Top;
  if (*name == "middle") return model::TextAnchor::Middle;
  if (*name == "bottom") return model::TextAnchor::Bottom;
  return std::nullopt;
}

// The cell look that a table_cell_format request sets.
struct CellLook {
  // In this struct an empty member means the request does not name that property, and the cell
  // keeps what it has.
  std::optional<model::TextAnchor> anchor;
  // Two layers: the outer optional says whether the request names a fill, the inner value may
  // itself be none. A null fill is thus a setting, not an omission.
  std::optional<model::Settable<std::string>> fill;
  // Points into the request's parameters and owns nothing, so the look must not outlive them.
  const json::Object* borders = nullptr;
};

void apply_cell_look(model::TableCell& cell, const CellLook& look) {
  if (look.anchor) cell.anchor = look.anchor;
  if (look.fill) cell.fill = *look.fill;
  if (look.borders == nullptr) return;
  for (size_t i = 0; i < std::size(kBorderSides); ++i) {
    const json::Value* side = look.borders->find(kBorderSides[i]);
    // A side the request leaves out keeps its line: borders naming only the left side do not touch
    // the other five fields.
    if (side == nullptr) continue;
    // Starts from a fresh line, so a named side is replaced whole. A colour that is not a string
    // leaves the new line's default; the old line's colour is not carried over.
    model::ShapeLine line;
    if (const std::string* color = side->get("color")->if_string()) line.color = *color;
    // The value is dereferenced without a test here, which relies on the handler having run
    // check_borders_param before any cell is reached.
    line.width = *side->get("width")->to_i64();
    line.dash = side->get("dash")->as_string();
    cell.borders.*kBorderFields[i] = std::move(line);
  }
}

// All parameters are checked before the first cell is written, so a refused request has changed no
// cell. Keep new checks above the loop.
DocResult<json::Object> handle_table_cell_format(CoreDocument& document, const TableCellFormatParams& params) {
  auto target = find_table_target(document, params.slideId, params.elementId, "{} has no cells");
  if (!target.ok()) return err(std::move(target).error());
  CellLook look;
  if (params.anchor) {
    look.anchor = anchor_of(*params.anchor);
    if (!look.anchor) return err(invalid_params("anchor must be one of top, middle, bottom"));
  } else if (!params.fill && !params.borders) {
    return err(invalid_params("name at least one of anchor, fill, borders"));
  }
  if (params.fill) {
    if (!is_color_param(given(params.fill))) return err(invalid_params("fill must be a #RRGGBB colour, a theme colour slot or null"));
    // Null becomes a Settable that holds no colour, which apply_cell_look writes over the cell's
    // fill; leaving `look.fill` empty would instead keep the old one.
    look.fill = params.fill->is_null() ? model::Settable<std::string>(std::optional<std::string>())
                                       : model::Settable<std::string>(params.fill->as_string());
  }
  if (params.borders) {
    if (auto reason = check_borders_param(given(params.borders))) return err(invalid_params(std::move(*reason)));
    look.borders = &params.borders->as_object();
  }
  model::TableElement& table = target.value().table;
  auto positions = parse_cells_param(table.rows, given(params.cells));
  if (!positions.ok()) return err(std::move(positions).error());
  // A cell listed twice takes the same look twice, with the same result as once.
  for (const model::CellPosition& p : positions.value()) apply_cell_look(table.rows[p.row].cells[p.column], look);
  return replace_table_element(document, target.value().slide, target.value().element, std::move(table));
}

// The text look that a table_text_format request sets.
struct CellTextFormat {
  // As in CellLook, an empty member leaves the cell alone. Default insets and horizontal direction
  // are different: they are requests to clear the cell's own value.
  std::optional<model::ParagraphAlign> align;
  std::optional<model::TextInsets> insets;
  std::optional<model::TextVertical> vertical;
};

// `range` narrows the alignment only; insets and direction belong to the cell and apply to it
// whole even when a range is given.
void format_table_cell(model::TableCell& cell, const CellTextFormat& format, const std::optional<CharRange>& range) {
  if (format.align) {
    // Without a range the whole text is meant, in UTF-16 units: two plain letters and one
    // character outside the basic plane end at 4, not 3.
    const CharRange in_force = range ? *range : CharRange{0, utf16_length(cell.text)};
    cell.paragraphs = set_paragraph_align_in_range(cell.text, cell.paragraphs, in_force.start, in_force.end, format.align);
  }
  if (format.insets) {
    // The default is stored as no insets of its own, so a cell reset to it has the same form as
    // one that never had any.
    if (*format.insets == kDefaultInsets) cell.insets.reset();
    else cell.insets = format.insets;
  }
  if (format.vertical) {
    // Horizontal is likewise stored as absence.
    if (*format.vertical == model::TextVertical::Horz) cell.vertical.reset();
    else cell.vertical = format.vertical;
  }
}

// Formats the leading cells among the targets (every cell when there is no list).
void format_table_cells(std::vector<model::TableRow>& rows, const CellTextFormat& format,
                        const std::optional<std::vector<model::CellPosition>>& targets,
                        const std::optional<CharRange>& range) {
  // Marks the targets in a grid of the table's shape, so the pass below asks for each cell in one
  // step, and a cell listed twice is still formatted once.
  std::vector<std::vector<bool>> listed;
  if (targets) {
    listed.resize(rows.size());
    // Each row is sized by its own cells, so rows of different lengths keep their indexes right.
    for (size_t i = 0; i < rows.size(); ++i) listed[i].assign(rows[i].cells.size(), false);
    // Indexes directly, so the positions must have been parsed against these same rows.
    for (const model::CellPosition& p : *targets) listed[p.row][p.column] = true;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < rows[i].cells.size(); ++j) {
      model::TableCell& cell = rows[i].cells[j];
      // No list means every leading cell, while a list that is present but empty would select
      // none. A covered cell is passed over without an error even when it is listed.
      if ((targets && !listed[i][j]) || model::is_covered(cell)) continue;
      format_table_cell(cell, format, range);
    }
  }
}

DocResult<json::Object> handle_table_text_format(CoreDocument& document, const TableTextFormatParams& params) {
  auto target = find_table_target(document, params.slideId, params.elementId, "{} has no cells");
  if (!target.ok()) return err(std::move(target).error());
  CellTextFormat format;
  if (params.align) {
    auto align = model::from_json<model::ParagraphAlign>(*params.align);
    if (!align.ok()) return err(invalid_params("align must be one of left, center, right, justify"));
    // Alignment alone is enough to go on; only without it are the other two looked for. A request
    // with just `range` or `cells` is refused, since it names no look.
    format.align = align.value();
  } else if (!params.insets && !params.vertical) {
    return err(invalid_params("name at least one of align, insets, vertical"));
  }
  if (params.insets) {
    auto insets = model::from_json<model::TextInsets>(*params.insets);
    if (!insets.ok()) return err(invalid_params("insets must carry left, top, right and bottom in whole EMU"));
    format.insets = insets.value();
  }
  if (params.vertical) {
    auto vertical = model::from_json<model::TextVertical>(*params.vertical);
    if (!vertical.ok()) {
      return err(invalid_params("vertical must be one of horz, vert, vert270, wordArtVert, eaVert, mongolianVert, wordArtVertRtl"));
    }
    format.vertical = vertical.value();
  }
  model::TableElement& table = target.value().table;
  auto positions = parse_cells_param(table.rows, given(params.cells));
  if (!positions.ok()) return err(std::move(positions).error());
  std::optional<CharRange> range;
  if (params.range) {
    // Offsets have a meaning only within one text, so the parsed positions must come to exactly
    // one cell, whose text the range is then read against.
    if (positions.value().size() != 1) return err(invalid_params("range needs exactly one cell"));
    const model::CellPosition only = positions.value().front();
    auto read = parse_range_param(given(params.range), table.rows[only.row].cells[only.column].text);
    if (!read.ok()) return err(std::move(read).error());
    range = read.value();
  }
  std::optional<std::vector<model::CellPosition>> targets;
  // Set only when the request gave a list, since an empty `targets` is what format_table_cells
  // takes for the whole table. The move must stay after the range check, which still reads the
  // positions.
  if (params.cells) targets = std::move(positions).value();
  format_table_cells(table.rows, format, targets, range);
  return replace_table_element(document, target.value().slide, target.value().element, std::move(table));
}

}  // namespace

// The handlers sit in an unnamed namespace, so other files reach them only through the operations
// added here.
void register_table_format_ops(OperationTable& table) {
  table.add<handle_table_cell_format>("table_cell_format");
  table.add<handle_table_text_format>("table_text_format");
}

}  // namespace slides::document
