// Animation effects: the preset time nodes of one timing sequence read into
// the model's animation records through the preset tables of the model's
// effect vocabulary.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/animation.h"
#include "model/element.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// When a behaviour node ends, in milliseconds from the node's start: its dur
// (2 or more) plus the delay of its first start condition; the sum saturates.
std::optional<uint32_t> ctn_end_time(opc::XmlNode ctn);

// The slide's elements by id and by group id, for the target lookups of the
// timing readers (the first element of an id wins).
class ElementIndex {
 public:
  explicit ElementIndex(const std::vector<model::Element>& elements);
  const model::Element* find(std::string_view id) const;
  bool has_group(std::string_view group_id) const;

 private:
  std::map<std::string, const model::Element*, std::less<>> by_id_;
  std::map<std::string, bool, std::less<>> groups_;
};

// Appends one animation per readable effect below `sequence` (a time node of a
// main or interactive sequence) to `animations`, numbering them on from the
// list's length. Never fails; what it drops or approximates is noted.
void read_sequence_effects(opc::XmlNode sequence, const std::optional<std::string>& triggered_by,
                           std::string_view slide_id, const ElementIndex& elements, LoadNotes& notes,
                           std::vector<model::Animation>& animations);

}  // namespace slides::pptx
