// Lowering small modules written as VBA source, and reading the result as text.
#pragma once

#include <string>
#include <string_view>

#include "vba/frontend/module_parser.h"
#include "vba/ir/lower.h"
#include "vba/ir/print.h"

namespace slides::vba::test {

inline IrModule lower_source(std::string_view source) {
  return lower_module(parse_module(std::string(source)));
}

// The module of one Sub named T whose body is `body` (lines 2 and on).
inline IrModule lower_sub(std::string_view body, std::string_view before = "") {
  std::string source(before);
  source += "Sub T()\n";
  source += body;
  if (!body.empty() && body.back() != '\n') source += "\n";
  source += "End Sub\n";
  return lower_source(source);
}

// The blocks of the only procedure of a Sub whose body is `body`, as text.
inline std::string lower_body(std::string_view body, std::string_view before = "") {
  IrModule module = lower_sub(body, before);
  return module.procedures.empty() ? "(no procedure)" : blocks_text(module.procedures[0].blocks);
}

}  // namespace slides::vba::test
