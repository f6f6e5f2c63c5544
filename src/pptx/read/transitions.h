// Slide transitions: the p:transition of a slide read into the model's
// transition kinds and options, with the tables that the transition writer
// shares.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/animation.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// An attribute map of a transition kind element: local name to value.
using TransitionAttributes = std::map<std::string, std::string, std::less<>>;

struct TransitionAttribute {
  std::string_view name;
  std::string_view value;
};

// One row of the variant table: a model kind and option (empty for kinds
// without options), the qualified kind element ("p:wipe", "p14:vortex" …) and
// the attributes that pick the option (unlisted ones take the element's
// defaults; an empty name ends the list).
struct TransitionVariant {
  std::string_view kind;
  std::string_view option;
  std::string_view element;
  std::array<TransitionAttribute, 3> attributes{};
};

// The defaults of a kind element's attributes.
struct TransitionElementDefaults {
  std::string_view element;
  std::array<TransitionAttribute, 3> defaults{};
};

std::span<const TransitionVariant> transition_variants();
std::span<const TransitionElementDefaults> transition_element_defaults();

// A map from static pairs (a table row) and from the plain attributes of an
// element; a later pair of the same name wins.
TransitionAttributes transition_attributes_from_pairs(std::span<const TransitionAttribute> pairs);
TransitionAttributes transition_attributes_of(opc::XmlNode element);

// The element's defaults completed by the given attributes; "true" and "false"
// are stored as "1" and "0".
TransitionAttributes normalized_transition_attributes(std::string_view element, const TransitionAttributes& given);

// The p:transition that speaks for the slide: the first in document order
// (AlternateContent choices before fallbacks) that has a kind or sound child,
// an advTm, or a false advClick. The null node when none qualifies.
opc::XmlNode find_effective_transition(opc::XmlNode slide_root);

// The slide's transition. Never fails: what does not map becomes the default
// transition (or one without sound) with one "transition" or
// "transition-sound" note.
model::Transition read_transition(opc::XmlNode slide_root, std::string_view slide_id, LoadNotes& notes);

}  // namespace slides::pptx
