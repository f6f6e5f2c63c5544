/*
 * Evaluates builtin calls by lower-case name. dispatch_builtin drops an allowed "$", hands string,
 * Format and numeric names to their own families, answers bounds, inspection and error functions
 * here, and leaves the remaining names to the conversion builtins. is_dispatched_builtin tests the
 * same families and the name lists below, so the two must change together. Array and Environ have
 * separate entries, since they need an option base or an environment table that dispatch_builtin
 * is not given. The name lists are constants; a call leaves no state behind here.
 */
#include "vba/runtime/builtins.h"

#include <array>

#include "base/fatal.h"
#include "base/format.h"
#include "vba/runtime/arrays.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/date.h"
#include "vba/runtime/format.h"
#include "vba/runtime/numbers.h"
#include "vba/runtime/strings.h"

namespace slides::vba {

namespace {

// Bare names whose "$" form strip_dollar_suffix accepts. Being listed here only allows the suffix;
// whether the name is served is decided by is_dispatched_builtin.
constexpr std::array<std::string_view, 30> kDollarSuffixNames{
    "chr",   "chrb",  "chrw",   "command", "curdir", "date",  "dir",   "environ", "error",  "format",
    "hex",   "input", "inputb", "lcase",   "left",   "leftb", "ltrim", "mid",     "midb",   "oct",
    "replace", "right", "rightb", "rtrim", "space",  "str",   "string", "time",   "trim",   "ucase"};

// Names that dispatch_builtin routes to inspect(). A name added here also needs its own branch
// there: inspect() treats what it does not recognise as the Error function.
constexpr std::array<std::string_view, 13> kInspectionNames{"isempty", "isnull",    "isarray",  "iserror", "ismissing",
                                                            "isnumeric", "isdate",  "isobject", "vartype", "typename",
                                                            "cvar",    "cverr",     "error"};

// Read only by is_dispatched_builtin. dispatch_builtin reaches these by elimination, so a
// conversion missing from this list would be reported as not served although a dispatch would
// still try it.
constexpr std::array<std::string_view, 13> kConversionNames{"str",  "abs",  "sgn",  "int",  "fix", "cint", "clng",
                                                            "csng", "cdbl", "ccur", "cstr", "cbool", "cdate"};

// An exact, case-sensitive scan, so callers must pass names already in lower case.
template <size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::string_view n : names) {
    if (n == name) return true;
  }
  return false;
}

bool is_format_name(std::string_view name) { return name == "format" || name == "format$"; }

// The VarType number of an element kind, to which var_type_of adds 8192 for the array itself: an
// array of Long gives 8192 + 3 = 8195.
int32_t element_var_type(ElementKind kind) {
  switch (kind) {
    case ElementKind::Variant: return 12;
    case ElementKind::Integer: return 2;
    case ElementKind::Long: return 3;
    case ElementKind::Currency: return 6;
    case ElementKind::Single: return 4;
    case ElementKind::Double: return 5;
    case ElementKind::String: return 8;
    case ElementKind::Boolean: return 11;
    case ElementKind::Date: return 7;
    case ElementKind::Object: return 9;
  }
  return 12;
}

// LBound and UBound share this path and differ only in which end of the bound they return.
// Dimensions count from 1, and the first is used when none is given. The array test comes before
// the dimension is converted, so a non-array argument is error 13 whatever the second argument
// holds.
BuiltinResult bounds_builtin(std::string_view name, Arguments args, const LocaleSettings& locale) {
  SLIDES_TRY(check_argument_count(name, args.size(), "1 or 2", args.size() == 1 || args.size() == 2));
  if (!args[0].is(ValueKind::Array)) return err(type_mismatch());
  int32_t dimension = 1;
  if (args.size() == 2) dimension = SLIDES_TRY(coerce_to_long(args[1], locale));
  const ArrayBound bound = SLIDES_TRY(array_dimension_bounds(args[0].array(), dimension));
  return VbaValue::from_long(name == "lbound" ? bound.lower : bound.upper);
}

// Empty and String have no fixed answer: they are numeric exactly when their conversion to Double
// succeeds, and a failed conversion becomes False instead of an error.
BuiltinResult is_numeric(const VbaValue& x, const LocaleSettings& locale) {
  switch (x.kind()) {
    case ValueKind::Null: case ValueKind::Date: case ValueKind::Nothing: case ValueKind::Error:
    case ValueKind::Array:
      return VbaValue::from_boolean(false);
    case ValueKind::Empty: case ValueKind::String:
      return VbaValue::from_boolean(coerce_to_double(x, locale).ok());
    // An omitted argument is an error, not False. The conversion is run to obtain that error, and
    // a conversion that succeeded would break the assumption and end in fatal().
    case ValueKind::Missing: {
      auto number = coerce_to_double(x, locale);
      if (number.ok()) fatal("Missing raises");
      return err(number.error());
    }
    default: return VbaValue::from_boolean(true);
  }
}

// Only a Date, or a String that parses under the run's date separator and order, gives True. Null
// and numbers give False without an error.
BuiltinResult is_date(const VbaValue& x, const LocaleSettings& locale) {
  if (x.is(ValueKind::Date)) return VbaValue::from_boolean(true);
  if (!x.is(ValueKind::String)) return VbaValue::from_boolean(false);
  const DateTextOptions options{locale.date_separator, true, locale.date_order};
  return VbaValue::from_boolean(parse_date_text(x.text(), options).has_value());
}

// The tests by kind come first and convert nothing, so they also answer for Null, arrays and
// objects. An omitted argument counts as an error value: IsError is True for it, in line with
// var_type_of (10) and type_name_of ("Error").
BuiltinResult inspect(std::string_view name, const VbaValue& x, const LocaleSettings& locale) {
  if (name == "isempty") return VbaValue::from_boolean(x.is(ValueKind::Empty));
  if (name == "isnull") return VbaValue::from_boolean(x.is(ValueKind::Null));
  if (name == "isarray") return VbaValue::from_boolean(x.is(ValueKind::Array));
  if (name == "iserror") return VbaValue::from_boolean(x.is(ValueKind::Error) || x.is(ValueKind::Missing));
  if (name == "ismissing") return VbaValue::from_boolean(x.is(ValueKind::Missing));
  if (name == "isobject") return VbaValue::from_boolean(x.is_object());
  if (name == "isnumeric") return is_numeric(x, locale);
  if (name == "isdate") return is_date(x, locale);
  if (name == "vartype") return VbaValue::from_long(var_type_of(x));
  if (name == "typename") return VbaValue::from_string(type_name_of(x));
  if (name == "cvar") return x;
  // Only cverr and error get this far. Both need a Long, and a failed conversion is returned as
  // the call's error.
  const int32_t number = SLIDES_TRY(coerce_to_long(x, locale));
  if (name == "cverr") return VbaValue::from_error(number);
  // error
  if (number == 0) return VbaValue::from_string("");
  return VbaValue::from_string(std::string(error_message(number)));
}

}  // namespace

std::string_view strip_dollar_suffix(std::string_view name) {
  // Numeric builtins are tested first, because a name that family knows with its "$" must reach it
  // unchanged. The view returned points into the caller's text, so it lives no longer than that.
  if (is_numeric_builtin(name) || name.empty() || name.back() != '$') return name;
  const std::string_view bare = name.substr(0, name.size() - 1);
  return contains(kDollarSuffixNames, bare) ? bare : name;
}

bool is_dispatched_builtin(std::string_view name) {
  name = strip_dollar_suffix(name);
  return contains(kConversionNames, name) || contains(kInspectionNames, name) || name == "lbound" ||
         name == "ubound" || is_string_builtin(name) || is_format_name(name) || is_numeric_builtin(name);
}

// The family tests run in order and the first match wins. An unknown name falls through to
// eval_conversion_builtin, which stops the run, unless its argument count is not 1, in which case
// the count fault comes first.
BuiltinResult dispatch_builtin(std::string_view name, Arguments args, const LocaleSettings& locale,
                               CompareMode compare) {
  name = strip_dollar_suffix(name);
  if (is_string_builtin(name)) return eval_string_builtin(name, args, locale, compare);
  if (is_format_name(name)) return eval_format_builtin(name, args, locale);
  if (is_numeric_builtin(name)) return eval_number_builtin(name, args, locale);
  if (name == "lbound" || name == "ubound") return bounds_builtin(name, args, locale);
  // The families above receive all the arguments and are called before this check. What follows
  // takes exactly one, and the check must precede the read of args[0].
  SLIDES_TRY(check_argument_count(name, args.size(), "1", args.size() == 1));
  const VbaValue& x = args[0];
  // An array of a user-defined Type has element kind Variant, so var_type_of would answer 8192 +
  // 12 = 8204, as for a plain Variant array. Such arrays, and those with a class name, stop the
  // run here with a fault naming the type.
  if (x.is(ValueKind::Array) && (name == "vartype" || name == "typename")) {
    const ArrayValue& array = x.array();
    if (array.record_type || array.class_name) {
      const std::string& type = array.record_type ? array.record_type->name : *array.class_name;
      return err(Fault::language_feature_pending(fill("{}-of-user-type-array: {}()", name, type)));
    }
  }
  if (contains(kInspectionNames, name)) return inspect(name, x, locale);
  return eval_conversion_builtin(name, x, locale);
}

// Error and Missing share 10, and an array combines 8192 with its element kind's number. The
// default gives 9, so a new value kind that is not an object needs its own case.
int32_t var_type_of(const VbaValue& value) {
  switch (value.kind()) {
    case ValueKind::Empty: return 0;
    case ValueKind::Null: return 1;
    case ValueKind::Integer: return 2;
    case ValueKind::Long: return 3;
    case ValueKind::Single: return 4;
    case ValueKind::Double: return 5;
    case ValueKind::Currency: return 6;
    case ValueKind::Date: return 7;
    case ValueKind::String: return 8;
    case ValueKind::Error: case ValueKind::Missing: return 10;
    case ValueKind::Boolean: return 11;
    case ValueKind::Record: return 36;
    case ValueKind::Array: return 8192 + element_var_type(value.array().element_kind);
    default: return 9;  // the object kinds
  }
}

// Host objects, class instances and user forms are all reported as "Object", without their
// specific class. Form controls and RegExp values are told apart by their sub-kind.
std::string type_name_of(const VbaValue& value) {
  switch (value.kind()) {
    case ValueKind::Empty: return "Empty";
    case ValueKind::Null: return "Null";
    case ValueKind::Integer: return "Integer";
    case ValueKind::Long: return "Long";
    case ValueKind::Currency: return "Currency";
    case ValueKind::Single: return "Single";
    case ValueKind::Double: return "Double";
    case ValueKind::Date: return "Date";
    case ValueKind::String: return "String";
    case ValueKind::Nothing: return "Nothing";
    case ValueKind::Boolean: return "Boolean";
    case ValueKind::HostObject: case ValueKind::ClassInstance: case ValueKind::UserForm: return "Object";
    case ValueKind::FormControls: return "Controls";
    case ValueKind::FormControl:
      switch (value.form_control().type) {
        case FormControlType::TextBox: return "TextBox";
        case FormControlType::Label: return "Label";
        case FormControlType::CheckBox: return "CheckBox";
        case FormControlType::ComboBox: return "ComboBox";
        case FormControlType::CommandButton: return "CommandButton";
        case FormControlType::Frame: return "Frame";
        case FormControlType::Other: return "Object";
      }
      return "Object";
    case ValueKind::Collection: return "Collection";
    case ValueKind::Dictionary: return "Dictionary";
    case ValueKind::RegExp:
      switch (value.regexp().sub_kind) {
        case RegExpSubKind::RegExp: return "RegExp";
        case RegExpSubKind::MatchCollection: return "MatchCollection";
        case RegExpSubKind::Match: return "Match";
        case RegExpSubKind::SubMatches: return "SubMatches";
      }
      return "RegExp";
    case ValueKind::Error: case ValueKind::Missing: return "Error";
    case ValueKind::Record: return "Record";
    case ValueKind::Array: return std::string(array_type_name(value.array().element_kind));
  }
  return "Object";
}

std::string_view error_message(int32_t number) { return runtime_error_description(number); }

BuiltinResult make_array_builtin(Arguments args, int32_t option_base, const LocaleSettings& locale) {
  std::vector<VbaValue> values(args.begin(), args.end());
  // The sum is done in signed 64 bits, so that no arguments give an upper bound one below the base
  // (0 to -1) instead of an unsigned wrap. Base 1 with three arguments gives 1 to 3.
  const auto upper = static_cast<int32_t>(option_base + static_cast<int64_t>(values.size()) - 1);
  return VbaValue::from_array(SLIDES_TRY(build_array_from_values(
      ElementKind::Variant, {ArrayBound{option_base, upper}}, std::move(values), locale.size_budget)));
}

// An empty text means the variable is known to be unset; nullopt means the table cannot tell. A
// variable that is found is returned even from an incomplete table.
std::optional<std::string> environ_by_name(const EnvironTable& table, std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    // Only ASCII letters change ('p' 112 to 'P' 80); other bytes, such as those of UTF-8
    // sequences, stay as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  auto it = table.variables.find(key);
  if (it != table.variables.end()) return it->second;
  if (table.complete) return std::string();
  return std::nullopt;
}

// A position depends on all the names before it, so an incomplete table answers nothing here, even
// for an index it could reach.
std::optional<std::string> environ_by_index(const EnvironTable& table, int64_t index) {
  if (!table.complete) return std::nullopt;
  // The test for below 1 must come first: it keeps a negative index from turning into a huge
  // unsigned number in the cast.
  if (index < 1 || static_cast<uint64_t>(index) > table.variables.size()) return std::string();
  auto it = table.variables.begin();
  std::advance(it, index - 1);
  return it->first + "=" + it->second;
}

}  // namespace slides::vba
