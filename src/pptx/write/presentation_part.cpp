/*
 * Rewrites the presentation part's sizes, first slide number, slide list and added master lists as
 * one text patch. read_slide_list_entries supplies the parsed part with its slide entries, and
 * write_presentation_part patches exactly that text, so nothing may change the part in between.
 * slide_list_numbers settles the ids before the list text is built. Lookups go to the parsed
 * source, so elements inserted by the patch are not seen by later steps; where several insertions
 * share a position, the order of the calls decides the result.
 */
#include "pptx/write/presentation_part.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/fatal.h"
#include "base/format.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/element_edits.h"
#include "pptx/write/relationship_lookups.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

constexpr std::string_view kPresentationLocation = "presentation";
constexpr std::string_view kNoFreeSlideId =
    "в списке слайдов нет свободного номера: все номера от 256 до 2147483647 заняты";

opc::XmlNode presentation_child(opc::XmlNode root, std::string_view local) {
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

void write_first_slide_number(SaveContext& context, std::string_view part, opc::XmlPatch& patch,
                              opc::XmlNode root, const BasePair<std::optional<uint32_t>>& number) {
  if (number.base == number.deck) return;
  claim_part(context, part);
  std::optional<std::string> value;
  if (number.deck) value = std::to_string(*number.deck);
  markup::patch_attribute(patch, root, "firstSlideNum", value);
}

void write_slide_size(SaveContext& context, std::string_view part, opc::XmlPatch& patch, opc::XmlNode root,
                      const BasePair<model::PageSize>& size) {
  if (size.base == size.deck) return;
  claim_part(context, part);
  opc::XmlNode sld_sz = presentation_child(root, "sldSz");
  if (!sld_sz) {
    record_fallback_note(context, kPresentationLocation, "page-size", "");
    return;
  }
  replace_attribute_value(patch, sld_sz, "cx", markup::i64_to_string(size.deck.width));
  replace_attribute_value(patch, sld_sz, "cy", markup::i64_to_string(size.deck.height));
  if (const opc::XmlAttribute* type = sld_sz.find_attribute("type")) {
    // type names a preset format that the new cx and cy may no longer match, so it goes whenever
    // the size changes. The offset start - 1 takes the blank in front of the attribute along.
    opc::patch_delete(patch, type->start - 1, type->end);
  }
}

void write_notes_size(SaveContext& context, std::string_view part, opc::XmlPatch& patch, opc::XmlNode root,
                      const markup::MarkupPrefixes& prefixes, const BasePair<model::PageSize>& size) {
  if (size.base == size.deck) return;
  claim_part(context, part);
  if (opc::XmlNode notes_sz = presentation_child(root, "notesSz")) {
    // cx and cy are handled separately: if one attribute is missing it is noted by name, and the
    // other is still written.
    if (!replace_attribute_value(patch, notes_sz, "cx", markup::i64_to_string(size.deck.width))) {
      record_fallback_note(context, kPresentationLocation, "notes-size", "cx");
    }
    if (!replace_attribute_value(patch, notes_sz, "cy", markup::i64_to_string(size.deck.height))) {
      record_fallback_note(context, kPresentationLocation, "notes-size", "cy");
    }
    return;
  }
  if (opc::XmlNode sld_sz = presentation_child(root, "sldSz")) {
    opc::patch_insert(patch, sld_sz.end(),
                      fill("<{}notesSz cx=\"{}\" cy=\"{}\"/>", prefixes.p, size.deck.width, size.deck.height));
    return;
  }
  record_fallback_note(context, kPresentationLocation, "notes-size", "");
}

// What the numbering of the slide list needs of each item: the entry it
// keeps, or the number it asks for. With `numbers`, a new slide that keeps
// the number of its entry counts as keeping that entry.
std::vector<markup::SlideListEntry> numbering_entries(const std::vector<SlideListItem>& items, bool numbers) {
  std::vector<markup::SlideListEntry> out;
  out.reserve(items.size());
  for (const SlideListItem& item : items) {
    // The result has one element per item, in the same order. Take a kept entry 0 and a new slide
    // with numbered_as 1: with numbers the result names entries 0 and 1; without, it names only
    // entry 0 and the second element carries requested_id, so the change check still sees a new
    // slide.
    if (const auto* kept = std::get_if<SlideListItem::Kept>(&item.item)) {
      out.push_back({kept->entry, std::nullopt});
    } else if (const auto& added = std::get<SlideListItem::New>(item.item); numbers && added.numbered_as) {
      out.push_back({added.numbered_as, std::nullopt});
    } else {
      out.push_back({std::nullopt, added.requested_id});
    }
  }
  return out;
}

std::string_view element_text(std::string_view text, opc::XmlNode element) {
  return text.substr(element.start(), element.end() - element.start());
}

// The text of the new slide list: the items in order, then the entries that
// point at no part, as they were.
std::string slide_list_text(std::string_view text, const std::vector<markup::SourceSlideEntry>& entries,
                            const std::vector<SlideListItem>& items, const std::vector<uint64_t>& ids,
                            const markup::MarkupPrefixes& prefixes) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (const auto* kept = std::get_if<SlideListItem::Kept>(&items[i].item)) {
      // Kept entries are copied from the source text with their attributes and children; ids[i] is
      // used only for new ones. ids must therefore run parallel to items.
      out += element_text(text, entries[kept->entry].element);
    } else {
      const auto& added = std::get<SlideListItem::New>(items[i].item);
      // Each new entry carries the pending declarations itself, since the p:sldIdLst around it may
      // be an existing one that lacks them.
      out += fill("<{}sldId{} id=\"{}\" {}id=\"{}\"/>", prefixes.p, prefixes.pending_declarations, ids[i],
                  prefixes.r, opc::escape_xml(added.relationship_id));
    }
  }
  // Without this loop the replacement in place_slide_list would drop these entries. They move
  // behind the items even if they stood among them.
  for (const markup::SourceSlideEntry& entry : entries) {
    if (!entry.target) out += element_text(text, entry.element);
  }
  return out;
}

// Places the new slide list; returns the insertion that must come after the
// master id lists at the same position (a list created from nothing), if any.
std::optional<std::pair<size_t, std::string>> place_slide_list(SaveContext& context, opc::XmlPatch& patch,
                                                               opc::XmlNode root,
                                                               const std::vector<markup::SourceSlideEntry>& entries,
                                                               const markup::MarkupPrefixes& prefixes,
                                                               const std::string& list_text) {
  if (opc::XmlNode list = presentation_child(root, "sldIdLst")) {
    // The replaced span runs from the first entry to the last, so text between entries goes too,
    // while anything before or after them in the list stays.
    if (!entries.empty()) {
      opc::patch_replace(patch, entries.front().element.start(), entries.back().element.end(), list_text);
      return std::nullopt;
    }
    append_content(patch, list, list_text);
    return std::nullopt;
  }
  opc::XmlNode anchor;
  // The names are in schema order and the last one found wins: with slide and notes master lists
  // present, the slide list goes after the notes master list.
  for (std::string_view name : {"sldMasterIdLst", "notesMasterIdLst", "handoutMasterIdLst"}) {
    if (opc::XmlNode found = presentation_child(root, name)) anchor = found;
  }
  if (!anchor) {
    record_fallback_note(context, kPresentationLocation, "slide-list", "");
    return std::nullopt;
  }
  // Handed back instead of inserted, because write_added_masters may still insert at this same
  // offset and the schema puts the master lists before p:sldIdLst.
  return std::pair<size_t, std::string>{
      anchor.end(), fill("<{}sldIdLst{}>{}</{}sldIdLst>", prefixes.p, prefixes.pending_declarations, list_text,
                         prefixes.p)};
}

void write_added_masters(SaveContext& context, std::string_view part, opc::XmlPatch& patch, opc::XmlNode root,
                         const markup::MarkupPrefixes& prefixes) {
  // Lists that land at one position must come in the schema's order: notes
  // before handout, whatever order the masters were created in.
  for (MasterKind kind : {MasterKind::Notes, MasterKind::Handout}) {
    for (const AddedMaster& added : context.added_masters) {
      if (added.kind != kind) continue;
      claim_part(context, part);
      const bool notes = kind == MasterKind::Notes;
      std::string_view list = notes ? "notesMasterIdLst" : "handoutMasterIdLst";
      std::string_view item = notes ? "notesMasterId" : "handoutMasterId";
      // Looks only at the source document. If a notes list is added in this same run, the handout
      // list still finds none and anchors at the slide master list, the same offset; the loop
      // order then puts it behind the notes list.
      opc::XmlNode anchor =
          notes ? presentation_child(root, "sldMasterIdLst") : presentation_child(root, "notesMasterIdLst");
      if (!notes && !anchor) anchor = presentation_child(root, "sldMasterIdLst");
      if (!anchor) {
        record_fallback_note(context, kPresentationLocation, list, "");
        continue;
      }
      opc::patch_insert(patch, anchor.end(),
                        fill("<{}{}{}><{}{} {}id=\"{}\"/></{}{}>", prefixes.p, list, prefixes.pending_declarations,
                             prefixes.p, item, prefixes.r, opc::escape_xml(added.relationship_id), prefixes.p, list));
    }
  }
}

}  // namespace

SaveResult<SlideList> read_slide_list_entries(const opc::Package& package, opc::RelationshipsMemo& relationships_read,
                                              std::string_view presentation_part) {
  ParsedPart part = SLIDES_TRY(read_parsed_part(package, presentation_part));
  auto relationships = SLIDES_TRY(package_step(relationships_read.read(package, presentation_part)));
  // The part is moved into the result before the entries are read, so their element nodes come
  // from the document that the caller holds on to.
  SlideList list{std::move(part), {}};
  list.entries = markup::read_source_slide_entries(presentation_child(list.part.root(), "sldIdLst"), relationships);
  return list;
}

SaveResult<std::vector<uint64_t>> slide_list_numbers(const std::vector<markup::SourceSlideEntry>& entries,
                                                     const std::vector<SlideListItem>& items) {
  // Collects the ids the source uses, finds which wanted ids are unclaimed, then assigns the ids
  // for the items from there. Nothing is written to the output, so a refusal here leaves it as it
  // was.
  const std::vector<markup::SlideListEntry> slides = numbering_entries(items, true);
  const std::set<uint64_t> ids = markup::source_slide_id_set(entries);
  const std::vector<std::optional<uint64_t>> unclaimed = markup::unclaimed_wanted_slide_ids(slides, ids);
  auto numbers = markup::assign_slide_ids(slides, entries, unclaimed, ids, markup::slide_id_start(ids, unclaimed));
  if (!numbers) return err(SaveError::refused(std::string(kNoFreeSlideId)));
  return std::move(*numbers);
}

SaveResult<std::vector<uint64_t>> write_presentation_part(
    SaveContext& context, std::string_view presentation_part, const SlideList& list,
    const std::vector<SlideListItem>& items, const BasePair<model::PageSize>& page_size,
    const BasePair<std::optional<uint32_t>>& first_slide_number, const BasePair<model::PageSize>& notes_size) {
  std::string_view current = SLIDES_TRY(package_step(opc::part_text(context.output, presentation_part)));
  // The nodes in list hold offsets into the text they were parsed from; applied to a different
  // text they would cut at wrong places. Once this call has changed the part, list has to be read
  // again before another call.
  if (current != list.part.text()) fatal("список слайдов прочитан из текущего текста презентации");
  const ParsedPart& part = list.part;
  const std::vector<markup::SourceSlideEntry>& entries = list.entries;
  opc::XmlNode root = part.root();
  const markup::MarkupPrefixes prefixes = markup::prefixes_of_root(root);
  opc::XmlPatch patch(part.text());

  write_first_slide_number(context, presentation_part, patch, root, first_slide_number);
  write_slide_size(context, presentation_part, patch, root, page_size);
  write_notes_size(context, presentation_part, patch, root, prefixes, notes_size);

  std::vector<uint64_t> ids = SLIDES_TRY(slide_list_numbers(entries, items));
  const std::vector<size_t> resolved = markup::resolved_entry_indices(entries);
  const std::vector<size_t> kept = markup::kept_entry_indices(numbering_entries(items, false));
  std::optional<std::pair<size_t, std::string>> new_list;
  // The list is left alone only if the items keep the resolved entries in their order and add
  // nothing. With resolved 0, 1, 2, items keeping 2, 0, 1 differ in order; items keeping 0, 1, 2
  // plus a new slide pass the first test but fail on size, 3 against 4.
  if (!(resolved == kept && kept.size() == items.size())) {
    claim_part(context, presentation_part);
    claim_part(context, opc::rels_part_name(presentation_part));
    // The relationship of an entry dropped goes, unless a kept entry names it too.
    std::vector<bool> kept_entry(entries.size(), false);
    std::unordered_set<std::string_view> kept_relationships;
    for (size_t k : kept) {
      kept_entry[k] = true;
      kept_relationships.insert(entries[k].relationship_id);
    }
    std::vector<std::string_view> dropped;
    for (size_t index : resolved) {
      // If entries 0 and 1 both name rId2 and only entry 1 is dropped, rId2 stays, because entry 0
      // still needs it.
      if (kept_entry[index] || kept_relationships.contains(entries[index].relationship_id)) continue;
      dropped.push_back(entries[index].relationship_id);
    }
    // Only removals happen here: the relationships of new slides must exist already, as their ids
    // are written into the list as given.
    SLIDES_TRY(package_step(opc::remove_relationships(context.output, presentation_part, dropped)));
    std::string list_text = slide_list_text(part.text(), entries, items, ids, prefixes);
    new_list = place_slide_list(context, patch, root, entries, prefixes, list_text);
  }
  write_added_masters(context, presentation_part, patch, root, prefixes);
  // Recorded after the masters so that p:sldIdLst comes out last at a shared offset.
  if (new_list) opc::patch_insert(patch, new_list->first, new_list->second);

  opc::put_part(context.output, part.name, opc::finish_patch(std::move(patch)));
  return ids;
}

}  // namespace slides::pptx
