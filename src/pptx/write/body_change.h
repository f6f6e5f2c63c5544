// What of a text body's properties a save must rewrite apart from its text:
// the anchor, the body properties and the alignment of each paragraph, worked
// out against the base element and the look the layout's placeholder gives.
//
// Whole elements are compared with the model's derived equality (a NaN
// anywhere makes an element count as changed).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/element.h"
#include "pptx/write/markup_shapes.h"
#include "pptx/write/slide_writer.h"

namespace slides::pptx {

// The layouts of an element's slide: the base slide's and the saved slide's.
struct SlideLayouts {
  std::string_view base;
  std::string_view next;
};

// The layout placeholder a slide placeholder binds to on that layout, as a
// package read binds it (model::bind_in_list): the one of its idx (of its kind
// where several share it), else the only one of its kind or among several the
// one whose idx is its own; none for an element that is no placeholder or that
// nothing binds.
const LayoutPlaceholderEntry* bound_layout_placeholder(std::span<const LayoutPlaceholderEntry> placeholders,
                                                       std::string_view layout_id, const model::TextElement& element);

// Whether a read of the saved slide binds the placeholder by its idx to a
// placeholder shape of the layout that the deck does not list (a chart or
// table placeholder): it then shows what that shape passes on, which is not
// what the session shows, so the text states its own look.
bool bound_to_unlisted(const model::Deck* deck, std::string_view layout_id, const model::TextElement& element);

// The bold and italic that such a shape gives on where the text shows them
// off: the text's runs state them off.
struct FlagsOff {
  bool bold = false;
  bool italic = false;
};
FlagsOff unlisted_flags_off(const model::Deck* deck, std::string_view layout_id, const model::TextElement& element);
// The runs of the text with the flags chosen stated off where they state
// nothing of them.
std::vector<model::TextRun> runs_with_flags_off(const model::TextElement& element, std::vector<model::TextRun> runs,
                                                FlagsOff off);

// The text style that a text of the element's kind shows on a slide of the
// layout with nothing of its own, its colour through the slide's own colour
// map `slide_map` where it has one; none without the deck.
std::optional<model::TextStyle> inherited_text_style(const model::Deck* deck, std::string_view layout_id,
                                                     const model::TextElement& element,
                                                     const std::optional<model::ColorMapping>& slide_map = {});

// The typeface a text box's list style is to state at its first level: its
// style's, where its runs name several typefaces (a read then gives the style
// what the runs inherit) and `given`, what they inherit without it, is
// another; none otherwise and for a placeholder.
std::optional<std::string> list_font_to_state(const model::TextElement& element, std::string_view given);

// Whether a text box's list style is to state its style's colour (size) at
// its first level: where its runs show several colours (sizes), each its own
// or the style's, a read gives the style what the runs inherit, and `given`,
// what they inherit without it, is another. Never for a placeholder.
bool list_color_to_state(const model::TextElement& element, const model::TextStyle& given);
bool list_size_to_state(const model::TextElement& element, double given);

// The colour, theme link and all, that a text of the element's kind shows on a
// slide of the layout without a colour of its own (through the slide's own
// colour map `slide_map` where it has one); none without the deck.
struct InheritedColor {
  std::string color;
  std::optional<model::ThemeColorRef> colorTheme;
  bool operator==(const InheritedColor&) const = default;
};
std::optional<InheritedColor> inherited_color(const model::Deck* deck, std::string_view layout_id,
                                              const model::TextElement& element,
                                              const std::optional<model::ColorMapping>& slide_map = {});

// Whether a text element shows the colour, theme link and all, that a text of
// its kind shows on a slide of the layout without a colour of its own; true
// without the deck to ask.
bool shows_inherited_color(const SlideWriterContext& writers, std::string_view layout_id,
                           const model::TextElement& element);

// The text body change of a text element against its base element (none for a
// new element). An alignment, anchor or body properties that the element
// keeps are written again when what its placeholder inherits differs between
// the layouts (read from the decks of the context where it has them, as a
// package read binds the placeholder); a placeholder's size is to be stated
// where the saved layout gives another. A text box's paragraphs take the
// context's `text_box_align` where they state none.
markup::TextBodyChange text_element_body_change(const SlideWriterContext& writers, SlideLayouts layouts,
                                                const model::TextElement* base, const model::TextElement& next);

// Whether a text element's box is left to its layout in the markup: it is
// inherited, and a read of the saved slide binds a placeholder that gives it
// a box (without the deck, whenever it is inherited). One that nothing gives a
// box, or that binds ambiguously, states its own box so that it reads back.
bool placed_by_layout(const model::Deck* deck, std::string_view layout_id, const model::TextElement& element);

// A shape's change: its body properties only.
markup::TextBodyChange shape_body_change(const model::ShapeElement& base, const model::ShapeElement& next);

// Whether nothing is to be rewritten.
bool body_change_empty(const markup::TextBodyChange& change);

}  // namespace slides::pptx
