// Module lowering: the module's tables from its declarations, and one
// procedure of blocks per procedure statement.
#include "vba/ir/lower.h"

#include <utility>

#include "base/text.h"
#include "base/utf8.h"
#include "vba/frontend/module_checker.h"
#include "vba/ir/declared_types.h"
#include "vba/ir/lowering.h"

namespace slides::vba {
namespace {

using lowering::ModuleContext;

// The words of an Option statement's text, split at runs of white space.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  // Validity is settled once for the whole text, so decoding is only tried on well-formed UTF-8.
  // In malformed text each byte counts as one character.
  const bool valid = utf8::is_valid(text);
  std::optional<size_t> word_start;
  size_t pos = 0;
  while (pos < text.size()) {
    // Decoding moves pos past the character, so its start is kept: a word ends before the white
    // space and not after it.
    const size_t here = pos;
    char32_t c = valid ? utf8::decode_at(text, pos) : static_cast<unsigned char>(text[pos++]);
    if (!text::is_white_space(c)) {
      if (!word_start) word_start = here;
    } else if (word_start) {
      words.push_back(text.substr(*word_start, here - *word_start));
      word_start.reset();
    }
  }
  // A word that runs up to the end of the text has no white space behind it to close it.
  if (word_start) words.push_back(text.substr(*word_start));
  return words;
}

// Whether an Option statement reads "<first> <second>" (the first word ASCII
// case-insensitive, the second as `second_matches` says).
template <class Matches>
bool option_is(const Statement::Option& option, std::string_view first, Matches&& second_matches) {
  // The text starts after the word Option: "Base 1" splits into "Base" and "1". Words after the
  // second are ignored.
  std::vector<std::string_view> words = words_of(option.text);
  return words.size() >= 2 && text::ascii_iequals(words[0], first) && second_matches(words[1]);
}

// The result is 1 as soon as one statement says so. Other values, or no such statement, leave it
// at 0.
uint32_t option_base_of(const std::vector<Statement>& items) {
  for (const Statement& s : items) {
    const auto* option = s.as<Statement::Option>();
    if (option && option_is(*option, "base", [](std::string_view w) { return w == "1"; })) {
      return 1;
    }
  }
  return 0;
}

bool option_compare_text_of(const std::vector<Statement>& items) {
  for (const Statement& s : items) {
    const auto* option = s.as<Statement::Option>();
    if (option && option_is(*option, "compare",
                            [](std::string_view w) { return text::ascii_iequals(w, "text"); })) {
      return true;
    }
  }
  return false;
}

// Sorts the front end's diagnostics into two lists, keeping their order, which matters because
// main_pass uses the notes up in source order. Kinds other than Unsupported and Error are ignored,
// and a missing message becomes an empty text.
ModuleNotes notes_of(const std::vector<Diagnostic>& diagnostics) {
  ModuleNotes notes;
  for (const Diagnostic& d : diagnostics) {
    std::string message = d.message.value_or(std::string());
    if (d.kind == DiagnosticKind::Unsupported) {
      notes.unsupported.add(std::move(message), d.first_line);
    } else if (d.kind == DiagnosticKind::Error) {
      notes.syntax.add(std::move(message), d.first_line);
    }
  }
  return notes;
}

// A bound of a module array: a plain decimal Number expression.
std::optional<int64_t> constant_bound(const Expression* e) {
  // Only a Number node counts. A named constant or a computed bound gives no value, even if it
  // could be worked out.
  const auto* number = e ? e->as<Expression::Number>() : nullptr;
  if (!number) return std::nullopt;
  return parse_decimal_i64(number->text);
}

// One bound that is not constant, or whose lower end exceeds its upper end, makes the whole result
// empty. An empty list of bounds is different: it succeeds with no dimensions.
std::optional<std::vector<ArrayDimension>> constant_dims(const std::vector<DeclaredBound>& bounds,
                                                         uint32_t option_base) {
  std::vector<ArrayDimension> dims;
  for (const DeclaredBound& bound : bounds) {
    std::optional<int64_t> upper = constant_bound(bound.upper.get());
    // Only an omitted lower bound takes the Option Base. With base 1, «a(5)» becomes 1 to 5, while
    // «a(0)» becomes 1 to 0 and is rejected below.
    std::optional<int64_t> lower = bound.lower ? constant_bound(bound.lower.get())
                                               : std::optional<int64_t>(option_base);
    if (!upper || !lower || *lower > *upper) return std::nullopt;
    dims.push_back({*lower, *upper});
  }
  return dims;
}

void lower_module_arrays(const std::vector<Statement>& items, uint32_t option_base,
                         IrModule& module) {
  for (const Statement& s : items) {
    const auto* dim = s.as<Statement::Dim>();
    if (!dim) continue;
    for (const Declarator& d : dim->declarators) {
      // Declarators without parentheses are not arrays and are left to the variable tables.
      if (!d.bounds || d.with_events) continue;
      IrType element_type = parse_value_type(d.type);
      if (element_type.is_unsupported()) continue;
      ModuleArray array{d.name, {}, std::move(element_type), false, dim->scope == Scope::Public};
      if (std::optional<std::vector<ArrayDimension>> dims = constant_dims(*d.bounds, option_base)) {
        array.dims = std::move(*dims);
      } else {
        // The array is still listed, with empty dimensions. The flag is what tells it apart from
        // an array declared with no bounds at all.
        array.bounds_not_constant = true;
      }
      module.arrays.push_back(std::move(array));
    }
  }
}

void lower_const(const Statement::Const& c, IrModule& module) {
  const bool is_public = c.scope == Scope::Public;
  for (const ConstDeclarator& d : c.declarators) {
    IrType type = parse_value_type(d.type);
    if (!d.value) continue;
    // A literal is stored directly and any other constant expression as a tree. A value that is
    // neither leaves the constant out of both tables, with no error recorded here.
    if (std::optional<IrLiteral> literal = lower_literal(*d.value)) {
      module.literal_constants.push_back({d.name, std::move(type), std::move(*literal), is_public});
    } else if (std::optional<ConstExpr> tree = lower_const_expr(d.value.get())) {
      module.expression_constants.push_back({d.name, std::move(type), std::move(*tree), is_public});
    }
  }
}

void lower_type_field(const TypeField& field, uint32_t option_base, IrTypeDecl& decl) {
  IrType type = parse_value_type(field.type);
  const IrType variant = IrType::of(IrTypeKind::Variant);
  if (field.type && field.type->is_array) {
    // A fixed array of a built-in type is listed twice, in fixed_array_fields with its dimensions
    // and in fields with its element type. An array without bounds, or with a named or unsupported
    // element type, becomes a Variant field noted as non-builtin.
    if (field.bounds && !type.is_unsupported() && type.kind != IrTypeKind::Named) {
      std::vector<ArrayDimension> dims;
      for (const FieldBound& bound : *field.bounds) {
        // An omitted lower bound takes the module's Option Base, so «b(3)» is 0 to 3 by default
        // and 1 to 3 under Option Base 1.
        dims.push_back({bound.lower.value_or(option_base), bound.upper});
      }
      // The type is copied here because the next line moves it away.
      decl.fixed_array_fields.push_back({field.name, std::move(dims), type});
      decl.fields.push_back({field.name, std::move(type)});
    } else {
      decl.non_builtin_fields.push_back(field.name);
      decl.fields.push_back({field.name, variant});
    }
    return;
  }
  if (type.is_unsupported()) {
    decl.non_builtin_fields.push_back(field.name);
    decl.fields.push_back({field.name, variant});
  } else {
    // A field of a named type keeps that type, unlike an unsupported one that turns into a
    // Variant, yet both are noted as non-builtin.
    if (type.kind == IrTypeKind::Named) decl.non_builtin_fields.push_back(field.name);
    decl.fields.push_back({field.name, std::move(type)});
  }
}

void lower_type(const Statement::TypeDecl& t, uint32_t option_base, IrModule& module) {
  IrTypeDecl decl;
  decl.name = t.name;
  for (const TypeField& field : t.fields) lower_type_field(field, option_base, decl);
  module.types.push_back(std::move(decl));
}

// Members are numbered by a counter while their values are integer constants
// (or absent); from the first other value on, each member is a constant
// expression: its own value, or the previous member plus one. A value that is
// no constant expression ends the enum there.
void lower_enum(const Statement::EnumDecl& e, IrModule& module) {
  const IrType long_type = IrType::of(IrTypeKind::Long);
  int64_t counter = 0;
  bool counting = true;
  std::string previous;
  IrEnum out{e.name, {}};
  for (const EnumMember& member : e.members) {
    // The name is listed before its value is known, so the member that ends the enum still appears
    // among the members, though without a constant.
    out.members.push_back(member.name);
    if (counting) {
      // For the members A, B = 5 and C the counter gives 0, 5 and 6: an absent value takes the
      // counter, and an explicit one resets it.
      std::optional<int64_t> value =
          member.value ? eval_const_integer(member.value.get()) : std::optional<int64_t>(counter);
      if (value) {
        module.literal_constants.push_back(
            {member.name, long_type, IrLiteral::number(std::to_string(*value)), true});
        // The addition is done unsigned because adding 1 to the largest int64_t as a signed value
        // would be undefined behaviour.
        counter = static_cast<int64_t>(static_cast<uint64_t>(*value) + 1);
        previous = member.name;
        continue;
      }
    }
    // The previous name is never empty when it is used here. While counting, an absent value
    // always succeeds, so the first member to arrive has a value of its own. If A = X cannot be
    // evaluated, A becomes the expression X and a following B becomes A + 1.
    std::optional<ConstExpr> tree =
        member.value ? lower_const_expr(member.value.get())
                     : std::optional<ConstExpr>(ConstExpr::binary(
                           BinaryOp::Addition, ConstExpr::of_name(previous),
                           ConstExpr::of_literal(IrLiteral::number("1"))));
    if (!tree) break;
    module.expression_constants.push_back({member.name, long_type, std::move(*tree), true});
    previous = member.name;
    // Counting does not resume: a later member with a plain number is also stored as an expression
    // constant.
    counting = false;
  }
  module.enums.push_back(std::move(out));
}

// The member marked with «Attribute Name.VB_UserMemId = 0» in a procedure's
// body.
std::optional<std::string> default_member_of(const std::vector<Statement>& items) {
  // The first procedure body with a matching attribute decides; later ones are not looked at.
  for (const Statement& s : items) {
    const auto* procedure = s.as<Statement::Procedure>();
    if (!procedure) continue;
    for (const Statement& inner : procedure->body) {
      const auto* attribute = inner.as<Statement::Attribute>();
      if (!attribute || !attribute->value) continue;
      // The last dot separates the member from the attribute: "Value.VB_UserMemId" splits into
      // "Value", which is returned, and the attribute name, which is compared without regard to
      // case.
      size_t dot = attribute->name.rfind('.');
      if (dot == std::string::npos) continue;
      if (!text::ascii_iequals(std::string_view(attribute->name).substr(dot + 1), "vb_usermemid")) {
        continue;
      }
      std::optional<IrLiteral> value = lower_literal(*attribute->value);
      // The value must be a number literal that reads "0" once trimmed. An attribute with another
      // number is passed over and the search goes on.
      if (value && value->kind == LiteralKind::Number && utf8::is_valid(value->text) &&
          text::trim(value->text) == "0") {
        return attribute->name.substr(0, dot);
      }
    }
  }
  return std::nullopt;
}

// Walks the items once in source order. Constants, types, enums and declares fill the module's
// tables and then go on to the note step at the end of the loop; a procedure is lowered in full
// and skips that step.
void main_pass(const std::vector<Statement>& items, ModuleContext& context, IrModule& module) {
  for (const Statement& s : items) {
    if (const auto* c = s.as<Statement::Const>()) {
      lower_const(*c, module);
    } else if (const auto* t = s.as<Statement::TypeDecl>()) {
      lower_type(*t, context.option_base, module);
    } else if (const auto* e = s.as<Statement::EnumDecl>()) {
      lower_enum(*e, module);
    } else if (const auto* d = s.as<Statement::Declare>()) {
      // Without an alias the declared name doubles as the name in the library.
      module.declares.push_back(
          {d->name, d->lib, d->alias.value_or(d->name), d->scope == Scope::Private});
    } else if (const auto* p = s.as<Statement::Procedure>()) {
      lowering::lower_procedure(*p, context, module);
      continue;
    }
    // The front end's note on a construct that is refused only inside a
    // procedure (Declare, WithEvents, Event, Implements, an unsupported
    // statement or a syntax error) is used up here, so the notes are consumed
    // in source order.
    lowering::take_refused_note(context.notes, s);
  }
}

}  // namespace

IrModule lower_module(const ParsedModule& module) { return lower_module_items(module, {}); }

IrModule lower_module_items(const ParsedModule& parsed, const LoweringOptions& options) {
  IrModule module;
  ModuleNotes notes = notes_of(parsed.diagnostics);
  // The base is read before anything else is lowered, because the array bounds and the type fields
  // below depend on it.
  module.option_base = option_base_of(parsed.items);
  ModuleContext context{parsed, options, notes, module.option_base, 0};
  // Variables, New objects and arrays are entered before main_pass, so these tables are already
  // filled when lower_procedure receives the module. The fields set after main_pass, such as
  // option_compare_text and default_member, still have their initial values at that point.
  lowering::declare_variable_slots(parsed.items, module.variables, options);
  for (const Declarator* d : lowering::collect_new_declarators(parsed.items)) {
    // Reading the type without a check relies on collect_new_declarators returning only
    // declarators that have one. «Dim x As New Foo» adds the pair x and Foo.
    module.new_objects.push_back({d->name, d->type->type_name});
  }
  lower_module_arrays(parsed.items, module.option_base, module);
  main_pass(parsed.items, context, module);
  module.option_compare_text = option_compare_text_of(parsed.items);
  // The checker works on the parsed tree and not on the lowered tables, so its result does not
  // depend on how far the lowering got.
  module.compile_errors = check_module(parsed);
  module.default_member = default_member_of(parsed.items);
  for (const Statement& s : parsed.items) {
    if (const auto* i = s.as<Statement::Implements>()) module.implements.push_back(i->interface_name);
  }
  return module;
}

}  // namespace slides::vba
