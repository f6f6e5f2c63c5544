// The VBA project of an opened package as the session keeps it: read once when
// the package is opened, never refreshed.
#pragma once

#include <string>
#include <variant>

#include "opc/package.h"
#include "vba/host/macros.h"

namespace slides::cli {

// The package names no VBA project.
struct ProjectAbsent {
  bool operator==(const ProjectAbsent&) const = default;
};
// The package names a VBA project that could not be read.
struct ProjectUnreadable {
  std::string reason;
  bool operator==(const ProjectUnreadable&) const = default;
};
using MacroProjectState = std::variant<ProjectAbsent, ProjectUnreadable, vba::MacroProject>;

// The project that the presentation part relates to: absent unless the package
// relationships name an internal main part whose relationships name an internal
// vbaProject part; unreadable when that part is missing or does not load. A
// project that does not read never stops the open of its package.
MacroProjectState read_macro_project(const opc::Package& package);

}  // namespace slides::cli
