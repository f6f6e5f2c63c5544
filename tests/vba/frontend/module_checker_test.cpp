// The module checker's three compile errors.
#include "vba/frontend/module_checker.h"

#include <gtest/gtest.h>

#include "vba/frontend/module_parser.h"

namespace slides::vba {
namespace {

// The errors as "line:column message [source_text] in procedure".
std::string errors_of(std::string_view source) {
  // The errors are joined in the order check_module returns them, with no sorting here, so a wrong
  // order fails a table too. A module without errors gives an empty string.
  std::string out;
  for (const CompileError& e : check_module(parse_module(source))) {
    if (!out.empty()) out += "; ";
    out += std::to_string(e.position.line) + ":" + std::to_string(e.position.column) + " " +
           e.message + " [" + e.source_text + "]";
    // The procedure is optional: an error at module level, such as a bad Option line, ends at its
    // source text.
    if (e.procedure) out += " in " + *e.procedure;
  }
  return out;
}

// A setting that is a name is reported at its own column: "Option Compare " takes 15 characters,
// so Database stands at 1:16. A number has no reference, so "Option Base 2" is reported from 1:1.
// The spelling counts and not the value, since 01 is refused although 1 passes.
TEST(ModuleChecker, OptionSettings) {
  const struct {
    const char* source;
    const char* errors;
  } cases[] = {
      {"Option Base 1\nOption Compare text\nOption Explicit\nOption Base", ""},
      {"Option Base 2", "1:1 Expected: 0 or 1 [Option Base 2]"},
      {"Option Compare Database", "1:16 Expected: Text or Binary [Option Compare Database]"},
      {"x = 1\nOption Base 2\nOption Base 2",
       "2:1 Expected: 0 or 1 [Option Base 2]; 3:1 Expected: 0 or 1 [Option Base 2]"},
      {"Option Base 01", "1:1 Expected: 0 or 1 [Option Base 01]"},
      {"  Option Base -1", ""},  // "-" is not an Option word: a syntax error, not a setting
  };
  for (const auto& c : cases) EXPECT_EQ(errors_of(c.source), c.errors) << c.source;
  // The position is the whole line's span when the setting word has no reference.
  const std::vector<CompileError> errors = check_module(parse_module("x\n  Option Base 7 ' c"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].position, (LineSpan{4, 2, 3, 13}));
}

// An error needs a declared array and a control variable of a declared type other than Variant; an
// x without an As clause counts as Variant. Names match in either case, as a and A do. A local
// declaration hides a module-level one, so a Collection named a inside S silences the error for
// the module's array a.
TEST(ModuleChecker, ForEachOverArrays) {
  const struct {
    const char* source;
    const char* errors;
  } cases[] = {
      {"Sub S()\nDim a(3) As Long\nDim x As Long\nFor Each x In a\nNext\nEnd Sub",
       "4:10 For Each control variable on arrays must be Variant [For Each x In a] in S"},
      {"Sub S()\nDim a(3) As Long\nDim x\nFor Each x In a\nNext\nEnd Sub", ""},
      {"Sub S()\nDim a(3) As Long\nDim x As Variant\nFor Each x In a\nNext\nEnd Sub", ""},
      {"Sub S()\nDim a As Collection\nDim x As Long\nFor Each x In a\nNext\nEnd Sub", ""},
      {"Dim a() As String\nSub S()\nDim x As Long\nFor Each x In a\nNext\nEnd Sub",
       "4:10 For Each control variable on arrays must be Variant [For Each x In a] in S"},
      {"Dim a() As String\nSub S()\nDim a As Collection\nDim x As Long\nFor Each x In a\nNext\n"
       "End Sub",
       ""},
      {"Dim a As String()\nSub S()\nDim x As Long\nIf c Then\nWith w\nFor Each x In A\nNext\n"
       "End With\nEnd If\nEnd Sub",
       "6:10 For Each control variable on arrays must be Variant [For Each x In A] in S"},
      {"Sub S()\nDim a(3), x As Long\nFor Each x In obj.Items\nNext\nEnd Sub", ""},
      // Two loops on one pair give two errors, each at its own line.
      {"Sub S()\nDim a(3), x As Long\nFor Each x In a\nNext\nFor Each x In a\nNext\nEnd Sub",
       "3:10 For Each control variable on arrays must be Variant [For Each x In a] in S; 5:10 "
       "For Each control variable on arrays must be Variant [For Each x In a] in S"},
      // Each procedure finds its loop inside its own lines.
      {"Sub S()\nDim a(3), x As Long\nFor Each x In a\nNext\nEnd Sub\nSub T()\nDim a(3), x As "
       "Long\nFor Each x In a\nNext\nEnd Sub",
       "3:10 For Each control variable on arrays must be Variant [For Each x In a] in S; 8:10 "
       "For Each control variable on arrays must be Variant [For Each x In a] in T"},
  };
  for (const auto& c : cases) EXPECT_EQ(errors_of(c.source), c.errors) << c.source;
}

// The reported column is that of the name after the dot, so ".Value" at the start of a line gives
// 2:2. The subject of a With is read before its own block opens: "With .Parent" fails on its own
// but passes inside "With r". A dot in a parameter default belongs to the procedure whose header
// holds it.
TEST(ModuleChecker, LeadingDotsOutsideWith) {
  const struct {
    const char* source;
    const char* errors;
  } cases[] = {
      {"Sub S()\n.Value = 1\nEnd Sub", "2:2 Invalid or unqualified reference [.Value] in S"},
      {"Sub S()\nWith r\n.Value = 1\nEnd With\nEnd Sub", ""},
      {"Sub S()\nWith .Parent\nEnd With\nEnd Sub",
       "2:7 Invalid or unqualified reference [.Parent] in S"},
      {"Sub S()\nWith r\nWith .Parent\n.x = .y\nEnd With\nEnd With\nEnd Sub", ""},
      {"Sub S()\nx = !Name\nEnd Sub", ""},
      {"Sub S()\nIf .Visible Then x\nEnd Sub", ""},
      // The joined «If.Visible» moves the search to the end: later dots go unreported.
      {"Sub S()\nIf .Visible Then x\n.Other = 1\nEnd Sub", ""},
      // ... but a later reference of the same name takes the first one's error.
      {"Sub S()\nIf .Visible Then x\n.Visible = 1\nEnd Sub",
       "3:2 Invalid or unqualified reference [.Visible] in S"},
      {"Sub S(Optional n = .Max)\nEnd Sub", "1:21 Invalid or unqualified reference [.Max] in S"},
      {"x = .a + f(.b)",
       "1:6 Invalid or unqualified reference [.a]; 1:13 Invalid or "
       "unqualified reference [.b]"},
      {"Sub S()\nDo\nLoop Until (.Done)\nEnd Sub",
       "3:14 Invalid or unqualified reference [.Done] in S"},
  };
  for (const auto& c : cases) EXPECT_EQ(errors_of(c.source), c.errors) << c.source;
}

TEST(ModuleChecker, ErrorsAreSortedByPosition) {
  // Three different checks contribute here, so their results have to be merged by line and then by
  // column: 3:10, 3:19, 6:1. The Option line follows End Sub and therefore names no procedure.
  EXPECT_EQ(
      errors_of("Sub S()\nDim a(1), x As Long\nFor Each x In a: .v = 1\nNext\nEnd Sub\n"
                "Option Base 3"),
      "3:10 For Each control variable on arrays must be Variant [For Each x In a] in S; "
      "3:19 Invalid or unqualified reference [.v] in S; 6:1 Expected: 0 or 1 [Option Base 3]");
}

}  // namespace
}  // namespace slides::vba
