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
#include "opc/xml.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

// The largest number a slide list entry may carry.
inline constexpr uint64_t kMaxSlideListId = 2147483647;

// One p:sldId of the presentation part's p:sldIdLst, in document order.
struct SlideListEntry {
  std::optional<uint64_t> id;      // the id attribute as a whole number
  std::string relationship_id;     // r:id, empty when absent
  std::optional<std::string> target;  // the internal part it points at
  opc::XmlRange range;             // the element in the part's text
  bool operator==(const SlideListEntry&) const = default;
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
    bool operator==(const New&) const = default;
  };
  std::variant<Kept, New> item;
  bool operator==(const SlideListItem&) const = default;
};

// The p:sldId entries of the presentation part as the package holds it now.
SaveResult<std::vector<SlideListEntry>> read_slide_list_entries(const opc::Package& package,
                                                                std::string_view presentation_part);

// One sldId per item: a kept entry keeps its id (0 without one); a new slide
// gets its requested id when no entry and no earlier slide has it, otherwise the
// next number above every id in use. Numbers past the largest allowed one are
// taken from the lowest free ones instead; none left fails.
SaveResult<std::vector<uint64_t>> assign_slide_ids(const std::vector<SlideListEntry>& entries,
                                                   const std::vector<SlideListItem>& items);

template <class T>
struct BasePair {
  T base;
  T deck;
};

// Writes what changed between base and deck and returns the sldId of every item.
SaveResult<std::vector<uint64_t>> write_presentation_part(
    SaveContext& context, std::string_view presentation_part, const std::vector<SlideListEntry>& entries,
    const std::vector<SlideListItem>& items, const BasePair<model::PageSize>& page_size,
    const BasePair<std::optional<uint32_t>>& first_slide_number, const BasePair<model::PageSize>& notes_size);

}  // namespace slides::pptx
