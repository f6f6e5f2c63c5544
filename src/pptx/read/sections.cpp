#include "pptx/read/sections.h"

#include "opc/xml_lookup.h"
#include "pptx/read/node_helpers.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

constexpr std::string_view kSectionExtension = "{521415D9-36F7-43E2-AB2F-B90AF26B5E84}";

std::optional<std::string> resolve_section_slide(opc::XmlNode sld_id, const std::vector<std::optional<uint64_t>>& numbers,
                                                 const std::vector<std::string>& slide_ids,
                                                 const std::vector<model::Slide>& slides) {
  std::optional<uint64_t> number = parse_unsigned_u64(sld_id.attribute("id").value_or(""));
  if (!number) return std::nullopt;
  for (size_t j = 0; j < numbers.size() && j < slide_ids.size(); ++j) {
    if (numbers[j] != number) continue;
    for (const model::Slide& slide : slides) {
      if (slide.id == slide_ids[j]) return slide_ids[j];
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::optional<uint64_t>> read_sld_id_numbers(opc::XmlNode presentation) {
  std::vector<std::optional<uint64_t>> out;
  for (opc::XmlNode child : opc::find_child(presentation, ns::kPresentationML, "sldIdLst").element_children()) {
    if (!child.has_name(ns::kPresentationML, "sldId")) continue;
    std::optional<std::string_view> id = child.attribute("id");
    out.push_back(id ? parse_unsigned_u64(*id) : std::nullopt);
  }
  return out;
}

opc::XmlNode find_section_list(opc::XmlNode presentation) {
  for (opc::XmlNode ext : opc::find_child(presentation, ns::kPresentationML, "extLst").element_children()) {
    if (!ext.has_name(ns::kPresentationML, "ext") || ext.attribute("uri") != kSectionExtension) continue;
    if (opc::XmlNode list = opc::find_child(ext, ns::kP14, "sectionLst")) return list;
  }
  return {};
}

std::vector<model::Section> read_sections(opc::XmlNode presentation, const std::vector<model::Slide>& slides,
                                          LoadNotes& notes) {
  opc::XmlNode list = find_section_list(presentation);
  if (!list) return {};
  std::vector<std::optional<uint64_t>> numbers = read_sld_id_numbers(presentation);
  std::vector<std::string> slide_ids = slide_id_from_sld_id(numbers);

  std::vector<model::Section> sections;
  size_t listed = 0;
  bool in_order = true;
  for (opc::XmlNode node : list.element_children()) {
    if (!node.has_name(ns::kP14, "section")) continue;
    model::Section section;
    section.id = std::string(node.attribute("id").value_or(""));
    section.name = std::string(node.attribute("name").value_or(""));
    for (opc::XmlNode ids : node.element_children()) {
      if (!ids.has_name(ns::kP14, "sldIdLst")) continue;
      for (opc::XmlNode entry : ids.element_children()) {
        if (!entry.has_name(ns::kP14, "sldId")) continue;
        std::optional<std::string> id = resolve_section_slide(entry, numbers, slide_ids, slides);
        if (!id) continue;
        // Compared as we go, so a list longer than the deck stops growing.
        if (listed >= slides.size() || slides[listed].id != *id) {
          in_order = false;
        } else {
          section.slideIds.push_back(std::move(*id));
        }
        ++listed;
      }
    }
    sections.push_back(std::move(section));
  }
  if (!in_order || listed != slides.size()) {
    record_fidelity_note(notes, "presentation", "sections", "");
    return {};
  }
  return sections;
}

std::vector<model::CustomShow> read_custom_shows(opc::XmlNode presentation,
                                                 const std::vector<SlideRelationship>& slide_relationships,
                                                 LoadNotes& notes) {
  std::vector<model::CustomShow> out;
  for (opc::XmlNode node : opc::find_child(presentation, ns::kPresentationML, "custShowLst").element_children()) {
    if (!node.has_name(ns::kPresentationML, "custShow")) continue;
    model::CustomShow show;
    show.name = std::string(node.attribute("name").value_or(""));
    for (opc::XmlNode entry : opc::find_child(node, ns::kPresentationML, "sldLst").element_children()) {
      if (!entry.has_name(ns::kPresentationML, "sld")) continue;
      std::string_view rid = entry.attribute(ns::kRelationships, "id").value_or("");
      const SlideRelationship* found = nullptr;
      for (const SlideRelationship& pair : slide_relationships) {
        if (pair.first == rid) {
          found = &pair;
          break;
        }
      }
      if (found) {
        show.slideIds.push_back(found->second);
      } else {
        record_fidelity_note(notes, "presentation", "custom-show-slide", show.name);
      }
    }
    show.id = parse_unsigned_u64(node.attribute("id").value_or("")).value_or(0);
    out.push_back(std::move(show));
  }
  return out;
}

}  // namespace slides::pptx
