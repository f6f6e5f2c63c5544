// InStr, InStrRev, StrComp and Replace. Positions a macro sees are UTF-16 units
// from 1; the searches of the text collation work on code points.
#include "vba/runtime/strings_search.h"

#include <algorithm>

#include "vba/runtime/collation.h"
#include "vba/runtime/strings.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// A text argument that may be Null: none for Null.
Result<std::optional<std::string>, RunError> text_or_null(const VbaValue& v, const LocaleSettings& locale) {
  if (v.is(ValueKind::Null)) return std::optional<std::string>();
  return std::optional<std::string>(SLIDES_TRY(read_text(v, locale)));
}

Result<std::string, RunError> text_not_null(const VbaValue& v, const LocaleSettings& locale) {
  if (v.is(ValueKind::Null)) return err(invalid_use_of_null());
  return read_text(v, locale);
}

Result<int32_t, RunError> optional_whole_number(Arguments args, size_t index, int32_t absent,
                                                const LocaleSettings& locale) {
  if (!is_present(args, index)) return absent;
  return read_whole_number(args[index], locale);
}

// The first match at or after character `from`, searching only the text from there.
std::optional<MatchRange> find_from(std::u32string_view haystack, std::u32string_view needle, size_t from,
                                    CompareMode mode) {
  auto found = find_text(haystack.substr(from), needle, 0, mode);
  if (!found) return std::nullopt;
  return MatchRange{found->start + from, found->end + from};
}

}  // namespace

BuiltinResult eval_instr(Arguments args, const LocaleSettings& locale, CompareMode compare) {
  const size_t first_text = args.size() == 2 ? 0 : 1;
  const auto haystack = SLIDES_TRY(text_or_null(args[first_text], locale));
  const auto needle = SLIDES_TRY(text_or_null(args[first_text + 1], locale));
  if (!haystack || !needle) return VbaValue::null();
  const CompareMode mode = args.size() == 4 ? SLIDES_TRY(read_compare_mode(args, 3, locale, compare)) : compare;
  int32_t start = 1;
  if (args.size() >= 3) {
    start = SLIDES_TRY(read_whole_number(args[0], locale));
    if (start <= 0) return err(invalid_argument());
  }
  if (haystack->empty()) return VbaValue::from_long(0);
  if (needle->empty()) return VbaValue::from_long(start);
  const IndexedText text = utf16_offsets(*haystack);
  if (static_cast<size_t>(start) - 1 >= text.unit_length()) return VbaValue::from_long(0);
  const size_t from = text.character_at_unit(static_cast<size_t>(start) - 1);
  const auto found = find_text(text.characters, to_code_points(*needle), from, mode);
  return VbaValue::from_long(found ? static_cast<int32_t>(text.units[found->start] + 1) : 0);
}

BuiltinResult eval_instr_rev(Arguments args, const LocaleSettings& locale, CompareMode compare) {
  const std::string check = SLIDES_TRY(text_not_null(args[0], locale));
  const std::string match = SLIDES_TRY(text_not_null(args[1], locale));
  const int32_t start = SLIDES_TRY(optional_whole_number(args, 2, -1, locale));
  const CompareMode mode = SLIDES_TRY(read_compare_mode(args, 3, locale, compare));
  if (start == 0 || start < -1) return err(invalid_argument());
  if (check.empty()) return VbaValue::from_long(0);
  const IndexedText text = utf16_offsets(check);
  const auto length = static_cast<int64_t>(text.unit_length());
  if (match.empty()) return VbaValue::from_long(start == -1 ? static_cast<int32_t>(length) : start);
  if (start != -1 && start > length) return VbaValue::from_long(0);
  const size_t limit = start == -1 ? static_cast<size_t>(length) : static_cast<size_t>(start);
  // The last character boundary at or before the limit.
  const size_t characters =
      static_cast<size_t>(std::upper_bound(text.units.begin(), text.units.end(), limit) - text.units.begin()) - 1;
  const auto found = find_text_reverse(text.characters, to_code_points(match), characters, mode);
  return VbaValue::from_long(found ? static_cast<int32_t>(text.units[found->start] + 1) : 0);
}

BuiltinResult eval_str_comp(Arguments args, const LocaleSettings& locale, CompareMode compare) {
  const auto a = SLIDES_TRY(text_or_null(args[0], locale));
  const auto b = SLIDES_TRY(text_or_null(args[1], locale));
  if (!a || !b) return VbaValue::null();
  const CompareMode mode = SLIDES_TRY(read_compare_mode(args, 2, locale, compare));
  return VbaValue::from_integer(static_cast<int16_t>(compare_texts(*a, *b, mode)));
}

BuiltinResult eval_replace(Arguments args, const LocaleSettings& locale, CompareMode compare) {
  const std::string expression = SLIDES_TRY(text_not_null(args[0], locale));
  const std::string find = SLIDES_TRY(text_not_null(args[1], locale));
  const std::string replacement = SLIDES_TRY(text_not_null(args[2], locale));
  const int32_t start = SLIDES_TRY(optional_whole_number(args, 3, 1, locale));
  const int32_t count = SLIDES_TRY(optional_whole_number(args, 4, -1, locale));
  const CompareMode mode = SLIDES_TRY(read_compare_mode(args, 5, locale, compare));
  if (start < 1 || count < -1) return err(invalid_argument());
  const IndexedText text = utf16_offsets(expression);
  const size_t skipped = static_cast<size_t>(start) - 1;
  if (skipped >= text.unit_length()) return SLIDES_TRY(budgeted_string("", locale.size_budget));
  const size_t first = text.character_at_unit(skipped);
  if (text.units[first] != skipped) {
    const char32_t pair = text.characters[first - 1];
    return err(lone_surrogate_fault("replace", static_cast<char16_t>(0xDC00 + ((pair - 0x10000) & 0x3FF))));
  }
  const std::string_view whole(expression);
  const std::string_view rest = whole.substr(text.bytes[first]);
  BudgetedText out(locale.size_budget);
  if (find.empty() || count == 0) {
    SLIDES_TRY(out.append(rest));
    return std::move(out).into_value();
  }
  const std::u32string needle = to_code_points(find);
  const std::u32string_view characters = std::u32string_view(text.characters).substr(first);
  size_t position = 0;
  int64_t replaced = 0;
  while (position < characters.size() && replaced != count) {
    const auto found = find_from(characters, needle, position, mode);
    if (!found) break;
    SLIDES_TRY(out.append(text.slice(whole, first + position, first + found->start)));
    SLIDES_TRY(out.append(replacement));
    position = found->end;
    ++replaced;
  }
  SLIDES_TRY(out.append(text.slice(whole, first + position, text.characters.size())));
  return std::move(out).into_value();
}

}  // namespace slides::vba
