/*
 * Finds placeholders in a shape tree, picks relationships out of a part's list and gathers the
 * links of table text. The relationship searches take their list by value, so a hit can be moved
 * out while a list the caller keeps stays whole. With several matches the first in list order
 * wins, and no match gives nullopt.
 */
#include "pptx/write/markup_links.h"

#include <algorithm>

#include "base/text.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/placeholders.h"

namespace slides::pptx::markup {

namespace {

opc::XmlNode placeholder_of(opc::XmlNode shape) {
  opc::XmlNode nv_pr = opc::find_child(pptx::find_nv_child(shape), uri::kPresentationML, "nvPr");
  return opc::find_child(nv_pr, uri::kPresentationML, "ph");
}

// The ph element is collected, not its shape. Placeholders on items other than p:sp, such as
// pictures, are passed over.
void check_shape(opc::XmlNode node, model::PlaceholderKind kind, std::vector<opc::XmlNode>& out) {
  if (!node.has_name(uri::kPresentationML, "sp")) return;
  opc::XmlNode ph = placeholder_of(node);
  if (!ph) return;
  if (pptx::placeholder_kind_from_type(pptx::placeholder_type(ph)) == kind) out.push_back(ph);
}

}  // namespace

// The node is tested before its descendants, so a call on a single shape finds its own placeholder
// as well.
std::vector<opc::XmlNode> placeholder_ph_elements(opc::XmlNode node, model::PlaceholderKind kind) {
  std::vector<opc::XmlNode> out;
  check_shape(node, kind, out);
  for (opc::XmlNode d : node.descendants()) check_shape(d, kind, out);
  return out;
}

std::optional<opc::Relationship> take_relationship_by_target(std::vector<opc::Relationship> relationships,
                                                             std::string_view type, std::string_view target) {
  for (opc::Relationship& r : relationships) {
    // Targets are compared as plain text, so the caller must spell the target as the relationship
    // does; external ones never match.
    if (r.type == type && r.target_mode == opc::TargetMode::Internal && r.target == target) return std::move(r);
  }
  return std::nullopt;
}

std::optional<opc::Relationship> take_relationship_by_id(std::vector<opc::Relationship> relationships,
                                                         std::string_view id) {
  for (opc::Relationship& r : relationships) {
    if (r.id == id) return std::move(r);
  }
  return std::nullopt;
}

std::optional<opc::Relationship> find_layout_relationship(std::vector<opc::Relationship> relationships) {
  for (opc::Relationship& r : relationships) {
    // Transitional and Strict files use different base addresses for this type but share its
    // ending.
    if (text::ends_with(r.type, "/slideLayout")) return std::move(r);
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> caption_track_relationships(std::vector<opc::Relationship> relationships) {
  std::vector<std::pair<std::string, std::string>> out;
  for (opc::Relationship& r : relationships) {
    if (r.type == kTrackRelationshipType && r.target_mode == opc::TargetMode::Internal) {
      // Pairs hold the id first, then the target.
      out.emplace_back(std::move(r.id), std::move(r.target));
    }
  }
  return out;
}

void collect_table_links(std::span<const model::TableRow> rows, std::vector<LinkKey>& links) {
  for (const model::TableRow& row : rows) {
    for (const model::TableCell& cell : row.cells) {
      for (const model::TextRun& run : cell.runs) {
        if (!run.link) continue;
        LinkKey key = link_key(*run.link);
        // Keys already in the list are skipped, including those from earlier calls, and first-seen
        // order is kept: A, B, A adds A and B.
        if (std::find(links.begin(), links.end(), key) == links.end()) links.push_back(std::move(key));
      }
    }
  }
}

}  // namespace slides::pptx::markup
