// Tables (rows, cells and their borders), the deck's table styles, and the
// audio or video that a picture element plays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/box.h"
#include "model/fill.h"
#include "model/text.h"

namespace slides::model {

// A cell's own border lines; an absent side has no border of the cell's own.
struct CellBorders {
  std::optional<ShapeLine> left;
  std::optional<ShapeLine> right;
  std::optional<ShapeLine> top;
  std::optional<ShapeLine> bottom;
  std::optional<ShapeLine> diagonalDown;
  std::optional<ShapeLine> diagonalUp;
  bool operator==(const CellBorders&) const = default;
};

struct TableCell {
  std::string text;
  std::vector<TextRun> runs;
  // Three states: absent (the table style decides), present but empty (no fill),
  // present with a colour text (solid fill).
  Settable<std::string> fill;
  CellBorders borders;
  std::optional<int64_t> gridSpan;
  std::optional<int64_t> rowSpan;
  bool hMerge = false;
  bool vMerge = false;
  std::optional<TextAnchor> anchor;
  std::optional<TextInsets> insets;
  std::optional<TextVertical> vertical;
  std::vector<ParagraphFormat> paragraphs;
  bool operator==(const TableCell&) const = default;
};

struct TableRow {
  int64_t height = 0;
  std::vector<TableCell> cells;
  bool operator==(const TableRow&) const = default;
};

struct MediaBookmark {
  std::string name;
  double time = 0.0;
  bool operator==(const MediaBookmark&) const = default;
};

struct CaptionTrack {
  std::string id;
  std::string label;
  std::string lang;
  std::string part;
  bool operator==(const CaptionTrack&) const = default;
};

// The audio or video of a picture element and its playback settings.
struct MediaLink {
  std::string kind;
  std::string mediaId;
  std::optional<bool> fullScreen;
  std::optional<bool> showWhenStopped;
  std::optional<bool> loopPlay;
  std::vector<MediaBookmark> bookmarks;
  std::optional<uint32_t> trimStart;
  std::optional<uint32_t> trimEnd;
  std::optional<uint32_t> fadeIn;
  std::optional<uint32_t> fadeOut;
  std::optional<uint32_t> volume;
  std::optional<bool> mute;
  std::optional<bool> rewind;
  std::vector<CaptionTrack> captions;
  bool operator==(const MediaLink&) const = default;
};

// A fill of a table style: a "#RRGGBB" or theme slot text, and an opacity.
struct StyleFill {
  std::optional<std::string> color;
  std::optional<int64_t> alpha;
  bool operator==(const StyleFill&) const = default;
};

struct StyleBorders {
  std::optional<ShapeLine> left;
  std::optional<ShapeLine> right;
  std::optional<ShapeLine> top;
  std::optional<ShapeLine> bottom;
  std::optional<ShapeLine> insideH;
  std::optional<ShapeLine> insideV;
  bool operator==(const StyleBorders&) const = default;
};

// The look of one region of a table.
struct TableStylePart {
  std::optional<StyleFill> fill;
  std::optional<std::string> ink;
  std::optional<bool> bold;
  std::optional<bool> italic;
  StyleBorders borders;
  bool operator==(const TableStylePart&) const = default;
};

// The styled regions, named after their DrawingML elements.
struct TableStyleParts {
  std::optional<TableStylePart> wholeTbl;
  std::optional<TableStylePart> band1V;
  std::optional<TableStylePart> band2V;
  std::optional<TableStylePart> band1H;
  std::optional<TableStylePart> band2H;
  std::optional<TableStylePart> lastCol;
  std::optional<TableStylePart> firstCol;
  std::optional<TableStylePart> lastRow;
  std::optional<TableStylePart> firstRow;
  std::optional<TableStylePart> seCell;
  std::optional<TableStylePart> swCell;
  std::optional<TableStylePart> neCell;
  std::optional<TableStylePart> nwCell;
  bool operator==(const TableStyleParts&) const = default;
};

struct TableStyle {
  std::string id;
  std::string name;
  std::optional<StyleFill> background;
  std::optional<ShapeGradient> backgroundGradient;
  std::optional<ShapeEffects> backgroundEffects;
  TableStyleParts parts;
  bool operator==(const TableStyle&) const = default;
};

// Emptiness tests that the writers use to leave a record out.
bool cell_borders_is_empty(const CellBorders& borders);
bool style_borders_is_empty(const StyleBorders& borders);
bool table_style_parts_is_empty(const TableStyleParts& parts);

// The slot of `parts` whose field name equals `name` exactly, or null.
std::optional<TableStylePart>* table_style_part_slot(TableStyleParts& parts, std::string_view name);

}  // namespace slides::model
