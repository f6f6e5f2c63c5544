// VBA names inside the interpreter: every map of variables, members, constants
// and declarations is keyed by the name with ASCII letters lower-cased (only A to
// Z change), ordered by the bytes of that key. Lookups take the name as written
// and compare it folded, so no lower-cased copy is made for a lookup.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "base/text.h"
#include "vba/runtime/value.h"

namespace slides::vba {

// Orders two names by their ASCII-lower-cased bytes.
struct NameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

template <class V>
using NameMap = std::map<std::string, V, NameLess>;

// Variables or members with their current values.
using VariableMap = NameMap<VbaValue>;

inline std::string lower_name(std::string_view name) { return text::ascii_lowercase(name); }
inline bool same_name(std::string_view a, std::string_view b) { return text::ascii_iequals(a, b); }

// The value stored under the name, or null.
template <class V>
V* find_named(NameMap<V>& map, std::string_view name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}
template <class V>
const V* find_named(const NameMap<V>& map, std::string_view name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

// Stores the value under the lower-cased name, replacing an older value.
template <class V>
void put_named(NameMap<V>& map, std::string_view name, V value) {
  auto it = map.find(name);
  if (it != map.end()) {
    it->second = std::move(value);
  } else {
    map.emplace(lower_name(name), std::move(value));
  }
}

}  // namespace slides::vba
