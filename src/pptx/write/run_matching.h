// Runs of a changed text re-stated against the base runs the source read gave
// its paragraphs, and the characters of a new text paired with those of the
// old one, so that the text body patcher can carry the source's run markup
// over to the characters that did not change.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/text.h"
#include "pptx/write/markup_source_runs.h"

namespace slides::pptx {

// Element id to the base run of each of its paragraphs.
using BaseRunTable = std::map<std::string, std::vector<model::TextRun>, std::less<>>;

// The runs with bold, italic, underline and cap cleared where they only repeat
// the base run of their paragraph (and stated false or none where the base
// sets what the run does not), cut at line ends and normalised; the runs
// unchanged when the text is empty. A run without bold, italic or cap of its
// own shows the text style's (`style`, when given); without an entry in the
// table the text's levels give none, so a run states the style's that are on.
std::vector<model::TextRun> match_runs(const BaseRunTable& table, std::string_view element_id, std::string_view text,
                                       std::span<const model::TextRun> runs,
                                       const model::TextStyle* style = nullptr);

// One side of a character alignment: a text, its runs and the latin typeface
// of characters whose run names none.
struct AlignedText {
  std::string_view text;
  std::span<const model::TextRun> runs;
  std::optional<std::string> default_latin;
};

// Per character of the new text its old character with the sameness of their
// three typefaces, and the number of old characters: the lines an edit left
// whole stand on theirs, and between them the characters of the longest
// common subsequence, so that however many places a text was edited in, what
// lies between them stands on the old text. Per character of the new text also
// whether its run properties are those of the old character it stands on
// (false where it stands on none) and which of them differ, and the character whose source run
// properties it shows unchanged (`donors`): itself where it stands on an old
// character of the same run properties; for a character typed into a run, the
// nearest such character of the same run and line, before it, else after it;
// none where there is neither. Per line of the new text the line of the old
// text whose paragraph properties it keeps (as the model carries paragraph
// formats over an edit: a line typed takes the one it was split from, two
// joined the first's), and the number of old lines.
// The properties of a run, each a bit: which of them two runs tell apart.
enum RunField : uint32_t {
  kRunBold = 1u << 0,
  kRunItalic = 1u << 1,
  kRunUnderline = 1u << 2,  // with its kind of line
  kRunStrike = 1u << 3,     // with its kind
  kRunSize = 1u << 4,
  kRunFont = 1u << 5,  // the Latin typeface, with the theme font it names
  kRunEastAsianFont = 1u << 6,
  kRunComplexFont = 1u << 7,
  kRunColor = 1u << 8,  // with its theme colour and opacity
  kRunBaseline = 1u << 9,
  kRunHighlight = 1u << 10,
  kRunSpacing = 1u << 11,
  kRunLink = 1u << 12,
  kRunField = 1u << 13,
  kRunLanguage = 1u << 14,
  kRunCap = 1u << 15,
  kRunFillNone = 1u << 16,
};
uint32_t differing_run_fields(const model::TextRun& a, const model::TextRun& b);

struct CharacterAlignment {
  std::vector<markup::RunSourcePosition> characters;
  size_t old_count = 0;
  // Whether the characters stand where the edits put them (the new text's
  // origins), rather than where an alignment of the two texts put them.
  bool from_origins = false;
  std::vector<bool> same_properties;
  // Per character of the new text standing on an old one, the properties
  // (RunField bits) in which their runs differ; 0 elsewhere.
  std::vector<uint32_t> changed_fields;
  std::vector<std::optional<size_t>> donors;
  std::vector<size_t> lines;
  size_t old_lines = 0;
  bool operator==(const CharacterAlignment&) const = default;
};
// Where the new text's origins (`origins`, its record of where its
// characters stand in the old text as read) describe the two texts, each of
// its characters stands on the one they name, and nothing is aligned: an
// alignment can take one line feed, or one paragraph of the same words, for
// another. Elsewhere the texts are aligned.
CharacterAlignment align_text_characters(const AlignedText& old_side, const AlignedText& new_side,
                                         const model::TextOrigins* origins = nullptr);

// The donors of the alignment's characters where what each writes anew of its
// source run properties (`fields`, RunField bits per character) is other than
// what its runs tell apart (a design, under which a source naming a theme font
// shows the new typeface the runs state): a character that stands on an old
// one and writes nothing anew, as one whose runs are alike, is its own donor
// and lends its properties to characters typed beside it in its run (`runs`
// of `text`, as written).
std::vector<std::optional<size_t>> donors_of_fields(const CharacterAlignment& alignment, std::string_view text,
                                                    std::span<const model::TextRun> runs,
                                                    const std::vector<uint32_t>& fields);

// The line of each character of a text, counted as the alignment counts
// them (a line feed on the line it ends).
std::vector<size_t> lines_of_characters(std::string_view text);

}  // namespace slides::pptx
