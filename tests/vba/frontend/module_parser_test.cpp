// The module parser and the block builder: module text → tree, diagnostics,
// procedure spans and name references.
#include "vba/frontend/module_parser.h"

#include <gtest/gtest.h>

#include "tree_text.h"

namespace slides::vba {
namespace {

using testing::text_of;

// The second field holds whatever text the test compares: the rendered tree in most tables, but
// the list of references in NameReferences.
struct Case {
  const char* source;
  const char* tree;
};

// The diagnostics that are not Clean, as "index kind: message".
std::string problems(const ParsedModule& m) {
  std::string out;
  // The index counts logical lines from zero, and clean lines still advance it. "2 E: ..."
  // therefore means the third logical line, whatever came before it.
  for (size_t i = 0; i < m.diagnostics.size(); ++i) {
    const Diagnostic& d = m.diagnostics[i];
    if (d.kind == DiagnosticKind::Clean) continue;
    if (!out.empty()) out += "; ";
    // Error and Unsupported have their own letters, and the remaining kinds print as S. The
    // message is optional, so a diagnostic without one prints an empty text rather than reading an
    // empty optional.
    out += std::to_string(i) +
           (d.kind == DiagnosticKind::Error         ? " E: "
            : d.kind == DiagnosticKind::Unsupported ? " U: "
                                                    : " S: ") +
           d.message.value_or("");
  }
  return out;
}

// A module's tree and the diagnostics of its lines that are not clean.
struct ModuleCase {
  const char* source;
  const char* tree;
  const char* problems;
};

// The table is taken by reference to an array, so its length N is deduced and the loop covers all
// its rows. Tree and problems are read from the same parse, which ties an error to the tree that
// was built around it.
template <size_t N>
void expect_modules(const ModuleCase (&cases)[N]) {
  for (const ModuleCase& c : cases) {
    const ParsedModule m = parse_module(c.source);
    EXPECT_EQ(text_of(m.items), c.tree) << c.source;
    EXPECT_EQ(problems(m), c.problems) << c.source;
  }
}

// A statement that fails does not cost the rest of its line: parsing goes on after the next colon,
// so "x = 1 2 : y = 3" gives a SyntaxError and then Assign(y, 3). Empty statements between or
// after colons leave no item. Numeric labels lose their leading zeros, so 010 becomes 10.
TEST(ModuleParser, StatementsOfALine) {
  const Case cases[] = {
      {"", "{}"},
      {"Dim a : Dim b", "{Dim[Dim](a); Dim[Dim](b)}"},
      {"Dim a :: Dim b :", "{Dim[Dim](a); Dim[Dim](b)}"},
      {"x = 1 2", "{SyntaxError(unexpected `2` after statement)}"},
      {"x = 1 2 : y = 3", "{SyntaxError(unexpected `2` after statement); Assign(y, 3)}"},
      {"10 x = 1", "{Label(10); Assign(x, 1)}"},
      {"Start: x = 1", "{Label(Start); Assign(x, 1)}"},
      {"010: x = 1", "{Label(10); Assign(x, 1)}"},
      {"x = : y = 2", "{SyntaxError(unexpected `:` in expression); Assign(y, 2)}"},
      {"If a Then GoSub Work: y = 1", "{Unsupported(GoSub); Assign(y, 1)}"},
      {"Attribute VB_Name = \"M\"\nOption Explicit\nPublic n As Long",
       "{Attribute(VB_Name, \"M\"); Option(Explicit); Dim[Public](n As Long)}"},
      {"Sub A()\n  x = 1\nh:\n  Resume Next\nEnd Sub",
       "{Procedure(Sub[-] A()){Assign(x, 1); Label(h); Resume(Next)}}"},
      {"Declare Function f Lib \"k\" ()\nImplements I",
       "{Declare[- Function](f, \"k\", ()); Implements(I)}"},
  };
  for (const auto& c : cases) EXPECT_EQ(text_of(parse_module(c.source).items), c.tree) << c.source;
}

// "Next c, i" closes two loops at once and names the innermost first. A Do block records where its
// condition stood, since a test at Do runs before the first pass and one at Loop after it. Case
// Else keeps its place in the source even when another Case follows it.
TEST(ModuleParser, BlocksNest) {
  const Case cases[] = {
      {"If a Then\nx\nElseIf b Then\ny\nElse\nz\nEnd If",
       "{If(a: {CallStmt(x)} | b: {CallStmt(y)} | Else: {CallStmt(z)})}"},
      {"If a Then\nEnd If", "{If(a: {})}"},
      {"Select Case x\nCase 1, 3 To 5, Is > 7\na\nCase Else\nb\nEnd Select",
       "{Select(x) Case(1, 3 To 5, Is > 7){CallStmt(a)} CaseElse(){CallStmt(b)}}"},
      {"Select Case x\nCase Else\na\nCase 2\nb\nEnd Select",
       "{Select(x) CaseElse(){CallStmt(a)} Case(2){CallStmt(b)}}"},
      {"For i = 1 To 3 Step 2\nFor Each c In cs\nNext c, i", "{For(i, 1, 3, 2){ForEach(c, cs){}}}"},
      {"Do While a\nx\nLoop", "{Do(While a @Do){CallStmt(x)}}"},
      {"Do\nx\nLoop Until b", "{Do(Until b @Loop){CallStmt(x)}}"},
      {"Do\nLoop", "{Do(){}}"},
      {"While a\nWend", "{While(a){}}"},
      {"With r\n.Value = 1\nEnd With", "{With(r){Assign((. Value), 1)}}"},
      {"Private Function F() As Long\nF = 1\nEnd Function",
       "{Procedure(Function[Private] F() As Long){Assign(F, 1)}}"},
      {"Property Get P()\nEnd Property\nProperty Let P(v)\nEnd Property",
       "{Procedure(Property Get[-] P()){}; Procedure(Property Let[-] P(v)){}}"},
      {"Sub A()\nIf x Then\nFor i = 1 To 2\nIf y Then z\nNext\nEnd If\nEnd Sub",
       "{Procedure(Sub[-] A()){If(x: {For(i, 1, 2){If1(y: {CallStmt(z)})}})}}"},
  };
  for (const auto& c : cases) {
    const ParsedModule m = parse_module(c.source);
    EXPECT_EQ(text_of(m.items), c.tree) << c.source;
    // An empty text means that each line is Clean, closers such as Next and End If included, not
    // merely that the tree came out right.
    EXPECT_EQ(problems(m), "") << c.source;
  }
}

// A closer that matches an outer block also closes the blocks left open inside it, and the error
// is charged to the line that opened the unclosed one: with "For", "If", "Next" it is line index
// 1, the If. A closer or branch word that fits no open block, or an ElseIf inside a For, becomes a
// SyntaxError where it stands and closes nothing. So End Sub leaves a Function open until its End
// Function.
TEST(ModuleParser, MismatchedAndUnclosedBlocks) {
  const ModuleCase cases[] = {
      {"For i = 1 To 3\nIf x Then\nNext", "{For(i, 1, 3){If(x: {})}}",
       "1 E: unclosed block — missing End If"},
      {"If a Then\nFor i = 1 To 2\nElseIf b Then\nNext\nEnd If",
       "{If(a: {For(i, 1, 2){SyntaxError(ElseIf without a matching If)}})}",
       "2 E: ElseIf without a matching If"},
      {"If a Then\nElse\nElse\nEnd If",
       "{If(a: {} | Else: {SyntaxError(Else cannot follow Else in the same If block)})}",
       "2 E: Else cannot follow Else in the same If block"},
      {"Select Case x\ny = 1\nCase 1\nz\nEnd Select",
       // The refused statement is dropped with the rest of the body before the first Case.
       "{Select(x) Case(1){CallStmt(z)}}", "1 E: statement before the first Case of a Select Case"},
      {"Do While a\nx\nLoop Until b",
       "{Do(While a @Do){CallStmt(x)}; SyntaxError(Do and Loop cannot both carry a condition)}",
       "2 E: Do and Loop cannot both carry a condition"},
      {"Sub A()\nIf x Then\nSub B()\nEnd Sub",
       "{Procedure(Sub[-] A()){If(x: {})}; Procedure(Sub[-] B()){}}",
       "0 E: unclosed block — missing End Sub; 1 E: unclosed block — missing End If"},
      {"Function F()\nEnd Sub\nEnd Function",
       "{Procedure(Function[-] F()){SyntaxError(End Sub without a matching Sub)}}",
       "1 E: End Sub without a matching Sub"},
      {"End If", "{SyntaxError(End If without a matching If)}",
       "0 E: End If without a matching If"},
      {"End If : End If",
       "{SyntaxError(End If without a matching If); SyntaxError(End If without a matching If)}",
       "0 E: End If without a matching If"},
      {"Sub A()\nx = 1", "{Procedure(Sub[-] A()){Assign(x, 1)}}",
       "0 E: unclosed block — missing End Sub"},
      {"With a\nFor i = 1 To 2\nEnd With", "{With(a){For(i, 1, 2){}}}",
       "1 E: unclosed block — missing Next"},
      {"Next", "{SyntaxError(Next without a matching For)}", "0 E: Next without a matching For"},
      {"For i = 1 To 2\nNext i, j", "{For(i, 1, 2){}; SyntaxError(Next without a matching For)}",
       "1 E: Next without a matching For"},
      {"Case 1", "{SyntaxError(Case without a matching Select Case)}",
       "0 E: Case without a matching Select Case"},
      {"Declare Sub f Lib \"k\" : x = ",
       "{Declare[- Sub](f, \"k\", ()); SyntaxError(expected an expression, found end of line)}",
       "0 E: expected an expression, found end of line"},
      {"Stop : Declare Sub f Lib \"k\"", "{Unsupported(Stop); Declare[- Sub](f, \"k\", ())}",
       "0 U: Stop"},
      {"Dim WithEvents x As C", "{Dim[Dim](WithEvents x As C)}", "0 U: WithEvents"},
  };
  // Diagnostics are kept per line, not per statement: "End If : End If" gives two tree items but
  // one message. Of several problems on a line an Error is the one shown, as with the Declare
  // followed by a broken assignment. A WithEvents declaration stays in the tree while its line is
  // still marked Unsupported.
  expect_modules(cases);
}

TEST(ModuleParser, ProcedureSpans) {
  const ParsedModule m =
      parse_module("Option Explicit\nSub A()\nx\nSub B()\n\nEnd Sub\nFunction C()\n' last\n");
  // The count is asserted first because the indexed reads below would run past the end of a
  // shorter vector.
  ASSERT_EQ(m.procedures.size(), 3u);
  // A is closed by B's header, B by its End Sub, C by the end of the module.
  EXPECT_EQ(m.procedures[0], (ProcedureSpan{"A", 1, 3}));
  EXPECT_EQ(m.procedures[1], (ProcedureSpan{"B", 3, 5}));
  EXPECT_EQ(m.procedures[2], (ProcedureSpan{"C", 6, 7}));
}

// Here the branch is chosen by constants the parser already holds, with VBA7 true. The header
// comes from one #If and its End Sub from another, so a skipped branch must neither open nor close
// a procedure, or the body in between would be split.
TEST(ModuleParser, AlternativeConditionalBranchesHoldNoProcedures) {
  const ParsedModule m = parse_module(
      "#If VBA7 Then\nSub A()\n#Else\nSub B()\n#End If\nx = 1\n#If VBA7 Then\nEnd Sub\n#Else\n"
      "End Sub\n#End If");
  EXPECT_EQ(text_of(m.items), "{Procedure(Sub[-] A()){Assign(x, 1)}}");
  // The #Else branch is not taken here: its lines are skipped, not refused.
  EXPECT_EQ(problems(m), std::string("3 S: #If branch not taken with mac=False vba7=True "
                                     "win16=False win32=True win64=True; 9 S: #If branch not "
                                     "taken with mac=False vba7=True win16=False win32=True "
                                     "win64=True"));
  // An undecidable condition compiles both branches: the second procedure is refused.
  const ParsedModule both =
      parse_module("#If f(1) Then\nSub A()\n#Else\nSub B()\ny\nEnd Sub\n#End If\nx\nEnd Sub");
  // Header and End Sub of the #Else branch are replaced by placeholders, while its ordinary
  // statement y stays. A is thus still open at x and is closed by the last End Sub.
  EXPECT_EQ(text_of(both.items),
            "{Procedure(Sub[-] A()){Unsupported(conditional-compilation-alternative-branch); "
            "CallStmt(y); Unsupported(conditional-compilation-alternative-branch); CallStmt(x)}}");
  // The placeholders show in the tree alone: the lines they replace are still Clean, unlike the
  // skipped lines of a branch not taken.
  EXPECT_EQ(problems(both), "");
}

// A member that cannot be read is dropped with an error on its own line, and the block goes on.
// After a member name without "=" the rest is ignored, so "Red 5" gives Red. Bracketed names are
// accepted in an Enum but refused as fields of a Type. Array bounds are kept when they are
// whole-number literals, signs included; Dims(N) remains an array but shows no bounds.
TEST(ModuleParser, EnumAndTypeBlocks) {
  const ModuleCase cases[] = {
      {"Enum E\nRed = 1 + 2\n[Big Value] = 3\nGreen\nRed 5\nEnd Enum",
       "{Enum(E){Red = (+ 1 2); [Big Value] = 3; Green; Red}}", ""},
      {"Enum E\n1 = 2\nA = \nEnd Enum", "{Enum(E){}}",
       "1 E: expected an Enum member name; 2 E: expected an expression, found end of line"},
      {"Type T\nName As String * 40\nCode As String * MAX_LEN\nCells(1 To 10, -5 To 5) As Long\n"
       "Dims(N) As Long\nItems() As Variant\nr As Excel.Range\nEnd Type",
       "{Type(T){Name As String * 40; Code As String * MAX_LEN; Cells(1 To 10, -5 To 5) As "
       "Long(); Dims As Long(); Items() As Variant(); r As Excel.Range}}",
       ""},
      {"Type T\n[Field] As Long\nx(3)\nEnd Type", "{Type(T){x(3)}}", "1 E: expected a field name"},
      {"Private Type T\n  a As Long\nEnd Type\nPublic Enum E\n  b\nEnd Enum",
       "{Type(T){a As Long}; Enum(E){b}}", ""},
      {"Type T\nx As Long", "{Type(T){x As Long}}", "0 E: unclosed block — missing End Type"},
  };
  expect_modules(cases);
}

TEST(ModuleParser, JoinedIntegers) {
  auto joined = [](std::string_view source) {
    // The tokens and logical lines are temporaries that live to the end of this full expression,
    // so they are still there while parse_joined_integer reads them.
    return parse_joined_integer(split_logical_lines(tokenize(source))[0].tokens);
  };
  EXPECT_EQ(joined("- 5"), -5);
  EXPECT_EQ(joined("+12"), 12);
  // The digits alone, 9223372036854775808, are one more than INT64_MAX, so the sign has to count
  // in the range check. The same digits without a minus give nullopt in the next check. A second
  // sign is refused as well.
  EXPECT_EQ(joined("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(joined("9223372036854775808"), std::nullopt);
  EXPECT_EQ(joined("1.5"), std::nullopt);
  EXPECT_EQ(joined("- -1"), std::nullopt);
  EXPECT_EQ(joined("N"), std::nullopt);
}

// References as "text@line:column[+flags]".
std::string references(std::string_view source) {
  std::string out;
  for (const NameReference& r : parse_module(source).references) {
    if (!out.empty()) out += ' ';
    out += r.text + "@" + std::to_string(r.line) + ":" + std::to_string(r.column);
    // The start column is printed when the dotted chain begins before the name itself. In "x =
    // a.b.c" the last reference is c at column 9, and its chain starts at a in column 5, which
    // gives "@1:9<5".
    if (r.start_column != r.column) out += "<" + std::to_string(r.start_column);
    if (r.after_new) out += "+new";
    if (r.leading_dot) out += "+dot";
  }
  return out;
}

// Keywords are recorded too, and a dot after one joins it to the name, even across a blank: "If
// .Visible" gives If.Visible with no leading-dot flag. "With .Font" is the exception and keeps the
// flag. After a closing parenthesis there is no name to join, so "f(x).b" gives a plain b without
// the flag. Comments and the member lines of an Enum give no references.
TEST(ModuleParser, NameReferences) {
  const Case cases[] = {
      {"Set o = New Scripting.Dictionary",
       "Set@1:1 o@1:5 New@1:9 Scripting@1:13+new Scripting.Dictionary@1:23<13+new"},
      {"x = a.b.c", "x@1:1 a@1:5 a.b@1:7<5 a.b.c@1:9<5"},
      {"With .Font", "With@1:1 Font@1:7+dot"},
      {"If .Visible Then", "If@1:1 If.Visible@1:5<1 Then@1:13"},
      {".b = x", "b@1:2+dot x@1:6"},
      {"x = .b", "x@1:1 b@1:6+dot"},
      {"f(x).b", "f@1:1 x@1:3 b@1:6"},
      {"a.b _\n  .c", "a@1:1 a.b@1:3<1 a.b.c@2:4"},
      {"x = 1 ' a comment", "x@1:1"},
      {"Enum E\nA\nEnd Enum", "Enum@1:1 E@1:6"},
  };
  for (const auto& c : cases) EXPECT_EQ(references(c.source), c.tree) << c.source;
  // A joined reference spanning lines keeps its own position as its start.
  const ParsedModule m = parse_module("a.b _\n  .c");
  // The chain begins on the line before, so the third reference covers just its own name, c, one
  // character wide. The second lies on one line and covers "a.b" from its start, three characters.
  EXPECT_EQ(m.references[2].start_offset, m.references[2].offset);
  EXPECT_EQ(m.references[2].start_width, 1u);
  EXPECT_EQ(m.references[1].start_width, 3u);
}

TEST(ModuleParser, LongDottedChainsStayProportional) {
  std::string source = "x = a";
  for (int i = 0; i < 20000; ++i) source += ".b";
  const ParsedModule m = parse_module(source);
  size_t total = 0;
  for (const NameReference& r : m.references) total += r.text.size();
  EXPECT_LT(total, source.size() * 70);
  // One reference for x, one for a and one for each of the 20000 links: shortening the texts must
  // not lose any of them.
  EXPECT_EQ(m.references.size(), 20002u);
  // A link far down the chain still has a name before its dot. It must not be flagged as leading,
  // however much of the chain its text holds.
  for (const NameReference& r : m.references) EXPECT_FALSE(r.leading_dot);
}

TEST(ModuleParser, DiagnosticsCoverEveryLogicalLine) {
  const ParsedModule m = parse_module("a = 1\n\nb = \nc = 3 _\n + 1 _\n + 2\n' x");
  ASSERT_EQ(m.diagnostics.size(), 5u);
  EXPECT_EQ(problems(m), "2 E: expected an expression, found end of line");
  // The index is zero-based, while first_line and last_line are physical line numbers that start
  // at 1.
  EXPECT_EQ(m.diagnostics[3].first_line, 4u);
  EXPECT_EQ(m.diagnostics[3].last_line, 6u);
  ASSERT_EQ(m.line_spans.size(), 5u);
  // A blank line has no tokens to span, so its entry is present but empty; check it before use.
  EXPECT_FALSE(m.line_spans[1].has_value());
  EXPECT_EQ(m.line_spans[3]->line, 4u);
}

TEST(ModuleParser, BlockNestingIsCappedAtOneThousandLevels) {
  std::string source = "Sub A()\n";
  for (int i = 0; i < 1200; ++i) source += "If x Then\n";
  for (int i = 0; i < 1200; ++i) source += "End If\n";
  source += "End Sub\n";
  const ParsedModule m = parse_module(source);
  // The procedure is one level: the If that would be the 1000th level is refused.
  EXPECT_EQ(m.diagnostics[1000].message, "block nested deeper than 1000 levels");
  // Index 0 is the procedure header, so index n is the nth If. Number 999 is the last one that
  // opens.
  EXPECT_EQ(m.diagnostics[999].kind, DiagnosticKind::Clean);
  // The End If lines start at index 1201, so this is the 1000th of them. The 999 open blocks have
  // been closed by then, and a refused If opened nothing that it could match.
  EXPECT_EQ(m.diagnostics[1200 + 1000].message, "End If without a matching If");
  EXPECT_EQ(m.diagnostics[1200 + 999].kind, DiagnosticKind::Clean);
  // The refused lines and the surplus End If lines stay inside the procedure, so the module still
  // holds a single item and End Sub still finds its Sub.
  ASSERT_EQ(m.items.size(), 1u);
}

}  // namespace
}  // namespace slides::vba
