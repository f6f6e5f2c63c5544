// The presentation's table styles part as far as a save writes it: the
// definitions of the built-in styles the deck's tables name and the package
// does not define, so that a program that knows no built-in style by its GUID
// still draws the table's grid, header and bands. A package that defines
// every style its tables name keeps its part as it is.
#pragma once

#include <string>
#include <string_view>

#include "model/builtin_table_styles.h"
#include "model/deck.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

inline constexpr std::string_view kTableStylesPart = "/ppt/tableStyles.xml";
inline constexpr std::string_view kTableStylesContentType =
    "application/vnd.openxmlformats-officedocument.presentationml.tableStyles+xml";

// Adds to the part the presentation relates as its table styles (made, with
// its relationship and content type, where there is none) the definition of
// each built-in style that a table of the deck's slides, layouts or masters
// names and the part does not define, leaving out the tables `as_read` takes
// for ones the package held as they stand: a save with no edit writes no
// definition. A part that is no XML, or whose root is no table style list, is
// left as it is, each such style noted "table-style" under "presentation".
SaveResult<void> write_table_styles(SaveContext& context, std::string_view presentation_part, const model::Deck& deck,
                                    const model::TableAsRead& as_read);

}  // namespace slides::pptx
