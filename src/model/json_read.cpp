/*
 * Holds the non-template half of the JSON reader: the error texts, the scalar and enumeration
 * readers, and the walk that fills a record through its field table. The templates in the header
 * call read_record or its object and array forms, which call back into the templates through each
 * field's function pointers, so nested records recurse through both halves. One Reader travels
 * down the whole call chain, carrying the road and the error text. A function that returns false
 * has set that text through Reader::fail, and callers pass the false straight up, so the first
 * failure ends the read.
 */
#include "model/json_read.h"

#include <cstdio>
#include <limits>

#include "base/format.h"
#include "base/json/write.h"

namespace slides::model::read_detail {

namespace {

// The shortest text that reads back; a whole number keeps ".0".
std::string float_text(double v) { return json::format_float(v); }

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[16];
          std::snprintf(buf, sizeof buf, "\\u{%x}", c);
          out += buf;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace

std::string describe_found(const json::Value& v) {
  switch (v.kind()) {
    case json::Kind::Null:
      return "null";
    case json::Kind::Bool:
      return v.as_bool() ? "boolean `true`" : "boolean `false`";
    case json::Kind::UInt:
      return fill("integer `{}`", v.as_uint());
    case json::Kind::Int:
      return fill("integer `{}`", v.as_int());
    case json::Kind::Float:
      return fill("floating point `{}`", float_text(v.as_float()));
    case json::Kind::String:
      return "string " + quoted(v.as_string());
    case json::Kind::Array:
      return "sequence";
    case json::Kind::Object:
      return "map";
  }
  // Reached only if kind() yields something outside the listed cases; it keeps every path
  // returning a string.
  return "null";
}

std::string invalid_type(const json::Value& v, std::string_view expected) {
  return fill("invalid type: {}, expected {}", describe_found(v), expected);
}

std::string invalid_value(const json::Value& v, std::string_view expected) {
  return fill("invalid value: {}, expected {}", describe_found(v), expected);
}

std::string invalid_length(size_t n, std::string_view expected) {
  return fill("invalid length {}, expected {}", n, expected);
}

std::string missing_field(std::string_view key) { return fill("missing field `{}`", key); }

std::string duplicate_field(std::string_view key) { return fill("duplicate field `{}`", key); }

// Three names a, b, c give "one of `a`, `b`, `c`". An empty list falls through to the bare "one of
// ".
std::string name_list(std::span<const std::string_view> names) {
  std::string out;
  if (names.size() == 1) return fill("`{}`", names[0]);
  if (names.size() == 2) return fill("`{}` or `{}`", names[0], names[1]);
  out = "one of ";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += fill("`{}`", names[i]);
  }
  return out;
}

std::string unknown_field(std::string_view key, std::span<const std::string_view> keys) {
  return fill("unknown field `{}`, expected {}", key, name_list(keys));
}

std::string unknown_variant(std::string_view name, std::span<const std::string_view> names) {
  return fill("unknown variant `{}`, expected {}", name, name_list(names));
}

std::string elements_text(size_t n) {
  return n == 1 ? std::string("1 element in sequence") : fill("{} elements in sequence", n);
}

std::string record_length_text(std::string_view struct_text, size_t fields) {
  return fields == 1 ? fill("{} with 1 element", struct_text) : fill("{} with {} elements", struct_text, fields);
}

// With 4 items where 3 were expected, the Value road says "expected fewer elements in array" and
// the buffered road "expected 3 elements in sequence"; both report length 4.
bool fail_leftover(Reader& r, size_t length, size_t expected) {
  if (r.road == Road::Value) return r.fail(invalid_length(length, "fewer elements in array"));
  return r.fail(invalid_length(length, elements_text(expected)));
}

bool read_scalar(std::string& out, const json::Value& v, Reader& r) {
  const std::string* s = v.if_string();
  if (!s) return r.fail(invalid_type(v, "a string"));
  out = *s;
  return true;
}

bool read_scalar(bool& out, const json::Value& v, Reader& r) {
  const bool* b = v.if_bool();
  if (!b) return r.fail(invalid_type(v, "a boolean"));
  out = *b;
  return true;
}

bool read_scalar(double& out, const json::Value& v, Reader& r) {
  auto f = v.to_f64();
  if (!v.is_number() || !f) return r.fail(invalid_type(v, "f64"));
  out = *f;
  return true;
}

// Accepts both integer kinds. An unsigned value is compared as uint64_t before the cast, so
// 9223372036854775808 is refused as an invalid value instead of wrapping to a negative number.
bool read_scalar(int64_t& out, const json::Value& v, Reader& r) {
  if (v.is_int()) {
    out = v.as_int();
    return true;
  }
  if (v.is_uint()) {
    if (v.as_uint() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return r.fail(invalid_value(v, "i64"));
    }
    out = static_cast<int64_t>(v.as_uint());
    return true;
  }
  return r.fail(invalid_type(v, "i64"));
}

namespace {
// A signed integer counts as the right type with a value out of range, hence invalid_value;
// anything that is not an integer, floats included, gets invalid_type. `out` is written only on
// success.
bool read_unsigned(uint64_t& out, const json::Value& v, Reader& r, uint64_t max, std::string_view expected) {
  if (v.is_uint()) {
    if (v.as_uint() > max) return r.fail(invalid_value(v, expected));
    out = v.as_uint();
    return true;
  }
  if (v.is_int()) return r.fail(invalid_value(v, expected));
  return r.fail(invalid_type(v, expected));
}
}  // namespace

// Reads into a wide temporary first, so the narrowing cast sees only 0 to 255; 300 fails with
// "invalid value: integer `300`, expected u8".
bool read_scalar(uint8_t& out, const json::Value& v, Reader& r) {
  uint64_t x = 0;
  if (!read_unsigned(x, v, r, 255, "u8")) return false;
  out = static_cast<uint8_t>(x);
  return true;
}

bool read_scalar(uint32_t& out, const json::Value& v, Reader& r) {
  uint64_t x = 0;
  if (!read_unsigned(x, v, r, 4294967295u, "u32")) return false;
  out = static_cast<uint32_t>(x);
  return true;
}

// The caller may replace the expectation text; read_member passes "usize" for fields marked so,
// while the accepted range stays the same.
bool read_scalar(uint64_t& out, const json::Value& v, Reader& r, std::string_view expected) {
  return read_unsigned(out, v, r, std::numeric_limits<uint64_t>::max(), expected);
}

// The result is a position in `names`, which callers use directly as the variant's index, so the
// names must be in the order of the alternatives.
bool read_identifier(size_t& out, const json::Value& v, Reader& r, std::span<const std::string_view> names) {
  if (const std::string* s = v.if_string()) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == *s) {
        out = i;
        return true;
      }
    }
    return r.fail(unknown_variant(*s, names));
  }
  if (r.road == Road::Buffered && v.is_uint()) {
    // Compared in 64 bits before the cast to size_t. With 3 names, index 3 fails with "variant
    // index 0 <= i < 3".
    if (v.as_uint() >= names.size()) {
      return r.fail(invalid_value(v, fill("variant index 0 <= i < {}", names.size())));
    }
    out = static_cast<size_t>(v.as_uint());
    return true;
  }
  return r.fail(invalid_type(v, "variant identifier"));
}

// The name is looked up before the content is examined, so an unknown name is reported even when
// its content is also unacceptable.
bool read_unit_name(size_t& out, const json::Value& v, Reader& r, std::span<const std::string_view> names) {
  const json::Value* content = nullptr;
  std::string_view name;
  if (const std::string* s = v.if_string()) {
    name = *s;
  } else if (const json::Object* obj = v.if_object()) {
    if (obj->size() != 1) return r.fail(invalid_value(v, "map with a single key"));
    name = obj->begin()->first;
    content = &obj->begin()->second;
  } else {
    return r.fail(invalid_type(v, "string or map"));
  }
  bool found = false;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      out = i;
      found = true;
      break;
    }
  }
  if (!found) return r.fail(unknown_variant(name, names));
  // Null content is accepted on both roads, an empty object only on the buffered one; any other
  // content is refused as not a unit.
  if (content && !content->is_null()) {
    const json::Object* inner = content->if_object();
    bool empty_map = inner && inner->empty();
    if (!(r.road == Road::Buffered && empty_map)) return r.fail(invalid_type(*content, "unit"));
  }
  return true;
}

// The empty-key test keeps a JSON key "" from matching a flattened field, whose key is stored as
// empty.
int RecordReader::index_of(std::string_view key) const {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key && !keys[i].empty()) return static_cast<int>(i);
  }
  return -1;
}

// `out` must point to an object of the type the table was built for, since fields are reached by
// byte offset. On failure it may be left partly filled; from_json then returns the error and drops
// it.
bool read_record_object(void* out, const RecordReader& rec, const json::Object& obj, Reader& r,
                        std::string_view skip_key) {
  char* base = static_cast<char*>(out);
  // One bit per field position, so a table walked here can hold at most 64 fields.
  uint64_t seen = 0;
  json::Object aside;
  for (const auto& [key, value] : obj) {
    if (!skip_key.empty() && key == skip_key) continue;
    int i = rec.index_of(key);
    if (i < 0) {
      if (rec.has_flat) {
        // With flattened parts present, an unmatched key is kept for them and deny_unknown of the
        // outer record is not consulted; a part's own table decides whether it refuses the key.
        aside.insert_or_assign(key, value);
      } else if (rec.deny_unknown) {
        return r.fail(unknown_field(key, rec.keys));
      }
      continue;
    }
    uint64_t bit = uint64_t{1} << i;
    if (seen & bit) return r.fail(duplicate_field(key));
    seen |= bit;
    const FieldReader& f = rec.fields[static_cast<size_t>(i)];
    if (!f.read(base + f.offset, value, r, f)) return false;
  }
  // Flattened parts read from the entries set aside, always buffered.
  if (rec.has_flat) {
    for (const FieldReader& f : rec.fields) {
      if (!f.flat || !f.flat_record) continue;
      Road saved = r.road;
      // The road is put back before the result is checked, so a failing part does not leave the
      // Reader on the buffered road.
      r.road = Road::Buffered;
      bool ok = read_record_object(base + f.offset, f.flat_record(), aside, r, {});
      r.road = saved;
      if (!ok) return false;
    }
  }
  // Settle the fields not given, in declaration order.
  for (size_t i = 0; i < rec.fields.size(); ++i) {
    const FieldReader& f = rec.fields[i];
    // Flattened fields are passed over because the nested call has already settled their members.
    if (f.flat || (seen & (uint64_t{1} << i))) continue;
    void* target = base + f.offset;
    if (f.has_default) {
      // A default wins over clearing, so an optional field with a default takes that default when
      // absent. `clear` is set only for optional types, which the next condition guarantees before
      // the call.
      f.take_default(target, f);
    } else if (f.optional && !f.required) {
      f.clear(target, f);
    } else {
      return r.fail(missing_field(f.key));
    }
  }
  return true;
}

// Position alone decides the field, and an absent trailing element is filled only from a default;
// being optional is not enough here, unlike in the object form. With 3 fields, 1 item and no
// default on the second, the error is "invalid length 1, expected struct X with 3 elements".
bool read_record_array(void* out, const RecordReader& rec, std::span<const json::Value> items, Reader& r,
                       std::string_view text) {
  char* base = static_cast<char*>(out);
  const size_t n = rec.fields.size();
  for (size_t i = 0; i < n; ++i) {
    const FieldReader& f = rec.fields[i];
    void* target = base + f.offset;
    if (i < items.size()) {
      if (!f.read(target, items[i], r, f)) return false;
    } else if (f.has_default) {
      f.take_default(target, f);
    } else {
      return r.fail(invalid_length(i, record_length_text(text, n)));
    }
  }
  if (items.size() > n) return fail_leftover(r, items.size(), n);
  return true;
}

bool read_record(void* out, const RecordReader& rec, const json::Value& v, Reader& r, std::string_view text) {
  if (const auto* obj = v.if_object()) return read_record_object(out, rec, *obj, r, {});
  // A record with flattened parts has no array form, since those parts are gathered by key; an
  // array then ends in the invalid type error below.
  if (const auto* arr = v.if_array(); arr && !rec.has_flat) {
    return read_record_array(out, rec, std::span<const json::Value>(*arr), r, text);
  }
  return r.fail(invalid_type(v, text));
}

}  // namespace slides::model::read_detail
