// Tables (rows, cells and their borders), the deck's table styles, and the
// audio or video that a picture element plays.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/box.h"
#include "model/describe.h"
#include "model/fill.h"
#include "model/provenance.h"
#include "model/record_members.h"
#include "model/text.h"

namespace slides::model {

// A cell's own border lines; an absent side has no border of the cell's own.
struct CellBorders {
  // Each side is a separate optional, so a side whose line is present counts as set even when that
  // line holds only default values. A cell with such a side is not empty for
  // cell_borders_is_empty.
  std::optional<ShapeLine> left;
  std::optional<ShapeLine> right;
  std::optional<ShapeLine> top;
  std::optional<ShapeLine> bottom;
  std::optional<ShapeLine> diagonalDown;
  std::optional<ShapeLine> diagonalUp;
  bool operator==(const CellBorders&) const = default;
};

// The theme colours a table cell's fill and border lines (in the order of
// CellBorders) were written as.
struct CellThemeColors {
  std::optional<ThemeColorRef> fill;
  // Indexed by position: 0 is left, 1 right, 2 top, 3 bottom, 4 diagonalDown and 5 diagonalUp.
  // Reordering or adding sides in CellBorders means changing this array and its users with it.
  std::array<std::optional<ThemeColorRef>, 6> borders;
  bool operator==(const CellThemeColors&) const = default;
};

// The provenance of a table cell.
struct CellProvenance {
  // The theme colours its fill and border lines were read as, where any was
  // one: set by the package reader, read by theme changes, which give the
  // fill and lines the new theme's colours through the colour map in force.
  // Boxed, as most cells have none.
  Box<CellThemeColors> themeColors;
  bool operator==(const CellProvenance&) const = default;
};

// One position of the table grid. A cell covered by a merge is not removed from its row but
// flagged, so the index in TableRow::cells is also the column index.
struct TableCell {
  std::string text;
  std::vector<TextRun> runs;
  // Three states: absent (the table style decides), present but empty (no fill),
  // present with a colour text (solid fill).
  Settable<std::string> fill;
  CellBorders borders;
  // Spans are read through column_span and row_span, which take an unset value and anything below
  // 2 as 1. In a merge of 2 rows and 3 columns the leading cell has gridSpan 3 and rowSpan 2, the
  // rest of its first row rowSpan 2, and the rest of its first column gridSpan 3.
  std::optional<int64_t> gridSpan;
  std::optional<int64_t> rowSpan;
  // Set on the cells of a merge that lie right of its first column, whichever row they are in;
  // vMerge is set on those below its first row. A cell with either flag is covered, and one with
  // neither is a plain or a leading cell.
  bool hMerge = false;
  bool vMerge = false;
  std::optional<TextAnchor> anchor;
  std::optional<TextInsets> insets;
  std::optional<TextVertical> vertical;
  std::vector<ParagraphFormat> paragraphs;
  Provenance<CellProvenance> provenance;
  // The provenance takes part in this comparison through its own operator==.
  bool operator==(const TableCell&) const = default;
};

struct TableRow {
  // The height 0 means that the row takes the height of its text. Such a row adds nothing when the
  // frame height is fitted to the sum of the rows.
  int64_t height = 0;
  // One cell for each table column, covered cells included; table_grid_fault reports a row of any
  // other length.
  std::vector<TableCell> cells;
  bool operator==(const TableRow&) const = default;
};

struct MediaBookmark {
  std::string name;
  double time = 0.0;
  // Times are compared as exact doubles, with no tolerance, so a time that was recomputed with
  // another rounding makes the bookmarks differ.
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
  // The optional settings keep absent apart from false or 0: an absent one is left out of the
  // JSON, while an explicit false or 0 is a value and stays. Code that fills in a default here
  // would make the two states the same.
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
  Provenance<ColorProvenance> provenance;
  bool operator==(const StyleFill&) const = default;
};

// The lines of a table region. Unlike CellBorders it has no diagonals, but it has the lines
// between the cells: insideH between rows and insideV between columns.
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
  // A present fill with neither colour nor opacity is still a fill, and differs from an absent one
  // in comparisons.
  std::optional<StyleFill> fill;
  std::optional<std::string> ink;
  // Absent and false are different: false is a stated choice and is written out, absent states
  // nothing and is left out. The same holds for italic.
  std::optional<bool> bold;
  std::optional<bool> italic;
  StyleBorders borders;
  bool operator==(const TableStylePart&) const = default;
};

// The styled regions, named after their DrawingML elements.
struct TableStyleParts {
  // The order of these fields is the order in which table_style_part_slots hands them out. A new
  // region needs a field here, an entry at the same place in the slot table of table.cpp, a higher
  // kTableStylePartCount and a line in describe.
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

// A whole table style: a background for the table and the looks of its regions. The plain
// background fill and the gradient are separate optionals, so the type itself allows both, one or
// neither.
struct TableStyle {
  std::string id;
  std::string name;
  std::optional<StyleFill> background;
  std::optional<ShapeGradient> backgroundGradient;
  std::optional<ShapeEffects> backgroundEffects;
  TableStyleParts parts;
  // Takes the place of the defaulted operator== that the other records here have. The macro
  // belongs to the pair whose defining half, SLIDES_RECORD_MEMBERS_DEFINE, supplies copying,
  // moving, destruction and equality in a source file.
  SLIDES_RECORD_MEMBERS(TableStyle)
};

// Emptiness tests that the writers use to leave a record out.
bool cell_borders_is_empty(const CellBorders& borders);
bool style_borders_is_empty(const StyleBorders& borders);
// True only when all regions are absent. A region that is present with nothing set in it makes the
// parts not empty.
bool table_style_parts_is_empty(const TableStyleParts& parts);

// The slot of `parts` whose field name equals `name` exactly, or null.
std::optional<TableStylePart>* table_style_part_slot(TableStyleParts& parts, std::string_view name);

// Must equal the number of optionals in TableStyleParts; table.cpp checks at compile time that its
// slot table has as many entries.
inline constexpr size_t kTableStylePartCount = 13;
// Every slot of `parts`, in declaration order.
std::array<std::optional<TableStylePart>*, kTableStylePartCount> table_style_part_slots(TableStyleParts& parts);

// ---- JSON descriptions ------------------------------------------------------

inline auto describe(Tag<CellBorders>) {
  return record<CellBorders>("CellBorders", field("left", &CellBorders::left).omit_none(),
                             field("right", &CellBorders::right).omit_none(),
                             field("top", &CellBorders::top).omit_none(),
                             field("bottom", &CellBorders::bottom).omit_none(),
                             field("diagonalDown", &CellBorders::diagonalDown).omit_none(),
                             field("diagonalUp", &CellBorders::diagonalUp).omit_none());
}
inline auto describe(Tag<TableCell>) {
  // The text has no omit rule, unlike the runs and paragraphs, so it is described even for an
  // empty cell. The provenance is not listed and so is no part of the JSON description.
  return record<TableCell>("TableCell", field("text", &TableCell::text),
                           field("runs", &TableCell::runs).omit_empty(),
                           field("fill", &TableCell::fill).omit_none(),
                           field("borders", &TableCell::borders).omit_default(),
                           field("gridSpan", &TableCell::gridSpan).omit_none(),
                           field("rowSpan", &TableCell::rowSpan).omit_none(),
                           field("hMerge", &TableCell::hMerge).omit_false(),
                           field("vMerge", &TableCell::vMerge).omit_false(),
                           field("anchor", &TableCell::anchor).omit_none(),
                           field("insets", &TableCell::insets).omit_none(),
                           field("vertical", &TableCell::vertical).omit_none(),
                           field("paragraphs", &TableCell::paragraphs).omit_empty());
}
inline auto describe(Tag<TableRow>) {
  // Neither field has an omit rule, so a height of 0 is described like any other height.
  return record<TableRow>("TableRow", field("height", &TableRow::height),
                          field("cells", &TableRow::cells));
}
inline auto describe(Tag<MediaBookmark>) {
  return record<MediaBookmark>("MediaBookmark", field("name", &MediaBookmark::name),
                               field("time", &MediaBookmark::time));
}
inline auto describe(Tag<CaptionTrack>) {
  return record<CaptionTrack>("CaptionTrack", field("id", &CaptionTrack::id),
                              field("label", &CaptionTrack::label),
                              field("lang", &CaptionTrack::lang), field("part", &CaptionTrack::part));
}
inline auto describe(Tag<MediaLink>) {
  // Only kind and mediaId are described unconditionally; the playback settings and lists appear
  // when they hold something.
  return record<MediaLink>("MediaLink", field("kind", &MediaLink::kind),
                           field("mediaId", &MediaLink::mediaId),
                           field("fullScreen", &MediaLink::fullScreen).omit_none(),
                           field("showWhenStopped", &MediaLink::showWhenStopped).omit_none(),
                           field("loopPlay", &MediaLink::loopPlay).omit_none(),
                           field("bookmarks", &MediaLink::bookmarks).omit_empty(),
                           field("trimStart", &MediaLink::trimStart).omit_none(),
                           field("trimEnd", &MediaLink::trimEnd).omit_none(),
                           field("fadeIn", &MediaLink::fadeIn).omit_none(),
                           field("fadeOut", &MediaLink::fadeOut).omit_none(),
                           field("volume", &MediaLink::volume).omit_none(),
                           field("mute", &MediaLink::mute).omit_none(),
                           field("rewind", &MediaLink::rewind).omit_none(),
                           field("captions", &MediaLink::captions).omit_empty());
}
inline auto describe(Tag<StyleFill>) {
  // The colour is optional but has no omit rule, so its entry stays even when it is absent,
  // whereas an absent alpha drops out. The provenance is not described.
  return record<StyleFill>("StyleFill", field("color", &StyleFill::color),
                           field("alpha", &StyleFill::alpha).omit_none());
}
inline auto describe(Tag<StyleBorders>) {
  return record<StyleBorders>("StyleBorders", field("left", &StyleBorders::left).omit_none(),
                              field("right", &StyleBorders::right).omit_none(),
                              field("top", &StyleBorders::top).omit_none(),
                              field("bottom", &StyleBorders::bottom).omit_none(),
                              field("insideH", &StyleBorders::insideH).omit_none(),
                              field("insideV", &StyleBorders::insideV).omit_none());
}
inline auto describe(Tag<TableStylePart>) {
  // The borders are a plain record and not an optional, so they are left out by comparison with
  // the default and not by absence.
  return record<TableStylePart>("TableStylePart", field("fill", &TableStylePart::fill).omit_none(),
                                field("ink", &TableStylePart::ink).omit_none(),
                                field("bold", &TableStylePart::bold).omit_none(),
                                field("italic", &TableStylePart::italic).omit_none(),
                                field("borders", &TableStylePart::borders).omit_default());
}
inline auto describe(Tag<TableStyleParts>) {
  using P = TableStyleParts;
  // These names are the same texts as in the slot table of table.cpp, which table_style_part_slot
  // matches exactly, including case. A rename has to be made in both places.
  return record<P>("TableStyleParts", field("wholeTbl", &P::wholeTbl).omit_none(),
                   field("band1V", &P::band1V).omit_none(), field("band2V", &P::band2V).omit_none(),
                   field("band1H", &P::band1H).omit_none(), field("band2H", &P::band2H).omit_none(),
                   field("lastCol", &P::lastCol).omit_none(),
                   field("firstCol", &P::firstCol).omit_none(),
                   field("lastRow", &P::lastRow).omit_none(),
                   field("firstRow", &P::firstRow).omit_none(),
                   field("seCell", &P::seCell).omit_none(), field("swCell", &P::swCell).omit_none(),
                   field("neCell", &P::neCell).omit_none(), field("nwCell", &P::nwCell).omit_none());
}
inline auto describe(Tag<TableStyle>) {
  // A style with no regions leaves out parts altogether, while id and name stay even when they are
  // empty.
  return record<TableStyle>("TableStyle", field("id", &TableStyle::id),
                            field("name", &TableStyle::name),
                            field("background", &TableStyle::background).omit_none(),
                            field("backgroundGradient", &TableStyle::backgroundGradient).omit_none(),
                            field("backgroundEffects", &TableStyle::backgroundEffects).omit_none(),
                            field("parts", &TableStyle::parts).omit_default());
}

}  // namespace slides::model
