/*
 * Scans parsed slide parts for shape ids and keeps one maximum per slide id.
 */
#include "pptx/write/source_shape_numbers.h"

#include <set>

#include "pptx/write/markup_shape_tree.h"

namespace slides::pptx {

std::optional<uint32_t> highest_shape_id(const opc::XmlDocument& part) {
  const std::set<uint32_t> ids = markup::cnvpr_ids_in_use(part.root_element());
  if (ids.empty()) return std::nullopt;
  // The set is in ascending order, so {2, 7, 4} gives 7.
  return *ids.rbegin();
}

void SlideShapeNumbers::add(std::string_view slide_id, const opc::XmlDocument& part) {
  if (highest_.contains(slide_id)) return;
  // With no ids nothing is stored, so a later part under this slide id can still supply one.
  if (std::optional<uint32_t> highest = highest_shape_id(part)) highest_.emplace(std::string(slide_id), *highest);
}

}  // namespace slides::pptx
