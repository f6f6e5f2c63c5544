// Slide transitions: the p:transition of a slide read into the model's
// transition kinds and options through the markup table of the model's
// transition vocabulary.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/animation.h"
#include "model/transition_vocabulary.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// An attribute map of a transition kind element: local name to value.
using TransitionAttributes = std::map<std::string, std::string, std::less<>>;

// A map from static pairs (a table row) and from the plain attributes of an
// element; a later pair of the same name wins.
TransitionAttributes transition_attributes_from_pairs(std::span<const model::TransitionAttribute> pairs);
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
