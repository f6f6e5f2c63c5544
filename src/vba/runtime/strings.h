// The 25 text builtins of VBA: Asc, AscW, Chr, ChrW, Filter, InStr, InStrRev, Join,
// LCase, Left, Len, LTrim, Mid, Replace, Right, RTrim, Space, Split, StrComp,
// StrConv, String, StrReverse, Trim, UCase and Val.
//
// Texts are UTF-8 of Unicode scalar values; every position, length and count a
// macro sees is counted in UTF-16 code units from 1, and a result that would hold
// half of a surrogate pair stops the run. Texts that a builtin builds are charged
// to the run's size budget before they are built.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vba/runtime/builtins_common.h"

namespace slides::vba {

bool is_string_builtin(std::string_view name);

BuiltinResult eval_string_builtin(std::string_view name, Arguments args, const LocaleSettings& locale,
                                  CompareMode compare);

// The compare argument of InStr, InStrRev, StrComp, Replace, Split and Filter:
// absent or Missing gives the module's mode; Null is error 94; else 0 Binary, 1
// and 3 to 65535 Text, anything else error 5.
Result<CompareMode, RunError> read_compare_mode(Arguments args, size_t index, const LocaleSettings& locale,
                                                CompareMode module_mode);

// Where a UTF-16 position falls in a UTF-8 text, found by reading the text up
// to it: the byte offset of the character it starts and the units before that
// offset or, when it falls between the two halves of a pair, that pair's offset
// and character. A position beyond the text gives its end and its length.
struct UnitPlace {
  size_t byte = 0;
  uint64_t unit = 0;
  bool inside_pair = false;
  char32_t pair = 0;
};
UnitPlace locate_unit(std::string_view text, uint64_t unit);
// locate_unit, its reading counted as work of the run.
UnitPlace place_of_unit(std::string_view text, uint64_t unit, const LocaleSettings& locale);

// The text of a run of UTF-16 units; a unit of a split pair stops the run with
// the lone-surrogate fault naming the builtin.
Result<std::string, RunError> units_to_text(std::string_view name, std::u16string_view units);

// Appends n copies of a character.
void push_repeated_char(std::string& text, uint64_t n, char32_t c);
// The characters 0 to 9 of a text, in order.
std::string digits_only(std::string_view text);

// Val: the number at the start of a text, ignoring blanks anywhere.
double val_of_text(std::string_view text);
// The characters Val reads its number from: the text without blanks, tabs, line
// feeds, carriage returns and ideographic spaces, up to the first character that
// no number holds.
std::string val_characters(std::string_view text);

}  // namespace slides::vba
