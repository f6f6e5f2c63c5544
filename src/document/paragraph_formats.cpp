/*
 * Keeps a list of paragraph formats in step with the text it belongs to, and turns JSON request
 * values into changes to that list. The functions that edit a list first fit it to one entry per
 * paragraph, change entries by paragraph index, then collapse it to an empty list when nothing but
 * defaults is left, so an empty list and an all-default one mean the same. After a text edit, each
 * new paragraph is mapped to an old paragraph index and takes that one's format. Texts are UTF-8,
 * but positions and ranges count UTF-16 units. Request values pass through the parsers into a
 * ParagraphPatch, which apply_paragraph_patch then writes into the selected paragraphs; a bad
 * value comes back as a message.
 */
#include "document/paragraph_formats.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/format.h"
#include "base/text.h"
#include "base/utf16.h"
#include "document/paragraph_params.h"
#include "document/param_checks.h"
#include "document/text_params.h"
#include "model/json_read.h"

namespace slides::document {

// One more than the number of line feeds, so an empty text has one paragraph and "a\nb\n" has
// three, the last of them empty. paragraph_spans must yield the same number of entries, since its
// indices are used on lists sized by this count.
size_t paragraph_count(std::string_view text) {
  size_t count = 1;
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) ++count;
  return count;
}

bool is_default_paragraph(const model::ParagraphFormat& format) { return format == model::ParagraphFormat{}; }

bool has_deeper_levels(const std::vector<model::ParagraphFormat>& formats) {
  return std::any_of(formats.begin(), formats.end(),
                     [](const model::ParagraphFormat& format) { return format.level > 0; });
}

// Surplus formats at the end are cut and missing ones are filled with defaults. Three formats
// fitted to a count of 2 keep the first two; an empty list fitted to 2 gives two defaults.
std::vector<model::ParagraphFormat> fit_paragraph_formats(const std::vector<model::ParagraphFormat>& formats,
                                                          size_t count) {
  std::vector<model::ParagraphFormat> out(formats.begin(),
                                          formats.begin() + static_cast<std::ptrdiff_t>(std::min(count, formats.size())));
  out.resize(count);
  return out;
}

std::vector<model::ParagraphFormat> paragraph_formats_for_text(std::string_view text,
                                                               const std::vector<model::ParagraphFormat>& formats) {
  return fit_paragraph_formats(formats, paragraph_count(text));
}

namespace {

// Returns the list to its stored form. A single non-default entry keeps the whole list, defaults
// included, because entries are matched to paragraphs by position.
std::vector<model::ParagraphFormat> drop_if_default(std::vector<model::ParagraphFormat> fitted) {
  if (std::all_of(fitted.begin(), fitted.end(), is_default_paragraph)) return {};
  return fitted;
}

// Start and end (the line feed's position) of each paragraph, in UTF-16 units.
std::vector<std::pair<size_t, size_t>> paragraph_spans(std::string_view text) {
  // Counts UTF-16 units straight from the UTF-8 bytes: continuation bytes add nothing, a lead byte
  // from 0xF0 up stands for a surrogate pair and adds 2, and other lead bytes add 1. For "a", one
  // emoji, a line feed and "b" the spans are (0, 3) and (4, 5).
  std::vector<std::pair<size_t, size_t>> spans;
  size_t start = 0;
  size_t unit = 0;
  for (unsigned char b : text) {
    if ((b & 0xC0) == 0x80) continue;
    if (b == '\n') {
      spans.emplace_back(start, unit);
      start = unit + 1;
    }
    unit += b >= 0xF0 ? 2 : 1;
  }
  // The last paragraph has no line feed to close it, so it is added here; this also gives the
  // empty text its one span (0, 0).
  spans.emplace_back(start, unit);
  return spans;
}

}  // namespace

std::vector<model::ParagraphFormat> normalize_paragraph_formats(std::string_view text,
                                                                const std::vector<model::ParagraphFormat>& formats) {
  return drop_if_default(paragraph_formats_for_text(text, formats));
}

// Works in two passes: unaligned paragraphs first take the element's alignment, then those equal
// to the first paragraph's lose theirs again. With a left-aligned element and paragraphs [center,
// none], the filled list is [center, left], so center is hoisted and [none, left] remains. Without
// the first pass the second paragraph would turn from left to center with the element.
HoistedAlign hoist_paragraph_align(std::string_view text, const std::vector<model::ParagraphFormat>& formats,
                                   std::optional<model::ParagraphAlign> element_align) {
  std::vector<model::ParagraphFormat> fitted = paragraph_formats_for_text(text, formats);
  for (model::ParagraphFormat& format : fitted) {
    if (!format.align) format.align = element_align;
  }
  HoistedAlign out;
  // front() is valid because the fitted list has at least one entry, even for an empty text.
  out.align = fitted.front().align;
  for (model::ParagraphFormat& format : fitted) {
    if (format.align == out.align) format.align.reset();
  }
  out.formats = drop_if_default(std::move(fitted));
  return out;
}

void hoist_element_paragraph_align(model::TextElement& element) {
  HoistedAlign hoisted = hoist_paragraph_align(element.text, element.paragraphs, element.align);
  element.paragraphs = std::move(hoisted.formats);
  // When neither the element nor its first paragraph gives an alignment, the element's own is left
  // as it is.
  if (hoisted.align) element.align = *hoisted.align;
}

namespace {

// Finds for each new paragraph a unit q of the old text, then turns q into a paragraph index by
// counting the line feeds before it. Needs prefix and suffix not to overlap in either text.
// Example: "ab\ncd" edited to "ab\nX\ncd" has prefix 3 and suffix 2, and the new paragraphs
// starting at 0, 3 and 5 get q = 0, 2 and 3, so the result is {0, 0, 1}. The early return for an
// empty new text is needed because the general rule would give q = lo, the last paragraph.
std::vector<size_t> carried_lines(std::u16string_view o, std::string_view new_text, size_t ln, size_t prefix,
                                  size_t suffix) {
  const size_t lo = o.size();

  // Line feeds among the first q units of the old text, by prefix sums.
  std::vector<size_t> breaks_before(lo + 1, 0);
  for (size_t i = 0; i < lo; ++i) breaks_before[i + 1] = breaks_before[i] + (o[i] == u'\n' ? 1 : 0);

  // A text emptied whole keeps its first paragraph, as it keeps its first
  // run's format (what is typed into it next takes both).
  if (ln == 0) return {0};
  std::vector<size_t> out;
  for (const auto& [start, end] : paragraph_spans(new_text)) {
    size_t q = 0;
    if (start < prefix) {
      // In the unchanged beginning both texts have the same offsets, so the start is used as it
      // is.
      q = std::min(start, lo);
    } else if (start < ln - suffix) {
      // The last unit of the unchanged beginning; where that ends a paragraph
      // the change begins with the next one, and the paragraph that runs on
      // into the unchanged end (text typed at the start of a paragraph, or a
      // paragraph's text replaced) is that one, while one ended by a typed
      // line feed follows the paragraph before.
      q = prefix == 0 ? 0 : std::min(prefix - 1, lo);
      // Replacing "cd" in "ab\ncd" by "xy" shows this case: prefix is 3, the unit before it is a
      // line feed and the new paragraph reaches the end of the change, so q moves from 2 to 3 and
      // the paragraph keeps format 1 instead of taking format 0.
      if (prefix > 0 && o[prefix - 1] == u'\n' && end >= ln - suffix) q = prefix;
    } else {
      // In the unchanged end, offsets are matched by their distance from the end of the text. The
      // addition comes first so that the unsigned sum does not wrap when the text grew: start is
      // at least ln - suffix and suffix is at most lo, so start + lo is at least ln.
      q = std::min(start + lo - ln, lo);
    }
    out.push_back(breaks_before[q]);
  }
  return out;
}

}  // namespace

// Finds the change by comparing the texts from both ends. In repeated text the place is ambiguous
// and the beginning wins: "x\nx" grown to "x\nx\nx" counts as an addition at the end and gives {0,
// 1, 1}, wherever the paragraph was really typed.
std::vector<size_t> carried_paragraphs(std::string_view old_text, std::string_view new_text) {
  const std::u16string o = utf16::from_utf8(old_text);
  const std::u16string n = utf16::from_utf8(new_text);
  const size_t lo = o.size();
  const size_t ln = n.size();
  size_t prefix = 0;
  while (prefix < lo && prefix < ln && o[prefix] == n[prefix]) ++prefix;
  // The suffix may only use units the prefix has not taken, in both texts; otherwise the same unit
  // would count as both beginning and end, and the length of the change would go below zero.
  size_t suffix = 0;
  while (suffix < lo - prefix && suffix < ln - prefix && o[lo - 1 - suffix] == n[ln - 1 - suffix]) ++suffix;
  return carried_lines(o, new_text, ln, prefix, suffix);
}

// Trusts the caller that the two ends are equal and checks only that they fit. For "x\nx" grown to
// "x\nx\nx" by typing at the start, head 0 and tail 3 give {0, 0, 1}, which the comparison of the
// texts cannot tell.
std::vector<size_t> carried_paragraphs(std::string_view old_text, std::string_view new_text, size_t head,
                                       size_t tail) {
  const std::u16string o = utf16::from_utf8(old_text);
  const size_t ln = utf16::length(new_text);
  // head is tested first so that the subtraction cannot wrap. Ends that do not fit into the
  // shorter text fall back to comparing the texts.
  if (head > std::min(o.size(), ln) || tail > std::min(o.size(), ln) - head) {
    return carried_paragraphs(old_text, new_text);
  }
  return carried_lines(o, new_text, ln, head, tail);
}

namespace {

std::vector<model::ParagraphFormat> carried_formats(std::string_view old_text,
                                                    const std::vector<model::ParagraphFormat>& formats,
                                                    std::string_view new_text, const std::vector<size_t>& carried) {
  // Fitting to the old text first makes the carried indices valid positions in the list, even when
  // the stored list was shorter than the text.
  const std::vector<model::ParagraphFormat> fitted = paragraph_formats_for_text(old_text, formats);
  std::vector<model::ParagraphFormat> out;
  for (size_t index : carried) out.push_back(index < fitted.size() ? fitted[index] : model::ParagraphFormat{});
  return normalize_paragraph_formats(new_text, out);
}

}  // namespace

std::vector<model::ParagraphFormat> remap_paragraph_formats(std::string_view old_text,
                                                            const std::vector<model::ParagraphFormat>& formats,
                                                            std::string_view new_text) {
  // No formats means all defaults, and any carrying over of defaults gives defaults again, so the
  // UTF-16 conversion and comparison are skipped.
  if (formats.empty()) return {};
  return carried_formats(old_text, formats, new_text, carried_paragraphs(old_text, new_text));
}

std::vector<model::ParagraphFormat> remap_paragraph_formats(std::string_view old_text,
                                                            const std::vector<model::ParagraphFormat>& formats,
                                                            std::string_view new_text, size_t head, size_t tail) {
  if (formats.empty()) return {};
  return carried_formats(old_text, formats, new_text, carried_paragraphs(old_text, new_text, head, tail));
}

// The result is ascending and free of duplicates, because pieces are flagged first and collected
// afterwards. Callers may use the indices on a list fitted to the same text.
std::vector<size_t> paragraphs_in_range(std::string_view text, size_t start, size_t end,
                                        std::span<const uint32_t> line_breaks) {
  const auto spans = paragraph_spans(text);
  const auto goes_on = [&](size_t piece) {
    // The binary search relies on line_breaks being in ascending order. Piece 0 can't go on an
    // earlier piece, so the backward walk stops there without asking.
    return std::binary_search(line_breaks.begin(), line_breaks.end(), static_cast<uint32_t>(piece));
  };
  std::vector<bool> picked(spans.size(), false);
  for (size_t p = 0; p < spans.size(); ++p) {
    const auto [a, e] = spans[p];
    // A range that ends exactly where a paragraph starts leaves that paragraph out, while a caret
    // there selects it. In "ab\ncd", with spans (0, 2) and (3, 5), the range [0, 3) picks only
    // piece 0 and the caret at 3 picks only piece 1. A range that covers just the line feed, [2,
    // 3), counts for the paragraph it ends.
    const bool touched = start < end ? (a < end && e >= start) : (a <= end && e >= start);
    if (!touched) continue;
    // The whole paragraph the piece is in: back to the piece that starts it,
    // on over those its line breaks start.
    size_t first = p;
    while (first > 0 && goes_on(first)) --first;
    // With line_breaks {1, 2} and four pieces, touching piece 1 walks back to 0 and on to 2, so 0,
    // 1 and 2 are picked and 3 is not.
    size_t last = p;
    while (last + 1 < spans.size() && goes_on(last + 1)) ++last;
    for (size_t q = first; q <= last; ++q) picked[q] = true;
  }
  std::vector<size_t> out;
  for (size_t p = 0; p < picked.size(); ++p) {
    if (picked[p]) out.push_back(p);
  }
  return out;
}

std::vector<model::ParagraphFormat> clear_paragraph_aligns(std::string_view text,
                                                           const std::vector<model::ParagraphFormat>& formats) {
  std::vector<model::ParagraphFormat> fitted = paragraph_formats_for_text(text, formats);
  for (model::ParagraphFormat& format : fitted) format.align.reset();
  return drop_if_default(std::move(fitted));
}

// An align of none removes the paragraphs' own alignment. Clearing the last non-default field in
// the list makes the result empty.
std::vector<model::ParagraphFormat> set_paragraph_align_in_range(std::string_view text,
                                                                 const std::vector<model::ParagraphFormat>& formats,
                                                                 size_t start, size_t end,
                                                                 std::optional<model::ParagraphAlign> align,
                                                                 std::span<const uint32_t> line_breaks) {
  std::vector<model::ParagraphFormat> fitted = paragraph_formats_for_text(text, formats);
  for (size_t p : paragraphs_in_range(text, start, end, line_breaks)) fitted[p].align = align;
  return drop_if_default(std::move(fitted));
}

// Without a range the patch goes to each paragraph of the text. With one, whole paragraphs change
// even if the range covers only part of them.
std::vector<model::ParagraphFormat> apply_paragraph_patch(std::string_view text,
                                                          const std::vector<model::ParagraphFormat>& formats,
                                                          std::optional<std::pair<size_t, size_t>> range,
                                                          const ParagraphPatch& patch,
                                                          std::span<const uint32_t> line_breaks) {
  std::vector<model::ParagraphFormat> fitted = paragraph_formats_for_text(text, formats);
  if (range) {
    for (size_t p : paragraphs_in_range(text, range->first, range->second, line_breaks)) {
      fitted[p] = patch_paragraph_format(fitted[p], patch);
    }
  } else {
    for (model::ParagraphFormat& format : fitted) format = patch_paragraph_format(format, patch);
  }
  return drop_if_default(std::move(fitted));
}

// Levels stay within 0 to 8: promoting at 0 and demoting at 8 change nothing, which also keeps the
// uint8_t from wrapping below zero.
model::ParagraphFormat patch_paragraph_format(const model::ParagraphFormat& format, const ParagraphPatch& patch) {
  model::ParagraphFormat out = format;
  switch (patch.levelChange) {
    case ParagraphPatch::Level::Unchanged: break;
    case ParagraphPatch::Level::Set: out.level = patch.level; break;
    case ParagraphPatch::Level::Promote: out.level = out.level == 0 ? 0 : static_cast<uint8_t>(out.level - 1); break;
    case ParagraphPatch::Level::Demote: out.level = out.level >= 8 ? 8 : static_cast<uint8_t>(out.level + 1); break;
  }
  // The outer optional says whether the field is touched and the inner one is what gets stored, so
  // a held none overwrites the field with none and thereby clears it.
  if (patch.bullet) out.bullet = *patch.bullet;
  if (patch.lineSpacing) out.lineSpacing = *patch.lineSpacing;
  if (patch.spaceBefore) out.spaceBefore = *patch.spaceBefore;
  if (patch.spaceAfter) out.spaceAfter = *patch.spaceAfter;
  return out;
}

// ---- parameters ---------------------------------------------------------------

std::vector<std::string> object_keys(const json::Object& object) {
  std::vector<std::string> keys;
  keys.reserve(object.size());
  for (const auto& member : object) keys.push_back(member.first);
  return keys;
}

// The tolerance is needed because decimal fractions are inexact in binary: 1.15 x 100 comes out
// slightly below 115 and must still pass as hundredths, while 1.155 x 100 is half a step off and
// fails. Infinite and NaN values fail, as does a product that overflows.
bool in_steps_of(double v, double scale) {
  if (!std::isfinite(v)) return false;
  const double scaled = v * scale;
  return std::isfinite(scaled) && std::fabs(scaled - std::round(scaled)) < 0.000001;
}

namespace {

constexpr std::string_view kBulletReason =
    "bullet must be {kind: none}, {kind: char, char, font?} or {kind: number, scheme, startAt?}, or null";
constexpr std::string_view kSchemes[] = {"arabicPeriod",  "arabicParenR",  "arabicParenBoth",
                                         "alphaLcPeriod", "alphaUcPeriod", "alphaLcParenR",
                                         "alphaUcParenR", "romanLcPeriod", "romanUcPeriod"};
constexpr uint32_t kMaxStartAt = 32767;

// Accepts a null pointer, so the result of find can be passed directly. Trimming is only for the
// test; the callers store the text with its spaces.
bool is_non_empty_text(const json::Value* value) {
  return value != nullptr && value->is_string() && !text::trim(value->as_string()).empty();
}

// Success has two forms: JSON null gives an empty optional, which the patch later uses to clear
// the bullet, while {kind: none} gives a held BulletNone, an explicit wish for no bullet.
Result<std::optional<model::ParagraphBullet>, std::string> read_bullet(const json::Value& value) {
  if (value.is_null()) return std::optional<model::ParagraphBullet>{};
  const json::Object* object = value.if_object();
  if (object == nullptr) return err(std::string(kBulletReason));
  std::vector<std::string> keys = object_keys(*object);
  // Sorting lets the key set be compared with a fixed alphabetical list, whatever order the
  // request wrote the keys in. An extra or missing key makes the comparison fail.
  std::sort(keys.begin(), keys.end());
  const json::Value* kind = object->find("kind");
  if (kind == nullptr || !kind->is_string()) return err(std::string(kBulletReason));
  const std::string& name = kind->as_string();
  if (name == "none") {
    if (keys != std::vector<std::string>{"kind"}) return err(std::string(kBulletReason));
    return std::optional<model::ParagraphBullet>(model::BulletNone{});
  }
  if (name == "char") {
    const bool with_font = keys == std::vector<std::string>{"char", "font", "kind"};
    if (!with_font && keys != std::vector<std::string>{"char", "kind"}) return err(std::string(kBulletReason));
    const json::Value* font = object->find("font");
    // A font key that is present must hold real text; null or blanks are refused rather than read
    // as no font.
    if (with_font && !is_non_empty_text(font)) return err(std::string(kBulletReason));
    const json::Value* ch = object->find("char");
    if (!is_non_empty_text(ch) || ch->as_string().find('\n') != std::string::npos) {
      return err(std::string(kBulletReason));
    }
    model::BulletChar bullet;
    bullet.char_ = ch->as_string();
    if (with_font) bullet.font = font->as_string();
    return std::optional<model::ParagraphBullet>(std::move(bullet));
  }
  if (name == "number") {
    const json::Value* scheme = object->find("scheme");
    const bool known = scheme != nullptr && scheme->is_string() &&
                       std::find(std::begin(kSchemes), std::end(kSchemes), scheme->as_string()) != std::end(kSchemes);
    // The scheme is checked before the other keys, so a missing or unknown scheme gets the message
    // that lists the valid names even if there are stray keys too.
    if (!known) return err(fill("bullet.scheme must be one of {}", join_names(kSchemes)));
    for (const std::string& key : keys) {
      if (key != "kind" && key != "scheme" && key != "startAt") return err(std::string(kBulletReason));
    }
    model::BulletNumber bullet;
    bullet.scheme = scheme->as_string();
    if (const json::Value* start = object->find("startAt")) {
      // The upper bound also makes the narrowing to uint32_t lossless. An explicit null is refused
      // here, while leaving the key out keeps the default of BulletNumber.
      if (!start->is_uint() || start->as_uint() < 1 || start->as_uint() > kMaxStartAt) {
        return err(fill("bullet.startAt must be a whole number from 1 to {}", kMaxStartAt));
      }
      bullet.startAt = static_cast<uint32_t>(start->as_uint());
    }
    return std::optional<model::ParagraphBullet>(std::move(bullet));
  }
  return err(std::string(kBulletReason));
}

// A bare number is a multiple of single spacing and {points: n} is a fixed size, each with its own
// upper bound. The key decides the lower bound: 0 is refused for lineSpacing but valid for
// spaceBefore and spaceAfter. So lineSpacing 1.15 passes, 1.155 fails the hundredths test and
// {points: 1585} is too large.
Result<std::optional<model::TextSpacing>, std::string> read_spacing(const json::Value& value, std::string_view key) {
  const bool line = key == "lineSpacing";
  const std::string_view bound = line ? "above 0" : "from 0";
  const std::string reason =
      fill("{} must be a multiple of single spacing {} up to {} or {points} {} up to {}, in hundredths, or null", key,
           bound, 132, bound, 1584);
  auto within = [line](double v, double top) { return (line ? v > 0.0 : v >= 0.0) && v <= top; };
  if (value.is_null()) return std::optional<model::TextSpacing>{};
  if (value.is_number()) {
    const double v = *value.to_f64();
    if (!in_steps_of(v, 100.0) || !within(v, 132.0)) return err(reason);
    return std::optional<model::TextSpacing>(model::TextSpacing(v));
  }
  const json::Object* object = value.if_object();
  // Exactly one member is allowed, so points beside another key falls through to the error.
  if (object != nullptr && object->size() == 1) {
    const json::Value* points = object->find("points");
    if (points != nullptr && points->is_number()) {
      const double v = *points->to_f64();
      if (!in_steps_of(v, 100.0) || !within(v, 1584.0)) return err(reason);
      return std::optional<model::TextSpacing>(model::TextSpacing(model::SpacingPoints{v}));
    }
  }
  return err(reason);
}

}  // namespace

Result<ParagraphPatch, std::string> parse_paragraph_patch_param(const ParagraphPatchParams& params) {
  ParagraphPatch patch;
  // The numeric bound of 8 matches the limit patch_paragraph_format applies when demoting. The two
  // words are kept as relative changes, since the present level differs per paragraph and is known
  // only when the patch is applied.
  if (const json::Value* level = given(params.level)) {
    if (level->is_uint() && level->as_uint() <= 8) {
      patch.levelChange = ParagraphPatch::Level::Set;
      patch.level = static_cast<uint8_t>(level->as_uint());
    } else if (level->is_string() && level->as_string() == "promote") {
      patch.levelChange = ParagraphPatch::Level::Promote;
    } else if (level->is_string() && level->as_string() == "demote") {
      patch.levelChange = ParagraphPatch::Level::Demote;
    } else {
      return err(fill("level must be a whole number from 0 to {}, promote or demote", 8));
    }
  }
  if (const json::Value* bullet = given(params.bullet)) {
    auto read = read_bullet(*bullet);
    if (!read.ok()) return err(std::move(read).error());
    // The assignment fills the outer optional even when the value read is none, which is how a
    // null in the request becomes "clear" and a missing one stays "leave".
    patch.bullet = std::move(read).value();
  }
  // Ties a request key to the member it is read from and the patch member it is written to, so the
  // three spacings share one loop. The key also picks the lower bound in read_spacing and appears
  // in its message, so it must match the request's spelling.
  struct Spacing {
    std::string_view key;
    Param ParagraphPatchParams::*given;
    std::optional<std::optional<model::TextSpacing>> ParagraphPatch::*field;
  };
  static constexpr Spacing kSpacings[] = {
      {"lineSpacing", &ParagraphPatchParams::lineSpacing, &ParagraphPatch::lineSpacing},
      {"spaceBefore", &ParagraphPatchParams::spaceBefore, &ParagraphPatch::spaceBefore},
      {"spaceAfter", &ParagraphPatchParams::spaceAfter, &ParagraphPatch::spaceAfter}};
  for (const Spacing& spacing : kSpacings) {
    const json::Value* value = given(params.*spacing.given);
    if (value == nullptr) continue;
    auto read = read_spacing(*value, spacing.key);
    if (!read.ok()) return err(std::move(read).error());
    patch.*spacing.field = std::move(read).value();
  }
  return patch;
}

namespace {

constexpr std::string_view kFormatsReason =
    "paragraphs must be paragraph formats: level 0\u20268, bullet none, char or number, lineSpacing, spaceBefore, "
    "spaceAfter, align, rtl, marginLeft, indent";

// A key outside this list fails the whole entry, so a new field of a paragraph format must be
// added here before a request may carry it.
constexpr std::string_view kParagraphFormatKeys[] = {"level",      "bullet", "lineSpacing", "spaceBefore",
                                            "spaceAfter", "align",  "rtl",         "marginLeft",
                                            "indent",     "bulletColor", "bulletSize", "tabs"};
bool format_entry_passes(const json::Value& entry) {
  const json::Object* object = entry.if_object();
  if (object == nullptr) return false;
  for (const auto& [key, value] : *object) {
    if (std::find(std::begin(kParagraphFormatKeys), std::end(kParagraphFormatKeys), key) == std::end(kParagraphFormatKeys)) return false;
    // In a patch null means clear, but a format given in full has nothing to clear; a field is
    // left out instead.
    if (value.is_null()) return false;
  }
  if (const json::Value* color = object->find("bulletColor")) {
    if (!color->is_string()) return false;
    const std::string& c = color->as_string();
    if (!is_hex_color(c) && !is_theme_slot(c)) {
      return false;
    }
  }
  if (const json::Value* size = object->find("bulletSize")) {
    if (size->is_number()) {
      const double v = *size->to_f64();
      // The finite test is needed beside the range, since a NaN would pass both comparisons.
      if (!std::isfinite(v) || v < 0.25 || v > 4.0) return false;
    } else {
      const json::Object* points = size->if_object();
      if (points == nullptr || points->size() != 1) return false;
      const json::Value* p = points->find("points");
      if (p == nullptr || !p->is_number()) return false;
      const double v = *p->to_f64();
      // Sizes in points must be whole hundredths, unlike the relative size above, which may be any
      // number from 0.25 to 4.
      if (!in_steps_of(v, 100.0) || v < 1.0 || v > 4000.0) return false;
    }
  }
  if (const json::Value* tabs = object->find("tabs")) {
    if (!tabs->is_array()) return false;
    for (const json::Value& tab : tabs->as_array()) {
      const json::Object* t = tab.if_object();
      if (t == nullptr) return false;
      for (const auto& member : *t) {
        if (member.first != "position" && member.first != "align") return false;
      }
      const json::Value* position = t->find("position");
      // The position is held to a JSON integer here; the remaining checks of a tab stop are left
      // to its own reader. An empty tabs list passes.
      if (position == nullptr || !position->is_integer()) return false;
      if (!model::from_json<model::TabStop>(tab).ok()) return false;
    }
  }
  // The patch parser used below would accept promote and demote, but these need an existing level
  // to start from, so a full format takes numbers only.
  if (const json::Value* level = object->find("level"); level != nullptr && level->is_string()) return false;
  if (const json::Value* align = object->find("align")) {
    if (!model::from_json<model::ParagraphAlign>(*align).ok()) return false;
  }
  // The rest is checked by the patch parser on a copy, so that entries and patches obey the same
  // limits. align and tabs are taken out because they were checked above and are no part of a
  // patch. The entry itself is not altered.
  json::Object copy = *object;
  copy.erase("align");
  copy.erase("tabs");
  // Bullets may hold more here than a patch allows. Any non-empty scheme name is swapped for one
  // the patch parser knows, so it passes though it is not in kSchemes; an empty name is left in
  // place and fails. A startAt beside it is still checked.
  if (json::Value* bullet = copy.find("bullet")) {
    if (json::Object* b = bullet->if_object()) {
      const json::Value* kind = b->find("kind");
      json::Value* scheme = b->find("scheme");
      if (kind != nullptr && kind->is_string() && kind->as_string() == "number" && scheme != nullptr &&
          scheme->is_string() && !scheme->as_string().empty()) {
        *scheme = json::Value("arabicPeriod");
      }
      // A picture bullet, as a snapshot shows the one a paragraph's markup
      // names: no request makes one, but a text's formats carry it.
      if (kind != nullptr && kind->is_string() && kind->as_string() == "picture" && b->size() == 1) {
        *bullet = json::Value(json::Object{{"kind", json::Value("none")}});
      }
    }
  }
  // Only success or failure matters; the patch built on the way is thrown away.
  auto patch = model::from_json<ParagraphPatchParams>(json::Value(std::move(copy)));
  return patch.ok() && parse_paragraph_patch_param(patch.value()).ok();
}

}  // namespace

// Stops at the first entry that fails and gives the same general message for any failure, without
// naming the entry. An empty list passes.
std::optional<std::string> parse_paragraph_formats_param(const json::Value& value) {
  const json::Array* list = value.if_array();
  if (list == nullptr) return std::string(kFormatsReason);
  for (const json::Value& entry : *list) {
    if (!format_entry_passes(entry)) return std::string(kFormatsReason);
  }
  return std::nullopt;
}

}  // namespace slides::document
