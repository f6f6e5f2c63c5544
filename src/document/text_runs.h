// Character runs of a text in their one normal form, and how they follow edits of
// the text. Positions are UTF-16 code units.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/text.h"
#include "model/theme.h"
#include "pptx/read/run_props.h"

namespace slides::document {

// A run with no property set (a field run is never plain), and a run's
// underline or strike style dropped where it says nothing: as the reader
// keeps runs.
using pptx::is_plain_run;
using pptx::normalize_run_styles;
// A run naming a theme font of `fonts` that is the text's typeface (and its
// own) states no font of its own, as a package read gives it, and keeps the
// name (to show that font once the theme's fonts part).
void leave_theme_font_to_style(model::TextRun& run, const std::string& style_font, const model::ThemeFonts& fonts);

// The runs in the reader's normal form: no empty runs, no mergeable
// neighbours, no list when every run is plain; for an empty text at most one
// empty run that keeps the format typing will take.
using pptx::normalize_runs;
// The runs, or one plain run holding the whole text when there are none.
std::vector<model::TextRun> runs_of_text(std::string_view text, std::vector<model::TextRun> runs);

// The runs cut after each line feed, so that each piece lies in one paragraph,
// every piece handed to `edit` with the index of its paragraph. Not normalized.
template <class Edit>
std::vector<model::TextRun> runs_cut_by_paragraph(std::string_view text, std::vector<model::TextRun> runs,
                                                  Edit edit) {
  std::vector<model::TextRun> out;
  size_t paragraph = 0;
  for (model::TextRun& run : runs_of_text(text, std::move(runs))) {
    size_t start = 0;
    do {
      const size_t feed = run.text.find('\n', start);
      const size_t end = feed == std::string::npos ? run.text.size() : feed + 1;
      model::TextRun piece = run;
      piece.text = run.text.substr(start, end - start);
      edit(piece, paragraph);
      out.push_back(std::move(piece));
      if (feed != std::string::npos) ++paragraph;
      start = end;
    } while (start < run.text.size());
  }
  return out;
}

// The element's runs cut so that each piece lies in one paragraph, each piece
// handed to `edit` with the index of its paragraph, normalised again after.
// An empty text's one run is its paragraph end's, where a read puts what its
// level gives: it is handed over as the first paragraph's, unless
// `with_empty_end` is false.
template <class Edit>
void edit_runs_by_paragraph(model::TextElement& element, Edit edit, bool with_empty_end = true) {
  if (element.text.empty()) {
    if (!with_empty_end) return;
    model::TextRun end = element.runs.empty() ? model::TextRun{} : std::move(element.runs.front());
    end.text.clear();
    edit(end, size_t{0});
    element.runs = normalize_runs(element.text, {std::move(end)});
    return;
  }
  element.runs =
      normalize_runs(element.text, runs_cut_by_paragraph(element.text, std::move(element.runs), std::move(edit)));
}

// Whether a character of the text, not a paragraph break, lies outside every field.
bool has_character_outside_fields(std::string_view text, const std::vector<model::TextRun>& runs);
// Whether a run of the text is a field.
bool has_field(const std::vector<model::TextRun>& runs);
// Whether the text holds nothing but paragraph breaks (or nothing): no letter
// of it draws.
inline bool only_line_feeds(std::string_view text) { return text.find_first_not_of('\n') == std::string_view::npos; }

// What an edit of a text (UTF-16 units, old then new) leaves as it was: the
// units [0, head) and the last `tail` units of each, never a surrogate pair
// cut; remap_runs keeps their runs.
struct CarriedEnds {
  size_t head = 0;
  size_t tail = 0;
};
CarriedEnds carried_ends(std::u16string_view old_units, std::u16string_view new_units);

// The runs of `old_text` carried over to `new_text`: the common head and tail keep
// their runs, the changed middle takes the format of the unit just before it.
std::vector<model::TextRun> remap_runs(std::string_view old_text, const std::vector<model::TextRun>& runs,
                                       std::string_view new_text);
// The same, the ends the edit left as they were given by the edit, which
// knows where it replaced (a splice), rather than the longest ones the texts
// share.
std::vector<model::TextRun> remap_runs(std::string_view old_text, const std::vector<model::TextRun>& runs,
                                       std::string_view new_text, CarriedEnds ends);

// Splits the run that holds `position` and puts a field run there with the format
// of the last non-empty run before it. Not normalized.
std::vector<model::TextRun> insert_field_run(const std::vector<model::TextRun>& runs, size_t position,
                                             std::string_view field_text, std::string_view field_type);

// Units [from, to) of a UTF-16 text as UTF-8; a lone surrogate half becomes U+FFFD.
std::string units_text(std::u16string_view units, size_t from, size_t to);

// The pieces of the runs over the units [from, to), counted over the runs' own texts.
void append_run_pieces(const std::vector<model::TextRun>& runs, size_t from, size_t to,
                       std::vector<model::TextRun>& out);

}  // namespace slides::document
