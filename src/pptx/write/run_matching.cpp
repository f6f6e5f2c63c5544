#include "pptx/write/run_matching.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/sequence_diff.h"
#include "base/utf8.h"
#include "document/paragraph_formats.h"
#include "document/text_runs.h"
#include "model/text_origins.h"
#include "pptx/markup/markup_lists.h"
#include "pptx/markup/markup_text.h"
#include "pptx/read/run_props.h"
#include "pptx/write/markup_fragments.h"

namespace slides::pptx {

namespace {

// A value stated against the base: absent when it repeats the base, else the
// run's own value with absent read as `fallback`.
template <class T>
std::optional<T> against_base(const std::optional<T>& own, const std::optional<T>& base, T fallback) {
  if (own.value_or(fallback) == base.value_or(fallback)) return std::nullopt;
  return own.value_or(fallback);
}

// What a run shows of the style where it states nothing of its own; `given`:
// the text has a style (a shape's runs have none).
struct StyleFlags {
  bool bold = false;
  bool italic = false;
  model::TextCap cap = model::TextCap::None;
  bool given = false;
};

StyleFlags flags_of(const model::TextStyle* style) {
  if (style == nullptr) return {};
  return {style->bold.value_or(false), style->italic.value_or(false),
          style->caps == true ? model::TextCap::All : model::TextCap::None, true};
}

// A flag a text's run turns on where the text's style shows it off is
// stated, even where the base gives it: the source run may state it off,
// which the run's markup would otherwise keep.
template <class T>
std::optional<T> flag_against_base(const std::optional<T>& own, T shown, bool style_given,
                                   const std::optional<T>& base, T fallback) {
  if (style_given && own && *own != fallback && shown == fallback) return own;
  return against_base(own ? own : std::optional<T>(shown), base, fallback);
}

model::TextRun matched_run(const model::TextRun& run, const model::TextRun& base, const StyleFlags& shown,
                           std::string piece) {
  model::TextRun out = run;
  out.text = std::move(piece);
  out.bold = flag_against_base(run.bold, shown.bold, shown.given, base.bold, false);
  out.italic = flag_against_base(run.italic, shown.italic, shown.given, base.italic, false);
  if (run.underlineStyle == base.underlineStyle) out.underline = against_base(run.underline, base.underline, false);
  out.cap = flag_against_base(run.cap, shown.cap, shown.given, base.cap, model::TextCap::None);
  return out;
}

// The runs of a text whose levels give no bold, italic or capitals: a run
// that shows the style's on states it, as nothing else gives it.
std::vector<model::TextRun> with_style_flags(std::string_view text, std::span<const model::TextRun> runs,
                                             const StyleFlags& shown) {
  std::vector<model::TextRun> out(runs.begin(), runs.end());
  if (!shown.bold && !shown.italic && shown.cap == model::TextCap::None) return out;
  out = document::runs_of_text(text, std::move(out));
  for (model::TextRun& run : out) {
    if (shown.bold && !run.bold) run.bold = true;
    if (shown.italic && !run.italic) run.italic = true;
    if (shown.cap != model::TextCap::None && !run.cap) run.cap = shown.cap;
  }
  return document::normalize_runs(text, std::move(out));
}

// The run's text cut after every line feed; a trailing empty piece is dropped,
// an empty text gives one empty piece.
std::vector<std::string_view> pieces_of(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    out.push_back(text.substr(start, end - start));
    start = end;
  }
  if (out.empty()) out.emplace_back();
  return out;
}

std::vector<markup::CharacterFont> characters_of(const AlignedText& side) {
  const std::vector<model::TextRun> runs =
      document::runs_of_text(side.text, std::vector<model::TextRun>(side.runs.begin(), side.runs.end()));
  return markup::character_fonts(runs, side.default_latin);
}

// The runs of a side (one plain run where it has none) and per character the
// index of the run that holds it.
struct CharacterRuns {
  std::vector<model::TextRun> runs;
  std::vector<size_t> of_character;
};
CharacterRuns character_runs(const AlignedText& side) {
  CharacterRuns out;
  out.runs = document::runs_of_text(side.text, std::vector<model::TextRun>(side.runs.begin(), side.runs.end()));
  for (size_t i = 0; i < out.runs.size(); ++i) {
    out.of_character.insert(out.of_character.end(), markup::scalar_count(out.runs[i].text), i);
  }
  return out;
}

// The characters of a text cut into lines, each with the line feed that ends it.
struct LineUnits {
  std::vector<std::u32string> texts;
  std::vector<size_t> starts;  // the index of each line's first character
};
LineUnits line_units(std::span<const markup::CharacterFont> chars) {
  LineUnits out;
  out.texts.emplace_back();
  out.starts.push_back(0);
  for (size_t i = 0; i < chars.size(); ++i) {
    out.texts.back().push_back(chars[i].character);
    if (chars[i].character == U'\n' && i + 1 < chars.size()) {
      out.texts.emplace_back();
      out.starts.push_back(i + 1);
    }
  }
  if (chars.empty()) out.texts.clear(), out.starts.clear();
  return out;
}

std::vector<char32_t> code_points(std::span<const markup::CharacterFont> chars, size_t from, size_t to) {
  std::vector<char32_t> out;
  out.reserve(to - from);
  for (size_t i = from; i < to; ++i) out.push_back(chars[i].character);
  return out;
}

// The insertions and deletions past which a comparison of lines, or of the
// characters between two lines that stayed, gives up on the middle (its work
// and memory grow with their square): only its head and tail then pair up.
constexpr size_t kLineEdits = 1000;
constexpr size_t kCharacterEdits = 600;

// The pairs of equal lines moved along runs of lines of the same text (a
// paragraph repeated, empty ones in a row) where the longest common
// subsequence paired them otherwise than by position: a run of pairs goes
// one line down or up its old (or new) side wherever that side repeats the
// run's text there and the lines left unpaired on either side of it then
// stand more evenly against each other, an old line against a new one, as a
// line edited in place does. The pairs keep their number: only which of the
// equal lines pair changes.
void pair_equal_lines_by_position(std::span<const std::string_view> was, std::span<const std::string_view> now,
                                  std::vector<std::optional<size_t>>& old_of_new) {
  struct Run {
    size_t old_start = 0;
    size_t new_start = 0;
    size_t length = 0;
  };
  const auto runs_of = [&] {
    std::vector<Run> runs;
    for (size_t j = 0; j < old_of_new.size(); ++j) {
      if (!old_of_new[j]) continue;
      if (!runs.empty() && runs.back().new_start + runs.back().length == j &&
          runs.back().old_start + runs.back().length == *old_of_new[j]) {
        ++runs.back().length;
      } else {
        runs.push_back({*old_of_new[j], j, 1});
      }
    }
    return runs;
  };
  const auto all_equal = [](std::span<const std::string_view> lines, size_t from, size_t to) {
    for (size_t i = from + 1; i <= to; ++i) {
      if (lines[i] != lines[from]) return false;
    }
    return true;
  };
  const auto gap = [](size_t a, size_t b) { return a > b ? a - b : b - a; };
  // Each move makes the unpaired lines stand more evenly: their imbalance
  // falls by at least one, so the moves end.
  for (bool moved = true; moved;) {
    moved = false;
    const std::vector<Run> runs = runs_of();
    for (size_t r = 0; r < runs.size() && !moved; ++r) {
      const Run& run = runs[r];
      const size_t old_before = run.old_start - (r == 0 ? 0 : runs[r - 1].old_start + runs[r - 1].length);
      const size_t new_before = run.new_start - (r == 0 ? 0 : runs[r - 1].new_start + runs[r - 1].length);
      const size_t old_next = r + 1 < runs.size() ? runs[r + 1].old_start : was.size();
      const size_t new_next = r + 1 < runs.size() ? runs[r + 1].new_start : now.size();
      const size_t old_after = old_next - run.old_start - run.length;
      const size_t new_after = new_next - run.new_start - run.length;
      const size_t now_imbalance = gap(old_before, new_before) + gap(old_after, new_after);
      const size_t last = run.length - 1;
      // (old shift, new shift) of the run, and the imbalance it leaves.
      struct Move {
        int old_shift;
        int new_shift;
        bool possible;
        size_t imbalance;
      };
      const Move moves[] = {
          {1, 0, old_after > 0 && all_equal(was, run.old_start, run.old_start + run.length),
           gap(old_before + 1, new_before) + gap(old_after - (old_after > 0 ? 1 : 0), new_after)},
          {-1, 0, old_before > 0 && all_equal(was, run.old_start - (old_before > 0 ? 1 : 0), run.old_start + last),
           gap(old_before - (old_before > 0 ? 1 : 0), new_before) + gap(old_after + 1, new_after)},
          {0, 1, new_after > 0 && all_equal(now, run.new_start, run.new_start + run.length),
           gap(old_before, new_before + 1) + gap(old_after, new_after - (new_after > 0 ? 1 : 0))},
          {0, -1, new_before > 0 && all_equal(now, run.new_start - (new_before > 0 ? 1 : 0), run.new_start + last),
           gap(old_before, new_before - (new_before > 0 ? 1 : 0)) + gap(old_after, new_after + 1)},
      };
      for (const Move& move : moves) {
        if (!move.possible || move.imbalance >= now_imbalance) continue;
        for (size_t t = 0; t < run.length; ++t) old_of_new[run.new_start + t].reset();
        const auto shifted = [](size_t at, int shift) {
          return static_cast<size_t>(static_cast<std::ptrdiff_t>(at) + shift);
        };
        for (size_t t = 0; t < run.length; ++t) {
          old_of_new[shifted(run.new_start + t, move.new_shift)] = shifted(run.old_start + t, move.old_shift);
        }
        moved = true;
        break;
      }
    }
  }
}

// Per new character, the old one it stands on.
std::vector<std::optional<size_t>> old_characters(std::span<const markup::CharacterFont> was,
                                                  std::span<const markup::CharacterFont> now) {
  std::vector<std::optional<size_t>> out(now.size());
  const LineUnits old_lines = line_units(was);
  const LineUnits new_lines = line_units(now);
  const auto views = [](const LineUnits& units) {
    std::vector<std::string_view> texts;
    texts.reserve(units.texts.size());
    // The lines compare as the bytes of their code points.
    for (const std::u32string& text : units.texts) {
      texts.emplace_back(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char32_t));
    }
    return texts;
  };
  const std::vector<std::string_view> old_views = views(old_lines);
  const std::vector<std::string_view> new_views = views(new_lines);
  diff::Alignment by_line = diff::common_subsequence(old_views, new_views, kLineEdits);
  pair_equal_lines_by_position(old_views, new_views, by_line.old_of_new);
  const auto line_end = [](const LineUnits& units, size_t line, size_t total) {
    return line + 1 < units.starts.size() ? units.starts[line + 1] : total;
  };
  // The characters between two lines that stayed.
  const auto align_between = [&](size_t old_from, size_t old_to, size_t new_from, size_t new_to) {
    if (old_from >= old_to || new_from >= new_to) return;
    const std::vector<char32_t> a = code_points(was, old_from, old_to);
    const std::vector<char32_t> b = code_points(now, new_from, new_to);
    const diff::Alignment chars = diff::common_subsequence(a, b, kCharacterEdits);
    for (size_t k = 0; k < b.size(); ++k) {
      if (chars.old_of_new[k]) out[new_from + k] = old_from + *chars.old_of_new[k];
    }
  };
  size_t old_from = 0;
  size_t new_from = 0;
  for (size_t line = 0; line < new_lines.texts.size(); ++line) {
    if (!by_line.old_of_new[line]) continue;
    const size_t old_line = *by_line.old_of_new[line];
    const size_t old_start = old_lines.starts[old_line];
    const size_t new_start = new_lines.starts[line];
    align_between(old_from, old_start, new_from, new_start);
    const size_t length = line_end(new_lines, line, now.size()) - new_start;
    for (size_t k = 0; k < length; ++k) out[new_start + k] = old_start + k;
    old_from = old_start + length;
    new_from = new_start + length;
  }
  align_between(old_from, was.size(), new_from, now.size());
  return out;
}

// Per new character, the old one the origins say it is; none where they do
// not describe the two texts (of `was_count` and `now_count` characters).
std::optional<std::vector<std::optional<size_t>>> origin_characters(std::string_view was, std::string_view now,
                                                                     size_t was_count, size_t now_count,
                                                                     const model::TextOrigins& origins) {
  const std::optional<std::vector<model::KeptBytes>> kept = model::kept_bytes(origins, was, now);
  if (!kept || markup::scalar_count(was) != was_count || markup::scalar_count(now) != now_count) return std::nullopt;
  std::vector<std::optional<size_t>> out(now_count);
  // Both texts are walked once, each kept stretch after the one before.
  size_t now_byte = 0;
  size_t now_index = 0;
  size_t was_byte = 0;
  size_t was_index = 0;
  const auto walk = [](std::string_view text, size_t& byte, size_t& index, size_t to) {
    while (byte < to) {
      utf8::decode_at(text, byte);
      ++index;
    }
  };
  for (const model::KeptBytes& stretch : *kept) {
    walk(now, now_byte, now_index, stretch.at);
    walk(was, was_byte, was_index, stretch.read_at);
    const size_t end = stretch.at + stretch.length;
    while (now_byte < end) {
      utf8::decode_at(now, now_byte);
      out[now_index++] = was_index++;
    }
    was_byte = stretch.read_at + stretch.length;
  }
  return out;
}

// Per new line, the old line whose paragraph properties it keeps.
std::vector<size_t> carried_lines(std::span<const markup::CharacterFont> was,
                                  std::span<const markup::CharacterFont> now,
                                  const std::vector<std::optional<size_t>>& old_of_new) {
  // A text emptied whole keeps its first paragraph, as it keeps its first
  // run's format (what is typed into it next takes both).
  if (now.empty()) return {0};
  std::vector<size_t> line_of_old(was.size() + 1, 0);
  for (size_t i = 0; i < was.size(); ++i) line_of_old[i + 1] = line_of_old[i] + (was[i].character == U'\n' ? 1 : 0);
  std::vector<size_t> out;
  size_t start = 0;
  while (start <= now.size()) {
    size_t end = start;
    while (end < now.size() && now[end].character != U'\n') ++end;
    size_t line = 0;
    if (start < now.size() && old_of_new[start]) {
      line = line_of_old[*old_of_new[start]];
    } else if (start == now.size()) {
      // An empty last line: the text's end, which no edit takes out, ends
      // the old last line, as the model carries it.
      line = line_of_old[was.size()];
    } else {
      // Typed: the line it was split from, or, where it begins right after an
      // old paragraph end and runs on into text that stayed (or to the end),
      // the paragraph that follows that end.
      std::optional<size_t> before;
      for (size_t i = start; i > 0 && !before; --i) before = old_of_new[i - 1];
      bool runs_on = end == now.size();
      for (size_t i = start; i <= end && i < now.size() && !runs_on; ++i) runs_on = old_of_new[i].has_value();
      if (before) {
        line = line_of_old[*before];
        if (was[*before].character == U'\n' && runs_on) line = line_of_old[*before + 1];
      }
    }
    out.push_back(line);
    start = end + 1;
  }
  return out;
}

// Per new character, the character whose source run properties it shows.
std::vector<std::optional<size_t>> property_donors(std::span<const markup::CharacterFont> now,
                                                   const std::vector<size_t>& run_of,
                                                   const std::vector<std::optional<size_t>>& old_of_new,
                                                   const std::vector<bool>& same) {
  std::vector<std::optional<size_t>> out(now.size());
  const auto own = [&](size_t i) { return old_of_new[i].has_value() && same[i]; };
  for (size_t i = 0; i < now.size(); ++i) {
    if (own(i)) {
      out[i] = i;
      continue;
    }
    if (old_of_new[i]) continue;
    // A character typed into a run shows what its neighbours in that run and
    // line show; a line feed typed ends the line it stands in.
    for (size_t k = i; k > 0; --k) {
      const size_t j = k - 1;
      if (now[j].character == U'\n' || run_of[j] != run_of[i]) break;
      if (own(j)) {
        out[i] = j;
        break;
      }
      if (old_of_new[j]) break;
    }
    if (out[i] || now[i].character == U'\n') continue;
    for (size_t j = i + 1; j < now.size(); ++j) {
      if (run_of[j] != run_of[i]) break;
      if (own(j) && now[j].character != U'\n') out[i] = j;
      if (old_of_new[j] || now[j].character == U'\n') break;
    }
  }
  return out;
}

}  // namespace

std::vector<model::TextRun> match_runs(const BaseRunTable& table, std::string_view element_id, std::string_view text,
                                       std::span<const model::TextRun> runs, const model::TextStyle* style) {
  auto entry = table.find(element_id);
  const StyleFlags shown = flags_of(style);
  // A text without characters shows no flag: its paragraph end states none.
  if (text.empty()) return std::vector<model::TextRun>(runs.begin(), runs.end());
  if (entry == table.end()) return with_style_flags(text, runs, shown);
  const std::vector<model::TextRun>& base = entry->second;
  const model::TextRun empty;
  std::vector<model::TextRun> out;
  size_t paragraph = 0;
  for (const model::TextRun& run :
       document::runs_of_text(text, std::vector<model::TextRun>(runs.begin(), runs.end()))) {
    const std::vector<std::string_view> pieces = pieces_of(run.text);
    for (size_t k = 0; k < pieces.size(); ++k) {
      if (k > 0) ++paragraph;
      const model::TextRun& b = paragraph < base.size() ? base[paragraph] : empty;
      out.push_back(matched_run(run, b, shown, std::string(pieces[k])));
    }
    if (!run.text.empty() && run.text.back() == '\n') ++paragraph;
  }
  return document::normalize_runs(text, std::move(out));
}

uint32_t differing_run_fields(const model::TextRun& a, const model::TextRun& b) {
  uint32_t out = 0;
  const auto mark = [&](bool differs, RunField field) {
    if (differs) out |= field;
  };
  mark(a.bold != b.bold, kRunBold);
  mark(a.italic != b.italic, kRunItalic);
  mark(a.underline != b.underline || a.underlineStyle != b.underlineStyle, kRunUnderline);
  mark(a.strike != b.strike || a.strikeStyle != b.strikeStyle, kRunStrike);
  mark(a.size != b.size, kRunSize);
  mark(a.font != b.font || a.fontTheme != b.fontTheme, kRunFont);
  mark(a.eastAsianFont != b.eastAsianFont, kRunEastAsianFont);
  mark(a.complexFont != b.complexFont, kRunComplexFont);
  mark(a.color != b.color || a.colorTheme != b.colorTheme || a.colorAlpha != b.colorAlpha, kRunColor);
  mark(a.baseline != b.baseline, kRunBaseline);
  mark(a.highlight != b.highlight, kRunHighlight);
  mark(a.spacing != b.spacing, kRunSpacing);
  mark(a.link != b.link, kRunLink);
  mark(a.field != b.field, kRunField);
  mark(a.lang != b.lang, kRunLanguage);
  mark(a.cap != b.cap, kRunCap);
  mark(a.fillNone != b.fillNone, kRunFillNone);
  return out;
}

CharacterAlignment align_text_characters(const AlignedText& old_side, const AlignedText& new_side,
                                         const model::TextOrigins* origins) {
  const std::vector<markup::CharacterFont> old_chars = characters_of(old_side);
  const std::vector<markup::CharacterFont> new_chars = characters_of(new_side);
  std::optional<std::vector<std::optional<size_t>>> from_origins;
  if (origins != nullptr) {
    from_origins = origin_characters(old_side.text, new_side.text, old_chars.size(), new_chars.size(), *origins);
  }
  CharacterAlignment out;
  out.from_origins = from_origins.has_value();
  const std::vector<std::optional<size_t>> old_of_new =
      from_origins ? std::move(*from_origins) : old_characters(old_chars, new_chars);
  out.characters.reserve(new_chars.size());
  for (size_t i = 0; i < new_chars.size(); ++i) {
    markup::RunSourcePosition item;
    if (!old_of_new[i]) {
      item.keep[0] = markup::kNoSourcePosition;
    } else {
      item.position = *old_of_new[i];
      const markup::CharacterFont& m = new_chars[i];
      const markup::CharacterFont& s = old_chars[item.position];
      item.keep = {static_cast<uint8_t>(m.latin == s.latin), static_cast<uint8_t>(m.east_asian == s.east_asian),
                   static_cast<uint8_t>(m.complex == s.complex)};
    }
    out.characters.push_back(item);
  }
  out.old_count = old_chars.size();
  out.lines = carried_lines(old_chars, new_chars, old_of_new);
  out.old_lines = document::paragraph_count(old_side.text);

  const CharacterRuns old_runs = character_runs(old_side);
  const CharacterRuns new_runs = character_runs(new_side);
  if (old_runs.of_character.size() != old_chars.size() || new_runs.of_character.size() != new_chars.size()) return out;
  out.same_properties.resize(new_chars.size());
  out.changed_fields.resize(new_chars.size());
  // Runs are compared once per pair of runs, not per character.
  std::optional<std::pair<size_t, size_t>> compared;
  uint32_t fields = 0;
  for (size_t i = 0; i < new_chars.size(); ++i) {
    const size_t index = new_runs.of_character[i];
    const model::TextRun& run = new_runs.runs[index];
    if (old_of_new[i]) {
      const std::pair<size_t, size_t> pair{old_runs.of_character[*old_of_new[i]], index};
      if (compared != pair) {
        fields = same_run_properties(old_runs.runs[pair.first], run)
                     ? 0
                     : differing_run_fields(old_runs.runs[pair.first], run);
        // Runs that differ in what no field here tells apart differ still.
        if (fields == 0 && !same_run_properties(old_runs.runs[pair.first], run)) fields = kRunField;
        compared = pair;
      }
      out.same_properties[i] = fields == 0;
      out.changed_fields[i] = fields;
    }
  }
  out.donors = property_donors(new_chars, new_runs.of_character, old_of_new, out.same_properties);
  return out;
}

std::vector<std::optional<size_t>> donors_of_fields(const CharacterAlignment& alignment, std::string_view text,
                                                    std::span<const model::TextRun> runs,
                                                    const std::vector<uint32_t>& fields) {
  const CharacterRuns written = character_runs({text, runs, {}});
  const std::vector<markup::CharacterFont> now = markup::character_fonts(written.runs, std::nullopt);
  if (now.size() != alignment.characters.size() || fields.size() != now.size() ||
      written.of_character.size() != now.size()) {
    return alignment.donors;
  }
  std::vector<std::optional<size_t>> old_of_new(now.size());
  std::vector<bool> same(now.size());
  for (size_t i = 0; i < now.size(); ++i) {
    const markup::RunSourcePosition& item = alignment.characters[i];
    if (item.keep[0] == markup::kNoSourcePosition) continue;
    old_of_new[i] = item.position;
    same[i] = fields[i] == 0 || (i < alignment.same_properties.size() && alignment.same_properties[i]);
  }
  return property_donors(now, written.of_character, old_of_new, same);
}

std::vector<size_t> lines_of_characters(std::string_view text) {
  std::vector<size_t> out;
  size_t line = 0;
  for (size_t at = 0; at < text.size();) {
    out.push_back(line);
    if (utf8::decode_at(text, at) == U'\n') ++line;
  }
  return out;
}

}  // namespace slides::pptx
