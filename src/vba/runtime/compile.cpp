/*
 * Chains the parser and the lowering, turning module source into intermediate code.
 */
#include "vba/runtime/compile.h"

#include "vba/frontend/module_parser.h"
#include "vba/ir/lower.h"

namespace slides::vba {

IrModule compile_module_source(std::string_view source) {
  const ParsedModule parsed = parse_module(source);
  return lower_module(parsed);
}

}  // namespace slides::vba
