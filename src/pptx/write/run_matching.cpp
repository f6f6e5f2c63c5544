#include "pptx/write/run_matching.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "document/paragraph_formats.h"
#include "document/text_runs.h"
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

CharacterAlignment align_text_characters(const AlignedText& old_side, const AlignedText& new_side) {
  const std::vector<markup::CharacterFont> old_chars = characters_of(old_side);
  const std::vector<markup::CharacterFont> new_chars = characters_of(new_side);
  const size_t shorter = std::min(old_chars.size(), new_chars.size());
  size_t prefix = 0;
  while (prefix < shorter && old_chars[prefix].character == new_chars[prefix].character) ++prefix;
  size_t suffix = 0;
  while (suffix < shorter - prefix &&
         old_chars[old_chars.size() - 1 - suffix].character == new_chars[new_chars.size() - 1 - suffix].character) {
    ++suffix;
  }
  CharacterAlignment out;
  out.characters = markup::map_characters_to_source(new_chars, old_chars, prefix, suffix, 0, new_chars.size());
  out.old_count = old_chars.size();
  out.lines = document::carried_paragraphs(old_side.text, new_side.text);
  out.old_lines = document::paragraph_count(old_side.text);

  const CharacterRuns old_runs = character_runs(old_side);
  const CharacterRuns new_runs = character_runs(new_side);
  if (old_runs.of_character.size() != old_chars.size() || new_runs.of_character.size() != new_chars.size()) return out;
  out.same_properties.resize(new_chars.size());
  // Runs are compared once per pair of runs, not per character.
  std::optional<std::pair<size_t, size_t>> compared;
  bool same = false;
  for (size_t i = 0; i < new_chars.size(); ++i) {
    const size_t index = new_runs.of_character[i];
    const model::TextRun& run = new_runs.runs[index];
    const markup::RunSourcePosition& item = out.characters[i];
    if (item.keep[0] != markup::kNoSourcePosition && item.position < old_chars.size()) {
      const std::pair<size_t, size_t> pair{old_runs.of_character[item.position], index};
      if (compared != pair) {
        same = same_run_properties(old_runs.runs[pair.first], run);
        compared = pair;
      }
      out.same_properties[i] = same;
    }
  }
  return out;
}

}  // namespace slides::pptx
