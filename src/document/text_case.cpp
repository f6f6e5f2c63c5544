/*
 * Formats the runs of a text and changes the case of its letters. When a format carries a case
 * change, apply_text_format rewrites the text first, lays the old runs over the result, and only
 * then hands the remaining properties to format_run_range, which cuts runs at the range's ends and
 * sends the covered parts through format_one_run. Positions are UTF-16 units although the text is
 * held as UTF-8. The case change keeps the unit count of each character, so the same start and end
 * serve both steps.
 */
#include "document/text_case.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "base/utf16.h"
#include "base/utf8.h"
#include "document/text_runs.h"

namespace slides::document {

namespace {

constexpr double kLadder[] = {8, 9, 10, 10.5, 11, 12, 14, 16, 18, 20, 24, 28,
                              32, 36, 40, 44, 48, 54, 60, 66, 72, 80, 88, 96};
constexpr double kLadderTop = 96.0;
constexpr double kStepAboveTop = 10.0;

}  // namespace

// From 96 up, sizes move on a grid of 96, 106, 116 and so on, capped at kMaxFontSize: 100 gives
// floor(0.4) + 1 = 1 step, so 106. Below that the first larger rung wins, so 13 becomes 14.
double grow_font_size(double c) {
  if (c >= kLadderTop) {
    return std::min(kMaxFontSize, (std::floor((c - kLadderTop) / kStepAboveTop) + 1) * kStepAboveTop + kLadderTop);
  }
  for (double step : kLadder) {
    if (step > c) return step;
  }
  return kLadderTop;
}

// An off-grid size drops to the nearest grid value below it: 110 gives ceil(1.4) - 1 = 1 step, so
// 106, and 106 itself gives 96.
double shrink_font_size(double c) {
  if (c > kLadderTop) return (std::ceil((c - kLadderTop) / kStepAboveTop) - 1) * kStepAboveTop + kLadderTop;
  if (c > kLadder[0]) {
    double below = kLadder[0];
    for (double step : kLadder) {
      if (step < c) below = step;
    }
    return below;
  }
  // At or under the lowest rung the size falls to the next whole point below, no further than
  // kMinFontSize: 8 gives 7, and 7.5 gives 7 too.
  return std::max(kMinFontSize, std::ceil(c) - 1);
}

namespace {

// An entry has three states: absent leaves the field alone, present but empty clears it, and
// present with a value sets it.
template <class T>
void put(std::optional<T>& field, const FormatEntry<T>& entry) {
  if (entry) field = *entry;
}
template <class T>
void put(model::Box<T>& field, const FormatEntry<T>& entry) {
  if (entry) field = *entry;
}

}  // namespace

model::TextRun format_one_run(const model::TextRun& run, const RunFormat& format, double inherited_size) {
  model::TextRun out = run;
  put(out.bold, format.bold);
  put(out.italic, format.italic);
  put(out.underline, format.underline);
  put(out.strike, format.strike);
  if (format.size) {
    if (!*format.size) {
      out.size.reset();
    } else {
      const SizeChange& change = **format.size;
      // A run without a size of its own grows or shrinks from the inherited one, and the result is
      // then stored on the run.
      const double current = out.size.value_or(inherited_size);
      switch (change.kind) {
        case SizeChange::Kind::Points: out.size = change.points; break;
        case SizeChange::Kind::Grow: out.size = grow_font_size(current); break;
        case SizeChange::Kind::Shrink: out.size = shrink_font_size(current); break;
      }
    }
  }
  if (format.font) {
    out.font = *format.font;
    // The theme reference goes whether the font is set or cleared, so an old one can't remain
    // beside the new state. Colour and highlight do the same below.
    out.fontTheme.reset();
  }
  if (format.color) {
    out.color = *format.color;
    out.colorTheme.reset();
  }
  put(out.baseline, format.baseline);
  put(out.highlight, format.highlight);
  if (format.highlight) out.provenance->highlightTheme.reset();
  put(out.spacing, format.spacing);
  put(out.link, format.link);
  put(out.fillNone, format.fillNone);
  put(out.colorAlpha, format.colorAlpha);
  if (format.lang) {
    // The default language is not stored.
    if (*format.lang && **format.lang != "en-US") out.lang = *format.lang;
    else out.lang.reset();
  }
  if (format.underlineStyle) {
    out.underlineStyle = *format.underlineStyle;
    // This runs after the plain underline entry, so a named style turns underline on even if the
    // same format switches it off. Clearing the style leaves the flag as it is. Strike works
    // alike.
    if (*format.underlineStyle) out.underline = true;
  }
  if (format.strikeStyle) {
    out.strikeStyle = *format.strikeStyle;
    if (*format.strikeStyle) out.strike = true;
  }
  put(out.cap, format.cap);
  normalize_run_styles(out);
  return out;
}

std::vector<model::TextRun> format_run_range(std::string_view text, const std::vector<model::TextRun>& runs,
                                             size_t start, size_t end, const RunFormat& format,
                                             double inherited_size) {
  std::vector<model::TextRun> working = runs_of_text(text, runs);
  if (text.empty()) {
    // An empty text has no units to cover, so the range is ignored and its first run takes the
    // format.
    return normalize_runs(text, {format_one_run(working.front(), format, inherited_size)});
  }
  std::vector<model::TextRun> pieces;
  pieces.reserve(working.size() + 2);
  size_t c = 0;
  for (const model::TextRun& run : working) {
    const size_t n = utf16::length(run.text);
    // Clamping both ends into the run's own span makes them equal for a run outside the range. For
    // a run over units 5 to 10 and a range of 7 to 20, a is 7 and b is 10: two units stay as head,
    // three are formatted, and the tail is empty.
    const size_t a = std::clamp(start, c, c + n);
    const size_t b = std::clamp(end, c, c + n);
    if (a == b) {
      pieces.push_back(run);  // untouched: kept whole
    } else {
      const std::u16string units = utf16::from_utf8(run.text);
      model::TextRun head = run;
      head.text = units_text(units, 0, a - c);
      model::TextRun middle = format_one_run(run, format, inherited_size);
      middle.text = units_text(units, a - c, b - c);
      model::TextRun tail = run;
      tail.text = units_text(units, b - c, n);
      pieces.push_back(std::move(head));
      pieces.push_back(std::move(middle));
      pieces.push_back(std::move(tail));
    }
    c += n;
  }
  return normalize_runs(text, std::move(pieces));
}

// ---- letter case ----------------------------------------------------------------

namespace {

constexpr char32_t kCapitalSigma = 0x03A3;
constexpr char32_t kFinalSigma = 0x03C2;

struct Char {
  char32_t c = 0;
  // Ranges are compared against this, not the index in the vector, since a character past U+FFFF
  // takes two units.
  size_t unit = 0;  // UTF-16 position
};

std::u16string units_of(char32_t c) {
  std::string utf8;
  utf8::append(utf8, c);
  return utf16::from_utf8(utf8);
}

// The full case mapping of one character, without context.
std::u16string mapped_case(char32_t c, bool upper) {
  const std::u16string src = units_of(c);
  char16_t buffer[8];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = upper ? u_strToUpper(buffer, 8, src.data(), static_cast<int32_t>(src.size()), "", &status)
                          : u_strToLower(buffer, 8, src.data(), static_cast<int32_t>(src.size()), "", &status);
  // A mapping that fails or does not fit the buffer leaves the character unchanged.
  if (U_FAILURE(status) || n > 8) return src;
  return std::u16string(buffer, static_cast<size_t>(n));
}

std::u16string upper_of(char32_t c) { return mapped_case(c, true); }
std::u16string lower_of(char32_t c) { return mapped_case(c, false); }

// Digits and other characters without a case mapping give the same result both ways. This asks
// about mappings, unlike is_cased, which reads the Unicode property.
bool has_case(char32_t c) { return lower_of(c) != upper_of(c); }

bool is_cased(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASED) != 0; }
bool is_case_ignorable(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASE_IGNORABLE) != 0;
}

// The capital sigma at i ends a word: a cased letter before it and none after,
// looking past case-ignorable characters.
bool final_sigma_at(const std::vector<Char>& chars, size_t i) {
  bool before = false;
  for (size_t j = i; j-- > 0;) {
    if (is_case_ignorable(chars[j].c)) continue;
    before = is_cased(chars[j].c);
    break;
  }
  // A sigma with no cased letter before it, such as one standing alone, is not final and takes the
  // ordinary small form.
  if (!before) return false;
  for (size_t j = i + 1; j < chars.size(); ++j) {
    if (is_case_ignorable(chars[j].c)) continue;
    return !is_cased(chars[j].c);
  }
  return true;
}

}  // namespace

std::string change_text_case(std::string_view text, size_t start, size_t end, TextCase text_case) {
  std::vector<Char> chars;
  chars.reserve(text.size());
  size_t pos = 0;
  size_t unit = 0;
  while (pos < text.size()) {
    const char32_t c = utf8::decode_at(text, pos);
    chars.push_back(Char{c, unit});
    unit += c >= 0x10000 ? 2 : 1;
  }
  std::u16string out;
  out.reserve(unit);
  // Both flags follow the whole text, including characters outside the range, so a range that
  // begins mid-sentence is not taken for a sentence start.
  bool sentence_start = true;
  bool word_start = true;
  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i].c;
    const std::u16string own = units_of(c);
    const bool cased = has_case(c);
    std::u16string mapped = own;
    if (cased && chars[i].unit >= start && chars[i].unit < end) {
      // Single characters are mapped without context, so the word-final form of sigma has to be
      // chosen here, from the original characters around it.
      auto lower = [&chars, i, c]() {
        if (c == kCapitalSigma && final_sigma_at(chars, i)) return units_of(kFinalSigma);
        return lower_of(c);
      };
      switch (text_case) {
        case TextCase::Sentence: mapped = sentence_start ? upper_of(c) : lower(); break;
        case TextCase::Lower: mapped = lower(); break;
        case TextCase::Upper: mapped = upper_of(c); break;
        case TextCase::Title: mapped = word_start ? upper_of(c) : lower(); break;
        case TextCase::Toggle: {
          std::u16string upper = upper_of(c);
          // A letter that uppercasing would change counts as lowercase, so "aB" becomes "Ab".
          mapped = upper != own ? std::move(upper) : lower();
          break;
        }
      }
      // Keeps run boundaries valid: "ß" would uppercase to the two units "SS", so it stays "ß".
      if (mapped.size() != own.size()) mapped = own;
    }
    out += mapped;
    if (c == U'.' || c == U'!' || c == U'?' || c == U'\n') sentence_start = true;
    else if (cased) sentence_start = false;
    // Only white space or U+FEFF opens a word, so Title turns "well-known" into "Well-known".
    word_start = text::is_white_space(c) || c == 0xFEFF;
  }
  return utf16::to_utf8(out);
}

FormattedText apply_text_format(std::string_view text, const std::vector<model::TextRun>& runs, size_t start,
                                size_t end, const RunFormat& format, double inherited_size) {
  if (!format.textCase) {
    return FormattedText{std::string(text), format_run_range(text, runs, start, end, format, inherited_size)};
  }
  FormattedText out;
  out.text = change_text_case(text, start, end, *format.textCase);
  const std::u16string units = utf16::from_utf8(out.text);
  std::vector<model::TextRun> laid;
  laid.reserve(runs.size());
  size_t at = 0;
  for (const model::TextRun& run : runs) {
    const size_t n = utf16::length(run.text);
    model::TextRun copy = run;
    // Each run takes as many units of the new text as it held before. The bounds keep runs that
    // add up to more than the text from reading past its end.
    copy.text = units_text(units, std::min(at, units.size()), std::min(at + n, units.size()));
    laid.push_back(std::move(copy));
    at += n;
  }
  if (format.only_case()) {
    out.runs = normalize_runs(out.text, std::move(laid));
  } else {
    RunFormat rest = format;
    rest.textCase.reset();
    out.runs = format_run_range(out.text, laid, start, end, rest, inherited_size);
  }
  return out;
}

}  // namespace slides::document
