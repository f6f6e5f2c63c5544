// The entry of the string builtins and those that measure, cut, pad, repeat,
// reverse, convert characters and change letter case.
#include "vba/runtime/strings.h"

#include <algorithm>
#include <array>

#include "base/format.h"
#include "base/utf16.h"
#include "base/utf8.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/strings_case.h"
#include "vba/runtime/strings_search.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// One builtin and its argument counts: `fewest` and `most` decide whether a call is accepted,
// while `allowed` is the same range in words, so the two must be changed together.
struct StringBuiltin {
  std::string_view name;
  uint8_t fewest;
  uint8_t most;
  std::string_view allowed;
};

constexpr std::array<StringBuiltin, 25> kStringBuiltins{{
    {"asc", 1, 1, "1"},           {"ascw", 1, 1, "1"},          {"chr", 1, 1, "1"},
    {"chrw", 1, 1, "1"},          {"filter", 2, 4, "2, 3 or 4"}, {"instr", 2, 4, "2, 3 or 4"},
    {"instrrev", 2, 4, "2, 3 or 4"}, {"join", 1, 2, "1 or 2"},  {"lcase", 1, 1, "1"},
    {"left", 2, 2, "2"},          {"len", 1, 1, "1"},           {"ltrim", 1, 1, "1"},
    {"mid", 2, 3, "2 or 3"},      {"replace", 3, 6, "3 to 6"},  {"right", 2, 2, "2"},
    {"rtrim", 1, 1, "1"},         {"space", 1, 1, "1"},         {"split", 1, 4, "1 to 4"},
    {"strcomp", 2, 3, "2 or 3"},  {"strconv", 2, 3, "2 or 3"},  {"string", 2, 2, "2"},
    {"strreverse", 1, 1, "1"},    {"trim", 1, 1, "1"},          {"ucase", 1, 1, "1"},
    {"val", 1, 1, "1"},
}};

// Compares names exactly, and the table is all lower case, so "Left" is not found while "left" is.
// The pointer leads into the constant table and needs no freeing.
const StringBuiltin* find_builtin(std::string_view name) {
  for (const StringBuiltin& b : kStringBuiltins) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

// Both halves are meaningful only for characters above U+FFFF. U+1F600 less 0x10000 is 0xF600: its
// upper bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give 0xDE00.
char16_t high_surrogate(char32_t c) { return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)); }
char16_t low_surrogate(char32_t c) { return static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)); }

// Charges a finished text to the run. Callers here pass an empty text or a piece cut from an
// argument, so the result is never longer than what it was cut from.
BuiltinResult budgeted(std::string text, const LocaleSettings& locale) {
  return SLIDES_TRY(budgeted_string(std::move(text), locale.size_budget));
}

// A case mapping changes no character count, and a character's UTF-8 length by
// at most half.
template <class Map>
BuiltinResult mapped(std::string_view text, const LocaleSettings& locale, Map&& map) {
  // For 10 bytes of text this tallies 320 bytes of work and the next line allows a result of up to
  // 15 bytes.
  locale.size_budget.note_work(text.size() * kCharacterWork);
  return SLIDES_TRY(build_within(locale.size_budget, text.size() + text.size() / 2, [&] { return map(text); }));
}

// A length or count argument: Null 94, CLng, negative 5.
Result<int32_t, RunError> read_count(const VbaValue& v, const LocaleSettings& locale) {
  const int32_t n = SLIDES_TRY(read_whole_number(v, locale));
  if (n < 0) return err(invalid_argument());
  return n;
}

// Where the last `units` UTF-16 units of a text begin, read from its end: the
// whole text when it is shorter; between the halves of a pair, that pair.
UnitPlace place_from_end(std::string_view text, uint64_t units, const LocaleSettings& locale) {
  // Walks back one character at a time, so the cost follows the units asked for and not the length
  // of the text. For an "a" followed by a four-byte character, one unit from the end falls inside
  // the pair, while two units give byte 1.
  size_t byte = text.size();
  uint64_t counted = 0;
  while (byte > 0 && counted < units) {
    // Bytes of the form 10xxxxxx continue a character, so stepping over them finds its lead byte.
    size_t begins = byte - 1;
    while (begins > 0 && (static_cast<unsigned char>(text[begins]) & 0xC0) == 0x80) --begins;
    // Four UTF-8 bytes are a character above U+FFFF, which takes two UTF-16 units; shorter ones
    // take one.
    if (byte - begins == 4) {
      if (counted + 1 == units) {
        size_t at = begins;
        locale.size_budget.note_work(text.size() - begins);
        return UnitPlace{begins, 0, true, utf8::decode_at(text, at)};
      }
      counted += 2;
    } else {
      ++counted;
    }
    byte = begins;
  }
  locale.size_budget.note_work(text.size() - byte);
  // The unit count here runs from the end of the text, unlike the one locate_unit returns.
  return UnitPlace{byte, counted, false, 0};
}

// Null stays Null and Empty has length 0, but an Error value is a type mismatch. Other values are
// measured as text.
BuiltinResult len(const VbaValue& v, const LocaleSettings& locale) {
  if (v.is(ValueKind::Null)) return VbaValue::null();
  if (v.is(ValueKind::Empty)) return VbaValue::from_long(0);
  if (v.is(ValueKind::Error)) return err(type_mismatch());
  // A fault rather than an error: On Error cannot trap it, and the run stops.
  if (v.is(ValueKind::Record)) {
    return err(Fault::language_feature_pending(
        "len-of-a-record: размер записи в байтах замерен, но тип значения здесь неизвестен"));
  }
  const TextArgument text = SLIDES_TRY(TextArgument::read(v, locale));
  locale.size_budget.note_work(text.size());
  // The length is in UTF-16 units, so a character above U+FFFF counts as 2 whatever its four bytes
  // suggest.
  return VbaValue::from_long(static_cast<int32_t>(utf16::length(text.view())));
}

// Cuts from either end by UTF-16 units. A Null text answers Null before the length is read, so a
// bad length beside it goes unreported. A length past the text returns the whole of it, because
// both place searches stop at its edge.
BuiltinResult eval_left_right(std::string_view name, Arguments args, const LocaleSettings& locale) {
  if (args[0].is(ValueKind::Null)) return VbaValue::null();
  const TextArgument argument = SLIDES_TRY(TextArgument::read(args[0], locale));
  const std::string_view text = argument.view();
  const int32_t length = SLIDES_TRY(read_count(args[1], locale));
  if (name == "left") {
    const UnitPlace end = place_of_unit(text, static_cast<uint64_t>(length), locale);
    // The cut would leave half a pair, which UTF-8 cannot hold: Left would end on the high half,
    // and Right would begin with the low one.
    if (end.inside_pair) return err(lone_surrogate_fault(name, high_surrogate(end.pair)));
    return budgeted(std::string(text.substr(0, end.byte)), locale);
  }
  const UnitPlace start = place_from_end(text, static_cast<uint64_t>(length), locale);
  if (start.inside_pair) return err(lone_surrogate_fault(name, low_surrogate(start.pair)));
  return budgeted(std::string(text.substr(start.byte)), locale);
}

// For "abcdef", 3, 2 the start lies at byte 2, the rest is "cdef", and its first two units give
// "cd".
BuiltinResult mid(Arguments args, const LocaleSettings& locale) {
  if (args[0].is(ValueKind::Null)) return VbaValue::null();
  const TextArgument argument = SLIDES_TRY(TextArgument::read(args[0], locale));
  const std::string_view text = argument.view();
  const int32_t start = SLIDES_TRY(read_whole_number(args[1], locale));
  if (start < 1) return err(invalid_argument());
  std::optional<int32_t> length;
  // Read before the start is located, so a negative length fails even when the start lies past the
  // end.
  if (is_present(args, 2)) length = SLIDES_TRY(read_count(args[2], locale));
  const UnitPlace first = place_of_unit(text, static_cast<uint64_t>(start) - 1, locale);
  // A start past the end is no error: it gives an empty text, whatever the length.
  if (!first.inside_pair && first.byte >= text.size()) return budgeted("", locale);
  if (first.inside_pair) return err(lone_surrogate_fault("mid", low_surrogate(first.pair)));
  const std::string_view rest = text.substr(first.byte);
  size_t end = rest.size();
  if (length) {
    // Counted from the start of `rest`, and stopping at its end, so an overlong length simply
    // takes everything left.
    const UnitPlace last = place_of_unit(rest, static_cast<uint64_t>(*length), locale);
    if (last.inside_pair) return err(lone_surrogate_fault("mid", high_surrogate(last.pair)));
    end = last.byte;
  }
  return budgeted(std::string(rest.substr(0, end)), locale);
}

BuiltinResult trim(std::string_view name, const VbaValue& v, const LocaleSettings& locale) {
  if (v.is(ValueKind::Null)) return VbaValue::null();
  const TextArgument argument = SLIDES_TRY(TextArgument::read(v, locale));
  const std::string_view text = argument.view();
  const std::string_view kept = name == "ltrim" ? trim_spaces_start(text)
                                : name == "rtrim" ? trim_spaces_end(text)
                                                  : trim_spaces(text);
  // Only the spaces dropped are tallied here, so a text with nothing to trim adds no work at this
  // point.
  locale.size_budget.note_work(text.size() - kept.size());
  return budgeted(std::string(kept), locale);
}

BuiltinResult eval_space(const VbaValue& v, const LocaleSettings& locale) {
  const int32_t n = SLIDES_TRY(read_count(v, locale));
  // The count can reach 2,147,483,647, far above the default allowance of 536,870,912 bytes, so
  // the text is built through the budget.
  BudgetedText out(locale.size_budget);
  SLIDES_TRY(out.append_repeated(" ", static_cast<uint64_t>(n)));
  return std::move(out).into_value();
}

// The count is read first, so a negative one fails even when the character is Null, which would
// otherwise make the result Null.
BuiltinResult string_builtin(Arguments args, const LocaleSettings& locale) {
  const int32_t count = SLIDES_TRY(read_count(args[0], locale));
  const VbaValue& c = args[1];
  if (c.is(ValueKind::Null)) return VbaValue::null();
  char32_t character = 0;
  if (c.is(ValueKind::String)) {
    if (c.text().empty()) return err(invalid_argument());
    size_t at = 0;
    character = utf8::decode_at(c.text(), at);
    // Only the first character of a text is used. Above U+FFFF, its first UTF-16 unit alone would
    // be repeated, and that is half a pair.
    if (character > 0xFFFF) return err(lone_surrogate_fault("string", high_surrogate(character)));
  } else {
    int64_t code = SLIDES_TRY(read_long(c, locale));
    // Large codes wrap to one byte, so 321 becomes 65, "A". Negative codes are left alone here and
    // refused on the next line.
    if (code >= 256) code %= 256;
    if (code < 0) return err(invalid_argument());
    character = windows_1252_char(static_cast<uint8_t>(code));
  }
  // Encoded once and then repeated: a single character may take several bytes, as the euro sign of
  // code 128 takes three.
  std::string one;
  utf8::append(one, character);
  BudgetedText out(locale.size_budget);
  SLIDES_TRY(out.append_repeated(one, static_cast<uint64_t>(count)));
  return std::move(out).into_value();
}

BuiltinResult str_reverse(const VbaValue& v, const LocaleSettings& locale) {
  if (v.is(ValueKind::Null)) return err(invalid_use_of_null());
  const TextArgument argument = SLIDES_TRY(TextArgument::read(v, locale));
  const std::string_view text = argument.view();
  locale.size_budget.note_work(text.size() * kByteWork);
  // Reversing by units would put the low half of a pair before the high one, so this pass refuses
  // such a character before any result is built.
  size_t at = 0;
  while (at < text.size()) {
    const char32_t c = utf8::decode_at(text, at);
    if (c > 0xFFFF) return err(lone_surrogate_fault("strreverse", low_surrogate(c)));
  }
  BudgetedText out(locale.size_budget);
  // Room is asked for before the second buffer is allocated, so a refusal returns without building
  // it.
  SLIDES_TRY(out.reserve(text.size()));
  std::string reversed;
  reversed.reserve(text.size());
  reverse_text(text, reversed);
  SLIDES_TRY(out.append(reversed));
  return std::move(out).into_value();
}

// Chr takes 0 to 255 as Windows-1252 codes; ChrW takes a UTF-16 unit, written signed or unsigned.
BuiltinResult chr(std::string_view name, const VbaValue& v, const LocaleSettings& locale) {
  int32_t code = SLIDES_TRY(read_whole_number(v, locale));
  std::string out;
  if (name == "chr") {
    if (code < 0 || code > 255) return err(invalid_argument());
    utf8::append(out, windows_1252_char(static_cast<uint8_t>(code)));
    return VbaValue::from_string(std::move(out));
  }
  // Negative codes are the signed form of the upper half: -1 becomes 65535. This must precede the
  // surrogate test, which then also catches -10240, the signed form of 0xD800.
  if (code >= -32768 && code <= -1) code += 65536;
  if (code < 0 || code >= 65536) return err(invalid_argument());
  if (code >= 0xD800 && code <= 0xDFFF) return err(lone_surrogate_fault("chrw", static_cast<char16_t>(code)));
  utf8::append(out, static_cast<char32_t>(code));
  return VbaValue::from_string(std::move(out));
}

BuiltinResult eval_asc(std::string_view name, const VbaValue& v, const LocaleSettings& locale) {
  if (v.is(ValueKind::Null)) return err(invalid_use_of_null());
  const TextArgument argument = SLIDES_TRY(TextArgument::read(v, locale));
  const std::string_view text = argument.view();
  if (text.empty()) return err(invalid_argument());
  size_t at = 0;
  const char32_t c = utf8::decode_at(text, at);
  if (name == "ascw") {
    // A number can hold half a pair, so AscW returns the high half where the text builtins would
    // stop the run.
    const char16_t unit = c > 0xFFFF ? high_surrogate(c) : static_cast<char16_t>(c);
    // The unit is returned as a signed 16-bit Integer: U+FF21, 65313, comes back as -223.
    return VbaValue::from_integer(static_cast<int16_t>(unit));
  }
  // In these 32 codes Windows-1252 departs from the first 256 Unicode characters, so they are
  // searched by character: the euro sign gives 128.
  for (uint8_t code = 0x80; code <= 0x9F; ++code) {
    if (windows_1252_high(code) == c) return VbaValue::from_integer(code);
  }
  // Outside that block, characters below 256 are their own code; everything else becomes 63, the
  // question mark.
  return VbaValue::from_integer(static_cast<int16_t>(c < 256 ? c : 63));
}

BuiltinResult eval_case_builtin(std::string_view name, const VbaValue& v, const LocaleSettings& locale) {
  // Null passes through here, while StrConv raises an error for it.
  if (v.is(ValueKind::Null)) return VbaValue::null();
  const TextArgument argument = SLIDES_TRY(TextArgument::read(v, locale));
  const std::string_view text = argument.view();
  if (name == "lcase") return mapped(text, locale, lower_text);
  return mapped(text, locale, upper_text);
}

BuiltinResult str_conv(Arguments args, const LocaleSettings& locale) {
  if (args[0].is(ValueKind::Null)) return err(invalid_use_of_null());
  const TextArgument argument = SLIDES_TRY(TextArgument::read(args[0], locale));
  const std::string_view text = argument.view();
  const int32_t conversion = SLIDES_TRY(read_long(args[1], locale));
  // The mode has been converted by now, so a mode that is not a number is reported ahead of this
  // stop.
  if (args.size() == 3) return err(Fault::language_feature_pending("strconv-explicit-lcid"));
  // Compares the whole mode and not its separate bits, so a sum such as 65 matches no case and
  // stops the run. Modes 4, 8, 16 and 32 alone give an error that VBA code can trap.
  switch (conversion) {
    case 1: return mapped(text, locale, upper_text);
    case 2: return mapped(text, locale, lower_text);
    case 3: return mapped(text, locale, proper_case);
    case 4: case 8: case 16: case 32: return err(invalid_argument());
    case 64: case 128: return err(Fault::language_feature_pending(fill("strconv-codepage-mode-{}", conversion)));
    default: return err(Fault::language_feature_pending(fill("strconv-mode-{}", conversion)));
  }
}

BuiltinResult val(const VbaValue& v, const LocaleSettings& locale) {
  if (v.is(ValueKind::Null)) return err(invalid_use_of_null());
  const TextArgument text = SLIDES_TRY(TextArgument::read(v, locale));
  // Tallies the whole text at four per byte, however early its number ends.
  locale.size_budget.note_work(text.size() * kByteWork);
  return VbaValue::from_double(val_of_text(text.view()));
}

}  // namespace

// locate_unit, its reading counted as work of the run.
UnitPlace place_of_unit(std::string_view text, uint64_t unit, const LocaleSettings& locale) {
  const UnitPlace place = locate_unit(text, unit);
  // Counts only the bytes passed over, so taking 3 ASCII characters from a huge text tallies 3.
  locale.size_budget.note_work(place.byte);
  return place;
}

bool is_string_builtin(std::string_view name) { return find_builtin(name) != nullptr; }

// Looks the name up, checks the argument count and only then picks the handler. The handlers index
// their required arguments without testing, so the count check must stay ahead of them.
BuiltinResult eval_string_builtin(std::string_view name, Arguments args, const LocaleSettings& locale,
                                  CompareMode compare) {
  const StringBuiltin* builtin = find_builtin(name);
  if (builtin == nullptr) return err(Fault::unknown_procedure(std::string(name)));
  SLIDES_TRY(check_argument_count(name, args.size(), builtin->allowed,
                                  args.size() >= builtin->fewest && args.size() <= builtin->most));
  if (name == "len") return len(args[0], locale);
  if (name == "left" || name == "right") return eval_left_right(name, args, locale);
  if (name == "mid") return mid(args, locale);
  if (name == "ltrim" || name == "rtrim" || name == "trim") return trim(name, args[0], locale);
  if (name == "space") return eval_space(args[0], locale);
  if (name == "string") return string_builtin(args, locale);
  if (name == "strreverse") return str_reverse(args[0], locale);
  if (name == "chr" || name == "chrw") return chr(name, args[0], locale);
  if (name == "asc" || name == "ascw") return eval_asc(name, args[0], locale);
  if (name == "lcase" || name == "ucase") return eval_case_builtin(name, args[0], locale);
  if (name == "strconv") return str_conv(args, locale);
  if (name == "val") return val(args[0], locale);
  if (name == "instr") return eval_instr(args, locale, compare);
  if (name == "instrrev") return eval_instr_rev(args, locale, compare);
  if (name == "strcomp") return eval_str_comp(args, locale, compare);
  if (name == "replace") return eval_replace(args, locale, compare);
  if (name == "split") return eval_split(args, locale, compare);
  if (name == "join") return eval_join(args, locale);
  // Filter is the one name in the table without a test above. A builtin added to the table needs
  // its own branch, or its calls end up here.
  return eval_filter(args, locale, compare);
}

Result<CompareMode, RunError> read_compare_mode(Arguments args, size_t index, const LocaleSettings& locale,
                                                CompareMode module_mode) {
  // An omitted argument leaves the choice to the mode passed in by the caller.
  if (!is_present(args, index)) return module_mode;
  const int32_t value = SLIDES_TRY(read_whole_number(args[index], locale));
  if (value == 0) return CompareMode::Binary;
  // Values from 3 to 65535 compare as text just as 1 does; 2, negative numbers and anything above
  // 65535 are errors.
  if (value == 1 || (value >= 3 && value <= 65535)) return CompareMode::Text;
  return err(invalid_argument());
}

// Finds the byte where a UTF-16 unit begins, reading forward from the start, and gives the end of
// the text when it has fewer units. With a two-byte character, a four-byte one and "b", unit 1 is
// at byte 2, unit 2 falls inside the pair, and unit 3 is at byte 6.
UnitPlace locate_unit(std::string_view text, uint64_t unit) {
  size_t byte = 0;
  uint64_t units = 0;
  while (byte < text.size() && units < unit) {
    const auto b = static_cast<unsigned char>(text[byte]);
    if (b < 0x80) {
      ++byte;
      ++units;
      continue;
    }
    // The lead byte alone gives the length, so the text must be well-formed UTF-8 and begin on a
    // character boundary.
    const size_t length = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (length == 4) {
      // The unit asked for is the second half of this pair; the place returned is where the pair
      // begins, with the whole character for the caller's message.
      if (units + 1 == unit) {
        size_t at = byte;
        return UnitPlace{byte, units, true, utf8::decode_at(text, at)};
      }
      units += 2;
    } else {
      ++units;
    }
    byte += length;
  }
  return UnitPlace{byte, units, false, 0};
}

// Converts to UTF-8 only once every surrogate is known to be paired; the first lone half becomes a
// fault carrying the builtin's name and that unit.
Result<std::string, RunError> units_to_text(std::string_view name, std::u16string_view units) {
  for (size_t i = 0; i < units.size(); ++i) {
    if (utf16::is_high_surrogate(units[i])) {
      if (i + 1 < units.size() && utf16::is_low_surrogate(units[i + 1])) {
        // Steps over the low half together with its high half, so a low half met by the test below
        // has no partner.
        ++i;
        continue;
      }
      return err(lone_surrogate_fault(name, units[i]));
    }
    if (utf16::is_low_surrogate(units[i])) return err(lone_surrogate_fault(name, units[i]));
  }
  return utf16::to_utf8(units);
}

void push_repeated_char(std::string& text, uint64_t n, char32_t c) {
  std::string one;
  utf8::append(one, c);
  // Reserves the final size up front, so the loop appends without reallocating. No budget is
  // consulted here, so charging these bytes is left to the caller.
  text.reserve(text.size() + one.size() * n);
  for (uint64_t i = 0; i < n; ++i) text += one;
}

std::string digits_only(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Works byte by byte even on UTF-8, since the bytes of longer characters are all above the
    // ASCII digits: "1 234,50" gives "123450".
    if (c >= '0' && c <= '9') out.push_back(c);
  }
  return out;
}

}  // namespace slides::vba
