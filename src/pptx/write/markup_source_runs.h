// Run properties carried from the runs of a source text body: the template
// run properties (the rPr of the body's first run, else the first paragraph's
// endParaRPr) with what a run format replaces taken out, and per character the
// font elements of the source run that covered it, so that text typed into a
// run of a special typeface keeps that typeface.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/text.h"
#include "opc/xml.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/markup/markup_run.h"
#include "pptx/markup/markup_source.h"

namespace slides::pptx::markup {

// The run properties a patched body's runs are built from: the rPr of the
// first DrawingML a:r below the body in document order; when that run has
// none, or there is no run, the first paragraph's endParaRPr (from_run false).
struct TemplateRunProperties {
  opc::XmlNode node;
  bool from_run = false;
};
TemplateRunProperties template_run_properties(opc::XmlNode body);

// The DrawingML latin, ea, cs and sym children of a run-properties element
// (none for the null node), in document order.
std::vector<KeptChild> collect_font_children(std::string_view source, opc::XmlNode properties);

// One copy of the list per character of the text, appended.
using FontPositions = std::vector<std::vector<KeptChild>>;
void repeat_per_character(std::string_view text, const std::vector<KeptChild>& fonts, FontPositions& out);

// The font children per character position of a source body: one entry per
// paragraph break (the previous paragraph's endParaRPr fonts), per a:br (its
// rPr fonts) and per character of each a:r and a:fld text (their rPr fonts).
FontPositions source_font_positions(std::string_view source, opc::XmlNode body);

// Per character position of a source body, counted as source_font_positions
// counts them: the font children (`fonts`, as source_font_positions gives
// them) and the children that belong to its characters (`own`,
// is_character_child) of the run properties that cover it, in document order.
// Also the run properties themselves as they stand (`properties`: the text of
// the rPr or endParaRPr, the empty text where there is none; `nodes`: the
// element, the null node where there is none, and for a paragraph end that
// states nothing, which reads as a copy of the run before it, that run's).
struct SourceRunPositions {
  FontPositions fonts;
  FontPositions own;
  std::vector<std::string> properties;
  std::vector<opc::XmlNode> nodes;
};
SourceRunPositions source_run_positions(std::string_view source, opc::XmlNode body);

// Per character position of a source body, counted as source_font_positions
// counts them, the source text of the a:br that stands there; none at every
// other position (paragraph breaks and the characters of runs and fields).
// With `empties_before`, counted the same way, at the position of each a:br
// that empty runs stand right before (a:r elements without text, whose
// properties state no size, typeface or fill), their source text; none at
// every other position. A read draws nothing of them, but weighs them when
// it asks whether a text's runs share one look.
using BreakPositions = std::vector<std::optional<std::string>>;
BreakPositions source_break_positions(std::string_view source, opc::XmlNode body,
                                      BreakPositions* empties_before = nullptr);

// Where a new run's text comes from in the source: a position of the per
// position list and, per font slot latin, ea, cs, 1 when the source font is
// the same; the value 2 in the first slot marks a run without source position.
struct RunSourcePosition {
  size_t position = 0;
  std::array<uint8_t, 3> keep{};
  bool operator==(const RunSourcePosition&) const = default;
};
inline constexpr uint8_t kNoSourcePosition = 2;

// Per run its keep: the font children at its position with its flags and the
// character children there (when `own` counts the positions as `positions`
// does); none for a run without source position.
std::vector<std::optional<RunKeep>> font_children_per_run(std::span<const RunSourcePosition> items,
                                                          const FontPositions& positions,
                                                          const FontPositions& own = {});

// One rPr text per entry (none for an entry that is none): rewritten through
// write_run_props from the template with the entry as keep, or, without
// rewriting, the template rPr of the source with its font children replaced
// by the entry's.
std::vector<std::optional<std::string>> run_props_texts(std::span<const std::optional<RunKeep>> entries, bool rewrite,
                                                        const MarkupPrefixes& prefixes, const RunTemplate& run_template,
                                                        std::string_view source, opc::XmlNode template_properties);

// ---- removal rules on kept markup ---------------------------------------------

void remove_size_attribute(std::vector<KeptAttribute>& attributes);
// Bold, italic and capitals, each chosen or not.
struct RunFlags {
  bool bold = false;
  bool italic = false;
  bool caps = false;
  bool operator==(const RunFlags&) const = default;
};
// Removes the kept b, i and cap attributes of the chosen flags; whether there was one.
bool remove_flag_attributes(std::vector<KeptAttribute>& attributes, const RunFlags& flags);
// Fills when a colour is given, "latin" when a font is given.
void remove_replaced_run_children(std::vector<KeptChild>& children, bool color_given, bool font_given);
void remove_fill_entries(std::vector<KeptChild>& children);
void remove_ln_entries(std::vector<KeptChild>& children);
void remove_effect_list_entries(std::vector<KeptChild>& children);

// The DrawingML normAutofit, noAutofit and spAutoFit children of a bodyPr.
std::vector<opc::XmlNode> autofit_children(opc::XmlNode body_properties);

// The typefaces of one character of a run list.
struct CharacterFont {
  char32_t character = 0;
  std::optional<std::string> latin;
  std::optional<std::string> east_asian;
  std::optional<std::string> complex;
  bool operator==(const CharacterFont&) const = default;
};
// One per character of the runs' texts: latin "+mj-lt"/"+mn-lt" for a theme
// font, else the run's font, else the default; the run's east-Asian and
// complex-script fonts.
std::vector<CharacterFont> character_fonts(std::span<const model::TextRun> runs,
                                           const std::optional<std::string>& default_latin);

}  // namespace slides::pptx::markup
