// Run properties: one a:rPr or a:endParaRPr turned into the formatting fields
// of a TextRun, stored relative to what the run inherits (its paragraph's list
// level and its element's text style); and the run-list normalisation that the
// text readers share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawingml/character.h"
#include "drawingml/color.h"
#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "model/slide.h"
#include "model/text.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// The language a run of no language of its own is read as: a run's "lang" of
// this value reads as none.
inline constexpr std::string_view kRunDefaultLanguage = "en-US";

// "+mj…" gives the theme's major Latin font, "+mn…" the minor one (the first
// three characters decide); any other typeface is returned unchanged.
// The theme font a typeface names: "+mj…" (any of the heading slots) major,
// "+mn…" minor, as resolve_typeface resolves them; none otherwise.
std::optional<model::ThemeFontSlot> theme_font_of(std::string_view typeface);
std::string resolve_typeface(const drawingml::ParsedTheme* theme, std::string_view typeface);
std::string resolve_typeface(const model::ThemeFonts& fonts, std::string_view typeface);
// The typeface of the theme's major or minor font.
const std::string& theme_font(const model::ThemeFonts& fonts, model::ThemeFontSlot slot);

// Gives a run the typeface its markup names (`font`, resolved; `slot` where
// it names a theme font) over the text's typeface (`style_font`, none where
// the text has no style): one the style shows is left to the style (a theme
// font it named kept as `sameFontTheme`), any other is the run's own.
void place_run_typeface(model::TextRun& run, std::string font, std::optional<model::ThemeFontSlot> slot,
                        const std::string* style_font);

// The colour without its alpha modifiers, and the opacity in whole percent when
// below 100.
drawingml::AlphaSplit split_color_alpha(const std::optional<drawingml::Color>& color);

// The theme reference of a colour whose resolved value is `hex`: only when the
// colour names one of the twelve slots (through the colour map) and the slot
// with the colour's modifiers gives exactly `hex`.
std::optional<model::ThemeColorRef> theme_color_of(const ReadContext& context,
                                                   const std::optional<drawingml::Color>& color,
                                                   const std::optional<std::string>& hex);

// The theme colour a shape's own colour was written as: as `theme_color_of`
// for a colour text; for a colour a slide keeps as a slot name, the plain
// scheme colour that names that slot, with the name it was written as (bg2
// say), which a new colour map moves.
std::optional<model::ThemeColorRef> own_theme_color(const ReadContext& context,
                                                    const std::optional<drawingml::Color>& color,
                                                    const std::optional<std::string>& value);

// The theme reference of a colour (alpha modifiers aside) that was resolved
// to `hex` under the colours and map: only when the colour names one of the
// twelve slots and the slot with the colour's modifiers gives exactly `hex`.
std::optional<model::ThemeColorRef> linked_theme_color(const drawingml::Color& color, std::string_view hex,
                                                       const model::ThemeColors& colors,
                                                       const drawingml::ColorMap& map);

// The slot reference of a scheme colour naming one of the twelve theme slots
// through the colour map, with the colour's modifiers; none otherwise.
std::optional<model::ThemeColorRef> theme_slot_of_style_color(const drawingml::Color& color,
                                                              const drawingml::ColorMap& map);
// The slot's colour with the reference's modifiers applied (one rule, below
// the catalogue's design colours).
using drawingml::resolve_theme_color_ref;
// A theme colour named by its scheme name (bg1, tx1, ...) takes the slot the
// mapping gives that name, as a package read under it does.
model::ThemeColorRef mapped_ref(model::ThemeColorRef ref, const model::ColorMapping& mapping);
// A colour with a theme link takes the colour of the link's slot under the
// mapping (a scheme name takes the slot the mapping gives it), and the link
// that slot; unchanged without a link or where the colours have no such slot.
void follow_theme_link(std::string& color, std::optional<model::ThemeColorRef>& link,
                       const model::ThemeColors& colors, const model::ColorMapping& mapping);

// A run colour resolved against the context's theme and colour map (slot names
// never kept); the error is the resolver's note code.
drawingml::ColorResolution resolve_run_color(const ReadContext& context, const drawingml::Color& color);

// The run defaults a paragraph's list level gives: bold, italic, underline,
// underlineStyle and cap, and where the reader worked them out the size,
// font (with fontTheme), color and colorTheme the level draws.
using InheritedRuns = std::vector<model::TextRun>;

// The capitals a cap attribute names ("all", "small", "none"); none for any
// other value.
std::optional<model::TextCap> text_cap_of(const std::optional<std::string>& value);

// What a read gives a run of one flag (bold, italic; underline with no style
// flag): on where the run's own markup, else its list level, turns it on; off
// where that level or the element's style turns it on and the run's own
// markup does not; else nothing.
std::optional<bool> run_flag_as_read(std::optional<bool> own, std::optional<bool> level, std::optional<bool> style);
// The same for capitals: capitals the run's own markup, else its level, shows;
// none where its level or its style shows capitals; else nothing.
std::optional<model::TextCap> run_cap_as_read(std::optional<model::TextCap> own, std::optional<model::TextCap> level,
                                              std::optional<bool> style_caps);

// One run's formatting from its character properties (or the null node), the
// paragraph's inherited record (entry `paragraph`, a blank run past the end)
// and the element's text style (or none). A colour equal to the style's, with
// the theme colour it follows, is left to the style. A size, typeface or
// colour the run does not state is the inherited record's where that draws
// another than the style. Text and field stay empty. `style_color_fixed`:
// the style's colour is one its chain states by value, so that a run naming
// the plain text colour tx1 of that value keeps its link (the style, which
// leaves that link unstated, does not follow it).
model::TextRun read_run(const ReadContext& context, const model::TextStyle* style, const InheritedRuns& inherited,
                        opc::XmlNode properties, size_t paragraph, bool style_color_fixed = false);
// The same, of the properties read already (`own`, what
// drawingml::read_character_properties gives of `properties`).
model::TextRun read_run(const ReadContext& context, const model::TextStyle* style, const InheritedRuns& inherited,
                        opc::XmlNode properties, const drawingml::CharacterProperties& own, size_t paragraph,
                        bool style_color_fixed = false);

// underlineStyle only with underline and other than "sng"; strikeStyle only with
// strike and other than "sngStrike".
void normalize_run_styles(model::TextRun& run);

// A run with nothing set but its text.
bool is_plain_run(const model::TextRun& run);
// Every field but the text equal.
bool same_run_properties(const model::TextRun& a, const model::TextRun& b);

// The runs as the model keeps them: for a text, empty runs dropped, styles
// normalised, neighbours with equal properties merged (a field never merges),
// and no list at all when every run is plain; for an empty text, the first
// run's formatting alone when it is not plain.
std::vector<model::TextRun> normalize_runs(std::string_view text, std::vector<model::TextRun> runs);

// The runs, or one plain run with the whole text when there are none.
std::vector<model::TextRun> runs_of_text(std::string_view text, std::vector<model::TextRun> runs);

// The DrawingML underline types other than "none".
bool is_known_underline_style(std::string_view value);

}  // namespace slides::pptx
