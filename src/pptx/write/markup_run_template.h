// Run templates from text styles: a text element's TextStyle (font, size,
// colour, outline, gradient, effects) folded into the RunTemplate that
// write_run_props consults for every run, so that a run with its own value
// overrides the style and a run without one shows it.
//
// Each operation takes the template by value and gives it back changed; an
// absent style (shapes, table cells, notes) leaves the template as it is,
// except where said.
#pragma once

#include <string>

#include "model/text.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/markup/markup_run.h"

namespace slides::pptx::markup {

// Set flags mean that the template's own size, typeface or fill must not serve
// the runs: the kept "sz", the kept "latin" or the kept fills go (even without
// a style). With a style, the base run becomes the style's size, font and
// colour for the set flags, and nothing else.
RunTemplate restyle_run_template(RunTemplate run_template, bool size, bool font, bool color,
                                 const model::TextStyle* style);

// The kept "ln" children give way to the style's outline, put first, which
// keeps what the model does not hold of the kept one (its compound line, say).
// Without an outline, a text that would inherit one (`cancel_inherited`)
// states that it has none: <a:ln><a:noFill/></a:ln>.
RunTemplate apply_text_outline(RunTemplate run_template, const MarkupPrefixes& prefixes, const model::TextStyle* style,
                               bool cancel_inherited = false);

// The kept "effectLst" children give way to the style's effect list, put
// before the first child that follows effects in the schema.
RunTemplate apply_text_effects(RunTemplate run_template, const MarkupPrefixes& prefixes, const model::TextStyle* style);

// A style gradient replaces every kept fill (first, or second after an "ln");
// without one a kept gradFill becomes the solid fill of the style colour, in
// place.
RunTemplate apply_text_fill(RunTemplate run_template, const MarkupPrefixes& prefixes, const model::TextStyle* style);

// The template of a new text box: lang, sz and dirty attributes, the outline,
// the fill and the latin typeface of the style, and its effects.
RunTemplate run_template_for_style(const MarkupPrefixes& prefixes, const model::TextStyle& style);

// <a:solidFill><a:srgbClr val="{HEX}"/></a:solidFill> of a style colour.
std::string style_solid_fill(std::string_view a, std::string_view color);

// The solid fill of a style's colour: the theme colour it follows where it has
// one, so that the text keeps following the theme, else the colour itself.
std::string style_solid_fill(std::string_view a, const model::TextStyle& style);

}  // namespace slides::pptx::markup
