// The intermediate code of one VBA module from its source text, for the host that
// compiles a project module by module.
#pragma once

#include <string_view>

#include "vba/ir/ir.h"

namespace slides::vba {

// Parses the text and lowers the parsed module; the parsed module is released and
// the lowering's result returned as it is. Source errors stay inside the module
// (a procedure that cannot be lowered fails when it runs).
IrModule compile_module_source(std::string_view source);

}  // namespace slides::vba
