// The builtin dispatcher: the one entry through which the interpreter evaluates a
// builtin function of the library's families (inspection, conversion, string,
// Format and numeric functions), and the small operations the call path uses
// directly (Array, Environ, the texts of the Error function), with the built-in
// VBA and Office constants.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "vba/runtime/builtins_common.h"

namespace slides::vba {

// The name without the "$" of one of the 30 builtins that may be written with
// one (Left$, Mid$, Str$ ...); any other name as it is. Hex$ and Oct$ are names
// of their own and keep their "$".
std::string_view strip_dollar_suffix(std::string_view name);

// Whether a lower-case name (an allowed "$" dropped) is served by dispatch_builtin.
bool is_dispatched_builtin(std::string_view name);

// Evaluates a builtin call: the lower-case name, the evaluated arguments (an
// omitted optional argument is Missing), the run's settings and the calling
// module's compare mode.
BuiltinResult dispatch_builtin(std::string_view name, Arguments args, const LocaleSettings& locale,
                               CompareMode compare);

// VarType and TypeName of a value.
int32_t var_type_of(const VbaValue& value);
std::string type_name_of(const VbaValue& value);

// The standard text of an error number, as the Error function gives it.
std::string_view error_message(int32_t number);

// Array(...): a one-dimensional Variant array of copies of the arguments with
// bounds base to base + count - 1.
BuiltinResult make_array_builtin(Arguments args, int32_t option_base, const LocaleSettings& locale);

// The environment variables a run may read: upper-case names in name order, and
// whether the table holds every variable.
struct EnvironTable {
  std::map<std::string, std::string, std::less<>> variables;
  bool complete = false;
};
// Environ(name): the value of the variable (the name upper-cased in ASCII); a
// miss is the empty text in a complete table and nothing otherwise.
std::optional<std::string> environ_by_name(const EnvironTable& table, std::string_view name);
// Environ(n): "NAME=value" of the n-th variable in name order; the empty text
// outside 1 to the count; nothing in a table that is not complete.
std::optional<std::string> environ_by_index(const EnvironTable& table, int64_t index);

// The conversion builtins CInt, CLng, CSng, CDbl, CCur, CStr, CBool, CDate, Str,
// Abs, Sgn, Int and Fix of one argument; any other name stops the run with the
// unknown-procedure fault.
BuiltinResult eval_conversion_builtin(std::string_view name, const VbaValue& argument, const LocaleSettings& locale);
// The value of a String holding "&H" or "&O" digits below 2^32.
std::optional<uint64_t> hex_octal_literal_value(const VbaValue& value);
// The serial of a text that reads as a number in the date range and does not look
// like a time ('1.50').
std::optional<double> numeric_date_text(std::string_view text);

// The value of a VBA, Excel or Office constant by its lower-case name.
std::optional<VbaValue> lookup_builtin_constant(std::string_view name);

}  // namespace slides::vba
