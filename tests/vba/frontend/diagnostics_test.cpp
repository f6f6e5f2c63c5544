// Every diagnostic the front end records, checked exactly: one broken line per
// message, and the rank rule that decides which diagnostic of a line stays.
#include <gtest/gtest.h>

#include "vba/frontend/module_parser.h"
#include "vba/frontend/statement_parser.h"

namespace slides::vba {
namespace {

// The letters fill the kind column of the tables below; Clean has no letter and is written out.
constexpr DiagnosticKind E = DiagnosticKind::Error;
constexpr DiagnosticKind U = DiagnosticKind::Unsupported;
constexpr DiagnosticKind S = DiagnosticKind::Skipped;

// Puts `levels` copies of each piece around a single 1: nested("(", ")", 3) gives "(((1)))". The
// catalogue asks for 1001 pairs, which is over the limit of 1000 levels.
std::string nested(const char* open, const char* close, int levels) {
  std::string out;
  for (int i = 0; i < levels; ++i) out += open;
  out += "1";
  for (int i = 0; i < levels; ++i) out += close;
  return out;
}

// The blocks are left open on purpose of the row that uses them: each If stands on its own logical
// line, so the If at depth n has index n - 1. With 1001 levels the first one too deep is at index
// 1000, the line that row names.
std::string nested_ifs(int levels) {
  std::string out;
  for (int i = 0; i < levels; ++i) out += "If a Then\n";
  return out;
}

TEST(Diagnostics, Catalogue) {
  // Indexes count from 0 and follow logical lines, while Diagnostic::first_line counts from 1. The
  // message quotes the offending token as the source spells it, but an unsupported statement is
  // named in fixed spelling: "defstr" is reported as DefStr and "write" as Write.
  const struct {
    std::string source;
    size_t line;  // the logical line that carries the diagnostic
    DiagnosticKind kind;
    std::string message;
  } cases[] = {
      // The expression parser and the cursor.
      {"x = ", 0, E, "expected an expression, found end of line"},
      {"x = Sub", 0, E, "keyword `Sub` cannot start an expression"},
      {"x = 1 + `", 0, E, "unrecognized character ```"},
      {"x = )", 0, E, "unexpected `)` in expression"},
      {"x = a.", 0, E, "expected a name, found end of line"},
      {"GoTo 1.5", 0, E, "expected an identifier, found `1.5`"},
      {"x = (1", 0, E, "expected `)`, found end of line"},
      {"x = " + nested("(", ")", 1001), 0, E, "expression nested deeper than 1000 levels"},
      // The statement parsers.
      {"As x", 0, E, "keyword `As` cannot start a statement"},
      {"Exit While", 0, E, "expected Sub/Function/Property/For/Do after `Exit`, found `While`"},
      {"Select Case x\nCase Is", 1, E, "expected a comparison after `Is`, found end of line"},
      {"Select Case x\nCase Is + 1", 1, E, "expected a comparison after `Is`, found `+`"},
      {"Option \"x\"", 0, E, "unexpected `\"x\"` in Option statement"},
      {"Option", 0, E, "expected a setting after `Option`"},
      {"If a Then Else Else", 0, E, "duplicate `Else` in single-line If"},
      {"x = 1 2", 0, E, "unexpected `2` after statement"},
      {"If a Then For i = 1 To 2", 0, E, "block statement is not allowed inside a single-line If"},
      {"Property Value()", 0, E, "expected Get/Let/Set after `Property`, found `Value`"},
      {"On Error Resume", 0, E, "expected `Next` after `On Error Resume`, found end of line"},
      {"End Foo", 0, E, "unexpected `Foo` after `End`"},
      {"Dim x As Integer(3)", 0, E, "expected `)` after an array type"},
      {"Declare Sub f Lib k32", 0, E, "expected a string after `Lib`, found `k32`"},
      {"Private Static x", 0, E, "expected Sub/Function/Property after `private Static`"},
      {"Declare Property f", 0, E,
       "expected `Sub` or `Function` after `Declare`, found `Property`"},
      {"Open p For Random", 0, E, "expected `As` in an Open statement"},
      // The module parser and the block builder.
      {"#If Mac Then\nx\n#End If", 1, S,
       "#If branch not taken with mac=False vba7=True win16=False win32=True win64=True"},
      {"Enum E\n1\nEnd Enum", 1, E, "expected an Enum member name"},
      {"Type T\n1\nEnd Type", 1, E, "expected a field name"},
      {"x\nIf a Then", 1, E, "unclosed block — missing End If"},
      {nested_ifs(1001), 1000, E, "block nested deeper than 1000 levels"},
      {"End If", 0, E, "End If without a matching If"},
      {"End Select", 0, E, "End Select without a matching Select Case"},
      {"Next", 0, E, "Next without a matching For"},
      {"Loop", 0, E, "Loop without a matching Do"},
      {"Wend", 0, E, "Wend without a matching While"},
      {"End With", 0, E, "End With without a matching With"},
      {"End Property", 0, E, "End Property without a matching Property"},
      {"Else", 0, E, "Else without a matching If"},
      {"If a Then\nElse\nElseIf b Then", 2, E, "ElseIf cannot follow Else in the same If block"},
      {"Case 1", 0, E, "Case without a matching Select Case"},
      {"Select Case x\ny", 1, E, "statement before the first Case of a Select Case"},
      {"Do While a\nLoop Until b", 1, E, "Do and Loop cannot both carry a condition"},
      // Statements recognised but not modelled.
      {"GoSub x", 0, U, "GoSub"},
      {"Private defstr s", 0, U, "DefStr"},
      {"Resume &H1", 0, U, "Resume line-number"},
      {"Erase a(1)", 0, U, "Erase of an indexed element"},
      {"Erase a.b", 0, U, "Erase of a member path"},
      {"On x GoTo a", 0, U, "On"},
      {"On Error", 0, U, "On Error"},
      {"On Error GoTo 1.5", 0, U, "On Error GoTo line-number"},
      {"ReDim a", 0, U, "ReDim without a bound list"},
      {"ReDim a()", 0, U, "ReDim with an empty bound list"},
      {"Line Input #1, s", 0, U, "Line Input"},
      {"Name a As b", 0, U, "Name"},
      {"Error 5", 0, U, "Error"},
      {"Width #1, 2", 0, U, "Width"},
      {"Open p For Input As #1", 0, U, "Open"},
      {"Print x", 0, U, "Print"},
      {"write #1, x", 0, U, "Write"},
      {"x: #Const a = 1", 0, U, "#Const"},
      {"Declare Sub f Lib \"k\"", 0, U, "Declare"},
      {"Event E()", 0, U, "Event"},
      {"RaiseEvent E", 0, U, "RaiseEvent"},
      {"Implements I", 0, U, "Implements"},
      {"Dim WithEvents w As W", 0, U, "WithEvents"},
  };
  for (const auto& c : cases) {
    const ParsedModule m = parse_module(c.source);
    // Guards the two lookups below, since operator[] on a vector does not check its index; a
    // failure here ends the test and the remaining rows do not run. The label is cut to 40
    // characters because the deeply nested sources are thousands of characters long.
    ASSERT_LT(c.line, m.diagnostics.size()) << c.source.substr(0, 40);
    EXPECT_EQ(m.diagnostics[c.line].kind, c.kind) << c.source.substr(0, 40);
    EXPECT_EQ(m.diagnostics[c.line].message, c.message) << c.source.substr(0, 40);
  }
  // The one parser message that no module line reaches: a statement asked for at
  // the end of a line.
  TokenCursor empty{};
  // The default cursor has no tokens, so the parser must report the missing statement before it
  // looks at a first token.
  EXPECT_EQ(parse_statement(empty, true).error(), "expected a statement");
}

// A line has one diagnostic however many statements it holds. A new one replaces it only when its
// rank is strictly higher, in the order Clean and Skipped, then Unsupported, then Error; among
// equals the first stays. So an unsupported Declare followed by a broken assignment ends as the
// error of the assignment, while "Stop : GoSub a" keeps "Stop".
TEST(Diagnostics, TheMoreSevereDiagnosticOfALineStays) {
  const struct {
    const char* source;
    DiagnosticKind kind;
    const char* message;
  } cases[] = {
      {"End If : End If", E, "End If without a matching If"},
      {"x = : y = ", E, "unexpected `:` in expression"},
      {"Declare Sub f Lib \"k\" : x = ", E, "expected an expression, found end of line"},
      {"x = : Stop", E, "unexpected `:` in expression"},
      {"Stop : GoSub a", U, "Stop"},
      {"#If 1 Then : x", DiagnosticKind::Clean, ""},
  };
  for (const auto& c : cases) {
    // The diagnostic is copied out because the parsed module is a temporary that is gone at the
    // end of this statement.
    const Diagnostic d = parse_module(c.source).diagnostics[0];
    EXPECT_EQ(d.kind, c.kind) << c.source;
    // A line without a message compares like one with an empty message, which lets the Clean row
    // share this check.
    EXPECT_EQ(d.message.value_or(""), c.message) << c.source;
  }
  // A later error of a line is lost from the diagnostics but stays in the tree.
  EXPECT_EQ(parse_module("End If : End If").items.size(), 2u);

  // The same rule on record_diagnostic alone, with no parser in between. The steps build on one
  // another: every call aims at the single entry 0, which starts as Clean.
  std::vector<Diagnostic> diagnostics(1);
  record_diagnostic(diagnostics, 0, S, "skipped");
  EXPECT_EQ(diagnostics[0].kind, DiagnosticKind::Clean);  // Skipped ranks with Clean
  // Unsupported outranks Clean and is stored; the second call has equal rank and must change
  // nothing.
  record_diagnostic(diagnostics, 0, U, "first");
  record_diagnostic(diagnostics, 0, U, "second");
  EXPECT_EQ(diagnostics[0].message, "first");
  // The error replaces "first", and the lower rank that comes after it leaves both kind and
  // message alone.
  record_diagnostic(diagnostics, 0, E, "error");
  record_diagnostic(diagnostics, 0, U, "later");
  EXPECT_EQ(diagnostics[0].kind, E);
  EXPECT_EQ(diagnostics[0].message, "error");
}

// An error must stay on its own line: the parser picks up again at the next one, so the neighbours
// remain Clean.
TEST(Diagnostics, ThreeLinesWithOnlyTheSecondWrong) {
  // The second line ends where its value should be. The parser must not read on into "c = 3" to
  // find one, or the third line would be lost.
  const ParsedModule m = parse_module("a = 1\nb = \nc = 3");
  ASSERT_EQ(m.diagnostics.size(), 3u);
  EXPECT_EQ(m.diagnostics[0].kind, DiagnosticKind::Clean);
  EXPECT_EQ(m.diagnostics[1].kind, E);
  EXPECT_EQ(m.diagnostics[2].kind, DiagnosticKind::Clean);
  EXPECT_EQ(m.diagnostics[1].first_line, 2u);
}

}  // namespace
}  // namespace slides::vba
