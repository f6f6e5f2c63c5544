// The whole p:sp of a shape element or a text element that the source part
// does not have: a drawn shape, a text box, or a placeholder shape. The
// outermost p:sp carries the pending declarations; every inner writer gets the
// nested prefixes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/box.h"
#include "model/element.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/markup_paragraph.h"

namespace slides::pptx::markup {

// What of a text body's properties must be written apart from its text.
struct TextBodyChange {
  // Unset: unchanged; set to none: removed; set: the anchor token ("t", "ctr", "b").
  model::Settable<std::string> anchor;
  // The body properties that a:bodyPr is to be brought in line with; none: unchanged.
  std::optional<model::TextBody> body;
  // What a placeholder shows of body properties without its own: its
  // binding's (none: the defaults, as for any other text).
  std::optional<model::TextBody> inheritedBody;
  // One optional algn token per paragraph; none: unchanged.
  std::optional<AlignTokens> align;
  // The paragraphs (as the tokens count them) whose alignment the edit left
  // as the text showed it: their markup's algn stays as it stands, which
  // draws what it drew at a level whose alignment is other than the first's.
  std::vector<bool> alignKept;
  // For a text the edit changed on the same binding: each old line's
  // alignment as the text showed it and each new line's. A new line carried
  // over from an old one (by the edit's own record of where its characters
  // stand) whose alignment stayed keeps its markup's algn, as alignKept does.
  std::vector<model::ParagraphAlign> alignWas;
  std::vector<model::ParagraphAlign> alignNow;
  // The paragraphs (as the tokens count them) of a deeper level whose token
  // leaves them to what their level draws, which is what they show: nothing
  // of the first level's stands in for it.
  std::vector<bool> alignByLevel;
  // The algn token of what a paragraph stating none shows as inherited from
  // its binding, where the tokens leave it to that: a text body whose own list
  // style gives another alignment at its first level states it instead.
  std::optional<std::string> inheritedAlign;
  // A placeholder whose text is written states its style's size even where
  // its source states none: the layout's placeholder it binds to on the saved
  // slide gives another size, or none binds it.
  bool size = false;
  // The same for its style's typeface where the runs name none.
  bool font = false;
  // The list levels (bit i for level i) at which the text's levels on the
  // saved slide draw right to left: a paragraph written states its direction
  // only where its level draws another.
  uint16_t rightToLeft = 0;
  // Where those levels draw otherwise than where the source markup was read,
  // each paragraph's (as the tokens count them) list level and the direction
  // it shows, which its markup comes to state where its level draws
  // another; empty: none to restate.
  std::vector<std::pair<uint8_t, bool>> directions;
  bool operator==(const TextBodyChange&) const = default;
};

// What the presentation's default text style gives the runs of a text box or
// a shape at one list level that state none of their own, of what the model
// does not take from it: bold, italic, an underline, capitals and a drawn
// outline, each on or not.
struct DefaultRunLook {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool caps = false;
  bool outline = false;
  bool operator==(const DefaultRunLook&) const = default;
};
// Those of the list levels, level 1 first.
using DefaultRunLooks = std::vector<DefaultRunLook>;

// The a:lstStyle of a new text body that states off, level by level, what the
// defaults give: b="0", i="0", u="none", cap="none" and <a:ln><a:noFill/></a:ln>;
// with a typeface, a fill (<a:solidFill>…</a:solidFill>) or a size, its
// first level states them (<a:latin typeface="…"/>, sz="…");
// <a:lstStyle/> where there is nothing to state.
std::string new_list_style(std::string_view a, const DefaultRunLooks& defaults,
                           std::optional<std::string_view> level1_typeface = std::nullopt,
                           std::string_view level1_fill = {}, std::optional<double> level1_size = std::nullopt);

// <a:pPr algn="…"/> of an element alignment; empty for left.
std::string alignment_ppr(std::string_view a, model::ParagraphAlign align);

// The p:style through which a package read links the fill and outline colours
// to the theme colours given (fillTheme, lineTheme): references that add no
// look of their own (index 0, no font), carrying those colours; nothing when
// neither is given.
std::string theme_link_style(const MarkupPrefixes& nested, const std::optional<model::ThemeColorRef>& fill_theme,
                             const std::optional<model::ThemeColorRef>& line_theme);

// The a:p elements of a shape's text, each aligned as the shape is: its runs,
// else its text, each line one run with `text_run_markup` where it is given
// (an empty text then one empty run), else an empty paragraph for an empty text.
std::string shape_paragraphs(const MarkupPrefixes& nested, const model::ShapeElement& shape,
                             std::optional<std::string_view> text_run_markup = std::nullopt);

// The shape's <a:ln> with its transparency, theme colour, gradient and ends;
// empty without a line.
std::string shape_outline(const MarkupPrefixes& nested, const model::ShapeElement& shape);

// The p:sp of a new shape with shape id `id`; its picture fill is written only
// when the caller gives the fill's relationship id. Its runs state off what
// `defaults` would add to them.
std::string write_new_shape(const MarkupPrefixes& prefixes, uint32_t id, const model::ShapeElement& shape,
                            std::optional<std::string_view> picture_relationship_id = std::nullopt,
                            const DefaultRunLooks& defaults = {});

// How a placeholder's geometry and fill stand to what its binding passes on,
// which a read gives a placeholder that states neither of its own.
enum class VisualUse {
  // Its own, stated as they are (all an element that is no placeholder has).
  Own,
  // The ones passed on: it states neither and leaves them to the binding.
  PassedOn,
  // None where the binding passes some on: it states a rectangle without fill.
  Undrawn,
};

// What a new placeholder's runs state of its style where it is other than
// what the placeholder inherits; each none where it inherits its own.
struct NewTextLook {
  std::optional<double> size;
  std::optional<std::string> color;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<model::TextCap> cap;
  std::optional<std::string> font;
  // The theme font the stated typeface is named by, where it follows one.
  std::optional<model::ThemeFontSlot> fontTheme;
  VisualUse visual = VisualUse::Own;
  // What a text box's list style states off.
  DefaultRunLooks defaults;
  // The typeface a text box's list style states at its first level, and
  // whether it states the style's colour and size there.
  std::optional<std::string> listFont;
  bool listColor = false;
  bool listSize = false;
  bool operator==(const NewTextLook&) const = default;
};

// The p:sp of a new text element: a text box, or, with the attributes of its
// p:ph (such as ` type="title"`), a placeholder shape, whose runs state what
// `stated` gives.
std::string write_new_text_element(const MarkupPrefixes& prefixes, uint32_t id, const model::TextElement& text,
                                   const std::optional<std::string>& placeholder_attributes,
                                   const TextBodyChange& change,
                                   std::optional<std::string_view> picture_relationship_id = std::nullopt,
                                   NewTextLook stated = {});

}  // namespace slides::pptx::markup
