// The one value type of the VBA interpreter: every variable, array element,
// Collection item, argument, operand and builtin result is a VbaValue.
//
// A value is a tagged union of 23 kinds in a fixed order (VarType, TypeName, the
// value texts, the coercions and the operators switch on it). Copying follows VBA:
// texts, arrays and records are values, copied with their holder; Collection,
// Dictionary and RegExp objects are shared, and a copy is one more reference to
// the same object; host objects, class instances and forms are references by
// number. Texts, arrays and records share their buffers between copies and copy
// them on the first write (`text_mut`, `array_mut`, `record_mut`), so reading a
// large array or passing a long text costs no copy.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "vba/runtime/run_error.h"
#include "vba/runtime/size_budget.h"

namespace slides::vba {

enum class ValueKind : uint8_t {
  Empty = 0,
  Null = 1,
  Integer = 2,
  Long = 3,
  Currency = 4,
  Single = 5,
  Double = 6,
  Date = 7,
  String = 8,
  Nothing = 9,
  HostObject = 10,
  ClassInstance = 11,
  UserForm = 12,
  FormControls = 13,
  FormControl = 14,
  Collection = 15,
  Dictionary = 16,
  RegExp = 17,
  Error = 18,
  Boolean = 19,
  Array = 20,
  Record = 21,
  Missing = 22,
};
inline constexpr uint8_t kValueKindCount = 23;

// The object kinds: Nothing through the RegExp family.
constexpr bool is_object_kind(ValueKind kind) {
  return kind >= ValueKind::Nothing && kind <= ValueKind::RegExp;
}
// Integer, Long, Currency, Single and Double.
constexpr bool is_numeric_kind(ValueKind kind) {
  return kind >= ValueKind::Integer && kind <= ValueKind::Double;
}

// The declared kind of an array element or of a typed variable slot.
enum class ElementKind : uint8_t {
  Variant = 0,
  Integer = 1,
  Long = 2,
  Currency = 3,
  Single = 4,
  Double = 5,
  String = 6,
  Boolean = 7,
  Date = 8,
  Object = 9,
};
inline constexpr uint8_t kElementKindCount = 10;

// The type name of an array of that element kind: "Variant()", "Integer()", ...
std::string_view array_type_name(ElementKind kind);

// A Currency amount: the value times 10,000 in a signed 64-bit count.
struct Currency {
  int64_t count = 0;
  bool operator==(const Currency&) const = default;
};
inline constexpr int64_t kCurrencyScale = 10000;

// The bounds of one array dimension. A dimension whose upper bound is below its
// lower bound is empty (extent 0).
struct ArrayBound {
  int32_t lower = 0;
  int32_t upper = 0;
  uint64_t extent() const {
    return upper < lower ? 0 : static_cast<uint64_t>(int64_t{upper} - int64_t{lower} + 1);
  }
  bool operator==(const ArrayBound&) const = default;
};

// An instance of a class module: the class, the instance's identity, and the class
// it is viewed as when held through an interface that its class implements.
struct ClassInstanceRef {
  uint64_t class_number = 0;
  uint64_t object_number = 0;
  std::optional<uint64_t> view_class;
  bool operator==(const ClassInstanceRef&) const = default;
};

// A UserForm: the index of the form's module, and the instance when the value was
// taken inside that form's own running code.
struct UserFormRef {
  uint64_t form = 0;
  std::optional<uint64_t> instance;
  bool operator==(const UserFormRef&) const = default;
};

// The Controls collection of a form, or of one container on it.
struct FormControlsRef {
  uint64_t form = 0;
  std::optional<uint64_t> instance;
  std::optional<std::string> container;
  bool operator==(const FormControlsRef&) const = default;
};

enum class FormControlType : uint8_t { TextBox, Label, CheckBox, ComboBox, CommandButton, Frame, Other };

struct FormControlRef {
  uint64_t form = 0;
  std::optional<uint64_t> instance;
  std::string name;
  FormControlType type = FormControlType::Other;
  bool operator==(const FormControlRef&) const = default;
};

// The shared stores of Collection and Dictionary objects (collection.h, dictionary.h).
class CollectionStore;
class DictionaryStore;

// The objects of the VBScript RegExp family share one value kind and are told
// apart by their sub-kind.
enum class RegExpSubKind : uint8_t { RegExp = 0, MatchCollection = 1, Match = 2, SubMatches = 3 };

// The shared object behind a RegExp-family value. The RegExp library defines the
// concrete objects; a SubMatches value refers to the object of its Match.
class RegExpObject {
 public:
  virtual ~RegExpObject();
  // The display text of the object seen as `sub_kind`: "<RegExp /{}/>" with the
  // pattern, "<MatchCollection of {}>", "<Match \"{}\">" with the matched text,
  // "<SubMatches of {}>".
  virtual std::string display_text(RegExpSubKind sub_kind) const = 0;
};

struct RegExpRef {
  RegExpSubKind sub_kind = RegExpSubKind::RegExp;
  std::shared_ptr<RegExpObject> object;
};

struct ArrayValue;
struct RecordValue;

class VbaValue {
 public:
  // Empty.
  VbaValue() = default;

  static VbaValue empty() { return VbaValue(); }
  static VbaValue null() { return VbaValue(ValueKind::Null); }
  static VbaValue nothing() { return VbaValue(ValueKind::Nothing); }
  static VbaValue missing() { return VbaValue(ValueKind::Missing); }
  static VbaValue from_integer(int16_t v);
  static VbaValue from_long(int32_t v);
  static VbaValue from_currency(Currency v);
  static VbaValue from_single(float v);
  static VbaValue from_double(double v);
  static VbaValue from_date(double serial);
  static VbaValue from_boolean(bool v);
  // An error value as CVErr makes it.
  static VbaValue from_error(int32_t number);
  // A text that holds Unicode scalar values as UTF-8; `charge` is the budget's
  // share that the text holds while it lives (none for texts that cannot grow).
  static VbaValue from_string(std::string text, SizeCharge charge = {});
  static VbaValue host_object(uint64_t handle);
  static VbaValue class_instance(ClassInstanceRef ref);
  static VbaValue user_form(UserFormRef ref);
  static VbaValue form_controls(FormControlsRef ref);
  static VbaValue form_control(FormControlRef ref);
  static VbaValue collection(std::shared_ptr<CollectionStore> store);
  static VbaValue dictionary(std::shared_ptr<DictionaryStore> store);
  static VbaValue regexp(RegExpRef ref);
  static VbaValue from_array(ArrayValue array);
  static VbaValue from_record(RecordValue record);

  ValueKind kind() const { return kind_; }
  bool is(ValueKind kind) const { return kind_ == kind; }
  bool is_object() const { return is_object_kind(kind_); }
  bool is_numeric() const { return is_numeric_kind(kind_); }

  // The payloads. Asking for the payload of another kind is a broken invariant.
  int16_t as_integer() const;
  int32_t as_long() const;
  Currency as_currency() const;
  float as_single() const;
  double as_double() const;
  double date_serial() const;
  bool as_boolean() const;
  int32_t error_number() const;
  std::string_view text() const;
  // The text for changing in place (copied first when another value shares it).
  std::string& text_mut();
  uint64_t host_handle() const;
  const ClassInstanceRef& class_instance() const;
  const UserFormRef& user_form() const;
  const FormControlsRef& form_controls() const;
  const FormControlRef& form_control() const;
  CollectionStore& collection() const;
  std::shared_ptr<CollectionStore> collection_ptr() const;
  DictionaryStore& dictionary() const;
  std::shared_ptr<DictionaryStore> dictionary_ptr() const;
  RegExpRef regexp() const;
  const ArrayValue& array() const;
  // The array for changing in place (copied first when another value shares it;
  // the copy takes its bytes from the same budget without the check).
  ArrayValue& array_mut();
  // Whether another value shares this text, array or record buffer.
  bool shares_buffer() const { return heap_ && heap_.use_count() > 1; }
  const RecordValue& record() const;
  RecordValue& record_mut();

  // The identity of a shared object (Collection, Dictionary, RegExp family): two
  // values with the same identity refer to one object.
  const void* shared_identity() const { return heap_.get(); }

 private:
  explicit VbaValue(ValueKind kind) : kind_(kind) {}
  void expect(ValueKind kind) const;
  template <class T>
  T& unshare();

  ValueKind kind_ = ValueKind::Empty;
  // The RegExp sub-kind.
  uint8_t small_ = 0;
  union {
    int64_t integer;
    double real;
    float single;
  } scalar_{0};
  // The text, array, record, reference payload or shared object.
  std::shared_ptr<void> heap_;
};

// The buffer of a String value.
struct TextBuffer {
  std::string text;
  SizeCharge charge;
};

// The user-defined Type of a record array: its name and the record every new
// element is copied from.
struct RecordType {
  std::string name;
  VbaValue template_value;
};

// The payload of the Array kind. Elements are stored row-major (the last index
// varies fastest); `bounds` is absent for a dynamic array not dimensioned yet,
// whose element list is then empty.
struct ArrayValue {
  std::vector<VbaValue> elements;
  std::optional<std::vector<ArrayBound>> bounds;
  std::optional<RecordType> record_type;
  // The declared class of an Object array; set by the executor.
  std::optional<std::string> class_name;
  // Declared with bounds: cannot be ReDim'd, and Erase only resets its elements.
  bool fixed = false;
  ElementKind element_kind = ElementKind::Variant;
  // The bytes of the elements, taken from the run's budget.
  SizeCharge charge;

  size_t dimension_count() const { return bounds ? bounds->size() : 0; }
};

struct RecordField {
  std::string name;
  VbaValue value;
};

// The payload of the Record kind: an instance of a user-defined Type, its fields
// ordered by the bytes of their declared spelling.
struct RecordValue {
  std::vector<RecordField> fields;

  // The field whose name equals `name` ignoring ASCII case, or none.
  const VbaValue* find(std::string_view name) const;
  VbaValue* find(std::string_view name);
  // Sets the field of that name (ignoring ASCII case), or adds it in name order
  // with the spelling given.
  void set(std::string name, VbaValue value);
};

// Structural equality: the same kind and equal contents; NaN is never equal,
// shared objects are equal only to themselves.
bool value_equals(const VbaValue& a, const VbaValue& b);

// The bounds of dimension `dimension` (from 1) of an array: error 9 "Subscript out
// of range" for an array without bounds or a dimension outside 1 to their number.
Result<ArrayBound, VbaError> array_dimension_bounds(const ArrayValue& array, int64_t dimension);

// About how many bytes a value holds, its texts, elements and fields included
// (shared objects count as a reference). Used to charge copies of record templates.
uint64_t value_footprint(const VbaValue& value);

}  // namespace slides::vba
