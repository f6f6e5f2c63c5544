// Run properties: the a:rPr (or a:endParaRPr) of one run from a TextRun.
//
// The RunTemplate carries what a source text body and the element's text style
// contribute: fallback size, font, colour, bold and italic (the base run), the
// attributes and children of the source body's template run properties, and
// per character the font elements of the source run that covered it. For new
// text the template is empty and only the run's own fields are written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/text.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/markup/markup_source.h"

namespace slides::pptx::markup {

// The font elements (latin, ea, cs, sym) of the source run that covered a
// character, and which of latin, ea and cs to take from it instead of the
// model; and that run's own children the model has no field for (see
// is_character_child), which belong to its characters and to no other.
struct RunKeep {
  std::vector<KeptChild> fonts;
  bool latin = false;
  bool ea = false;
  bool cs = false;
  std::vector<KeptChild> own;
  // The source's run properties as they stand (the a:rPr of its run, field or
  // line break, or its paragraph's a:endParaRPr; the empty text for none),
  // where the character shows them unchanged: written in their place, under
  // the tag asked for, instead of anything the run or the template gives.
  std::optional<std::string> shown;
  bool operator==(const RunKeep&) const = default;
};

struct RunTemplate {
  // Its size, font, colour, bold, italic and capitals serve every run that
  // has none of its own.
  model::TextRun base;
  // The colour a run that states its opacity alone (and no colour) shows
  // through it where the base states none: the text's style's, which a
  // placeholder's runs otherwise leave to their level. Without it the fill
  // that carries the opacity could not be written.
  std::optional<std::string> seenColor;
  std::optional<model::ThemeColorRef> seenColorTheme;
  std::vector<KeptAttribute> attributes;
  std::vector<KeptChild> children;
  // One slot per character of the body's text (paragraph breaks count one).
  std::vector<std::optional<RunKeep>> keeps;
  bool operator==(const RunTemplate&) const = default;
};

// The keep of the character at a position; none past the list.
const RunKeep* keep_at(const RunTemplate& run_template, size_t position);

// The run's properties as an element named `tag` ("rPr" or "endParaRPr"), or
// the empty text when there is nothing to write.
std::string write_run_props(const MarkupPrefixes& prefixes, const model::TextRun& run, const RunTemplate& run_template,
                            std::string_view tag, const RunKeep* keep);

// Run properties as they stand in a source (an a:rPr or a:endParaRPr, the
// empty text for none) under another tag: the element renamed, its prefix,
// attributes and children as they are.
std::string retagged_run_props(std::string_view markup_text, std::string_view tag);

// The fill of a run's letters: none (a:noFill), a colour (a:solidFill with the
// theme colour it follows where it follows one, and its opacity), or the empty
// text without a colour.
std::string run_fill_markup(std::string_view a, const std::optional<std::string>& color,
                            const std::optional<model::ThemeColorRef>& theme, std::optional<int64_t> alpha,
                            bool none);

// The six fill elements a run's properties may hold.
bool is_fill_child(std::string_view name);

// The children of a run's properties that the model holds no field for and
// that say something of the run's own characters rather than of the text's
// look: underline line and fill, the hover link, right-to-left and extensions.
// A rewritten text gives each character those of the source run it stood in,
// never those of the template.
bool is_character_child(std::string_view name);

}  // namespace slides::pptx::markup
