// Expressions, member paths, argument lists and assignments.
#include <gtest/gtest.h>

#include "lowering_fixture.h"

namespace slides::vba {
namespace {

using test::lower_body;

// Lowers short bodies and compares the printed blocks, which fixes both the instructions and the
// order in which operands are evaluated. Temporaries are numbered as instructions are appended, so
// an extra or moved load changes the expected text. The tables go from plain values to member
// paths and calls and then to assignment targets, and the last test follows a failure into the
// block and the diagnostics.
struct ExpressionCase {
  const char* body;
  const char* blocks;
};

// Every mismatch is reported at this same line, so the body in the message is what tells the rows
// apart.
void expect_blocks(const ExpressionCase& c) { EXPECT_EQ(lower_body(c.body), c.blocks) << c.body; }

TEST(ExpressionLoweringTest, LiteralsOperatorsAndNames) {
  // In a + b * c all three names are loaded from left to right before any arithmetic, so the
  // product is %3 and the sum %4. A sign outside parentheses, as in -(5), is an instruction and
  // not part of the literal.
  const ExpressionCase cases[] = {
      // Literals, also in parentheses and with one sign, append nothing.
      {"x = ((5))", "0:\n  store x = 5\n  return\n"},
      {"x = -5", "0:\n  store x = -5\n  return\n"},
      {"x = \"a\"\"b\"", "0:\n  store x = \"a\"\"b\"\n  return\n"},
      {"x = -(5)", "0:\n  %0 = -5\n  store x = %0\n  return\n"},
      {"x = Not True", "0:\n  %0 = Not True\n  store x = %0\n  return\n"},
      {"x = a + b * c",
       "0:\n  %0 = load a\n  %1 = load b\n  %2 = load c\n  %3 = %1 * %2\n  %4 = %0 + %3\n"
       "  store x = %4\n  return\n"},
      {"Set c = New Collection", "0:\n  %0 = new Collection\n  set c = %0\n  return\n"},
      {"x = Me", "0:\n  %0 = member Me\n  store x = %0\n  return\n"},
      // Only a member of the plain name Err reads the Err object.
      {"x = err.number", "0:\n  %0 = err.number\n  store x = %0\n  return\n"},
      {"x = Err.Source", "0:\n  %0 = err.source\n  store x = %0\n  return\n"},
      {"x = MyObj.Err", "0:\n  %0 = member MyObj.Err\n  store x = %0\n  return\n"},
      {"x = Err", "0:\n  %0 = load Err\n  store x = %0\n  return\n"},
  };
  for (const ExpressionCase& c : cases) expect_blocks(c);
}

TEST(ExpressionLoweringTest, ObjectsAreKeptWhereAnObjectIsNeeded) {
  // keep marks a read whose result must stay an object. Set r = Find(1) and r = Find(1) differ in
  // the call only by that mark. CallByName keeps its first argument even for a plain property read
  // such as o.Child, where TypeName does not. The name typeof-is is printed with a leading space,
  // which no VBA name can have, so it cannot clash with a user's procedure.
  const ExpressionCase cases[] = {
      {"y = x Is Nothing", "0:\n  %0 = load x\n  %1 = %0 Is Nothing\n  store y = %1\n  return\n"},
      {"y = obj.Parent Is Nothing",
       "0:\n  %0 = member obj.Parent keep\n  %1 = %0 Is Nothing\n  store y = %1\n  return\n"},
      {"y = TypeOf obj.Item(1) Is Collection",
       "0:\n  %0 = member obj.Item args(1) keep\n  %1 = call  typeof-is(%0, \"Collection\")\n"
       "  store y = %1\n  return\n"},
      {"Set r = Find(1)", "0:\n  %0 = call Find(1) back(-) keep\n  set r = %0\n  return\n"},
      {"r = Find(1)", "0:\n  %0 = call Find(1) back(-)\n  store r = %0\n  return\n"},
      {"Set m = Me", "0:\n  %0 = member Me keep\n  set m = %0\n  return\n"},
      // TypeName and IsObject keep the object of a call with arguments, not of
      // a property read.
      {"y = TypeName(obj.Prop)",
       "0:\n  %0 = member obj.Prop\n  %1 = call TypeName(%0) back( origin)\n  store y = %1\n"
       "  return\n"},
      {"y = TypeName(obj.Item(1))",
       "0:\n  %0 = member obj.Item args(1) keep\n  %1 = call TypeName(%0) back( origin)\n"
       "  store y = %1\n  return\n"},
      {"y = IsObject(F(1))",
       "0:\n  %0 = call F(1) back(-) keep\n  %1 = call IsObject(%0) back( origin)\n"
       "  store y = %1\n  return\n"},
      {"y = CallByName(o.Child, \"M\", 1)",
       "0:\n  %0 = member o.Child keep\n  %1 = call CallByName(%0, \"M\", 1) back( origin, -, -)\n"
       "  store y = %1\n  return\n"},
      {"y = x.CallByName(o.Child, \"M\")",
       "0:\n  %0 = member o.Child keep\n  %1 = member x.CallByName args(%0, \"M\")\n"
       "  store y = %1\n  return\n"},
  };
  for (const ExpressionCase& c : cases) expect_blocks(c);
}

TEST(ExpressionLoweringTest, CallsAndIndexesThroughPaths) {
  // A second argument list normally stays in the same member instruction, as in obj.Items(2)(1).
  // After Application.Index or WorksheetFunction.Index it becomes a separate read on the result,
  // unless it has a named argument. A named argument in the middle of a path also splits it:
  // a.Item(Key:="k") is read and kept in %0, and Value is then read from %0.
  const ExpressionCase cases[] = {
      {"y = Application.Index(m, 2)(1)",
       "0:\n  %0 = load m\n  %1 = member Application.Index args(%0, 2)\n  %2 = member [%1] args(1)\n"
       "  store y = %2\n  return\n"},
      {"y = WorksheetFunction.Index(m, 2)(1)",
       "0:\n  %0 = load m\n  %1 = member WorksheetFunction.Index args(%0, 2)\n"
       "  %2 = member [%1] args(1)\n  store y = %2\n  return\n"},
      {"y = Application.Index(m, 2)(1, Key:=3)",
       "0:\n  %0 = load m\n  %1 = member Application.Index(%0, 2) args(1, Key:=3)\n  store y = %1\n"
       "  return\n"},
      {"y = obj.Items(2)(1)", "0:\n  %0 = member obj.Items(2) args(1)\n  store y = %0\n  return\n"},
      {"y = a.Item(Key:=\"k\").Value",
       "0:\n  %0 = member a.Item args(Key:=\"k\") keep\n  %1 = member [%0].Value\n  store y = %1\n"
       "  return\n"},
      {"y = a !b.c(i)", "0:\n  %0 = load i\n  %1 = member a!b.c args(%0)\n  store y = %1\n  return\n"},
      {"y = F(a, b.c, , ByVal d, (e))",
       "0:\n  %0 = load a\n  %1 = member b.c\n  %2 = load d\n  %3 = load e\n"
       "  %4 = call F(%0, %1, Missing, %2, %3) back(a,  origin, -, -, -)\n  store y = %4\n"
       "  return\n"},
      {"y = F(1, Name:=n)",
       "0:\n  %0 = load n\n  %1 = call F(1, Name:=%0) back(-, n)\n  store y = %1\n  return\n"},
  };
  for (const ExpressionCase& c : cases) expect_blocks(c);
}

TEST(ExpressionLoweringTest, AssignmentTargets) {
  // Because f() runs before i is loaded, a change that f makes to i decides which element is
  // written. A Mid statement loads s, builds the new string and stores it back, with Missing for
  // an omitted length. The With object is loaded once, and %0 serves both the read of .Default and
  // the write to .Value.
  const ExpressionCase cases[] = {
      {"obj.Value = 3", "0:\n  member obj.Value = 3\n  return\n"},
      {"Set obj.Font = f", "0:\n  %0 = load f\n  member set obj.Font = %0\n  return\n"},
      // The value is computed before the parts of the target.
      {"a(i) = f()", "0:\n  %0 = call f()\n  %1 = load i\n  member a(%1) = %0\n  return\n"},
      {"Err.Number = 5", "0:\n  err.number = 5\n  return\n"},
      {"err.description = d", "0:\n  %0 = load d\n  err.description = %0\n  return\n"},
      {"Mid(s, 2) = \"ab\"",
       "0:\n  %0 = load s\n  %1 = call  mid-assign(%0, 2, Missing, \"ab\")\n  store s = %1\n"
       "  return\n"},
      {"Mid$(s, 2, 1) = t",
       "0:\n  %0 = load s\n  %1 = load t\n  %2 = call  mid-assign(%0, 2, 1, %1)\n  store s = %2\n"
       "  return\n"},
      // Not Mid statements: written with Set, or with one argument.
      {"Set Mid(s, 2) = x", "0:\n  %0 = load x\n  %1 = load s\n  member set Mid(%1, 2) = %0\n  return\n"},
      {"Mid(s) = x", "0:\n  %0 = load x\n  %1 = load s\n  member Mid(%1) = %0\n  return\n"},
      {"With w\n.Value = .Default + 1\nEnd With",
       "0:\n  %0 = load w\n  %1 = member [%0].Default\n  %2 = %1 + 1\n  member [%0].Value = %2\n"
       "  return\n"},
  };
  for (const ExpressionCase& c : cases) expect_blocks(c);
}

TEST(ExpressionLoweringTest, AFailedExpressionStopsTheProcedureWhereItFailed) {
  // The instructions already appended stay; the block ends in the failure.
  EXPECT_EQ(lower_body("x = 1\nMid(s, , 2) = x\ny = 2"),
            "0:\n  store x = 1\n  %0 = load s\n  fail \"mid-statement-without-start\" line 0\n");
  // The load of a was appended before the right operand failed, so it stays in front of the
  // failure. The same code must show up in the block and in the diagnostics, and ok turns false.
  IrModule module = test::lower_sub("x = a + Err.HelpFile");
  EXPECT_EQ(blocks_text(module.procedures[0].blocks),
            "0:\n  %0 = load a\n  fail \"err-member-unsupported\" line 0\n");
  EXPECT_EQ(module.procedure_diagnostics[0].errors,
            std::vector<std::string>{"err-member-unsupported"});
  EXPECT_FALSE(module.procedure_diagnostics[0].ok);
}

}  // namespace
}  // namespace slides::vba
