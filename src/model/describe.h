// Descriptions of deck records: each record, enumeration and variant is
// described once, and the one JSON writer (model/json_write.h) and the one JSON
// reader (model/json_read.h) work from that description.
//
// How to describe a record
// ------------------------
//   struct PageSize {
//     int64_t width = 0;
//     int64_t height = 0;
//     bool operator==(const PageSize&) const = default;
//   };
//   inline auto describe(Tag<PageSize>) {
//     return record<PageSize>("PageSize",
//                             field("width", &PageSize::width),
//                             field("height", &PageSize::height));
//   }
//
// List the fields in declaration order (that is the array form and the order
// of the pretty snapshot output). `describe` sits next to the record, in
// namespace slides::model, and is found by argument-dependent lookup.
//
// Field rules (chain them on field(...)):
//   (nothing)           always written; a std::optional field is written as
//                       null when none. Required when reading, unless the
//                       type is optional (absent key -> none; but in the
//                       array form the element must be there).
//   .omit_none()        left out when none; absent or past the array end -> none
//   .omit_empty()       left out when empty (list, text); absent -> empty
//   .omit_false()       left out when false; absent -> false
//   .omit_default()     left out when equal to T{}; absent -> T{}
//   .omit_if(v)         left out when equal to v; absent -> v
//   .or_default(v)      always written; absent or past the array end -> v
//                       (null is still refused: null never means "default")
//   .as_usize()         an unsigned 64-bit field whose errors say "usize"
//   .require()          a std::optional field that must be given and not null
//                       (its none is never written by the system)
//   .flatten()          a nested record whose keys stand at this level; the
//                       record is then read from objects only
//   .tag_items(k, v)    a list of records whose items are written with the
//                       entry k: v first (read back, k is an unknown key)
// A record that refuses unknown keys: record<X>(...).refuse_unknown().
// The modifiers work on the temporary that field(...) returns; the fields of a
// description are visited with for_each_field(description<X>(), f).
//
// Field types understood: std::string, bool, uint8_t, uint32_t, uint64_t,
// int64_t, double, described enums/records/variants, std::optional<T>,
// Box<T> (like optional), Settable<T> (absent / null / value), std::vector<T>,
// std::array<T, N>, std::map<std::string, T>; and, for records that are only
// read (operation parameters), json::Value: the value as given, kept raw, and
// std::optional<json::Value>: absent -> none, null included -> the value.
//
// Enumerations without data (enum class with values 0, 1, 2 … in order):
//   inline auto describe(Tag<TextAnchor>) {
//     return enumeration<TextAnchor>("TextAnchor", {"top", "middle", "bottom"});
//   }
//
// Variants with data are a std::variant (an alias, or a struct deriving from
// std::variant when two variants would have the same alternatives). The
// alternatives are listed in the variant's order: a described record (a struct
// variant or, when its declared name is "", a newtype over that record, whose
// error texts use the record's own name), or an empty struct that needs no
// description (a unit variant), or, for the adjacent shape, any value type.
//   inline auto describe(Tag<PathCommand>) {
//     return internally_tagged<PathCommand>("PathCommand", "op",
//         {"move", "line", "curve", "close"}, {"Move", "Line", "Curve", "Close"});
//   }
//   adjacently_tagged<OpaqueReason>("OpaqueReason", "kind", "value", names, declared)
//   untagged<TextSpacing>("TextSpacing")      // alternatives tried in order
// A struct variant's own record description gives its fields; its name there
// is not used in texts (they say "struct variant PathCommand::Move").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/fatal.h"
#include "base/pointer_vector.h"
#include "model/box.h"

namespace slides::model {

template <class T>
struct Tag {};

// When a field is left out of the written JSON.
enum class Omit : uint8_t { Never, None, Empty, False, Equal };

template <class T>
struct IsOptionalField : std::false_type {};
template <class T>
struct IsOptionalField<std::optional<T>> : std::true_type {};

template <class R, class M>
struct Field {
  using Record = R;
  using Member = M;

  std::string_view key;
  M R::*member;
  Omit omit = Omit::Never;
  bool has_default = false;
  bool usize = false;
  bool flat = false;
  bool required = false;
  // For a list of records written as tagged objects: the tag entry put first in each item.
  std::string_view item_tag_key;
  std::string_view item_tag_value;
  M dflt{};

  // The modifiers change the field in place and hand it on (no copies: a
  // copy of a default would pull in the copying of whole record trees).
  Field&& omit_none() && {
    omit = Omit::None;
    has_default = true;
    return std::move(*this);
  }
  Field&& omit_empty() && {
    omit = Omit::Empty;
    has_default = true;
    return std::move(*this);
  }
  Field&& omit_false() && {
    omit = Omit::False;
    has_default = true;
    return std::move(*this);
  }
  Field&& omit_default() && {
    omit = Omit::Equal;
    has_default = true;
    return std::move(*this);
  }
  template <class V>
  Field&& omit_if(V&& value) && {
    omit = Omit::Equal;
    has_default = true;
    dflt = std::forward<V>(value);
    return std::move(*this);
  }
  Field&& or_default() && {
    has_default = true;
    return std::move(*this);
  }
  template <class V>
  Field&& or_default(V&& value) && {
    has_default = true;
    dflt = std::forward<V>(value);
    return std::move(*this);
  }
  Field&& as_usize() && {
    static_assert(std::is_same_v<M, uint64_t>, "usize fields are unsigned 64-bit");
    usize = true;
    return std::move(*this);
  }
  // An optional field whose key must be given and must not be null: absent is
  // "missing field", null the inner type's own error.
  Field&& require() && {
    static_assert(IsOptionalField<M>::value, "only an optional field can be required");
    required = true;
    return std::move(*this);
  }
  Field&& flatten() && {
    flat = true;
    return std::move(*this);
  }
  // Writes each item of a list of records with the entry key: value first, as a
  // tagged variant holding that record would be written; reading skips the tag.
  Field&& tag_items(std::string_view key, std::string_view value) && {
    item_tag_key = key;
    item_tag_value = value;
    return std::move(*this);
  }
};

template <class R, class M>
Field<R, M> field(std::string_view key, M R::*member) {
  return Field<R, M>{key, member};
}

enum class DescKind : uint8_t { Record, Enum, Internal, Adjacent, Untagged };

// The fields of a record: a plain aggregate (much cheaper to build than a
// std::tuple), visited with for_each_field and field_at<I>.
template <size_t I, class F>
struct FieldSlot {
  F field;
};
template <class Seq, class... F>
struct FieldListImpl;
template <size_t... I, class... F>
struct FieldListImpl<std::index_sequence<I...>, F...> : FieldSlot<I, F>... {};
template <class... F>
using FieldList = FieldListImpl<std::index_sequence_for<F...>, F...>;

template <size_t I, class F>
const F& field_at(const FieldSlot<I, F>& slot) {
  return slot.field;
}

template <class R, class... F>
struct RecordDesc {
  static constexpr DescKind kind = DescKind::Record;
  static constexpr size_t size = sizeof...(F);
  static_assert(sizeof...(F) <= 64, "a record has at most 64 fields");
  using Type = R;

  std::string name;
  std::string text;  // "struct Name"
  FieldList<F...> fields;
  std::array<std::string_view, sizeof...(F)> keys{};
  bool deny_unknown = false;
  bool has_flat = false;

  RecordDesc&& refuse_unknown() && {
    deny_unknown = true;
    return std::move(*this);
  }
  // Position of the (non-flattened) field with this key, or -1.
  int index_of(std::string_view key) const {
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == key && !keys[i].empty()) return static_cast<int>(i);
    }
    return -1;
  }
};

template <class R, class... F>
auto record(std::string_view name, F&&... fields) {
  static_assert((std::is_same_v<typename std::remove_cvref_t<F>::Record, R> && ...), "fields of another record");
  size_t i = 0;
  std::array<std::string_view, sizeof...(F)> keys{};
  ((keys[i++] = fields.flat ? std::string_view() : fields.key), ...);
  bool has_flat = (fields.flat || ... || false);
  RecordDesc<R, std::remove_cvref_t<F>...> d{std::string(name), "struct " + std::string(name),
                                             {{std::move(fields)}...}, keys, false, has_flat};
  return d;
}

template <class E>
struct EnumDesc {
  static constexpr DescKind kind = DescKind::Enum;
  std::string name;
  std::vector<std::string_view> names;

  std::string_view name_of(E e) const {
    auto i = static_cast<size_t>(e);
    if (i >= names.size()) fatal("значение перечисления вне таблицы имён");
    return names[i];
  }
  std::optional<E> find(std::string_view n) const {
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == n) return static_cast<E>(i);
    }
    return std::nullopt;
  }
};

template <class E>
EnumDesc<E> enumeration(std::string_view name, std::initializer_list<std::string_view> names) {
  static_assert(std::is_enum_v<E>);
  return EnumDesc<E>{std::string(name), std::vector<std::string_view>(names)};
}

// The std::variant a variant type is (or derives from).
template <class... A>
std::variant<A...>& as_variant(std::variant<A...>& v) {
  return v;
}
template <class... A>
const std::variant<A...>& as_variant(const std::variant<A...>& v) {
  return v;
}
template <class V>
using VariantOf = std::remove_cvref_t<decltype(as_variant(std::declval<V&>()))>;

template <class V, DescKind K>
struct VariantDesc {
  static constexpr DescKind kind = K;
  std::string name;
  std::string_view tag;      // internal and adjacent shapes
  std::string_view content;  // adjacent shape
  std::vector<std::string_view> names;
  std::vector<std::string_view> declared;
  std::string text;  // "internally tagged enum X" / "adjacently tagged enum X"

  std::optional<size_t> find(std::string_view n) const {
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == n) return i;
    }
    return std::nullopt;
  }
};

template <class V>
VariantDesc<V, DescKind::Internal> internally_tagged(std::string_view name, std::string_view tag,
                                                      std::initializer_list<std::string_view> names,
                                                      std::initializer_list<std::string_view> declared) {
  if (names.size() != std::variant_size_v<VariantOf<V>> || declared.size() != names.size())
    fatal("имена вариантов не совпадают с вариантами");
  return {std::string(name), tag, {}, names, declared, "internally tagged enum " + std::string(name)};
}

template <class V>
VariantDesc<V, DescKind::Adjacent> adjacently_tagged(std::string_view name, std::string_view tag,
                                                      std::string_view content,
                                                      std::initializer_list<std::string_view> names,
                                                      std::initializer_list<std::string_view> declared) {
  if (names.size() != std::variant_size_v<VariantOf<V>> || declared.size() != names.size())
    fatal("имена вариантов не совпадают с вариантами");
  return {std::string(name), tag, content, names, declared, "adjacently tagged enum " + std::string(name)};
}

template <class V>
VariantDesc<V, DescKind::Untagged> untagged(std::string_view name) {
  return {std::string(name), {}, {}, {}, {}, "untagged enum " + std::string(name)};
}

// Calls f(field) for every field of the description, in declaration order.
template <class D, class Fn>
void for_each_field(const D& d, Fn&& f) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    (f(field_at<I>(d.fields)), ...);
  }(std::make_index_sequence<D::size>{});
}

// ---- Looking descriptions up --------------------------------------------

template <class T>
concept Described = requires { describe(Tag<T>{}); };

// The description of T, built once.
template <class T>
const auto& description() {
  static const auto d = describe(Tag<T>{});
  return d;
}

template <class T>
constexpr DescKind desc_kind() {
  return std::remove_cvref_t<decltype(describe(Tag<T>{}))>::kind;
}

template <class T>
concept DescribedRecord = Described<T> && (desc_kind<T>() == DescKind::Record);

// An empty struct inside a variant with no description of its own.
template <class T>
concept UnitAlternative = std::is_empty_v<T> && std::is_class_v<T> && !Described<T>;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsOptional<Box<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsVector<PointerVector<T>> : std::true_type {};

template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

template <class T>
struct IsTextMap : std::false_type {};
template <class T, class C, class A>
struct IsTextMap<std::map<std::string, T, C, A>> : std::true_type {};

// Whether a value counts as "none" / "empty" for the omission rules.
template <class M>
bool is_none(const M& v) {
  if constexpr (IsOptional<M>::value) {
    return !v.has_value();
  } else {
    fatal("правило «без значения» у поля, которое всегда есть");
  }
}
template <class M>
bool is_empty(const M& v) {
  if constexpr (requires { v.empty(); }) {
    return v.empty();
  } else {
    fatal("правило «пусто» у поля без длины");
  }
}

}  // namespace slides::model
