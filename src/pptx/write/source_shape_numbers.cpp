#include "pptx/write/source_shape_numbers.h"

#include "opc/relationships.h"
#include "pptx/read/node_helpers.h"
#include "pptx/write/markup_shape_tree.h"
#include "pptx/write/presentation_part.h"

namespace slides::pptx {

namespace {

std::optional<uint32_t> highest_id_in_part(const opc::Package& package, std::string_view part_name,
                                           const KnownShapeIds& known) {
  if (auto found = known.find(part_name); found != known.end()) return found->second;
  auto part = read_parsed_part(package, part_name);
  if (!part.ok()) return std::nullopt;
  return highest_shape_id(part.value().document.document());
}

}  // namespace

std::optional<uint32_t> highest_shape_id(const opc::XmlDocument& part) {
  const std::set<uint32_t> ids = markup::cnvpr_ids_in_use(part.root_element());
  if (ids.empty()) return std::nullopt;
  return *ids.rbegin();
}

std::map<std::string, uint32_t> highest_shape_ids(const opc::Package& package, const KnownShapeIds& known) {
  std::map<std::string, uint32_t> out;
  auto presentation = opc::relationship_target_by_type(package, opc::PACKAGE_ROOT, "/officeDocument");
  if (!presentation.ok() || !presentation.value()) return out;
  auto list = read_slide_list_entries(package, *presentation.value());
  if (!list.ok()) return out;
  const std::vector<markup::SourceSlideEntry>& entries = list.value().entries;
  std::vector<std::optional<uint64_t>> numbers;
  for (const markup::SourceSlideEntry& entry : entries) numbers.push_back(entry.id);
  const std::vector<std::string> ids = slide_id_from_sld_id(numbers);
  for (size_t i = 0; i < entries.size() && i < ids.size(); ++i) {
    if (!entries[i].target) continue;
    // The reader keeps the first slide of an id; so does this table.
    if (out.contains(ids[i])) continue;
    if (auto highest = highest_id_in_part(package, *entries[i].target, known)) out.emplace(ids[i], *highest);
  }
  return out;
}

}  // namespace slides::pptx
