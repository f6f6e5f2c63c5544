// Class instances on member paths: member variables, methods and property
// procedures, default members, interfaces, Initialize events, As New, and
// module-qualified names.
#include <gtest/gtest.h>

#include "interp_fixture.h"

namespace slides::vba::testing {
namespace {

// Runs small VBA projects through the interpreter and compares the text of one procedure's outcome
// with an expected string. The Shape class here serves the first test through run_with_class,
// which puts a row's body into Main of a second module; the later tests bring their own modules.
// An outcome is a type name with a value, such as Integer 4, a VBA run-time error with its number,
// or a named refusal such as language-feature-pending. Class_Initialize must fill mItems before
// Item can return anything, and Size stores ten times what it is given, so the rows can tell a
// Property Let from a plain variable.
const char* kShapeClass =
    "Public Count As Integer\n"
    "Private mItems As Collection\n"
    "Private mSize As Long\n"
    "Public Child As Object\n"
    "Private Sub Class_Initialize()\n  Set mItems = New Collection\n  mItems.Add \"first\"\n  mItems.Add \"second\"\nEnd Sub\n"
    "Public Property Get Item(i As Long) As Variant\nAttribute Item.VB_UserMemId = 0\n  Item = mItems(i)\nEnd Property\n"
    "Public Property Get Size() As Long\n  Size = mSize\nEnd Property\n"
    "Public Property Let Size(v As Long)\n  mSize = v * 10\nEnd Property\n"
    "Public Function Area(Optional w = 1, Optional h = 1)\n  Area = w * h * mSize\nEnd Function\n"
    "Public Function Myself()\n  Set Myself = Me\nEnd Function\n"
    "Public Function OwnCount()\n  OwnCount = Me.Count\nEnd Function\n"
    "Public Sub SetOwnCount(v)\n  Me.Count = v\nEnd Sub\n"
    "Public Function ChildCount()\n  ChildCount = Me.Child.Count\nEnd Function\n";

// Main is the procedure that runs, so a row reports its value by assigning to Main; the rows that
// never assign it are there for the error they end with.
std::string run_with_class(const std::string& body, const std::string& declarations = "") {
  return outcome_text(run_project({class_module("Shape", kShapeClass),
                                   standard("Module1", declarations + "\nFunction Main()\n" + body + "\nEnd Function\n")},
                                  "Module1", "Main", library_environment()));
}

TEST(Classes, MembersPropertiesAndMethods) {
  struct Case {
    const char* body;
    // Holds the type name as well as the value, so a Long 4 would fail where Integer 4 is
    // expected.
    const char* expected;
  };
  // Count is an Integer, so 3.7 is stored as 4. With Size = 1, mSize is 10 and Area(h:=5) gives 1
  // * 5 * 10 = 50, a Long because mSize is one. s(2) reaches Item through its VB_UserMemId = 0
  // attribute and returns the second text added by Class_Initialize. Set b = a shares one object,
  // so a count set through b is seen through a.
  for (const Case& c : std::vector<Case>{
           {"Dim s As New Shape\n  s.Count = 3.7\n  Main = s.Count", "Integer 4"},
           {"Dim s As New Shape\n  s.Count = \"abc\"", "error 13: Type mismatch"},
           {"Dim s As New Shape\n  Main = s.Count", "Integer 0"},
           {"Dim s As New Shape\n  s.Size = 3\n  Main = s.Size", "Long 30"},
           {"Dim s As New Shape\n  Main = s(2)", "String \"second\""},
           {"Dim s As New Shape\n  Main = s.Item(1)", "String \"first\""},
           {"Dim s As New Shape\n  s.Size = 1\n  Main = s.Area(h:=5)", "Long 50"},
           {"Dim s As New Shape\n  Main = s.Area(Colour:=5)",
            "language-feature-pending: named-argument-not-found:Colour in s.Area"},
           {"Dim s As New Shape\n  Main = s.Nope", "error 438: the class has no member named Nope: s.Nope"},
           {"Dim s As New Shape\n  Main = s.Myself().Count", "Integer 0"},
           {"Dim s As Shape\n  Set s = New Shape\n  Set s.Child = New Shape\n  s.Child.Count = 5\n  Main = s.Child.Count",
            "Integer 5"},
           {"Dim s As Shape\n  Main = s.Count", "error 91: Object variable or With block variable not set"},
           {"Dim s As Shape\n  Set s = New Collection\n  Main = TypeName(s)", "String \"Collection\""},
           {"Dim a As New Shape, b As Shape\n  Set b = a\n  b.Count = 2\n  Main = a.Count", "Integer 2"},
           {"Dim s As New Shape\n  Main = TypeName(s) & (TypeOf s Is Shape)", "String \"ShapeTrue\""},
           // Me names the running instance, whose member variables it reads and assigns.
           {"Dim s As New Shape\n  s.SetOwnCount 7.2\n  Main = s.OwnCount()", "Integer 7"},
           {"Dim s As New Shape\n  Set s.Child = New Shape\n  s.Child.Count = 4\n  Main = s.ChildCount()", "Integer 4"},
           {"Dim s As New Shape\n  s.SetOwnCount \"abc\"", "error 13: Type mismatch"},
       }) {
    EXPECT_EQ(run_with_class(c.body), c.expected) << c.body;
  }
}

TEST(Classes, InterfacesAndInitializeEvents) {
  // A call through an IShape variable lands on the private procedure whose name is IShape_ plus
  // the member. Circle has no Implements line and Noisy fails in its own Initialize, which gives
  // Wrong and Failing their errors.
  const std::vector<ModuleSource> project{
      class_module("IShape", "Public Function Area()\nEnd Function\n"),
      class_module("Square", "Implements IShape\nPublic Side\nPrivate Function IShape_Area()\n  IShape_Area = Side * Side\nEnd Function\n"),
      class_module("Circle", "Public R\n"),
      class_module("Noisy", "Private Sub Class_Initialize()\n  Err.Raise 1000, , \"no\"\nEnd Sub\n"),
      standard("Module1",
               "Function Main()\n  Dim q As New Square\n  q.Side = 3\n  Dim i As IShape\n  Set i = q\n  Main = i.Area() & TypeName(i) & (TypeOf q Is IShape)\nEnd Function\n"
               "Sub Wrong()\n  Dim i As IShape\n  Set i = New Circle\nEnd Sub\n"
               "Function Failing()\n  On Error Resume Next\n  Dim n As Noisy\n  Set n = New Noisy\n  Failing = Err.Number & (n Is Nothing)\nEnd Function\n"
               "Function Missing()\n  Dim i As IShape\n  Set i = New Square\n  Missing = i.Perimeter\nEnd Function\n")};
  // Side is 3, so the area is 9, and TypeName reports the object's own class, not the interface
  // the variable is declared with.
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Main")), "String \"9SquareTrue\"");
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Wrong")), "error 13: Type mismatch");
  // The error raised in Class_Initialize reaches the caller's On Error Resume Next, and the failed
  // Set leaves n as Nothing, so 1000 is joined with True.
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Failing")), "String \"1000True\"");
  // The message names IShape_Perimeter, the prefixed name a Square would need, while its last part
  // keeps the path as the script wrote it.
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Missing")),
            "error 438: Square реализует IShape, но члена IShape_Perimeter в нём нет: i.Perimeter");
}

TEST(Classes, AsNewMakesAnObjectOnEveryReadOfNothing) {
  // Created is declared in the standard module so that it counts across instances; a member of
  // Counter would start again with each object.
  const std::vector<ModuleSource> project{
      class_module("Counter", "Public N\nPrivate Sub Class_Initialize()\n  Created = Created + 1\nEnd Sub\n"),
      standard("Module1", "Public Created As Long\nDim auto As New Counter\n"
                          "Function Main()\n  auto.N = 1\n  Set auto = Nothing\n  Main = auto.N & \"/\" & Created\nEnd Function\n"
                          "Function Local()\n  Dim c As New Collection\n  c.Add 1\n  Set c = Nothing\n  Local = c.Count\nEnd Function\n"
                          "Sub Unknown()\n  Dim w As New Widget\n  w.Go\nEnd Sub\n")};
  // auto.N = 1 makes the first object. Reading auto.N after Set auto = Nothing makes a second,
  // whose N is Empty and joins as no text; Created is read after that, hence 2.
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Main")), "String \"/2\"");
  // Reading c.Count puts a new, empty Collection in place of the dropped one, so the result is 0
  // and not error 91.
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Local")), "Long 0");
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Unknown")), "language-feature-pending: new-class:Widget");
}

TEST(Classes, QualifiedConstantsAndProcedures) {
  const std::vector<ModuleSource> project{
      standard("Module1", "Enum Colors\n  Red = 1\n  Green\nEnd Enum\n"
                          "Function Main()\n  Main = Colors.Green & Module2.Total(2) & Module2.Limit & Module2.Level\nEnd Function\n"
                          "Function SetTotal()\n  Module2.Stored = 5\n  SetTotal = Module2.Level\nEnd Function\n"),
      standard("Module2", "Public Const Limit = 9\nPublic Level As Long\nFunction Total(a)\n  Total = a * 10\nEnd Function\n"
                          "Property Let Stored(v)\n  Level = v\nEnd Property\n"),
      class_module("Class1", "Function Compute(a)\n  Compute = a\nEnd Function\n")};
  // The operands join as text: Green follows Red = 1 and is 2, Total(2) is 20, Limit is 9 and
  // Level is still 0, which makes 2, 20, 9, 0.
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Main")), "String \"22090\"");
  // Module2.Stored = 5 has to run the Property Let, since that procedure is what writes Level.
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "SetTotal")), "Long 5");
}

TEST(Records, FieldsAlongPaths) {
  struct Case {
    const char* body;
    const char* expected;
  };
  // The field Inner has the same name as its type, so resolving one must not hide the other.
  const std::string types =
      "Type Inner\n  Z As Long\nEnd Type\nType P\n  X As Integer\n  Inner As Inner\n  Tags(1 To 2) As String\nEnd Type\n";
  // Field names ignore case, so p.x and p.X are one field. A subscript is rounded half to even,
  // which takes ps(2.5) to element 2, while 99 lies outside 1 To 10 and gives error 9.
  for (const Case& c : std::vector<Case>{
           {"Dim p As P\n  p.x = 1\n  p.X = p.x + 1\n  Main = p.X", "Integer 2"},
           {"Dim p As P, q As P\n  q.Inner.Z = 7\n  p.Inner = q.Inner\n  Main = p.Inner.Z", "Long 7"},
           {"Dim p As P\n  p.Tags(2) = \"t\"\n  Main = p.Tags(2)", "String \"t\""},
           {"Dim ps(1 To 10) As P\n  ps(3).X = 1\n  Main = ps(3).X", "Integer 1"},
           {"Dim ps(1 To 10) As P\n  ps(99).X = 1", "error 9: Subscript out of range"},
           {"Dim ps(1 To 10) As P\n  ps(2.5).X = 4\n  Main = ps(2).X", "Integer 4"},
           {"Dim p As P\n  Main = p.Nope", "language-feature-pending: record has no field named Nope"},
       }) {
    EXPECT_EQ(outcome_text(run_module(types + "Function Main()\n" + c.body + "\nEnd Function\n")), c.expected) << c.body;
  }
  // Inside Make the function's name stands for its result record, so Make.X = 3 sets a field that
  // Main then reads straight from the call.
  EXPECT_EQ(outcome_text(run_module(types + "Function Make() As P\n  Make.X = 3\nEnd Function\n"
                                             "Function Main()\n  Main = Make().X\nEnd Function\n")),
            "Integer 3");
  // Reading a field of a call's result works, but assigning to one is refused with the path in the
  // message.
  EXPECT_EQ(outcome_text(run_module(types + "Function Make() As P\nEnd Function\nSub Main()\n  Make().X = 3\nEnd Sub\n")),
            "language-feature-pending: call-result-path: Make(0).X");
}

}  // namespace
}  // namespace slides::vba::testing
