/*
 * Builds the markup for the deck's sections and custom shows and splices it into the presentation
 * part. Both writers take the same path: they return early when base and deck are equal, otherwise
 * claim the part, read its output text, record at most one edit in a patch over that text and put
 * the patched part back. The markup functions only build strings from their arguments, and the
 * writers decide whether that string replaces, joins or removes what the part holds.
 */
#include "pptx/write/sections.h"

#include <unordered_map>

#include "base/format.h"
#include "base/guids.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/read/sections.h"
#include "pptx/write/element_edits.h"
#include "pptx/write/markup_presentation.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

// The sldId of each slide id, the first pair that names it.
using SlideNumbers = std::unordered_map<std::string_view, uint64_t>;

// The keys are views into the strings of `map`, so the map has to outlive the result and stay
// unchanged meanwhile. A repeated id keeps its first number because emplace does not overwrite.
SlideNumbers numbers_by_id(const SlideIdMap& map) {
  SlideNumbers out;
  out.reserve(map.size());
  for (const auto& [id, number] : map) out.emplace(id, number);
  return out;
}

// Numbers come out in the order of `slide_ids`, not of the deck: with a=256 and b=257, the ids b,
// x, a append 257 and then 256, x being unknown.
void append_section_slide_ids(const std::vector<std::string>& slide_ids, const SlideNumbers& numbers,
                              std::string& out) {
  for (const std::string& slide_id : slide_ids) {
    if (const auto found = numbers.find(slide_id); found != numbers.end()) {
      out += fill("<p14:sldId id=\"{}\"/>", found->second);
    }
  }
}

opc::XmlNode child(opc::XmlNode root, std::string_view local) {
  return opc::find_child(root, ns::kPresentationML, local);
}

// Inserts the custom show list where the schema wants it among the children of
// the presentation element.
void place_custom_show_list(opc::XmlPatch& patch, opc::XmlNode root, std::string_view list) {
  // These follow the custom show list in the schema and are tried in schema order, so the first
  // one found is the nearest follower and the list goes right before it.
  for (std::string_view before : {"photoAlbum", "custDataLst", "kinsoku", "defaultTextStyle", "modifyVerifier",
                                   "extLst"}) {
    if (opc::XmlNode found = child(root, before)) {
      opc::patch_insert(patch, found.start(), list);
      return;
    }
  }
  // With no follower present, the predecessors are tried from last to first: where both sldIdLst
  // and notesSz exist, the list goes after notesSz. Searching the other way would put it too
  // early.
  for (std::string_view after : {"embeddedFontLst", "smartTags", "notesSz", "sldSz", "sldIdLst",
                                  "handoutMasterIdLst", "notesMasterIdLst", "sldMasterIdLst"}) {
    if (opc::XmlNode found = child(root, after)) {
      opc::patch_insert(patch, found.end(), list);
      return;
    }
  }
  opc::patch_append_child(patch, root, list);
}

}  // namespace

std::string section_slide_ids_markup(const std::vector<std::string>& slide_ids, const SlideIdMap& map) {
  std::string out;
  append_section_slide_ids(slide_ids, numbers_by_id(map), out);
  return out;
}

std::string section_list_markup(const std::vector<model::Section>& sections, const SlideIdMap& slide_ids) {
  std::string out;
  if (sections.empty()) return out;
  const SlideNumbers numbers = numbers_by_id(slide_ids);
  for (const model::Section& section : sections) {
    // The p14 prefix is fixed here and not declared, so the markup is only valid inside an element
    // that binds it, as the sectionLst of write_sections_ext does. A section without slides keeps
    // an empty sldIdLst.
    out += fill("<p14:section name=\"{}\" id=\"{}\"><p14:sldIdLst>", opc::escape_xml(section.name),
                opc::escape_xml(guids::guid_from_id(section.id)));
    append_section_slide_ids(section.slideIds, numbers, out);
    out += "</p14:sldIdLst></p14:section>";
  }
  return out;
}

std::string custom_show_list_markup(const std::vector<model::CustomShow>& shows,
                                    const SlideRelationshipMap& slide_relationships, const markup::MarkupPrefixes& prefixes) {
  std::string out;
  if (shows.empty()) return out;
  const markup::SlideRelationshipIds relationships = markup::relationship_ids_by_slide(slide_relationships);
  for (const model::CustomShow& show : shows) {
    std::string slides = markup::write_custom_show_slides(show.slideIds, relationships, prefixes.p, prefixes.r);
    // A show none of whose slides gave markup is still written, with an empty sldLst.
    std::string list = slides.empty() ? fill("<{}sldLst/>", prefixes.p)
                                      : fill("<{}sldLst>{}</{}sldLst>", prefixes.p, slides, prefixes.p);
    out += fill("<{}custShow name=\"{}\" id=\"{}\">{}</{}custShow>", prefixes.p, opc::escape_xml(show.name),
                show.id, list, prefixes.p);
  }
  return out;
}

SaveResult<void> write_sections_ext(SaveContext& context, std::string_view presentation_part,
                                    const std::vector<model::Section>& base, const std::vector<model::Section>& deck,
                                    const SlideIdMap& slide_ids) {
  if (base == deck) return {};
  claim_part(context, presentation_part);
  ParsedPart part = SLIDES_TRY(read_output_part(context, presentation_part));
  opc::XmlNode root = part.root();
  const markup::MarkupPrefixes prefixes = markup::prefixes_of_root(root);
  // The prefixes are a parameter because the ext states the pending namespace declarations itself
  // in an existing extLst, but not inside a new one that already states them.
  auto extension = [&](const markup::MarkupPrefixes& own) {
    return fill("<{}ext{} uri=\"{}\"><p14:sectionLst xmlns:p14=\"{}\">{}</p14:sectionLst></{}ext>", own.p,
                own.pending_declarations, kSectionsExtensionUri, ns::kP14, section_list_markup(deck, slide_ids),
                own.p);
  };
  opc::XmlPatch patch(part.text());
  if (opc::XmlNode list = find_section_list(root)) {
    // The edit covers the whole ext around the list, so its uri and namespace declarations are
    // rewritten or removed together with the list.
    opc::XmlNode ext = list.parent();
    if (deck.empty()) {
      opc::patch_delete(patch, ext.start(), ext.end());
    } else {
      opc::patch_replace(patch, ext.start(), ext.end(), extension(prefixes));
    }
  } else if (!deck.empty()) {
    // Appending to the extLst already there leaves the other extensions in place.
    if (opc::XmlNode ext_list = child(root, "extLst")) {
      append_content(patch, ext_list, extension(prefixes));
    } else {
      append_content(patch, root,
                     fill("<{}extLst{}>{}</{}extLst>", prefixes.p, prefixes.pending_declarations,
                          extension(markup::nested_prefixes(prefixes)), prefixes.p));
    }
  }
  // This also runs with an empty patch, when the deck lost its sections but the markup held no
  // list.
  opc::put_part(context.output, part.name, opc::finish_patch(std::move(patch)));
  return {};
}

SaveResult<void> write_custom_show_list(SaveContext& context, std::string_view presentation_part,
                                        const std::vector<model::CustomShow>& base,
                                        const std::vector<model::CustomShow>& deck,
                                        const SlideRelationshipMap& slide_relationships) {
  if (base == deck) return {};
  claim_part(context, presentation_part);
  ParsedPart part = SLIDES_TRY(read_output_part(context, presentation_part));
  opc::XmlNode root = part.root();
  const markup::MarkupPrefixes prefixes = markup::prefixes_of_root(root);
  // Built even for an empty deck, where the branches below leave it unused.
  const std::string list = fill("<{}custShowLst{}>{}</{}custShowLst>", prefixes.p, prefixes.pending_declarations,
                                custom_show_list_markup(deck, slide_relationships, prefixes), prefixes.p);
  opc::XmlPatch patch(part.text());
  if (opc::XmlNode existing = child(root, "custShowLst")) {
    if (deck.empty()) {
      opc::patch_delete(patch, existing.start(), existing.end());
    } else {
      opc::patch_replace(patch, existing.start(), existing.end(), list);
    }
  } else if (!deck.empty()) {
    place_custom_show_list(patch, root, list);
  }
  opc::put_part(context.output, part.name, opc::finish_patch(std::move(patch)));
  return {};
}

}  // namespace slides::pptx
