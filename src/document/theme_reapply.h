// Theme reapplication: a new theme installed in a working copy of the deck,
// and the masters, layouts and slides brought to it wherever they still show
// what the old theme gave them. A colour or font that a user set stays.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/resolved_style.h"
#include "model/deck.h"

namespace slides::document {

// The look a text element inherits from its layout, master and theme, as far
// as a theme change moves it.
struct InheritedLook {
  std::string font;
  std::string color;
  std::optional<model::ThemeColorRef> colorTheme;
  std::string major;
  std::string minor;
  bool operator==(const InheritedLook&) const = default;
};

// A theme an element was shown under, shared; two are alike where their
// themes are.
struct SharedTheme {
  std::shared_ptr<const model::Theme> theme;
  bool operator==(const SharedTheme& other) const {
    return theme == other.theme || (theme && other.theme && *theme == *other.theme);
  }
};

// What a theme change, or an edit of what layouts and masters pass on, would
// move in the look of one slide element: the look a text element inherits,
// the layout its slide is on and what a placeholder's binding gives it there,
// and the theme (its colours, fonts and format scheme) and colour map the
// element is shown in.
struct ElementThemeLook {
  std::optional<InheritedLook> text;
  std::string layoutId;
  std::optional<BindingLook> binding;
  SharedTheme theme;
  model::ColorMapping mapping;
  bool operator==(const ElementThemeLook&) const = default;
};

// The look an element of the slide is shown in under the deck as it is; none
// for elements whose kinds a theme change leaves alone. Elements of one slide
// other than text elements share one look.
std::optional<ElementThemeLook> element_theme_look(const model::Deck& deck, const model::Slide& slide,
                                                   const model::Element& element);

// Brings a copy of an element, kept while the deck showed it in `was`, to the
// deck as it is now, as the edits since brought the elements on the slides: a
// placeholder is bound again from what its binding gave it to what it gives
// now (reinherit_placeholder); an inherited look, the looks its style
// references give, theme fonts and theme-linked colours that are still what
// `was` gave follow; a font or colour a user set stays. False when nothing
// changed.
bool follow_theme_since(model::Element& element, const ElementThemeLook& was, const model::Deck& deck,
                        const model::Slide& slide);

// What every master's background becomes: a colour text (a slot name or the
// design's background colour) and, when explicit, the background style number
// the masters then carry.
struct BackgroundRequest {
  std::string color;
  bool explicitStyle = false;
  uint8_t style = 0;
};

// A slide put on a layout whose colour map or theme differs from its old
// layout's: its colours named by a scheme colour (bg1, tx1, bg2, tx2) take the
// slot the new map gives, its theme colours the new theme's, and the looks of
// its style references follow, each where it still shows what the old map and
// theme gave it, as the saved slide reads back under the new ones. Themes are
// told apart by identity: the same theme record is the same theme.
void follow_slide_colors(model::Slide& slide, const model::Theme& old_theme, const model::ColorMapping& old_map,
                         const model::Theme& new_theme, const model::ColorMapping& new_map);

// A slide put on another layout, of another master by a structural theme
// change or by the user (`old_slide` in `old_deck` is the slide before it):
// its text boxes' inherited looks and, as `follow_slide_colors` brings them,
// its colours follow the new layout's theme and colour map.
void follow_slide_master(model::Slide& slide, const model::Deck& old_deck, const model::Slide& old_slide,
                         const model::Deck& new_deck);

// The own shapes of a layout or master of the deck, read under one theme and
// colour map, brought to another as its part reads back under it: as
// `reapply_theme` brings them.
void follow_tree_theme(const model::Deck& deck, std::vector<model::Element>& elements, const model::Theme& old_theme,
                       const model::ColorMapping& old_map, const model::Theme& new_theme,
                       const model::ColorMapping& new_map);

// The deck's table styles as a read of its package gives them under the
// theme and colour map of its first master, brought from those of `old` (the
// deck before a change): each value still what `old`'s first master gave
// follows; one edited since stays.
void follow_table_styles(model::Deck& deck, const model::Deck& old);

// Installs the theme as the deck's theme, applies the background request,
// gives the old design's title layout the new design's title background, and
// refreshes the inherited text looks, theme fonts and theme-linked colours of
// the slides and of the layouts' and masters' own shapes. With a background
// request (a design or background change) every master takes the theme (no
// master themes left, no master colour maps, every master named after it);
// without one (the theme's own colours or fonts edited) only the masters on
// the deck theme do, keeping their colour maps, and a master on a theme of its
// own keeps it. Never fails.
void reapply_theme(model::Deck& deck, model::Theme theme, const std::optional<BackgroundRequest>& request);

}  // namespace slides::document
