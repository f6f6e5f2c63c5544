/*
 * Looks a style up by id, joins its whole-style note kinds with those of the parts that the
 * table's options switch on, and returns them sorted without repeats. A part name not listed here
 * never applies, so its notes stay unreported.
 */
#include "pptx/read/table_style_notes.h"

#include <algorithm>

namespace slides::pptx {

namespace {

bool part_applies(std::string_view part, const TableStyleOptions& o) {
  if (part == "wholeTbl") return true;
  if (part == "firstRow") return o.firstRow;
  if (part == "lastRow") return o.lastRow;
  if (part == "firstCol") return o.firstCol;
  if (part == "lastCol") return o.lastCol;
  if (part == "band1H" || part == "band2H") return o.bandRow;
  if (part == "band1V" || part == "band2V") return o.bandCol;
  // A corner needs both of its edges: with firstRow on and firstCol off, nwCell adds nothing.
  if (part == "nwCell") return o.firstRow && o.firstCol;
  if (part == "neCell") return o.firstRow && o.lastCol;
  if (part == "swCell") return o.lastRow && o.firstCol;
  if (part == "seCell") return o.lastRow && o.lastCol;
  return false;
}

}  // namespace

std::vector<std::string> table_style_notes(const TableStyleNoteMap& map, std::string_view style_id,
                                           const TableStyleOptions& options) {
  auto found = map.styles.find(style_id);
  if (found == map.styles.end()) return {};
  std::vector<std::string> out = found->second.style;
  for (const auto& [part, kinds] : found->second.parts) {
    if (part_applies(part, options)) out.insert(out.end(), kinds.begin(), kinds.end());
  }
  // unique drops only neighbouring equals, so the sort has to come first.
  std::stable_sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace slides::pptx
