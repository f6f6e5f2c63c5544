/*
 * Makes the presentation part's p:sldMasterId entries follow the deck's masters by putting the
 * entries' own source text in a new order. Entries are matched to model masters through the base
 * name of the part they point at. The list is patched first, then the relationships of dropped
 * masters are removed, and the two parts touched are claimed last. A master without an entry
 * yields a note while the others are still placed.
 */
#include "pptx/write/master_list.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/read/part_access.h"
#include "pptx/write/relationship_lookups.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

constexpr std::string_view kNoteKind = "masters";

// A p:sldMasterId whose r:id names an internal relationship: the base name of
// the master part it points at, its relationship id and its element.
struct MasterIdEntry {
  // Compared with a model master's id, so an entry is found only while the two are equal.
  std::string key;
  std::string relationship_id;
  opc::XmlNode element;
};

std::vector<MasterIdEntry> master_id_entries(opc::XmlNode list, const std::vector<opc::Relationship>& relationships) {
  std::vector<MasterIdEntry> out;
  for (opc::XmlNode child : list.element_children()) {
    if (!child.has_name(ns::kPresentationML, "sldMasterId")) continue;
    auto rid = child.attribute(ns::kRelationships, "id");
    if (!rid) continue;
    const opc::Relationship* r = find_relationship_by_id(relationships, *rid);
    if (r == nullptr || r->target_mode != opc::TargetMode::Internal) continue;
    out.push_back(MasterIdEntry{part_base_name(r->target), std::string(*rid), child});
  }
  return out;
}

std::vector<std::string> master_ids(const model::Deck& deck) {
  std::vector<std::string> out;
  for (const model::Master& master : deck.masters) out.push_back(master.id);
  return out;
}

}  // namespace

SaveResult<void> write_master_list(SaveContext& context, std::string_view presentation_part,
                                   const model::Deck& base, const model::Deck& deck) {
  const std::vector<std::string> wanted = master_ids(deck);
  // Vector equality respects order: swapping two masters counts as a change, while equal lists
  // return before anything is read or written.
  if (master_ids(base) == wanted) return {};
  auto relationships = SLIDES_TRY(package_step(opc::read_relationships(context.output, presentation_part)));
  ParsedPart part = SLIDES_TRY(read_output_part(context, presentation_part));
  opc::XmlNode list = opc::find_child(part.root(), ns::kPresentationML, "sldMasterIdLst");
  if (!list) {
    record_fallback_note(context, "presentation", kNoteKind, "");
    return {};
  }
  const std::vector<MasterIdEntry> entries = master_id_entries(list, relationships);
  std::string text;
  for (const std::string& id : wanted) {
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const MasterIdEntry& e) { return e.key == id; });
    if (entry == entries.end()) {
      record_fallback_note(context, id, kNoteKind, "");
      continue;
    }
    // Copying the element's bytes keeps its id and r:id. With entries A, B and wanted B, A, the
    // text becomes B's element followed by A's.
    text += part.text().substr(entry->element.start(), entry->element.end() - entry->element.start());
  }
  // front() and back() below need at least one entry.
  if (entries.empty()) {
    record_fallback_note(context, "presentation", kNoteKind, "");
    return {};
  }
  opc::XmlPatch patch(part.text());
  // One replacement runs from the first entry's start to the last one's end, so whitespace between
  // them gives way to the joined text too.
  opc::patch_replace(patch, entries.front().element.start(), entries.back().element.end(), text);
  opc::put_part(context.output, part.name, opc::finish_patch(std::move(patch)));
  // The views point into the strings of `entries`, which must outlive the removal below.
  std::vector<std::string_view> dropped;
  for (const MasterIdEntry& entry : entries) {
    if (std::find(wanted.begin(), wanted.end(), entry.key) == wanted.end()) dropped.push_back(entry.relationship_id);
  }
  SLIDES_TRY(package_step(opc::remove_relationships(context.output, presentation_part, dropped)));
  claim_part(context, presentation_part);
  claim_part(context, opc::rels_part_name(presentation_part));
  return {};
}

}  // namespace slides::pptx
