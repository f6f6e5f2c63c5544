// Module lowering: options, variables, arrays, constants, enums, types,
// Declare entries, the default member, Implements and procedures.
#include <gtest/gtest.h>

#include "lowering_fixture.h"

namespace slides::vba {
namespace {

using test::lower_source;

// Both bounds are printed even when the source gives only the upper one, so a default lower bound
// from Option Base shows up in the text. An empty list prints "()", which stands both for a
// dynamic array and for bounds that were not constant; arrays_text adds the flag that tells the
// two apart.
std::string dims_text(const std::vector<ArrayDimension>& dims) {
  std::string out = "(";
  for (size_t i = 0; i < dims.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(dims[i].lower) + " To " + std::to_string(dims[i].upper);
  }
  return out + ")";
}

// One line per array in the module's own order, so a declaration that is left out shows as a
// missing line instead of shifting numbered checks.
std::string arrays_text(const IrModule& m) {
  std::string out;
  for (const ModuleArray& a : m.arrays) {
    out += a.name + dims_text(a.dims) + " " + type_text(a.element_type) +
           (a.bounds_not_constant ? " not-constant" : "") + (a.is_public ? " public" : "") + "\n";
  }
  return out;
}

// Literal constants are printed first with "=", then expression constants with ":=". The module
// keeps two lists, so the text shows the source order only within each list, not across them.
std::string constants_text(const IrModule& m) {
  std::string out;
  for (const LiteralConstant& c : m.literal_constants) {
    out += c.name + " " + type_text(c.type) + " = " + literal_text(c.value) +
           (c.is_public ? " public" : "") + "\n";
  }
  for (const ExpressionConstant& c : m.expression_constants) {
    out += c.name + " " + type_text(c.type) + " := " + const_expr_text(c.value) +
           (c.is_public ? " public" : "") + "\n";
  }
  return out;
}

// Prints the three lists of a type one after another, because one field can be in several of them:
// an array of a builtin type is in the fields and in the fixed arrays, and a field of another type
// is also among the non-builtin names.
std::string type_decl_text(const IrTypeDecl& t) {
  std::string out = t.name + ":";
  for (const IrTypeField& f : t.fields) out += " " + f.name + " " + type_text(f.type) + ";";
  out += " non-builtin:";
  for (const std::string& name : t.non_builtin_fields) out += " " + name;
  out += "; fixed:";
  for (const IrFixedArrayField& f : t.fixed_array_fields) {
    out += " " + f.name + dims_text(f.dims) + " " + type_text(f.element_type);
  }
  return out;
}

// A bound counts only when it is written in plain decimal digits. A sign, a name, a hex number, a
// type suffix or a fraction empties the dimensions and sets the flag, and so does a range that
// runs backwards such as 5 To 1. The dynamic array i() has no dimensions either but no flag, and
// j, whose string length is the name N, is not listed at all.
TEST(ModuleLoweringTest, ModuleArraysKeepOnlyPlainIntegerBounds) {
  const char* declarations =
      "Dim a(5), b(1 To 3, 4) As Long\n"
      "Public c(-2 To -1)\n"
      "Private d(5 To 1), e(N), f(&H10), g(10&), h(1.5) As String\n"
      "Dim i() As Foo, j(3) As String * N\n";
  EXPECT_EQ(arrays_text(lower_source(declarations)),
            "a(0 To 5) Variant\n"
            "b(1 To 3, 0 To 4) Long\n"
            "c() Variant not-constant public\n"  // a sign makes the bound an expression
            "d() Variant not-constant\n"
            "e() Variant not-constant\n"
            "f() Variant not-constant\n"
            "g() Variant not-constant\n"
            "h() String not-constant\n"
            "i() Foo\n");
  // Option Base changes only bounds that name no lower end: a(5) becomes 1 To 5 and the second
  // dimension of b becomes 1 To 4, while b's written 1 To 3 stays as it is.
  IrModule based = lower_source(std::string("Option Base 1\n") + declarations);
  EXPECT_EQ(based.option_base, 1u);
  EXPECT_EQ(based.arrays[0].dims, (std::vector<ArrayDimension>{{1, 5}}));
  EXPECT_EQ(based.arrays[1].dims, (std::vector<ArrayDimension>{{1, 3}, {1, 4}}));
}

// The words of an option are matched without regard to case or to the number of spaces between
// them. An Option Base with no number leaves the base at 0, and Compare Binary leaves text
// comparison off.
TEST(ModuleLoweringTest, OptionsAreReadFromTheirWords) {
  struct Case {
    const char* source;
    uint32_t base;
    bool compare_text;
  };
  const Case cases[] = {
      {"Option Explicit\nOption Private Module\n", 0, false},
      {"Option Base 1\n", 1, false},
      {"Option base   1\nOption Compare text\n", 1, true},
      {"Option Base 0\n", 0, false},
      {"Option Compare Binary\n", 0, false},
      {"Option Base\n", 0, false},
  };
  for (const Case& c : cases) {
    IrModule m = lower_source(c.source);
    EXPECT_EQ(m.option_base, c.base) << c.source;
    EXPECT_EQ(m.option_compare_text, c.compare_text) << c.source;
    // An option line must leave nothing behind in the module's lists, whether it was understood or
    // not.
    EXPECT_TRUE(m.procedures.empty() && m.variables.empty() && m.arrays.empty()) << c.source;
  }
}

// An option base of 2 is reported by the checker and not taken over, so the base stays 0. The
// compile errors do not stop the lowering, which records its own diagnostic for the same stray dot
// under a different name.
TEST(ModuleLoweringTest, TheModuleCheckersErrorsAreKeptAsTheyAre) {
  const char* source = "Option Base 2\nSub T()\n.Value = 1\nEnd Sub\n";
  IrModule m = lower_source(source);
  ASSERT_EQ(m.compile_errors.size(), 2u);
  // The list is compared with a direct run of the checker on the same source, so the lowering may
  // not reorder, drop or reword its errors.
  EXPECT_EQ(m.compile_errors, check_module(parse_module(source)));
  EXPECT_EQ(m.compile_errors[0].message, "Expected: 0 or 1");
  EXPECT_EQ(m.compile_errors[1].message, "Invalid or unqualified reference");
  EXPECT_EQ(m.option_base, 0u);
  // The lowering goes on: the procedure is there, failing where the dot is.
  EXPECT_EQ(m.procedure_diagnostics[0].errors,
            std::vector<std::string>{"with-relative-member-outside-with"});
}

// A value that is a number, with or without a sign, or a string becomes a literal constant; sums
// and references to other names stay expressions. Z = F(1) is in neither list, since a call is no
// constant value. Members of an Enum are typed Long, and those of the Private Enum come out public
// as well.
TEST(ModuleLoweringTest, ConstantsAndEnums) {
  IrModule m = lower_source(
      "Const X = 1 + 2, Y As Long = -5, Z = F(1)\n"
      "Public Const S As String = \"s\", E = Colors.Red\n"
      "Enum Colors\nA\nB = 5\nC\nD = X + 1\nE2\nEnd Enum\n"
      "Private Enum Signs\nM = -2\nN\nEnd Enum\n"
      "Enum Broken\nP = F(1)\nQ\nR\nEnd Enum\n");
  // Enum numbering goes on from the previous member: A is 0, B is set to 5, so C is 6. Once D
  // holds the expression X + 1, the next member can no longer be counted and becomes the
  // expression D + 1.
  EXPECT_EQ(constants_text(m),
            "Y Long = -5\n"
            "S String = \"s\" public\n"
            "A Long = 0 public\n"
            "B Long = 5 public\n"
            "C Long = 6 public\n"
            "M Long = -2 public\n"
            "N Long = -1 public\n"
            "X Variant := (1 + 2)\n"
            "E Variant := Colors.Red public\n"
            "D Long := (X + 1) public\n"
            "E2 Long := (D + 1) public\n");
  ASSERT_EQ(m.enums.size(), 3u);
  EXPECT_EQ(m.enums[0].members, (std::vector<std::string>{"A", "B", "C", "D", "E2"}));
  EXPECT_EQ(m.enums[1].members, (std::vector<std::string>{"M", "N"}));
  // P has a value that cannot be used, so it gets no constant, yet its name is still recorded. The
  // enum ends there: Q and R, which would count on from P, are not listed.
  EXPECT_EQ(m.enums[2].members, std::vector<std::string>{"P"});
}

// Foo, collection and the string of length N are not builtin types, so c, o, k and s are named in
// the second list, while n, with no type at all, is a plain Variant and is not. The array c(2) As
// Foo becomes a Variant field without a fixed array entry; d() gets an entry with empty
// dimensions.
TEST(ModuleLoweringTest, UserDefinedTypes) {
  IrModule m = lower_source(
      "Type Rec\n"
      "a(3) As Long\n"
      "b(1 To 2, 4) As String * 8\n"
      "c(2) As Foo\n"
      "d() As Integer\n"
      "o As Foo\n"
      "k As collection\n"
      "n\n"
      "s As String * N\n"
      "End Type\n");
  ASSERT_EQ(m.types.size(), 1u);
  EXPECT_EQ(type_decl_text(m.types[0]),
            "Rec: a Long; b String * 8; c Variant; d Integer; o Foo; k collection; n Variant; "
            "s Variant; non-builtin: c o k s; fixed: a(0 To 3) Long b(1 To 2, 0 To 4) String * 8 "
            "d() Integer");
}

// Names are unique without regard to their type: the second p, declared As String, is dropped and
// the first one, Long and public, stays.
TEST(ModuleLoweringTest, VariablesNewObjectsDeclaresAndImplements) {
  IrModule m = lower_source(
      "Implements IFoo\n"
      "Public p As Long, q\n"
      "Private d As New Scripting.Dictionary\n"
      "Global c As New Collection\n"
      "Dim P2, p As String\n"
      "Private WithEvents app As Application\n"
      "Private Declare PtrSafe Function GetTick Lib \"kernel32\" Alias \"GetTickCount\" () As Long\n"
      "Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n"
      "Implements Other.IBar\n");
  std::string variables;
  for (const VariableSlot& v : m.variables) {
    variables += v.name + " " + type_text(v.type) + (v.is_public ? " public" : "") + "\n";
  }
  // The private d As New Scripting.Dictionary has no variable slot and lives only in new_objects,
  // whereas c As New Collection is in both lists. A declared class such as Application is typed as
  // Object.
  EXPECT_EQ(variables, "p Long public\nq Variant public\nc Object public\nP2 Variant\napp Object\n");
  EXPECT_EQ(m.new_objects, (std::vector<NewObjectDecl>{{"d", "Scripting.Dictionary"},
                                                       {"c", "Collection"}}));
  // The third value is the name to look up in the library. With an Alias it is the alias, and
  // without one the declared name is repeated, as for Sleep.
  EXPECT_EQ(m.declares, (std::vector<DeclareEntry>{{"GetTick", "kernel32", "GetTickCount", true},
                                                   {"Sleep", "kernel32", "Sleep", false}}));
  EXPECT_EQ(m.implements, (std::vector<std::string>{"IFoo", "Other.IBar"}));
  EXPECT_TRUE(m.procedures.empty());
}

// The attribute marks a default member only when its value is the number 0 and it stands directly
// in a procedure's body. The string "0", the value -1, a place at module level and a place nested
// in an If block all leave the default member unset. The attribute's name is matched without case.
TEST(ModuleLoweringTest, TheDefaultMemberIsMarkedInsideAProcedure) {
  struct Case {
    const char* source;
    std::optional<std::string> member;
  };
  const Case cases[] = {
      {"Property Get Item(i)\nAttribute Item.VB_UserMemId = 0\nEnd Property\n", "Item"},
      {"Property Get Item(i)\nAttribute Item.vb_usermemid = 0\nEnd Property\n", "Item"},
      {"Property Get Item(i)\nAttribute Item.VB_UserMemId = -1\nEnd Property\n", std::nullopt},
      {"Property Get Item(i)\nAttribute Item.VB_UserMemId = \"0\"\nEnd Property\n", std::nullopt},
      {"Attribute Item.VB_UserMemId = 0\n", std::nullopt},
      {"Sub A()\nIf x Then\nAttribute A.VB_UserMemId = 0\nEnd If\nEnd Sub\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(lower_source(c.source).default_member, c.member) << c.source;
}

// Two passes are seen here: the lowering, which ends at the first statement it refuses, and a walk
// that collects the name of every refused construct. Each procedure has its own diagnostics, so
// the failure in A does not touch B.
TEST(ModuleLoweringTest, RefusedConstructsAreListedPerProcedure) {
  IrModule m = lower_source(
      "Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n"  // line 1: no error here
      "Sub A()\n"
      "x = 1\n"
      "Declare Sub Beep Lib \"kernel32\" ()\n"  // line 4
      "y = 2\n"
      "GoSub There\n"
      "End Sub\n"
      "Sub B()\n"
      "z = 3\n"
      "End Sub\n");
  ASSERT_EQ(m.procedures.size(), 2u);
  // Lowering stops at the Declare; the walk still lists both refusals.
  EXPECT_EQ(m.procedure_diagnostics[0].errors, (std::vector<std::string>{"Declare", "GoSub"}));
  EXPECT_FALSE(m.procedure_diagnostics[0].ok);
  // The code before the refused statement is kept, and y = 2 after it is not. The line in the
  // failure is counted from the top of the module, so the Declare on the module's fourth line
  // gives 4.
  EXPECT_EQ(blocks_text(m.procedures[0].blocks), "0:\n  store x = 1\n  fail \"Declare\" line 4\n");
  EXPECT_TRUE(m.procedure_diagnostics[1].ok);
  EXPECT_EQ(blocks_text(m.procedures[1].blocks), "0:\n  store z = 3\n  return\n");
  // Only the Declare at module level makes an entry; the one inside A is a refusal and adds
  // nothing.
  EXPECT_EQ(m.declares.size(), 1u);
}

}  // namespace
}  // namespace slides::vba
