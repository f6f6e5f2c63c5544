/*
 * Reads a presentation's sections and custom shows into model lists that name slides by deck id.
 * Sections are all or nothing: they are kept only if their resolved entries, taken in sequence
 * across the sections, give exactly the deck's slides in deck order, and are otherwise dropped
 * with a fidelity note. Custom shows are looser, as an entry with an unknown slide is noted and
 * skipped while the show stays. A presentation without either element gives an empty list and no
 * note.
 */
#include "pptx/read/sections.h"

#include <unordered_map>
#include <unordered_set>

#include "opc/xml_lookup.h"
#include "pptx/read/node_helpers.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

// Compared exactly with the uri of each extension, letter case included.
constexpr std::string_view kSectionExtension = "{521415D9-36F7-43E2-AB2F-B90AF26B5E84}";

// The slide each sldId number of a section names, found by key: the first
// entry of the slide list with the number, when the deck has a slide of that
// entry's id.
class SectionSlides {
 public:
  SectionSlides(const std::vector<std::optional<uint64_t>>& numbers, const std::vector<std::string>& slide_ids,
                const std::vector<std::string>& deck_slide_ids)
      : slide_ids_(slide_ids) {
    // Both lists run in step, position j of one belonging to position j of the other, and pairing
    // stops at the shorter.
    for (size_t j = 0; j < numbers.size() && j < slide_ids.size(); ++j) {
      // emplace leaves an existing key alone, so a repeated number keeps its first position: 256,
      // 257, 256 maps 256 to 0.
      if (numbers[j]) first_entry_.emplace(*numbers[j], j);
    }
    for (const std::string& id : deck_slide_ids) read_.insert(id);
  }

  std::optional<std::string> resolve(opc::XmlNode sld_id) const {
    std::optional<uint64_t> number = parse_unsigned_u64(sld_id.attribute("id").value_or(""));
    if (!number) return std::nullopt;
    const auto entry = first_entry_.find(*number);
    // A number can be in the slide list while the deck holds no slide of that id; such an entry
    // resolves to nothing.
    if (entry == first_entry_.end() || !read_.contains(slide_ids_[entry->second])) return std::nullopt;
    return slide_ids_[entry->second];
  }

 private:
  // Held by reference, so the vector must outlive this object.
  const std::vector<std::string>& slide_ids_;
  std::unordered_map<uint64_t, size_t> first_entry_;
  // The views point into the strings of the deck's id list, which must stay alive and unchanged as
  // long as this object is used.
  std::unordered_set<std::string_view> read_;
};

}  // namespace

std::vector<std::optional<uint64_t>> read_sld_id_numbers(opc::XmlNode presentation) {
  std::vector<std::optional<uint64_t>> out;
  for (opc::XmlNode child : opc::find_child(presentation, ns::kPresentationML, "sldIdLst").element_children()) {
    if (!child.has_name(ns::kPresentationML, "sldId")) continue;
    std::optional<std::string_view> id = child.attribute("id");
    // An entry without a readable number still takes a place, since SectionSlides matches numbers
    // to slide ids by position.
    out.push_back(id ? parse_unsigned_u64(*id) : std::nullopt);
  }
  return out;
}

opc::XmlNode find_section_list(opc::XmlNode presentation) {
  for (opc::XmlNode ext : opc::find_child(presentation, ns::kPresentationML, "extLst").element_children()) {
    if (!ext.has_name(ns::kPresentationML, "ext") || ext.attribute("uri") != kSectionExtension) continue;
    // A matching extension without a section list does not end the search; a later one may still
    // hold it.
    if (opc::XmlNode list = opc::find_child(ext, ns::kP14, "sectionLst")) return list;
  }
  return {};
}

std::vector<model::Section> read_sections(opc::XmlNode presentation, const std::vector<std::string>& deck_slide_ids,
                                          LoadNotes& notes) {
  opc::XmlNode list = find_section_list(presentation);
  if (!list) return {};
  std::vector<std::optional<uint64_t>> numbers = read_sld_id_numbers(presentation);
  // Made from the same numbers, so that both vectors describe the same entries.
  std::vector<std::string> slide_ids = slide_id_from_sld_id(numbers);
  const SectionSlides section_slides(numbers, slide_ids, deck_slide_ids);

  std::vector<model::Section> sections;
  // Counts resolved entries across all sections and serves as the position expected next in the
  // deck.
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
        std::optional<std::string> id = section_slides.resolve(entry);
        // An unresolved entry is passed over without moving the position, so it does not by itself
        // spoil the order.
        if (!id) continue;
        // Compared as we go, so a list longer than the deck stops growing.
        if (listed >= deck_slide_ids.size() || deck_slide_ids[listed] != *id) {
          // For a deck A, B, C the sections [A, B] and [C] pass, while [A, C] and [B] fail at C,
          // where B is expected. A slide listed twice fails in the same way.
          in_order = false;
        } else {
          section.slideIds.push_back(std::move(*id));
        }
        ++listed;
      }
    }
    // A section without slides is kept too.
    sections.push_back(std::move(section));
  }
  // The count catches sections that start in order but stop early: A and B alone leave listed at 2
  // against a deck of 3.
  if (!in_order || listed != deck_slide_ids.size()) {
    record_fidelity_note(notes, "presentation", "sections", "");
    return {};
  }
  return sections;
}

std::vector<model::CustomShow> read_custom_shows(opc::XmlNode presentation,
                                                 const std::vector<SlideRelationship>& slide_relationships,
                                                 LoadNotes& notes) {
  std::vector<model::CustomShow> out;
  // The slide of each relationship id, the first pair that names it, made once a show is met.
  std::optional<std::unordered_map<std::string_view, const std::string*>> slide_of;
  for (opc::XmlNode node : opc::find_child(presentation, ns::kPresentationML, "custShowLst").element_children()) {
    if (!node.has_name(ns::kPresentationML, "custShow")) continue;
    if (!slide_of) {
      slide_of.emplace();
      // The keys and pointers refer into slide_relationships, which is not changed while the map
      // is in use.
      for (const SlideRelationship& pair : slide_relationships) slide_of->emplace(pair.first, &pair.second);
    }
    model::CustomShow show;
    show.name = std::string(node.attribute("name").value_or(""));
    for (opc::XmlNode entry : opc::find_child(node, ns::kPresentationML, "sldLst").element_children()) {
      if (!entry.has_name(ns::kPresentationML, "sld")) continue;
      std::string_view rid = entry.attribute(ns::kRelationships, "id").value_or("");
      const auto found = slide_of->find(rid);
      if (found != slide_of->end()) {
        // Entries keep their written order, and a slide named twice appears twice.
        show.slideIds.push_back(*found->second);
      } else {
        // One note is recorded per entry that finds no slide, under the show's name, which is why
        // the name is read before this loop.
        record_fidelity_note(notes, "presentation", "custom-show-slide", show.name);
      }
    }
    // A missing or unreadable id becomes 0 and the show is still kept.
    show.id = parse_unsigned_u64(node.attribute("id").value_or("")).value_or(0);
    out.push_back(std::move(show));
  }
  return out;
}

}  // namespace slides::pptx
