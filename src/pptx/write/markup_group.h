// Further shape-tree items written whole: a new table (p:graphicFrame around
// a:tbl), a new group around the markup of its members, and an ink stroke (a
// p:contentPart inside markup compatibility, pointing at its ink part).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/element.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

// The p:graphicFrame of a new table.
std::string write_new_table(const MarkupPrefixes& prefixes, uint32_t id, const model::TableElement& table);

// The box of a new group, EMU.
struct GroupBox {
  int64_t x = 0;
  int64_t y = 0;
  int64_t width = 0;
  int64_t height = 0;
  bool operator==(const GroupBox&) const = default;
};

// The p:grpSp of a new group: its child space repeats its own box, so the
// members keep their slide coordinates. `attributes` follow the cNvPr id
// (` name="…"`…); empty, the group is named "Group <id>".
std::string write_new_group(const MarkupPrefixes& prefixes, uint32_t id, const GroupBox& box, std::string_view children,
                            bool no_select, std::string_view attributes = {});

// The mc:AlternateContent of a new ink stroke whose ink part has the
// relationship id.
std::string write_ink_content_part(const MarkupPrefixes& prefixes, uint32_t id, const model::InkElement& ink,
                                   std::string_view relationship_id);

}  // namespace slides::pptx::markup
