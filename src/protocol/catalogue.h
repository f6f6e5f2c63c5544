// The protocol's vocabulary: the operation catalogue, the refusal codes, the
// package kinds and the description object that the greeting carries.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"

namespace slides::protocol {

struct OperationSpec {
  std::string_view name;
  bool writes;
  bool replicable;
  bool batchable;
};

struct PackageKind {
  std::string_view extension;
  std::string_view mime_type;
  std::string_view main_content_type;
};

// The 131 operations in their fixed order.
std::span<const OperationSpec> operation_catalogue();
// The 66 refusal codes in their fixed order.
std::span<const std::string_view> refusal_codes();
std::span<const PackageKind> package_kinds();

// The row with exactly this name (case-sensitive), or none.
const OperationSpec* find_operation(std::string_view name);
bool is_known_operation(std::string_view name);
std::vector<std::string> catalogue_names();

json::Value operation_descriptor(const OperationSpec& row);
json::Array operation_descriptors();
// {"implemented", "kind", "operations", "protocol", "refusalCodes"}.
json::Object protocol_description(const std::vector<std::string>& implemented);

// The row whose main part content type is exactly the given one; pptx otherwise.
const PackageKind& package_kind_for_content_type(std::optional<std::string_view> content_type);

}  // namespace slides::protocol
