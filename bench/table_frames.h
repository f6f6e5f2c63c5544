// Slide markup of tables for the benchmarks that load large ones.
#pragma once

#include <string>

namespace slides::bench {

// A graphic frame (id 2) holding a table of the grid's columns and the rows,
// over the whole page.
inline std::string frame_of_table(const std::string& grid, const std::string& rows) {
  return R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="2" name="Table 2"/><p:cNvGraphicFramePr/><p:nvPr/>)"
         R"(</p:nvGraphicFramePr><p:xfrm><a:off x="0" y="0"/><a:ext cx="9144000" cy="6858000"/></p:xfrm><a:graphic>)"
         R"(<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblGrid>)" +
         grid + "</a:tblGrid>" + rows + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

// The frame of a table of `side` x `side` cells, each with an empty paragraph.
inline std::string square_table(int side) {
  std::string grid;
  for (int c = 0; c < side; ++c) grid += R"(<a:gridCol w="28937"/>)";
  std::string row = R"(<a:tr h="21703">)";
  for (int c = 0; c < side; ++c) row += "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p/></a:txBody><a:tcPr/></a:tc>";
  row += "</a:tr>";
  std::string rows;
  for (int r = 0; r < side; ++r) rows += row;
  return frame_of_table(grid, rows);
}

}  // namespace slides::bench
