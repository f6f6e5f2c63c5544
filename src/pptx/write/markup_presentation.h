// Fragments of the presentation-level writers: the numbering of the slide
// list (sldId numbers of kept, wanted and new slides) and the texts of
// repeated child elements of presentation, theme, chart and custom-show
// markup.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/theme.h"
#include "opc/relationships.h"
#include "opc/xml.h"

namespace slides::pptx::markup {

// One p:sldId of the source slide list.
struct SourceSlideEntry {
  std::optional<uint64_t> id;                // its "id", when it reads as a number
  std::string relationship_id;               // its r:id, empty when missing
  std::optional<std::string> target;         // the internal part its relationship names
  opc::XmlNode element;
};

// The PresentationML sldId children of a p:sldIdLst, in order, resolved
// through the presentation part's relationships.
std::vector<SourceSlideEntry> read_source_slide_entries(opc::XmlNode list,
                                                        const std::vector<opc::Relationship>& relationships);

// One slide of the deck, in deck order: it keeps source entry `keep`, or wants
// the number `want`, or wants nothing.
struct SlideListEntry {
  std::optional<size_t> keep;
  std::optional<uint64_t> want;
  bool operator==(const SlideListEntry&) const = default;
};

// The positions of the source entries whose target is known.
std::vector<size_t> resolved_entry_indices(std::span<const SourceSlideEntry> entries);
// The source position of every slide that keeps one, in slide order.
std::vector<size_t> kept_entry_indices(std::span<const SlideListEntry> slides);
// The ids present in the source entries, in order; and as a set.
std::vector<uint64_t> present_slide_ids(std::span<const SourceSlideEntry> entries);
std::set<uint64_t> source_slide_id_set(std::span<const SourceSlideEntry> entries);
// Per slide its wanted number when the set does not hold it.
std::vector<std::optional<uint64_t>> unclaimed_wanted_slide_ids(std::span<const SlideListEntry> slides,
                                                                const std::set<uint64_t>& ids);
// Where new numbers start: the largest of 255, the ids in use and the
// unclaimed wanted numbers.
uint64_t slide_id_start(const std::set<uint64_t>& ids, std::span<const std::optional<uint64_t>> unclaimed);
// The numbers a slide list may hold.
inline constexpr uint64_t kFirstSlideId = 256;
inline constexpr uint64_t kLastSlideId = 2147483647;

// One sldId number per slide: a kept entry's id (0 without one), an unclaimed
// wanted number while it is free, else the next number after `start`; the set
// grows as numbers are taken. Numbers past `last` are never given: the
// lowest free ones from kFirstSlideId on take their place, and when none is
// left the result is none.
std::optional<std::vector<uint64_t>> assign_slide_ids(std::span<const SlideListEntry> slides,
                                                      std::span<const SourceSlideEntry> entries,
                                                      std::span<const std::optional<uint64_t>> unclaimed,
                                                      std::set<uint64_t> ids, uint64_t start,
                                                      uint64_t last = kLastSlideId);

// ` {name}="1"` or ` {name}="0"` per pair.
void append_flag_attributes(std::span<const std::pair<std::string_view, bool>> flags, std::string& out);
// <c:pt idx="{n}"><c:v>{escaped text}</c:v></c:pt> per text, n from `first`.
void append_string_points(std::span<const std::string> texts, uint64_t first, std::string& out);

// The relationship id of each slide id of (slide id, relationship id) pairs,
// found by key: the first pair that names the slide. It borrows the pairs' texts.
using SlideRelationshipIds = std::unordered_map<std::string_view, std::string_view>;
SlideRelationshipIds relationship_ids_by_slide(std::span<const std::pair<std::string, std::string>> pairs);

// <{p}sld {r}id="{rId}"/> per slide id of the show that has a relationship in
// the lookup; the others are left out.
std::string write_custom_show_slides(std::span<const std::string> slide_ids, const SlideRelationshipIds& lookup,
                                     std::string_view p, std::string_view r);
void append_custom_show_slides(std::span<const std::string> slide_ids, const SlideRelationshipIds& lookup,
                               std::string_view p, std::string_view r, std::string& out);

// The DrawingML a:p children of the node, in order.
std::vector<opc::XmlNode> paragraph_nodes(opc::XmlNode node);

}  // namespace slides::pptx::markup
