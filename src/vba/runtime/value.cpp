/*
 * Builds, reads, unshares, compares and measures interpreter values. A factory sets the kind tag
 * together with the scalar union or the heap pointer, and the matching getter checks that tag
 * before it reinterprets the same storage, so the two must agree on the member or heap type.
 * Writers of texts, arrays and records go through `unshare` for a private buffer, while
 * collections, dictionaries and RegExp objects are handed out as the shared object itself.
 * Equality and footprint recurse through array elements and record fields by way of the same
 * getters.
 */
#include "vba/runtime/value.h"

#include <algorithm>

#include "base/fatal.h"
#include "base/text.h"
#include "vba/runtime/runtime_texts.h"

namespace slides::vba {

RegExpObject::~RegExpObject() = default;

// The kind's number is the index, so the table must stay in the order of `ElementKind`: Date is 8
// and picks the ninth entry. There is no range check.
std::string_view array_type_name(ElementKind kind) {
  static constexpr std::string_view kNames[kElementKindCount] = {
      "Variant()", "Integer()", "Long()",    "Currency()", "Single()",
      "Double()",  "String()",  "Boolean()", "Date()",     "Object()",
  };
  return kNames[static_cast<uint8_t>(kind)];
}

// `heap_` is a `shared_ptr<void>` and `scalar_` a plain union, so neither records what it holds.
// `kind_` is the sole evidence, which is why the getters call this before they cast.
void VbaValue::expect(ValueKind kind) const {
  if (kind_ != kind) fatal(texts::kWrongValueKind);
}

// `T` must be the type the factory stored, so callers run `expect` first. The clone is complete
// before `heap_` is reassigned, and the other holders keep the old buffer. Cloning an array copies
// its elements as values, so a nested array stays shared until it is written itself. Take the
// reference anew after copying the value: the copy shares this buffer again, and a write through
// the old reference would show in both.
template <class T>
T& VbaValue::unshare() {
  if (heap_.use_count() > 1) heap_ = std::make_shared<T>(*static_cast<const T*>(heap_.get()));
  return *static_cast<T*>(heap_.get());
}

// Widened to the 64-bit union member with its sign; `as_integer` narrows it back without loss
// because the kind guarantees the range.
VbaValue VbaValue::from_integer(int16_t v) {
  VbaValue value(ValueKind::Integer);
  value.scalar_.integer = v;
  return value;
}

VbaValue VbaValue::from_long(int32_t v) {
  VbaValue value(ValueKind::Long);
  value.scalar_.integer = v;
  return value;
}

// The scaled count is stored as it is: an amount of 1.5 is held as 15000.
VbaValue VbaValue::from_currency(Currency v) {
  VbaValue value(ValueKind::Currency);
  value.scalar_.integer = v.count;
  return value;
}

// Kept in its own `float` member and not widened to `real`, so `as_single` has to read that same
// member.
VbaValue VbaValue::from_single(float v) {
  VbaValue value(ValueKind::Single);
  value.scalar_.single = v;
  return value;
}

VbaValue VbaValue::from_double(double v) {
  VbaValue value(ValueKind::Double);
  value.scalar_.real = v;
  return value;
}

// Shares the `real` member with Double; the kind alone tells a date serial from a plain number.
VbaValue VbaValue::from_date(double serial) {
  VbaValue value(ValueKind::Date);
  value.scalar_.real = serial;
  return value;
}

VbaValue VbaValue::from_boolean(bool v) {
  VbaValue value(ValueKind::Boolean);
  value.scalar_.integer = v ? 1 : 0;
  return value;
}

VbaValue VbaValue::from_error(int32_t number) {
  VbaValue value(ValueKind::Error);
  value.scalar_.integer = number;
  return value;
}

// The charge sits in the buffer next to the text, so values that share the buffer also share one
// charge, which lasts until the last of them lets go.
VbaValue VbaValue::from_string(std::string text, SizeCharge charge) {
  VbaValue value(ValueKind::String);
  value.heap_ = std::make_shared<TextBuffer>(TextBuffer{std::move(text), std::move(charge)});
  return value;
}

// The handle's bits survive the trip through the signed member: the largest handle is stored as -1
// and `host_handle` turns it back.
VbaValue VbaValue::host_object(uint64_t handle) {
  VbaValue value(ValueKind::HostObject);
  value.scalar_.integer = static_cast<int64_t>(handle);
  return value;
}

// The reference is boxed because it does not fit the scalar union. Two values for one instance may
// have different boxes, so they are compared by content and not by `shared_identity`.
VbaValue VbaValue::class_instance(ClassInstanceRef ref) {
  VbaValue value(ValueKind::ClassInstance);
  value.heap_ = std::make_shared<ClassInstanceRef>(std::move(ref));
  return value;
}

VbaValue VbaValue::user_form(UserFormRef ref) {
  VbaValue value(ValueKind::UserForm);
  value.heap_ = std::make_shared<UserFormRef>(std::move(ref));
  return value;
}

VbaValue VbaValue::form_controls(FormControlsRef ref) {
  VbaValue value(ValueKind::FormControls);
  value.heap_ = std::make_shared<FormControlsRef>(std::move(ref));
  return value;
}

VbaValue VbaValue::form_control(FormControlRef ref) {
  VbaValue value(ValueKind::FormControl);
  value.heap_ = std::make_shared<FormControlRef>(std::move(ref));
  return value;
}

// Adopts the caller's pointer and allocates nothing, so the address of the store is the identity
// that `value_equals` compares.
VbaValue VbaValue::collection(std::shared_ptr<CollectionStore> store) {
  VbaValue value(ValueKind::Collection);
  value.heap_ = std::move(store);
  return value;
}

VbaValue VbaValue::dictionary(std::shared_ptr<DictionaryStore> store) {
  VbaValue value(ValueKind::Dictionary);
  value.heap_ = std::move(store);
  return value;
}

// The sub-kind is kept outside the object because a Match and its SubMatches can refer to one
// object. The pointer enters `heap_` as a `RegExpObject` pointer, which is what makes the cast
// back in `regexp()` valid.
VbaValue VbaValue::regexp(RegExpRef ref) {
  VbaValue value(ValueKind::RegExp);
  value.small_ = static_cast<uint8_t>(ref.sub_kind);
  value.heap_ = std::move(ref.object);
  return value;
}

VbaValue VbaValue::from_array(ArrayValue array) {
  VbaValue value(ValueKind::Array);
  value.heap_ = std::make_shared<ArrayValue>(std::move(array));
  return value;
}

VbaValue VbaValue::from_record(RecordValue record) {
  VbaValue value(ValueKind::Record);
  value.heap_ = std::make_shared<RecordValue>(std::move(record));
  return value;
}

int16_t VbaValue::as_integer() const {
  expect(ValueKind::Integer);
  return static_cast<int16_t>(scalar_.integer);
}

int32_t VbaValue::as_long() const {
  expect(ValueKind::Long);
  return static_cast<int32_t>(scalar_.integer);
}

Currency VbaValue::as_currency() const {
  expect(ValueKind::Currency);
  return Currency{scalar_.integer};
}

float VbaValue::as_single() const {
  expect(ValueKind::Single);
  return scalar_.single;
}

double VbaValue::as_double() const {
  expect(ValueKind::Double);
  return scalar_.real;
}

double VbaValue::date_serial() const {
  expect(ValueKind::Date);
  return scalar_.real;
}

bool VbaValue::as_boolean() const {
  expect(ValueKind::Boolean);
  return scalar_.integer != 0;
}

int32_t VbaValue::error_number() const {
  expect(ValueKind::Error);
  return static_cast<int32_t>(scalar_.integer);
}

// The view points into the shared buffer and lasts only while that buffer lives and its text is
// not changed.
std::string_view VbaValue::text() const {
  expect(ValueKind::String);
  return static_cast<const TextBuffer*>(heap_.get())->text;
}

std::string& VbaValue::text_mut() {
  expect(ValueKind::String);
  return unshare<TextBuffer>().text;
}

uint64_t VbaValue::host_handle() const {
  expect(ValueKind::HostObject);
  return static_cast<uint64_t>(scalar_.integer);
}

const ClassInstanceRef& VbaValue::class_instance() const {
  expect(ValueKind::ClassInstance);
  return *static_cast<const ClassInstanceRef*>(heap_.get());
}

const UserFormRef& VbaValue::user_form() const {
  expect(ValueKind::UserForm);
  return *static_cast<const UserFormRef*>(heap_.get());
}

const FormControlsRef& VbaValue::form_controls() const {
  expect(ValueKind::FormControls);
  return *static_cast<const FormControlsRef*>(heap_.get());
}

const FormControlRef& VbaValue::form_control() const {
  expect(ValueKind::FormControl);
  return *static_cast<const FormControlRef*>(heap_.get());
}

// Returns a mutable reference from a const value and does not unshare: a change shows through each
// value that refers to this store.
CollectionStore& VbaValue::collection() const {
  expect(ValueKind::Collection);
  return *static_cast<CollectionStore*>(heap_.get());
}

// Shares ownership, for callers that need the store to outlive this value.
std::shared_ptr<CollectionStore> VbaValue::collection_ptr() const {
  expect(ValueKind::Collection);
  return std::static_pointer_cast<CollectionStore>(heap_);
}

DictionaryStore& VbaValue::dictionary() const {
  expect(ValueKind::Dictionary);
  return *static_cast<DictionaryStore*>(heap_.get());
}

std::shared_ptr<DictionaryStore> VbaValue::dictionary_ptr() const {
  expect(ValueKind::Dictionary);
  return std::static_pointer_cast<DictionaryStore>(heap_);
}

RegExpRef VbaValue::regexp() const {
  expect(ValueKind::RegExp);
  return RegExpRef{static_cast<RegExpSubKind>(small_), std::static_pointer_cast<RegExpObject>(heap_)};
}

const ArrayValue& VbaValue::array() const {
  expect(ValueKind::Array);
  return *static_cast<const ArrayValue*>(heap_.get());
}

ArrayValue& VbaValue::array_mut() {
  expect(ValueKind::Array);
  return unshare<ArrayValue>();
}

const RecordValue& VbaValue::record() const {
  expect(ValueKind::Record);
  return *static_cast<const RecordValue*>(heap_.get());
}

RecordValue& VbaValue::record_mut() {
  expect(ValueKind::Record);
  return unshare<RecordValue>();
}

// Scans linearly because the fields are sorted by bytes while the match ignores case: "Zeta" sorts
// before "alpha", so a binary search for "ALPHA" could look in the wrong half.
const VbaValue* RecordValue::find(std::string_view name) const {
  for (const RecordField& field : fields) {
    if (text::ascii_iequals(field.name, name)) return &field.value;
  }
  return nullptr;
}

VbaValue* RecordValue::find(std::string_view name) {
  return const_cast<VbaValue*>(static_cast<const RecordValue*>(this)->find(name));
}

// A match that differs only in case replaces the value and keeps the field's old spelling and
// position.
void RecordValue::set(std::string name, VbaValue value) {
  if (VbaValue* existing = find(name)) {
    *existing = std::move(value);
    return;
  }
  // Finds the place by byte order, capitals before small letters: adding "Zip" to "Age" and "name"
  // puts it between them.
  auto at = std::lower_bound(fields.begin(), fields.end(), name,
                             [](const RecordField& field, const std::string& n) { return field.name < n; });
  // Insertion moves later fields and may reallocate, so pointers obtained from `find` before this
  // are no longer valid.
  fields.insert(at, RecordField{std::move(name), std::move(value)});
}

namespace {

bool same_optional_text(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a == b; }

// Shape is compared before contents, so arrays of 1 To 3 and 0 To 2 differ even with the same
// elements. An element that is NaN makes an array unequal to itself. The budget charge takes no
// part.
bool arrays_equal(const ArrayValue& a, const ArrayValue& b) {
  if (a.fixed != b.fixed || a.element_kind != b.element_kind || a.bounds != b.bounds) return false;
  if (a.elements.size() != b.elements.size()) return false;
  for (size_t i = 0; i < a.elements.size(); ++i) {
    if (!value_equals(a.elements[i], b.elements[i])) return false;
  }
  // Both sides must agree on having a record type before `b.record_type` is dereferenced.
  if (a.record_type.has_value() != b.record_type.has_value()) return false;
  if (a.record_type &&
      (a.record_type->name != b.record_type->name ||
       !value_equals(a.record_type->template_value, b.record_type->template_value))) {
    return false;
  }
  return same_optional_text(a.class_name, b.class_name);
}

// Compares by position, which relies on the byte order that `RecordValue::set` keeps. Names are
// matched exactly here, so "Total" and "total" differ although `find` treats them as one.
bool records_equal(const RecordValue& a, const RecordValue& b) {
  if (a.fields.size() != b.fields.size()) return false;
  for (size_t i = 0; i < a.fields.size(); ++i) {
    if (a.fields[i].name != b.fields[i].name || !value_equals(a.fields[i].value, b.fields[i].value)) return false;
  }
  return true;
}

}  // namespace

// Nothing is coerced: Integer 1 and Long 1 are unequal. The kind check also lets the getters below
// be called on `b`.
bool value_equals(const VbaValue& a, const VbaValue& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case ValueKind::Empty:
    case ValueKind::Null:
    case ValueKind::Nothing:
    case ValueKind::Missing:
      return true;
    case ValueKind::Integer:
      return a.as_integer() == b.as_integer();
    case ValueKind::Long:
      return a.as_long() == b.as_long();
    case ValueKind::Currency:
      return a.as_currency() == b.as_currency();
    case ValueKind::Error:
      return a.error_number() == b.error_number();
    case ValueKind::Single:
      return a.as_single() == b.as_single();
    case ValueKind::Double:
      return a.as_double() == b.as_double();
    case ValueKind::Date:
      return a.date_serial() == b.date_serial();
    case ValueKind::String:
      return a.text() == b.text();
    case ValueKind::Boolean:
      return a.as_boolean() == b.as_boolean();
    case ValueKind::HostObject:
      return a.host_handle() == b.host_handle();
    case ValueKind::ClassInstance:
      return a.class_instance() == b.class_instance();
    case ValueKind::UserForm:
      return a.user_form() == b.user_form();
    case ValueKind::FormControls:
      return a.form_controls() == b.form_controls();
    case ValueKind::FormControl:
      return a.form_control() == b.form_control();
    case ValueKind::Collection:
    case ValueKind::Dictionary:
      return a.shared_identity() == b.shared_identity();
    // The identity alone would make a Match equal to its own SubMatches, since they can share an
    // object.
    case ValueKind::RegExp:
      return a.regexp().sub_kind == b.regexp().sub_kind && a.shared_identity() == b.shared_identity();
    case ValueKind::Array:
      return arrays_equal(a.array(), b.array());
    case ValueKind::Record:
      return records_equal(a.record(), b.record());
  }
  return false;
}

// The range is checked on the signed 64-bit number before the cast to an index. With bounds (1 To
// 3, 0 To 4), dimension 2 reads index 1 and gives 0 To 4, while 0 and 3 give error 9.
Result<ArrayBound, VbaError> array_dimension_bounds(const ArrayValue& array, int64_t dimension) {
  if (!array.bounds || dimension < 1 || dimension > static_cast<int64_t>(array.bounds->size())) {
    return err(make_runtime_error(9));
  }
  return (*array.bounds)[static_cast<size_t>(dimension - 1)];
}

// Each nested value adds its own `sizeof(VbaValue)` through the recursion: a record with one Long
// field "Id" counts two values plus 2 bytes. A buffer shared by several elements is counted once
// for each.
uint64_t value_footprint(const VbaValue& value) {
  uint64_t bytes = sizeof(VbaValue);
  switch (value.kind()) {
    case ValueKind::String:
      bytes += value.text().size();
      break;
    case ValueKind::Array:
      for (const VbaValue& element : value.array().elements) bytes += value_footprint(element);
      break;
    case ValueKind::Record:
      for (const RecordField& field : value.record().fields) bytes += field.name.size() + value_footprint(field.value);
      break;
    default:
      break;
  }
  return bytes;
}

}  // namespace slides::vba
