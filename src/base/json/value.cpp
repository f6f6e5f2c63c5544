/*
 * Holds the behaviour of JSON values, their objects and their lists of texts. An Object is a
 * vector of members sorted by key without repeats, which lets lookups use binary search and
 * comparison go member by member. A Value holds its data itself or points to a counted tree or
 * TextList, and the readers here look through that with target(). A TextList keeps its JSON
 * already written, with the end of each text, and patches those bytes on an edit instead of
 * writing the list again. The as_ readers end the process on a wrong kind, while the to_ readers
 * and get answer with nothing.
 */
#include "base/json/value.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/fatal.h"
#include "base/json/parse.h"
#include "base/json/write.h"

namespace slides::json {

Object::Object(std::initializer_list<Member> members)
    : Object(from_unsorted(std::vector<Member>(members))) {}

Object::Object(const Object& other) = default;
Object::Object(Object&& other) noexcept = default;
Object& Object::operator=(const Object& other) = default;
Object& Object::operator=(Object&& other) noexcept = default;
Object::~Object() = default;

bool Object::operator==(const Object& other) const { return members_ == other.members_; }

Value::Value(const Value& other) = default;
Value::Value(Value&& other) noexcept = default;
Value& Value::operator=(const Value& other) = default;
Value& Value::operator=(Value&& other) noexcept = default;
Value::~Value() = default;

// Two values that point to the same tree are equal without a walk. Otherwise both the stored type
// and the content must match, so an unsigned 1 and a float 1.0 differ.
bool Value::operator==(const Value& other) const {
  const Value& a = target();
  const Value& b = other.target();
  return &a == &b || a.data_ == b.data_;
}

namespace {

// Texts up to this long sit in the value itself.
constexpr size_t kTextInPlace = 15;

// A longer text counts its terminating zero as well: 20 characters cost 21 bytes.
uint64_t text_bytes(const std::string& text) { return text.size() > kTextInPlace ? text.size() + 1 : 0; }

}  // namespace

// Counts what hangs below the value, not the value's own size, and goes by the sizes in use rather
// than by reserved capacity. An array of a 3-character and a 20-character text gives 2 *
// sizeof(Value) + 21. A text list answers from its running total without a walk.
uint64_t held_bytes(const Value& value) {
  if (const TextList* list = value.if_text_list()) return list->held();
  switch (value.kind()) {
    case Kind::String: return text_bytes(value.as_string());
    case Kind::Array: {
      const Array& items = value.as_array();
      uint64_t bytes = items.size() * sizeof(Value);
      for (const Value& item : items) {
        // Texts, the most items of long lists, without a call each.
        const std::string* text = item.if_string();
        bytes += text != nullptr ? text_bytes(*text) : held_bytes(item);
      }
      return bytes;
    }
    case Kind::Object: return held_bytes(value.as_object());
    default: return 0;
  }
}

uint64_t held_bytes(const Object& object) {
  uint64_t bytes = object.size() * sizeof(Object::Member);
  for (const auto& [key, member] : object) bytes += text_bytes(key) + held_bytes(member);
  return bytes;
}

// Moves the value into a tree that copies then share by pointer. A value already at kSharedIndex
// or above comes back as it is, so pointers do not stack up.
Value Value::shared(Value value) {
  if (value.data_.index() >= kSharedIndex) return value;
  Value out;
  out.data_ = Shared(std::make_shared<Value>(std::move(value)));
  return out;
}

// Gives write access to the shared tree only when this value is its one holder, else null. The
// pointer is good only while this value keeps the tree.
Value* Value::unshared_tree() {
  Shared* shared = std::get_if<Shared>(&data_);
  if (shared == nullptr || shared->use_count() != 1) return nullptr;
  // Every shared tree is made as a value of its own (shared above), not as a
  // constant: the one holder may change it.
  return const_cast<Value*>(shared->get());
}

// A null list gives a null value.
Value Value::text_list(std::shared_ptr<const TextList> list) {
  Value out;
  if (list != nullptr) out.data_ = Listed(std::move(list));
  return out;
}

TextList* Value::unshared_text_list() {
  Listed* listed = std::get_if<Listed>(&data_);
  if (listed == nullptr || listed->use_count() != 1) return nullptr;
  // Every text list is made as a list of its own, not as a constant: the one
  // holder may change it.
  return const_cast<TextList*>(listed->get());
}

// Starts with list_ present and empty, so later inserts fill the list and the written text
// together.
TextList::TextList() : list_(Value(Array{})), buffer_("[]") {}

// The buffer has to start with both brackets, because push_back writes just before the closing
// one. Every item must be a string, or the process ends.
TextList::TextList(Array texts) : list_(Value(Array{})), buffer_("[]") {
  list_->as_array().reserve(texts.size());
  for (Value& text : texts) {
    if (!text.is_string()) fatal("JSON: в списке текстов не текст");
    push_back(std::move(text.as_string()));
  }
}

// Writes the texts only and leaves list_ unset; make_list can build it later from the written
// form. The closing bracket comes last, so each recorded end is the offset just past that text's
// closing quote.
TextList::TextList(const std::vector<std::string>& texts) : buffer_("[") {
  ends_.reserve(texts.size());
  for (const std::string& text : texts) {
    if (!ends_.empty()) buffer_.push_back(',');
    append_string(buffer_, text);
    ends_.push_back(buffer_.size());
    held_ += sizeof(Value) + text_bytes(text);
  }
  buffer_.push_back(']');
}

// Fills list_ by parsing every written text back. From then on insert and erase keep it in step
// with the buffer.
void TextList::make_list() const {
  Array items;
  items.reserve(ends_.size());
  for (size_t i = 0; i < ends_.size(); ++i) items.emplace_back(text_at(i));
  list_.emplace(std::move(items));
}

// Cuts the written string, quotes included, out of the buffer and parses it. It does not touch
// list_, so it works whether or not the list was made.
std::string TextList::text_at(size_t i) const {
  const size_t from = start(i);
  auto read = parse(std::string_view(buffer_).substr(from, ends_[i] - from));
  if (!read.ok() || !read.value().is_string()) fatal("JSON: текст списка не читается");
  return std::move(read.value().as_string());
}

// Makes sure at least `bytes` unused bytes stand before begin_. For a text of 9 bytes at begin_ 0
// that needs 4, the room becomes 9 and every recorded end moves by 9. Bytes before begin_ are no
// part of the JSON.
void TextList::make_room_before(size_t bytes) {
  if (begin_ >= bytes) return;
  // As much room again as the text is long: the room is made anew only after
  // as many bytes were put in before the text as it holds.
  const size_t room = std::max(bytes, buffer_.size() - begin_);
  const size_t moved_by = room - begin_;
  buffer_.insert(0, moved_by, ' ');
  begin_ = room;
  for (size_t& end : ends_) end += moved_by;
}

void TextList::push_back(std::string text) { insert(ends_.size(), std::move(text)); }

// On an empty list the index wraps round to a huge one, which erase refuses with fatal.
void TextList::pop_back() { erase(ends_.size() - 1); }

// Adds a text before position `at`, or at the end when `at` equals the count. The buffer, the
// ends, the byte total and, if present, list_ must all change together. Adding "b" to ["a"] puts a
// comma and three bytes at offset 4, so its end is 4 + 1 + 3 = 8.
void TextList::insert(size_t at, std::string text) {
  if (at > ends_.size()) fatal("JSON: место в списке текстов за его концом");
  // Written after the comma before it (or the opening bracket), followed by a
  // comma where texts follow.
  std::string written;
  append_string(written, text);
  const bool last = at == ends_.size();
  const bool comma_before = last && !ends_.empty();
  std::string piece;
  piece.reserve(written.size() + 1);
  if (comma_before) piece.push_back(',');
  piece.append(written);
  if (!last) piece.push_back(',');
  const size_t shift = piece.size();
  // The bytes before the place move back into the room before the text where
  // fewer stand there than after it; else those after move on.
  const bool front = at < ends_.size() - at;
  if (front) make_room_before(shift);
  // Taken only after room was made, since that moves every offset. The end of the list is the
  // place of the closing bracket.
  const size_t from = last ? buffer_.size() - 1 : start(at);
  size_t put_at = from;
  if (front) {
    std::memmove(buffer_.data() + begin_ - shift, buffer_.data() + begin_, from - begin_);
    begin_ -= shift;
    put_at = from - shift;
    std::memcpy(buffer_.data() + put_at, piece.data(), shift);
    // Only the texts before the place moved, so only their ends change; in the other branch it is
    // those after it.
    for (size_t i = 0; i < at; ++i) ends_[i] -= shift;
  } else {
    buffer_.insert(from, piece);
    for (size_t i = at; i < ends_.size(); ++i) ends_[i] += shift;
  }
  ends_.insert(at, put_at + (comma_before ? 1 : 0) + written.size());
  // Counted before the text is moved into the list below, which would leave its size unknown.
  held_ += sizeof(Value) + text_bytes(text);
  if (list_) {
    Array& items = list_->as_array();
    items.emplace(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(text));
  }
}

void TextList::erase(size_t at) {
  if (at >= ends_.size()) fatal("JSON: места нет в списке текстов");
  // Read back before its bytes go, because the byte total below needs its length.
  const std::string text = text_at(at);
  // The written text goes with the comma after it, or for the last one the
  // comma before it.
  size_t from = start(at);
  size_t to = ends_[at];
  // For ["a","b"], erasing the first takes offsets 1 to 5 with the comma after it, and erasing the
  // second takes 4 to 8 with the comma before it. A sole text has no comma to take.
  if (at + 1 < ends_.size()) ++to;
  else if (at > 0) --from;
  const size_t shift = to - from;
  // The bytes on the side of the nearer end close the gap.
  const bool front = at < ends_.size() - 1 - at;
  if (front) {
    std::memmove(buffer_.data() + begin_ + shift, buffer_.data() + begin_, from - begin_);
    begin_ += shift;
    for (size_t i = 0; i < at; ++i) ends_[i] += shift;
    ends_.erase(at);
  } else {
    buffer_.erase(from, shift);
    ends_.erase(at);
    for (size_t i = at; i < ends_.size(); ++i) ends_[i] -= shift;
  }
  held_ -= sizeof(Value) + text_bytes(text);
  if (list_) {
    Array& items = list_->as_array();
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

// Gives this value data of its own. The copy runs down through plain arrays and objects, but
// nested shared trees are copied as pointers and stay shared.
void Value::unshare() {
  // The copy is made before the count is let go: the tree may be this value's alone.
  Value copy = target();
  data_ = std::move(copy.data_);
}

// The first member whose key is not less than `key`, which is also where a new key must go to keep
// the order.
std::vector<Object::Member>::const_iterator Object::lower_bound(std::string_view key) const {
  return std::lower_bound(members_.begin(), members_.end(), key,
                          [](const Member& m, std::string_view k) { return std::string_view(m.first) < k; });
}

const Value* Object::find(std::string_view key) const {
  auto it = lower_bound(key);
  if (it != members_.end() && it->first == key) return &it->second;
  return nullptr;
}

Value* Object::find(std::string_view key) { return const_cast<Value*>(std::as_const(*this).find(key)); }

// A missing key is added with a null value. The reference lasts only until members are next added
// or removed, since they sit in one vector.
Value& Object::operator[](std::string_view key) {
  auto pos = lower_bound(key) - members_.begin();
  if (static_cast<size_t>(pos) < members_.size() && members_[pos].first == key) return members_[pos].second;
  return members_.emplace(members_.begin() + pos, std::string(key), Value())->second;
}

void Object::insert_or_assign(std::string key, Value value) {
  auto pos = lower_bound(key) - members_.begin();
  if (static_cast<size_t>(pos) < members_.size() && members_[pos].first == key) {
    members_[pos].second = std::move(value);
  } else {
    members_.emplace(members_.begin() + pos, std::move(key), std::move(value));
  }
}

bool Object::erase(std::string_view key) {
  auto pos = lower_bound(key) - members_.begin();
  if (static_cast<size_t>(pos) < members_.size() && members_[pos].first == key) {
    members_.erase(members_.begin() + pos);
    return true;
  }
  return false;
}

// Moves the value out before the member is removed; nothing comes back when the key is absent.
std::optional<Value> Object::take(std::string_view key) {
  auto pos = lower_bound(key) - members_.begin();
  if (static_cast<size_t>(pos) < members_.size() && members_[pos].first == key) {
    Value v = std::move(members_[pos].second);
    members_.erase(members_.begin() + pos);
    return v;
  }
  return std::nullopt;
}

Object Object::from_unsorted(std::vector<Member> members) {
  Object out;
  bool sorted = true;
  for (size_t i = 1; i < members.size(); ++i) {
    // Equal neighbours count as unsorted too, so repeated keys always reach the pass that drops
    // them.
    if (!(members[i - 1].first < members[i].first)) {
      sorted = false;
      break;
    }
  }
  if (!sorted) {
    // Stable, so that of repeated keys the last one written stays last.
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& a, const Member& b) { return a.first < b.first; });
    size_t w = 0;
    for (size_t r = 0; r < members.size(); ++r) {
      // Skips a member when the next has the same key, leaving the last of each run. From b:1,
      // a:2, a:3 the sort gives a:2, a:3, b:1, and what stays is a:3, b:1.
      if (r + 1 < members.size() && members[r + 1].first == members[r].first) continue;
      if (w != r) members[w] = std::move(members[r]);
      ++w;
    }
    members.resize(w);
  }
  out.members_ = std::move(members);
  return out;
}

Value Value::from_int(int64_t v) {
  Value out;
  out.set_int(v);
  return out;
}

// Infinities and NaN have no JSON form and leave the value null.
Value::Value(double v) {
  if (std::isfinite(v)) data_ = v;
}

bool Value::as_bool() const {
  if (!is_bool()) fatal("JSON: значение не логическое");
  return std::get<bool>(target().data_);
}
uint64_t Value::as_uint() const {
  if (!is_uint()) fatal("JSON: значение не целое без знака");
  return std::get<uint64_t>(target().data_);
}
// Also takes unsigned values that fit, through to_i64.
int64_t Value::as_int() const {
  auto v = to_i64();
  if (!v) fatal("JSON: значение не целое со знаком");
  return *v;
}
double Value::as_float() const {
  auto v = to_f64();
  if (!v) fatal("JSON: значение не число");
  return *v;
}
const std::string& Value::as_string() const {
  if (!is_string()) fatal("JSON: значение не строка");
  return std::get<std::string>(target().data_);
}
std::string& Value::as_string() {
  if (!is_string()) fatal("JSON: значение не строка");
  return own<std::string>();
}
const Array& Value::as_array() const {
  if (!is_array()) fatal("JSON: значение не массив");
  return std::get<Array>(target().data_);
}
Array& Value::as_array() {
  if (!is_array()) fatal("JSON: значение не массив");
  return own<Array>();
}
const Object& Value::as_object() const {
  if (!is_object()) fatal("JSON: значение не объект");
  return std::get<Object>(target().data_);
}
Object& Value::as_object() {
  if (!is_object()) fatal("JSON: значение не объект");
  return own<Object>();
}

std::optional<uint64_t> Value::to_u64() const {
  if (auto* u = std::get_if<uint64_t>(&target().data_)) return *u;
  return std::nullopt;
}

// An unsigned 9223372036854775807 converts and one more gives nothing. Floats are not converted,
// even whole ones.
std::optional<int64_t> Value::to_i64() const {
  const auto& data = target().data_;
  if (auto* u = std::get_if<uint64_t>(&data)) {
    if (*u <= static_cast<uint64_t>(INT64_MAX)) return static_cast<int64_t>(*u);
    return std::nullopt;
  }
  if (auto* i = std::get_if<int64_t>(&data)) return *i;
  return std::nullopt;
}

// Takes any number, but whole numbers beyond 2^53 may be rounded: 9007199254740993 becomes
// 9007199254740992.
std::optional<double> Value::to_f64() const {
  const auto& data = target().data_;
  if (auto* u = std::get_if<uint64_t>(&data)) return static_cast<double>(*u);
  if (auto* i = std::get_if<int64_t>(&data)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&data)) return *d;
  return std::nullopt;
}

// Null means either no such key or no object at all; a member that holds JSON null still gives a
// pointer.
const Value* Value::get(std::string_view key) const {
  if (auto* o = if_object()) return o->find(key);
  return nullptr;
}

}  // namespace slides::json
