// Call statements: procedure and member calls, Load and Unload, Err.Raise and
// Err.Clear.
#include <utility>

#include "base/text.h"
#include "vba/ir/lowering.h"
#include "vba/ir/lowering_errors.h"

namespace slides::vba::lowering {
namespace {

namespace errors = lowering_errors;

// Returns false so that a lowering step can record its error and give up in one return statement.
bool failed(ProcedureBuilder& b, std::string_view code) {
  b.fail_with_code(code);
  return false;
}

// «Load Form1», «Unload Me»: one unnamed argument that is a plain name or Me.
std::optional<ir::LoadForm> as_load_form(const std::string& callee,
                                         const std::vector<Argument>& args) {
  bool unload = text::ascii_iequals(callee, "Unload");
  if (!unload && !text::ascii_iequals(callee, "Load")) return std::nullopt;
  // A Load or Unload of another shape, such as one with two arguments, is no error here: the empty
  // result makes lower_procedure_call emit an ordinary call to a procedure of that name.
  if (args.size() != 1 || args[0].name || !args[0].value) return std::nullopt;
  if (args[0].value->as<Expression::Me>()) return ir::LoadForm{"Me", unload};
  if (const std::string* form = plain_name(args[0].value.get())) return ir::LoadForm{*form, unload};
  return std::nullopt;
}

bool lower_procedure_call(ProcedureBuilder& b, const std::string& name,
                          const std::vector<Argument>& args, bool by_value_parentheses) {
  if (std::optional<ir::LoadForm> load = as_load_form(name, args)) {
    b.push_instruction(std::move(*load));
    return true;
  }
  // Lowering the arguments emits their instructions, so it has to come before the call itself is
  // pushed.
  std::optional<LoweredArguments> lowered = lower_arguments(b, args);
  if (!lowered) return false;
  ir::CallProcedure call;
  call.name = name;
  // The write-backs of the positional arguments come first and those of the named ones follow,
  // matching args and then named_args.
  call.write_back = lowered->all_write_backs();
  // «Foo (x)» passes x by value: nothing is written back.
  if (by_value_parentheses) {
    // The entries are emptied but stay in the list, so that each position still belongs to the
    // same argument.
    for (auto& write_back : call.write_back) write_back.reset();
  }
  // This needs the operands, so it runs before they are moved into the call.
  mark_object_arguments(b, name, lowered->positional);
  call.args = std::move(lowered->positional);
  call.named_args = std::move(lowered->named);
  b.push_instruction(std::move(call));
  return true;
}

bool lower_err_raise(ProcedureBuilder& b, const std::vector<Argument>& args) {
  std::optional<ByValueArguments> lowered = lower_arguments_by_value(b, args);
  if (!lowered) return false;
  std::vector<IrOperand>& positional = lowered->positional;
  // The positions are number, source and description. A skipped argument still takes its position
  // as a missing operand, so «Err.Raise 5, , "x"» has three positional operands and passes this
  // test.
  if (!lowered->named.empty() || positional.empty() || positional.size() > 3) {
    return failed(b, errors::kErrRaiseArgumentShapeUnsupported);
  }
  ir::ErrRaise raise;
  raise.number = std::move(positional[0]);
  if (positional.size() > 1) raise.source = std::move(positional[1]);
  if (positional.size() > 2) raise.description = std::move(positional[2]);
  b.push_instruction(std::move(raise));
  return true;
}

bool lower_err_statement(ProcedureBuilder& b, const std::string& member,
                         const std::vector<Argument>& args) {
  if (text::ascii_iequals(member, "Raise")) return lower_err_raise(b, args);
  if (text::ascii_iequals(member, "Clear")) {
    if (!args.empty()) return failed(b, errors::kErrClearTakesNoArguments);
    b.push_instruction(ir::ErrClear{});
    return true;
  }
  return failed(b, errors::kErrMemberUnsupported);
}

// Lowers the path before the arguments, so the object's instructions run first. The call gets no
// destination because a statement drops the result, and its write-back list covers the positional
// arguments only.
bool lower_member_call(ProcedureBuilder& b, const Expression* callee,
                       const std::vector<Argument>& args) {
  std::optional<IrPath> path = lower_path(b, callee);
  if (!path) return false;
  std::optional<LoweredArguments> lowered = lower_arguments(b, args);
  if (!lowered) return false;
  mark_member_object_arguments(b, *path, lowered->positional);
  ir::CallMember call;
  call.path = std::move(*path);
  call.args = std::move(lowered->positional);
  call.named_args = std::move(lowered->named);
  call.write_back = std::move(lowered->positional_write_back);
  b.push_instruction(std::move(call));
  return true;
}

}  // namespace

bool lower_call_statement(ProcedureBuilder& b, const Expression* callee,
                          const std::vector<Argument>& bare_args, bool explicit_call) {
  const auto* call = callee ? callee->as<Expression::Call>() : nullptr;
  // «Foo (x)» arrives as a Call expression without bare arguments and counts as by value. «Call
  // Foo(x)» has explicit_call set and keeps its write-back, as does a call with two arguments in
  // the parentheses. Only the plain procedure branch uses the flag.
  const bool by_value_parentheses = !explicit_call && bare_args.empty() && call &&
                                    call->args.size() == 1 && !call->args[0].name;
  const std::vector<Argument>* args = &bare_args;
  // The Call is unwrapped only when there are no bare arguments. Otherwise its parentheses belong
  // to the callee and are lowered as part of the path.
  if (bare_args.empty() && call) {
    callee = call->callee.get();
    args = &call->args;
  }
  if (const std::string* name = plain_name(callee)) {
    return lower_procedure_call(b, *name, *args, by_value_parentheses);
  }
  // Err has to be caught before lower_member_call, which would treat it as an ordinary path root.
  // A null callee fails both tests and gets its error from lower_path.
  if (const auto* member = callee ? callee->as<Expression::Member>() : nullptr;
      member && is_name(member->object.get(), "Err")) {
    return lower_err_statement(b, member->name, *args);
  }
  return lower_member_call(b, callee, *args);
}

}  // namespace slides::vba::lowering
