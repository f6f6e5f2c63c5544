/*
 * Pins the two ways a run can stop: a VBA error, looked up by number, and a fault, built by the
 * maker for its kind and turned into text by render_fault. RunError carries one or the other, and
 * its queries tell them apart. The tables compare whole strings, so a changed word or dash in the
 * runtime fails a row here.
 */
#include <gtest/gtest.h>

#include "vba/runtime/run_error.h"

namespace slides::vba {
namespace {

TEST(RuntimeErrors, StandardDescriptionsAndTheGenericOne) {
  // The last four rows have no description of their own: 0, -1, 1004 and 32811 share the generic
  // text. The loop checks the number too, since falling back to that text must not change the
  // number.
  const std::pair<int32_t, std::string_view> cases[] = {
      {5, "Invalid procedure call or argument"},
      {6, "Overflow"},
      {7, "Out of memory"},
      {13, "Type mismatch"},
      {91, "Object variable or With block variable not set"},
      {457, "This key is already associated with an element of this collection"},
      {0, "Application-defined or object-defined error"},
      {-1, "Application-defined or object-defined error"},
      {1004, "Application-defined or object-defined error"},
      {32811, "Application-defined or object-defined error"},
  };
  for (const auto& [number, description] : cases) {
    VbaError error = make_runtime_error(number);
    EXPECT_EQ(error.number, number);
    EXPECT_EQ(error.description, description) << number;
  }
}

TEST(RuntimeErrors, FaultMessagesFollowTheirKindsTemplates) {
  // A message starts with the kind's name and a colon, then sets the maker's arguments into that
  // kind's template: ("Main", 3, 7) becomes `Main bb3+7`. Quotes inside an argument stay
  // unescaped, as in Range("A1").
  const std::pair<Fault, std::string_view> cases[] = {
      {Fault::argument_count("MsgBox", "1 through 5", 7), "argument-count: MsgBox expects 1 through 5, got 7"},
      {Fault::cancelled(CancelReason::UserRequest, 120), "cancelled: user-request after 120 instructions"},
      {Fault::unresolved_resume_point("Main", 3, 7), "unresolved-resume-point: Main bb3+7"},
      {Fault::language_feature_pending("omitted-argument-used-as-a-value"),
       "language-feature-pending: omitted-argument-used-as-a-value"},
      {Fault::unsupported_ir_path("GoSub", 12), "unsupported-ir-path: GoSub (line 12)"},
      {Fault::excel_compile_error("Module1", 4, "x = ", "Expected: expression"),
       "excel-compile-error: Module1 line 4 \u2014 `x = ` \u2014 Excel says \"Expected: expression\"; the whole "
       "project refuses to compile, so no macro in it runs"},
      {Fault::interaction_pending("MsgBox", "Go on?"),
       "interaction-pending: MsgBox asked \"Go on?\" and no host was bound to answer it"},
      {Fault::capability_denied("file-write", "/tmp/a", "SaveAs(\"/tmp/a\")", "no"),
       "capability-denied: file-write of `/tmp/a` at SaveAs(\"/tmp/a\") \u2014 no"},
      {Fault::instruction_budget(1000000), "instruction-budget: 1000000"},
      {Fault::call_depth(256), "call-depth: 256"},
      {Fault::host_op_pending_excel_host("Range(\"A1\")"), "host-op-pending-excel-host: Range(\"A1\")"},
      {Fault::unbound_name("x"), "unbound-name: x"},
      {Fault::environment_source_pending("Now"), "environment-source-pending: Now"},
      {Fault::program_settings_pending("GetSetting"), "program-settings-pending: GetSetting"},
      {Fault::unknown_procedure("Foo"), "unknown-procedure: Foo"},
      {Fault::malformed_ir("block 9"), "malformed-ir: block 9"},
  };
  for (const auto& [fault, message] : cases) EXPECT_EQ(render_fault(fault), message);
}

TEST(RuntimeErrors, RunErrorHoldsOneSide) {
  RunError error = make_runtime_error(13);
  EXPECT_TRUE(error.is_error());
  EXPECT_TRUE(error.is_error_number(13));
  EXPECT_FALSE(error.is_error_number(6));
  // Both sides convert to RunError without a cast. A fault may be asked for an error number and
  // answers false, so a caller can test for 13 without asking is_error first.
  RunError fault = Fault::call_depth(10);
  EXPECT_TRUE(fault.is_fault());
  EXPECT_FALSE(fault.is_error_number(13));
  EXPECT_EQ(fault_kind_name(fault.fault().kind), "call-depth");
}

}  // namespace
}  // namespace slides::vba
