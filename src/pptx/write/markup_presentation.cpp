/*
 * Reads the source slide list, numbers the slides of the new one and builds small repeated
 * fragments of markup. For the numbering, the source entries give the set of ids in use, the set
 * filters the wanted numbers, both give the starting point, and the assignment takes all of these
 * together. The per-slide vectors run parallel to the deck, so their order and length must not
 * change between the steps. The fragment writers append to a string of the caller's.
 */
#include "pptx/write/markup_presentation.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "drawingml/color_map.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/markup_paragraph.h"

namespace slides::pptx::markup {

namespace {

// The first relationship of each id.
using RelationshipsById = std::unordered_map<std::string_view, const opc::Relationship*>;

SourceSlideEntry next_source_slide_entry(opc::XmlNode element, const RelationshipsById& relationships) {
  SourceSlideEntry entry;
  entry.element = element;
  // The plain id is the slide's number, while the id in the relationships namespace below names
  // the part. A number that does not parse leaves entry.id empty and the entry stays in the list.
  if (std::optional<std::string_view> id = element.attribute("id")) entry.id = parse_unsigned(*id, std::numeric_limits<uint64_t>::max());
  entry.relationship_id = std::string(element.attribute(uri::kRelationships, "id").value_or(""));
  auto found = relationships.find(entry.relationship_id);
  // An external or unknown relationship leaves the target empty, and resolved_entry_indices then
  // passes over the entry.
  if (found != relationships.end() && found->second->target_mode == opc::TargetMode::Internal) {
    entry.target = found->second->target;
  }
  return entry;
}

}  // namespace

std::vector<SourceSlideEntry> read_source_slide_entries(opc::XmlNode list,
                                                        const std::vector<opc::Relationship>& relationships) {
  RelationshipsById by_id;
  by_id.reserve(relationships.size());
  // emplace keeps the first relationship of a repeated id. The map borrows both key and pointer
  // from the vector, which outlives it here.
  for (const opc::Relationship& r : relationships) by_id.emplace(r.id, &r);
  std::vector<SourceSlideEntry> out;
  for (opc::XmlNode child : list.element_children()) {
    if (child.has_name(uri::kPresentationML, "sldId")) out.push_back(next_source_slide_entry(child, by_id));
  }
  return out;
}

std::vector<size_t> resolved_entry_indices(std::span<const SourceSlideEntry> entries) {
  std::vector<size_t> out;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].target) out.push_back(i);
  }
  return out;
}

std::vector<size_t> kept_entry_indices(std::span<const SlideListEntry> slides) {
  std::vector<size_t> out;
  for (const SlideListEntry& s : slides) {
    if (s.keep) out.push_back(*s.keep);
  }
  return out;
}

std::vector<uint64_t> present_slide_ids(std::span<const SourceSlideEntry> entries) {
  std::vector<uint64_t> out;
  for (const SourceSlideEntry& e : entries) {
    if (e.id) out.push_back(*e.id);
  }
  return out;
}

std::set<uint64_t> source_slide_id_set(std::span<const SourceSlideEntry> entries) {
  const std::vector<uint64_t> ids = present_slide_ids(entries);
  return std::set<uint64_t>(ids.begin(), ids.end());
}

// Slides without a usable wish get an empty place, so that index i still means slide i. With ids
// {256, 257}, a wish for 257 gives an empty place and one for 300 gives 300. Two slides wishing
// for 300 both keep it here; assign_slide_ids settles that.
std::vector<std::optional<uint64_t>> unclaimed_wanted_slide_ids(std::span<const SlideListEntry> slides,
                                                                const std::set<uint64_t>& ids) {
  std::vector<std::optional<uint64_t>> out;
  for (const SlideListEntry& s : slides) {
    if (!s.keep && s.want && !ids.contains(*s.want)) {
      out.push_back(s.want);
    } else {
      out.emplace_back();
    }
  }
  return out;
}

uint64_t slide_id_start(const std::set<uint64_t>& ids, std::span<const std::optional<uint64_t>> unclaimed) {
  // One below kFirstSlideId, because the number is raised before use: an empty deck starts at 256.
  uint64_t start = 255;
  if (!ids.empty()) start = std::max(start, *ids.rbegin());
  for (const std::optional<uint64_t>& n : unclaimed) {
    if (n) start = std::max(start, *n);
  }
  return start;
}

// The set is a copy, so the caller's stays as it was. It should hold the ids of all source
// entries, and start should be at least its largest number, as slide_id_start ensures; the
// counting branch relies on this and does not look into the set.
std::optional<std::vector<uint64_t>> assign_slide_ids(std::span<const SlideListEntry> slides,
                                                      std::span<const SourceSlideEntry> entries,
                                                      std::span<const std::optional<uint64_t>> unclaimed,
                                                      std::set<uint64_t> ids, uint64_t start, uint64_t last) {
  // Past the largest number a slide list may hold, the lowest free ones serve.
  uint64_t lowest_free = kFirstSlideId;
  auto next_number = [&]() -> std::optional<uint64_t> {
    if (start < last) return ++start;
    while (lowest_free <= last && ids.contains(lowest_free)) ++lowest_free;
    if (lowest_free > last) return std::nullopt;
    // Not advanced here: the caller inserts the number into ids, and the next scan steps over it.
    // The scan can go on from where it stopped because ids only grows.
    return lowest_free;
  };
  std::vector<uint64_t> out;
  for (size_t i = 0; i < slides.size(); ++i) {
    if (slides[i].keep) {
      const size_t k = *slides[i].keep;
      // A kept id is not inserted, since the set already has it from the source entries. A
      // position past the entries gives 0, like an entry without an id.
      out.push_back(k < entries.size() ? entries[k].id.value_or(0) : 0);
      continue;
    }
    // The second check is for duplicates: of two slides that want 300, the first gets it and the
    // second takes the next number, 301 if start was 300.
    if (i < unclaimed.size() && unclaimed[i] && !ids.contains(*unclaimed[i])) {
      ids.insert(*unclaimed[i]);
      out.push_back(*unclaimed[i]);
      continue;
    }
    std::optional<uint64_t> number = next_number();
    if (!number) return std::nullopt;
    ids.insert(*number);
    out.push_back(*number);
  }
  return out;
}

void append_flag_attributes(std::span<const std::pair<std::string_view, bool>> flags, std::string& out) {
  for (const auto& [name, set] : flags) {
    out += ' ';
    out += name;
    out += set ? "=\"1\"" : "=\"0\"";
  }
}

void append_string_points(std::span<const std::string> texts, uint64_t first, std::string& out) {
  uint64_t index = first;
  for (const std::string& text : texts) {
    out += "<c:pt idx=\"" + std::to_string(index++) + "\"><c:v>" + opc::escape_xml(text) + "</c:v></c:pt>";
  }
}

SlideRelationshipIds relationship_ids_by_slide(std::span<const std::pair<std::string, std::string>> pairs) {
  SlideRelationshipIds out;
  out.reserve(pairs.size());
  // emplace leaves an earlier pair in place. The views point into the pairs, so these must outlive
  // the returned map.
  for (const auto& [slide, id] : pairs) out.emplace(slide, id);
  return out;
}

void append_custom_show_slides(std::span<const std::string> slide_ids, const SlideRelationshipIds& lookup,
                               std::string_view p, std::string_view r, std::string& out) {
  for (const std::string& slide : slide_ids) {
    const auto found = lookup.find(slide);
    if (found == lookup.end()) continue;
    out += "<" + std::string(p) + "sld " + std::string(r) + "id=\"" + opc::escape_xml(found->second) + "\"/>";
  }
}

std::string write_custom_show_slides(std::span<const std::string> slide_ids, const SlideRelationshipIds& lookup,
                                     std::string_view p, std::string_view r) {
  std::string out;
  append_custom_show_slides(slide_ids, lookup, p, r, out);
  return out;
}

std::vector<opc::XmlNode> paragraph_nodes(opc::XmlNode node) { return source_paragraphs(node); }

}  // namespace slides::pptx::markup
