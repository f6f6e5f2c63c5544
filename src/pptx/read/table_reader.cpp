/*
 * Reads the table in a graphic frame into a table element: it places the frame, charges the cells
 * to be made up against a shared allowance, reads the rows, trims the merges and fits columns and
 * rows to the final size. A table that cannot be read, or that passes a limit, is left out whole,
 * because the element is added to the output only at the very end. LoadNotes carries the notes,
 * the allowance and the budget from one table to the next. Losses in single cells are gathered and
 * noted once for each table.
 */
#include "pptx/read/table_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "drawingml/color_map.h"
#include "drawingml/fill.h"
#include "model/wide_math.h"
#include "opc/xml_lookup.h"
#include "pptx/read/markup_queries.h"
#include "pptx/read/body_props.h"
#include "pptx/read/nv_props.h"
#include "pptx/read/paragraph_props.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_fill.h"
#include "pptx/read/shape_tree_parts.h"
#include "pptx/read/table_style_notes.h"
#include "pptx/read/text_body.h"

namespace slides::pptx {

namespace {

using opc::XmlNode;
namespace ns = opc::ns;

// A table that names this style gets no note even when the context's list lacks it.
constexpr std::string_view kDefaultTableStyle = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";
// Used for a border whose width is missing or below 1.
constexpr int64_t kDefaultBorderWidth = 9525;
// In the order left, top, right, bottom. A cell with exactly these values gets no insets recorded.
constexpr model::TextInsets kDefaultInsets{91440, 45720, 91440, 45720};

int64_t saturating_add(int64_t a, int64_t b) {
  int64_t out = 0;
  // A sum can overflow only when both numbers have the same sign, so the sign of a tells which
  // limit was passed.
  if (__builtin_add_overflow(a, b, &out)) return a > 0 ? std::numeric_limits<int64_t>::max()
                                                       : std::numeric_limits<int64_t>::min();
  return out;
}

int64_t saturating_sum(const std::vector<int64_t>& values) {
  int64_t sum = 0;
  for (int64_t v : values) sum = saturating_add(sum, v);
  return sum;
}

// The first alpha modifier decides, and a colour without one shows. The whole-number division
// drops anything under one percent: 999 gives 0 and does not show, 1000 gives 1 and does.
bool color_shows(const drawingml::Color& color) {
  for (const drawingml::ColorModifier& m : color.modifiers) {
    if (m.name == "alpha") return m.val / 1000 > 0;
  }
  return true;
}

// The theme colour a solid fill was written as, where it is one.
std::optional<model::ThemeColorRef> solid_theme_color(const ReadContext& context,
                                                     const std::optional<drawingml::DrawingFill>& fill,
                                                     const std::optional<std::string>& value) {
  const auto* solid = fill ? std::get_if<drawingml::SolidFill>(&*fill) : nullptr;
  if (solid == nullptr) return std::nullopt;
  // The alpha is split off first, because the link is about the colour alone.
  return own_theme_color(context, split_color_alpha(solid->color).color, value);
}

model::CellThemeColors& theme_colors_of(model::TableCell& cell) {
  model::Box<model::CellThemeColors>& colors = cell.provenance->themeColors;
  // Created with the first link, so a cell without theme colours carries no record.
  if (!colors) colors.emplace();
  return *colors;
}

struct CellReading {
  model::TableCell cell;
  // Carried out to read_table, which notes it once for the table however many cells are affected.
  bool border_dropped = false;
};

CellReading read_cell(const ReadContext& context, XmlNode tc, std::string_view name, LoadNotes& notes) {
  CellReading out;
  model::TableCell& cell = out.cell;
  // Without a text body the text, runs and paragraphs keep their empty defaults.
  if (XmlNode body = opc::find_child(tc, ns::kDrawingML, "txBody")) {
    cell.text = opc::plain_text(body);
    // A cell's text has no style of its own: its runs carry every size, font
    // and colour they state.
    cell.runs = read_text_runs(context, body, cell.text, nullptr, {});
    cell.paragraphs = read_paragraph_formats(cell.text, body);
  }
  XmlNode tc_pr = opc::find_child(tc, ns::kDrawingML, "tcPr");
  const drawingml::ParsedTheme& theme = context_theme(context);
  const drawingml::ColorMap& map = context_color_map(context);
  if (tc_pr) {
    struct Slot {
      std::string_view element;
      // A pointer to the member to fill, so that one loop serves the four sides and both
      // diagonals.
      std::optional<model::ShapeLine> model::CellBorders::*field;
    };
    // The position in this list is also the index into the borders of the theme colour record, so
    // the order must not change on its own.
    static constexpr Slot kSlots[] = {
        {"lnL", &model::CellBorders::left},           {"lnR", &model::CellBorders::right},
        {"lnT", &model::CellBorders::top},            {"lnB", &model::CellBorders::bottom},
        {"lnTlToBr", &model::CellBorders::diagonalDown}, {"lnBlToTr", &model::CellBorders::diagonalUp}};
    for (size_t side = 0; side < std::size(kSlots); ++side) {
      const Slot& slot = kSlots[side];
      XmlNode line = opc::find_child(tc_pr, ns::kDrawingML, slot.element);
      // A side the cell does not state stays unset, and it does not count as dropped.
      if (!line) continue;
      // A line stated without a visible fill, noFill included, sets no border but does count as
      // dropped.
      if (!has_visible_fill(line)) {
        out.border_dropped = true;
        continue;
      }
      auto color = drawingml::resolve_fill(theme, drawingml::find_fill(line), std::nullopt, map, context.keep_slots);
      if (!color.ok()) {
        out.border_dropped = true;
        continue;
      }
      model::ShapeLine border;
      border.color = std::move(color).value();
      if (auto link = solid_theme_color(context, drawingml::find_fill(line), border.color)) {
        theme_colors_of(cell).borders[side] = std::move(link);
      }
      auto w = opc::i64_attribute(line, "w");
      border.width = w && *w >= 1 ? *w : kDefaultBorderWidth;
      auto dash = opc::find_child(line, ns::kDrawingML, "prstDash").attribute("val");
      border.dash = dash ? std::string(*dash) : std::string("solid");
      cell.borders.*slot.field = std::move(border);
    }
    // The fill is an optional within an optional. With no fill element the outer one stays unset,
    // while a fill that gives no plain colour sets it with nothing inside.
    if (auto fill = drawingml::find_fill(tc_pr)) {
      auto color = drawingml::resolve_fill(theme, fill, std::nullopt, map, context.keep_slots);
      if (color.ok()) {
        cell.fill = std::move(color).value();
        if (auto link = solid_theme_color(context, fill, *cell.fill)) theme_colors_of(cell).fill = std::move(link);
      } else {
        record_fidelity_note(notes, context.owner_id, color.error(), name);
        cell.fill = std::optional<std::string>();
      }
    }
  }
  // A span of 1 or less merges nothing and is stored as no span.
  if (auto span = opc::i64_attribute(tc, "gridSpan"); span && *span >= 2) cell.gridSpan = span;
  if (auto span = opc::i64_attribute(tc, "rowSpan"); span && *span >= 2) cell.rowSpan = span;
  cell.hMerge = opc::bool_attribute(tc, "hMerge");
  cell.vMerge = opc::bool_attribute(tc, "vMerge");
  if (tc_pr) {
    auto anchor = tc_pr.attribute("anchor");
    // Other values, and a missing one, leave the cell's default anchor.
    if (anchor == std::optional<std::string_view>("ctr")) cell.anchor = model::TextAnchor::Middle;
    if (anchor == std::optional<std::string_view>("b")) cell.anchor = model::TextAnchor::Bottom;
    // Each missing margin takes its default, but the set is stored as a whole. A marL of 0 alone
    // gives 0, 45720, 91440, 45720.
    model::TextInsets insets{opc::i64_attribute(tc_pr, "marL").value_or(kDefaultInsets.left),
                             opc::i64_attribute(tc_pr, "marT").value_or(kDefaultInsets.top),
                             opc::i64_attribute(tc_pr, "marR").value_or(kDefaultInsets.right),
                             opc::i64_attribute(tc_pr, "marB").value_or(kDefaultInsets.bottom)};
    if (insets != kDefaultInsets) cell.insets = insets;
    if (auto vert = tc_pr.attribute("vert")) {
      auto vertical = text_vertical_from_name(*vert);
      // Horizontal text is the normal case and is left unset, as is a name that is not known.
      if (vertical && *vertical != model::TextVertical::Horz) cell.vertical = vertical;
    }
  }
  return out;
}

// The cells of a table that its markup does not hold, as the allowance of a
// load counts them: the cells that padding its rows to the grid adds, and the
// cells it holds beyond one for every kMarkupBytesPerCell bytes of the table's
// markup. The cells a real table holds cost in proportion to their markup, as
// everything read does, and go free: every writer gives a cell several times
// that many bytes (an empty one written here takes 87).
uint64_t cells_not_held(XmlNode tbl, const std::vector<XmlNode>& rows, size_t columns) {
  // With 100 columns and two rows of one cell each, padded comes to 198 and held to 2.
  uint64_t padded = 0;
  uint64_t held = 0;
  for (XmlNode tr : rows) {
    size_t cells = 0;
    for (XmlNode tc : tr.element_children()) {
      // Cells past the grid are cut off later and do not count. Stopping here also keeps the
      // unsigned subtraction below from wrapping round.
      if (cells == columns) break;
      if (tc.has_name(ns::kDrawingML, "tc")) ++cells;
    }
    padded += columns - cells;
    held += cells;
  }
  const uint64_t paid = (tbl.end() - tbl.start()) / kMarkupBytesPerCell;
  // The comparison comes first because these numbers are unsigned. Spare bytes pay for held cells
  // only and never lower the padding.
  return padded + (held > paid ? held - paid : 0);
}

}  // namespace

bool has_visible_fill(XmlNode node) {
  for (XmlNode child : node.element_children()) {
    // The first fill element decides and later ones are not looked at. A colour, gradient or
    // pattern that cannot be read counts as not visible.
    if (!drawingml::is_fill_element(child)) continue;
    std::string_view kind = child.local_name();
    if (kind == "solidFill") {
      auto color = drawingml::read_child_color(child);
      return color && color_shows(*color);
    }
    if (kind == "gradFill") {
      auto gradient = drawingml::read_gradient_fill(child);
      // One visible stop is enough for the gradient to show.
      return gradient && std::any_of(gradient->stops.begin(), gradient->stops.end(),
                                     [](const drawingml::GradStop& s) { return color_shows(s.color); });
    }
    if (kind == "pattFill") {
      auto pattern = drawingml::read_pattern_fill(child);
      return pattern && (color_shows(pattern->fg) || color_shows(pattern->bg));
    }
    // A picture counts as visible without a look at its content. The kinds left over, such as
    // noFill, do not.
    return kind == "blipFill";
  }
  return false;
}

// Scales sizes in proportion so that they add up to total. All but the last are rounded, and the
// last takes what is left: 1, 1, 1 to 100 gives 33, 33, 34. No size goes below 1, so a total
// smaller than the count is exceeded: 1, 1, 1 to 1 stays 1, 1, 1.
std::vector<int64_t> distribute_sizes(const std::vector<int64_t>& sizes, int64_t total) {
  using model::Wide;
  std::vector<int64_t> out;
  if (sizes.empty()) return out;
  // The product of two 64-bit numbers does not fit in 64 bits, so the sum and the scaling use the
  // wider type.
  Wide sum = 0;
  for (int64_t s : sizes) sum += s;
  // round((s × total) ÷ sum), half away from zero, in whole numbers: no size is
  // scaled through a rounded ratio.
  const auto scaled = [&](int64_t s) -> int64_t {
    // With nothing to take proportions from, each size but the last becomes 1: 0, 0, 0 to 90 gives
    // 1, 1, 88.
    if (sum == 0) return 0;
    const Wide product = static_cast<Wide>(s) * total;
    Wide quotient = product / sum;
    const Wide rest = product % sum;
    const Wide twice = rest < 0 ? -2 * rest : 2 * rest;
    // Division cuts towards zero, so a remainder of half the divisor or more moves the quotient
    // one step away from zero. For size 1, total 5 and sum 2 the quotient is 2 with rest 1, twice
    // that reaches 2, and the result is 3.
    if (twice >= (sum < 0 ? -sum : sum)) quotient += (product < 0) != (sum < 0) ? -1 : 1;
    constexpr Wide kMax = std::numeric_limits<int64_t>::max();
    constexpr Wide kMin = std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::clamp(quotient, kMin, kMax));
  };
  int64_t used = 0;
  for (size_t i = 0; i + 1 < sizes.size(); ++i) {
    int64_t v = std::max<int64_t>(scaled(sizes[i]), 1);
    out.push_back(v);
    used = saturating_add(used, v);
  }
  int64_t rest = 0;
  // Since used is never negative, the subtraction can only overflow downwards, and the line below
  // then makes the last size 1.
  if (__builtin_sub_overflow(total, used, &rest)) rest = used > 0 ? std::numeric_limits<int64_t>::min() : 1;
  out.push_back(std::max<int64_t>(rest, 1));
  return out;
}

void fit_table_to_frame(model::TableElement& table) {
  // Sizes that already add up are left exactly as read. Only a different sum leads to scaling and
  // its rounding.
  if (saturating_sum(table.columns) != table.transform.width) {
    table.columns = distribute_sizes(table.columns, table.transform.width);
  }
  std::vector<int64_t> heights;
  heights.reserve(table.rows.size());
  for (const model::TableRow& row : table.rows) heights.push_back(row.height);
  if (saturating_sum(heights) != table.transform.height) {
    heights = distribute_sizes(heights, table.transform.height);
    for (size_t i = 0; i < table.rows.size(); ++i) table.rows[i].height = heights[i];
  }
}

// Adds one table to out, or nothing. Each early return before the rows are read leaves a fallback
// note that gives the reason.
void read_table(const ReadContext& context, XmlNode frame, const std::optional<opc::Xfrm>& parent,
                const std::optional<std::string>& group_id, std::vector<model::Element>& out, LoadNotes& notes) {
  CommonNonVisual nv = read_common_non_visual(context, frame);
  auto note = [&](std::string_view kind) { record_fidelity_note(notes, context.owner_id, kind, nv.name); };
  auto xfrm = opc::read_xfrm(frame);
  if (!xfrm) {
    record_fallback_note(notes, context.owner_id, "table-without-geometry", nv.name);
    return;
  }
  // Inside a group the frame is given in the group's own coordinates and must be mapped through
  // the parent first.
  opc::Xfrm placed = parent ? opc::apply_group_transform(*parent, *xfrm) : *xfrm;

  XmlNode tbl;
  // The first table found among the descendants is the one read.
  for (XmlNode d : frame.descendants()) {
    if (d.has_name(ns::kDrawingML, "tbl")) {
      tbl = d;
      break;
    }
  }
  if (!tbl) {
    record_fallback_note(notes, context.owner_id, "table-without-grid", nv.name);
    return;
  }
  model::TableElement table;
  table.columns = grid_column_widths(opc::find_child(tbl, ns::kDrawingML, "tblGrid"));
  std::vector<XmlNode> rows;
  for (XmlNode tr : tbl.element_children()) {
    if (tr.has_name(ns::kDrawingML, "tr")) rows.push_back(tr);
  }
  if (table.columns.empty() || rows.empty()) {
    record_fallback_note(notes, context.owner_id, "table-without-grid", nv.name);
    return;
  }
  // Every row is padded to the grid, so a few bytes of markup can ask for any
  // number of cells: what the markup does not hold is charged to one allowance
  // that the tables of a load share, and a table that would pass what is left
  // of it is left out before its cells are made.
  const uint64_t charge = cells_not_held(tbl, rows, table.columns.size());
  // A charge equal to what is left still passes. The test comes before any cell is made, because
  // the padding alone could use up the memory.
  if (charge > notes.table_cells_left) {
    record_fallback_note(notes, context.owner_id, "table-too-large", nv.name);
    return;
  }
  // Taken off before the rows are read and not given back if the budget stops the reading later.
  notes.table_cells_left -= charge;
  if (placed.flip_h || placed.flip_v) note("flip");

  bool border_dropped = false;
  const size_t columns = table.columns.size();
  for (XmlNode tr : rows) {
    model::TableRow row;
    for (XmlNode tc : tr.element_children()) {
      if (!tc.has_name(ns::kDrawingML, "tc")) continue;
      // However few bytes a cell's markup takes, the cell is not read past the budget.
      if (!within_budget(notes)) return;
      CellReading cell = read_cell(context, tc, nv.name, notes);
      border_dropped = border_dropped || cell.border_dropped;
      row.cells.push_back(std::move(cell.cell));
    }
    if (!within_budget(notes)) return;
    // Pads a short row with empty cells and cuts a long one to the grid. The span loop below
    // depends on it, as it reaches every column of every row by index.
    row.cells.resize(columns);
    auto h = opc::i64_attribute(tr, "h");
    // A missing, zero or negative height becomes 1.
    row.height = h && *h >= 1 ? *h : 1;
    table.rows.push_back(std::move(row));
  }

  bool clamped = false;
  const int64_t row_count = static_cast<int64_t>(table.rows.size());
  const int64_t column_count = static_cast<int64_t>(columns);
  for (int64_t r = 0; r < row_count; ++r) {
    for (int64_t c = 0; c < column_count; ++c) {
      model::TableCell& cell = table.rows[static_cast<size_t>(r)].cells[static_cast<size_t>(c)];
      // Cuts a merge that runs past the edge of the table. In a table of 4 columns, a span of 5 at
      // column index 2 has room for 2 and becomes 2. At index 3 the room is 1, so the span is
      // removed.
      auto clamp = [&clamped](std::optional<int64_t>& span, int64_t room) {
        if (!span || *span <= room) return;
        clamped = true;
        span = room;
        if (*span < 2) span.reset();
      };
      clamp(cell.gridSpan, column_count - c);
      clamp(cell.rowSpan, row_count - r);
    }
  }
  if (clamped) note("table-merge");
  if (border_dropped) note("table-border");

  if (XmlNode tbl_pr = opc::find_child(tbl, ns::kDrawingML, "tblPr")) {
    if (auto text = opc::element_text(opc::find_child(tbl_pr, ns::kDrawingML, "tableStyleId"))) {
      std::string_view id = *text;
      // Spaces and line breaks around the id would make the comparison with known ids fail. An id
      // of nothing but these leaves the style unset.
      while (!id.empty() && (id.front() == ' ' || id.front() == '\t' || id.front() == '\n' || id.front() == '\r')) {
        id.remove_prefix(1);
      }
      while (!id.empty() && (id.back() == ' ' || id.back() == '\t' || id.back() == '\n' || id.back() == '\r')) {
        id.remove_suffix(1);
      }
      if (!id.empty()) table.style = std::string(id);
    }
    table.firstRow = opc::bool_attribute(tbl_pr, "firstRow");
    table.bandRow = opc::bool_attribute(tbl_pr, "bandRow");
    table.firstCol = opc::bool_attribute(tbl_pr, "firstCol");
    table.lastRow = opc::bool_attribute(tbl_pr, "lastRow");
    table.lastCol = opc::bool_attribute(tbl_pr, "lastCol");
    table.bandCol = opc::bool_attribute(tbl_pr, "bandCol");
  }
  // The transform stored below has a rotation of 0, so the note is the only trace of the angle.
  if (placed.rotation != 0.0) note("table-rotation");

  table.id = nv.id;
  table.groupId = group_id;
  table.altText = nv.altText;
  table.decorative = nv.decorative;
  table.hidden = nv.hidden;
  table.noSelect = nv.noSelect;

  if (table.style) {
    bool known = false;
    if (context.table_styles) {
      for (const model::TableStyle& s : *context.table_styles) known = known || s.id == *table.style;
    }
    if (known) {
      if (context.table_style_notes) {
        // The flags say which parts of the style the table uses, so they must have been read from
        // tblPr before this point.
        TableStyleOptions options{table.firstRow, table.bandRow, table.firstCol,
                                  table.lastRow,  table.lastCol, table.bandCol};
        for (const std::string& kind : table_style_notes(*context.table_style_notes, *table.style, options)) {
          note(kind);
        }
      }
    } else if (*table.style != kDefaultTableStyle) {
      note("table-style");
    }
  }

  table.transform = model::Transform{placed.x, placed.y, placed.cx, placed.cy, 0.0};
  // Outside a group the columns and rows set the size and the frame's own extent is ignored, so
  // the fit below changes nothing. Inside a group the placed frame rules: columns of 100 and 100
  // in a frame scaled to 100 become 50 and 50.
  if (!parent) {
    table.transform.width = saturating_sum(table.columns);
    int64_t height = 0;
    for (const model::TableRow& row : table.rows) height = saturating_add(height, row.height);
    table.transform.height = height;
  }
  fit_table_to_frame(table);
  out.push_back(std::move(table));
}

}  // namespace slides::pptx
