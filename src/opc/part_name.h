// Part names: the relationships part of a part, and the conversions between an
// absolute part name and the relative reference that a relationship writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "opc/package.h"

namespace slides::opc {

// The source name of the package itself.
inline constexpr std::string_view PACKAGE_ROOT = "/";

// "/" gives "/_rels/.rels"; /ppt/presentation.xml gives /ppt/_rels/presentation.xml.rels.
std::string rels_part_name(std::string_view part_name);

// The part whose relationships part has this name (PACKAGE_ROOT for
// "/_rels/.rels"); none when no part's relationships part has it.
std::optional<std::string> part_of_relationships(std::string_view rels_name);

// Drops empty and "." segments and lets ".." remove the segment before it; none
// when a ".." finds nothing left to remove. The result begins with "/".
std::optional<std::string> normalize_part_path(std::string_view path);

// The absolute part name that a Target written in the relationships of `source`
// refers to (backslashes as slashes, percent escapes decoded when they give
// UTF-8); none when its ".." segments climb above the package root.
std::optional<std::string> resolve_target(std::string_view source, std::string_view target);

// The relative reference from `source` to `target` to write as a Target.
std::string relative_target(std::string_view source, std::string_view target);

// The segment with every byte outside the letters, digits and "-._~!$&'()*+,;=:@"
// written as "%" and two upper-case hexadecimal digits.
std::string percent_encode_segment(std::string_view segment);

// The name itself when the package has a part of exactly that name, else the first
// part name (in map order) equal to it ignoring ASCII case, else the name itself.
std::string canonical_part_name(const Package& package, std::string_view name);

// Whether a part name that opening made of an entry name ("/" and the entry
// name without its leading slashes) breaks the package's naming rules: it holds
// a backslash, an empty segment, a segment "." or "..", or a segment ending
// with ".", or its first segment names a drive ("C:"). Such a name would reach
// outside the folder a package is unpacked into, or stand for another name.
bool breaks_part_name_rules(std::string_view name);

// The text after the last "." of the whole name; empty when there is none.
std::string_view part_name_extension(std::string_view name);

}  // namespace slides::opc
