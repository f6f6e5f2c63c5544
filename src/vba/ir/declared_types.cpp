/*
 * Maps the type clauses and constant expressions of the syntax tree to the types and literals of
 * the intermediate code. Types go through resolve_declared_type, which recognizes class names and
 * leaves the rest to parse_value_type. Constants go through lower_literal, on which both
 * lower_const_expr and eval_const_integer build. Refusal is a value here: an unsupported type or
 * an empty optional, which the caller has to check.
 */
#include "vba/ir/declared_types.h"

#include <unicode/uchar.h>

#include <array>

#include "base/text.h"
#include "base/utf8.h"

namespace slides::vba {
namespace {

struct BuiltinType {
  std::string_view name;
  IrTypeKind kind;
};

constexpr std::array<BuiltinType, 9> kBuiltinTypes = {{
    {"Variant", IrTypeKind::Variant},
    {"Object", IrTypeKind::Object},
    {"Integer", IrTypeKind::Integer},
    {"Long", IrTypeKind::Long},
    {"Single", IrTypeKind::Single},
    {"Double", IrTypeKind::Double},
    {"String", IrTypeKind::String},
    {"Boolean", IrTypeKind::Boolean},
    {"Date", IrTypeKind::Date},
}};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "String * n": an optional "+", then digits making 1 to 4294967295.
std::optional<uint32_t> parse_fixed_length(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Tested after each digit, so value is at most 4294967295 before the next step and the 64-bit
    // product cannot overflow, however long the text is.
    if (value > UINT32_MAX) return std::nullopt;
  }
  if (value == 0) return std::nullopt;
  return static_cast<uint32_t>(value);
}

// Works on Unicode properties, not ASCII ranges, so type names in other scripts are accepted along
// with letter-like and other numbers.
bool is_letter_or_digit(char32_t c) {
  auto u = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(u, UCHAR_ALPHABETIC)) return true;
  int8_t type = u_charType(u);
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// A type name of letters, digits, "." and "_" only.
bool is_plain_type_name(std::string_view name) {
  // Validity is checked first because the loop decodes whole characters and relies on well-formed
  // sequences to move pos forward.
  if (!utf8::is_valid(name)) return false;
  size_t pos = 0;
  while (pos < name.size()) {
    char32_t c = utf8::decode_at(name, pos);
    if (c != '.' && c != '_' && !is_letter_or_digit(c)) return false;
  }
  return true;
}

// The string literal's text: the quotes removed and doubled quotes folded when
// the text is quoted, else the text unchanged.
std::string unquote(std::string_view text) {
  // The length test keeps a lone quote from counting as both the opening and the closing one.
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::string(text);
  std::string_view inner = text.substr(1, text.size() - 2);
  std::string out;
  out.reserve(inner.size());
  for (size_t i = 0; i < inner.size(); ++i) {
    out += inner[i];
    // Skips the second quote of a pair after the first was copied: "a""b" becomes a"b.
    if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
  }
  return out;
}

}  // namespace

std::optional<int64_t> parse_decimal_i64(std::string_view text) {
  if (!utf8::is_valid(text)) return std::nullopt;
  text = text::trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // The negative side reaches one further: 9223372036854775808 is allowed after a minus sign, but
  // only 9223372036854775807 without it.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
    auto digit = static_cast<uint64_t>(c - '0');
    // Checks before multiplying, so magnitude never passes the limit. At 922337203685477580 with
    // next digit 8, the positive bound is 922337203685477579 and the text is refused; the negative
    // bound is 922337203685477580 and it passes.
    if (magnitude > (limit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  // Negated in unsigned arithmetic, because the magnitude of the smallest value does not fit a
  // signed 64-bit integer.
  return negative ? static_cast<int64_t>(uint64_t{0} - magnitude) : static_cast<int64_t>(magnitude);
}

IrType parse_value_type(const std::optional<TypeClause>& clause) {
  if (!clause) return IrType::of(IrTypeKind::Variant);
  // A fixed length decides the type alone; the type name is not looked at. A length that is not a
  // plain number, or is outside the accepted range, makes the type unsupported.
  if (clause->fixed_length) {
    const auto* number = clause->fixed_length->as<Expression::Number>();
    if (!number) return IrType::unsupported();
    std::optional<uint32_t> length = parse_fixed_length(number->text);
    return length ? IrType::fixed_string(*length) : IrType::unsupported();
  }
  for (const BuiltinType& builtin : kBuiltinTypes) {
    if (text::ascii_iequals(clause->type_name, builtin.name)) return IrType::of(builtin.kind);
  }
  // Built-in names were matched above, so this refuses New only for other names. As New Collection
  // still works through resolve_declared_type, which answers Object before coming here.
  if (clause->type_name.empty() || clause->is_new) return IrType::unsupported();
  if (!is_plain_type_name(clause->type_name)) return IrType::unsupported();
  return IrType::named(clause->type_name);
}

IrType resolve_declared_type(const std::optional<TypeClause>& clause,
                             const std::vector<std::string>& class_names) {
  // Clauses with a fixed length or an array mark skip the class names, so an array of Collection
  // becomes a named type and not Object.
  if (clause && !clause->fixed_length && !clause->is_array) {
    const std::string& name = clause->type_name;
    bool is_class = text::ascii_iequals(name, "collection") ||
                    text::ascii_iequals(name, "vba.collection");
    for (const std::string& class_name : class_names) {
      if (text::ascii_iequals(name, class_name)) is_class = true;
    }
    if (is_class) return IrType::of(IrTypeKind::Object);
  }
  return parse_value_type(clause);
}

std::optional<IrLiteral> lower_literal(const Expression& e) {
  if (const auto* n = e.as<Expression::Number>()) return IrLiteral::number(n->text);
  if (const auto* s = e.as<Expression::StringLit>()) return IrLiteral::string(unquote(s->text));
  if (const auto* d = e.as<Expression::DateLit>()) return IrLiteral::date(d->text);
  if (const auto* b = e.as<Expression::Boolean>()) return IrLiteral::of_bool(b->value);
  if (e.as<Expression::Nothing>()) return IrLiteral::of(LiteralKind::Nothing);
  if (e.as<Expression::Null>()) return IrLiteral::of(LiteralKind::Null);
  if (e.as<Expression::Empty>()) return IrLiteral::of(LiteralKind::Empty);
  if (const auto* u = e.as<Expression::Unary>()) {
    // One sign directly before a number is folded into its text: -5 becomes the literal "-5". A
    // second sign, as in --5, or a sign before a name is no literal.
    const auto* number = u->operand ? u->operand->as<Expression::Number>() : nullptr;
    if (!number) return std::nullopt;
    if (u->op == UnaryOp::Plus) return IrLiteral::number(number->text);
    if (u->op == UnaryOp::Negate) return IrLiteral::number("-" + number->text);
  }
  return std::nullopt;
}

std::optional<ConstExpr> lower_const_expr(const Expression* e) {
  if (!e) return std::nullopt;
  // Literals are tried first, so -5 becomes a single literal, while -X goes on to the unary case
  // below. A part that cannot be lowered refuses the whole expression.
  if (std::optional<IrLiteral> literal = lower_literal(*e)) {
    return ConstExpr::of_literal(std::move(*literal));
  }
  if (const auto* name = e->as<Expression::Name>()) return ConstExpr::of_name(name->text);
  if (const auto* u = e->as<Expression::Unary>()) {
    std::optional<ConstExpr> operand = lower_const_expr(u->operand.get());
    if (!operand) return std::nullopt;
    return ConstExpr::unary(u->op, std::move(*operand));
  }
  if (const auto* b = e->as<Expression::Binary>()) {
    std::optional<ConstExpr> left = lower_const_expr(b->left.get());
    if (!left) return std::nullopt;
    std::optional<ConstExpr> right = lower_const_expr(b->right.get());
    if (!right) return std::nullopt;
    return ConstExpr::binary(b->op, std::move(*left), std::move(*right));
  }
  if (const auto* m = e->as<Expression::Member>()) {
    // Only one level of qualification is accepted: A.B becomes the name "A.B", but A.B.C is
    // refused because its object is itself a member access.
    const auto* object = m->object ? m->object->as<Expression::Name>() : nullptr;
    if (!object) return std::nullopt;
    return ConstExpr::of_name(object->text + "." + m->name);
  }
  // Parentheses leave no node behind; the grouping survives in the shape of the tree.
  if (const auto* p = e->as<Expression::Paren>()) return lower_const_expr(p->inner.get());
  return std::nullopt;
}

std::optional<int64_t> eval_const_integer(const Expression* e) {
  // Walks the chain of signs without recursion: Plus is skipped, every Negate
  // flips the sign of the value (with two's-complement wrap).
  bool negate = false;
  while (e) {
    const auto* u = e->as<Expression::Unary>();
    // Not ends the walk and is then refused by lower_literal. Parentheses also end it, so -(5)
    // gives no value although lower_const_expr accepts it.
    if (!u || u->op == UnaryOp::Not) break;
    if (u->op == UnaryOp::Negate) negate = !negate;
    e = u->operand.get();
  }
  if (!e) return std::nullopt;
  std::optional<IrLiteral> literal = lower_literal(*e);
  if (!literal || literal->kind != LiteralKind::Number) return std::nullopt;
  // Only whole decimal digits pass, so 1.5 gives no value. For --5 the sign flips twice and the
  // result is 5.
  std::optional<int64_t> value = parse_decimal_i64(literal->text);
  if (!value) return std::nullopt;
  if (!negate) return value;
  return static_cast<int64_t>(uint64_t{0} - static_cast<uint64_t>(*value));
}

}  // namespace slides::vba
