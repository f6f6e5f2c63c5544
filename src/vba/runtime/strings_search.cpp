// InStr, InStrRev, StrComp and Replace. Positions a macro sees are UTF-16 units
// from 1; the searches of the text collation work on code points.
#include "vba/runtime/strings_search.h"

#include <algorithm>

#include "base/utf16.h"

#include "vba/runtime/collation.h"
#include "vba/runtime/strings.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// A text argument that may be Null: none for Null.
Result<std::optional<TextArgument>, RunError> text_or_null(const VbaValue& v, const LocaleSettings& locale) {
  if (v.is(ValueKind::Null)) return std::optional<TextArgument>();
  return std::optional<TextArgument>(SLIDES_TRY(TextArgument::read(v, locale)));
}

// For arguments where Null is an error; the callers of text_or_null make Null their result
// instead.
Result<TextArgument, RunError> text_not_null(const VbaValue& v, const LocaleSettings& locale) {
  if (v.is(ValueKind::Null)) return err(invalid_use_of_null());
  return TextArgument::read(v, locale);
}

Result<int32_t, RunError> optional_whole_number(Arguments args, size_t index, int32_t absent,
                                                const LocaleSettings& locale) {
  if (!is_present(args, index)) return absent;
  return read_whole_number(args[index], locale);
}

// The UTF-16 units of text[from, to), counted as work of the run.
uint64_t units_between(std::string_view text, size_t from, size_t to, const LocaleSettings& locale) {
  // The difference is unsigned, so to must not lie before from.
  locale.size_budget.note_work(to - from);
  return utf16::length(text.substr(from, to - from));
}

using Direction = TextSearcher::Direction;

// What each match of a repeated search costs besides the bytes it reads.
constexpr uint64_t kMatchWork = 64;

}  // namespace

BuiltinResult eval_instr(Arguments args, const LocaleSettings& locale, CompareMode compare) {
  // With two arguments the texts come first; with three or four the start position precedes them.
  const size_t first_text = args.size() == 2 ? 0 : 1;
  const auto haystack = SLIDES_TRY(text_or_null(args[first_text], locale));
  const auto needle = SLIDES_TRY(text_or_null(args[first_text + 1], locale));
  // Decided before the compare mode and the start are read, so a Null text gives Null even beside
  // a start of 0.
  if (!haystack || !needle) return VbaValue::null();
  const CompareMode mode = args.size() == 4 ? SLIDES_TRY(read_compare_mode(args, 3, locale, compare)) : compare;
  int32_t start = 1;
  if (args.size() >= 3) {
    start = SLIDES_TRY(read_whole_number(args[0], locale));
    if (start <= 0) return err(invalid_argument());
  }
  const std::string_view text = haystack->view();
  // The order of these two tests matters: an empty text gives 0 even for an empty needle. An empty
  // needle in any other text gives the start back, even one beyond the end: start 5 in "abc" gives
  // 5.
  if (text.empty()) return VbaValue::from_long(0);
  if (needle->empty()) return VbaValue::from_long(start);
  // The search starts at the first character at or after the start; a start
  // between the halves of a pair starts after the pair.
  const UnitPlace place = place_of_unit(text, static_cast<uint64_t>(start) - 1, locale);
  // A surrogate pair is four bytes in UTF-8 and two units in UTF-16. For U+1F600 followed by "a"
  // and a start of 2, unit 1 lies inside the pair, so the search begins at byte 4 and unit 2.
  const size_t from = place.inside_pair ? place.byte + 4 : place.byte;
  const uint64_t from_unit = place.inside_pair ? place.unit + 2 : place.unit;
  if (from >= text.size()) return VbaValue::from_long(0);
  TextSearcher searcher = SLIDES_TRY(TextSearcher::make(needle->view(), mode, Direction::Forward, locale.size_budget));
  const auto found = searcher.find(text, from);
  if (!found) return VbaValue::from_long(0);
  // The units before from are already known, so only the stretch up to the match is counted. In
  // the example above "a" is found at byte 4, which gives 2 + 0 + 1 = 3.
  return VbaValue::from_long(static_cast<int32_t>(from_unit + units_between(text, from, found->start, locale) + 1));
}

BuiltinResult eval_instr_rev(Arguments args, const LocaleSettings& locale, CompareMode compare) {
  const TextArgument check = SLIDES_TRY(text_not_null(args[0], locale));
  const TextArgument match = SLIDES_TRY(text_not_null(args[1], locale));
  // -1, given or by default, means the search runs from the end of the text.
  const int32_t start = SLIDES_TRY(optional_whole_number(args, 2, -1, locale));
  const CompareMode mode = SLIDES_TRY(read_compare_mode(args, 3, locale, compare));
  if (start == 0 || start < -1) return err(invalid_argument());
  const std::string_view text = check.view();
  if (text.empty()) return VbaValue::from_long(0);
  if (match.empty()) {
    // The start is given back as it is, without a comparison with the text's length.
    if (start != -1) return VbaValue::from_long(start);
    return VbaValue::from_long(static_cast<int32_t>(units_between(text, 0, text.size(), locale)));
  }
  // The search ends at the last character boundary at or before the start.
  size_t limit = text.size();
  if (start != -1) {
    const UnitPlace place = place_of_unit(text, static_cast<uint64_t>(start), locale);
    // A unit below the start means the text ended first: for "abc" a start of 4 gives 0, while 3
    // searches the whole text. A split pair also reports a smaller unit, so it is ruled out first;
    // its offset then becomes the limit and the pair is left out.
    if (!place.inside_pair && place.unit < static_cast<uint64_t>(start)) return VbaValue::from_long(0);
    limit = place.byte;
  }
  TextSearcher searcher = SLIDES_TRY(TextSearcher::make(match.view(), mode, Direction::Backward, locale.size_budget));
  const auto found = searcher.find_last(text, limit);
  if (!found) return VbaValue::from_long(0);
  return VbaValue::from_long(static_cast<int32_t>(units_between(text, 0, found->start, locale) + 1));
}

BuiltinResult eval_str_comp(Arguments args, const LocaleSettings& locale, CompareMode compare) {
  const auto a = SLIDES_TRY(text_or_null(args[0], locale));
  const auto b = SLIDES_TRY(text_or_null(args[1], locale));
  // A Null text gives Null before the compare argument is read, so an error in that argument does
  // not show.
  if (!a || !b) return VbaValue::null();
  const CompareMode mode = SLIDES_TRY(read_compare_mode(args, 2, locale, compare));
  // The work is noted before the comparison, from the full size of both texts even if they differ
  // early, and at a rate that depends on the mode.
  locale.size_budget.note_work((a->size() + b->size()) * (mode == CompareMode::Text ? kCharacterWork : kByteWork));
  return VbaValue::from_integer(static_cast<int16_t>(compare_texts(a->view(), b->view(), mode)));
}

// The result begins at the start position and drops what precedes it: replacing "a" by "x" in
// "abcabc" from 4 gives "xbc". All arguments are read before the ranges are checked, so a Null
// text is reported ahead of a start of 0.
BuiltinResult eval_replace(Arguments args, const LocaleSettings& locale, CompareMode compare) {
  const TextArgument expression = SLIDES_TRY(text_not_null(args[0], locale));
  const TextArgument find = SLIDES_TRY(text_not_null(args[1], locale));
  const TextArgument replacement = SLIDES_TRY(text_not_null(args[2], locale));
  const int32_t start = SLIDES_TRY(optional_whole_number(args, 3, 1, locale));
  const int32_t count = SLIDES_TRY(optional_whole_number(args, 4, -1, locale));
  const CompareMode mode = SLIDES_TRY(read_compare_mode(args, 5, locale, compare));
  if (start < 1 || count < -1) return err(invalid_argument());
  const std::string_view whole = expression.view();
  const UnitPlace place = place_of_unit(whole, static_cast<uint64_t>(start) - 1, locale);
  if (place.inside_pair) {
    // The result would begin with the second half of the pair, so the fault names that unit. For
    // U+1F600 the offset is 0xF600, its low ten bits are 0x200, and the unit is 0xDC00 + 0x200 =
    // 0xDE00.
    return err(lone_surrogate_fault("replace", static_cast<char16_t>(0xDC00 + ((place.pair - 0x10000) & 0x3FF))));
  }
  // A start beyond the text gives an empty text, not an error.
  if (place.byte >= whole.size()) return SLIDES_TRY(budgeted_string("", locale.size_budget));
  BudgetedText out(locale.size_budget);
  // Nothing is replaced, but the text before the start is still dropped.
  if (find.empty() || count == 0) {
    SLIDES_TRY(out.append(whole.substr(place.byte)));
    return std::move(out).into_value();
  }
  TextSearcher searcher = SLIDES_TRY(TextSearcher::make(find.view(), mode, Direction::Forward, locale.size_budget));
  size_t position = place.byte;
  int64_t replaced = 0;
  // A count of -1 never equals replaced, so it sets no limit.
  while (position < whole.size() && replaced != count) {
    const auto found = searcher.find(whole, position);
    if (!found) break;
    SLIDES_TRY(out.append(whole.substr(position, found->start - position)));
    SLIDES_TRY(out.append(replacement.view()));
    locale.size_budget.note_work(kMatchWork);
    // The search goes on after the match in the source text, so inserted text is not searched
    // again: replacing "a" by "aa" in "aa" gives "aaaa" and ends.
    position = found->end;
    ++replaced;
  }
  // Copies what follows the last match, or everything from the start position when there was none.
  SLIDES_TRY(out.append(whole.substr(position)));
  return std::move(out).into_value();
}

}  // namespace slides::vba
