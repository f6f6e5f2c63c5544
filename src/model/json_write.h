// The one JSON writer of the deck records, driven by their descriptions
// (model/describe.h). Two outputs:
//   to_json(x)          a json::Value tree (objects keep keys in byte order):
//                       the model form of replies and of change comparison;
//   write_json(w, x)    streams x through a json::Writer with the keys of every
//                       record in declaration order (the snapshot printout).
// Both apply the same omission rules; a float that is not finite is null.
// Writing cannot fail. The same walk, given a FormScan instead of a writer,
// tells what the form holds without writing it (scan_json).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fatal.h"
#include "base/json/value.h"
#include "base/json/write.h"
#include "model/describe.h"
#include "model/part_digest.h"

namespace slides::model {

// What the JSON form of a value holds, learned from the walk that streams it,
// with no text written: whether it reads back as the value, and the texts that
// stand directly under any of the given keys, as the form's objects have them
// (views into the value scanned). A form reads back as its value unless it
// has null where the value has something else: for a float that is not
// finite, or for a field that must hold a value and holds none (what the
// system never makes, but a deck broken in some other way may hold).
//
// A scan given a token string writes the form into it as a sequence of
// tokens instead (form_tokens below): two values of one type whose tokens
// are equal have equal JSON forms, and the other way round, as json::Value
// compares them (a number as the value tree holds it: a signed one that is
// not negative as unsigned, a float that is not finite as null, either zero
// as zero), without a value tree made.
class FormScan;

// A scan's comparison of the form it walks with a value tree, as the walk
// goes (same_form below): it tells the form and the tree apart as their
// tokens would (the two zeros as one), and from the first difference on
// it asks the walk to stop. The tree's objects are looked up by key, since
// the walk gives the keys in declaration order.
class FormMatch {
 public:
  // `skipped`: keys the walk leaves out of the outermost object, which the
  // tree may hold.
  explicit FormMatch(const json::Value& expected, std::span<const std::string_view> skipped = {})
      : root_(&expected), skipped_(skipped) {}

  // Whether the walk gave the tree's form whole.
  bool matched() const { return !differs_ && root_taken_ && frames_.empty(); }
  bool differs() const { return differs_; }

  void begin_object() {
    if (differs_) return;
    const json::Value* at = next();
    const json::Object* object = at != nullptr ? at->if_object() : nullptr;
    if (object == nullptr) return differ();
    size_t size = object->size();
    if (frames_.empty()) {
      for (std::string_view key : skipped_) size -= object->contains(key) ? 1 : 0;
    }
    frames_.push_back({object, nullptr, 0, size});
  }
  void end_object() {
    if (differs_) return;
    if (frames_.back().at != frames_.back().size) return differ();
    frames_.pop_back();
  }
  void begin_array() {
    if (differs_) return;
    const json::Value* at = next();
    const json::Array* array = at != nullptr ? at->if_array() : nullptr;
    if (array == nullptr) return differ();
    frames_.push_back({nullptr, array, 0, array->size()});
  }
  void end_array() {
    if (differs_) return;
    if (frames_.back().at != frames_.back().size) return differ();
    frames_.pop_back();
  }
  void key(std::string_view k) {
    if (differs_) return;
    Frame& frame = frames_.back();
    keyed_ = frame.object->find(k);
    if (keyed_ == nullptr) return differ();
    ++frame.at;
  }
  void null() {
    if (differs_) return;
    const json::Value* at = next();
    if (at == nullptr || !at->is_null()) differ();
  }
  void boolean(bool b) {
    if (differs_) return;
    const json::Value* at = next();
    if (at == nullptr || !at->is_bool() || at->as_bool() != b) differ();
  }
  void uint(uint64_t v) {
    if (differs_) return;
    const json::Value* at = next();
    const bool same = at != nullptr && ((at->is_uint() && at->as_uint() == v) ||
                                        (at->is_int() && at->as_int() >= 0 && static_cast<uint64_t>(at->as_int()) == v));
    if (!same) differ();
  }
  // A signed number below zero.
  void negative(int64_t v) {
    if (differs_) return;
    const json::Value* at = next();
    if (at == nullptr || !at->is_int() || at->as_int() != v) differ();
  }
  // A finite float.
  void number(double v) {
    if (differs_) return;
    const json::Value* at = next();
    if (at == nullptr || !at->is_float() || !(at->as_float() == v)) differ();
  }
  void string(std::string_view s) {
    if (differs_) return;
    const json::Value* at = next();
    if (at == nullptr || !at->is_string() || at->as_string() != s) differ();
  }

 private:
  struct Frame {
    const json::Object* object;
    const json::Array* array;
    size_t at;  // the keys met of an object, the items of an array
    size_t size;
  };
  // The tree's value the walk's next value stands for; null where it has none.
  const json::Value* next() {
    if (frames_.empty()) {
      if (root_taken_) return nullptr;
      root_taken_ = true;
      return root_;
    }
    Frame& frame = frames_.back();
    if (frame.object != nullptr) {
      const json::Value* at = keyed_;
      keyed_ = nullptr;
      return at;
    }
    return frame.at < frame.size ? &(*frame.array)[frame.at++] : nullptr;
  }
  void differ() { differs_ = true; }

  const json::Value* root_;
  std::span<const std::string_view> skipped_;
  std::vector<Frame> frames_;
  const json::Value* keyed_ = nullptr;
  bool root_taken_ = false;
  bool differs_ = false;
};

class FormScan {
 public:
  FormScan() = default;
  explicit FormScan(std::vector<std::string_view> keys) : keys_(std::move(keys)) {}
  // A scan that compares the form with a tree (FormMatch).
  explicit FormScan(FormMatch& match) : match_(&match) {}
  // `signed_zeros`: the tokens tell the two zeros apart, as the compact text
  // of a value does, where the value tree takes them for one.
  explicit FormScan(std::string& tokens, bool signed_zeros = false) : tokens_(&tokens), signed_zeros_(signed_zeros) {}

  bool reads_back() const { return reads_back_; }
  const std::set<std::string_view>& texts() const { return texts_; }

  // A field that must hold a value holds none.
  void missing() { reads_back_ = false; }

  // The walk's calls, as a json::Writer takes them.
  // Whether the walk may stop: a comparison found a difference.
  bool stopped() const { return match_ != nullptr && match_->differs(); }

  void begin_object() {
    if (match_ != nullptr) return match_->begin_object();
    mark('{');
  }
  void end_object() {
    if (match_ != nullptr) return match_->end_object();
    mark('}');
  }
  void begin_array() {
    if (match_ != nullptr) return match_->begin_array();
    mark('[');
  }
  void end_array() {
    if (match_ != nullptr) return match_->end_array();
    mark(']');
  }
  void key(std::string_view k) {
    if (match_ != nullptr) return match_->key(k);
    if (tokens_ != nullptr) {
      text_token('k', k);
      return;
    }
    keyed_ = std::find(keys_.begin(), keys_.end(), k) != keys_.end();
  }
  void null() {
    if (match_ != nullptr) return match_->null();
    mark('n');
  }
  void boolean(bool b) {
    if (match_ != nullptr) return match_->boolean(b);
    mark(b ? 't' : 'f');
  }
  void uint(uint64_t v) {
    if (match_ != nullptr) return match_->uint(v);
    mark('u');
    if (tokens_ != nullptr) number_token(v);
  }
  void integer(int64_t v) {
    if (v >= 0) {
      uint(static_cast<uint64_t>(v));
      return;
    }
    if (match_ != nullptr) return match_->negative(v);
    mark('i');
    if (tokens_ != nullptr) number_token(v);
  }
  void number(double v) {
    if (!std::isfinite(v)) {
      reads_back_ = false;
      if (match_ != nullptr) return match_->null();
      mark('n');
      return;
    }
    if (match_ != nullptr) return match_->number(v);
    mark('d');
    if (tokens_ != nullptr) number_token(v == 0 && !signed_zeros_ ? 0.0 : v);
  }
  void string(std::string_view s) {
    if (match_ != nullptr) return match_->string(s);
    if (tokens_ != nullptr) {
      text_token('s', s);
      return;
    }
    if (keyed_) texts_.insert(s);
    keyed_ = false;
  }
  // Whether the text that comes next is one the scan keeps: a text that is
  // costly to make is made only then.
  bool keeps_next_text() const { return keyed_ || tokens_ != nullptr || match_ != nullptr; }

 private:
  void mark(char token) {
    keyed_ = false;
    if (tokens_ != nullptr) tokens_->push_back(token);
  }
  template <class N>
  void number_token(N v) {
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    tokens_->append(bytes, sizeof v);
  }
  void text_token(char token, std::string_view text) {
    tokens_->push_back(token);
    number_token(static_cast<uint64_t>(text.size()));
    tokens_->append(text);
  }

  std::vector<std::string_view> keys_;
  std::set<std::string_view> texts_;
  std::string* tokens_ = nullptr;
  FormMatch* match_ = nullptr;
  bool signed_zeros_ = false;
  bool reads_back_ = true;
  bool keyed_ = false;
};

template <class T>
json::Value to_json(const T& v);
template <class T>
void write_json(json::Writer& w, const T& v);
template <class T>
void scan_json(FormScan& s, const T& v);

namespace write_detail {

using Members = std::vector<json::Object::Member>;

template <class T>
json::Value value_of(const T& v);
// W is a json::Writer or a FormScan.
template <class T, class W>
void stream(W& w, const T& v);

// ---- Records: one table per record type ------------------------------------
//
// A record is written through a table built once from its description: per
// field its key, where it sits in the record, its omission rule and a few
// plain functions of the field's type. The walk over the fields is one
// non-template function for all records.

struct FieldWriter;
struct RecordWriter;

struct FieldWriter {
  std::string_view key;
  size_t offset = 0;
  bool flat = false;
  Omit omit = Omit::Never;
  bool required = false;       // an optional field that must hold a value
  const void* dflt = nullptr;  // the description's default, of the field's type
  // For a list of records written as tagged objects: the entry put first in each item.
  std::string_view item_tag_key;
  std::string_view item_tag_value;
  bool (*omitted)(const void* member, const FieldWriter& f) = nullptr;
  json::Value (*value)(const void* member, const FieldWriter& f) = nullptr;
  void (*stream)(json::Writer& w, const void* member, const FieldWriter& f) = nullptr;
  void (*scan)(FormScan& s, const void* member, const FieldWriter& f) = nullptr;
  // The table of a flattened record; null for other fields.
  const RecordWriter& (*flat_record)() = nullptr;
};

// A field of a record with the fields of its flattened records in place,
// and where it lies from the record's start.
struct PlacedField {
  const FieldWriter* field = nullptr;
  size_t offset = 0;
};

struct RecordWriter {
  std::vector<FieldWriter> fields;
  // The fields with those of flattened records in place, in byte order of
  // their keys (fields of one key in declaration order): a value tree's
  // object, whose members are in that order, takes them as they come.
  std::vector<PlacedField> by_key;
};

// Sets the table's fields in key order, once its fields are set.
void order_by_key(RecordWriter& table);

// The members of a record for a value tree, in byte order of their keys, and
// a member of the key `tag` and the value `tag_value` (unless `tag` is empty)
// where that order puts it; of members of one key, the tag's goes first and
// the others in declaration order.
void append_record(Members& out, const void* rec, const RecordWriter& table, std::string_view tag = {},
                   std::string_view tag_value = {});
// How many members append_record gives the record: an object made of them
// holds room for those only, not for every field its record may write.
size_t record_member_count(const void* rec, const RecordWriter& table);
// The members of a record streamed as keys and values, in declaration order.
void stream_record(json::Writer& w, const void* rec, const RecordWriter& table);
void stream_record(FormScan& s, const void* rec, const RecordWriter& table);
// The same with the members of some keys left out.
void stream_record_but(FormScan& s, const void* rec, const RecordWriter& table, std::span<const std::string_view> keys);

template <class R>
const RecordWriter& record_writer();

template <class R>
void append_fields(Members& out, const R& rec, std::string_view tag = {}, std::string_view tag_value = {}) {
  append_record(out, &rec, record_writer<R>(), tag, tag_value);
}
template <class R, class W>
void stream_fields(W& w, const R& rec) {
  stream_record(w, &rec, record_writer<R>());
}

// Whether a value counts as "none" / "empty" / "false" / the default.
template <class M>
bool member_omitted(const void* member, const FieldWriter& f) {
  const M& v = *static_cast<const M*>(member);
  switch (f.omit) {
    case Omit::Never:
      return false;
    case Omit::None:
      return is_none(v);
    case Omit::Empty:
      return is_empty(v);
    case Omit::False:
      if constexpr (std::is_same_v<M, bool>) {
        return !v;
      } else {
        fatal("правило «ложь» у поля, которое не флаг");
      }
    case Omit::Equal:
      if constexpr (std::equality_comparable<M>) {
        return v == *static_cast<const M*>(f.dflt);
      } else {
        fatal("правило «равно» у несравнимого поля");
      }
  }
  return false;
}

template <class M>
constexpr bool is_record_list() {
  if constexpr (IsVector<M>::value) {
    return DescribedRecord<typename M::value_type>;
  } else {
    return false;
  }
}

template <class M>
json::Value member_value(const void* member, const FieldWriter& f) {
  const M& v = *static_cast<const M*>(member);
  if constexpr (is_record_list<M>()) {
    if (!f.item_tag_key.empty()) {
      // A list of records, each item an object with the field's item tag first.
      json::Array a;
      a.reserve(v.size());
      for (const auto& item : v) {
        Members m;
        m.reserve(1 + record_member_count(&item, record_writer<typename M::value_type>()));
        append_fields(m, item, f.item_tag_key, f.item_tag_value);
        a.push_back(json::Value(json::Object::from_unsorted(std::move(m))));
      }
      return json::Value(std::move(a));
    }
  }
  return value_of(v);
}

template <class M, class W>
void member_stream(W& w, const void* member, const FieldWriter& f) {
  const M& v = *static_cast<const M*>(member);
  if constexpr (std::is_same_v<W, FormScan> && IsOptional<M>::value) {
    if (f.required && !v.has_value()) w.missing();
  }
  if constexpr (is_record_list<M>()) {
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
  stream(w, v);
}

template <class R, class M>
FieldWriter field_writer(const Field<R, M>& f, const R& probe) {
  FieldWriter e;
  e.key = f.key;
  e.offset = static_cast<size_t>(reinterpret_cast<const char*>(&(probe.*(f.member))) -
                                 reinterpret_cast<const char*>(&probe));
  e.flat = f.flat;
  e.omit = f.omit;
  e.required = f.required;
  e.dflt = &f.dflt;
  e.item_tag_key = f.item_tag_key;
  e.item_tag_value = f.item_tag_value;
  if constexpr (DescribedRecord<M>) {
    if (f.flat) {
      e.flat_record = &record_writer<M>;
      return e;
    }
  }
  e.omitted = &member_omitted<M>;
  e.value = &member_value<M>;
  e.stream = &member_stream<M, json::Writer>;
  e.scan = &member_stream<M, FormScan>;
  return e;
}

// The table of R, built on first use from its description.
template <class R>
const RecordWriter& record_writer() {
  static const RecordWriter table = [] {
    const auto& d = description<R>();
    RecordWriter t;
    t.fields.reserve(d.size);
    const R probe{};
    for_each_field(d, [&](const auto& f) { t.fields.push_back(field_writer(f, probe)); });
    order_by_key(t);
    return t;
  }();
  return table;
}

template <class T>
json::Value value_of(const T& v) {
  using json::Value;
  if constexpr (std::is_same_v<T, std::string>) {
    return Value(v);
  } else if constexpr (std::is_same_v<T, PartDigest>) {
    return Value(v.hex());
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
      m.reserve(record_member_count(&v, record_writer<T>()));
      append_fields(m, v);
      return Value(json::Object::from_unsorted(std::move(m)));
    } else if constexpr (kind == DescKind::Internal) {
      return std::visit(
          [&](const auto& alt) {
            using A = std::remove_cvref_t<decltype(alt)>;
            Members m;
            if constexpr (!UnitAlternative<A>) m.reserve(1 + record_member_count(&alt, record_writer<A>()));
            if constexpr (!UnitAlternative<A>) {
              append_fields(m, alt, d.tag, d.names[as_variant(v).index()]);
            } else {
              m.emplace_back(std::string(d.tag), Value(d.names[as_variant(v).index()]));
            }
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

template <class T, class W>
void stream(W& w, const T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    w.string(v);
  } else if constexpr (std::is_same_v<T, PartDigest>) {
    // A scan that keeps no such text leaves the digest unworked.
    if constexpr (std::is_same_v<W, FormScan>) {
      w.string(w.keeps_next_text() ? std::string_view(v.hex()) : std::string_view());
    } else {
      w.string(v.hex());
    }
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

}  // namespace write_detail

template <class T>
json::Value to_json(const T& v) {
  return write_detail::value_of(v);
}

template <class T>
void write_json(json::Writer& w, const T& v) {
  write_detail::stream(w, v);
}

template <class T>
void scan_json(FormScan& s, const T& v) {
  write_detail::stream(s, v);
}

// The tokens of the value's JSON form (see FormScan): equal for two values of
// one type exactly when their JSON forms are equal. Cheaper than making and
// comparing the forms, and nothing of them is held.
template <class T>
std::string form_tokens(const T& v, bool signed_zeros = false) {
  std::string tokens;
  FormScan scan(tokens, signed_zeros);
  scan_json(scan, v);
  return tokens;
}

// The same for a record with the members of some keys left out of its form
// (as their keys and values would be); a flattened record's keys count as
// the record's own.
template <class R>
std::string form_tokens_but(const R& record, std::span<const std::string_view> keys, bool signed_zeros = false) {
  std::string tokens;
  FormScan scan(tokens, signed_zeros);
  scan.begin_object();
  write_detail::stream_record_but(scan, &record, write_detail::record_writer<R>(), keys);
  scan.end_object();
  return tokens;
}

// Whether the value's JSON form equals `form`, as json::Value compares them:
// what form_tokens of the two would tell, without the tokens of either made,
// and the walk stopped at the first difference.
template <class T>
bool same_form(const T& v, const json::Value& form) {
  FormMatch match(form);
  FormScan scan(match);
  scan_json(scan, v);
  return match.matched();
}

// The same for a record with the members of some keys left out of its form
// (form_tokens_but), against a tree that may hold them.
template <class R>
bool same_form_but(const R& record, std::span<const std::string_view> keys, const json::Value& form) {
  FormMatch match(form, keys);
  FormScan scan(match);
  scan.begin_object();
  write_detail::stream_record_but(scan, &record, write_detail::record_writer<R>(), keys);
  scan.end_object();
  return match.matched();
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
