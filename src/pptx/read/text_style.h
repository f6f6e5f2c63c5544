// The text style of a text-bearing element: font, size, colour, bold, italic,
// capitals, outline, gradient and effects, from a chain of character
// properties read nearest first (the runs, the list levels, the placeholders
// followed, the master's text styles), ending with the theme's fonts and the
// default size and colour.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "drawingml/character.h"
#include "model/text.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

using PropertiesChain = std::span<const drawingml::CharacterProperties* const>;

inline constexpr double kDefaultFontSize = 18.0;

// The colour of a text that nothing it inherits gives one: the theme colour
// `text` (tx1, or the scheme colour the presentation's default text style
// names, through the colour map in force), or the theme's dk1 as stored when
// that does not resolve.
std::string unstated_text_color(const model::ThemeColors& colors, const model::ThemeColorRef& text);

// That colour for tx1 through the context's colour map and theme; black
// without a theme.
std::string default_text_color(const ReadContext& context);

// What a chain of list levels (first to last) gives a text's letters: the
// typeface of the first that names one (a theme font naming the theme's;
// without one, the theme's heading or body font), the bold and italic of the
// first that states each, and capitals where the first that states capitals
// states all capitals. Without fonts, a typeface is taken as named, and none
// leaves the style's as it is.
void take_chain_letter_looks(PropertiesChain chain, const model::ThemeFonts* fonts, bool use_major_font,
                             model::TextStyle& style);

// The style of a chain with `own` as the formatting of an empty body (or
// none); no gradient and no effects. With `record_notes` the fallbacks to the
// default size and colour are noted; an unresolvable chain colour always is.
model::TextStyle text_style_from_levels(const ReadContext& context, PropertiesChain chain,
                                        const drawingml::CharacterProperties* own, bool use_major_font,
                                        bool record_notes, std::string_view detail, LoadNotes& notes);

// The colour theme reference of a style whose colour is `color`, from the
// chain's first colour, as `style_color_link` keeps it.
std::optional<model::ThemeColorRef> level_color_theme(const ReadContext& context, PropertiesChain chain,
                                                      const std::string& color);

// The theme link a text style keeps for its colour: none for the plain text
// colour (tx1 without modifiers where the colour map gives it dk1), which a
// style leaves unstated; any other link as it is. The reader and the session's
// placeholders both go through it, so a placeholder shows one link either way.
std::optional<model::ThemeColorRef> style_color_link(std::optional<model::ThemeColorRef> link);

// The full style of an element with its text body (or the null node): the
// formatting of an empty body, the runs' effects and gradient, and where the
// runs disagree on size, typeface or colour the inherited value. The chain
// starts with the run-level entry; its first `own` entries are the element's
// own markup (its runs, a text box's own list level, its style reference last
// of them), the rest what it inherits. An empty body shows the outline of its paragraph
// end ahead of the chain's; with `end_color_leads` (a placeholder's) its
// colour as well. What the element's own markup states of the style's
// typeface and colour goes to `stated` (fontByValue, colorByValue, textFont,
// referenceFont, themeColor), and the theme colour the style's outline was
// written as, where it is one, to `text_outline`. Whether the style's colour
// is one the chain states by value (no theme colour, no gradient) goes to
// `color_by_value` where given. `disagreement`, where given, is what
// runs_disagree tells of the body, worked out already.
model::TextStyle read_text_style(const ReadContext& context, opc::XmlNode body, PropertiesChain chain, size_t own,
                                 bool use_major_font, bool record_notes, std::string_view detail, LoadNotes& notes,
                                 bool end_color_leads, model::StatedText& stated,
                                 std::optional<model::ThemeColorRef>& text_outline, bool* color_by_value = nullptr,
                                 const drawingml::RunLooksDisagreement* disagreement = nullptr);

// What a placeholder's own markup states of its letters' size, bold, italic,
// capitals and underline: each where every run and field of its text states
// it alike, or where its text is empty, its last paragraph's end; its
// outline where the first of those states one; and its gradient and effects,
// which `style` (the style read_text_style made of it) takes from that
// markup alone.
model::StatedLooks stated_letter_looks(opc::XmlNode body, const model::TextStyle& style);

using RunDisagreement = drawingml::RunLooksDisagreement;
RunDisagreement runs_disagree(opc::XmlNode body);

// Whether two elements are the same markup: names, attributes and content alike.
bool same_markup(opc::XmlNode a, opc::XmlNode b);

}  // namespace slides::pptx
