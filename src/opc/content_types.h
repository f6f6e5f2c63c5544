// The content types part: looking up the content type of a part, and setting or
// removing the Override of one part by splicing the part's text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "opc/package.h"
#include "opc/xml.h"

namespace slides::opc {

inline constexpr std::string_view CONTENT_TYPES_NAMESPACE =
    "http://schemas.openxmlformats.org/package/2006/content-types";

// The content type of a part: its Override when there is one, else the Default
// of its extension; none when neither gives one. Names and extensions match
// ignoring ASCII case.
PackageResult<std::optional<std::string>> default_content_type(const Package& package,
                                                               std::string_view part_name);

// Declares the part's content type: the ContentType of its Override is replaced,
// or given to an Override that has none, or a new Override is appended.
PackageResult<void> set_content_type_override(Package& package, std::string_view part_name,
                                              std::string_view content_type);

// Removes the part's first Override; true when there was one.
PackageResult<bool> remove_content_type_override(Package& package, std::string_view part_name);

// The first Override element whose PartName matches the part name.
XmlNode find_content_type_override(const XmlDocument& document, std::string_view part_name);

}  // namespace slides::opc
