// Animation effects: the preset time nodes of one timing sequence read into
// the model's animation records, with the preset tables the timing writer
// shares.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/animation.h"
#include "model/element.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// One effect preset: the model's effect name and the preset attributes that
// name it in markup.
struct EffectPreset {
  std::string_view name;
  std::string_view preset_class;
  uint32_t preset_id = 0;
  uint32_t preset_subtype = 0;
};

// One direction of an effect and the preset subtype that stands for it.
struct EffectDirection {
  std::string_view effect;
  std::string_view direction;
  uint32_t preset_subtype = 0;
};

std::span<const EffectPreset> effect_presets();
std::span<const EffectDirection> effect_directions();

// The preset rows with that class and id, in table order (at most one).
std::vector<const EffectPreset*> preset_candidates(std::string_view preset_class, uint32_t preset_id);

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
