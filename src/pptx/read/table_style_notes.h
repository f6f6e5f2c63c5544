// What the table-style reader could not keep of each table style, and the note
// kinds that one table using a style reports for the style parts its options
// switch on.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pptx/read/reader_types.h"

namespace slides::pptx {

// The note kinds of one style: those of the style as a whole, and those of each
// style part ("wholeTbl", "band1H", "firstRow", "nwCell" …).
struct TableStyleNoteEntry {
  std::vector<std::string> style;
  std::map<std::string, std::vector<std::string>, std::less<>> parts;
  bool operator==(const TableStyleNoteEntry&) const = default;
};

// Table style id to its entry.
struct TableStyleNoteMap {
  std::map<std::string, TableStyleNoteEntry, std::less<>> styles;
  bool operator==(const TableStyleNoteMap&) const = default;
};

// The options of a table that switch style parts on.
struct TableStyleOptions {
  bool firstRow = false;
  bool bandRow = false;
  bool firstCol = false;
  bool lastRow = false;
  bool lastCol = false;
  bool bandCol = false;
};

// The note kinds of the style's whole-style list and of the parts that apply to
// the options, in byte order, each once; empty for a style the map lacks.
std::vector<std::string> table_style_notes(const TableStyleNoteMap& map, std::string_view style_id,
                                           const TableStyleOptions& options);

}  // namespace slides::pptx
