// Declared types: the program's user-defined types, classes and enums and the
// library type tables resolve a declaration's type into a slot kind and an
// initial value. A slot kind is a declared type whose class, enum and library
// names became built-in kinds; only Currency, user-defined type names and names
// that nothing resolves stay named. None of these operations changes state.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"
#include "vba/ir/ir.h"
#include "vba/runtime/library_types.h"
#include "vba/runtime/value.h"

namespace slides::vba {

// Exactly the eight letters of "currency" in any case.
bool is_currency_name(std::string_view name);
bool is_class_name(const TypeRegistry& types, std::string_view name);
bool is_enum_name(const TypeRegistry& types, std::string_view name);

// What a library type name means to the interpreter.
struct LibraryTypeLookup {
  enum class Kind : uint8_t { NotFound, ObjectType, EnumType, Declared };
  Kind kind = Kind::NotFound;
  IrType declared;  // Declared: a built-in kind or Named "Currency"
  bool found() const { return kind != Kind::NotFound; }
};
LibraryTypeLookup lookup_library_type(const LibraryView* library, std::string_view name);
// The library's answer for a name that is none of the program's own types.
LibraryTypeLookup resolve_library_type_name(const TypeRegistry& types, std::string_view name);

const IrTypeDecl* find_record_type_in_current_module(const TypeRegistry& types, std::string_view name);
bool check_record_field_type(const TypeRegistry& types, const IrTypeDecl& record, std::string_view field,
                             unsigned depth);
// A valid user-defined type of that name: the current module's first, else the
// first valid one of the program.
const IrTypeDecl* find_record_type(const TypeRegistry& types, std::string_view name);

IrType resolve_slot_kind(const TypeRegistry& types, const IrType& declared);
// Whether the run models the declared type: every built-in kind, Currency, a
// user-defined type, a class, an enum or a library type.
bool resolve_object_kind(const TypeRegistry& types, const IrType& declared);

// The array element kind (and typed-slot conversion) of a slot kind.
ElementKind conversion_code(const IrType& slot_kind);

// A String * n starts as n U+0000 characters, charged to the budget (no value
// when they do not fit).
std::optional<VbaValue> make_initial_scalar(const IrType& slot_kind, const std::vector<const IrTypeDecl*>& records,
                                            const SizeBudget& budget);
std::optional<VbaValue> make_initial_value(const TypeRegistry& types, const IrType& declared,
                                           const SizeBudget& budget);
// The type name as written and the initial record of a user-defined type.
std::optional<std::pair<std::string, VbaValue>> make_initial_record(const TypeRegistry& types,
                                                                    const IrType& declared,
                                                                    const SizeBudget& budget);
// The class (a class module or a library object type) that the type names.
std::optional<std::string> resolve_declared_class(const TypeRegistry& types, const IrType& declared);

}  // namespace slides::vba

namespace slides::vba {

// An object value against a declared class: a class instance of another class is
// error 13 unless its class implements the declared one (then the same instance
// is seen through it); every other value, and a type that names no class,
// passes unchanged.
Flow<VbaValue> check_object_type(const TypeRegistry& types, const IrType& declared, VbaValue value);

}  // namespace slides::vba
