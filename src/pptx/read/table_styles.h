// The presentation's table-style part read into the deck's table styles, with
// the note kinds that each style leaves for the tables that use it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/table.h"
#include "opc/package.h"
#include "opc/relationships.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"
#include "pptx/read/table_style_notes.h"

namespace slides::pptx {

struct ReadState;

// The styles in document order (two with one styleId both stay) and their
// notes by styleId (the later of two equal ids wins).
struct TableStylesReading {
  std::vector<model::TableStyle> styles;
  TableStyleNoteMap notes;
  // The text of the part read; none when there was none to read.
  std::shared_ptr<const std::string> source;
};

// Reads the target of the first internal "/tableStyles" relationship among the
// presentation part's relationships (as read); nothing without one. The
// context gives the theme, colour map and effect styles that the styles
// resolve against (colours keep their theme slot names). A part that cannot be
// fetched or parsed is skipped with the note "table-styles-unreadable", and a
// style without a braced GUID styleId or without a styleName with
// "table-style-invalid"; the rest is read. A part whose styles would take the
// program past its memory budget (each holds a record of several kilobytes,
// however little markup it takes) is left unread and counted as a stop of the
// budget (memory_budget_stops), which fails the load (within_budget).
TableStylesReading read_table_styles(const opc::Package& package,
                                     const std::vector<opc::Relationship>& presentation_relationships,
                                     const ReadContext& context, LoadNotes& notes);

// The styles of a table styles part's text read in the context, as
// read_table_styles reads them; notes go nowhere. None when the text is no XML.
std::vector<model::TableStyle> read_table_styles_text(std::string_view text, const ReadContext& context);

// read_table_styles in the context the presentation reader gives table styles:
// the first master's colour map, the main theme with its effect styles and the
// default text style, location "tableStyles", theme slots kept. Its notes go
// to the load's notes.
TableStylesReading read_deck_table_styles(ReadState& state,
                                          const std::vector<opc::Relationship>& presentation_relationships);

// Appends the a:tblStyle children of the node, looking through
// mc:AlternateContent (the first Choice whose Requires prefixes are all bound
// to the PresentationML, DrawingML or relationships namespace, else the first
// Fallback).
void collect_table_style_elements(opc::XmlNode node, std::vector<opc::XmlNode>& out);

// A styleId of the form {8-4-4-4-12 hexadecimal digits}.
bool is_braced_guid(std::string_view text);

// The fill of a table style's tcStyle or tblBg: a fill, or the note kind of
// what cannot be kept, or neither (no fillRef and no a:fill).
struct CellStyleFill {
  std::optional<model::StyleFill> fill;
  std::optional<std::string> kind;
};
CellStyleFill read_cell_style_fill(const ReadContext& context, opc::XmlNode node);

// Whether the node has an a:scene3d or a:sp3d child.
bool has_3d_child(opc::XmlNode node);

}  // namespace slides::pptx
