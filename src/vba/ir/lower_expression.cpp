// Expressions, assignments, member paths and argument lists.
#include <utility>

#include "base/text.h"
#include "vba/ir/declared_types.h"
#include "vba/ir/lowering.h"
#include "vba/ir/lowering_errors.h"

namespace slides::vba::lowering {
namespace {

namespace errors = lowering_errors;

// Records the error and gives the empty result that callers pass on unchanged.
std::optional<IrOperand> fail(ProcedureBuilder& b, std::string_view code) {
  b.fail_with_code(code);
  return std::nullopt;
}

// Takes a temporary and appends the instruction that defines it.
template <class Make>
IrOperand define_temp(ProcedureBuilder& b, Make&& make) {
  // The operands of the new instruction must have been lowered before this runs: `make` only moves
  // them into place, and whatever was pushed earlier executes earlier.
  uint32_t dest = b.new_temp();
  b.push_instruction(make(dest));
  return IrOperand::temporary(dest);
}

// A property read is a member call with a destination and no arguments; any index along the way
// sits inside the path.
IrOperand read_path(ProcedureBuilder& b, IrPath path) {
  return define_temp(b, [&](uint32_t dest) {
    ir::CallMember call;
    call.path = std::move(path);
    call.dest = dest;
    return call;
  });
}

std::optional<IrOperand> lower_unary(ProcedureBuilder& b, const Expression::Unary& u) {
  std::optional<IrOperand> operand = lower_expression(b, u.operand.get());
  if (!operand) return std::nullopt;
  return define_temp(b, [&](uint32_t dest) {
    return ir::ApplyUnary{u.op, std::move(*operand), dest};
  });
}

// Both sides are lowered unconditionally, left first, so an And or Or evaluates its right side
// even when the left one decides the result.
std::optional<IrOperand> lower_binary(ProcedureBuilder& b, const Expression::Binary& e) {
  std::optional<IrOperand> left = lower_expression(b, e.left.get());
  if (!left) return std::nullopt;
  std::optional<IrOperand> right = lower_expression(b, e.right.get());
  if (!right) return std::nullopt;
  // Is compares object references, so a call that produced either side must hand over the object
  // and not the value of its default member. The marking has to come before the operands are
  // moved.
  if (e.op == BinaryOp::Is) {
    mark_keep_object(b, *left);
    mark_keep_object(b, *right);
  }
  return b.emit_binary(e.op, std::move(*left), std::move(*right));
}

std::optional<IrOperand> lower_type_of_is(ProcedureBuilder& b, const Expression::TypeOfIs& e) {
  std::optional<IrOperand> object = lower_expression(b, e.object.get());
  if (!object) return std::nullopt;
  mark_keep_object(b, *object);
  return define_temp(b, [&](uint32_t dest) {
    ir::CallProcedure call;
    // The test becomes a call to an internal procedure that gets the object and the type's name as
    // a string literal.
    call.name = std::string(kTypeOfIsProcedure);
    call.args = {std::move(*object), IrOperand::literal(IrLiteral::string(e.type_name))};
    call.dest = dest;
    return call;
  });
}

// A member read of the Err object: Err.Number, Err.Description, Err.Source.
std::optional<IrOperand> lower_err_read(ProcedureBuilder& b, const Expression::Member& m) {
  std::optional<ErrProperty> property = err_property_code(m.name);
  if (!property) return fail(b, errors::kErrMemberUnsupported);
  return define_temp(b, [&](uint32_t dest) { return ir::ErrGet{*property, dest}; });
}

bool is_err_member(const Expression::Member& m) { return is_name(m.object.get(), "Err"); }

// Whether following `e` through the objects of member accesses ends at the name
// Application or WorksheetFunction.
bool reaches_worksheet_function(const Expression* e) {
  // For Application.WorksheetFunction.Index the walk goes from Index over WorksheetFunction to the
  // name Application. It gives false when it ends at a call or at a member with a leading dot,
  // since neither is a plain name.
  while (e) {
    const auto* m = e->as<Expression::Member>();
    if (!m || !m->object) break;
    e = m->object.get();
  }
  return is_name(e, "Application") || is_name(e, "WorksheetFunction");
}

bool has_named_argument(const std::vector<Argument>& args) {
  for (const Argument& a : args) {
    if (a.name) return true;
  }
  return false;
}

// Takes one of three routes. A plain name becomes a CallProcedure with write-backs. A call on the
// result of a worksheet function first computes that result. The rest becomes a CallMember along a
// path, without write-backs.
std::optional<IrOperand> lower_call(ProcedureBuilder& b, const Expression::Call& call) {
  if (const std::string* name = plain_name(call.callee.get())) {
    std::optional<LoweredArguments> args = lower_arguments(b, call.args);
    if (!args) return std::nullopt;
    // The marking and the copy of the write-backs come before the instruction is built, or in the
    // case of all_write_backs use lists that building it does not move.
    mark_object_arguments(b, *name, args->positional);
    return define_temp(b, [&](uint32_t dest) {
      ir::CallProcedure out;
      out.name = *name;
      out.write_back = args->all_write_backs();
      out.args = std::move(args->positional);
      out.named_args = std::move(args->named);
      out.dest = dest;
      return out;
    });
  }
  // "WorksheetFunction.Index(m, 2)(1)": the inner call's value is indexed.
  const auto* inner = call.callee ? call.callee->as<Expression::Call>() : nullptr;
  // In the example the inner call yields a temporary t from Index with the arguments m and 2, and
  // the outer call is a CallMember whose path is just t and whose argument is 1. Without this case
  // the 1 would be applied to a path that still contains the Index call. Named arguments cannot be
  // indexes, so such a call takes the path route.
  if (inner && reaches_worksheet_function(inner->callee.get()) && !has_named_argument(call.args)) {
    std::optional<IrOperand> value = lower_expression(b, call.callee.get());
    if (!value) return std::nullopt;
    std::optional<ByValueArguments> args = lower_arguments_by_value(b, call.args);
    if (!args) return std::nullopt;
    return define_temp(b, [&](uint32_t dest) {
      ir::CallMember out;
      out.path = {IrPathSegment::root_value(std::move(*value))};
      out.args = std::move(args->positional);
      out.dest = dest;
      return out;
    });
  }
  // The path comes first, so calls and indexes inside the callee are evaluated before the
  // arguments.
  std::optional<IrPath> path = lower_path(b, call.callee.get());
  if (!path) return std::nullopt;
  std::optional<ByValueArguments> args = lower_arguments_by_value(b, call.args);
  if (!args) return std::nullopt;
  mark_member_object_arguments(b, *path, args->positional);
  return define_temp(b, [&](uint32_t dest) {
    ir::CallMember out;
    out.path = std::move(*path);
    out.args = std::move(args->positional);
    out.named_args = std::move(args->named);
    out.dest = dest;
    return out;
  });
}

// The write-back of an argument passed by reference: a plain variable, or
// " origin" for a member access with an object or a call or index.
std::optional<std::string> write_back_of(const Argument& arg) {
  // Parentheses around an argument also end up without a write-back, because a Paren node is
  // neither a name nor a member: «f(x)» gives "x", «f((x))» gives nothing. The same holds for
  // literals, for operators and for a member with a leading dot.
  if (arg.passing == ArgPassing::ByVal || !arg.value) return std::nullopt;
  if (const std::string* name = plain_name(arg.value.get())) return *name;
  const auto* member = arg.value->as<Expression::Member>();
  if ((member && member->object) || arg.value->as<Expression::Call>()) {
    return std::string(kOriginWriteBack);
  }
  return std::nullopt;
}

// Sets keep_object on the call of the current block that defined the
// temporary, when `wanted` accepts it. The walk back stops at the instruction
// that defines the temporary, whatever it is.
template <class Wanted>
void mark_defining_call(ProcedureBuilder& b, const IrOperand& operand, Wanted&& wanted) {
  // A literal or a missing argument has no defining instruction, so there is nothing to mark.
  if (!operand.is_temp()) return;
  // Only the current block is searched. Marking therefore has to follow the lowering of the
  // operand before the code moves to another block; a temporary defined elsewhere is silently left
  // as it is.
  std::vector<IrInstruction>& instructions = b.blocks.at(b.current_block).instructions;
  for (auto it = instructions.rbegin(); it != instructions.rend(); ++it) {
    // Walking from the end finds the definition quickly, as operands are normally marked soon
    // after they are lowered. A definition that is no call, such as a LoadName, ends the walk
    // without a change.
    if (defined_temp(*it) != operand.temp) continue;
    if (auto* call = std::get_if<ir::CallProcedure>(&*it)) {
      if (wanted(*call)) call->keep_object = true;
    } else if (auto* member = std::get_if<ir::CallMember>(&*it); member && !member->assign) {
      if (wanted(*member)) member->keep_object = true;
    }
    return;
  }
}

// Whether a call computes its value from arguments, not as a plain property
// read (which keeps the value of its default member).
bool has_arguments(const ir::CallProcedure& call) { return !call.args.empty(); }
// Arguments can sit in the call itself or, when it reads a path ending in parentheses, in the last
// path segment; both forms count.
bool has_arguments(const ir::CallMember& call) {
  return !call.args.empty() ||
         (!call.path.empty() && call.path.back().kind == PathSegmentKind::CallArgs);
}

// The Mid statement: Mid(s, start[, length]) = text.
bool lower_mid_statement(ProcedureBuilder& b, const Expression::Call& mid, const Expression* value) {
  // Reading args[0] and args[1] relies on as_mid_statement, which lets through only calls with two
  // or three unnamed arguments.
  const std::string* variable = plain_name(mid.args[0].value.get());
  if (!variable) {
    b.fail_with_code(errors::kMidStatementTargetNotAVariable);
    return false;
  }
  std::optional<IrOperand> current = lower_expression(b, mid.args[0].value.get());
  if (!current) return false;
  if (!mid.args[1].value) {
    b.fail_with_code(errors::kMidStatementWithoutStart);
    return false;
  }
  std::optional<IrOperand> start = lower_expression(b, mid.args[1].value.get());
  if (!start) return false;
  // The length stays a missing operand both when there are two arguments and when the third is
  // left empty, so the internal procedure gets four operands in either case.
  std::optional<IrOperand> length = IrOperand::missing();
  if (mid.args.size() == 3 && mid.args[2].value) {
    length = lower_expression(b, mid.args[2].value.get());
    if (!length) return false;
  }
  // The replacement text is evaluated last, after the variable's current value, the start and the
  // length have been read.
  std::optional<IrOperand> text = lower_expression(b, value);
  if (!text) return false;
  IrOperand result = define_temp(b, [&](uint32_t dest) {
    ir::CallProcedure call;
    call.name = std::string(kMidAssignProcedure);
    call.args = {std::move(*current), std::move(*start), std::move(*length), std::move(*text)};
    call.dest = dest;
    return call;
  });
  // The statement is a read, a call and a store. For «Mid(s, 2, 1) = "x"» the variable s is loaded
  // into t1, the call gets t1, 2, 1 and "x" and defines t2, and t2 is stored in s as a plain
  // value.
  b.push_instruction(ir::StoreName{*variable, std::move(result), false});
  return true;
}

// Decides by shape alone. A target that does not fit, such as a Mid with one argument or a Set
// assignment, yields null and is lowered by lower_assignment as an ordinary target.
const Expression::Call* as_mid_statement(const Expression* target, AssignKind kind) {
  if (kind == AssignKind::Set || !target) return nullptr;
  const auto* call = target->as<Expression::Call>();
  if (!call || !(is_name(call->callee.get(), "Mid") || is_name(call->callee.get(), "Mid$"))) {
    return nullptr;
  }
  if (call->args.size() != 2 && call->args.size() != 3) return nullptr;
  if (has_named_argument(call->args)) return nullptr;
  return call;
}

bool lower_err_write(ProcedureBuilder& b, const Expression::Member& target,
                     const Expression* value, AssignKind kind) {
  std::optional<ErrProperty> property = err_property_code(target.name);
  // The property is checked before the value is lowered, so a refused write adds no instructions
  // for its right side.
  if (kind == AssignKind::Set || !property) {
    b.fail_with_code(errors::kErrPropertyWriteUnsupported);
    return false;
  }
  std::optional<IrOperand> operand = lower_expression(b, value);
  if (!operand) return false;
  b.push_instruction(ir::ErrSet{*property, std::move(*operand)});
  return true;
}

// A member with a leading dot or bang has no object of its own. Its path starts from the value of
// the enclosing With object, so «.Name» becomes two segments: that value and the member.
std::optional<IrPath> with_relative_path(ProcedureBuilder& b, IrPathSegment member) {
  std::optional<IrOperand> with_object = b.current_with_object();
  if (!with_object) return std::nullopt;
  return IrPath{IrPathSegment::root_value(std::move(*with_object)), std::move(member)};
}

// Turns a call in the middle of a path into one more segment where it can. «Cells(1, 2).Value»
// becomes the root name Cells, the call arguments 1 and 2 and the member Value, and so a single
// CallMember in place of two.
std::optional<IrPath> lower_call_path(ProcedureBuilder& b, const Expression::Call& call) {
  std::optional<IrPath> path = lower_path(b, call.callee.get());
  if (!path) return std::nullopt;
  std::optional<ByValueArguments> args = lower_arguments_by_value(b, call.args);
  if (!args) return std::nullopt;
  // The test looks at the last segment, which must still be the callee's name; once the arguments
  // are appended it would find them instead.
  mark_member_object_arguments(b, *path, args->positional);
  if (args->named.empty()) {
    path->push_back(IrPathSegment::call_args(std::move(args->positional)));
    return path;
  }
  // A call with named arguments in the middle of a path is made at once; the
  // path goes on from its result.
  IrOperand result = define_temp(b, [&](uint32_t dest) {
    ir::CallMember out;
    out.path = std::move(*path);
    out.args = std::move(args->positional);
    out.named_args = std::move(args->named);
    out.dest = dest;
    // The rest of the path is applied to this result, so it must stay an object and not be reduced
    // to its default member's value.
    out.keep_object = true;
    return out;
  });
  return IrPath{IrPathSegment::root_value(std::move(result))};
}

}  // namespace

// A null expression gives null, so callers need no check of their own. Parentheses are not looked
// through, which lets write_back_of tell «(x)» from «x». The pointer refers into the syntax tree
// and is valid only as long as the tree is.
const std::string* plain_name(const Expression* e) {
  const auto* name = e ? e->as<Expression::Name>() : nullptr;
  return name ? &name->text : nullptr;
}

// Names are compared without regard to ASCII case; a null expression or anything but a plain name
// gives false.
bool is_name(const Expression* e, std::string_view name) {
  const std::string* text = plain_name(e);
  return text && text::ascii_iequals(*text, name);
}

// Reads and writes of Err share this table, so both accept the same three properties.
std::optional<ErrProperty> err_property_code(std::string_view member) {
  if (text::ascii_iequals(member, "Number")) return ErrProperty::Number;
  if (text::ascii_iequals(member, "Description")) return ErrProperty::Description;
  if (text::ascii_iequals(member, "Source")) return ErrProperty::Source;
  return std::nullopt;
}

std::optional<IrOperand> lower_expression(ProcedureBuilder& b, const Expression* e) {
  // Strips parentheses layer by layer and tries for a literal at each one. A literal becomes an
  // operand directly, with no instruction and no temporary.
  while (e) {
    if (std::optional<IrLiteral> literal = lower_literal(*e)) {
      return IrOperand::literal(std::move(*literal));
    }
    const auto* paren = e->as<Expression::Paren>();
    if (!paren) break;
    e = paren->inner.get();
  }
  // Reached with null either because the caller passed it or because a pair of parentheses held
  // nothing.
  if (!e) return fail(b, errors::kExpressionShapeUnsupported);
  if (const auto* name = e->as<Expression::Name>()) {
    return define_temp(b, [&](uint32_t dest) { return ir::LoadName{name->text, dest}; });
  }
  if (const auto* n = e->as<Expression::New>()) {
    return define_temp(b, [&](uint32_t dest) { return ir::NewObject{n->class_name, dest}; });
  }
  if (const auto* u = e->as<Expression::Unary>()) return lower_unary(b, *u);
  if (const auto* binary = e->as<Expression::Binary>()) return lower_binary(b, *binary);
  if (const auto* t = e->as<Expression::TypeOfIs>()) return lower_type_of_is(b, *t);
  // Has to precede the general member case below, which would read Err.Number as a path starting
  // at a variable called Err.
  if (const auto* m = e->as<Expression::Member>(); m && is_err_member(*m)) {
    return lower_err_read(b, *m);
  }
  // Calls go to lower_call and not to lower_path, because only there does a plain name become a
  // CallProcedure with write-backs.
  if (const auto* call = e->as<Expression::Call>()) return lower_call(b, *call);
  if (e->as<Expression::Me>() || e->as<Expression::Bang>() || e->as<Expression::Member>()) {
    std::optional<IrPath> path = lower_path(b, e);
    if (!path) return std::nullopt;
    return read_path(b, std::move(*path));
  }
  return fail(b, errors::kExpressionShapeUnsupported);
}

bool lower_assignment(ProcedureBuilder& b, const Expression* target, const Expression* value,
                      AssignKind kind) {
  // Mid and Err targets are recognised first, since the general code would turn them into writes
  // along a path.
  if (const Expression::Call* mid = as_mid_statement(target, kind)) {
    return lower_mid_statement(b, *mid, value);
  }
  if (const auto* m = target ? target->as<Expression::Member>() : nullptr; m && is_err_member(*m)) {
    return lower_err_write(b, *m, value, kind);
  }
  // The value is lowered before the target's path. In «a(i).b = f()» the call of f therefore runs
  // before i is read.
  std::optional<IrOperand> operand = lower_expression(b, value);
  if (!operand) return false;
  const bool is_set = kind == AssignKind::Set;
  // Set stores the reference itself, so the call that produced the value must not reduce it to a
  // default member's value. A plain assignment leaves the call unmarked.
  if (is_set) mark_keep_object(b, *operand);
  if (const std::string* name = plain_name(target)) {
    b.push_instruction(ir::StoreName{*name, std::move(*operand), is_set});
    return true;
  }
  std::optional<IrPath> path = lower_path(b, target);
  if (!path) return false;
  // A write is a member call that carries an assignment and no destination. Indexes stay in the
  // path: «a(1) = 5» has the root a, the call arguments 1 and the assigned value 5.
  ir::CallMember write;
  write.path = std::move(*path);
  write.assign = IrAssign{std::move(*operand), is_set};
  b.push_instruction(std::move(write));
  return true;
}

// Builds the path from its root outwards: the object is lowered by recursion and the member is
// appended to the result. Instructions for inner calls and indexes are thus emitted in evaluation
// order, while the path's own read or write is left to the caller.
std::optional<IrPath> lower_path(ProcedureBuilder& b, const Expression* e) {
  if (!e) {
    b.fail_with_code(errors::kExpressionShapeUnsupported);
    return std::nullopt;
  }
  if (e->as<Expression::Me>()) return IrPath{IrPathSegment::root_name("Me")};
  if (const auto* name = e->as<Expression::Name>()) {
    return IrPath{IrPathSegment::root_name(name->text)};
  }
  if (const auto* m = e->as<Expression::Member>()) {
    if (!m->object) return with_relative_path(b, IrPathSegment::dot(m->name));
    std::optional<IrPath> path = lower_path(b, m->object.get());
    if (path) path->push_back(IrPathSegment::dot(m->name));
    return path;
  }
  if (const auto* bang = e->as<Expression::Bang>()) {
    if (!bang->object) return with_relative_path(b, IrPathSegment::bang(bang->name));
    std::optional<IrPath> path = lower_path(b, bang->object.get());
    if (path) path->push_back(IrPathSegment::bang(bang->name));
    return path;
  }
  // Parentheses have no effect inside a path, so «(a).b» gives the same segments as «a.b».
  if (const auto* paren = e->as<Expression::Paren>()) return lower_path(b, paren->inner.get());
  if (const auto* call = e->as<Expression::Call>()) return lower_call_path(b, *call);
  // What remains, such as a New expression or an operator, is computed first and its value becomes
  // the root. Me, Bang, Member and Call must be handled above: lower_expression sends the first
  // three back here with the same node, which would recurse without end.
  std::optional<IrOperand> value = lower_expression(b, e);
  if (!value) return std::nullopt;
  return IrPath{IrPathSegment::root_value(std::move(*value))};
}

// The order has to match a call that lists its positional arguments first and its named ones after
// them.
std::vector<std::optional<std::string>> LoweredArguments::all_write_backs() const {
  std::vector<std::optional<std::string>> all = positional_write_back;
  all.insert(all.end(), named_write_back.begin(), named_write_back.end());
  return all;
}

// Evaluates the arguments in source order and sorts them into positional and named. Each operand
// list has a write-back list of the same length, with an empty entry where nothing is written
// back. If one argument fails the whole list fails, but the instructions already emitted for
// earlier arguments stay in the block.
std::optional<LoweredArguments> lower_arguments(ProcedureBuilder& b,
                                                const std::vector<Argument>& args) {
  LoweredArguments out;
  for (const Argument& arg : args) {
    std::optional<std::string> write_back = write_back_of(arg);
    // A skipped argument keeps its place: «f(a, , c)» gives three operands with a missing one in
    // the middle, so c is still the third.
    std::optional<IrOperand> operand = IrOperand::missing();
    if (arg.value) {
      operand = lower_expression(b, arg.value.get());
      if (!operand) return std::nullopt;
    }
    if (arg.name) {
      out.named.push_back(IrNamedArgument{*arg.name, std::move(*operand)});
      out.named_write_back.push_back(std::move(write_back));
    } else {
      out.positional.push_back(std::move(*operand));
      out.positional_write_back.push_back(std::move(write_back));
    }
  }
  return out;
}

// For callers that have no use for write-backs: the arguments are lowered as usual and the
// write-back lists are dropped.
std::optional<ByValueArguments> lower_arguments_by_value(ProcedureBuilder& b,
                                                         const std::vector<Argument>& args) {
  std::optional<LoweredArguments> lowered = lower_arguments(b, args);
  if (!lowered) return std::nullopt;
  return ByValueArguments{std::move(lowered->positional), std::move(lowered->named)};
}

// Asks for the object whatever the defining call looks like. It changes an instruction already in
// the block, so the operand itself can be moved afterwards.
void mark_keep_object(ProcedureBuilder& b, const IrOperand& operand) {
  mark_defining_call(b, operand, [](const auto&) { return true; });
}

void mark_object_arguments(ProcedureBuilder& b, std::string_view name,
                           const std::vector<IrOperand>& positional) {
  if (positional.empty()) return;
  // CallByName works on the object in its first argument, so that object is kept in every case.
  if (text::ascii_iequals(name, "CallByName")) {
    mark_keep_object(b, positional.front());
  } else if (text::ascii_iequals(name, "IsObject") || text::ascii_iequals(name, "TypeName")) {
    // These two keep the object only when the call has arguments. TypeName(a.b(1)) sees the object
    // that the call returns, while TypeName(a.b) sees the value of its default member if it has
    // one.
    mark_defining_call(b, positional.front(), [](const auto& call) { return has_arguments(call); });
  }
}

void mark_member_object_arguments(ProcedureBuilder& b, const IrPath& path,
                                  const std::vector<IrOperand>& positional) {
  if (positional.empty() || path.empty()) return;
  const IrPathSegment& last = path.back();
  // Covers CallByName reached through a qualifier: the last segment must be a dot member of that
  // name, so a bang member or a plain root name does not count.
  if (last.kind == PathSegmentKind::DotMember && text::ascii_iequals(last.name, "CallByName")) {
    mark_keep_object(b, positional.front());
  }
}

}  // namespace slides::vba::lowering
