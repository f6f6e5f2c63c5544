// Every text the front end reports: parser messages, block-structure messages,
// the names of unsupported statements and the module checker's compile errors.
// "{}" placeholders are filled with `fill` (base/format.h) in order.
#pragma once

#include <string_view>

namespace slides::vba::messages {

// How a token is named in "found {}": the end of the line, an unrecognized
// character, or the token's text between backquotes.
inline constexpr std::string_view kEndOfLine = "end of line";
// This text brings its own backquotes, so its result belongs in a placeholder that has none around
// it, such as the one in kExpectedName. A placeholder already between backquotes takes the bare
// token text; filling it with this result would quote the token twice.
inline constexpr std::string_view kQuotedToken = "`{}`";

// The expression parser and the cursor.
inline constexpr std::string_view kExpectedExpression = "expected an expression, found end of line";
inline constexpr std::string_view kKeywordCannotStartExpression =
    "keyword `{}` cannot start an expression";
inline constexpr std::string_view kUnrecognizedCharacter = "unrecognized character `{}`";
inline constexpr std::string_view kUnexpectedInExpression = "unexpected {} in expression";
inline constexpr std::string_view kExpectedName = "expected a name, found {}";
inline constexpr std::string_view kExpectedIdentifier = "expected an identifier, found {}";
// Order matters: the first value is the bare spelling that was wanted, the second a full
// description of what stood there, for instance ) and then end of line. Swapping them would put
// end of line between backquotes.
inline constexpr std::string_view kExpectedToken = "expected `{}`, found {}";
// The number is part of the text and does not follow kMaxNesting, so a change to that cap has to
// be repeated here by hand; kBlockTooDeep carries the same figure.
inline constexpr std::string_view kExpressionTooDeep = "expression nested deeper than 1000 levels";

// The statement parsers.
inline constexpr std::string_view kExpectedStatement = "expected a statement";
inline constexpr std::string_view kKeywordCannotStartStatement =
    "keyword `{}` cannot start a statement";
inline constexpr std::string_view kExpectedExitKind =
    "expected Sub/Function/Property/For/Do after `Exit`, found {}";
inline constexpr std::string_view kExpectedIsComparison =
    "expected a comparison after `Is`, found {}";
// Differs from kExpectedIsComparison in its placeholder: here the backquotes are in the text and a
// bare token is filled in, while the other takes a description and so can also name the end of the
// line.
inline constexpr std::string_view kExpectedIsOperator =
    "expected a comparison after `Is`, found `{}`";
inline constexpr std::string_view kUnexpectedInOption = "unexpected `{}` in Option statement";
inline constexpr std::string_view kExpectedOptionSetting = "expected a setting after `Option`";
inline constexpr std::string_view kDuplicateElse = "duplicate `Else` in single-line If";
// The statement loop reports this when a statement was read in full but the cursor is not at the
// statement's end; it fills in the cursor's own description of the token.
inline constexpr std::string_view kUnexpectedAfterStatement = "unexpected {} after statement";
inline constexpr std::string_view kBlockInSingleLineIf =
    "block statement is not allowed inside a single-line If";
inline constexpr std::string_view kExpectedPropertyKind =
    "expected Get/Let/Set after `Property`, found {}";
inline constexpr std::string_view kExpectedResumeNext =
    "expected `Next` after `On Error Resume`, found {}";
inline constexpr std::string_view kUnexpectedAfterEnd = "unexpected {} after `End`";
inline constexpr std::string_view kExpectedArrayTypeClose = "expected `)` after an array type";
inline constexpr std::string_view kExpectedString = "expected a string after `{}`, found {}";
inline constexpr std::string_view kExpectedProcedureAfterStatic =
    "expected Sub/Function/Property after `{} Static`";
inline constexpr std::string_view kExpectedDeclareKind =
    "expected `Sub` or `Function` after `Declare`, found {}";
inline constexpr std::string_view kExpectedOpenAs = "expected `As` in an Open statement";

// The module parser and the block builder.
inline constexpr std::string_view kBranchNotTaken = "#If branch not taken with {}";
inline constexpr std::string_view kExpectedEnumMember = "expected an Enum member name";
inline constexpr std::string_view kExpectedFieldName = "expected a field name";
inline constexpr std::string_view kUnclosedBlock = "unclosed block — missing {}";
inline constexpr std::string_view kBlockTooDeep = "block nested deeper than 1000 levels";
inline constexpr std::string_view kEndIfWithoutIf = "End If without a matching If";
inline constexpr std::string_view kEndSelectWithoutSelect =
    "End Select without a matching Select Case";
inline constexpr std::string_view kNextWithoutFor = "Next without a matching For";
inline constexpr std::string_view kLoopWithoutDo = "Loop without a matching Do";
inline constexpr std::string_view kWendWithoutWhile = "Wend without a matching While";
inline constexpr std::string_view kEndWithWithoutWith = "End With without a matching With";
// Takes two values in order, even where both are the same word: End Sub without a matching Sub
// needs Sub twice.
inline constexpr std::string_view kEndProcedureWithoutProcedure = "End {} without a matching {}";
inline constexpr std::string_view kElseWithoutIf = "{} without a matching If";
inline constexpr std::string_view kElseAfterElse = "{} cannot follow Else in the same If block";
inline constexpr std::string_view kCaseWithoutSelect = "Case without a matching Select Case";
inline constexpr std::string_view kStatementBeforeCase =
    "statement before the first Case of a Select Case";
inline constexpr std::string_view kDoAndLoopConditions =
    "Do and Loop cannot both carry a condition";

// Names of statements that are recognised but not modelled (besides the
// unsupported keywords and the file keywords, named by their own spelling).
inline constexpr std::string_view kResumeLineNumber = "Resume line-number";
inline constexpr std::string_view kEraseIndexed = "Erase of an indexed element";
inline constexpr std::string_view kEraseMemberPath = "Erase of a member path";
inline constexpr std::string_view kOnStatement = "On";
inline constexpr std::string_view kOnError = "On Error";
inline constexpr std::string_view kOnErrorGoToLineNumber = "On Error GoTo line-number";
inline constexpr std::string_view kReDimWithoutBounds = "ReDim without a bound list";
inline constexpr std::string_view kReDimEmptyBounds = "ReDim with an empty bound list";
inline constexpr std::string_view kLineInput = "Line Input";
inline constexpr std::string_view kNameStatement = "Name";
inline constexpr std::string_view kErrorStatement = "Error";
inline constexpr std::string_view kWidthStatement = "Width";
inline constexpr std::string_view kAlternativeBranch = "conditional-compilation-alternative-branch";

// The module checker's compile errors and the source texts it quotes.
inline constexpr std::string_view kExpectedBase = "Expected: 0 or 1";
inline constexpr std::string_view kExpectedCompare = "Expected: Text or Binary";
// Raised when the control variable has a declared type other than Variant; one declared with no
// type name is passed over.
inline constexpr std::string_view kForEachOverArray =
    "For Each control variable on arrays must be Variant";
inline constexpr std::string_view kUnqualifiedReference = "Invalid or unqualified reference";
inline constexpr std::string_view kOptionSource = "Option {}";
// Rebuilt from the two names in the loop header, element first, so the quoted text has single
// spaces however the line was written.
inline constexpr std::string_view kForEachSource = "For Each {} In {}";
// Holds the one name after the dot: for .Font.Size outside With the quoted text is .Font, as the
// walk records the leftmost part.
inline constexpr std::string_view kLeadingDotSource = ".{}";

}  // namespace slides::vba::messages
