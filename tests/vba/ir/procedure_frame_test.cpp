// Procedure frames: labels, entry declarations, slots, static names, return
// types and the refusal of a repeated label.
#include <gtest/gtest.h>

#include "lowering_fixture.h"

namespace slides::vba {
namespace {

using test::lower_source;
using test::lower_sub;

// The literal is read only for LiteralDefault and the constant expression only for ConstDefault;
// the other kinds print a bare word. The switch has no default label, so the "?" at the end is
// reached only by a value outside the listed kinds.
std::string init_text(const SlotInit& init) {
  switch (init.kind) {
    case SlotInitKind::OptionalMissing: return "optional";
    case SlotInitKind::LiteralDefault: return "literal " + literal_text(init.literal);
    case SlotInitKind::ConstDefault: return "const " + const_expr_text(init.value);
    case SlotInitKind::UnusableDefault: return "unusable";
    case SlotInitKind::Required: return "required";
    case SlotInitKind::ParamArray: return "paramarray";
    case SlotInitKind::Variable: return "variable";
  }
  return "?";
}

// "name Type init [byval] [typed] [public]", one slot per line.
std::string slots_text(const std::vector<VariableSlot>& slots) {
  std::string out;
  for (const VariableSlot& s : slots) {
    out += s.name + " " + type_text(s.type) + " " + init_text(s.init) + (s.by_value ? " byval" : "") +
           (s.typed ? " typed" : "") + (s.is_public ? " public" : "") + "\n";
  }
  return out;
}

// Body variables share one set of names with the parameters, compared without case, so Dim X adds
// no slot beside the parameter x. The local shared does get a slot, because it hides the module's
// variable instead of repeating a parameter. A variable declared inside an If belongs to the whole
// procedure, so b has its slot too.
TEST(ProcedureFrameTest, ParameterSlotsComeFirstThenTheBodysVariables) {
  IrModule module = lower_source(
      "Dim shared As Long\n"
      "Sub S(Optional x As Long = 5, y, ParamArray r(), ByVal z As String, Optional w, "
      "Optional k = K0 + 1, Optional q = F(1), items() As Long, n As New Foo, Y2 As Collection)\n"
      "Dim a As Double, X, shared As Integer, s As String * 0, t As String * N\n"
      "If a Then\nDim b As Collection\nEnd If\n"
      "Dim d As New Scripting.Dictionary\n"
      "End Sub\n");
  const IrProcedure& p = module.procedures[0];
  // This list holds all the parameters in order, including n As New Foo, which has no slot below.
  // Positions in the two lists therefore do not match: Y2 is the tenth parameter but the ninth
  // slot.
  EXPECT_EQ(p.parameters, (std::vector<std::string>{"x", "y", "r", "z", "w", "k", "q", "items",
                                                    "n", "Y2"}));
  // A default is a literal, a constant expression such as K0 + 1, or unusable when it holds a call
  // like F(1). The typed mark is absent on the optional, ParamArray and array parameters. The
  // body's s, t and d have no slot, as their declarations are a fixed-length string or As New.
  EXPECT_EQ(slots_text(p.slots),
            "x Long literal 5\n"
            "y Variant required typed\n"
            "r Variant paramarray\n"
            "z String required byval typed\n"
            "w Variant optional\n"
            "k Variant const (K0 + 1)\n"
            "q Variant unusable\n"
            "items Variant required\n"
            "Y2 Object required typed\n"
            "a Double variable typed\n"
            "shared Integer variable typed\n"
            "b Object variable typed\n");
  EXPECT_EQ(slots_text(module.variables), "shared Long variable typed\n");
  // The As New object is set up first in block 0, although its Dim is the last line of the body.
  EXPECT_EQ(blocks_text(p.blocks), "0:\n  as-new d Scripting.Dictionary\n  %0 = load a\n"
                                   "  branch %0 ? 2 : 1\n1:\n  return\n2:\n  jump 1\n");
}

// The bound n is loaded before x = 1 is stored, so a body that assigns n first would still size
// the array with the value n had on entry. The array inside the If is declared whether or not the
// branch is taken, and c, with a string length of N, gets no declaration.
TEST(ProcedureFrameTest, ArraysAreDeclaredAtEntryWhereverTheyAreWritten) {
  IrModule module = lower_sub("x = 1\nIf x Then\nDim a(1 To n, 3) As Long\nEnd If\nDim b() As Foo, "
                              "c(2) As String * N");
  EXPECT_EQ(blocks_text(module.procedures[0].blocks),
            "0:\n  %0 = load n\n  dim a(1 To %0, 0 To 3) As Long\n  dim b() As Foo\n  store x = 1\n"
            "  %1 = load x\n  branch %1 ? 2 : 1\n1:\n  return\n2:\n  jump 1\n");
  // An array bound that cannot be lowered leaves the procedure without body code.
  IrModule failed = lower_sub("Dim a(.Count)\nx = 1\nL:\ny = 2");
  // Block 1 is the one set aside for the label L; it too must end in something, so it gets the
  // same failure as block 0.
  EXPECT_EQ(blocks_text(failed.procedures[0].blocks),
            "0:\n  fail \"with-relative-member-outside-with\" line 0\n"
            "1:\n  fail \"with-relative-member-outside-with\" line 0\n");
}

// In a Static procedure the plain variables count as static, but the array y does not and is
// declared again at entry. In B only the name written after Static is listed, not t.
TEST(ProcedureFrameTest, StaticNamesAndReturnTypes) {
  IrModule module = lower_source(
      "Static Sub A()\nDim x, y(3), z As Long\nEnd Sub\n"
      "Sub B()\nStatic s As Long\nDim t\nEnd Sub\n"
      "Function C()\nEnd Function\n"
      "Function D() As Long()\nEnd Function\n"
      "Function E() As Collection\nEnd Function\n"
      "Property Get F() As String\nEnd Property\n"
      "Property Let F(v)\nEnd Property\n");
  ASSERT_EQ(module.procedures.size(), 7u);
  EXPECT_EQ(module.procedures[0].static_names, (std::vector<std::string>{"x", "z"}));
  EXPECT_EQ(module.procedures[1].static_names, std::vector<std::string>{"s"});
  // A "?" means that no return type is recorded. It stands for a Sub and a Property Let, and also
  // for a Function with no As clause or with an array result such as Long().
  const char* returns[] = {"?", "?", "?", "?", "Object", "String", "?"};
  const ProcedureKind kinds[] = {ProcedureKind::Sub,         ProcedureKind::Sub,
                                 ProcedureKind::Function,    ProcedureKind::Function,
                                 ProcedureKind::Function,    ProcedureKind::PropertyGet,
                                 ProcedureKind::PropertyLet};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(type_text(module.procedures[i].return_type), returns[i]) << i;
    EXPECT_EQ(module.procedures[i].kind, kinds[i]) << i;
  }
  EXPECT_EQ(blocks_text(module.procedures[0].blocks), "0:\n  dim y(0 To 3) As Variant\n  return\n");
  EXPECT_EQ(blocks_text(module.procedures[1].blocks), "0:\n  return\n");
  // Property Get and Property Let of one name are two separate procedures, told apart only by
  // their kind.
  EXPECT_EQ(module.procedures[5].name, "F");
  EXPECT_EQ(module.procedures[6].name, "F");
}

// Blocks for the labels A and B exist before the body is lowered, as 1 and 2. The GoTo on the
// first line stops the lowering, so neither label is reached, and both blocks are closed with the
// failure to keep every block terminated.
TEST(ProcedureFrameTest, EveryLabelGetsABlockAndAFailureReachesThemAll) {
  IrModule module = lower_sub("GoTo Missing\nA:\nx = 1\nB:\ny = 2");
  EXPECT_EQ(blocks_text(module.procedures[0].blocks),
            "0:\n  fail \"label-not-found-in-procedure\" line 0\n"
            "1:\n  fail \"label-not-found-in-procedure\" line 0\n"
            "2:\n  fail \"label-not-found-in-procedure\" line 0\n");
}

// Labels are compared without case, so again repeats Again. The check works per procedure: Fine
// uses the same label and stays valid.
TEST(ProcedureFrameTest, ALabelRepeatedInAProcedureIsRefused) {
  // Without the refusal the second «Again:» would continue in the first one's
  // block, and «GoTo Again» would jump into code that jumps to itself.
  IrModule module = lower_source(
      "Sub Fine()\nAgain:\nx = 1\nEnd Sub\n"
      "Sub T()\n"
      "Again:\n"
      "x = x + 1\n"
      "If x < 3 Then GoTo again\n"
      "again:\n"
      "y = 1\n"
      "End Sub\n");
  ASSERT_EQ(module.procedures.size(), 2u);
  EXPECT_TRUE(module.procedure_diagnostics[0].ok);
  EXPECT_EQ(module.procedure_diagnostics[1].errors, std::vector<std::string>{"Duplicate label"});
  EXPECT_FALSE(module.procedure_diagnostics[1].ok);
  // The failure carries the line of the second label, the ninth of the module. Nothing of the body
  // is lowered, not even the x = x + 1 that comes before the repeat.
  EXPECT_EQ(blocks_text(module.procedures[1].blocks),
            "0:\n  fail \"Duplicate label\" line 9\n"
            "1:\n  fail \"Duplicate label\" line 9\n"
            "2:\n  fail \"Duplicate label\" line 9\n");
}

}  // namespace
}  // namespace slides::vba
