// JSON text: the compact form of replies, the two-space pretty form, and one
// streaming writer that emits keys in whatever order it is given them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"

namespace slides::json {

// The text of a 64-bit float: the shortest digits that read back to the same value,
// plainly written for decimal exponents -5 to 15 ("100.0", "0.001") and in
// scientific form otherwise ("1e+16", "1.5e-7"); "null" when it is not finite.
void append_float(std::string& out, double v);
std::string format_float(double v);

// A JSON string: quotes, reverse solidus and control characters escaped, with the
// short forms \b \t \n \f \r; everything else written as it is.
void append_string(std::string& out, std::string_view s);

// The bytes of a text written as a JSON string, quotes and escapes included.
uint64_t string_size(std::string_view s);
// The bytes of the compact form, counted without writing it.
uint64_t compact_size(const Value& value);
uint64_t compact_size(const Object& object);

// The compact form: no white space, object keys in byte order.
void append_compact(std::string& out, const Value& value);
void append_compact(std::string& out, const Object& object);
std::string to_compact(const Value& value);

// The pretty form: two-space indentation, object keys in byte order.
std::string to_pretty(const Value& value);

// Writes JSON as it is told, entry by entry. In an object each value follows a
// call to key(); in an array values follow each other.
class Writer {
 public:
  enum class Style { Compact, Pretty };
  explicit Writer(Style style = Style::Pretty);

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  void key(std::string_view k);

  void null();
  void boolean(bool b);
  void uint(uint64_t v);
  void integer(int64_t v);
  void number(double v);
  void string(std::string_view s);
  // A whole value tree (its objects' keys in byte order).
  void value(const Value& v);

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

  // Hands the text written so far to `sink` whenever it has grown to `chunk`
  // bytes, and keeps only what is not handed on yet: a long text goes out as
  // it is made instead of being held whole. finish() hands on the rest.
  void hand_on(std::function<void(std::string_view)> sink, size_t chunk = size_t{1} << 16);
  void finish();

 private:
  void begin_entry();
  void indent();

  Style style_;
  std::string out_;
  std::function<void(std::string_view)> sink_;
  size_t chunk_ = 0;
  // Per open container: whether it has an entry yet.
  std::vector<uint8_t> has_entry_;
  bool after_key_ = false;
};

}  // namespace slides::json
