// The notes master and the handout master: the boxes of their placeholders and
// the header and footer of the notes and handout pages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/deck.h"
#include "opc/package.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

enum class NotesPage { Notes, Handout };

// The notes page the default boxes are designed on.
inline constexpr int64_t NOTES_PAGE_WIDTH = 6858000;
inline constexpr int64_t NOTES_PAGE_HEIGHT = 9144000;

// The kinds of a page, in the order they are stored.
std::vector<model::NotesPlaceholderKind> notes_page_kinds(NotesPage page);

// The kind of a notes-page placeholder by its canonical type: "hdr", "dt",
// "sldImg", "body", "ftr", "sldNum"; none for any other.
std::optional<model::NotesPlaceholderKind> notes_placeholder_kind_from_type(std::string_view type);

// The default box of a kind scaled from the design page to a page of width by
// height EMU. The arithmetic saturates, so no page size overflows it.
model::Transform default_notes_box(model::NotesPlaceholderKind kind, int64_t width, int64_t height);

// The placeholder of one p:sp of a notes or handout master; none when the shape
// is no placeholder or its type has no kind.
std::optional<model::NotesPlaceholder> read_notes_placeholder(opc::XmlNode sp, int64_t width, int64_t height);

// For each kind in order, the first placeholder of that kind.
std::vector<model::NotesPlaceholder> order_notes_placeholders(const std::vector<model::NotesPlaceholder>& read,
                                                              const std::vector<model::NotesPlaceholderKind>& kinds);

// The first p:sp child of the shape tree whose placeholder type is `type`.
opc::XmlNode find_placeholder_by_type(opc::XmlNode sp_tree, std::string_view type);

// The plain text of the placeholder of `type` when the master's p:hf leaves its
// switch `attribute` on.
std::optional<std::string> read_header_footer_text(const opc::XmlDocument& document, opc::XmlNode hf,
                                                   std::string_view type, std::string_view attribute);

// The notes master (or handout master) of the presentation; none when there is
// none or its boxes are the defaults. An unreadable master part costs a note.
ReadResult<std::optional<model::NotesMaster>> read_notes_master(const opc::Package& package,
                                                                std::string_view presentation_part, NotesPage page,
                                                                int64_t width, int64_t height, LoadNotes& notes);
// The same from the presentation part's relationships as read already.
std::optional<model::NotesMaster> read_notes_master(const opc::Package& package,
                                                    const std::vector<opc::Relationship>& presentation_relationships,
                                                    NotesPage page, int64_t width, int64_t height, LoadNotes& notes);

// The header, footer, date and page-number switch of the notes pages, from the
// notes master or, without one, the handout master.
ReadResult<std::optional<model::NotesHeaderFooter>> read_notes_header_footer(const opc::Package& package,
                                                                             std::string_view presentation_part,
                                                                             LoadNotes& notes);
// The same from the presentation part's relationships as read already.
std::optional<model::NotesHeaderFooter> read_notes_header_footer(
    const opc::Package& package, const std::vector<opc::Relationship>& presentation_relationships, LoadNotes& notes);

}  // namespace slides::pptx
