/*
 * Finds the presProps part through the presentation part's relationships, parses it, and takes
 * from it the slide-show settings and the read-only recommendation. Each of the two readers has
 * two forms: one looks the relationships up first and can fail with a package error, the other
 * takes them already read and answers with an empty optional when there is nothing to give. The
 * readers parse the part separately and share no state, so neither depends on the other having
 * run. Only the settings reader leaves a note when the part does not parse.
 */
#include "pptx/read/presentation_properties.h"

#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/part_access.h"

namespace slides::pptx {

namespace {

constexpr std::string_view kReadonlyExtUri = "{1BD7E111-0CB8-44D6-8891-C1BB2F81B7CC}";

// Present and not "false" or "0" is true; absent takes the default.
bool show_flag(opc::XmlNode node, std::string_view name, bool fallback) {
  // Absence is settled first because the default differs by flag: a missing useTimings gives true,
  // a missing loop gives false.
  if (!node.attribute(name)) return fallback;
  return switch_attribute(node, name);
}

// The first element of the document, in document order, with that name.
opc::XmlNode first_element(const opc::XmlDocument& document, std::string_view ns, std::string_view local) {
  for (uint32_t i = 0; i < document.node_count(); ++i) {
    opc::XmlNode node = document.node(i);
    if (node.has_name(ns, local)) return node;
  }
  return {};
}

}  // namespace

opc::XmlNode find_show_media_controls(opc::XmlNode show_pr) {
  opc::XmlNode ext_lst = opc::find_child(show_pr, opc::ns::kPresentationML, "extLst");
  for (opc::XmlNode node : ext_lst.descendants()) {
    if (node.has_name(opc::ns::kP14, "showMediaCtrls")) return node;
  }
  return {};
}

ReadResult<std::optional<model::ShowSettings>> read_show_settings(const opc::Package& package,
                                                                  std::string_view presentation_part,
                                                                  LoadNotes& notes) {
  auto relationships = opc::read_relationships(package, presentation_part);
  if (!relationships.ok()) return err(ReadError::package_failure(std::move(relationships).error()));
  return read_show_settings(package, *relationships, notes);
}

std::optional<model::ShowSettings> read_show_settings(const opc::Package& package,
                                                      const std::vector<opc::Relationship>& presentation_relationships,
                                                      LoadNotes& notes) {
  const std::optional<std::string> target = opc::relationship_target_by_type(presentation_relationships, "/presProps");
  if (!target) return std::optional<model::ShowSettings>();
  auto doc = read_part_xml(package, *target);
  if (!doc.ok()) {
    // The note's location is the part's own name, and the load goes on as if no settings were
    // given.
    record_fidelity_note(notes, *target, "show-settings-unreadable", "");
    return std::optional<model::ShowSettings>();
  }
  opc::XmlNode show_pr = first_element(*doc, opc::ns::kPresentationML, "showPr");
  if (!show_pr) return std::optional<model::ShowSettings>();

  model::ShowSettings show;
  opc::XmlNode range = opc::find_child(show_pr, opc::ns::kPresentationML, "sldRg");
  std::optional<uint64_t> st = parse_unsigned_u64(range.attribute("st").value_or(""));
  std::optional<uint64_t> end = parse_unsigned_u64(range.attribute("end").value_or(""));
  // A range needs both ends: a readable st with no readable end leaves it unset.
  if (st && end) show.range = model::ShowRange{*st, *end};
  opc::XmlNode custom = opc::find_child(show_pr, opc::ns::kPresentationML, "custShow");
  if (std::optional<uint64_t> id = parse_unsigned_u64(custom.attribute("id").value_or(""))) {
    show.customShow = *id;
    // A custom show wins over a slide range: with st 2, end 5 and a custShow id of 1, the range
    // set above is cleared and customShow is 1, so the result never carries both.
    show.range.reset();
  }
  show.useTimings = show_flag(show_pr, "useTimings", true);
  show.loop = show_flag(show_pr, "loop", false);
  show.showNarration = show_flag(show_pr, "showNarration", true);
  show.showAnimation = show_flag(show_pr, "showAnimation", true);
  // With no such element the lookup gives an empty node, which has no val, and the flag stays
  // true.
  show.showMediaControls = show_flag(find_show_media_controls(show_pr), "val", true);

  // A showPr that states only defaults, such as useTimings="1" alone, reads the same as no showPr.
  // A setting added to the record must be tested here too, or a file that changes nothing else
  // would lose it.
  bool all_default = !show.customShow && !show.range && show.useTimings && show.showNarration &&
                     show.showAnimation && show.showMediaControls && !show.loop;
  if (all_default) return std::optional<model::ShowSettings>();
  return std::optional<model::ShowSettings>(std::move(show));
}

ReadResult<std::optional<bool>> read_readonly_recommended(const opc::Package& package,
                                                          std::string_view presentation_part) {
  auto relationships = opc::read_relationships(package, presentation_part);
  if (!relationships.ok()) return err(ReadError::package_failure(std::move(relationships).error()));
  return read_readonly_recommended(package, *relationships);
}

std::optional<bool> read_readonly_recommended(const opc::Package& package,
                                              const std::vector<opc::Relationship>& presentation_relationships) {
  const std::optional<std::string> target = opc::relationship_target_by_type(presentation_relationships, "/presProps");
  if (!target) return std::optional<bool>();
  auto doc = read_part_xml(package, *target);
  if (!doc.ok()) return std::optional<bool>();
  for (uint32_t i = 0; i < doc->node_count(); ++i) {
    opc::XmlNode ext = doc->node(i);
    if (!ext.has_name(opc::ns::kPresentationML, "ext") || ext.attribute("uri") != kReadonlyExtUri) continue;
    for (opc::XmlNode node : ext.descendants()) {
      if (!node.has_name(opc::ns::kP1710, "readonlyRecommended")) continue;
      std::optional<std::string_view> val = node.attribute("val");
      // Stricter than show_flag: just these two exact spellings count as true.
      if (val == "true" || val == "1") return std::optional<bool>(true);
      // The first match settles this extension, but a later ext with the same uri can still answer
      // true.
      break;
    }
  }
  return std::optional<bool>();
}

}  // namespace slides::pptx
