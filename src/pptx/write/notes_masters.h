// The notes master and the handout master: their placeholder sets and the
// header and footer settings that both share, patched into existing master
// parts or written into masters this save creates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/deck.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

// The placeholder list the deck gives a master: its own record, else the
// default kinds with their boxes scaled to the deck's notes page.
std::vector<model::NotesPlaceholder> master_placeholders(const model::Deck& deck, MasterKind kind);
// The default kinds of a master with their boxes scaled to a cx by cy page.
std::vector<model::NotesPlaceholder> default_notes_placeholders(MasterKind kind, int64_t cx, int64_t cy);
bool has_notes_placeholder(const std::vector<model::NotesPlaceholder>& list, model::NotesPlaceholderKind kind);
// The deck's header and footer, else none of them and the page number on.
model::NotesHeaderFooter notes_header_footer_or_default(const model::Deck& deck);

// The notes page size of the presentation part as the package holds it now
// (p:notesSz, both values together), else 6858000 by 9144000.
SaveResult<std::pair<int64_t, int64_t>> notes_page_size(const SaveContext& context,
                                                        std::string_view presentation_part);

// Creates the missing master of that kind with a copy of the first slide
// master's theme, its content types and relationships; returns its part name.
SaveResult<std::string> create_page_master(SaveContext& context, std::string_view presentation_part,
                                           MasterKind kind);

// Whether the deck gives the master another placeholder set than the base
// deck does, which a save then writes.
bool page_master_changes(const model::Deck& base, const model::Deck& deck, MasterKind kind);
// Writes the master's placeholder set when the deck's differs from the base
// deck's: shapes of dropped kinds go, new kinds get shapes, and a kept shape
// whose box changed gets the new box.
SaveResult<void> write_page_master(SaveContext& context, std::string_view presentation_part, MasterKind kind,
                                   const model::Deck& base, const model::Deck& deck);

// Writes the header and footer settings into the notes master (created when
// missing) and into an existing handout master.
SaveResult<void> write_notes_header_footer(SaveContext& context, std::string_view presentation_part,
                                           const model::Deck& base, const model::Deck& deck);

// Applies one header and footer record to one existing master part.
SaveResult<void> write_notes_master(SaveContext& context, std::string_view part_name,
                                    const model::NotesHeaderFooter& record, int64_t cx, int64_t cy, MasterKind kind,
                                    const std::vector<model::NotesPlaceholder>& placeholders);

}  // namespace slides::pptx
