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

#include "base/json/value.h"
#include "base/result.h"
#include "model/describe.h"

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

template <class R>
bool read_fields_object(R& out, const json::Object& obj, Reader& r, std::string_view skip_key);

template <class R>
bool read_fields_array(R& out, std::span<const json::Value> items, Reader& r, std::string_view text);

template <class F, class M>
bool read_field_value(const F& f, M& target, const json::Value& v, Reader& r) {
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

template <class R>
bool read_fields_object(R& out, const json::Object& obj, Reader& r, std::string_view skip_key) {
  const auto& d = description<R>();
  constexpr size_t N = std::remove_cvref_t<decltype(d)>::size;
  uint64_t seen = 0;
  json::Object aside;
  for (const auto& [key, value] : obj) {
    if (!skip_key.empty() && key == skip_key) continue;
    int i = d.index_of(key);
    if (i < 0) {
      if (d.has_flat) {
        aside.insert_or_assign(key, value);
      } else if (d.deny_unknown) {
        return r.fail(unknown_field(key, std::span<const std::string_view>(d.keys)));
      }
      continue;
    }
    uint64_t bit = uint64_t{1} << i;
    if (seen & bit) return r.fail(duplicate_field(key));
    seen |= bit;
    bool ok = true;
    const json::Value& field_value = value;  // a plain reference: lambdas cannot capture bindings everywhere
    at_index<N>(static_cast<size_t>(i), [&]<size_t I>() {
      const auto& f = field_at<I>(d.fields);
      ok = read_field_value(f, out.*(f.member), field_value, r);
    });
    if (!ok) return false;
  }
  // Flattened parts read from the entries set aside, always buffered.
  if (d.has_flat) {
    bool ok = true;
    for_each_field(d, [&](const auto& f) {
      if (!ok || !f.flat) return;
      using M = std::remove_cvref_t<decltype(out.*(f.member))>;
      if constexpr (DescribedRecord<M>) {
        Road saved = r.road;
        r.road = Road::Buffered;
        ok = read_fields_object(out.*(f.member), aside, r, {});
        r.road = saved;
      }
    });
    if (!ok) return false;
  }
  // Settle the fields not given, in declaration order.
  bool ok = true;
  size_t index = 0;
  for_each_field(d, [&](const auto& f) {
    size_t i = index++;
    if (!ok || f.flat || (seen & (uint64_t{1} << i))) return;
    auto& target = out.*(f.member);
    using M = std::remove_cvref_t<decltype(target)>;
    if (f.has_default) {
      target = f.dflt;
    } else if constexpr (IsOptional<M>::value) {
      if (f.required) {
        ok = r.fail(missing_field(f.key));
        return;
      }
      target = M{};
    } else {
      ok = r.fail(missing_field(f.key));
    }
  });
  return ok;
}

template <class R>
bool read_fields_array(R& out, std::span<const json::Value> items, Reader& r, std::string_view text) {
  const auto& d = description<R>();
  constexpr size_t N = std::remove_cvref_t<decltype(d)>::size;
  bool ok = true;
  size_t index = 0;
  for_each_field(d, [&](const auto& f) {
    size_t i = index++;
    if (!ok) return;
    auto& target = out.*(f.member);
    if (i < items.size()) {
      ok = read_field_value(f, target, items[i], r);
    } else if (f.has_default) {
      target = f.dflt;
    } else {
      ok = r.fail(invalid_length(i, record_length_text(text, N)));
    }
  });
  if (!ok) return false;
  if (items.size() > N) return fail_leftover(r, items.size(), N);
  return true;
}

// A record from an object or an array; `text` is its expectation text
// ("struct X" or "struct variant E::V").
template <class R>
bool read_record(R& out, const json::Value& v, Reader& r, std::string_view text) {
  const auto& d = description<R>();
  if (const auto* obj = v.if_object()) return read_fields_object(out, *obj, r, {});
  if (const auto* arr = v.if_array(); arr && !d.has_flat) {
    return read_fields_array(out, std::span<const json::Value>(*arr), r, text);
  }
  return r.fail(invalid_type(v, text));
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
        ok = read_fields_object(alt, *obj, r, d.tag);
      } else {
        ok = read_fields_array(alt, std::span<const json::Value>(*arr).subspan(1), r,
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
            ok = obj && read_fields_object(alt, *obj, trial, {});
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
      return read_record(out, v, r, d.text);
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
