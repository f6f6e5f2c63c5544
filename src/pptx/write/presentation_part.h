// The presentation part brought in line with the deck: first slide number, slide
// and notes sizes, the slide list and the id lists of masters this save created.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/deck.h"
#include "pptx/write/markup_presentation.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

// The slide list of the presentation part as the output package holds it
// before the slides are written: the part's text, parsed, and its p:sldId
// entries, which point into that text.
struct SlideList {
  ParsedPart part;
  std::vector<markup::SourceSlideEntry> entries;
};

// One slide of the deck being saved, in deck order: kept from the source (the
// index of its entry) or written to a new part by this save.
struct SlideListItem {
  struct Kept {
    size_t entry = 0;
    bool operator==(const Kept&) const = default;
  };
  struct New {
    std::optional<uint64_t> requested_id;
    std::string relationship_id;
    // The entry the slide was read from, whose number it keeps: a slide whose
    // part another slide of the list keeps gets a part of its own, not a new
    // number.
    std::optional<size_t> numbered_as;
    bool operator==(const New&) const = default;
  };
  std::variant<Kept, New> item;
  bool operator==(const SlideListItem&) const = default;
};

SaveResult<SlideList> read_slide_list_entries(const opc::Package& package, opc::RelationshipsMemo& relationships_read,
                                              std::string_view presentation_part);

// One sldId per item: a kept entry keeps its id, a new slide gets its requested
// number when it is free, else the next one above every number in use.
SaveResult<std::vector<uint64_t>> slide_list_numbers(const std::vector<markup::SourceSlideEntry>& entries,
                                                     const std::vector<SlideListItem>& items);

template <class T>
struct BasePair {
  T base;
  T deck;
};

// Writes what changed between base and deck and returns the sldId of every
// item. The presentation part must still hold the text the list was read from.
SaveResult<std::vector<uint64_t>> write_presentation_part(
    SaveContext& context, std::string_view presentation_part, const SlideList& list,
    const std::vector<SlideListItem>& items, const BasePair<model::PageSize>& page_size,
    const BasePair<std::optional<uint32_t>>& first_slide_number, const BasePair<model::PageSize>& notes_size);

}  // namespace slides::pptx
