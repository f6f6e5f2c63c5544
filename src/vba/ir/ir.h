// The intermediate code of a VBA module: what the lowering builds from one
// module's syntax tree and what the interpreter runs.
//
// A module holds its tables (variables, arrays, constants, enums, user-defined
// types, Declare entries) and its procedures. A procedure is a list of basic
// blocks: each holds a straight list of instructions and ends in exactly one
// terminator. Values travel between instructions through numbered temporaries;
// variables, constants, procedures and members stay names, resolved when the
// program runs. Declared types are carried, never checked: conversions are the
// interpreter's.
//
// Every record owns its texts and lists; nothing is shared. Names keep the
// spelling of the source and are compared ASCII case-insensitively.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "vba/frontend/module_checker.h"
#include "vba/frontend/operators.h"
#include "vba/frontend/syntax_tree.h"

namespace slides::vba {

// ---------------------------------------------------------------------------
// Types and values

// A declared value type; `Unsupported` marks a type the code cannot express
// (or none, for the return type of a procedure that declares none).
enum class IrTypeKind : uint8_t {
  Variant,
  Named,  // a user-defined type, class, enum, library type or Currency, as written
  Object,
  Integer,
  Long,
  Single,
  Double,
  String,
  FixedString,  // String * length
  Boolean,
  Date,
  Unsupported,
};

struct IrType {
  IrTypeKind kind = IrTypeKind::Variant;
  std::string name;     // Named: the type name as written
  uint32_t length = 0;  // FixedString: the length, never 0

  static IrType of(IrTypeKind kind) { return IrType{kind, {}, 0}; }
  static IrType named(std::string name) { return IrType{IrTypeKind::Named, std::move(name), 0}; }
  static IrType fixed_string(uint32_t length) { return IrType{IrTypeKind::FixedString, {}, length}; }
  static IrType unsupported() { return of(IrTypeKind::Unsupported); }
  bool is_unsupported() const { return kind == IrTypeKind::Unsupported; }
  bool operator==(const IrType&) const = default;
};

enum class LiteralKind : uint8_t { Number, String, Date, Boolean, Nothing, Null, Empty, Missing };

// A literal value. Numbers and dates keep their source text (the interpreter
// parses them when it evaluates them); a string holds its text without the
// quotes, doubled quotes folded to one.
struct IrLiteral {
  LiteralKind kind = LiteralKind::Empty;
  std::string text;      // Number, String, Date
  bool boolean = false;  // Boolean

  static IrLiteral number(std::string text) { return {LiteralKind::Number, std::move(text), false}; }
  static IrLiteral string(std::string text) { return {LiteralKind::String, std::move(text), false}; }
  static IrLiteral date(std::string text) { return {LiteralKind::Date, std::move(text), false}; }
  static IrLiteral of_bool(bool value) { return {LiteralKind::Boolean, {}, value}; }
  static IrLiteral of(LiteralKind kind) { return {kind, {}, false}; }
  static IrLiteral missing() { return of(LiteralKind::Missing); }
  bool operator==(const IrLiteral&) const = default;
};

// The kinds of an operand: the eight literal kinds in their order, then a
// temporary and a name.
enum class OperandKind : uint8_t {
  Number,
  String,
  Date,
  Boolean,
  Nothing,
  Null,
  Empty,
  Missing,
  Temp,
  Name,
};

// What an instruction or a terminator reads: a literal, a temporary, or a name
// resolved at run time (a variable, constant, parameter, procedure or builtin).
struct IrOperand {
  OperandKind kind = OperandKind::Empty;
  std::string text;      // Number, String, Date: the literal's text; Name: the name
  bool boolean = false;  // Boolean
  uint32_t temp = 0;     // Temp

  static IrOperand literal(IrLiteral literal) {
    return {static_cast<OperandKind>(literal.kind), std::move(literal.text), literal.boolean, 0};
  }
  static IrOperand temporary(uint32_t temp) { return {OperandKind::Temp, {}, false, temp}; }
  static IrOperand name(std::string name) { return {OperandKind::Name, std::move(name), false, 0}; }
  static IrOperand number(std::string text) { return literal(IrLiteral::number(std::move(text))); }
  static IrOperand missing() { return literal(IrLiteral::missing()); }

  bool is_literal() const { return kind < OperandKind::Temp; }
  bool is_temp() const { return kind == OperandKind::Temp; }
  bool is_name() const { return kind == OperandKind::Name; }
  // The literal this operand holds; only for a literal operand.
  IrLiteral as_literal() const { return {static_cast<LiteralKind>(kind), text, boolean}; }
  bool operator==(const IrOperand&) const = default;
};

// A constant expression kept unevaluated: a literal (never Missing), a name
// (for a member of a plain name, the two names joined by a dot), or an operator
// applied to one or two trees. Parentheses leave no trace.
enum class ConstExprKind : uint8_t { Literal, Name, Unary, Binary };

struct ConstExpr {
  ConstExprKind kind = ConstExprKind::Literal;
  IrLiteral literal;               // Literal
  std::string name;                // Name
  UnaryOp unary_op = UnaryOp::Not;  // Unary
  BinaryOp binary_op = BinaryOp::Imp;  // Binary
  std::vector<ConstExpr> operands;  // Unary: the operand; Binary: left, right

  static ConstExpr of_literal(IrLiteral literal);
  static ConstExpr of_name(std::string name);
  static ConstExpr unary(UnaryOp op, ConstExpr operand);
  static ConstExpr binary(BinaryOp op, ConstExpr left, ConstExpr right);
  bool operator==(const ConstExpr&) const = default;
};

// ---------------------------------------------------------------------------
// Member paths and call parts

enum class PathSegmentKind : uint8_t {
  RootName,    // the leading name of a path ("Me" included)
  RootValue,   // a computed start: the current With object, or a temporary
  DotMember,   // .name
  BangMember,  // !name
  CallArgs,    // (a, b): positional arguments or indexes applied to what precedes
};

struct IrPathSegment {
  PathSegmentKind kind = PathSegmentKind::RootName;
  std::string name;             // RootName, DotMember, BangMember
  IrOperand value;              // RootValue
  std::vector<IrOperand> args;  // CallArgs

  static IrPathSegment root_name(std::string name) { return {PathSegmentKind::RootName, std::move(name), {}, {}}; }
  static IrPathSegment root_value(IrOperand value) { return {PathSegmentKind::RootValue, {}, std::move(value), {}}; }
  static IrPathSegment dot(std::string name) { return {PathSegmentKind::DotMember, std::move(name), {}, {}}; }
  static IrPathSegment bang(std::string name) { return {PathSegmentKind::BangMember, std::move(name), {}, {}}; }
  static IrPathSegment call_args(std::vector<IrOperand> args) {
    return {PathSegmentKind::CallArgs, {}, {}, std::move(args)};
  }
  bool operator==(const IrPathSegment&) const = default;
};

// A member path: never empty; a RootName or RootValue first, then member steps
// and argument lists.
using IrPath = std::vector<IrPathSegment>;

struct IrNamedArgument {
  std::string name;  // as written before ":="
  IrOperand value;
  bool operator==(const IrNamedArgument&) const = default;
};

// One dimension of an array; a bound written without a lower bound gets the
// module's Option Base as a Number literal.
struct IrBound {
  IrOperand lower;
  IrOperand upper;
  bool operator==(const IrBound&) const = default;
};

struct IrPrintItem {
  IrOperand value;
  PrintSeparator separator = PrintSeparator::NoSeparator;
  bool operator==(const IrPrintItem&) const = default;
};

// The value and kind of a property write through a member path.
struct IrAssign {
  IrOperand value;
  bool is_set = false;
  bool operator==(const IrAssign&) const = default;
};

// The hidden names the lowering hands to the interpreter. They begin with a
// blank, so no VBA name can equal them.
inline constexpr std::string_view kForStartProcedure = " for-start";
inline constexpr std::string_view kTypeOfIsProcedure = " typeof-is";
inline constexpr std::string_view kMidAssignProcedure = " mid-assign";
inline constexpr std::string_view kOriginWriteBack = " origin";

// ---------------------------------------------------------------------------
// Instructions. `dest` is always the number of the temporary an instruction
// defines.

enum class ErrorHandlerMode : uint32_t { GoToLabel = 0, ResumeNext = 1, GoToZero = 2 };
enum class ErrProperty : uint8_t { Number = 0, Description = 1, Source = 2 };
enum class FileMode : uint8_t { Output = 0, Append = 1 };

namespace ir {

struct LoadLiteral {
  IrLiteral value;
  uint32_t dest = 0;
  bool operator==(const LoadLiteral&) const = default;
};

struct LoadName {
  std::string name;
  uint32_t dest = 0;
  bool operator==(const LoadName&) const = default;
};

struct StoreName {
  std::string name;
  IrOperand value;
  bool is_set = false;
  bool operator==(const StoreName&) const = default;
};

struct ApplyBinary {
  BinaryOp op = BinaryOp::Imp;
  IrOperand left;
  IrOperand right;
  uint32_t dest = 0;
  bool operator==(const ApplyBinary&) const = default;
};

struct ApplyUnary {
  UnaryOp op = UnaryOp::Not;
  IrOperand operand;
  uint32_t dest = 0;
  bool operator==(const ApplyUnary&) const = default;
};

// Calls a procedure or builtin by name. `write_back` is empty for the hidden
// procedures, else it has one entry per argument, positional ones first, then
// named ones: the variable that receives the parameter's final value when the
// call returns, or " origin" for an argument passed by reference through a
// member access or an index. `keep_object`: an object result stays the object,
// not its default member.
struct CallProcedure {
  std::string name;
  std::vector<IrOperand> args;
  std::vector<std::optional<std::string>> write_back;
  std::vector<IrNamedArgument> named_args;
  std::optional<uint32_t> dest;  // absent for a call statement
  bool keep_object = false;
  bool operator==(const CallProcedure&) const = default;
};

struct ForEachStart {
  IrPath collection;
  uint32_t loop_id = 0;
  bool operator==(const ForEachStart&) const = default;
};

// Assigns the next element to the variable; `dest` = True when one was
// assigned, False when the enumeration is exhausted.
struct ForEachNext {
  std::string variable;
  uint32_t loop_id = 0;
  uint32_t dest = 0;
  bool operator==(const ForEachNext&) const = default;
};

// Evaluates the path; the arguments apply to its last step. With `assign` it
// is a property write and has no `dest`. Only a call statement carries
// write-backs, and only for its positional arguments.
struct CallMember {
  IrPath path;
  std::vector<IrOperand> args;
  std::vector<IrNamedArgument> named_args;
  std::vector<std::optional<std::string>> write_back;
  std::optional<uint32_t> dest;
  std::optional<IrAssign> assign;
  bool keep_object = false;
  bool operator==(const CallMember&) const = default;
};

// Declares a local array at procedure entry.
struct DimArray {
  std::string name;
  std::vector<IrBound> bounds;
  IrType element_type;
  bool has_bounds = false;  // the bound list is non-empty
  bool operator==(const DimArray&) const = default;
};

struct ReDimArray {
  std::string name;  // dotted when written a.b
  std::vector<IrBound> bounds;
  std::optional<IrType> element_type;
  bool preserve = false;
  bool operator==(const ReDimArray&) const = default;
};

struct EraseArrays {
  std::vector<std::string> names;
  bool operator==(const EraseArrays&) const = default;
};

struct OpenFile {
  IrOperand path;
  IrOperand file_number;
  FileMode mode = FileMode::Output;
  bool operator==(const OpenFile&) const = default;
};

struct PrintToFile {
  IrOperand file_number;
  std::vector<IrPrintItem> items;
  bool operator==(const PrintToFile&) const = default;
};

// Closes the numbered files; no numbers closes every file.
struct CloseFiles {
  std::vector<IrOperand> file_numbers;
  bool operator==(const CloseFiles&) const = default;
};

struct NewObject {
  std::string class_name;
  uint32_t dest = 0;
  bool operator==(const NewObject&) const = default;
};

// Records in the running call that the variable is declared As New of the
// class; no instance is created here.
struct DeclareAsNew {
  std::string variable;
  std::string class_name;
  bool operator==(const DeclareAsNew&) const = default;
};

struct LoadForm {
  std::string form;  // "Me" for Me
  bool unload = false;
  bool operator==(const LoadForm&) const = default;
};

struct SetErrorHandler {
  ErrorHandlerMode mode = ErrorHandlerMode::GoToLabel;
  uint32_t handler = 0;  // the handler block, for GoToLabel
  bool operator==(const SetErrorHandler&) const = default;
};

struct ErrGet {
  ErrProperty property = ErrProperty::Number;
  uint32_t dest = 0;
  bool operator==(const ErrGet&) const = default;
};

struct ErrClear {
  bool operator==(const ErrClear&) const = default;
};

struct ErrSet {
  ErrProperty property = ErrProperty::Number;
  IrOperand value;
  bool operator==(const ErrSet&) const = default;
};

struct ErrRaise {
  IrOperand number;
  std::optional<IrOperand> source;
  std::optional<IrOperand> description;
  bool operator==(const ErrRaise&) const = default;
};

}  // namespace ir

// The 23 instruction kinds; the variant index is the kind's number.
using IrInstruction =
    std::variant<ir::LoadLiteral, ir::LoadName, ir::StoreName, ir::ApplyBinary, ir::ApplyUnary,
                 ir::CallProcedure, ir::ForEachStart, ir::ForEachNext, ir::CallMember, ir::DimArray,
                 ir::ReDimArray, ir::EraseArrays, ir::OpenFile, ir::PrintToFile, ir::CloseFiles,
                 ir::NewObject, ir::DeclareAsNew, ir::LoadForm, ir::SetErrorHandler, ir::ErrGet,
                 ir::ErrClear, ir::ErrSet, ir::ErrRaise>;

// The temporary an instruction defines, if any.
std::optional<uint32_t> defined_temp(const IrInstruction& instruction);

// ---------------------------------------------------------------------------
// Terminators

enum class ResumeMode : uint32_t { Retry = 0, Next = 1, Label = 2 };

namespace ir {

struct Jump {
  uint32_t target = 0;
  bool operator==(const Jump&) const = default;
};

// The condition is taken as a Boolean.
struct Branch {
  IrOperand condition;
  uint32_t if_true = 0;
  uint32_t if_false = 0;
  bool operator==(const Branch&) const = default;
};

struct Return {
  bool operator==(const Return&) const = default;
};

// Stops the whole run (the End statement).
struct EndRun {
  bool operator==(const EndRun&) const = default;
};

// Leaves an error handler: Resume, Resume Next, or Resume to a label's block.
struct ResumeAfterError {
  ResumeMode mode = ResumeMode::Retry;
  uint32_t target = 0;  // for Label
  bool operator==(const ResumeAfterError&) const = default;
};

// The block is not run: entering it, before any of its instructions, stops the
// run with the fault "unsupported-ir-path" carrying the text and the line.
struct Fail {
  std::string text;
  uint32_t line = 0;
  bool operator==(const Fail&) const = default;
};

}  // namespace ir

using Terminator =
    std::variant<ir::Jump, ir::Branch, ir::Return, ir::EndRun, ir::ResumeAfterError, ir::Fail>;

// ---------------------------------------------------------------------------
// Blocks, spans and procedures

struct IrBlock {
  std::vector<IrInstruction> instructions;
  Terminator terminator;
  uint32_t index = 0;  // the block's own position in its procedure
  bool operator==(const IrBlock&) const = default;
};

// Instructions [start, end) of the block are one simple statement.
struct StatementSpan {
  uint32_t block = 0;
  uint32_t start = 0;
  uint32_t end = 0;
  bool operator==(const StatementSpan&) const = default;
};

enum class ResumeSpanKind : uint32_t {
  Condition = 0,   // a loop condition or a Select Case subject; a = the block to continue in
  WithObject = 1,  // a With object; a = the temporary that holds it
  ForHeader = 2,   // a For header; a, b, c = the loop's body, increment and exit blocks
};

// Instructions [start, end) of the block evaluate the header of a compound
// statement; the interpreter uses it to find where to continue after an error.
struct ResumeSpan {
  ResumeSpanKind kind = ResumeSpanKind::Condition;
  uint32_t a = 0;
  uint32_t b = 0;
  uint32_t c = 0;
  uint32_t block = 0;
  uint32_t start = 0;
  uint32_t end = 0;
  bool operator==(const ResumeSpan&) const = default;
};

enum class SlotInitKind : uint8_t {
  OptionalMissing,  // an Optional parameter without default
  LiteralDefault,   // a default that is a literal
  ConstDefault,     // a default that is a constant expression
  UnusableDefault,  // a default that is no constant expression
  Required,         // a parameter without Optional and default; every array parameter
  ParamArray,
  Variable,  // a declared variable, not a parameter
};

struct SlotInit {
  SlotInitKind kind = SlotInitKind::Variable;
  IrLiteral literal;  // LiteralDefault
  ConstExpr value;    // ConstDefault
  bool operator==(const SlotInit&) const = default;
};

// One named storage place of a procedure frame or of the module.
struct VariableSlot {
  SlotInit init;
  std::string name;
  IrType type;
  bool by_value = false;   // the parameter was written ByVal
  bool typed = false;      // declared variables and required, non-array parameters
  bool is_public = false;  // declared Public (or Global)
  bool operator==(const VariableSlot&) const = default;
};

struct IrProcedure {
  std::string name;
  std::vector<std::string> parameters;
  std::vector<IrBlock> blocks;  // block 0 is the entry block
  std::vector<StatementSpan> statement_spans;
  std::vector<ResumeSpan> resume_spans;
  std::vector<VariableSlot> slots;  // the parameters first, then the scalar locals
  std::vector<std::string> static_names;
  IrType return_type = IrType::unsupported();
  ProcedureKind kind = ProcedureKind::Sub;
  bool operator==(const IrProcedure&) const = default;
};

// ---------------------------------------------------------------------------
// Module tables

struct IrTypeField {
  std::string name;
  IrType type;
  bool operator==(const IrTypeField&) const = default;
};

struct ArrayDimension {
  int64_t lower = 0;
  int64_t upper = 0;
  bool operator==(const ArrayDimension&) const = default;
};

struct IrFixedArrayField {
  std::string name;
  std::vector<ArrayDimension> dims;
  IrType element_type;
  bool operator==(const IrFixedArrayField&) const = default;
};

// A user-defined type.
struct IrTypeDecl {
  std::string name;
  std::vector<IrTypeField> fields;
  std::vector<std::string> non_builtin_fields;
  std::vector<IrFixedArrayField> fixed_array_fields;
  bool operator==(const IrTypeDecl&) const = default;
};

struct LiteralConstant {
  std::string name;
  IrType type;
  IrLiteral value;
  bool is_public = false;
  bool operator==(const LiteralConstant&) const = default;
};

struct ExpressionConstant {
  std::string name;
  IrType type;
  ConstExpr value;
  bool is_public = false;
  bool operator==(const ExpressionConstant&) const = default;
};

struct IrEnum {
  std::string name;
  std::vector<std::string> members;
  bool operator==(const IrEnum&) const = default;
};

// A module-level array; when a bound is no plain integer the dimensions are
// empty and `bounds_not_constant` is set.
struct ModuleArray {
  std::string name;
  std::vector<ArrayDimension> dims;
  IrType element_type;
  bool bounds_not_constant = false;
  bool is_public = false;
  bool operator==(const ModuleArray&) const = default;
};

// A module-level variable declared As New.
struct NewObjectDecl {
  std::string variable;
  std::string class_name;
  bool operator==(const NewObjectDecl&) const = default;
};

struct DeclareEntry {
  std::string name;
  std::string lib;
  std::string alias;  // the name itself when no Alias is written
  bool is_private = false;
  bool operator==(const DeclareEntry&) const = default;
};

// The lowering failures of one procedure; `ok` exactly when there are none.
struct ProcedureDiagnostics {
  std::string name;
  std::vector<std::string> errors;
  bool ok = true;
  bool operator==(const ProcedureDiagnostics&) const = default;
};

struct IrModule {
  std::vector<IrProcedure> procedures;  // in source order
  std::vector<VariableSlot> variables;  // the module-level scalar variables
  std::vector<IrTypeDecl> types;
  std::vector<LiteralConstant> literal_constants;
  std::vector<ExpressionConstant> expression_constants;
  std::vector<IrEnum> enums;
  std::vector<ModuleArray> arrays;
  std::vector<NewObjectDecl> new_objects;
  std::vector<DeclareEntry> declares;
  std::vector<CompileError> compile_errors;  // the module checker's list, unchanged
  std::vector<std::string> implements;       // interface names, in statement order
  std::vector<ProcedureDiagnostics> procedure_diagnostics;  // one per procedure, same order
  std::optional<std::string> default_member;
  uint32_t option_base = 0;  // 0 or 1
  bool option_compare_text = false;
  bool operator==(const IrModule&) const = default;
};

}  // namespace slides::vba
