// Program binding: constants (literal and expression constants in passes,
// typed constants, Public constants of several modules), module stores and
// Public variables, declared types and their initial values.
#include <gtest/gtest.h>

#include "interp_fixture.h"

namespace slides::vba::testing {
namespace {

// Checks what names mean once a program is bound: which constant or variable a name reaches, from
// which module, and what value it holds before any statement assigns it. Single-module cases go
// through run_binding_table, which wraps a body in Main under the given declarations. Cases about
// visibility between modules build whole projects, and the last test runs one compiled program
// twice to show that no state stays in it.
struct BindingCase {
  const char* declarations;  // module-level lines
  const char* body;          // the body of Function Main()
  const char* expected;
};

void run_binding_table(const std::vector<BindingCase>& cases) {
  const RunEnvironment environment = library_environment();
  for (const BindingCase& c : cases) {
    // Declarations come before Main, so they belong to the module and are bound before the body
    // runs.
    const std::string source =
        std::string(c.declarations) + "\nFunction Main()\n" + c.body + "\nEnd Function\n";
    EXPECT_EQ(outcome_text(run_module(source, "Main", environment)), c.expected) << c.declarations << " | " << c.body;
  }
}

// A constant may refer to a later one: B = A + 1 can be bound only once A is 1, and then becomes
// Integer 2. A and B defined by each other never get a value, so reading A reports an unbound name
// rather than looping.
TEST(Binding, ConstantsAreBoundInPassesAndConvertedToTheirTypes) {
  // When a value doesn't fit the declared type, the constant keeps the value and type of its
  // expression: 70000 declared As Integer stays Long 70000, and "abc" stays a String, while 12 As
  // String does convert to "12". A constant whose expression fails, such as 1 / 0, is left unbound
  // and raises nothing until its name is read.
  run_binding_table({
      {"Const B = A + 1\nConst A = 1", "Main = B", "Integer 2"},
      {"Const A = B\nConst B = A", "Main = A", "unbound-name: A"},
      {"Const X As Integer = 70000", "Main = X", "Long 70000"},
      {"Const X As Long = 5", "Main = X", "Long 5"},
      {"Const S As String = 12", "Main = S", "String \"12\""},
      {"Const N As Integer = \"abc\"", "Main = N", "String \"abc\""},
      {"Const Bad = #13/45/2020#", "Main = IsEmpty(Bad)", "Boolean True"},
      {"Const D = 1 / 0", "Main = D", "unbound-name: D"},
      {"Const L = vbCrLf", "Main = Len(L)", "Long 2"},
      {"Const Big = 2 ^ 10", "Main = Big", "Double 1024"},
      {"Private Const Hidden = 7", "Main = Hidden", "Integer 7"},
  });
}

TEST(Binding, PublicConstantsOfSeveralModulesAgreeOrBecomeAmbiguous) {
  // Module1 always declares K = 1, and Main returns what Other reads, so K is looked up from
  // inside Module2.
  const auto run_with = [](const char* second) {
    return outcome_text(run_project({standard("Module1", "Public Const K = 1\nFunction Main()\n  Main = Other\nEnd Function\n"),
                                     standard("Module2", std::string(second) + "\nFunction Other()\n  Other = K\nEnd Function\n")},
                                    "Module1", "Main"));
  };
  EXPECT_EQ(run_with("Public Const K = 1"), "Integer 1");
  EXPECT_EQ(run_with("Public Const K = 2"), "Integer 2");  // Module2's own constant wins inside Module2
  // Module3 has no K of its own and sees two public ones with different values. The run reports
  // the ambiguity instead of picking the first.
  EXPECT_EQ(outcome_text(run_project({standard("Module1", "Public Const K = 1\n"),
                                      standard("Module2", "Public Const K = 2\n"),
                                      standard("Module3", "Function Main()\n  Main = K\nEnd Function\n")},
                                     "Module3", "Main")),
            "language-feature-pending: ambiguous-public-constant: K");
}

// In the second project Twice calls Main, which stores 5, then Read in Module3 fetches that same
// variable, and 5 * 2 gives Long 10. The result is a Long because Shared is declared As Long.
TEST(Binding, PublicVariablesBelongToTheFirstStandardModuleThatDeclaresThem) {
  // Two modules declare Public Shared with different types. That must not stop the program from
  // binding, and Bump reads the name from inside Module2, which has its own declaration.
  const RunOutcome outcome = run_project(
      {standard("Module1", "Public Shared As Long\nSub Main()\n  Shared = 5\n  Bump\nEnd Sub\n"),
       standard("Module2", "Public Shared As String\nSub Bump()\n  Module2Seen = Shared\nEnd Sub\n"),
       standard("Module3", "Function Read()\n  Read = Shared\nEnd Function\n")},
      "Module1", "Main");
  EXPECT_EQ(outcome_text(outcome), "completed");
  // Module3 reads Module1's variable.
  EXPECT_EQ(outcome_text(run_project({standard("Module1", "Public Shared As Long\nSub Main()\n  Shared = 5\nEnd Sub\n"
                                                          "Function Twice()\n  Main\n  Twice = Read() * 2\nEnd Function\n"),
                                      standard("Module3", "Function Read()\n  Read = Shared\nEnd Function\n")},
                                     "Module1", "Twice")),
            "Long 10");
}

// Names compare without regard to case, so the constant COUNT hides the variable count and reads
// as 9. A String * 3 starts with three characters of code 0, hence "3:0", and an object variable
// starts as Nothing.
TEST(Binding, ModuleStoresHoldInitialValuesAndConstantsHideVariables) {
  run_binding_table({
      {"Dim count As Long\nConst COUNT = 9", "Main = count", "Integer 9"},
      {"Dim s As String * 3", "Main = Len(s) & \":\" & AscW(s)", "String \"3:0\""},
      {"Dim c As Collection", "Main = c Is Nothing", "Boolean True"},
      {"Dim r As VbMsgBoxResult", "Main = TypeName(r)", "String \"Long\""},
      {"Dim m As Currency", "Main = TypeName(m)", "String \"Currency\""},
      {"Dim a(1 To 3) As Long", "Main = UBound(a) & TypeName(a(2))", "String \"3Long\""},
      {"Dim b() As String", "Main = TypeName(b)", "String \"String()\""},
      // An array of a type nothing declares is left out of the store.
      {"Dim c(1 To 2) As UnknownType", "Main = c", "unbound-name: c"},
  });
}

// In the first row X starts as an Integer, Name adds no characters, Items has its bounds and Long
// elements, and Rest is a Double array without bounds, which together spell
// "Integer3LongDouble()".
TEST(Binding, UserDefinedTypesBecomeRecordsWithInitialisedFields) {
  // A type that contains itself has no finite initial value, so it is refused as pending instead
  // of being expanded without end.
  run_binding_table({
      {"Type P\n  X As Integer\n  Name As String\n  Items(1 To 3) As Long\n  Rest() As Double\nEnd Type\nDim p As P",
       "Main = TypeName(p.X) & p.Name & UBound(p.Items) & TypeName(p.Items(1)) & TypeName(p.Rest)",
       "String \"Integer3LongDouble()\""},
      {"Type Loop1\n  Self As Loop1\nEnd Type\nDim q As Loop1", "Main = q",
       "language-feature-pending: unmodelled-declared-type: q As Loop1"},
      {"Type Inner\n  V As Long\nEnd Type\nType Outer\n  I As Inner\nEnd Type", "Dim o As Outer\n  o.I.V = 4\n  Main = o.I.V",
       "Long 4"},
  });
}

TEST(Binding, EachRunStartsFromTheProgramAlone) {
  // Compiled once, outside the loop, so both runs share the same program object.
  const IrProgram program = compile_program({standard("Module1", "Dim n As Long\nFunction Main()\n  n = n + 1\n  Main = n\nEnd Function\n")});
  for (int i = 0; i < 2; ++i) {
    // Module variables must live in the run. If n were kept in the program, the second pass would
    // return Long 2.
    EXPECT_EQ(outcome_text(run_procedure(program, "Module1", "Main", {}, default_environment(), nullptr)), "Long 1");
  }
}

}  // namespace
}  // namespace slides::vba::testing
