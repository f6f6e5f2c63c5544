// The one JSON writer of the deck records, driven by their descriptions
// (model/describe.h). Two outputs:
//   to_json(x)          a json::Value tree (objects keep keys in byte order):
//                       the model form of replies and of change comparison;
//   write_json(w, x)    streams x through a json::Writer with the keys of every
//                       record in declaration order (the snapshot printout).
// Both apply the same omission rules; a float that is not finite is null.
// Writing cannot fail.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/json/value.h"
#include "base/json/write.h"
#include "model/describe.h"

namespace slides::model {

template <class T>
json::Value to_json(const T& v);
template <class T>
void write_json(json::Writer& w, const T& v);

namespace write_detail {

using Members = std::vector<json::Object::Member>;

template <class R>
void append_fields(Members& out, const R& rec);
template <class R>
void stream_fields(json::Writer& w, const R& rec);

template <class T>
json::Value value_of(const T& v) {
  using json::Value;
  if constexpr (std::is_same_v<T, std::string>) {
    return Value(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    return Value(v);
  } else if constexpr (std::is_same_v<T, double>) {
    return Value(v);
  } else if constexpr (std::is_same_v<T, int64_t>) {
    return Value::from_int(v);
  } else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, uint32_t> ||
                       std::is_same_v<T, uint64_t>) {
    return Value(static_cast<uint64_t>(v));
  } else if constexpr (IsOptional<T>::value) {
    if (!v.has_value()) return Value();
    return value_of(*v);
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    json::Array a;
    a.reserve(v.size());
    for (const auto& item : v) a.push_back(value_of(item));
    return Value(std::move(a));
  } else if constexpr (IsTextMap<T>::value) {
    Members m;
    m.reserve(v.size());
    for (const auto& [k, item] : v) m.emplace_back(k, value_of(item));
    return Value(json::Object::from_unsorted(std::move(m)));
  } else if constexpr (UnitAlternative<T>) {
    return Value(json::Object());
  } else {
    constexpr DescKind kind = desc_kind<T>();
    const auto& d = description<T>();
    if constexpr (kind == DescKind::Enum) {
      return Value(d.name_of(v));
    } else if constexpr (kind == DescKind::Record) {
      Members m;
      m.reserve(d.size);
      append_fields(m, v);
      return Value(json::Object::from_unsorted(std::move(m)));
    } else if constexpr (kind == DescKind::Internal) {
      return std::visit(
          [&](const auto& alt) {
            using A = std::remove_cvref_t<decltype(alt)>;
            Members m;
            m.emplace_back(std::string(d.tag), Value(d.names[as_variant(v).index()]));
            if constexpr (!UnitAlternative<A>) append_fields(m, alt);
            return Value(json::Object::from_unsorted(std::move(m)));
          },
          as_variant(v));
    } else if constexpr (kind == DescKind::Adjacent) {
      return std::visit(
          [&](const auto& alt) {
            using A = std::remove_cvref_t<decltype(alt)>;
            json::Object o;
            o.insert_or_assign(std::string(d.tag), Value(d.names[as_variant(v).index()]));
            if constexpr (!UnitAlternative<A>) o.insert_or_assign(std::string(d.content), value_of(alt));
            return Value(std::move(o));
          },
          as_variant(v));
    } else {
      return std::visit([](const auto& alt) { return value_of(alt); }, as_variant(v));
    }
  }
}

// A list of records, each item an object with the field's item tag first.
template <class F, class L>
json::Value tagged_items(const F& f, const L& list) {
  json::Array a;
  a.reserve(list.size());
  for (const auto& item : list) {
    Members m;
    m.emplace_back(std::string(f.item_tag_key), json::Value(f.item_tag_value));
    append_fields(m, item);
    a.push_back(json::Value(json::Object::from_unsorted(std::move(m))));
  }
  return json::Value(std::move(a));
}

template <class R>
void append_fields(Members& out, const R& rec) {
  const auto& d = description<R>();
  for_each_field(d, [&](const auto& f) {
    const auto& v = rec.*(f.member);
    if (f.flat) {
      using M = std::remove_cvref_t<decltype(v)>;
      if constexpr (DescribedRecord<M>) append_fields(out, v);
      return;
    }
    if (omitted(f, v)) return;
    using M = std::remove_cvref_t<decltype(v)>;
    if constexpr (IsVector<M>::value) {
      if constexpr (DescribedRecord<typename M::value_type>) {
        if (!f.item_tag_key.empty()) {
          out.emplace_back(std::string(f.key), tagged_items(f, v));
          return;
        }
      }
    }
    out.emplace_back(std::string(f.key), value_of(v));
  });
}

template <class T>
void stream(json::Writer& w, const T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    w.string(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    w.boolean(v);
  } else if constexpr (std::is_same_v<T, double>) {
    w.number(v);
  } else if constexpr (std::is_same_v<T, int64_t>) {
    w.integer(v);
  } else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, uint32_t> ||
                       std::is_same_v<T, uint64_t>) {
    w.uint(v);
  } else if constexpr (IsOptional<T>::value) {
    if (!v.has_value()) {
      w.null();
    } else {
      stream(w, *v);
    }
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    w.begin_array();
    for (const auto& item : v) stream(w, item);
    w.end_array();
  } else if constexpr (IsTextMap<T>::value) {
    w.begin_object();
    for (const auto& [k, item] : v) {
      w.key(k);
      stream(w, item);
    }
    w.end_object();
  } else if constexpr (UnitAlternative<T>) {
    w.begin_object();
    w.end_object();
  } else {
    constexpr DescKind kind = desc_kind<T>();
    const auto& d = description<T>();
    if constexpr (kind == DescKind::Enum) {
      w.string(d.name_of(v));
    } else if constexpr (kind == DescKind::Record) {
      w.begin_object();
      stream_fields(w, v);
      w.end_object();
    } else if constexpr (kind == DescKind::Internal) {
      w.begin_object();
      w.key(d.tag);
      w.string(d.names[as_variant(v).index()]);
      std::visit(
          [&](const auto& alt) {
            using A = std::remove_cvref_t<decltype(alt)>;
            if constexpr (!UnitAlternative<A>) stream_fields(w, alt);
          },
          as_variant(v));
      w.end_object();
    } else if constexpr (kind == DescKind::Adjacent) {
      w.begin_object();
      w.key(d.tag);
      w.string(d.names[as_variant(v).index()]);
      std::visit(
          [&](const auto& alt) {
            using A = std::remove_cvref_t<decltype(alt)>;
            if constexpr (!UnitAlternative<A>) {
              w.key(d.content);
              stream(w, alt);
            }
          },
          as_variant(v));
      w.end_object();
    } else {
      std::visit([&](const auto& alt) { stream(w, alt); }, as_variant(v));
    }
  }
}

template <class R>
void stream_fields(json::Writer& w, const R& rec) {
  const auto& d = description<R>();
  for_each_field(d, [&](const auto& f) {
    const auto& v = rec.*(f.member);
    if (f.flat) {
      using M = std::remove_cvref_t<decltype(v)>;
      if constexpr (DescribedRecord<M>) stream_fields(w, v);
      return;
    }
    if (omitted(f, v)) return;
    w.key(f.key);
    using M = std::remove_cvref_t<decltype(v)>;
    if constexpr (IsVector<M>::value) {
      if constexpr (DescribedRecord<typename M::value_type>) {
        if (!f.item_tag_key.empty()) {
          w.begin_array();
          for (const auto& item : v) {
            w.begin_object();
            w.key(f.item_tag_key);
            w.string(f.item_tag_value);
            stream_fields(w, item);
            w.end_object();
          }
          w.end_array();
          return;
        }
      }
    }
    stream(w, v);
  });
}

}  // namespace write_detail

template <class T>
json::Value to_json(const T& v) {
  return write_detail::value_of(v);
}

template <class T>
void write_json(json::Writer& w, const T& v) {
  write_detail::stream(w, v);
}

// The pretty (two-space) text of x with keys in declaration order.
template <class T>
std::string to_pretty_json(const T& v) {
  json::Writer w(json::Writer::Style::Pretty);
  write_json(w, v);
  return w.take();
}

}  // namespace slides::model

// The deck records' entries are compiled once, in the model library.
#include "model/json_instances.h"
