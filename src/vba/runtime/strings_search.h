// The string builtins that search, compare, replace, split and join texts:
// InStr, InStrRev, StrComp, Replace, Split, Join and Filter. They are reached
// through eval_string_builtin, which has checked the argument count.
#pragma once

#include "vba/runtime/builtins_common.h"

namespace slides::vba {

BuiltinResult eval_instr(Arguments args, const LocaleSettings& locale, CompareMode compare);
BuiltinResult eval_instr_rev(Arguments args, const LocaleSettings& locale, CompareMode compare);
BuiltinResult eval_str_comp(Arguments args, const LocaleSettings& locale, CompareMode compare);
BuiltinResult eval_replace(Arguments args, const LocaleSettings& locale, CompareMode compare);
BuiltinResult eval_split(Arguments args, const LocaleSettings& locale, CompareMode compare);
BuiltinResult eval_join(Arguments args, const LocaleSettings& locale);
BuiltinResult eval_filter(Arguments args, const LocaleSettings& locale, CompareMode compare);

}  // namespace slides::vba
