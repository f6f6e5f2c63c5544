/*
 * Chooses cNvPr numbers for one slide part: new_shape_ids gathers the numbers taken and reserved,
 * and allocate_shape_id only reads them, so two calls without an insert into `used` between them
 * can return the same number.
 */
#include "pptx/write/shape_ids.h"

#include <limits>

namespace slides::pptx {

ShapeIds new_shape_ids(std::string_view slide_id, std::set<uint32_t> used, std::span<const model::Element> elements) {
  ShapeIds ids;
  ids.prefix = std::string(slide_id) + "-";
  ids.used = std::move(used);
  ids.used.insert(1);
  ids.reserved = markup::element_id_numbers(elements, ids.prefix, ids.used);
  return ids;
}

uint32_t allocate_shape_id(const ShapeIds& ids, std::string_view id) {
  // `reserved` is not consulted here, as it can hold this very number on behalf of this id.
  if (std::optional<uint32_t> own = markup::parse_element_number(ids.prefix, id); own && !ids.used.contains(*own)) {
    return *own;
  }
  constexpr uint64_t kLargest = std::numeric_limits<uint32_t>::max();
  // With 1, 2 and 7 used and 8 reserved, the result is 9. The 64-bit sum keeps 4294967295 + 1 from
  // wrapping to 0.
  uint64_t candidate = ids.used.empty() ? 2 : uint64_t{*ids.used.rbegin()} + 1;
  while (candidate <= kLargest && ids.reserved.contains(static_cast<uint32_t>(candidate))) ++candidate;
  if (candidate <= kLargest) return static_cast<uint32_t>(candidate);
  // The numbers above the largest id ran out: the first number from 2 that is
  // neither used nor reserved.
  uint32_t free = 2;
  while (ids.used.contains(free) || ids.reserved.contains(free)) ++free;
  return free;
}

std::set<std::string> contiguous_groups(std::span<const model::Element> elements, const std::set<std::string>& ignore) {
  std::map<std::string, std::vector<size_t>> positions = markup::group_positions(elements);
  for (const std::string& group : ignore) positions.erase(group);
  return markup::contiguous_group_ids(positions);
}

}  // namespace slides::pptx
