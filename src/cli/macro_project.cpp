#include "cli/macro_project.h"

#include <optional>
#include <vector>

#include "base/text.h"
#include "opc/relationships.h"

namespace slides::cli {

namespace {

// The first relationship whose Type ends with the suffix; none when there is
// none or when that first one is not internal (a later one is not looked for).
std::optional<std::string> internal_target_of_first(const std::vector<opc::Relationship>& relationships,
                                                    std::string_view type_suffix) {
  for (const opc::Relationship& relationship : relationships) {
    if (!text::ends_with(relationship.type, type_suffix)) continue;
    if (relationship.target_mode != opc::TargetMode::Internal) return std::nullopt;
    return relationship.target;
  }
  return std::nullopt;
}

std::optional<std::string> related_part(const opc::Package& package, std::string_view source,
                                        std::string_view type_suffix) {
  // Only relationships of the type are resolved: the presentation's list names every slide.
  auto relationships = opc::read_relationships_of_type(
      package, source, [type_suffix](std::string_view type) { return text::ends_with(type, type_suffix); });
  if (!relationships.ok()) return std::nullopt;
  return internal_target_of_first(relationships.value(), type_suffix);
}

}  // namespace

MacroProjectState read_macro_project(const opc::Package& package) {
  const std::optional<std::string> main_part = related_part(package, opc::PACKAGE_ROOT, "/officeDocument");
  if (!main_part) return ProjectAbsent{};
  const std::optional<std::string> project_part = related_part(package, *main_part, "/vbaProject");
  if (!project_part) return ProjectAbsent{};
  auto bytes = opc::part_bytes(package, *project_part);
  if (!bytes.ok()) return ProjectUnreadable{opc::display_package_error(bytes.error())};
  auto project = vba::load_vba_project(bytes.value());
  if (!project.ok()) return ProjectUnreadable{std::move(project).error()};
  return std::move(project).value();
}

}  // namespace slides::cli
