// The syntax tree of one VBA module: the front end's output and the lowering's input.
//
// Every node is a plain value with single ownership: a node owns its texts, its
// sub-expressions (each a separately allocated Expression behind an ExprPtr) and
// its statement lists. Nothing refers back to tokens or to the source text, and
// the tree holds no positions: those live in the ParsedModule's per-line lists.
//
// Conventions of the fields:
// - an ExprPtr field is never null unless its comment says it may be absent;
// - the order of every std::variant's alternatives is the stored tag of the variant;
// - texts are as written in the source unless a comment says otherwise.
//
// Expressions and statements are torn down without recursion, so a tree of any
// depth can be dropped; the parser caps nesting at kMaxNesting levels anyway.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "vba/frontend/diagnostics.h"
#include "vba/frontend/operators.h"
#include "vba/frontend/tokens.h"

namespace slides::vba {

// The deepest nesting of expressions (the height of an expression tree) and of
// blocks that the parser accepts; deeper lines are syntax errors.
inline constexpr uint32_t kMaxNesting = 1000;

struct Expression;
struct Statement;
using ExprPtr = std::unique_ptr<Expression>;

// node.as<T>(): the alternative T of a node's variant, or null.
template <class Derived>
struct VariantAccess {
  template <class T>
  T* as() {
    return std::get_if<T>(&static_cast<Derived*>(this)->node);
  }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&static_cast<const Derived*>(this)->node);
  }
};

// How an argument or a parameter is passed: the word written, or neither.
enum class ArgPassing : uint8_t { ByVal = 0, ByRef = 1, Default = 2 };

struct Argument {
  std::optional<std::string> name;  // the name before ":="
  ExprPtr value;                    // absent (null) for an omitted argument
  ArgPassing passing = ArgPassing::Default;
};

struct Expression : VariantAccess<Expression> {
  struct Number {
    std::string text;  // the literal as written: "&HFF&", "1.5E+3#", "12"
  };
  struct StringLit {
    std::string text;  // outer quotes and doubled inner quotes included
  };
  struct DateLit {
    std::string text;  // both '#' included
  };
  struct Boolean {
    bool value = false;
  };
  struct Nothing {};
  struct Null {};
  struct Empty {};
  struct Me {};
  struct Name {
    std::string text;  // type suffix and brackets included; also Date, Input, String
  };
  struct New {
    std::string class_name;  // dotted: "Scripting.Dictionary"
  };
  struct Unary {
    UnaryOp op = UnaryOp::Not;
    ExprPtr operand;
  };
  struct Binary {
    BinaryOp op = BinaryOp::Imp;
    ExprPtr left;
    ExprPtr right;
  };
  struct TypeOfIs {
    ExprPtr object;
    std::string type_name;  // dotted
  };
  struct Member {
    ExprPtr object;  // absent for a leading "." inside a With block
    std::string name;
  };
  struct Bang {
    ExprPtr object;  // absent for a leading "!"
    std::string name;
  };
  // Calls and array indexing are the same node.
  struct Call {
    ExprPtr callee;
    std::vector<Argument> args;
  };
  struct Paren {
    ExprPtr inner;
  };

  using Node = std::variant<Number, StringLit, DateLit, Boolean, Nothing, Null, Empty, Me, Name,
                            New, Unary, Binary, TypeOfIs, Member, Bang, Call, Paren>;
  Node node;

  template <class T>
  requires(!std::is_same_v<std::decay_t<T>, Expression>) explicit Expression(T value)
      : node(std::move(value)) {}
  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;
  ~Expression();
};

// A new expression node behind its owning pointer.
template <class T>
ExprPtr make_expression(T value) {
  return std::make_unique<Expression>(std::move(value));
}

// The visibility word of a declaration; Global gives Public.
enum class Scope : uint8_t {
  Public = 0,
  Private = 1,
  Friend = 2,
  Dim = 3,
  Static = 4,
  Unspecified = 5
};

// An "As" clause.
struct TypeClause {
  std::string type_name;  // dotted, as written
  ExprPtr fixed_length;   // the n of "String * n"; may be absent
  bool is_new = false;    // "As New T"
  bool is_array = false;  // "As T()"
};

// "a(5)" gives upper 5 and no lower; "a(1 To 5)" gives upper 5, lower 1.
struct DeclaredBound {
  ExprPtr upper;
  ExprPtr lower;  // present only when To is written
};

struct Declarator {
  std::string name;
  std::optional<std::vector<DeclaredBound>> bounds;  // absent for a scalar, empty for "a()"
  std::optional<TypeClause> type;
  bool with_events = false;
};

struct ReDimItem {
  std::string name;                // dotted when written "a.b"
  std::vector<DeclaredBound> bounds;  // never empty
  std::optional<TypeClause> type;
};

struct ConstDeclarator {
  std::string name;
  std::optional<TypeClause> type;
  ExprPtr value;
};

enum class PrintSeparator : uint8_t { Semicolon = 0, Comma = 1, NoSeparator = 2 };

struct PrintItem {
  ExprPtr value;
  PrintSeparator separator = PrintSeparator::NoSeparator;
};

struct Parameter {
  std::string name;
  std::optional<TypeClause> type;
  ExprPtr default_value;  // the value after "="; may be absent
  bool optional = false;
  bool param_array = false;
  bool is_array = false;  // "x()"
  ArgPassing passing = ArgPassing::Default;
};

enum class ProcedureKind : uint8_t {
  Sub = 0,
  Function = 1,
  PropertyGet = 2,
  PropertyLet = 3,
  PropertySet = 4,
};

struct ProcedureHeader {
  std::string name;
  std::vector<Parameter> params;
  std::optional<TypeClause> return_type;
  bool is_static = false;
  ProcedureKind kind = ProcedureKind::Sub;
  Scope scope = Scope::Unspecified;
};

// A member's array bounds in a Type block are integer constants.
struct FieldBound {
  std::optional<int64_t> lower;
  int64_t upper = 0;

  bool operator==(const FieldBound&) const = default;
};

struct TypeField {
  std::string name;
  std::optional<TypeClause> type;
  std::optional<std::vector<FieldBound>> bounds;  // absent unless literal bounds were written
};

struct EnumMember {
  std::string name;
  ExprPtr value;  // may be absent
};

struct IfArm {
  std::vector<Statement> body;
  ExprPtr condition;
};

struct CaseCondition {
  struct Value {
    ExprPtr value;
  };
  struct Range {  // "Case 1 To 5"
    ExprPtr low;
    ExprPtr high;
  };
  struct Is {  // "Case Is >= 3": op is Equal to GreaterEqual
    ExprPtr value;
    BinaryOp op = BinaryOp::Equal;
  };
  std::variant<Value, Range, Is> node;
};

struct CaseArm {
  std::vector<CaseCondition> conditions;  // empty for "Case Else"
  std::vector<Statement> body;
  bool is_else = false;
};

struct OnErrorTarget {
  struct GoToZero {};
  struct ResumeNext {};
  struct GoToLabel {
    std::string label;
  };
  std::variant<GoToZero, ResumeNext, GoToLabel> node;
};

struct ResumeTarget {
  struct Plain {};
  struct Next {};
  struct Label {
    std::string label;
  };
  std::variant<Plain, Next, Label> node;
};

enum class AssignKind : uint8_t { Set = 0, Let = 1, Implicit = 2 };
enum class ExitKind : uint8_t { Sub = 0, Function = 1, Property = 2, For = 3, Do = 4 };

// AtLoop: written after Loop, tested after each pass; AtDo: written after Do,
// tested before each pass; Absent: no condition.
enum class LoopConditionPlace : uint8_t { AtLoop = 0, AtDo = 1, Absent = 2 };

struct Statement : VariantAccess<Statement> {
  struct Attribute {   // "Attribute VB_Name = ..."
    std::string name;  // dotted
    ExprPtr value;     // may be absent
  };
  struct Option {      // "Option Explicit", "Option Compare Text"
    std::string text;  // the words after Option, joined by one blank
  };
  struct Dim {  // Dim, Private, Public, Friend, Global, Static variable lists
    std::vector<Declarator> declarators;
    bool is_static = false;
    Scope scope = Scope::Dim;
  };
  struct ReDim {
    std::vector<ReDimItem> items;
    bool preserve = false;
  };
  struct Erase {
    std::vector<std::string> names;
  };
  struct Open {  // "Open p For Output|Append As #n"
    ExprPtr path;
    ExprPtr file_number;
    bool append = false;
  };
  struct PrintFile {  // "Print #1, a; b"
    std::vector<PrintItem> items;
    ExprPtr file_number;
  };
  struct Close {
    std::vector<ExprPtr> file_numbers;  // may be empty
  };
  struct Const {
    std::vector<ConstDeclarator> declarators;
    Scope scope = Scope::Unspecified;
  };
  struct Assign {
    ExprPtr target;
    ExprPtr value;
    AssignKind kind = AssignKind::Implicit;
  };
  struct CallStmt {              // "MsgBox x, 1", "Call f(1)", "Debug.Print x"
    std::vector<Argument> args;  // the arguments written without parentheses
    ExprPtr callee;
    bool explicit_call = false;  // the word Call was written
  };
  struct If {
    std::vector<IfArm> arms;  // the If arm first, then each ElseIf
    std::optional<std::vector<Statement>> else_body;
    bool single_line = false;
  };
  struct SelectCase {
    std::vector<CaseArm> arms;
    ExprPtr subject;
  };
  struct For {
    std::vector<Statement> body;
    ExprPtr counter;
    ExprPtr start;
    ExprPtr end;
    ExprPtr step;  // may be absent
  };
  struct ForEach {
    std::vector<Statement> body;
    ExprPtr element;
    ExprPtr collection;
  };
  struct Do {
    std::vector<Statement> body;
    ExprPtr condition;   // absent when condition_place is Absent
    bool until = false;  // Until rather than While
    LoopConditionPlace condition_place = LoopConditionPlace::Absent;
  };
  struct While {
    std::vector<Statement> body;
    ExprPtr condition;
  };
  struct With {
    std::vector<Statement> body;
    ExprPtr object;
  };
  struct Exit {
    ExitKind what = ExitKind::Sub;
  };
  struct End {};
  struct OnError {
    OnErrorTarget target;
  };
  struct Resume {
    ResumeTarget target;
  };
  struct Label {
    std::string name;  // a label, or a line number without leading zeros
  };
  struct TypeDecl {
    std::string name;
    std::vector<TypeField> fields;
  };
  struct EnumDecl {
    std::string name;
    std::vector<EnumMember> members;
  };
  struct GoTo {
    std::string label;  // line numbers without leading zeros
  };
  struct Declare {
    std::string name;
    std::string lib;  // the string's contents: quotes removed, doubled quotes undoubled
    std::vector<Parameter> params;
    std::optional<std::string> alias;  // likewise the string's contents
    std::optional<TypeClause> return_type;
    bool ptr_safe = false;
    bool is_function = false;
    Scope scope = Scope::Unspecified;
  };
  struct Event {
    std::string name;
    std::vector<Parameter> params;
    Scope scope = Scope::Unspecified;
  };
  struct RaiseEvent {
    std::string name;
    std::vector<Argument> args;
  };
  struct Implements {
    std::string interface_name;  // dotted
  };
  struct Procedure {
    ProcedureHeader header;
    std::vector<Statement> body;
  };
  // A refused statement: a keyword's canonical spelling ("GoSub", "Line Input")
  // or a kebab-case reason ("conditional-compilation-alternative-branch").
  struct Unsupported {
    std::string feature;
  };
  // A line that failed to parse, with its diagnostic text.
  struct SyntaxError {
    std::string message;
  };

  using Node = std::variant<Attribute, Option, Dim, ReDim, Erase, Open, PrintFile, Close, Const,
                            Assign, CallStmt, If, SelectCase, For, ForEach, Do, While, With, Exit,
                            End, OnError, Resume, Label, TypeDecl, EnumDecl, GoTo, Declare, Event,
                            RaiseEvent, Implements, Procedure, Unsupported, SyntaxError>;
  Node node;

  template <class T>
  requires(!std::is_same_v<std::decay_t<T>, Statement>) explicit Statement(T value)
      : node(std::move(value)) {}
  Statement(Statement&&) noexcept;
  Statement& operator=(Statement&&) noexcept;
  ~Statement();
};

enum class LoopConditionKind : uint8_t { While = 0, Until = 1, NoCondition = 2 };

struct LoopCondition {
  LoopConditionKind kind = LoopConditionKind::NoCondition;
  ExprPtr condition;  // absent with NoCondition
};

// What a statement parser gives for one statement: complete statements come as
// Simple; the lines that open, continue or close a block come as their own
// alternatives, which the block builder nests into compound statements.
struct LineStatement : VariantAccess<LineStatement> {
  struct Simple {
    Statement statement;
  };
  // A statement kept in the tree but reported as unsupported; keyword is
  // "Declare", "Event", "RaiseEvent", "Implements" or "WithEvents".
  struct KeywordStatement {
    std::string keyword;
    Statement statement;
  };
  struct UnsupportedLine {  // recognised but not modelled; text names it
    std::string text;
  };
  struct IfLine {
    ExprPtr condition;
  };
  struct ElseIfLine {
    ExprPtr condition;
  };
  struct ElseLine {};
  struct EndIfLine {};
  struct SelectCaseLine {
    ExprPtr subject;
  };
  struct CaseLine {
    std::vector<CaseCondition> conditions;
  };
  struct CaseElseLine {};
  struct EndSelectLine {};
  struct ForLine {
    ExprPtr counter;
    ExprPtr start;
    ExprPtr end;
    ExprPtr step;  // may be absent
  };
  struct ForEachLine {
    ExprPtr element;
    ExprPtr collection;
  };
  struct NextLine {
    std::vector<std::string> names;
  };
  struct DoLine {
    LoopCondition condition;
  };
  struct LoopLine {
    LoopCondition condition;
  };
  struct WhileLine {
    ExprPtr condition;
  };
  struct WendLine {};
  struct WithLine {
    ExprPtr object;
  };
  struct EndWithLine {};
  struct ProcedureLine {
    ProcedureHeader header;
  };
  struct EndProcedureLine {
    std::string keyword;  // "Sub", "Function" or "Property"
  };
  struct TypeStart {
    std::string name;
  };
  struct EnumStart {
    std::string name;
  };

  using Node =
      std::variant<Simple, KeywordStatement, UnsupportedLine, IfLine, ElseIfLine, ElseLine,
                   EndIfLine, SelectCaseLine, CaseLine, CaseElseLine, EndSelectLine, ForLine,
                   ForEachLine, NextLine, DoLine, LoopLine, WhileLine, WendLine, WithLine,
                   EndWithLine, ProcedureLine, EndProcedureLine, TypeStart, EnumStart>;
  Node node;

  template <class T>
  requires(!std::is_same_v<std::decay_t<T>, LineStatement>) explicit LineStatement(T value)
      : node(std::move(value)) {}
};

// One name token of a parsed line, or a dotted chain of names ending at it.
struct NameReference {
  std::string text;           // the name as written, or the chain joined with "."
  uint64_t line_index = 0;    // logical-line index
  uint64_t offset = 0;        // byte offset of the chain's last name
  uint32_t line = 1;          // physical line of that name
  uint32_t column = 1;        // column of that name, in characters
  uint32_t width = 0;         // that name's length in characters
  uint64_t start_offset = 0;  // byte offset where the chain begins
  uint32_t start_line = 1;    // equal to line
  uint32_t start_column = 1;  // column where the chain begins
  uint32_t start_width = 0;   // characters from the chain's start to the end of its last name
  bool after_new = false;     // the chain's first name directly follows the keyword New
  bool leading_dot = false;   // the name follows a "." that joins it to nothing (".b")

  bool operator==(const NameReference&) const = default;
};

struct ProcedureSpan {
  std::string name;
  uint64_t first_line_index = 0;  // the header line
  uint64_t last_line_index = 0;   // the closing line, never below first_line_index

  bool operator==(const ProcedureSpan&) const = default;
};

// The front end's result for one module text.
struct ParsedModule {
  std::vector<Statement> items;                     // module-level statements in source order
  std::vector<Diagnostic> diagnostics;              // exactly one per logical line
  std::vector<NameReference> references;            // in the order met, line by line
  std::vector<ProcedureSpan> procedures;            // in the order the procedures were closed
  std::vector<std::optional<LineSpan>> line_spans;  // one per logical line
};

}  // namespace slides::vba
