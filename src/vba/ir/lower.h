// Lowering one parsed VBA module into its intermediate code.
//
// Lowering never fails as a whole: a construct it cannot express becomes an
// error text listed with its procedure and a Fail terminator in that
// procedure's code, which stops a run only when it enters such a block. The
// other procedures of the module are unaffected.
#pragma once

#include "vba/frontend/syntax_tree.h"
#include "vba/ir/builder.h"
#include "vba/ir/ir.h"

namespace slides::vba {

// Lowers the module with empty options.
IrModule lower_module(const ParsedModule& module);

// Lowers the module's declarations into its tables and each procedure into
// its blocks, and runs the module checker.
IrModule lower_module_items(const ParsedModule& module, const LoweringOptions& options);

}  // namespace slides::vba
