// What a save of a session's document is taken to need, worked out from what
// it will write rather than tried: the package it starts from, the parts every
// save reads back, and the parts the edits made dirty, each weighed as the
// markup the save writes of it. A save is tried only where this comes near the
// memory budget; the room a tried save took is the measure later edits are
// judged from, by how much more the estimate asks than it did then.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "base/json/value.h"
#include "document/core_document.h"
#include "opc/package.h"

namespace slides::cli {

// What a save will write, as far as the edits since the document was put in
// place made it dirty.
struct SaveWeights {
  // The source: its package bytes, what its parts inflate to, the bytes of the
  // parts every save that writes anything reads back (the presentation, its
  // masters, layouts and themes), and the bytes of each slide's part, by id.
  uint64_t package = 0;
  uint64_t inflated = 0;
  uint64_t shared_parts = 0;
  std::unordered_map<std::string, std::string> source_slides;
  // What a copy of an element of a source slide carries along, by the slide's
  // id: the parts the slide relates that a copy gets a copy of (a chart, an
  // embedded object, a diagram's parts), all of them, worked out once asked.
  std::unordered_map<std::string, uint64_t> carried_by_origin;
  // Each slide an edit touched, by id, weighed as the markup a save writes of
  // it when last weighed, with the sum of those weights, the largest, and the
  // sum of what they weigh beyond the slide's part in the source. A slide is
  // weighed whole where an edit put it whole; where edits put or removed
  // elements, as its part (or what it weighed whole) and the elements put since.
  struct DirtySlide {
    uint64_t weight = 0;
    uint64_t base = 0;
    std::unordered_map<std::string, uint64_t> elements;
  };
  std::unordered_map<std::string, DirtySlide> dirty;
  uint64_t dirty_sum = 0;
  uint64_t dirty_largest = 0;
  uint64_t dirty_growth = 0;
  // The presentation-wide parts (masters, layouts, themes), weighed once an
  // edit changed them.
  uint64_t shared_dirty = 0;
};

// What a save is estimated to take: the room beyond what the program holds
// (its reply included), the bytes of the package and what its parts inflate to.
struct SaveEstimate {
  uint64_t room = 0;
  uint64_t package = 0;
  uint64_t inflated = 0;
  bool operator==(const SaveEstimate&) const = default;
};

// The weights of a source package whose slides, in the order its read gave
// them, come from `slide_parts` (their ids in `slide_ids`); none without one.
SaveWeights source_weights(const opc::Package& package, uint64_t package_bytes,
                           const std::vector<std::string>& slide_ids, const std::vector<std::string>& slide_parts);

// Weighs what a request changed, as its reply's "changed" report lists it (the
// slides whose revision rose, those put whole, those whose elements changed,
// and the deck's own parts), in the document as the request left it, opened
// from `source` (none for a new document).
void weigh_changes(SaveWeights& weights, const document::CoreDocument& document, const opc::Package* source,
                   const json::Object& changed);

// The estimate for the weights, with `new_media` bytes of media the session
// added.
SaveEstimate estimate_save(const SaveWeights& weights, uint64_t new_media);

// The bytes of the media the document holds beyond its source's.
uint64_t new_media_bytes(const document::CoreDocument& document);

}  // namespace slides::cli
