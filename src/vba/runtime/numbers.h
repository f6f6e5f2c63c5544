// The numeric and choice builtins: Hex, Oct (and Hex$, Oct$), RGB, QBColor, IIf,
// Choose, Switch, Sqr, Exp, Log, Sin, Cos, Tan, Atn and Round.
#pragma once

#include <string_view>

#include "vba/runtime/builtins_common.h"

namespace slides::vba {

// True for the 17 lower-case names of the family (hex$ and oct$ with their "$").
bool is_numeric_builtin(std::string_view name);

// Evaluates one of them; the argument count is checked here.
BuiltinResult eval_number_builtin(std::string_view name, Arguments args, const LocaleSettings& locale);

// A Double rounded to 0 to 22 decimal places, halves to even on the scaled value.
double round_to_digits(double v, int32_t digits);

}  // namespace slides::vba
