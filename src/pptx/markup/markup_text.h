// The a:p elements of a text body, from a plain text, from a plain text with
// a run-properties markup per character, or from the model's runs. None of
// them writes a:txBody, a:bodyPr or a:lstStyle: the callers do.
//
// The text is cut at every line feed into paragraphs; character positions count
// Unicode scalar values over the whole text, each line feed counting one.
// Paragraph i takes pPr entry i, the last entry beyond the list, none for an
// empty list; the end markup goes into the last paragraph only.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/text.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/markup/markup_run.h"

namespace slides::pptx::markup {

// With a run markup every line is one run (an empty line an empty run);
// without one an empty line has no run.
std::string paragraphs_from_text(const MarkupPrefixes& prefixes, std::string_view text,
                                 std::span<const std::string> ppr, std::optional<std::string_view> run_markup,
                                 std::string_view end);

// Line breaks kept inside a paragraph: per character position of the text,
// for a line feed, the a:br markup written in its place. A line feed without
// an entry ends its paragraph; the lines a kept break joins share one a:p,
// which takes the pPr entry of its first line.
using KeptBreaks = std::span<const std::optional<std::string>>;
// Per character of the text, for a line feed that stands on a source
// paragraph end, that end's markup as it stands: the paragraph it closes
// ends with it.
using KeptEnds = std::span<const std::optional<std::string>>;

// Runs cut where the per-character markup changes; a character without an
// entry takes the default markup. An empty line that a kept break joins to
// another has no run.
std::string paragraphs_from_styled_text(const MarkupPrefixes& prefixes, std::string_view text,
                                        std::span<const std::string> ppr,
                                        const std::optional<std::string>& default_markup,
                                        std::span<const std::optional<std::string>> markups, std::string_view end,
                                        KeptBreaks breaks = {});

// Whether a fill of the template (a style's gradient) reaches the markup that
// a read takes a text's look from, when paragraphs_from_runs writes the runs:
// the first run with a character other than a line feed, or, where every run
// is empty, the paragraph end written from the first. A run with a fill of
// its own (a colour, or none) writes that instead; runs of line feeds alone
// leave the last paragraph no end of theirs. No runs: the template is written.
bool runs_show_template_fill(std::span<const model::TextRun> runs);

// Whether a text style states a colour beside its gradient other than the
// gradient's first stop: the letters hold one fill, and a read gives the
// first stop's colour as the style's.
bool style_color_beside_gradient(const model::TextStyle& style);

// Runs and fields written through write_run_props with the template; a run is
// also cut where the per-character keeps of the template change.
std::string paragraphs_from_runs(const MarkupPrefixes& prefixes, std::span<const model::TextRun> runs,
                                 std::span<const std::string> ppr, const RunTemplate& run_template,
                                 std::string_view end, KeptBreaks breaks = {});

// The three above, one text per a:p: paragraph i of the list is the text's
// paragraph i.
std::vector<std::string> paragraph_list_from_text(const MarkupPrefixes& prefixes, std::string_view text,
                                                  std::span<const std::string> ppr,
                                                  std::optional<std::string_view> run_markup, std::string_view end);
std::vector<std::string> paragraph_list_from_styled_text(const MarkupPrefixes& prefixes, std::string_view text,
                                                         std::span<const std::string> ppr,
                                                         const std::optional<std::string>& default_markup,
                                                         std::span<const std::optional<std::string>> markups,
                                                         std::string_view end, KeptBreaks breaks = {},
                                                         KeptEnds ends = {});
std::vector<std::string> paragraph_list_from_runs(const MarkupPrefixes& prefixes, std::span<const model::TextRun> runs,
                                                  std::span<const std::string> ppr, const RunTemplate& run_template,
                                                  std::string_view end, KeptBreaks breaks = {});

// The number of Unicode scalar values of a UTF-8 text.
size_t scalar_count(std::string_view text);

}  // namespace slides::pptx::markup
