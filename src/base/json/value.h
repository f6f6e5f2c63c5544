// The JSON value tree: null, bool, unsigned and signed 64-bit integers, 64-bit
// floats, texts, arrays and objects whose keys are kept in byte order.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/two_ended_vector.h"

namespace slides::json {

class Value;
using Array = std::vector<Value>;
class TextList;

// An object: unique keys, iterated in ascending byte order.
class Object {
 public:
  using Member = std::pair<std::string, Value>;
  using iterator = std::vector<Member>::iterator;
  using const_iterator = std::vector<Member>::const_iterator;

  Object() = default;
  Object(std::initializer_list<Member> members);
  // Copying, moving and destruction are compiled once (value.cpp): every
  // layer copies values, and inline they would pull the whole tree in.
  Object(const Object& other);
  Object(Object&& other) noexcept;
  Object& operator=(const Object& other);
  Object& operator=(Object&& other) noexcept;
  ~Object();

  // Defined below Value, which they need complete.
  size_t size() const;
  bool empty() const;
  const_iterator begin() const;
  const_iterator end() const;
  iterator begin();
  iterator end();

  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // The member's value, inserted as null when missing.
  Value& operator[](std::string_view key);
  void insert_or_assign(std::string key, Value value);
  bool erase(std::string_view key);
  // Takes a member out, or none when it is missing.
  std::optional<Value> take(std::string_view key);

  // Builds an object from members in any order; of repeated keys the last wins.
  static Object from_unsorted(std::vector<Member> members);

  bool operator==(const Object& other) const;

 private:
  std::vector<Member>::const_iterator lower_bound(std::string_view key) const;
  std::vector<Member> members_;
};

enum class Kind : uint8_t { Null, Bool, UInt, Int, Float, String, Array, Object };

class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();
  Value(bool b) : data_(b) {}
  Value(int v) { set_int(v); }
  Value(long v) { set_int(v); }
  Value(long long v) { set_int(v); }
  Value(unsigned v) : data_(static_cast<uint64_t>(v)) {}
  Value(unsigned long v) : data_(static_cast<uint64_t>(v)) {}
  Value(unsigned long long v) : data_(static_cast<uint64_t>(v)) {}
  // A non-negative signed number is kept as unsigned, so 1 signed equals 1 unsigned.
  static Value from_int(int64_t v);
  // A float that is not finite becomes null: JSON has no form for it.
  Value(double v);
  Value(std::string s) : data_(std::move(s)) {}
  Value(std::string_view s) : data_(std::string(s)) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(Array a) : data_(std::move(a)) {}
  Value(Object o) : data_(std::move(o)) {}

  // The value as one read-only tree that its copies share: a copy costs a
  // count, not the tree. It reads and compares as the value it holds; a
  // mutable accessor first gives the copy it is called on a tree of its own,
  // so that changing one copy never reaches another.
  static Value shared(Value value);
  // The tree this value shares, to be changed in place, when no other copy
  // holds it; null for a value that shares no tree or whose tree other copies
  // hold (a change would reach them).
  Value* unshared_tree();

  // A list of texts held with its compact text and the bytes it holds
  // (TextList), shared by its copies as a shared tree is: it reads and
  // compares as the list, writes as one append of its text and weighs as
  // one number.
  static Value text_list(std::shared_ptr<const TextList> list);
  // The text list this value shares; null for another value.
  const TextList* if_text_list() const {
    const Listed* listed = std::get_if<Listed>(&data_);
    return listed != nullptr ? listed->get() : nullptr;
  }
  // The same, to be changed in place, when no other copy holds it.
  TextList* unshared_text_list();

  // A text list is a list whatever it holds: asking does not make its items.
  Kind kind() const {
    return data_.index() == kListedIndex ? Kind::Array : static_cast<Kind>(target().data_.index());
  }
  bool is_null() const { return kind() == Kind::Null; }
  bool is_bool() const { return kind() == Kind::Bool; }
  bool is_uint() const { return kind() == Kind::UInt; }
  bool is_int() const { return kind() == Kind::Int; }
  bool is_float() const { return kind() == Kind::Float; }
  // A whole number: unsigned or signed (not a float, even 1.0).
  bool is_integer() const { return is_uint() || is_int(); }
  bool is_number() const { return is_uint() || is_int() || is_float(); }
  bool is_string() const { return kind() == Kind::String; }
  bool is_array() const { return kind() == Kind::Array; }
  bool is_object() const { return kind() == Kind::Object; }

  // Checked access: asking for the wrong kind is a broken invariant.
  bool as_bool() const;
  uint64_t as_uint() const;
  int64_t as_int() const;
  double as_float() const;
  const std::string& as_string() const;
  std::string& as_string();
  const Array& as_array() const;
  Array& as_array();
  const Object& as_object() const;
  Object& as_object();

  // Unchecked views: null when the value is of another kind.
  const bool* if_bool() const { return std::get_if<bool>(&target().data_); }
  const std::string* if_string() const { return std::get_if<std::string>(&target().data_); }
  const Array* if_array() const { return std::get_if<Array>(&target().data_); }
  Array* if_array() { return is_array() ? &own<Array>() : nullptr; }
  const Object* if_object() const { return std::get_if<Object>(&target().data_); }
  Object* if_object() { return is_object() ? &own<Object>() : nullptr; }

  // Numeric conversions that never lose information.
  std::optional<uint64_t> to_u64() const;
  std::optional<int64_t> to_i64() const;
  // Any number as a 64-bit float.
  std::optional<double> to_f64() const;

  // Object member lookup; null when this is not an object or has no such key.
  const Value* get(std::string_view key) const;

  // Equality of kind and content: 1 and 1.0 differ, 0.0 equals -0.0.
  bool operator==(const Value& other) const;
  // Whether both values share one tree (and so are equal), told inline: a
  // list compared along its length asks this first.
  bool shares_tree_with(const Value& other) const {
    const Shared* a = std::get_if<Shared>(&data_);
    const Shared* b = std::get_if<Shared>(&other.data_);
    if (a != nullptr && b != nullptr) return a->get() == b->get();
    const TextList* x = if_text_list();
    return x != nullptr && x == other.if_text_list();
  }

 private:
  void set_int(int64_t v) {
    if (v >= 0) {
      data_ = static_cast<uint64_t>(v);
    } else {
      data_ = v;
    }
  }
  using Shared = std::shared_ptr<const Value>;
  using Listed = std::shared_ptr<const TextList>;

  // The value read through: the shared tree (or text list's list), or this
  // value itself. A shared tree never holds another shared one.
  inline const Value& target() const;
  // The alternative T of this value, a shared tree first copied into it.
  template <class T>
  T& own() {
    if (data_.index() >= kSharedIndex) unshare();
    return std::get<T>(data_);
  }
  void unshare();

  // A shared tree and a text list come last: the other alternatives'
  // positions are the kinds.
  std::variant<std::monostate, bool, uint64_t, int64_t, double, std::string, Array, Object, Shared, Listed> data_;
  static constexpr size_t kSharedIndex = 8;
  static constexpr size_t kListedIndex = 9;
};

// A list of texts with its compact text ("[\"a\",\"b\"]") and what it holds
// (held_bytes), kept in step as texts are added or taken away. The list
// itself is made from the compact text when it is first read, where the
// texts were not given as values: a list that is only written and weighed
// (a long deck's slide ids, say) never makes one, and a text put in or taken
// out of its middle moves its bytes alone, and only those between it and the
// nearer end of the list: the compact text keeps room before its start.
class TextList {
 public:
  TextList();
  explicit TextList(Array texts);  // every item a text; kept as the list
  explicit TextList(const std::vector<std::string>& texts);

  const Value& list() const {
    if (!list_) make_list();
    return *list_;
  }
  const Array& items() const { return *list().if_array(); }
  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view compact() const { return std::string_view(buffer_).substr(begin_); }
  uint64_t held() const { return held_; }

  void push_back(std::string text);
  // Takes the last text away; the list must not be empty.
  void pop_back();
  // Puts a text before the one at `at` (at the end for size()).
  void insert(size_t at, std::string text);
  // Takes the text at `at` away; it must be there.
  void erase(size_t at);

 private:
  // Where the written text at `i` starts in the buffer.
  size_t start(size_t i) const { return i == 0 ? begin_ + 1 : ends_[i - 1] + 1; }
  // The text at `i`, read back from its written form.
  std::string text_at(size_t i) const;
  void make_list() const;
  // Makes room for at least `bytes` before the compact text.
  void make_room_before(size_t bytes);

  mutable std::optional<Value> list_;
  // The compact text from `begin_` on, and room before it.
  std::string buffer_;
  size_t begin_ = 0;
  // Where the written text of each item ends in the buffer.
  TwoEndedVector<size_t> ends_;
  uint64_t held_ = 0;
};

inline const Value& Value::target() const {
  if (data_.index() < kSharedIndex) return *this;
  if (const Shared* shared = std::get_if<Shared>(&data_)) return **shared;
  return std::get<Listed>(data_)->list();
}

// About the bytes a value holds in memory besides the value itself: the texts
// longer than a value keeps in place, the items and members of its lists and
// objects, and what they hold in turn. A shared tree counts whole, as if each
// copy held it.
uint64_t held_bytes(const Value& value);
uint64_t held_bytes(const Object& object);

inline size_t Object::size() const { return members_.size(); }
inline bool Object::empty() const { return members_.empty(); }
inline Object::const_iterator Object::begin() const { return members_.begin(); }
inline Object::const_iterator Object::end() const { return members_.end(); }
inline Object::iterator Object::begin() { return members_.begin(); }
inline Object::iterator Object::end() { return members_.end(); }

}  // namespace slides::json
