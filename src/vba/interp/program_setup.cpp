/*
 * Turns a compiled program into the tables a run starts from: known types, constants, module
 * variables and facts about their declarations. set_up_program drives the rest, and its order
 * matters: the type registry comes first because conversions look types up in it, literal
 * constants come before the expressions that name them, and constants come before the variable
 * maps that copy them. Per-module tables are indexed by the module's position in the program.
 * types.current_module names the module whose types are being resolved. The registry and the facts
 * hold pointers into the program, which must stay in place while they are used.
 */
#include "vba/interp/program_setup.h"

#include "vba/interp/declared_types.h"
#include "vba/interp/literals.h"
#include "vba/interp/slot_coercion.h"
#include "vba/runtime/arrays.h"
#include "vba/runtime/ops.h"

namespace slides::vba {

namespace {

std::string after_last_dot(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

std::optional<IrType> declared_type_of(const IrType& type) {
  if (type.kind == IrTypeKind::Variant) return std::nullopt;
  return type;
}

// The first entry of that name: the module's own list first (public or not),
// then the Public entries of all modules, which must agree.
std::optional<VbaValue> constant_value(std::string_view name, size_t module,
                                       const std::vector<std::vector<ConstEntry>>& constants) {
  for (const ConstEntry& entry : constants[module]) {
    if (same_name(entry.name, name)) return entry.value;
  }
  const VbaValue* candidate = nullptr;
  for (const auto& list : constants) {
    for (const ConstEntry& entry : list) {
      if (!entry.is_public || !same_name(entry.name, name)) continue;
      if (candidate == nullptr) {
        candidate = &entry.value;
      } else if (!value_equals(*candidate, entry.value)) {
        return std::nullopt;
      }
    }
  }
  if (candidate != nullptr) return *candidate;
  return std::nullopt;
}

// The first declaration of a name wins. A type that resolve_object_kind knows gives a slot kind
// unless it resolves to Variant, a Named type it does not know goes to unmodelled_types, where
// path_step_unmodelled_type finds it, and other types leave only the declaration.
ModuleFacts module_facts_of(const IrModule& module, const TypeRegistry& types) {
  ModuleFacts facts;
  for (const VariableSlot& slot : module.variables) {
    if (find_named(facts.declarations, slot.name) != nullptr) continue;
    put_named(facts.declarations, slot.name, &slot);
    if (resolve_object_kind(types, slot.type)) {
      const IrType kind = resolve_slot_kind(types, slot.type);
      if (kind.kind != IrTypeKind::Variant) put_named(facts.slot_kinds, slot.name, kind);
    } else if (slot.type.kind == IrTypeKind::Named) {
      put_named(facts.unmodelled_types, slot.name, slot.type.name);
    }
  }
  for (const NewObjectDecl& declaration : module.new_objects) {
    if (find_named(facts.auto_new_classes, declaration.variable) == nullptr) {
      put_named(facts.auto_new_classes, declaration.variable, declaration.class_name);
    }
  }
  return facts;
}

}  // namespace

TypeRegistry build_type_registry(const IrProgram& program, std::shared_ptr<const LibraryView> library) {
  TypeRegistry types;
  for (size_t m = 0; m < program.modules.size(); ++m) {
    const ProgramModule& module = program.modules[m];
    if (module.kind == ModuleKind::Class) {
      types.class_names.push_back(lower_name(module.name));
      types.class_modules.emplace_back(lower_name(module.name), m);
    }
    for (const IrEnum& e : module.module.enums) types.enum_names.push_back(lower_name(e.name));
    for (const IrTypeDecl& record : module.module.types) {
      types.record_types.push_back(&record);
      types.record_type_modules.push_back(m);
    }
  }
  // A second pass, because a class may implement one that stands later in the program, so
  // class_modules must be complete before the lookup. Implements Lib.IShape is looked up as
  // ishape; a name that is no class module is left out.
  for (size_t m = 0; m < program.modules.size(); ++m) {
    std::vector<size_t> implemented;
    for (const std::string& interface_name : program.modules[m].module.implements) {
      const std::string wanted = lower_name(after_last_dot(interface_name));
      for (const auto& [name, index] : types.class_modules) {
        if (name == wanted) {
          implemented.push_back(index);
          break;
        }
      }
    }
    if (!implemented.empty()) types.implemented_classes.emplace(m, std::move(implemented));
  }
  types.library = std::move(library);
  return types;
}

// A slot that is not marked typed, or whose type has no initial value, gets no entry, so a lookup
// by that name finds nothing in the map.
VariableMap build_member_map(const std::vector<VariableSlot>& declarations, const TypeRegistry& types,
                             const SizeBudget& budget) {
  VariableMap members;
  for (const VariableSlot& declaration : declarations) {
    if (!declaration.typed) continue;
    if (auto value = make_initial_value(types, declaration.type, budget)) {
      put_named(members, declaration.name, std::move(*value));
    }
  }
  return members;
}

// The element type is settled in order: a record, then a class, then a plain type or Currency,
// which can come as a Named type. An array of another Named type is left out of the result.
std::vector<std::pair<std::string, VbaValue>> build_array_members(const std::vector<ModuleArray>& arrays,
                                                                  const TypeRegistry& types,
                                                                  const SizeBudget& budget) {
  std::vector<std::pair<std::string, VbaValue>> members;
  for (const ModuleArray& declaration : arrays) {
    std::optional<std::pair<std::string, VbaValue>> record =
        make_initial_record(types, declaration.element_type, budget);
    std::optional<std::string> class_name;
    ElementKind kind = ElementKind::Variant;
    if (!record) {
      class_name = resolve_declared_class(types, declaration.element_type);
      if (class_name) {
        kind = ElementKind::Object;
      } else if (declaration.element_type.kind != IrTypeKind::Named ||
                 is_currency_name(declaration.element_type.name)) {
        kind = conversion_code(declaration.element_type);
      } else {
        continue;
      }
    }
    // An array without bounds, as Dim a() leaves it until a ReDim; it already carries its element
    // kind and class, or its record layout.
    auto unallocated = [&] {
      if (record) return new_dynamic_record_array(record->first, record->second);
      ArrayValue array;
      array.element_kind = kind;
      array.class_name = class_name;
      return array;
    };
    ArrayValue array;
    if (declaration.dims.empty()) {
      array = unallocated();
    } else {
      std::vector<ArrayBound> bounds;
      for (const ArrayDimension& dim : declaration.dims) {
        bounds.push_back(ArrayBound{static_cast<int32_t>(dim.lower), static_cast<int32_t>(dim.upper)});
      }
      auto made = record ? create_record_array(record->first, record->second, std::move(bounds), true, budget)
                         : create_filled_array(kind, std::move(bounds), true, budget);
      // A creation that fails leaves the array unallocated and set-up goes on. The class name is
      // added afterwards because create_filled_array is given only the element kind.
      if (made.ok()) {
        array = std::move(made).value();
        array.class_name = class_name;
      } else {
        array = unallocated();
      }
    }
    members.emplace_back(lower_name(declaration.name), VbaValue::from_array(std::move(array)));
  }
  return members;
}

// A literal that cannot be evaluated still gets an entry, starting from Empty, so the list keeps
// one entry per declaration. Names are stored in lower case, which the direct comparison in
// evaluate_constant_expression relies on.
std::vector<ConstEntry> literal_constant_entries(const IrModule& module, const TypeRegistry& types,
                                                 const LocaleSettings& locale) {
  std::vector<ConstEntry> entries;
  for (const LiteralConstant& constant : module.literal_constants) {
    auto evaluated = eval_literal(constant.value);
    VbaValue value = evaluated.ok() ? std::move(evaluated).value() : VbaValue::empty();
    std::optional<IrType> slot;
    if (auto declared = declared_type_of(constant.type)) slot = resolve_slot_kind(types, *declared);
    entries.push_back(ConstEntry{lower_name(constant.name), constant.is_public, coerce_if_declared(value, slot, locale)});
  }
  return entries;
}

// None means not computable now, be it for a missing name, an ambiguous one or a failed operation;
// bind_expression_constants may then try again in another round. Operands are evaluated by
// recursion, and one that gives none makes the whole expression none.
std::optional<VbaValue> evaluate_constant_expression(const ConstExpr& expression, size_t module,
                                                     const std::vector<std::vector<ConstEntry>>& constants,
                                                     const LocaleSettings& locale, const LibraryView* library) {
  switch (expression.kind) {
    case ConstExprKind::Literal: {
      auto value = eval_literal(expression.literal);
      if (!value.ok()) return std::nullopt;
      return std::move(value).value();
    }
    case ConstExprKind::Name: {
      const std::string name = lower_name(expression.name);
      // A project constant comes before a built-in one, and the library is asked last. Another
      // module's Public constant counts, its private one does not.
      if (auto value = constant_value(name, module, constants)) return value;
      bool declared_anywhere = false;
      for (const auto& list : constants) {
        for (const ConstEntry& entry : list) declared_anywhere |= entry.is_public && entry.name == name;
      }
      if (declared_anywhere) return std::nullopt;  // ambiguous
      if (auto builtin = lookup_builtin_constant(name)) return builtin;
      if (library != nullptr) return library->find_constant(name);
      return std::nullopt;
    }
    case ConstExprKind::Unary: {
      if (expression.operands.empty()) return std::nullopt;
      auto operand = evaluate_constant_expression(expression.operands[0], module, constants, locale, library);
      if (!operand) return std::nullopt;
      auto value = apply_unary_operator(expression.unary_op, *operand, locale);
      if (!value.ok()) return std::nullopt;
      return std::move(value).value();
    }
    case ConstExprKind::Binary: {
      if (expression.operands.size() != 2) return std::nullopt;
      auto left = evaluate_constant_expression(expression.operands[0], module, constants, locale, library);
      if (!left) return std::nullopt;
      auto right = evaluate_constant_expression(expression.operands[1], module, constants, locale, library);
      if (!right) return std::nullopt;
      auto value = apply_binary_operator(expression.binary_op, *left, *right, locale, OperandFacts{}, false);
      if (!value.ok()) return std::nullopt;
      return std::move(value).value();
    }
  }
  return std::nullopt;
}

// Works in rounds, since a constant may name one declared later. With the literal C = 3, then A =
// B + 1 and B = C * 2, the first round leaves A pending and binds B to 6, and the second binds A
// to 7. A bound value is visible at once to the rest of the same round.
void bind_expression_constants(const IrProgram& program, TypeRegistry& types, const LocaleSettings& locale,
                               std::vector<std::vector<ConstEntry>>& constants) {
  std::vector<std::pair<size_t, const ExpressionConstant*>> pending;
  for (size_t m = 0; m < program.modules.size(); ++m) {
    for (const ExpressionConstant& constant : program.modules[m].module.expression_constants) {
      pending.emplace_back(m, &constant);
    }
  }
  while (!pending.empty()) {
    std::vector<std::pair<size_t, const ExpressionConstant*>> next;
    for (const auto& [m, constant] : pending) {
      auto value = evaluate_constant_expression(constant->value, m, constants, locale, types.library.get());
      if (!value) {
        next.emplace_back(m, constant);
        continue;
      }
      // The declared type is resolved from the declaring module's point of view. When the
      // conversion fails, the constant keeps its unconverted value.
      if (auto declared = declared_type_of(constant->type)) {
        types.current_module = m;
        auto converted = coerce_to_slot_kind(*value, resolve_slot_kind(types, *declared), locale);
        if (converted.ok()) value = std::move(converted).value();
      }
      constants[m].push_back(ConstEntry{lower_name(constant->name), constant->is_public, std::move(*value)});
    }
    // A round that binds nothing ends the loop, since another would change nothing. What is left,
    // such as A = B with B = A, gets no entry.
    if (next.size() == pending.size()) break;
    pending = std::move(next);
  }
  types.current_module.reset();
}

// Needs module_constants[module] to be filled, because the constants are copied into the map
// beside variables and arrays. The caller's current_module is put back at the end; set_up_program
// goes on using it for module_facts_of.
VariableMap build_instance_members(RunState& state, size_t module) {
  const std::optional<size_t> saved = state.types.current_module;
  state.types.current_module = module;
  const IrModule& code = state.module(module);
  VariableMap members = build_member_map(code.variables, state.types, state.locale.size_budget);
  for (auto& [name, value] : build_array_members(code.arrays, state.types, state.locale.size_budget)) {
    put_named(members, name, std::move(value));
  }
  for (const ConstEntry& entry : state.module_constants[module]) put_named(members, entry.name, entry.value);
  state.types.current_module = saved;
  return members;
}

void set_up_program(RunState& state) {
  const IrProgram& program = state.program;
  state.types = build_type_registry(program, state.environment.library);
  state.module_constants.clear();
  for (size_t m = 0; m < program.modules.size(); ++m) {
    state.types.current_module = m;
    state.module_constants.push_back(literal_constant_entries(program.modules[m].module, state.types, state.locale));
  }
  state.types.current_module.reset();
  bind_expression_constants(program, state.types, state.locale, state.module_constants);

  state.module_variables.clear();
  state.module_facts.clear();
  for (size_t m = 0; m < program.modules.size(); ++m) {
    state.types.current_module = m;
    state.module_variables.push_back(build_instance_members(state, m));
    state.module_facts.push_back(module_facts_of(program.modules[m].module, state.types));
  }
  state.types.current_module.reset();

  // One table of Public constants over all modules. Values that differ turn the entry into none,
  // and it stays so: 1, 2 and then 1 again still ends as none.
  for (const auto& list : state.module_constants) {
    for (const ConstEntry& entry : list) {
      if (!entry.is_public) continue;
      auto it = state.public_constants.find(entry.name);
      if (it == state.public_constants.end()) {
        state.public_constants.emplace(entry.name, entry.value);
      } else if (it->second && !value_equals(*it->second, entry.value)) {
        it->second.reset();
      }
    }
  }
  // Only standard modules add their Public variables and arrays to the project-wide names; those
  // of class and form modules are passed over.
  for (size_t m = 0; m < program.modules.size(); ++m) {
    if (program.modules[m].kind != ModuleKind::Standard) continue;
    for (const VariableSlot& slot : program.modules[m].module.variables) {
      if (slot.is_public) state.public_names.emplace(lower_name(slot.name), m);
    }
    for (const ModuleArray& array : program.modules[m].module.arrays) {
      if (array.is_public) state.public_names.emplace(lower_name(array.name), m);
    }
  }
  // One row for each module and one entry for each procedure, so the table can be indexed by
  // module and then by procedure.
  state.frame_tables.assign(program.modules.size(), {});
  for (size_t m = 0; m < program.modules.size(); ++m) {
    state.frame_tables[m].resize(program.modules[m].module.procedures.size());
  }
}

}  // namespace slides::vba
