// Lookups that the slide writers make in a source part or a relationship list
// before they write: a layout's placeholder elements of a kind, existing
// relationships to reuse, caption-track relationships, and the distinct
// hyperlinks of a table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/element.h"
#include "opc/relationships.h"
#include "opc/xml.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

// The p:ph elements, in document order, of every p:sp at or below the node
// whose placeholder kind (as the reader reads its type) is the wanted kind.
std::vector<opc::XmlNode> placeholder_ph_elements(opc::XmlNode node, model::PlaceholderKind kind);

// The first internal relationship of exactly that type and target.
std::optional<opc::Relationship> take_relationship_by_target(std::vector<opc::Relationship> relationships,
                                                             std::string_view type, std::string_view target);
// The first relationship with that Id.
std::optional<opc::Relationship> take_relationship_by_id(std::vector<opc::Relationship> relationships,
                                                         std::string_view id);
// The first relationship whose Type ends with "/slideLayout".
std::optional<opc::Relationship> find_layout_relationship(std::vector<opc::Relationship> relationships);

// The relationship type of caption tracks.
inline constexpr std::string_view kTrackRelationshipType = "http://schemas.microsoft.com/office/2017/04/relationships/track";

// (Id, Target) of every internal caption-track relationship, in order.
std::vector<std::pair<std::string, std::string>> caption_track_relationships(std::vector<opc::Relationship> relationships);

// Appends the link of every run of every cell, rows first, unless an equal key
// is already in the list.
void collect_table_links(std::span<const model::TableRow> rows, std::vector<LinkKey>& links);

}  // namespace slides::pptx::markup
