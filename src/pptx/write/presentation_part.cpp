#include "pptx/write/presentation_part.h"

#include <algorithm>
#include <set>

#include "base/format.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/read/node_helpers.h"
#include "pptx/write/element_edits.h"
#include "pptx/write/markup_prefixes.h"
#include "pptx/write/relationship_lookups.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;
using markup::MarkupPrefixes;
using markup::prefixes_of_root;

constexpr std::string_view kLocation = "presentation";
constexpr std::string_view kNoFreeSlideId =
    "в списке слайдов нет свободного номера: все номера от 256 до 2147483647 заняты";

opc::XmlNode child(opc::XmlNode root, std::string_view local) {
  return opc::find_child(root, ns::kPresentationML, local);
}

// Replaces the value of the element's unnamespaced attribute; false when it has none.
bool replace_attribute_value(opc::XmlPatch& patch, opc::XmlNode element, std::string_view local,
                             std::string_view value) {
  const opc::XmlAttribute* attribute = element.find_attribute(local);
  if (attribute == nullptr) return false;
  opc::XmlRange inner = attribute->value_inner_range();
  opc::patch_replace(patch, inner.start, inner.end, value);
  return true;
}

std::string i64_text(int64_t v) { return std::to_string(v); }

void write_first_slide_number(SaveContext& context, std::string_view part, opc::XmlPatch& patch,
                              opc::XmlNode root, const BasePair<std::optional<uint32_t>>& number) {
  if (number.base == number.deck) return;
  claim_part(context, part);
  const std::string value = number.deck ? std::to_string(*number.deck) : std::string();
  patch_attribute(patch, root, "firstSlideNum",
                  number.deck ? std::optional<std::string_view>(value) : std::nullopt);
}

void write_slide_size(SaveContext& context, std::string_view part, opc::XmlPatch& patch, opc::XmlNode root,
                      const BasePair<model::PageSize>& size) {
  if (size.base == size.deck) return;
  claim_part(context, part);
  opc::XmlNode sld_sz = child(root, "sldSz");
  if (!sld_sz) {
    record_fallback_note(context, kLocation, "page-size", "");
    return;
  }
  replace_attribute_value(patch, sld_sz, "cx", i64_text(size.deck.width));
  replace_attribute_value(patch, sld_sz, "cy", i64_text(size.deck.height));
  if (const opc::XmlAttribute* type = sld_sz.find_attribute("type")) {
    opc::patch_delete(patch, type->start - 1, type->end);
  }
}

void write_notes_size(SaveContext& context, std::string_view part, opc::XmlPatch& patch, opc::XmlNode root,
                      const MarkupPrefixes& prefixes, const BasePair<model::PageSize>& size) {
  if (size.base == size.deck) return;
  claim_part(context, part);
  if (opc::XmlNode notes_sz = child(root, "notesSz")) {
    if (!replace_attribute_value(patch, notes_sz, "cx", i64_text(size.deck.width))) {
      record_fallback_note(context, kLocation, "notes-size", "cx");
    }
    if (!replace_attribute_value(patch, notes_sz, "cy", i64_text(size.deck.height))) {
      record_fallback_note(context, kLocation, "notes-size", "cy");
    }
    return;
  }
  if (opc::XmlNode sld_sz = child(root, "sldSz")) {
    opc::patch_insert(patch, sld_sz.end(),
                      fill("<{}notesSz cx=\"{}\" cy=\"{}\"/>", prefixes.p, size.deck.width, size.deck.height));
    return;
  }
  record_fallback_note(context, kLocation, "notes-size", "");
}

std::vector<size_t> resolved_entry_indices(const std::vector<SlideListEntry>& entries) {
  std::vector<size_t> out;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].target) out.push_back(i);
  }
  return out;
}

std::vector<size_t> kept_entry_indices(const std::vector<SlideListItem>& items) {
  std::vector<size_t> out;
  for (const SlideListItem& item : items) {
    if (const auto* kept = std::get_if<SlideListItem::Kept>(&item.item)) out.push_back(kept->entry);
  }
  return out;
}

std::string_view range_text(std::string_view text, opc::XmlRange range) {
  return text.substr(range.start, range.end - range.start);
}

// The text of the new slide list: the items in order, then the entries that
// point at no part, as they were.
std::string slide_list_text(std::string_view text, const std::vector<SlideListEntry>& entries,
                            const std::vector<SlideListItem>& items, const std::vector<uint64_t>& ids,
                            const MarkupPrefixes& prefixes) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (const auto* kept = std::get_if<SlideListItem::Kept>(&items[i].item)) {
      out += range_text(text, entries[kept->entry].range);
    } else {
      const auto& added = std::get<SlideListItem::New>(items[i].item);
      out += fill("<{}sldId{} id=\"{}\" {}id=\"{}\"/>", prefixes.p, prefixes.pending_declarations, ids[i],
                  prefixes.r, opc::escape_xml(added.relationship_id));
    }
  }
  for (const SlideListEntry& entry : entries) {
    if (!entry.target) out += range_text(text, entry.range);
  }
  return out;
}

// Places the new slide list; returns the insertion that must come after the
// master id lists at the same position (a list created from nothing), if any.
std::optional<std::pair<size_t, std::string>> place_slide_list(SaveContext& context, opc::XmlPatch& patch,
                                                               opc::XmlNode root,
                                                               const std::vector<SlideListEntry>& entries,
                                                               const MarkupPrefixes& prefixes,
                                                               const std::string& list_text) {
  if (opc::XmlNode list = child(root, "sldIdLst")) {
    if (!entries.empty()) {
      opc::patch_replace(patch, entries.front().range.start, entries.back().range.end, list_text);
      return std::nullopt;
    }
    append_content(patch, list, list_text);
    return std::nullopt;
  }
  opc::XmlNode anchor;
  for (std::string_view name : {"sldMasterIdLst", "notesMasterIdLst", "handoutMasterIdLst"}) {
    if (opc::XmlNode found = child(root, name)) anchor = found;
  }
  if (!anchor) {
    record_fallback_note(context, kLocation, "slide-list", "");
    return std::nullopt;
  }
  return std::pair<size_t, std::string>{
      anchor.end(), fill("<{}sldIdLst{}>{}</{}sldIdLst>", prefixes.p, prefixes.pending_declarations, list_text,
                         prefixes.p)};
}

void write_added_masters(SaveContext& context, std::string_view part, opc::XmlPatch& patch, opc::XmlNode root,
                         const MarkupPrefixes& prefixes) {
  // Lists that land at one position must come in the schema's order: notes
  // before handout, whatever order the masters were created in.
  for (MasterKind kind : {MasterKind::Notes, MasterKind::Handout}) {
    for (const AddedMaster& added : context.added_masters) {
      if (added.kind != kind) continue;
      claim_part(context, part);
      const bool notes = kind == MasterKind::Notes;
      std::string_view list = notes ? "notesMasterIdLst" : "handoutMasterIdLst";
      std::string_view item = notes ? "notesMasterId" : "handoutMasterId";
      opc::XmlNode anchor = notes ? child(root, "sldMasterIdLst") : child(root, "notesMasterIdLst");
      if (!notes && !anchor) anchor = child(root, "sldMasterIdLst");
      if (!anchor) {
        record_fallback_note(context, kLocation, list, "");
        continue;
      }
      opc::patch_insert(patch, anchor.end(),
                        fill("<{}{}{}><{}{} {}id=\"{}\"/></{}{}>", prefixes.p, list, prefixes.pending_declarations,
                             prefixes.p, item, prefixes.r, opc::escape_xml(added.relationship_id), prefixes.p, list));
    }
  }
}

}  // namespace

SaveResult<std::vector<SlideListEntry>> read_slide_list_entries(const opc::Package& package,
                                                                std::string_view presentation_part) {
  std::string_view text = SLIDES_TRY(package_step(opc::part_text(package, presentation_part)));
  opc::XmlDocument document = SLIDES_TRY(parse_part_xml(presentation_part, text));
  auto relationships = SLIDES_TRY(package_step(opc::read_relationships(package, presentation_part)));
  std::vector<SlideListEntry> out;
  for (opc::XmlNode item : child(document.root_element(), "sldIdLst").element_children()) {
    if (!item.has_name(ns::kPresentationML, "sldId")) continue;
    SlideListEntry entry;
    entry.id = parse_unsigned_u64(item.attribute("id").value_or(""));
    entry.relationship_id = std::string(item.attribute(ns::kRelationships, "id").value_or(""));
    const opc::Relationship* r = find_relationship_by_id(relationships, entry.relationship_id);
    if (r != nullptr && r->target_mode == opc::TargetMode::Internal) entry.target = r->target;
    entry.range = item.range();
    out.push_back(std::move(entry));
  }
  return out;
}

SaveResult<std::vector<uint64_t>> assign_slide_ids(const std::vector<SlideListEntry>& entries,
                                                   const std::vector<SlideListItem>& items) {
  std::set<uint64_t> used;
  for (const SlideListEntry& entry : entries) {
    if (entry.id) used.insert(*entry.id);
  }
  uint64_t next = 255;
  if (!used.empty()) next = std::max(next, *used.rbegin());
  auto usable = [&](const std::optional<uint64_t>& requested) { return requested && !used.contains(*requested); };
  for (const SlideListItem& item : items) {
    if (const auto* added = std::get_if<SlideListItem::New>(&item.item); added && usable(added->requested_id)) {
      next = std::max(next, *added->requested_id);
    }
  }
  std::set<uint64_t> taken;
  uint64_t lowest_free = 256;
  auto free_number = [&]() -> std::optional<uint64_t> {
    if (next < kMaxSlideListId) return ++next;
    while (lowest_free <= kMaxSlideListId && (used.contains(lowest_free) || taken.contains(lowest_free))) {
      ++lowest_free;
    }
    if (lowest_free > kMaxSlideListId) return std::nullopt;
    return lowest_free;
  };
  std::vector<uint64_t> out;
  out.reserve(items.size());
  for (const SlideListItem& item : items) {
    if (const auto* kept = std::get_if<SlideListItem::Kept>(&item.item)) {
      out.push_back(entries[kept->entry].id.value_or(0));
      continue;
    }
    const auto& added = std::get<SlideListItem::New>(item.item);
    uint64_t id = 0;
    if (usable(added.requested_id) && !taken.contains(*added.requested_id)) {
      id = *added.requested_id;
    } else {
      auto number = free_number();
      if (!number) return err(SaveError::refused(std::string(kNoFreeSlideId)));
      id = *number;
    }
    taken.insert(id);
    out.push_back(id);
  }
  return out;
}

SaveResult<std::vector<uint64_t>> write_presentation_part(
    SaveContext& context, std::string_view presentation_part, const std::vector<SlideListEntry>& entries,
    const std::vector<SlideListItem>& items, const BasePair<model::PageSize>& page_size,
    const BasePair<std::optional<uint32_t>>& first_slide_number, const BasePair<model::PageSize>& notes_size) {
  ParsedPart part = SLIDES_TRY(read_output_part(context, presentation_part));
  opc::XmlNode root = part.root();
  const MarkupPrefixes prefixes = prefixes_of_root(root);
  opc::XmlPatch patch(part.text());

  write_first_slide_number(context, presentation_part, patch, root, first_slide_number);
  write_slide_size(context, presentation_part, patch, root, page_size);
  write_notes_size(context, presentation_part, patch, root, prefixes, notes_size);

  std::vector<uint64_t> ids = SLIDES_TRY(assign_slide_ids(entries, items));
  const std::vector<size_t> resolved = resolved_entry_indices(entries);
  const std::vector<size_t> kept = kept_entry_indices(items);
  std::optional<std::pair<size_t, std::string>> new_list;
  if (!(resolved == kept && kept.size() == items.size())) {
    claim_part(context, presentation_part);
    claim_part(context, opc::rels_part_name(presentation_part));
    for (size_t index : resolved) {
      if (std::find(kept.begin(), kept.end(), index) != kept.end()) continue;
      SLIDES_TRY(package_step(opc::remove_relationship(context.output, presentation_part,
                                                       entries[index].relationship_id)));
    }
    std::string list_text = slide_list_text(part.text(), entries, items, ids, prefixes);
    new_list = place_slide_list(context, patch, root, entries, prefixes, list_text);
  }
  write_added_masters(context, presentation_part, patch, root, prefixes);
  if (new_list) opc::patch_insert(patch, new_list->first, new_list->second);

  opc::put_part(context.output, part.name, opc::finish_patch(std::move(patch)));
  return ids;
}

}  // namespace slides::pptx
