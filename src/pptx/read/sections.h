// The sections and custom shows of the presentation part, each read into a list
// of model slide ids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/deck.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// The sldId numbers of the slide list, one per p:sldId in document order; none
// for an absent or unreadable id.
std::vector<std::optional<uint64_t>> read_sld_id_numbers(opc::XmlNode presentation);

// The p14:sectionLst of the presentation's section extension; the null node
// when there is none.
opc::XmlNode find_section_list(opc::XmlNode presentation);

// The deck's sections, over the ids of the deck's slides in deck order (a
// slide the read takes as read before, without reading its part, among them).
// Sections that do not list the deck's slides exactly, in deck order, are all
// dropped with one "sections" note.
std::vector<model::Section> read_sections(opc::XmlNode presentation, const std::vector<std::string>& deck_slide_ids,
                                          LoadNotes& notes);

// A slide relationship of the slide list: its relationship id and slide id.
using SlideRelationship = std::pair<std::string, std::string>;

// The deck's custom shows; an entry that names no slide of the deck is left out
// with a "custom-show-slide" note.
std::vector<model::CustomShow> read_custom_shows(opc::XmlNode presentation,
                                                 const std::vector<SlideRelationship>& slide_relationships,
                                                 LoadNotes& notes);

}  // namespace slides::pptx
