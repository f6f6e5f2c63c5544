/*
 * Builds the text bottom up by string concatenation. blocks_text chains block_text, which formats
 * each instruction and then the terminator; these pick a format by the variant's alternative and
 * pass their operands, paths and types to the smaller functions. Those functions keep no state
 * between calls, so they can be called in any order. const_expr_text handles constant trees on its
 * own and calls itself for nested operands.
 */
#include "vba/ir/print.h"

#include <array>
#include <string_view>
#include <type_traits>

namespace slides::vba {
namespace {

// An inner quote is written twice, so a"b becomes "a""b" and an empty text becomes two quotes.
// Other characters pass unchanged, so a text with a line break also breaks the line in the output.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
  return out;
}

std::string temp_text(uint32_t temp) { return "%" + std::to_string(temp); }

// An empty list gives an empty string, which arguments_text relies on when it places its commas.
std::string join_operands(const std::vector<IrOperand>& operands) {
  std::string out;
  for (size_t i = 0; i < operands.size(); ++i) {
    if (i > 0) out += ", ";
    out += operand_text(operands[i]);
  }
  return out;
}

std::string arguments_text(const std::vector<IrOperand>& args,
                           const std::vector<IrNamedArgument>& named) {
  std::string out = join_operands(args);
  for (const IrNamedArgument& arg : named) {
    // Testing the text built so far, not an index, puts a comma between the last positional and
    // the first named argument, and none before a leading named one: %0 and Title with %1 give
    // "%0, Title:=%1".
    if (!out.empty()) out += ", ";
    out += arg.name + ":=" + operand_text(arg.value);
  }
  return out;
}

// " back(x, -, origin)" when the call carries write-backs, else nothing.
std::string write_back_text(const std::vector<std::optional<std::string>>& write_back) {
  if (write_back.empty()) return {};
  std::string out = " back(";
  for (size_t i = 0; i < write_back.size(); ++i) {
    if (i > 0) out += ", ";
    // The "-" keeps the place of an argument without a write-back, so that the position of each
    // entry still tells which argument it belongs to.
    out += write_back[i] ? *write_back[i] : "-";
  }
  return out + ")";
}

// The test is whether a destination is present, not its number: temporary 0 gives "%0 = ", while a
// call without a result gets no prefix.
std::string dest_prefix(const std::optional<uint32_t>& dest) {
  return dest ? temp_text(*dest) + " = " : std::string();
}

// Bounds 1 to 10 and 0 to %2 print as "(1 To 10, 0 To %2)"; an empty list prints as "()".
std::string bounds_text(const std::vector<IrBound>& bounds) {
  std::string out = "(";
  for (size_t i = 0; i < bounds.size(); ++i) {
    if (i > 0) out += ", ";
    out += operand_text(bounds[i].lower) + " To " + operand_text(bounds[i].upper);
  }
  return out + ")";
}

std::string_view err_property_text(ErrProperty property) {
  switch (property) {
    case ErrProperty::Number: return "number";
    case ErrProperty::Description: return "description";
    case ErrProperty::Source: return "source";
  }
  // Reached only when the value is none of the cases above; the "?" keeps the output readable
  // instead of letting the function end without a result.
  return "?";
}

std::string unary_text(const ir::ApplyUnary& i) {
  // "Not " brings its own blank because it is a word, while the signs touch the operand: "%1 = Not
  // %0" but "%1 = -%0". Whatever is neither Not nor Plus prints as minus, so a new unary operator
  // needs a case here and in const_expr_text.
  std::string_view op = i.op == UnaryOp::Not ? "Not " : i.op == UnaryOp::Plus ? "+" : "-";
  return temp_text(i.dest) + " = " + std::string(op) + operand_text(i.operand);
}

// With every part present the line reads "%3 = call F(%0, n:=%1) back(x, -) keep". The parentheses
// stay even when there are no arguments.
std::string call_procedure_text(const ir::CallProcedure& i) {
  return dest_prefix(i.dest) + "call " + i.name + "(" + arguments_text(i.args, i.named_args) +
         ")" + write_back_text(i.write_back) + (i.keep_object ? " keep" : "");
}

std::string call_member_text(const ir::CallMember& i) {
  std::string out = dest_prefix(i.dest) + "member ";
  if (i.assign && i.assign->is_set) out += "set ";
  out += path_text(i.path);
  // Unlike in call_procedure_text, the argument part vanishes when both lists are empty. Arguments
  // that belong to a segment inside the path are printed by path_text, so "args(" marks only those
  // held by the instruction itself.
  if (!i.args.empty() || !i.named_args.empty()) {
    out += " args(" + arguments_text(i.args, i.named_args) + ")";
  }
  // The assigned value follows the arguments, as in "member set a.b args(1) = %0".
  if (i.assign) out += " = " + operand_text(i.assign->value);
  return out + write_back_text(i.write_back) + (i.keep_object ? " keep" : "");
}

// A separator is attached to the item before it, so a trailing one stays visible: "print 1 <- %0;
// %1," differs from "print 1 <- %0; %1".
std::string print_text(const ir::PrintToFile& i) {
  std::string out = "print " + operand_text(i.file_number) + " <-";
  for (const IrPrintItem& item : i.items) {
    out += " " + operand_text(item.value);
    if (item.separator == PrintSeparator::Semicolon) out += ";";
    if (item.separator == PrintSeparator::Comma) out += ",";
  }
  return out;
}

std::string raise_text(const ir::ErrRaise& i) {
  std::string out = "err.raise(" + operand_text(i.number);
  // The "-" holds the place of the source when only a description is given: number 5 with
  // description x prints as err.raise(5, -, "x"). With neither, just the number appears.
  if (i.source || i.description) out += ", " + (i.source ? operand_text(*i.source) : "-");
  if (i.description) out += ", " + operand_text(*i.description);
  return out + ")";
}

std::string error_handler_text(const ir::SetErrorHandler& i) {
  switch (i.mode) {
    case ErrorHandlerMode::GoToLabel: return "on-error goto " + std::to_string(i.handler);
    case ErrorHandlerMode::ResumeNext: return "on-error resume-next";
    case ErrorHandlerMode::GoToZero: return "on-error goto-0";
  }
  return "on-error ?";
}

std::string join_texts(const std::vector<std::string>& texts) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ", ";
    out += texts[i];
  }
  return out;
}

}  // namespace

std::string literal_text(const IrLiteral& literal) {
  switch (literal.kind) {
    case LiteralKind::Number:
    case LiteralKind::Date: return literal.text;
    case LiteralKind::String: return quoted(literal.text);
    case LiteralKind::Boolean: return literal.boolean ? "True" : "False";
    case LiteralKind::Nothing: return "Nothing";
    case LiteralKind::Null: return "Null";
    case LiteralKind::Empty: return "Empty";
    case LiteralKind::Missing: return "Missing";
  }
  return "?";
}

std::string operand_text(const IrOperand& operand) {
  if (operand.is_temp()) return temp_text(operand.temp);
  if (operand.is_name()) return operand.text;
  // as_literal is called only after the temporary and name kinds are ruled out, so the order of
  // these tests matters.
  return literal_text(operand.as_literal());
}

std::string type_text(const IrType& type) {
  switch (type.kind) {
    case IrTypeKind::Variant: return "Variant";
    case IrTypeKind::Named: return type.name;
    case IrTypeKind::Object: return "Object";
    case IrTypeKind::Integer: return "Integer";
    case IrTypeKind::Long: return "Long";
    case IrTypeKind::Single: return "Single";
    case IrTypeKind::Double: return "Double";
    case IrTypeKind::String: return "String";
    // The length is part of the type, so a fixed string of 10 prints as "String * 10".
    case IrTypeKind::FixedString: return "String * " + std::to_string(type.length);
    case IrTypeKind::Boolean: return "Boolean";
    case IrTypeKind::Date: return "Date";
    case IrTypeKind::Unsupported: return "?";
  }
  return "?";
}

// Segments are joined without a separator because each kind brings its own punctuation: a root ws,
// the arguments 1 and the member Name give "ws(1).Name". A computed root stands in brackets, as in
// "[%0].Name", which sets it apart from a named one.
std::string path_text(const IrPath& path) {
  std::string out;
  for (const IrPathSegment& segment : path) {
    switch (segment.kind) {
      case PathSegmentKind::RootName: out += segment.name; break;
      case PathSegmentKind::RootValue: out += "[" + operand_text(segment.value) + "]"; break;
      case PathSegmentKind::DotMember: out += "." + segment.name; break;
      case PathSegmentKind::BangMember: out += "!" + segment.name; break;
      case PathSegmentKind::CallArgs: out += "(" + join_operands(segment.args) + ")"; break;
    }
  }
  return out;
}

std::string binary_op_text(BinaryOp op) {
  // Indexed by the enumerator's value, so the order must match BinaryOp exactly. Too many symbols
  // for kBinaryOpCount fail to compile, but too few compile and leave the last entries empty, so a
  // new operator must be added at its own position here.
  static constexpr std::array<std::string_view, kBinaryOpCount> kSymbols = {
      "Imp", "Eqv", "Xor", "Or", "And", "=", "<>", "<", ">", "<=", ">=",
      "Like", "Is", "&", "+", "-", "Mod", "\\", "*", "/", "^"};
  auto index = static_cast<size_t>(op);
  return index < kSymbols.size() ? std::string(kSymbols[index]) : "?";
}

// Each operator gets its own parentheses, which shows the shape of the tree without precedence
// rules: "(1 + (2 * a))".
std::string const_expr_text(const ConstExpr& expr) {
  switch (expr.kind) {
    case ConstExprKind::Literal: return literal_text(expr.literal);
    case ConstExprKind::Name: return expr.name;
    case ConstExprKind::Unary: {
      std::string_view op = expr.unary_op == UnaryOp::Not    ? "Not "
                            : expr.unary_op == UnaryOp::Plus ? "+"
                                                             : "-";
      // A unary node needs one operand and a binary node two; at() throws std::out_of_range when
      // one is absent instead of reading past the end.
      return "(" + std::string(op) + const_expr_text(expr.operands.at(0)) + ")";
    }
    case ConstExprKind::Binary:
      return "(" + const_expr_text(expr.operands.at(0)) + " " + binary_op_text(expr.binary_op) +
             " " + const_expr_text(expr.operands.at(1)) + ")";
  }
  return "?";
}

std::string instruction_text(const IrInstruction& instruction) {
  return std::visit(
      [](const auto& i) -> std::string {
        using T = std::decay_t<decltype(i)>;
        if constexpr (std::is_same_v<T, ir::LoadLiteral>) {
          return temp_text(i.dest) + " = " + literal_text(i.value);
        } else if constexpr (std::is_same_v<T, ir::LoadName>) {
          return temp_text(i.dest) + " = load " + i.name;
        } else if constexpr (std::is_same_v<T, ir::StoreName>) {
          return std::string(i.is_set ? "set " : "store ") + i.name + " = " +
                 operand_text(i.value);
        } else if constexpr (std::is_same_v<T, ir::ApplyBinary>) {
          return temp_text(i.dest) + " = " + operand_text(i.left) + " " + binary_op_text(i.op) +
                 " " + operand_text(i.right);
        } else if constexpr (std::is_same_v<T, ir::ApplyUnary>) {
          return unary_text(i);
        } else if constexpr (std::is_same_v<T, ir::CallProcedure>) {
          return call_procedure_text(i);
        } else if constexpr (std::is_same_v<T, ir::ForEachStart>) {
          // The loop number ties this line to its "next" line: "foreach #2 in items" belongs to
          // "%5 = next #2 into v".
          return "foreach #" + std::to_string(i.loop_id) + " in " + path_text(i.collection);
        } else if constexpr (std::is_same_v<T, ir::ForEachNext>) {
          return temp_text(i.dest) + " = next #" + std::to_string(i.loop_id) + " into " +
                 i.variable;
        } else if constexpr (std::is_same_v<T, ir::CallMember>) {
          return call_member_text(i);
        } else if constexpr (std::is_same_v<T, ir::DimArray>) {
          // An array declared without bounds prints "()" by way of has_bounds, as in "dim a() As
          // Long".
          return "dim " + i.name + (i.has_bounds ? bounds_text(i.bounds) : "()") + " As " +
                 type_text(i.element_type);
        } else if constexpr (std::is_same_v<T, ir::ReDimArray>) {
          return std::string(i.preserve ? "redim preserve " : "redim ") + i.name +
                 bounds_text(i.bounds) + (i.element_type ? " As " + type_text(*i.element_type) : "");
        } else if constexpr (std::is_same_v<T, ir::EraseArrays>) {
          return "erase " + join_texts(i.names);
        } else if constexpr (std::is_same_v<T, ir::OpenFile>) {
          return "open " + operand_text(i.path) +
                 (i.mode == FileMode::Append ? " for append as " : " for output as ") +
                 operand_text(i.file_number);
        } else if constexpr (std::is_same_v<T, ir::PrintToFile>) {
          return print_text(i);
        } else if constexpr (std::is_same_v<T, ir::CloseFiles>) {
          // Without file numbers the bare word is printed, like the VBA statement that closes all
          // open files.
          return i.file_numbers.empty() ? "close" : "close " + join_operands(i.file_numbers);
        } else if constexpr (std::is_same_v<T, ir::NewObject>) {
          return temp_text(i.dest) + " = new " + i.class_name;
        } else if constexpr (std::is_same_v<T, ir::DeclareAsNew>) {
          return "as-new " + i.variable + " " + i.class_name;
        } else if constexpr (std::is_same_v<T, ir::LoadForm>) {
          return std::string(i.unload ? "unload " : "load ") + i.form;
        } else if constexpr (std::is_same_v<T, ir::SetErrorHandler>) {
          return error_handler_text(i);
        } else if constexpr (std::is_same_v<T, ir::ErrGet>) {
          return temp_text(i.dest) + " = err." + std::string(err_property_text(i.property));
        } else if constexpr (std::is_same_v<T, ir::ErrClear>) {
          return "err.clear";
        } else if constexpr (std::is_same_v<T, ir::ErrSet>) {
          return "err." + std::string(err_property_text(i.property)) + " = " +
                 operand_text(i.value);
        } else {
          // An alternative added to the instruction variant without a branch above stops the build
          // here, instead of being printed as a raise.
          static_assert(std::is_same_v<T, ir::ErrRaise>);
          return raise_text(i);
        }
      },
      instruction);
}

std::string terminator_text(const Terminator& terminator) {
  return std::visit(
      [](const auto& t) -> std::string {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, ir::Jump>) {
          return "jump " + std::to_string(t.target);
        } else if constexpr (std::is_same_v<T, ir::Branch>) {
          return "branch " + operand_text(t.condition) + " ? " + std::to_string(t.if_true) +
                 " : " + std::to_string(t.if_false);
        } else if constexpr (std::is_same_v<T, ir::Return>) {
          return "return";
        } else if constexpr (std::is_same_v<T, ir::EndRun>) {
          return "end";
        } else if constexpr (std::is_same_v<T, ir::ResumeAfterError>) {
          switch (t.mode) {
            case ResumeMode::Retry: return "resume";
            case ResumeMode::Next: return "resume next";
            case ResumeMode::Label: return "resume " + std::to_string(t.target);
          }
          return "resume ?";
        } else {
          static_assert(std::is_same_v<T, ir::Fail>);
          return "fail " + quoted(t.text) + " line " + std::to_string(t.line);
        }
      },
      terminator);
}

std::string block_text(const IrBlock& block) {
  std::string out = std::to_string(block.index) + ":\n";
  for (const IrInstruction& instruction : block.instructions) {
    out += "  " + instruction_text(instruction) + "\n";
  }
  out += "  " + terminator_text(block.terminator) + "\n";
  return out;
}

std::string blocks_text(const std::vector<IrBlock>& blocks) {
  std::string out;
  // No separator is needed, as block_text ends with a line break.
  for (const IrBlock& block : blocks) out += block_text(block);
  return out;
}

}  // namespace slides::vba
