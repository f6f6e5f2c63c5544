/*
 * Carries the formatting runs of a text through edits, cutting them at UTF-16 positions although
 * each run stores UTF-8. For an edit, the unchanged head and tail are found or given, the old
 * runs' pieces over them are copied, and one run of new text goes between before the list is
 * normalised. Inserting a field splits a run instead and returns the list as it is. No state is
 * kept between calls.
 */
#include "document/text_runs.h"

#include <algorithm>

#include "base/utf16.h"
#include "pptx/read/run_props.h"

namespace slides::document {

void leave_theme_font_to_style(model::TextRun& run, const std::string& style_font, const model::ThemeFonts& fonts) {
  // The font is dropped only if the style gives the same one, so the run looks the same
  // afterwards.
  if (!run.fontTheme || run.font != style_font) return;
  if (pptx::theme_font(fonts, *run.fontTheme) != style_font) return;
  // Saved before the resets below, which would lose the name.
  run.provenance->sameFontTheme = run.fontTheme;
  run.font.reset();
  run.fontTheme.reset();
}

// An empty text without runs still gives one empty run, so callers have a run to work on.
std::vector<model::TextRun> runs_of_text(std::string_view text, std::vector<model::TextRun> runs) {
  if (!runs.empty()) return runs;
  model::TextRun run;
  run.text = std::string(text);
  return {std::move(run)};
}

bool has_character_outside_fields(std::string_view text, const std::vector<model::TextRun>& runs) {
  for (const model::TextRun& run : runs_of_text(text, runs)) {
    // Comparing bytes is enough: in UTF-8 a line feed byte is never part of a longer character.
    if (!run.field && std::any_of(run.text.begin(), run.text.end(), [](char c) { return c != '\n'; })) return true;
  }
  return false;
}

bool has_field(const std::vector<model::TextRun>& runs) {
  return std::any_of(runs.begin(), runs.end(), [](const model::TextRun& run) { return run.field.has_value(); });
}

std::string units_text(std::u16string_view units, size_t from, size_t to) {
  to = std::min(to, units.size());
  // Also covers a start past the end, for which substr would throw.
  if (from >= to) return {};
  return utf16::to_utf8(units.substr(from, to - from));
}

void append_run_pieces(const std::vector<model::TextRun>& runs, size_t from, size_t to,
                       std::vector<model::TextRun>& out) {
  size_t start = 0;
  for (const model::TextRun& run : runs) {
    const size_t length = utf16::length(run.text);
    const size_t end = start + length;
    // Clamping both bounds to the run gives the overlap, empty when the run lies outside. For a
    // run "cdef" at units 2 to 6 and a range of 3 to 5, units 1 to 3 of the run are kept: "de".
    const size_t a = std::clamp(from, start, end);
    const size_t b = std::clamp(to, start, end);
    if (a < b) {
      model::TextRun piece = run;
      // A run taken whole keeps its text without a conversion.
      if (a != start || b != end) piece.text = units_text(utf16::from_utf8(run.text), a - start, b - start);
      out.push_back(std::move(piece));
    }
    start = end;
    if (start >= to) break;
  }
}

namespace {

// The run of text typed into a text, in pieces: a paragraph break typed is a
// new paragraph of the saved text, whose end takes the run's look but not its
// link (a read links the characters alone).
void append_typed_run(model::TextRun typed, std::vector<model::TextRun>& out) {
  // Without a link every piece would look alike, so the run stays whole.
  if (!typed.link || typed.text.find('\n') == std::string::npos) {
    out.push_back(std::move(typed));
    return;
  }
  const std::string text = std::move(typed.text);
  const model::Box<model::Hyperlink> link = typed.link;
  // A linked "a\nb" becomes a linked "a", an unlinked line feed and a linked "b". Empty stretches
  // between line feeds add no run.
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) {
      typed.link = link;
      typed.text = text.substr(at, end - at);
      out.push_back(typed);
    }
    if (end == text.size()) break;
    typed.link.reset();
    typed.text = "\n";
    out.push_back(typed);
    at = end + 1;
  }
}

}  // namespace

CarriedEnds carried_ends(std::u16string_view o, std::u16string_view n) {
  const size_t lo = o.size();
  const size_t ln = n.size();
  size_t p = 0;
  while (p < lo && p < ln && o[p] == n[p]) ++p;
  auto low_at = [](std::u16string_view t, size_t i) { return i < t.size() && utf16::is_low_surrogate(t[i]); };
  // Two emoji may share only their high surrogate; the head then steps back so that the pair
  // changes as a whole.
  if (p > 0 && utf16::is_high_surrogate(o[p - 1]) && (low_at(o, p) || low_at(n, p))) --p;
  // The tail stops where the head ends, so the two never overlap: "aaa" to "aa" gives a head of 2
  // and a tail of 0.
  size_t s = 0;
  while (s < lo - p && s < ln - p && o[lo - 1 - s] == n[ln - 1 - s]) ++s;
  auto splits = [](std::u16string_view t, size_t at) {
    return at > 0 && at < t.size() && utf16::is_high_surrogate(t[at - 1]) && utf16::is_low_surrogate(t[at]);
  };
  // The mirror case: different high surrogates before the same low one, which must leave the tail.
  if (s > 0 && (splits(o, lo - s) || splits(n, ln - s))) --s;
  return {p, s};
}

namespace {

// The runs carried over from the old text's units `o` to the new text's `n`
// (`new_text`), the ends `ends` left as they were.
std::vector<model::TextRun> remapped_runs(const std::vector<model::TextRun>& runs, std::string_view new_text,
                                          std::u16string_view o, std::u16string_view n, CarriedEnds ends) {
  const size_t lo = o.size();
  const size_t ln = n.size();
  const auto [p, s] = ends;

  // The run holding the unit before the change gives the format of the new middle.
  const size_t q = p > 0 ? p - 1 : 0;
  const model::TextRun* model_run = &runs.back();
  size_t end = 0;
  for (const model::TextRun& run : runs) {
    end += utf16::length(run.text);
    if (end > q) {
      model_run = &run;
      break;
    }
  }
  model::TextRun middle = *model_run;
  // Typed text is ordinary text even when it takes its look from a field.
  middle.field.reset();
  // An emptied text keeps the look of what is typed into it next, but no
  // click action: that belongs to characters.
  if (ln == 0) middle.link.reset();
  // For "abc" to "abXc" the head is 2 and the tail 1, so the middle is unit 2, "X". A pure
  // deletion gives an empty middle.
  middle.text = units_text(n, p, ln - s);

  std::vector<model::TextRun> out;
  out.reserve(runs.size() + 2);
  append_run_pieces(runs, 0, p, out);
  append_typed_run(std::move(middle), out);
  append_run_pieces(runs, lo - s, lo, out);
  return normalize_runs(new_text, std::move(out));
}

}  // namespace

std::vector<model::TextRun> remap_runs(std::string_view old_text, const std::vector<model::TextRun>& runs,
                                       std::string_view new_text) {
  // No runs means plain text, which stays plain; remapped_runs needs at least one run.
  if (runs.empty()) return {};
  const std::u16string o = utf16::from_utf8(old_text);
  const std::u16string n = utf16::from_utf8(new_text);
  return remapped_runs(runs, new_text, o, n, carried_ends(o, n));
}

std::vector<model::TextRun> remap_runs(std::string_view old_text, const std::vector<model::TextRun>& runs,
                                       std::string_view new_text, CarriedEnds ends) {
  if (runs.empty()) return {};
  const std::u16string o = utf16::from_utf8(old_text);
  const std::u16string n = utf16::from_utf8(new_text);
  // Ends that do not fit the texts are the longest ones they share.
  if (ends.head > std::min(o.size(), n.size()) || ends.tail > std::min(o.size(), n.size()) - ends.head) {
    ends = carried_ends(o, n);
  }
  return remapped_runs(runs, new_text, o, n, ends);
}

std::vector<model::TextRun> insert_field_run(const std::vector<model::TextRun>& runs, size_t position,
                                             std::string_view field_text, std::string_view field_type) {
  std::vector<model::TextRun> split;
  split.reserve(runs.size() + 2);
  size_t start = 0;
  for (const model::TextRun& run : runs) {
    const size_t length = utf16::length(run.text);
    // Strictly inside only: at a run's edge the field goes between whole runs.
    if (start < position && position < start + length) {
      const std::u16string units = utf16::from_utf8(run.text);
      model::TextRun head = run;
      model::TextRun tail = run;
      head.text = units_text(units, 0, position - start);
      tail.text = units_text(units, position - start, length);
      split.push_back(std::move(head));
      split.push_back(std::move(tail));
    } else {
      split.push_back(run);
    }
    start += length;
  }
  // With no non-empty run before the position, the field takes the first run's format, or none in
  // an empty list.
  model::TextRun field = split.empty() ? model::TextRun{} : split.front();
  size_t index = split.size();
  size_t end = 0;
  for (size_t i = 0; i < split.size(); ++i) {
    end += utf16::length(split[i].text);
    // The first run ending past the position follows the field. With "ab" and "cd" and position 3,
    // the split gives "ab", "c", "d"; the field goes before "d" and looks like "c". A position at
    // or past the end appends it.
    if (end > position) {
      index = i;
      break;
    }
    if (!split[i].text.empty()) field = split[i];
  }
  field.text = std::string(field_text);
  field.field = std::string(field_type);
  split.insert(split.begin() + static_cast<std::ptrdiff_t>(index), std::move(field));
  return split;
}

}  // namespace slides::document
