// Tables written as text, so that tests can state a grid at a glance.
//
// Rows are separated by " / ", cells by one blank. A cell is its text ("_" for
// an empty text) or a merge mark: "<" hMerge, "^" vMerge, "+" both; then
// optional ":c{n}" (gridSpan) and ":r{n}" (rowSpan). "A:c2:r2 <:r2 / ^:c2 +"
// is a 2 x 2 area led by A.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/element.h"

namespace slides::testing {

inline model::TableCell cell_of_token(std::string_view token) {
  model::TableCell cell;
  std::string_view base = token.substr(0, token.find(':'));
  if (base == "<") cell.hMerge = true;
  else if (base == "^") cell.vMerge = true;
  else if (base == "+") cell.hMerge = cell.vMerge = true;
  else if (base != "_") cell.text = std::string(base);
  size_t at = token.find(':');
  while (at != std::string_view::npos) {
    size_t next = token.find(':', at + 1);
    std::string_view part = token.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
    const int64_t n = std::stoll(std::string(part.substr(1)));
    if (part[0] == 'c') cell.gridSpan = n;
    if (part[0] == 'r') cell.rowSpan = n;
    at = next;
  }
  return cell;
}

inline std::vector<model::TableRow> rows_of_text(std::string_view text, int64_t height = 370840) {
  std::vector<model::TableRow> rows;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(" / ", start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    model::TableRow row;
    row.height = height;
    std::istringstream tokens{std::string(line)};
    std::string token;
    while (tokens >> token) row.cells.push_back(cell_of_token(token));
    rows.push_back(std::move(row));
    if (end == std::string_view::npos) break;
    start = end + 3;
  }
  return rows;
}

// A table of the given rows with equal columns of `width`, framed to fit.
inline model::TableElement table_of_text(std::string_view text, int64_t width = 1000000, std::string id = "t") {
  model::TableElement table;
  table.id = std::move(id);
  table.rows = rows_of_text(text);
  const size_t columns = table.rows.empty() ? 0 : table.rows[0].cells.size();
  table.columns.assign(columns, width);
  table.transform = model::Transform{0, 0, width * static_cast<int64_t>(columns),
                                     370840 * static_cast<int64_t>(table.rows.size()), 0.0};
  return table;
}

inline std::string token_of_cell(const model::TableCell& cell) {
  std::string out = cell.hMerge && cell.vMerge ? "+" : cell.hMerge ? "<" : cell.vMerge ? "^" : cell.text.empty() ? "_" : cell.text;
  if (cell.gridSpan) out += ":c" + std::to_string(*cell.gridSpan);
  if (cell.rowSpan) out += ":r" + std::to_string(*cell.rowSpan);
  return out;
}

inline std::string text_of_rows(const std::vector<model::TableRow>& rows) {
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += " / ";
    for (size_t j = 0; j < rows[i].cells.size(); ++j) {
      if (j > 0) out += " ";
      out += token_of_cell(rows[i].cells[j]);
    }
  }
  return out;
}

}  // namespace slides::testing
