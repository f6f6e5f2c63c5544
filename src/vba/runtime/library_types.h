// The type and constant tables of the Office type libraries that a macro's
// project can reference (Dim r As Excel.Range, ForReading, vbKeyF1). The tables
// are embedded as text; a run's LibraryView holds the entries of the libraries
// it can see, and is read-only once built.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vba/runtime/value.h"

namespace slides::vba {

// What a library type name stands for: an object type, an enumeration, or an
// alias of a VarType number or of another type's name.
struct LibraryTypeKind {
  enum class Tag : uint8_t { Object, Enum, Alias };
  Tag tag = Tag::Object;
  std::string alias_target;  // Alias only, as written in the table (may be empty)
  bool operator==(const LibraryTypeKind&) const = default;
};

// What a declared type name resolves to through the view.
enum class LibraryTypeAnswer : uint8_t {
  Object,
  Enum,
  Integer,
  Long,
  Single,
  Double,
  Currency,
  Date,
  String,
  Boolean,
  Variant,
};

class LibraryView {
 public:
  // The kind stored under a lower-case key ("excel.range" or "range").
  const LibraryTypeKind* find_type(std::string_view key) const;
  // A copy of the constant stored under a lower-case name.
  std::optional<VbaValue> find_constant(std::string_view name) const;
  // The meaning of a declared type: Object and Enum entries as they are, an alias
  // of a VarType number as that value type, an alias of a name as the kind of that
  // name's Object or Enum entry; nothing otherwise.
  std::optional<LibraryTypeAnswer> resolve_type(std::string_view key) const;

  size_t type_count() const { return types_.size(); }
  size_t constant_count() const { return constants_.size(); }

 private:
  friend class LibraryLoader;
  std::map<std::string, LibraryTypeKind, std::less<>> types_;
  std::map<std::string, VbaValue, std::less<>> constants_;
};

// The view of "VBA", the host application and the project's references in that
// order (each library once, ASCII case ignored; names of no embedded library are
// skipped). The first entry made under a key stays.
LibraryView load_library_tables(std::string_view host_application, std::span<const std::string> references);

// One embedded library: its lower-case name and its two tables.
struct EmbeddedLibrary {
  std::string_view name;
  std::string_view types;
  std::string_view constants;
};
// The eight embedded libraries: vba, word, excel, office, stdole, msforms, scripting, vbide.
std::span<const EmbeddedLibrary> embedded_libraries();

// The same loading from another set of tables; rows that do not parse are skipped.
LibraryView load_library_tables_from(std::span<const EmbeddedLibrary> libraries, std::string_view host_application,
                                     std::span<const std::string> references);

}  // namespace slides::vba
