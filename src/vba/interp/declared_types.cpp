/*
 * Turns declared type names into slot kinds, start values and conversion codes, and checks class
 * instances against a declared class. The project's own records, classes and enums hide library
 * types of the same name, a rule kept in resolve_library_type_name. A record counts only once
 * find_record_type has validated its nested fields. make_initial_value builds such records field
 * by field, by recursion, and leaves the plain kinds to make_initial_scalar. The shared state is
 * the TypeRegistry, which is only read here.
 */
#include "vba/interp/declared_types.h"

#include <algorithm>

#include "vba/runtime/arrays.h"
#include "vba/runtime/builtins_common.h"
#include "vba/interp/slot_coercion.h"

namespace slides::vba {

namespace {

// Bounds the descent in check_record_field_type. It is also what ends a cycle such as A holding B
// holding A, which the test for a direct self-reference does not catch.
constexpr unsigned kRecordNestingLimit = 8;

bool in_lowered_list(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return same_name(n, name); });
}

// An alias target read as a VarType number: an optional "+" and decimal digits,
// at most 65535.
std::optional<uint32_t> var_type_number(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    // Testing after each digit keeps the next product at or below 65535 * 10 + 9, which fits in 32
    // bits, so a long run of digits cannot wrap round to an acceptable number.
    if (value > 65535) return std::nullopt;
  }
  return value;
}

LibraryTypeLookup declared(IrType type) {
  return LibraryTypeLookup{LibraryTypeLookup::Kind::Declared, std::move(type)};
}

LibraryTypeLookup var_type_lookup(uint32_t number) {
  switch (number) {
    case 2: return declared(IrType::of(IrTypeKind::Integer));
    case 3: return declared(IrType::of(IrTypeKind::Long));
    case 4: return declared(IrType::of(IrTypeKind::Single));
    case 5: return declared(IrType::of(IrTypeKind::Double));
    // Currency is passed on as a named type, which is_currency_name recognises later.
    case 6: return declared(IrType::named("Currency"));
    case 7: return declared(IrType::of(IrTypeKind::Date));
    case 8: return declared(IrType::of(IrTypeKind::String));
    case 9: case 13: return declared(IrType::of(IrTypeKind::Object));
    case 11: return declared(IrType::of(IrTypeKind::Boolean));
    case 12: return declared(IrType::of(IrTypeKind::Variant));
    default: return {};
  }
}

// An alias entry gives an empty lookup here, so the caller has to follow the alias first.
LibraryTypeLookup object_or_enum(const LibraryTypeKind* kind) {
  if (kind == nullptr) return {};
  if (kind->tag == LibraryTypeKind::Tag::Object) return {LibraryTypeLookup::Kind::ObjectType, {}};
  if (kind->tag == LibraryTypeKind::Tag::Enum) return {LibraryTypeLookup::Kind::EnumType, {}};
  return {};
}

// Only the fields listed as non-builtin are examined, so a record without such fields is valid at
// once.
bool record_is_valid(const TypeRegistry& types, const IrTypeDecl& record) {
  for (const std::string& field : record.non_builtin_fields) {
    if (!check_record_field_type(types, record, field, 0)) return false;
  }
  return true;
}

const IrFixedArrayField* find_array_field(const IrTypeDecl& record, std::string_view name) {
  for (const IrFixedArrayField& field : record.fixed_array_fields) {
    if (same_name(field.name, name)) return &field;
  }
  return nullptr;
}

std::optional<VbaValue> initial_array_field(const IrFixedArrayField& field, const SizeBudget& budget) {
  const ElementKind kind = conversion_code(field.element_type);
  // Without dimensions the field starts as an array that has an element kind but no bounds. With
  // dimensions the elements are created within the budget, and a failure there makes
  // make_initial_value give up the whole record.
  if (field.dims.empty()) {
    ArrayValue array;
    array.element_kind = kind;
    return VbaValue::from_array(std::move(array));
  }
  std::vector<ArrayBound> bounds;
  for (const ArrayDimension& dim : field.dims) {
    bounds.push_back(ArrayBound{static_cast<int32_t>(dim.lower), static_cast<int32_t>(dim.upper)});
  }
  auto array = create_filled_array(kind, std::move(bounds), true, budget);
  if (!array.ok()) return std::nullopt;
  return VbaValue::from_array(std::move(array).value());
}

}  // namespace

bool is_currency_name(std::string_view name) { return name.size() == 8 && same_name(name, "currency"); }

bool is_class_name(const TypeRegistry& types, std::string_view name) {
  return in_lowered_list(types.class_names, name);
}

bool is_enum_name(const TypeRegistry& types, std::string_view name) { return in_lowered_list(types.enum_names, name); }

LibraryTypeLookup lookup_library_type(const LibraryView* library, std::string_view name) {
  if (library == nullptr) return {};
  const std::string key = lower_name(name);
  const LibraryTypeKind* kind = library->find_type(key);
  if (kind == nullptr) return {};
  // A numeric alias target is a VarType, so "+8" gives String. Another target is looked up by
  // name, one step only: an alias to an alias gives an empty lookup, so the search cannot go round
  // in a loop.
  if (kind->tag != LibraryTypeKind::Tag::Alias) return object_or_enum(kind);
  if (auto number = var_type_number(kind->alias_target)) return var_type_lookup(*number);
  const LibraryTypeKind* target = library->find_type(lower_name(kind->alias_target));
  if (target == nullptr || target->tag == LibraryTypeKind::Tag::Alias) return {};
  return object_or_enum(target);
}

LibraryTypeLookup resolve_library_type_name(const TypeRegistry& types, std::string_view name) {
  // For a name the project itself defines the answer is empty, and callers have to test for
  // records, classes and enums on their own. A record that fails validation does not hide the
  // library type, because find_record_type returns null for it.
  if (is_currency_name(name) || find_record_type(types, name) != nullptr || is_class_name(types, name) ||
      is_enum_name(types, name) || !types.library) {
    return {};
  }
  return lookup_library_type(types.library.get(), name);
}

const IrTypeDecl* find_record_type_in_current_module(const TypeRegistry& types, std::string_view name) {
  if (!types.current_module) return nullptr;
  // The two lists are matched by index, and the shorter length keeps the loop from reading past
  // either of them. Unlike the result of find_record_type, the record returned here has not been
  // validated.
  const size_t n = std::min(types.record_types.size(), types.record_type_modules.size());
  for (size_t i = 0; i < n; ++i) {
    if (types.record_type_modules[i] == *types.current_module && same_name(types.record_types[i]->name, name)) {
      return types.record_types[i];
    }
  }
  return nullptr;
}

bool check_record_field_type(const TypeRegistry& types, const IrTypeDecl& record, std::string_view field,
                             unsigned depth) {
  const IrTypeField* found = nullptr;
  for (const IrTypeField& f : record.fields) {
    if (same_name(f.name, field)) {
      found = &f;
      break;
    }
  }
  if (found == nullptr || found->type.kind != IrTypeKind::Named) return false;
  const std::string& type_name = found->type.name;
  // A record of the current module wins over one of the same name elsewhere. The search does not
  // use find_record_type, because that would start validation again from depth 0 and a cycle of
  // records would never end.
  const IrTypeDecl* inner = find_record_type_in_current_module(types, type_name);
  if (inner == nullptr) {
    for (const IrTypeDecl* candidate : types.record_types) {
      if (same_name(candidate->name, type_name)) {
        inner = candidate;
        break;
      }
    }
  }
  // No record has this name at this point, so resolve_library_type_name, although it calls
  // find_record_type, finds nothing to validate and does not restart the descent.
  if (inner == nullptr) {
    // Byte, LongLong and LongPtr fields hold numbers converted as variables of
    // those types are.
    return is_currency_name(type_name) || is_class_name(types, type_name) || is_enum_name(types, type_name) ||
           is_library_scalar_name(type_name) || resolve_library_type_name(types, type_name).found();
  }
  if (same_name(inner->name, record.name)) return false;
  // Each step into an inner record adds one level. Starting from depth 0, the ninth step makes
  // this 9 and fails, unless that inner record has no non-builtin fields, which is accepted before
  // the limit is tested.
  const unsigned next = depth + 1;
  if (inner->non_builtin_fields.empty()) return true;
  if (next > kRecordNestingLimit) return false;
  for (const std::string& name : inner->non_builtin_fields) {
    if (!check_record_field_type(types, *inner, name, next)) return false;
  }
  return true;
}

const IrTypeDecl* find_record_type(const TypeRegistry& types, std::string_view name) {
  if (const IrTypeDecl* own = find_record_type_in_current_module(types, name)) {
    // An invalid record in the current module ends the search with null; a record of the same name
    // in another module does not stand in for it. Without one in the current module, the first
    // valid match is taken.
    return record_is_valid(types, *own) ? own : nullptr;
  }
  for (const IrTypeDecl* record : types.record_types) {
    if (same_name(record->name, name) && record_is_valid(types, *record)) return record;
  }
  return nullptr;
}

// Reduces a declared name to the kind its slot holds: a class becomes Object, an enum Long and a
// library object Variant. Records and Currency come back unchanged, because the library lookup
// gives NotFound for them.
IrType resolve_slot_kind(const TypeRegistry& types, const IrType& declared_type) {
  if (declared_type.kind != IrTypeKind::Named) return declared_type;
  const std::string& name = declared_type.name;
  const bool record = find_record_type(types, name) != nullptr;
  if (!record && is_class_name(types, name)) return IrType::of(IrTypeKind::Object);
  if (!record && is_enum_name(types, name)) return IrType::of(IrTypeKind::Long);
  const LibraryTypeLookup library = resolve_library_type_name(types, name);
  switch (library.kind) {
    case LibraryTypeLookup::Kind::NotFound: return declared_type;
    case LibraryTypeLookup::Kind::ObjectType: return IrType::of(IrTypeKind::Variant);
    case LibraryTypeLookup::Kind::EnumType: return IrType::of(IrTypeKind::Long);
    case LibraryTypeLookup::Kind::Declared: return library.declared;
  }
  return declared_type;
}

// Tells whether the type is known at all, not whether it is an object: Integer gives true, while a
// named type has to match Currency, a record, a class, an enum or a library type.
bool resolve_object_kind(const TypeRegistry& types, const IrType& declared_type) {
  if (declared_type.kind == IrTypeKind::Unsupported) return false;
  if (declared_type.kind != IrTypeKind::Named) return true;
  const std::string& name = declared_type.name;
  return is_currency_name(name) || find_record_type(types, name) != nullptr || is_class_name(types, name) ||
         is_enum_name(types, name) || resolve_library_type_name(types, name).found();
}

ElementKind conversion_code(const IrType& slot_kind) {
  switch (slot_kind.kind) {
    case IrTypeKind::Integer: return ElementKind::Integer;
    case IrTypeKind::Long: return ElementKind::Long;
    case IrTypeKind::Single: return ElementKind::Single;
    case IrTypeKind::Double: return ElementKind::Double;
    case IrTypeKind::String:
    case IrTypeKind::FixedString: return ElementKind::String;
    case IrTypeKind::Boolean: return ElementKind::Boolean;
    case IrTypeKind::Date: return ElementKind::Date;
    case IrTypeKind::Object: return ElementKind::Object;
    // Any other name converts as Variant, so an enum name gives Long only after resolve_slot_kind
    // has reduced it to that kind.
    case IrTypeKind::Named: return is_currency_name(slot_kind.name) ? ElementKind::Currency : ElementKind::Variant;
    case IrTypeKind::Variant:
    case IrTypeKind::Unsupported: return ElementKind::Variant;
  }
  return ElementKind::Variant;
}

std::optional<VbaValue> make_initial_scalar(const IrType& slot_kind, const std::vector<const IrTypeDecl*>& records,
                                            const SizeBudget& budget) {
  switch (slot_kind.kind) {
    case IrTypeKind::Variant: return VbaValue::empty();
    case IrTypeKind::Object: return VbaValue::nothing();
    case IrTypeKind::Integer: return VbaValue::from_integer(0);
    case IrTypeKind::Long: return VbaValue::from_long(0);
    case IrTypeKind::Single: return VbaValue::from_single(0);
    case IrTypeKind::Double: return VbaValue::from_double(0);
    case IrTypeKind::String: return VbaValue::from_string("");
    case IrTypeKind::FixedString: {
      // The start value is `length` NUL characters, not an empty text. It is built through
      // build_within, and if that fails the type has no start value.
      const uint64_t length = slot_kind.length;
      auto text = build_within(budget, length, [&] { return std::string(length, '\0'); });
      if (!text.ok()) return std::nullopt;
      return std::move(text).value();
    }
    case IrTypeKind::Boolean: return VbaValue::from_boolean(false);
    case IrTypeKind::Date: return VbaValue::from_date(0);
    case IrTypeKind::Unsupported: return std::nullopt;
    case IrTypeKind::Named: break;
  }
  if (is_currency_name(slot_kind.name)) return VbaValue::from_currency(Currency{0});
  const IrTypeDecl* record = nullptr;
  for (const IrTypeDecl* candidate : records) {
    if (same_name(candidate->name, slot_kind.name)) {
      record = candidate;
      break;
    }
  }
  // Only records without non-builtin fields are built here. The others need the type registry,
  // which this function does not receive and make_initial_value does.
  if (record == nullptr || !record->non_builtin_fields.empty()) return std::nullopt;
  RecordValue value;
  for (const IrTypeField& field : record->fields) {
    // A field that has no start value is left out of the record here, whereas make_initial_value
    // gives up the whole record in that case.
    if (auto initial = make_initial_scalar(field.type, records, budget)) value.set(field.name, std::move(*initial));
  }
  return VbaValue::from_record(std::move(value));
}

std::optional<VbaValue> make_initial_value(const TypeRegistry& types, const IrType& declared_type,
                                           const SizeBudget& budget) {
  if (declared_type.kind == IrTypeKind::Named) {
    // This has to come before resolve_slot_kind, which reduces a library object to Variant, so the
    // slot would start as Empty instead of Nothing.
    if (resolve_library_type_name(types, declared_type.name).kind == LibraryTypeLookup::Kind::ObjectType) {
      return VbaValue::nothing();
    }
    if (const IrTypeDecl* record = find_record_type(types, declared_type.name)) {
      RecordValue value;
      for (const IrTypeField& field : record->fields) {
        std::optional<VbaValue> initial;
        // Array fields are matched by field name first, because their dimensions are kept in
        // fixed_array_fields and the branches below do not look there.
        if (const IrFixedArrayField* array_field = find_array_field(*record, field.name)) {
          initial = initial_array_field(*array_field, budget);
        } else if (field.type.kind == IrTypeKind::Named && is_library_scalar_name(field.type.name)) {
          initial = library_scalar_zero(field.type.name);
        } else {
          initial = make_initial_value(types, field.type, budget);
        }
        if (!initial) return std::nullopt;
        value.set(field.name, std::move(*initial));
      }
      return VbaValue::from_record(std::move(value));
    }
  }
  return make_initial_scalar(resolve_slot_kind(types, declared_type), types.record_types, budget);
}

std::optional<std::pair<std::string, VbaValue>> make_initial_record(const TypeRegistry& types,
                                                                    const IrType& declared_type,
                                                                    const SizeBudget& budget) {
  if (declared_type.kind != IrTypeKind::Named || is_currency_name(declared_type.name)) return std::nullopt;
  auto value = make_initial_value(types, declared_type, budget);
  // This test does the real selection: a declared enum is also a named type, but its start value
  // is a Long, so no record is returned.
  if (!value || !value->is(ValueKind::Record)) return std::nullopt;
  return std::make_pair(declared_type.name, std::move(*value));
}

// Gives back the name as it was declared. A record hides a class of the same name, and enums,
// Currency and unknown names give none.
std::optional<std::string> resolve_declared_class(const TypeRegistry& types, const IrType& declared_type) {
  if (declared_type.kind != IrTypeKind::Named) return std::nullopt;
  const std::string& name = declared_type.name;
  if (find_record_type(types, name) != nullptr) return std::nullopt;
  if (is_class_name(types, name)) return name;
  if (resolve_library_type_name(types, name).kind == LibraryTypeLookup::Kind::ObjectType) return name;
  return std::nullopt;
}

}  // namespace slides::vba

namespace slides::vba {

Flow<VbaValue> check_object_type(const TypeRegistry& types, const IrType& declared, VbaValue value) {
  // Only class instances are judged. Nothing, host objects and scalars pass unchanged, and so does
  // a value whose declared type is a record.
  if (declared.kind != IrTypeKind::Named || find_record_type(types, declared.name) != nullptr) return value;
  if (!value.is(ValueKind::ClassInstance)) return value;
  // Only the part after the last dot is compared, so "Project.Shape" looks for the class module
  // Shape.
  const size_t dot = declared.name.rfind('.');
  const std::string_view class_name =
      dot == std::string::npos ? std::string_view(declared.name) : std::string_view(declared.name).substr(dot + 1);
  std::optional<size_t> wanted;
  for (const auto& [name, module] : types.class_modules) {
    if (same_name(name, class_name)) {
      wanted = module;
      break;
    }
  }
  // A declared name that matches no class module cannot be judged here, so the instance passes
  // unchanged.
  if (!wanted) return value;
  const ClassInstanceRef& ref = value.class_instance();
  if (ref.class_number == *wanted) {
    // An exact match drops an earlier view: an instance of class 3 seen through class 5 becomes a
    // plain class 3 again when class 3 is the declared type.
    return VbaValue::class_instance(ClassInstanceRef{ref.class_number, ref.object_number, std::nullopt});
  }
  auto implemented = types.implemented_classes.find(static_cast<size_t>(ref.class_number));
  if (implemented != types.implemented_classes.end()) {
    // If class 3 implements class 5 and 5 is wanted, the result is the same object number with 5
    // as its view class, which later member lookups can use. If no implemented class matches, the
    // assignment ends in error 13, type mismatch.
    for (size_t c : implemented->second) {
      if (c == *wanted) return VbaValue::class_instance(ClassInstanceRef{ref.class_number, ref.object_number, c});
    }
  }
  return err(Stop(make_runtime_error(13)));
}

}  // namespace slides::vba
