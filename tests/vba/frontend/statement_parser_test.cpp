// The statement parsers, one table per family: source line → line record, or
// the error message, and where the cursor stopped.
#include "vba/frontend/statement_parser.h"

#include <gtest/gtest.h>

#include "tree_text.h"

namespace slides::vba {
namespace {

using testing::text_of;

struct StatementCase {
  const char* source;
  const char* expected;
};

// The record (or "error: message"), then " | rest at X" when the cursor stopped
// before the end of the line.
std::string parsed_statement(std::string_view source, bool at_line_start = true) {
  // The tokens are held in a local for as long as the cursor works on them. They are those of the
  // first logical line, so a source with a continuation such as "a.b _\n  .c 5" is still one case.
  const std::vector<Token> tokens = testing::first_line_tokens(source);
  TokenCursor cursor{tokens};
  // The cursor is created outside the call because its position afterwards is half of the result:
  // it shows how much of the line the parser consumed.
  ParseResult<StatementOutcome> outcome = parse_statement(cursor, at_line_start);
  std::string out = outcome ? text_of(*outcome) : "error: " + outcome.error();
  // current() is read only after at_end() has said no, so a fully consumed line adds nothing to
  // the text.
  if (!cursor.at_end()) out += " | rest at " + cursor.current()->text;
  return out;
}

// Taking two pointers lets tables of different lengths share one function; end is one past the
// last case and is not read.
void check(const StatementCase* begin, const StatementCase* end) {
  for (const StatementCase* c = begin; c != end; ++c) EXPECT_EQ(parsed_statement(c->source), c->expected) << c->source;
}
// This has to be given the array itself, since std::begin and std::end cannot recover the length
// from a pointer.
#define CHECK_CASES(cases) check(std::begin(cases), std::end(cases))

// A number at the start of a line is a line number without any colon, and the cursor stops right
// after it. A name becomes a label only before a colon, and the colon is left for the caller.
// Keywords come before labels: "Else:" is an ElseLine and "STOP:" an unsupported Stop. A bracketed
// name is no label either, so "[Start]:" is a call.
TEST(StatementDispatcher, LabelsKeywordsAndSimpleStatements) {
  // Keywords match in any case and records print the usual spelling, so "defint" gives DefInt,
  // while an error quotes the word as typed, as with NEW. Line numbers lose leading zeros in
  // labels and in jumps alike, so that "GoTo 0100" and a label 100 carry the same text.
  const StatementCase cases[] = {
      {"10 x = 1", "LineNumber(10) | rest at x"},
      {"0010", "LineNumber(10)"},
      {"000", "LineNumber(0)"},
      {"Start: x = 1", "Label(Start) | rest at :"},
      {"[Start]: x", "CallStmt([Start]) | rest at :"},
      {"Else: x", "ElseLine | rest at :"},
      {"stop", "UnsupportedLine(Stop)"},
      {"STOP: x = 1", "UnsupportedLine(Stop) | rest at :"},
      {"defint a-z", "UnsupportedLine(DefInt)"},
      {"GoSub Work", "UnsupportedLine(GoSub)"},
      {"As x", "error: keyword `As` cannot start a statement | rest at As"},
      {"NEW x", "error: keyword `NEW` cannot start a statement | rest at NEW"},
      {"#If a: b", "UnsupportedLine(#If)"},
      {"Set x = Nothing", "Set(x, Nothing)"},
      {"Let x = 1", "Let(x, 1)"},
      {"Set x", "error: expected `=`, found end of line"},
      {"Set 1 = 2", "error: expected a name, found `1` | rest at 1"},
      {"Call Foo(1, 2)", "Call((call Foo 1 2))"},
      {"Call Foo", "Call(Foo)"},
      {"GoTo 0100", "GoTo(100)"},
      {"GoTo Done", "GoTo(Done)"},
      {"GoTo 1.5", "error: expected an identifier, found `1.5` | rest at 1.5"},
      {"Exit Sub", "Exit(Sub)"},
      {"exit do", "Exit(Do)"},
      {"Exit While",
       "error: expected Sub/Function/Property/For/Do after `Exit`, found `While` | rest at While"},
      {"Exit", "error: expected Sub/Function/Property/For/Do after `Exit`, found end of line"},
      {"Option Base 1", "Option(Base 1)"},
      {"Option Compare Text", "Option(Compare Text)"},
      {"Option Private Module", "Option(Private Module)"},
      {"Option \"x\"", "error: unexpected `\"x\"` in Option statement | rest at \"x\""},
      {"Option", "error: expected a setting after `Option`"},
      {"Resume", "Resume"},
      {"Resume Next", "Resume(Next)"},
      {"Resume 020", "Resume(20)"},
      {"Resume Again", "Resume(Again)"},
      {"Resume &H10", "UnsupportedLine(Resume line-number)"},
      {"Resume 1", "Resume(1)"},
      {"Attribute VB_Name = \"Module1\"", "Attribute(VB_Name, \"Module1\")"},
      {"Attribute Value.VB_UserMemId = 0", "Attribute(Value.VB_UserMemId, 0)"},
      {"Attribute VB_Exposed", "Attribute(VB_Exposed)"},
      {"Erase a, b", "Erase(a, b)"},
      {"Erase a(1)", "UnsupportedLine(Erase of an indexed element)"},
      {"Erase m.a, b", "UnsupportedLine(Erase of a member path)"},
      {"Erase 1", "error: expected an identifier, found `1` | rest at 1"},
  };
  // An unsupported statement is swallowed up to the next colon, so the following statement can
  // still be parsed; "#If a: b" takes the whole line. A failed one usually leaves the cursor on
  // the token that did not fit. "Option" with nothing after it has no such token and stops at the
  // end.
  CHECK_CASES(cases);
}

// These parsers see one line and keep no memory of open blocks, so a lone "Next", "Wend" or "Case
// Else" is accepted here. Whether it matches anything is decided when the module's blocks are
// built, which is where "Next without a matching For" comes from.
TEST(StatementDispatcher, BlockLines) {
  // A Case item has three forms, and "1, 3 To 5, Is >= 10" uses them all: a value, a range, and a
  // comparison with the tested value. After Is a comparison operator must follow, so "Is + 1"
  // stops at the plus sign.
  const StatementCase cases[] = {
      {"Type Point Extra", "TypeStart(Point)"},
      {"Enum Colors", "EnumStart(Colors)"},
      {"Enum", "error: expected an identifier, found end of line"},
      {"ElseIf a > 1 Then", "ElseIfLine((> a 1))"},
      {"ElseIf a", "error: expected `Then`, found end of line"},
      {"ElseIf a Then b", "ElseIfLine(a) | rest at b"},
      {"Select Case x + 1", "SelectCaseLine((+ x 1))"},
      {"Select x", "error: expected `Case`, found `x` | rest at x"},
      {"Case 1, 3 To 5, Is >= 10", "CaseLine(1, 3 To 5, Is >= 10)"},
      {"Case Is = \"a\"", "CaseLine(Is = \"a\")"},
      {"Case Else", "CaseElseLine"},
      {"Case Is + 1", "error: expected a comparison after `Is`, found `+` | rest at +"},
      {"Case Is", "error: expected a comparison after `Is`, found end of line"},
      {"Case Is x", "error: expected a comparison after `Is`, found `x` | rest at x"},
      {"Next", "NextLine()"},
      {"Next i, j", "NextLine(i, j)"},
      {"Next i j", "NextLine(i) | rest at j"},
      {"Do Until x > 3", "DoLine(Until (> x 3))"},
      {"Do While a", "DoLine(While a)"},
      {"Do", "DoLine()"},
      {"Loop", "LoopLine()"},
      {"Loop While Not eof", "LoopLine(While (Not eof))"},
      {"While a < 2", "WhileLine((< a 2))"},
      {"Wend", "WendLine"},
      {"With ActivePresentation.Slides(1)", "WithLine((call (. ActivePresentation Slides) 1))"},
      {"With .Font", "WithLine((. Font))"},
  };
  // "ElseIf a Then b" stops at b and "Next i j" at j: the line record is already complete, and
  // judging the leftover token is up to the caller.
  CHECK_CASES(cases);
}

// What follows Then decides the form. With nothing after it the line opens a block and gives
// IfLine; a bare colon is enough to make it a one-line If with an empty branch. Later colons stay
// inside that branch, so in "If a Then x = 1: y = 2" both assignments depend on a. An Else belongs
// to the innermost If, as "If a Then If b Then c Else d" shows.
TEST(StatementDispatcher, IfStatements) {
  // An Else with nothing after it is recorded as an empty branch, which differs from having no
  // Else at all: compare "If c Then x Else" with "If a Then Exit Sub".
  const StatementCase cases[] = {
      {"If x Then", "IfLine(x)"},
      {"If x Then:", "If1(x: {})"},
      {"If a Then b = 1 Else c = 2", "If1(a: {Assign(b, 1)} | Else: {Assign(c, 2)})"},
      {"If c Then Else x", "If1(c: {} | Else: {CallStmt(x)})"},
      {"If c Then x Else", "If1(c: {CallStmt(x)} | Else: {})"},
      {"If a Then x = 1: y = 2", "If1(a: {Assign(x, 1); Assign(y, 2)})"},
      {"If a Then If b Then c Else d", "If1(a: {If1(b: {CallStmt(c)} | Else: {CallStmt(d)})})"},
      {"If x Then Debug.Print 1 Else Debug.Print 2",
       "If1(x: {CallStmt((. Debug Print): 1)} | Else: {CallStmt((. Debug Print): 2)})"},
      {"If a Then Exit Sub", "If1(a: {Exit(Sub)})"},
      {"If a Then 10", "error: expected a name, found `10` | rest at 10"},
      {"If a Then Else Else", "error: duplicate `Else` in single-line If"},
      {"If a Then For i = 1 To 2", "error: block statement is not allowed inside a single-line If"},
      {"If a Then Declare Sub f Lib \"k\"",
       "error: block statement is not allowed inside a single-line If"},
      {"If a Then GoSub Work", "UnsupportedLine(GoSub)"},
      {"If a Then GoSub Work: y = 1", "UnsupportedLine(GoSub) | rest at :"},
      {"If a Then x = 1 y", "error: unexpected `y` after statement | rest at y"},
      {"If a", "error: expected `Then`, found end of line"},
      {"If Then", "error: keyword `Then` cannot start an expression | rest at Then"},
  };
  // One unsupported statement in a branch makes the whole If unsupported, because running the If
  // without it would change its meaning. Block openers are refused inside a one-line If, as their
  // bodies would need further lines, and Declare gets the same message.
  CHECK_CASES(cases);
}

// A WithEvents anywhere in the list wraps the whole declaration in a Keyword record, even when it
// stands on the second variable. The wrapped record is complete, so the caller can report the
// keyword and still keep the declaration.
TEST(StatementParsers, DeclarationsAndProcedureHeaders) {
  // Empty parentheses print on the side where they were written: "c()" after the name, "As
  // Integer()" after the type. A fixed length is read after String alone, as a number or a name;
  // "As Long * 2" is a finished declaration with the cursor left on the star.
  const StatementCase cases[] = {
      {"Dim a, b(1 To 3, 5) As Long, c()", "Dim[Dim](a, b(1 To 3, 5) As Long, c())"},
      {"Dim a(), b(1 To 3) As String * 10", "Dim[Dim](a(), b(1 To 3) As String * 10)"},
      {"Dim d As New Collection, e As Integer()", "Dim[Dim](d As New Collection, e As Integer())"},
      {"Dim WithEvents app As Application",
       "Keyword(WithEvents: Dim[Dim](WithEvents app As Application))"},
      {"Dim x, WithEvents y As C", "Keyword(WithEvents: Dim[Dim](x, WithEvents y As C))"},
      {"Dim 1", "error: expected an identifier, found `1` | rest at 1"},
      {"Dim x As Integer(3)", "error: expected `)` after an array type | rest at 3"},
      {"Dim x As Long * 2", "Dim[Dim](x As Long) | rest at *"},
      {"Dim s As string * MAX", "Dim[Dim](s As string * MAX)"},
      {"Const A = 1, B As String = \"x\"", "Const[-](A = 1, B As String = \"x\")"},
      {"Const A 1", "error: expected `=`, found `1` | rest at 1"},
      {"Sub S()", "ProcedureLine(Sub[-] S())"},
      {"Sub S", "ProcedureLine(Sub[-] S())"},
      {"Function F(ByVal a As Long, Optional b = 2) As Integer",
       "ProcedureLine(Function[-] F(ByVal a As Long, Optional b = 2) As Integer)"},
      {"Property Get Value() As Variant", "ProcedureLine(Property Get[-] Value() As Variant)"},
      {"Property Let Value(v)", "ProcedureLine(Property Let[-] Value(v))"},
      {"Property Set Item(ByRef o As Object)",
       "ProcedureLine(Property Set[-] Item(ByRef o As Object))"},
      {"Property Value()",
       "error: expected Get/Let/Set after `Property`, found `Value` | rest at Value"},
      {"Sub S(x(1))", "error: expected `)`, found `1` | rest at 1"},
      {"Sub S(a, )", "error: expected an identifier, found `)` | rest at )"},
      {"Sub Main() As Long", "ProcedureLine(Sub[-] Main() As Long)"},
      {"Sub 1", "error: expected an identifier, found `1` | rest at 1"},
      {"RaiseEvent Changed(1, \"a\")", "Keyword(RaiseEvent: RaiseEvent(Changed: 1, \"a\"))"},
      {"RaiseEvent Changed()", "Keyword(RaiseEvent: RaiseEvent(Changed))"},
      {"RaiseEvent Changed 1", "Keyword(RaiseEvent: RaiseEvent(Changed)) | rest at 1"},
      {"Implements Lib.IFoo", "Keyword(Implements: Implements(Lib.IFoo))"},
      {"Implements", "error: expected a name, found end of line"},
  };
  // "Sub S" and "Sub S()" give the same record, so later code cannot tell them apart; likewise
  // "RaiseEvent Changed" and "RaiseEvent Changed()". Event arguments must stand in parentheses: in
  // "RaiseEvent Changed 1" the 1 is left over.
  CHECK_CASES(cases);
}

// A parameter's type clause and default are read up to the closing parenthesis, so a missing type
// or value is reported at that ")". When both passing modes are written, the later one is kept.
// After a parameter's name empty parentheses are accepted, as in items(), but not bounds.
TEST(StatementParsers, ParametersAndTypeClauses) {
  const StatementCase cases[] = {
      {"Sub S(Optional ByRef n As Integer = 5)",
       "ProcedureLine(Sub[-] S(Optional ByRef n As Integer = 5))"},
      {"Sub S(ParamArray items() As Variant)",
       "ProcedureLine(Sub[-] S(ParamArray items() As Variant))"},
      {"Sub S(ByVal ByRef x)", "ProcedureLine(Sub[-] S(ByRef x))"},
      {"Sub S(ByVal o As New Scripting.Dictionary)",
       "ProcedureLine(Sub[-] S(ByVal o As New Scripting.Dictionary))"},
      {"Sub S(x As)", "error: expected a name, found `)` | rest at )"},
      {"Sub S(x = )", "error: unexpected `)` in expression | rest at )"},
  };
  CHECK_CASES(cases);
}

// The statement begins with a name or with a leading "." or "!", and the token after that target
// chooses the record: "=" makes an assignment, anything else begins call arguments. Skipped
// arguments keep their place, so in "Foo , 2" an empty slot stands first and 2 remains the second
// argument.
TEST(StatementParsers, NameStatements) {
  const StatementCase cases[] = {
      {"Foo 1, 2", "CallStmt(Foo: 1, 2)"},
      {"Foo , 2", "CallStmt(Foo: _, 2)"},
      {"Foo.Bar = 3", "Assign((. Foo Bar), 3)"},
      {"x(1) = 2", "Assign((call x 1), 2)"},
      {".Value = 1", "Assign((. Value), 1)"},
      {"!Field = 1", "Assign((! Field), 1)"},
      {"Me.Hide", "CallStmt((. Me Hide))"},
      {"MsgBox(\"x\")", "CallStmt((call MsgBox \"x\"))"},
      {"MsgBox \"x\", vbOKOnly, Title:=\"t\"", "CallStmt(MsgBox: \"x\", vbOKOnly, Title:=\"t\")"},
      {"a.b(1).c", "CallStmt((. (call (. a b) 1) c))"},
      {"(x) = 1", "error: expected a name, found `(` | rest at ("},
      {"\"s\" = 1", "error: expected a name, found `\"s\"` | rest at \"s\""},
      {"Debug.Print \"a\"; b, c", "CallStmt((. Debug Print): \"a\", b, c)"},
      {"debug . print", "CallStmt((. Debug Print))"},
      {"Debug.Print", "CallStmt((. Debug Print))"},
      {"Debug.Print a;", "CallStmt((. Debug Print): a)"},
      {"Debug.Assert x", "CallStmt((. Debug Assert): x)"},
  };
  // Debug.Print is recognised in any case and with blanks around the dot, and takes the usual
  // spelling. Its items lose their separators: "a; b, c" becomes a plain list, and a trailing
  // semicolon leaves no trace. Print to a file number keeps both.
  CHECK_CASES(cases);
}

// Blanks before a "." or a "(" after the name of a call statement begin its
// arguments, as in VBA: «MsgBox .Text» inside With passes .Text, and
// «MsgBox (a) & b» passes the whole expression. A callee that goes on, an
// index assigned to, a line continuation and «Foo (x)» alone keep the callee.
TEST(StatementParsers, CallStatementArgumentsAfterBlanks) {
  // After a blank and "(", the text behind the closing parenthesis decides. "Foo (1) + 2" and "Foo
  // (1), 2" turn the parentheses into part of the first argument, shown as (paren 1). "a (1) = 2"
  // and "Shapes (1).Delete" keep them as an index, and so does "Foo (x)" before a colon or the end
  // of the line.
  const StatementCase cases[] = {
      {"MsgBox .Text", "CallStmt(MsgBox: (. Text))"},
      {"MsgBox .Left & \" \" & .Top", "CallStmt(MsgBox: (& (& (. Left) \" \") (. Top)))"},
      {"Foo .Shapes(1), 2", "CallStmt(Foo: (call (. Shapes) 1), 2)"},
      {"x.Add .Name", "CallStmt((. x Add): (. Name))"},
      {".Add .Name", "CallStmt((. Add): (. Name))"},
      {"Me.Show .Tag", "CallStmt((. Me Show): (. Tag))"},
      {"MsgBox (a Is b) & \" x\"", "CallStmt(MsgBox: (& (paren (Is a b)) \" x\"))"},
      {"Foo (1), 2", "CallStmt(Foo: (paren 1), 2)"},
      {"Foo (1) + 2", "CallStmt(Foo: (+ (paren 1) 2))"},
      {"Foo (x)", "CallStmt((call Foo x))"},
      {"Foo (x): y = 1", "CallStmt((call Foo x)) | rest at :"},
      {"a (1) = 2", "Assign((call a 1), 2)"},
      {"Shapes (1).Delete", "CallStmt((. (call Shapes 1) Delete))"},
      {"a.b(1).c 5", "CallStmt((. (call (. a b) 1) c): 5)"},
      {"a.b _\n  .c 5", "CallStmt((. (. a b) c): 5)"},
      {"MsgBox(\"a\") & \"b\"", "error: unexpected `&` in expression | rest at &"},
      {"Foo (1", "error: expected `)`, found end of line"},
  };
  // Without the blank there is no such choice: in MsgBox("a") & "b" the call is complete at the
  // parenthesis, and the "&" is an error. A dot on a continued line goes on with the callee
  // although blanks precede it.
  CHECK_CASES(cases);
}

// "End" alone, or before a colon, is a statement of its own; a word after it makes it a closer.
// "End Enum" is an error here although modules with Enum blocks parse without problems, so that
// closer is dealt with before a line reaches this parser.
TEST(StatementParsers, OnErrorEndAndFor) {
  // A target that is neither a whole number nor a name is treated differently by the two jumps:
  // "On Error GoTo 1.5" is unsupported, while a plain "GoTo 1.5" is an error. Other On forms are
  // unsupported as a whole.
  const StatementCase cases[] = {
      {"On Error Resume Next", "OnError(Resume Next)"},
      {"On Error GoTo 0", "OnError(GoTo 0)"},
      {"On Error GoTo 000", "OnError(GoTo 0)"},
      {"On Error GoTo 100", "OnError(GoTo 100)"},
      {"On Error GoTo Handler", "OnError(GoTo Handler)"},
      {"On Error GoTo 1.5", "UnsupportedLine(On Error GoTo line-number)"},
      {"On Error", "UnsupportedLine(On Error)"},
      {"On Error Resume", "error: expected `Next` after `On Error Resume`, found end of line"},
      {"On Error GoTo", "error: expected an identifier, found end of line"},
      {"On x GoTo a, b", "UnsupportedLine(On)"},
      {"On Local Error Resume Next", "UnsupportedLine(On)"},
      {"End", "End"},
      {"End: x = 1", "End | rest at :"},
      {"end sub", "EndProcedureLine(Sub)"},
      {"End Function", "EndProcedureLine(Function)"},
      {"END PROPERTY", "EndProcedureLine(Property)"},
      {"End If", "EndIfLine"},
      {"End Select", "EndSelectLine"},
      {"End With", "EndWithLine"},
      {"End Foo", "error: unexpected `Foo` after `End` | rest at Foo"},
      {"End Enum", "error: unexpected `Enum` after `End` | rest at Enum"},
      {"For i = 1 To 10 Step -1", "ForLine(i, 1, 10, (- 1))"},
      {"For i = 1 To n", "ForLine(i, 1, n)"},
      {"For Each c In Sheet.Cells", "ForEachLine(c, (. Sheet Cells))"},
      {"For x(1) = 1 To 2", "ForLine((call x 1), 1, 2)"},
      {"For i 1 To 2", "error: expected `=`, found `1` | rest at 1"},
      {"For i = 1", "error: expected `To`, found end of line"},
      {"For Each c Of x", "error: expected `In`, found `Of` | rest at Of"},
  };
  // The Step value is an ordinary expression, so -1 arrives as the operator applied to 1, not as a
  // negative literal. Without Step the record has three parts and leaves the default to its
  // reader.
  CHECK_CASES(cases);
}

// Scope words are read first and handed to the statement that follows. Static alone may begin a
// variable or a procedure, but a scope word followed by Static must lead to a procedure, so
// "Private Static x" is refused. Global is recorded as Public, yet the error text still says
// global.
TEST(StatementParsers, ScopeWordsDeclareEventReDim) {
  // Enum and Type starts carry no scope in their record, so "Private Type Point" and "Type Point"
  // look the same from here on.
  const StatementCase cases[] = {
      {"Public Static Sub Tick()", "ProcedureLine(Sub[Public static] Tick())"},
      {"Static Function F()", "ProcedureLine(Function[Static static] F())"},
      {"Private Function F()", "ProcedureLine(Function[Private] F())"},
      {"Friend Property Get P()", "ProcedureLine(Property Get[Friend] P())"},
      {"Private Static x As Long",
       "error: expected Sub/Function/Property after `private Static` | rest at x"},
      {"GLOBAL STATIC x",
       "error: expected Sub/Function/Property after `global Static` | rest at x"},
      {"Global Const Max = 10", "Const[Public](Max = 10)"},
      {"Private Const A = 1, B As String = \"x\"", "Const[Private](A = 1, B As String = \"x\")"},
      {"Public Enum Colors", "EnumStart(Colors)"},
      {"Private Type Point", "TypeStart(Point)"},
      {"Private DefInt A-Z", "UnsupportedLine(DefInt)"},
      {"Public WithEvents App As Application",
       "Keyword(WithEvents: Dim[Public](WithEvents App As Application))"},
      {"Private x As Long", "Dim[Private](x As Long)"},
      {"Static n As Long", "Dim[Static static](n As Long)"},
      {"Public", "error: expected an identifier, found end of line"},
      {"Declare PtrSafe Function GetTicks Lib \"kernel32\" () As Long",
       "Keyword(Declare: Declare[- PtrSafe Function](GetTicks, \"kernel32\", () As Long))"},
      {"Private Declare Sub Sleep Lib \"kernel32\" Alias \"Sl\"\"p\" (ByVal ms As Long)",
       "Keyword(Declare: Declare[Private Sub](Sleep, \"kernel32\", alias \"Sl\"p\", (ByVal ms "
       "As Long)))"},
      {"Declare Property Foo",
       "error: expected `Sub` or `Function` after `Declare`, found `Property` | rest at Property"},
      {"Declare Sub Foo", "error: expected `Lib`, found end of line"},
      {"Declare Sub Foo Lib k32",
       "error: expected a string after `Lib`, found `k32` | rest at k32"},
      {"Declare Sub Foo Lib \"k\" Alias",
       "error: expected a string after `Alias`, found end of line"},
      {"Event Changed(ByVal Value As Long)",
       "Keyword(Event: Event[-](Changed(ByVal Value As Long)))"},
      {"Public Event Done", "Keyword(Event: Event[Public](Done()))"},
      {"Event Done()", "Keyword(Event: Event[-](Done()))"},
      {"ReDim a(10)", "ReDim(a(10))"},
      {"ReDim Preserve m.data(1 To n) As Double", "ReDim[Preserve](m.data(1 To n) As Double)"},
      {"ReDim a(2), b(3, 4)", "ReDim(a(2), b(3, 4))"},
      {"ReDim a", "UnsupportedLine(ReDim without a bound list)"},
      {"ReDim a()", "UnsupportedLine(ReDim with an empty bound list)"},
      {"ReDim a(1), b", "UnsupportedLine(ReDim without a bound list)"},
      {"ReDim a.1", "UnsupportedLine(ReDim without a bound list)"},
  };
  // ReDim needs bounds on each item, and one without them makes the whole statement unsupported:
  // "ReDim a(1), b" does not keep a. A member path such as m.data is accepted. In Declare, Lib and
  // Alias take string literals, where a doubled quote stands for one: "Sl""p" is read as Sl"p.
  CHECK_CASES(cases);
}

// Name, Error, Width and Line are ordinary names as well, so the rest of the statement decides.
// "Name a As b" is the file statement, "Name = 3" an assignment and "Name x" a call; "Error 13" is
// unsupported, while "Error(1)" is a call. Testing the first word alone would break macros that
// use these words as variables.
TEST(StatementParsers, FileAndLegacyStatements) {
  // Of the Open modes shown, Output and Append give a record, and the "#" before the file number
  // is optional. Input, Binary access and a Len clause are recognised but unsupported.
  const StatementCase cases[] = {
      {"Open p For Output As #1", "Open(p, 1, Output)"},
      {"Open p For Output As 1", "Open(p, 1, Output)"},
      {"open p for APPEND as #f", "Open(p, f, Append)"},
      {"Open p For Input As #1", "UnsupportedLine(Open)"},
      {"Open p For Binary Access Read As #1", "UnsupportedLine(Open)"},
      {"Open p For Append As #1 Len = 128", "UnsupportedLine(Open)"},
      {"Open p For Output", "UnsupportedLine(Open)"},
      {"Open p For Random", "error: expected `As` in an Open statement"},
      {"Open p Output As #1", "error: expected `For`, found `Output` | rest at Output"},
      {"Close", "Close()"},
      {"Close #1, #2", "Close(1, 2)"},
      {"Close 1, 2", "Close(1, 2)"},
      {"Close #1,", "Close(1)"},
      {"Print #1, a; b, c", "PrintFile(1: a; b, c)"},
      {"Print #1, a;", "PrintFile(1: a;)"},
      {"Print #1,", "PrintFile(1:)"},
      {"Print #1", "error: expected `,`, found end of line"},
      {"Print a", "UnsupportedLine(Print)"},
      {"Line Input #1, s", "UnsupportedLine(Line Input)"},
      {"Width #1, 80", "UnsupportedLine(Width)"},
      {"Name a As b", "UnsupportedLine(Name)"},
      {"Error 13", "UnsupportedLine(Error)"},
      {"Name = 3", "Assign(Name, 3)"},
      {"Error = 3", "Assign(Error, 3)"},
      {"Width = 3", "Assign(Width, 3)"},
      {"Error", "CallStmt(Error)"},
      {"Error(1)", "CallStmt((call Error 1))"},
      {"Name.Caption = x", "Assign((. Name Caption), x)"},
      {"Name x", "CallStmt(Name: x)"},
      {"Line 1", "CallStmt(Line: 1)"},
      {"Input #1, a", "UnsupportedLine(Input)"},
      {"Write #1, a", "UnsupportedLine(Write)"},
      {"Get #1, , v", "UnsupportedLine(Get)"},
      {"Put #1, , v", "UnsupportedLine(Put)"},
      {"Seek #1, 10", "UnsupportedLine(Seek)"},
      {"Lock #1", "UnsupportedLine(Lock)"},
      {"unlock #1", "UnsupportedLine(Unlock)"},
  };
  // Print to a file keeps its separators, since a comma and a semicolon space the output
  // differently and a trailing semicolon holds back the line break. "Print #1," is valid with no
  // items, but the comma itself is required.
  CHECK_CASES(cases);
}

TEST(StatementParsers, Helpers) {
  // Labels and jump targets have to meet on the same text, so leading zeros are removed from both.
  EXPECT_EQ(normalize_line_number("0010"), "10");
  // Stripping must stop at the last digit, or the line number 0 would become an empty text.
  EXPECT_EQ(normalize_line_number("000"), "0");
  EXPECT_EQ(canonical_keyword_spelling("GOSUB"), "GoSub");
  EXPECT_EQ(canonical_keyword_spelling("gosub"), "GoSub");
  // An unknown word comes back as it was given, so the function can be called on any word without
  // a check first.
  EXPECT_EQ(canonical_keyword_spelling("Frobnicate"), "Frobnicate");
  // A statement is a single-line If's last one only when nothing but ":" or Else follows.
  EXPECT_EQ(parsed_statement("x = 1", false), "Assign(x, 1)");
  // Away from the line start a number is no label, which is why "If a Then 10" ends in this same
  // error.
  EXPECT_EQ(parsed_statement("10", false), "error: expected a name, found `10` | rest at 10");
  // The same rule for names: with the default flag "a: b" would give Label(a), as "Start: x = 1"
  // does.
  EXPECT_EQ(parsed_statement("a: b", false), "CallStmt(a) | rest at :");
  // With no tokens at all the parser must answer with an error instead of reading a current token
  // that does not exist.
  EXPECT_EQ(parsed_statement(""), "error: expected a statement");
}

// Each If is part of the branch of the one before it, so the 5000 levels are true nesting on a
// single line. The limit and its message are the same as for blocks spread over many lines.
TEST(StatementParsers, SingleLineIfNestingIsCapped) {
  std::string source;
  for (int i = 0; i < 5000; ++i) source += "If a Then ";
  source += "x";
  // The first 46 characters are the message and the " | " after it. They show that the parser gave
  // up before the end of the line, while the token it stopped at is left out of the comparison.
  EXPECT_EQ(parsed_statement(source).substr(0, 46), "error: block nested deeper than 1000 levels | ");
}

}  // namespace
}  // namespace slides::vba
