/*
 * Compiles short module texts with compile_module_source and checks the IrModule that comes back:
 * procedure names in source order, the two Option settings, and a diagnostics entry that records
 * whether a procedure parsed.
 */
#include <gtest/gtest.h>

#include "vba/frontend/module_parser.h"
#include "vba/ir/lower.h"
#include "vba/runtime/compile.h"

namespace slides::vba {
namespace {

constexpr std::string_view kModule =
    "Option Compare Text\r\n"
    "Option Base 1\r\n"
    "Public Sub Greet()\r\n"
    "    MsgBox \"Hello\" & \" world\"\r\n"
    "End Sub\r\n"
    "Function Twice(x As Long) As Long\r\n"
    "    Twice = x * 2\r\n"
    "End Function\r\n";

TEST(ModuleCompilation, SourceTextBecomesTheLoweredModule) {
  const IrModule module = compile_module_source(kModule);
  ASSERT_EQ(module.procedures.size(), 2u);
  EXPECT_EQ(module.procedures[0].name, "Greet");
  EXPECT_EQ(module.procedures[1].name, "Twice");
  EXPECT_TRUE(module.option_compare_text);
  EXPECT_EQ(module.option_base, 1u);
  for (const ProcedureDiagnostics& diagnostics : module.procedure_diagnostics) EXPECT_TRUE(diagnostics.ok);
  // Whole-module equality ties compile_module_source to running parse_module and lower_module by
  // hand, so a difference in a part not checked above also fails.
  EXPECT_EQ(module, lower_module(parse_module(kModule)));
}

TEST(ModuleCompilation, ABrokenProcedureStaysInsideTheModule) {
  const IrModule module = compile_module_source(
      "Sub Good()\r\n    x = 1\r\nEnd Sub\r\nSub Bad()\r\n    x = = 1\r\nEnd Sub\r\n");
  // Fatal on purpose, because the lines below index both entries. The doubled "=" marks Bad alone
  // as failed.
  ASSERT_EQ(module.procedure_diagnostics.size(), 2u);
  EXPECT_TRUE(module.procedure_diagnostics[0].ok);
  EXPECT_FALSE(module.procedure_diagnostics[1].ok);
  EXPECT_FALSE(module.procedure_diagnostics[1].errors.empty());
}

TEST(ModuleCompilation, AnEmptyTextIsAnEmptyModule) {
  const IrModule module = compile_module_source("");
  EXPECT_TRUE(module.procedures.empty());
}

}  // namespace
}  // namespace slides::vba
