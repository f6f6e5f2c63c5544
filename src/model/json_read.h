// The one JSON reader of the deck records, driven by their descriptions
// (model/describe.h).
//
//   from_json<T>(value, road)  -> Result<T, ReadError>
//
// A record is read from an object (keys in any order; unknown keys skipped
// unless the record refuses them) or from an array (fields in declaration
// order). A value is met on one of two roads, which differ only in four
// details: the content of a one-key unit enumeration ({} also accepted when
// buffered), an internal tag given as a variant index (buffered only), the
// text for surplus array elements, and nothing else that JSON can show. The
// content of tagged variants, untagged values and flattened parts is always
// read on the buffered road. Errors are texts without positions; a value of
// any shape gives an error, never a crash.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/value.h"
#include "base/result.h"
#include "model/describe.h"
#include "model/part_digest.h"

namespace slides::model {

enum class Road : uint8_t { Value, Buffered };

struct ReadError {
  std::string message;
  bool operator==(const ReadError&) const = default;
};

template <class T>
Result<T, ReadError> from_json(const json::Value& v, Road road = Road::Value);

namespace read_detail {

struct Reader {
  Road road = Road::Value;
  std::string error;

  bool fail(std::string message) {
    error = std::move(message);
    return false;
  }
};

// Texts of the errors.
std::string describe_found(const json::Value& v);
std::string invalid_type(const json::Value& v, std::string_view expected);
std::string invalid_value(const json::Value& v, std::string_view expected);
std::string invalid_length(size_t n, std::string_view expected);
std::string missing_field(std::string_view key);
std::string duplicate_field(std::string_view key);
std::string name_list(std::span<const std::string_view> names);
std::string unknown_field(std::string_view key, std::span<const std::string_view> keys);
std::string unknown_variant(std::string_view name, std::span<const std::string_view> names);
std::string elements_text(size_t n);  // "N elements in sequence"
std::string record_length_text(std::string_view struct_text, size_t fields);
// Surplus elements after `expected` were read: the text depends on the road.
bool fail_leftover(Reader& r, size_t length, size_t expected);

// Scalars.
bool read_scalar(std::string& out, const json::Value& v, Reader& r);
bool read_scalar(bool& out, const json::Value& v, Reader& r);
bool read_scalar(double& out, const json::Value& v, Reader& r);
bool read_scalar(int64_t& out, const json::Value& v, Reader& r);
bool read_scalar(uint8_t& out, const json::Value& v, Reader& r);
bool read_scalar(uint32_t& out, const json::Value& v, Reader& r);
bool read_scalar(uint64_t& out, const json::Value& v, Reader& r, std::string_view expected = "u64");

// The variant named by a tag: a name, or on the buffered road also an index.
bool read_identifier(size_t& out, const json::Value& v, Reader& r, std::span<const std::string_view> names);
// A unit enumeration: a name, or an object with that one key and no content.
bool read_unit_name(size_t& out, const json::Value& v, Reader& r, std::span<const std::string_view> names);

template <class T>
bool read(T& out, const json::Value& v, Reader& r);

template <class T>
struct TypedRecord : std::false_type {};

// Runs f.template operator()<I>() for the I equal to i.
template <size_t N, class F>
void at_index(size_t i, F&& f) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    static_cast<void>(((i == I ? (f.template operator()<I>(), true) : false) || ...));
  }
  (std::make_index_sequence<N>{});
}

// ---- Records: one table per record type ------------------------------------
//
// A record is read through a table built once from its description: per field
// its key, where it sits in the record and a few plain functions of the
// field's type (read, take the default, clear). The walk over the keys, the
// defaults and the errors is one non-template function for all records, so a
// record costs a table, and a field type its three small functions.

struct FieldReader;
struct RecordReader;

using MemberRead = bool (*)(void* member, const json::Value& v, Reader& r, const FieldReader& f);
using MemberSet = void (*)(void* member, const FieldReader& f);

struct FieldReader {
  std::string_view key;
  size_t offset = 0;
  bool has_default = false;
  bool required = false;
  bool flat = false;
  bool optional = false;  // null / absent means none
  bool usize = false;
  const void* dflt = nullptr;  // the description's default, of the field's type
  MemberRead read = nullptr;
  MemberSet take_default = nullptr;
  MemberSet clear = nullptr;
  // The table of a flattened record; null for other fields.
  const RecordReader& (*flat_record)() = nullptr;
};

struct RecordReader {
  std::string_view text;  // "struct X"
  std::vector<FieldReader> fields;
  std::span<const std::string_view> keys;  // flattened fields have an empty key
  bool deny_unknown = false;
  bool has_flat = false;

  // Position of the (non-flattened) field with this key, or -1.
  int index_of(std::string_view key) const;
};

// The object form: entries in key order, then the flattened parts, then the
// fields not given in declaration order. `skip_key` is a tag to pass over.
bool read_record_object(void* out, const RecordReader& rec, const json::Object& obj, Reader& r,
                        std::string_view skip_key);
// The array form: element p is field p; `text` names the record in the length error.
bool read_record_array(void* out, const RecordReader& rec, std::span<const json::Value> items, Reader& r,
                       std::string_view text);
// A record from an object or an array; `text` is its expectation text
// ("struct X" or "struct variant E::V").
bool read_record(void* out, const RecordReader& rec, const json::Value& v, Reader& r, std::string_view text);

template <class M>
bool read_member(void* member, const json::Value& v, Reader& r, const FieldReader& f) {
  M& target = *static_cast<M*>(member);
  if constexpr (std::is_same_v<M, uint64_t>) {
    if (f.usize) return read_scalar(target, v, r, "usize");
  }
  if constexpr (IsOptional<M>::value) {
    if (f.required && v.is_null()) {
      // null is refused as the inner type refuses it.
      target.emplace();
      return read(*target, v, r);
    }
  }
  return read(target, v, r);
}

template <class M>
void take_member_default(void* member, const FieldReader& f) {
  *static_cast<M*>(member) = *static_cast<const M*>(f.dflt);
}

template <class M>
void clear_member(void* member, const FieldReader&) {
  *static_cast<M*>(member) = M{};
}

template <class R>
const RecordReader& record_reader();

template <class R, class M>
FieldReader field_reader(const Field<R, M>& f, const R& probe) {
  FieldReader e;
  e.key = f.key;
  e.offset = static_cast<size_t>(reinterpret_cast<const char*>(&(probe.*(f.member))) -
                                 reinterpret_cast<const char*>(&probe));
  e.has_default = f.has_default;
  e.required = f.required;
  e.flat = f.flat;
  e.optional = IsOptional<M>::value;
  e.usize = f.usize;
  e.dflt = &f.dflt;
  e.read = &read_member<M>;
  e.take_default = &take_member_default<M>;
  if constexpr (IsOptional<M>::value) e.clear = &clear_member<M>;
  if constexpr (DescribedRecord<M>) {
    if (f.flat) e.flat_record = &record_reader<M>;
  }
  return e;
}

// The table of R, built on first use from its description.
template <class R>
const RecordReader& record_reader() {
  static const RecordReader table = [] {
    const auto& d = description<R>();
    RecordReader t;
    t.text = d.text;
    t.keys = std::span<const std::string_view>(d.keys);
    t.deny_unknown = d.deny_unknown;
    t.has_flat = d.has_flat;
    t.fields.reserve(d.size);
    const R probe{};
    for_each_field(d, [&](const auto& f) { t.fields.push_back(field_reader(f, probe)); });
    return t;
  }();
  return table;
}

template <class V>
bool emplace_alternative(V& out, size_t index) {
  using Var = VariantOf<V>;
  bool ok = false;
  at_index<std::variant_size_v<Var>>(index, [&]<size_t I>() {
    as_variant(out).template emplace<I>();
    ok = true;
  });
  return ok;
}

// The expectation text of a struct variant (or of a newtype's record).
template <class A, class D>
std::string variant_text(const D& d, size_t index) {
  if (d.declared[index].empty()) {
    if constexpr (DescribedRecord<A>) return description<A>().text;
  }
  return "struct variant " + d.name + "::" + std::string(d.declared[index]);
}

template <class V>
bool read_internal(V& out, const json::Value& v, Reader& r) {
  const auto& d = description<V>();
  using Var = VariantOf<V>;
  std::span<const std::string_view> names(d.names);
  const json::Object* obj = v.if_object();
  const json::Array* arr = v.if_array();
  if (!obj && !arr) return r.fail(invalid_type(v, d.text));
  size_t index = 0;
  if (obj) {
    const json::Value* tag = obj->find(d.tag);
    if (!tag) return r.fail(missing_field(d.tag));
    if (!read_identifier(index, *tag, r, names)) return false;
  } else {
    if (arr->empty()) return r.fail(missing_field(d.tag));
    if (!read_identifier(index, (*arr)[0], r, names)) return false;
  }
  emplace_alternative(out, index);
  Road saved = r.road;
  r.road = Road::Buffered;
  bool ok = true;
  at_index<std::variant_size_v<Var>>(index, [&]<size_t I>() {
    auto& alt = std::get<I>(as_variant(out));
    using A = std::remove_cvref_t<decltype(alt)>;
    if constexpr (UnitAlternative<A>) {
      if (arr && arr->size() > 1) ok = r.fail(invalid_length(arr->size() - 1, elements_text(0)));
    } else {
      static_assert(DescribedRecord<A>, "an internally tagged variant holds records");
      if (obj) {
        ok = read_record_object(&alt, record_reader<A>(), *obj, r, d.tag);
      } else {
        ok = read_record_array(&alt, record_reader<A>(), std::span<const json::Value>(*arr).subspan(1), r,
                               variant_text<A>(d, index));
      }
    }
  });
  r.road = saved;
  return ok;
}

template <class V>
bool read_adjacent(V& out, const json::Value& v, Reader& r) {
  const auto& d = description<V>();
  using Var = VariantOf<V>;
  std::span<const std::string_view> names(d.names);
  auto read_content = [&](size_t index, const json::Value* content) {
    bool ok = true;
    at_index<std::variant_size_v<Var>>(index, [&]<size_t I>() {
      auto& alt = std::get<I>(as_variant(out));
      using A = std::remove_cvref_t<decltype(alt)>;
      if constexpr (UnitAlternative<A>) {
        if (content && !content->is_null()) {
          ok = r.fail(
              invalid_type(*content, "unit variant " + d.name + "::" + std::string(d.declared[index])));
        }
      } else {
        if (!content) {
          ok = r.fail(missing_field(d.content));
        } else {
          Road saved = r.road;
          r.road = Road::Buffered;
          ok = read(alt, *content, r);
          r.road = saved;
        }
      }
    });
    return ok;
  };
  if (const auto* obj = v.if_object()) {
    const json::Value* tag = obj->find(d.tag);
    if (!tag) return r.fail(missing_field(d.tag));
    size_t index = 0;
    if (!read_unit_name(index, *tag, r, names)) return false;
    emplace_alternative(out, index);
    return read_content(index, obj->find(d.content));
  }
  if (const auto* arr = v.if_array()) {
    if (arr->empty()) return r.fail(invalid_length(0, d.text));
    size_t index = 0;
    if (!read_identifier(index, (*arr)[0], r, names)) return false;
    if (arr->size() < 2) return r.fail(invalid_length(1, d.text));
    emplace_alternative(out, index);
    if (!read_content(index, &(*arr)[1])) return false;
    if (arr->size() > 2) return fail_leftover(r, arr->size(), 2);
    return true;
  }
  return r.fail(invalid_type(v, d.text));
}

template <class V>
bool read_untagged(V& out, const json::Value& v, Reader& r) {
  const auto& d = description<V>();
  using Var = VariantOf<V>;
  bool done = false;
  [&]<size_t... I>(std::index_sequence<I...>) {
    (
        [&] {
          if (done) return;
          using A = std::variant_alternative_t<I, Var>;
          Reader trial{Road::Buffered, {}};
          A alt{};
          bool ok;
          if constexpr (DescribedRecord<A>) {
            const auto* obj = v.if_object();
            ok = obj && read_record_object(&alt, record_reader<A>(), *obj, trial, {});
          } else {
            ok = read(alt, v, trial);
          }
          if (ok) {
            as_variant(out).template emplace<I>(std::move(alt));
            done = true;
          }
        }(),
        ...);
  }
  (std::make_index_sequence<std::variant_size_v<Var>>{});
  if (!done) return r.fail("data did not match any variant of untagged enum " + d.name);
  return true;
}

template <class T>
bool read(T& out, const json::Value& v, Reader& r) {
  if constexpr (std::is_same_v<T, json::Value>) {
    out = v;
    return true;
  } else if constexpr (std::is_same_v<T, PartDigest>) {
    std::string text;
    if (!read_scalar(text, v, r)) return false;
    out = PartDigest(std::move(text));
    return true;
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, double> ||
                std::is_same_v<T, int64_t> || std::is_same_v<T, uint8_t> || std::is_same_v<T, uint32_t> ||
                std::is_same_v<T, uint64_t>) {
    return read_scalar(out, v, r);
  } else if constexpr (IsOptional<T>::value) {
    using Inner = std::remove_cvref_t<decltype(*out)>;
    if constexpr (std::is_same_v<Inner, json::Value>) {
      // A raw value: present (null included) or absent.
      out = v;
      return true;
    } else if constexpr (IsOptional<Inner>::value && !std::is_same_v<T, Box<Inner>>) {
      // Set-or-cleared: null is "set to nothing", not "unset".
      if (v.is_null()) {
        out.emplace();
        return true;
      }
      out.emplace();
      return read(*out, v, r);
    } else {
      if (v.is_null()) {
        out = T{};
        return true;
      }
      out.emplace();
      return read(*out, v, r);
    }
  } else if constexpr (IsVector<T>::value) {
    const auto* arr = v.if_array();
    if (!arr) return r.fail(invalid_type(v, "a sequence"));
    using E = typename T::value_type;
    out.clear();
    constexpr size_t cap = (size_t{1} << 20) / (sizeof(E) ? sizeof(E) : 1);
    out.reserve(std::min(arr->size(), cap));
    for (const auto& item : *arr) {
      E e{};
      if (!read(e, item, r)) return false;
      out.push_back(std::move(e));
    }
    return true;
  } else if constexpr (IsArray<T>::value) {
    constexpr size_t N = std::tuple_size_v<T>;
    static const std::string text = "an array of length " + std::to_string(N);
    const auto* arr = v.if_array();
    if (!arr) return r.fail(invalid_type(v, text));
    for (size_t i = 0; i < N; ++i) {
      if (i >= arr->size()) return r.fail(invalid_length(arr->size(), text));
      if (!read(out[i], (*arr)[i], r)) return false;
    }
    if (arr->size() > N) return fail_leftover(r, arr->size(), N);
    return true;
  } else if constexpr (IsTextMap<T>::value) {
    const auto* obj = v.if_object();
    if (!obj) return r.fail(invalid_type(v, "a map"));
    out.clear();
    for (const auto& [k, item] : *obj) {
      typename T::mapped_type e{};
      if (!read(e, item, r)) return false;
      out.insert_or_assign(k, std::move(e));
    }
    return true;
  } else {
    constexpr DescKind kind = desc_kind<T>();
    const auto& d = description<T>();
    if constexpr (kind == DescKind::Enum) {
      size_t index = 0;
      if (!read_unit_name(index, v, r, std::span<const std::string_view>(d.names))) return false;
      out = static_cast<T>(index);
      return true;
    } else if constexpr (kind == DescKind::Record) {
      return read_record(&out, record_reader<T>(), v, r, d.text);
    } else if constexpr (kind == DescKind::Internal) {
      return read_internal(out, v, r);
    } else if constexpr (kind == DescKind::Adjacent) {
      return read_adjacent(out, v, r);
    } else {
      return read_untagged(out, v, r);
    }
  }
}

}  // namespace read_detail

template <class T>
Result<T, ReadError> from_json(const json::Value& v, Road road) {
  read_detail::Reader r{road, {}};
  T out{};
  if (!read_detail::read(out, v, r)) return err(ReadError{std::move(r.error)});
  return out;
}

}  // namespace slides::model

// The deck records' entries are compiled once, in the model library.
#include "model/json_instances.h"
