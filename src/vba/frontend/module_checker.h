// The module checker: the compile errors that the statement grammar lets
// through (Option settings, For Each over arrays, "." outside With).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vba/frontend/syntax_tree.h"

namespace slides::vba {

struct CompileError {
  std::string source_text;  // the offending construct ("Option Base 2", ".Value")
  std::string message;
  std::optional<std::string> procedure;  // the procedure it lies in
  LineSpan position;

  bool operator==(const CompileError&) const = default;
};

// Never fails and never changes the module; the errors come sorted by line,
// then column. An error whose position cannot be found is left out.
std::vector<CompileError> check_module(const ParsedModule& module);

}  // namespace slides::vba
