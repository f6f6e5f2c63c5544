// Err, On Error, Resume and Resume Next: which errors are trapped, where the
// code goes on, and what Err holds.
#include <gtest/gtest.h>

#include "interp_fixture.h"

namespace slides::vba::testing {
namespace {

struct ErrorsCase {
  const char* source;
  const char* expected;
};

void run_errors_table(const std::vector<ErrorsCase>& cases) {
  for (const ErrorsCase& c : cases) EXPECT_EQ(outcome_text(run_module(c.source)), c.expected) << c.source;
}

TEST(ErrObject, RaiseChecksItsNumberAndFillsTheDescription) {
  const auto raise = [](const std::string& arguments) {
    return "Function Main()\n  On Error Resume Next\n  Err.Raise " + arguments +
           "\n  Main = Err.Number & \"|\" & Err.Description & \"|\" & Err.Source\nEnd Function\n";
  };
  run_errors_table({
      {"Sub Main()\n  Err.Raise 0\nEnd Sub\n", "error 5: Invalid procedure call or argument"},
      {"Sub Main()\n  Err.Raise 65536\nEnd Sub\n", "error 5: Invalid procedure call or argument"},
      {"Sub Main()\n  Err.Raise 65535\nEnd Sub\n", "error 65535: Application-defined or object-defined error"},
      {"Sub Main()\n  Err.Raise -2147221504\nEnd Sub\n", "error -2147221504: Application-defined or object-defined error"},
      {"Sub Main()\n  Err.Raise 2.5\nEnd Sub\n", "error 2: Application-defined or object-defined error"},
      {"Sub Main()\n  Err.Raise 3.5\nEnd Sub\n", "error 4: Application-defined or object-defined error"},
      {"Sub Main()\n  Err.Raise 9\nEnd Sub\n", "error 9: Subscript out of range"},
      {raise("1000, \"Lib\", \"Boom\"").c_str(), "String \"1000|Boom|Lib\""},
      {raise("1000, , \"Boom\"").c_str(), "String \"1000|Boom|\""},
  });
}

TEST(ErrObject, PropertiesReadAndWrite) {
  run_errors_table({
      {"Function Main()\n  Err.Number = 11\n  Main = TypeName(Err.Number) & Err.Number & \"[\" & Err.Description & \"]\"\nEnd Function\n",
       "String \"Long11[]\""},
      {"Function Main()\n  Err.Raise 5\nEnd Function\n", "error 5: Invalid procedure call or argument"},
      {"Function Main()\n  On Error Resume Next\n  Err.Raise 5\n  Err.Description = \"mine\"\n  Main = Err.Number & Err.Description\nEnd Function\n",
       "String \"5mine\""},
      {"Function Main()\n  On Error Resume Next\n  x = 1 / 0\n  Err.Clear\n  Main = Err.Number\nEnd Function\n", "Long 0"},
      {"Function Main()\n  On Error Resume Next\n  x = 1 / 0\n  On Error Resume Next\n  Main = Err.Number\nEnd Function\n", "Long 0"},
      {"Function Main()\n  On Error Resume Next\n  x = 1 / 0\n  Main = Err\nEnd Function\n", "Long 11"},
  });
}

TEST(OnError, HandlersResumeAndPropagation) {
  run_errors_table({
      // A handler sees the error; Resume Next continues after the failing statement.
      {"Function Main()\n  On Error GoTo h\n  x = 1 / 0\n  Main = \"after \" & Err.Number\n  Exit Function\nh:\n  n = Err.Number\n  Resume Next\nEnd Function\n",
       "String \"after 0\""},
      // Resume runs the failing statement again.
      {"Function Main()\n  Dim d\n  On Error GoTo h\n  Main = 10 / d\n  Exit Function\nh:\n  d = 2\n  Resume\nEnd Function\n",
       "Double 5"},
      // Resume to a label.
      {"Function Main()\n  On Error GoTo h\n  Err.Raise 7\n  Main = \"skipped\"\nback:\n  Main = \"label\"\n  Exit Function\nh:\n  Resume back\nEnd Function\n",
       "String \"label\""},
      // An error inside the handler leaves the procedure.
      {"Function Main()\n  On Error GoTo h\n  Err.Raise 7\n  Exit Function\nh:\n  Err.Raise 9\nEnd Function\n",
       "error 9: Subscript out of range"},
      // Resume without an error is error 20 for the caller.
      {"Sub Inner()\n  Resume Next\nEnd Sub\nFunction Main()\n  On Error Resume Next\n  Inner\n  Main = Err.Number\nEnd Function\n",
       "Long 20"},
      // A callee's error reaches the caller's handler with its source.
      {"Sub Inner()\n  Err.Raise 1000, \"Lib\", \"Boom\"\nEnd Sub\nFunction Main()\n  On Error GoTo h\n  Inner\n  Exit Function\nh:\n  Main = Err.Number & Err.Description & Err.Source\nEnd Function\n",
       "String \"1000BoomLib\""},
      // On Error GoTo 0 ends the handler state.
      {"Function Main()\n  On Error GoTo h\n  Err.Raise 7\n  Exit Function\nh:\n  On Error GoTo 0\n  Resume Next\nEnd Function\n",
       "error 20: Resume without error"},
      // Exit from a handler clears Err; a normal exit leaves it.
      {"Sub Inner()\n  On Error GoTo h\n  Err.Raise 7\n  Exit Sub\nh:\nEnd Sub\nFunction Main()\n  Inner\n  Main = Err.Number\nEnd Function\n",
       "Long 0"},
      // A failed If condition under Resume Next enters the Then part.
      {"Function Main()\n  On Error Resume Next\n  If 1 / 0 Then\n    Main = \"then\"\n  Else\n    Main = \"else\"\n  End If\nEnd Function\n",
       "String \"then\""},
      // A failed For Each start under Resume Next runs the body once.
      {"Function Main()\n  Dim n, v\n  On Error Resume Next\n  For Each x In v\n    n = n + 1\n  Next\n  Main = n\nEnd Function\n",
       "Integer 1"},
      // Faults are not trapped.
      {"Function Main()\n  On Error Resume Next\n  Main = Undefined1\n  Main = 2\nEnd Function\n", "unbound-name: Undefined1"},
  });
}

TEST(OnError, BranchConditionsReadTextsAndNumbers) {
  run_errors_table({
      {"Function Main()\n  Dim c\n  c = \"TRUE\"\n  If c Then Main = 1 Else Main = 2\nEnd Function\n", "Integer 1"},
      {"Function Main()\n  Dim c\n  c = \"yes\"\n  If c Then Main = 1 Else Main = 2\nEnd Function\n", "error 13: Type mismatch"},
      {"Function Main()\n  Dim c\n  On Error Resume Next\n  c = \"yes\"\n  If c Then Main = 1 Else Main = 2\nEnd Function\n", "Integer 1"},
      {"Function Main()\n  If Null Then Main = 1 Else Main = 2\nEnd Function\n", "Integer 2"},
  });
}

}  // namespace
}  // namespace slides::vba::testing
