// The runtime's own objects on member paths: Collection, Dictionary and the
// RegExp family, their members, named arguments and error numbers; New and
// CreateObject.
#include <gtest/gtest.h>

#include "interp_fixture.h"

namespace slides::vba::testing {
namespace {

// One row: the statements placed after the shared prologue in Main, and the text outcome_text must
// give.
struct ObjectsCase {
  const char* body;
  const char* expected;
};

// Wraps each row in a fresh Main and compiles and runs it on its own, so objects made by the
// prologue start anew for every row. Only the environment is shared, which loads the library
// tables once per table. No host is passed, so whatever the rows get comes from the runtime
// itself. On a mismatch the row's body is printed.
void run_table(const std::string& prologue, const std::vector<ObjectsCase>& cases) {
  const RunEnvironment environment = library_environment();
  for (const ObjectsCase& c : cases) {
    const std::string source = "Function Main()\n" + prologue + "\n" + c.body + "\nEnd Function\n";
    EXPECT_EQ(outcome_text(run_module(source, "Main", environment)), c.expected) << c.body;
  }
}

// Every row starts with two items, "apple" under the key "Apples" and "pear" without a key. Keys
// match regardless of case, for reading and for the duplicate check that gives error 457. Argument
// counts are checked the same way for c.Item(1, 2) and its short form c(1, 2).
TEST(CollectionPaths, MembersIndexesAndErrors) {
  // Positions start at 1, and fractions round half to even, so 1.5 and 2.5 both select item 2,
  // "pear". Positions 0 and 3 give error 9, an unknown key gives error 5, and an empty collection
  // gives error 5 even for a number. In the Add with two skipped arguments, the trailing 1 is
  // After, so "x" lands in position 2.
  run_table("  Dim c As New Collection\n  c.Add \"apple\", \"Apples\"\n  c.Add \"pear\"",
            {
                {"Main = c.Count & c.Count()", "String \"22\""},
                {"Main = c.Count(1)", "argument-count: Collection.Count expects 0, got 1"},
                {"Main = c.Item", "argument-count: Collection.Item expects 1, got 0"},
                {"Main = c.Item(1, 2)", "argument-count: Collection.Item expects 1, got 2"},
                {"Main = c(1, 2)", "argument-count: Collection.Item expects 1, got 2"},
                {"Main = c.Item(\"APPLES\") & c(\"apples\")", "String \"appleapple\""},
                {"Main = c(0)", "error 9: Subscript out of range"},
                {"Main = c(c.Count + 1)", "error 9: Subscript out of range"},
                {"Main = c(1.5) & c(2.5)", "String \"pearpear\""},
                {"Main = c(\"nokey\")", "error 5: Invalid procedure call or argument"},
                {"Dim e As New Collection\n  Main = e(1)", "error 5: Invalid procedure call or argument"},
                {"x = c.Add(1)", "language-feature-pending: collection-method-as-value:Add"},
                {"c.Add", "argument-count: Collection.Add expects 1 to 4, got 0"},
                {"c.Add 5, Key:=\"k\"\n  Main = c(\"k\")", "Integer 5"},
                {"c.Add Item:=5, Key:=\"k\"\n  Main = c(\"K\")", "Integer 5"},
                {"c.Add 5, Kee:=\"k\"", "language-feature-pending: collection-named-argument:Kee"},
                {"c.Add \"x\", , , 1\n  Main = c(2)", "String \"x\""},
                {"c.Add 1, \"Apples\"", "error 457: This key is already associated with an element of this collection"},
                {"c.Remove 1\n  Main = c(1)", "String \"pear\""},
                {"c.Remove \"nokey\"", "error 5: Invalid procedure call or argument"},
                {"c(1) = 5", "error 424: Object required"},
                {"c.Add New Collection\n  c(3) = 5", "language-feature-pending: collection-member-assignment"},
                {"c.Add Array(1, 2, 3)\n  Main = c(3)(2)", "Integer 3"},
                {"c.Add CreateObject(\"Scripting.Dictionary\")\n  Main = c(3).Count", "error 424: Object required"},
                {"Main = c.Bogus", "error 438: Object doesn't support this property or method"},
            });
}

// An item that is a class instance can be read and called one member deep, as c(1).Name and
// c(1).Shout() do. Assigning through the item, or going one member further, ends in a fault that
// names the limit.
TEST(CollectionPaths, ClassInstancesInsideACollection) {
  const std::vector<ModuleSource> project{
      class_module("Item1", "Public Name As String\nPublic Child As Object\nFunction Shout()\n  Shout = UCase(Name)\nEnd Function\n"),
      standard("Module1", "Function Main()\n  Dim c As New Collection, i As New Item1\n  i.Name = \"ab\"\n  c.Add i\n"
                          "  Main = c(1).Name & c(1).Shout()\nEnd Function\n"
                          "Sub Assign()\n  Dim c As New Collection\n  c.Add New Item1\n  c(1).Name = \"x\"\nEnd Sub\n"
                          "Sub Longer()\n  Dim c As New Collection\n  c.Add New Item1\n  x = c(1).Child.Name\nEnd Sub\n")};
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Main")), "String \"abAB\"");
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Assign")),
            "language-feature-pending: class-instance-inside-a-collection: assignment to Name");
  // Child is never set, yet the outcome is the fault about the chain and not an error about a
  // missing object.
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Longer")),
            "language-feature-pending: class-instance-inside-a-collection: longer member chain");
}

// Reading a missing key adds it with an Empty value, while Exists adds nothing, hence
// "1False1True". Keys differ by case until CompareMode is 1, and that can be set only while the
// dictionary is empty. A plain assignment of a Collection fails with error 450; Set stores the
// object.
TEST(DictionaryPaths, MembersKeysAndErrors) {
  // The ProgID is in lower case to show that CreateObject ignores case. Numeric keys compare by
  // value: 1 and 1# share an entry while "1" has its own, so the count is 2 and d(1) reads
  // "double". Empty finds the entry stored under "". Renaming a key keeps its place, so "a,b"
  // becomes "c,b". Keys needs its own empty parentheses before an index: d.Keys()(0) works, and
  // d.Keys(0) is error 451.
  run_table("  Dim d\n  Set d = CreateObject(\"scripting.dictionary\")",
            {
                {"x = d(\"k\")\n  Main = d.Count & d.Exists(\"other\") & d.Count & IsEmpty(x)", "String \"1False1True\""},
                {"d.CompareMode = 1\n  d(\"A\") = 1\n  d(\"a\") = 2\n  Main = d.Count & d(\"A\")", "String \"12\""},
                {"d(\"A\") = 1\n  d(\"a\") = 2\n  Main = d.Count", "Long 2"},
                {"d(1) = \"long\"\n  d(1#) = \"double\"\n  d(\"1\") = \"text\"\n  Main = d.Count & d(1)", "String \"2double\""},
                {"d(\"\") = 1\n  Main = d(Empty)", "Integer 1"},
                {"d.Add 1, 2\n  d.CompareMode = 1", "error 5: Invalid procedure call or argument"},
                {"d.Add \"k\", 1\n  d.Add \"k\", 2", "error 457: This key is already associated with an element of this collection"},
                {"d.Add \"k\"", "error 450: Wrong number of arguments or invalid property assignment"},
                {"d.Add Key:=\"k\", Item:=\"v\"\n  Main = d(\"k\")", "String \"v\""},
                {"d.Add Kee:=\"k\", Item:=\"v\"", "language-feature-pending: dictionary-named-argument:Kee"},
                {"d.Remove \"none\"", "error 32811: Application-defined or object-defined error"},
                {"d.Add \"a\", 1: d.Add \"b\", 2\n  d.Key(\"a\") = \"c\"\n  Main = Join(d.Keys, \",\")", "String \"c,b\""},
                {"d.Add \"a\", 1: d.Add \"b\", 2\n  d.Key(\"a\") = \"b\"",
                 "error 457: This key is already associated with an element of this collection"},
                {"x = d.Key(\"a\")", "language-feature-pending: dictionary-key-read"},
                {"x = d.Keys(0)", "error 451: Property let procedure not defined and property get procedure did not return an object"},
                {"d.Add \"a\", 1\n  Main = d.Keys()(0) & LBound(d.Keys) & d.Items()(0)", "String \"a01\""},
                {"d(\"k\") = Array(5, 6)\n  Main = d(\"k\")(1)", "Integer 6"},
                {"d(\"k\") = 5\n  Main = d(\"k\")(1)", "language-feature-pending: dictionary-value-index:d(1)"},
                {"d(\"k\") = New Collection", "error 450: Wrong number of arguments or invalid property assignment"},
                {"Set d(\"k\") = New Collection\n  d(\"k\").Add 3\n  Main = d(\"k\").Count", "Long 1"},
                {"d.Add \"a\", 1\n  d.RemoveAll\n  Main = d.Count", "Long 0"},
                {"x = d.Frobnicate", "language-feature-pending: dictionary-member:Frobnicate"},
                {"x = d(1, 2)", "argument-count: Dictionary.Item expects 1, got 2"},
            });
}

// Matches and submatches count from zero, unlike Collection items: in "a1 b2", Execute(...)(1) is
// "b2" and SubMatches(1) of the first match is its digit, "1". Set other = re shares one object,
// so a pattern set through either name is seen through both. A match used as text gives its Value.
TEST(RegExpPaths, MembersAlongTheFamily) {
  // Global makes Execute and Replace cover every match. With the letter and digit as groups,
  // "$2$1" swaps them and turns "a1 b2" into "1a 2b".
  run_table("  Dim re\n  Set re = CreateObject(\"VBScript.RegExp\")\n  re.Pattern = \"(\\w)(\\d)\"\n  re.Global = True",
            {
                {"Main = re.Execute(\"a1 b2\").Count", "Long 2"},
                {"Main = re.Execute(\"a1 b2\")(1).Value", "String \"b2\""},
                {"Main = re.Execute(\"a1 b2\").Item(0).SubMatches(1)", "String \"1\""},
                {"Dim other\n  Set other = re\n  other.Pattern = \"x\"\n  Main = re.Pattern", "String \"x\""},
                {"Main = re.Pattern.Length", "language-feature-pending: regexp-path-past-a-value: re.Pattern.Length"},
                {"Main = RE.IGNORECASE & re.test(\"zz\")", "String \"FalseFalse\""},
                {"Main = re.Replace(\"a1 b2\", \"$2$1\")", "String \"1a 2b\""},
                {"Dim m\n  Set m = re.Execute(\"a1\")(0)\n  Main = \"[\" & m & \"]\"", "String \"[a1]\""},
            });
}

// New takes the class name with or without its library, while CreateObject needs the full ProgID:
// a plain "Dictionary" is reported as an unknown procedure. A class the runtime does not provide
// ends in a fault naming it. CreateObject may also stand as a statement, its result dropped.
TEST(NativeObjects, NewAndCreateObject) {
  run_table("", {
                    {"Dim d\n  Set d = New Dictionary\n  Main = TypeName(d)", "String \"Dictionary\""},
                    {"Dim d As New Scripting.Dictionary\n  d(1) = 2\n  Main = d.Count", "Long 1"},
                    {"Dim r\n  Set r = New RegExp\n  Main = TypeName(r)", "String \"RegExp\""},
                    {"Dim c\n  Set c = New VBA.Collection\n  Main = TypeName(c)", "String \"Collection\""},
                    {"Dim x\n  Set x = New Widget", "language-feature-pending: new-class:Widget"},
                    {"Dim x\n  Set x = New FileSystemObject", "language-feature-pending: new-class:FileSystemObject"},
                    {"CreateObject \"Scripting.Dictionary\"\n  Main = 1", "Integer 1"},
                    {"Dim d\n  Set d = CreateObject(\"Dictionary\")", "unknown-procedure: CreateObject"},
                });
}

// With the check switched on, CreateObject needs a grant for the ProgID it names, whereas New of
// the same class runs without one.
TEST(NativeObjects, TheNativeObjectGuardAsksForTheExternalObjectGrant) {
  RunEnvironment guarded = default_environment();
  guarded.checks_native_objects = true;
  // The default policy already holds one grant, which the message counts, but that grant does not
  // cover this object.
  EXPECT_EQ(outcome_text(run_module("Sub Main()\n  Set r = CreateObject(\"VBScript.RegExp\")\nEnd Sub\n", "Main", guarded)),
            "capability-denied: external-object of `VBScript.RegExp` at CreateObject(\"VBScript.RegExp\") \u2014 "
            "external-object of `VBScript.RegExp` is not covered by any grant of this run (1 grant(s))");
  EXPECT_EQ(outcome_text(run_module("Function Main()\n  Dim r\n  Set r = New RegExp\n  Main = TypeName(r)\nEnd Function\n",
                                    "Main", guarded)),
            "String \"RegExp\"");
  // Added to the existing grants, with the same ProgID the script passes; the call refused above
  // now completes.
  guarded.capability_policy.grants.push_back(Grant{GrantKind::ExternalObjectOf, "VBScript.RegExp"});
  EXPECT_EQ(outcome_text(run_module("Sub Main()\n  Set r = CreateObject(\"VBScript.RegExp\")\nEnd Sub\n", "Main", guarded)),
            "completed");
}

}  // namespace
}  // namespace slides::vba::testing
