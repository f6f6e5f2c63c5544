// The small decks of the theme edit tests (theme_edits_save_*), built here
// for what the corpus lacks: two masters on two theme parts with other
// colours, fonts and colour maps; shapes of layouts and masters in theme
// colours; text boxes whose font comes from the presentation's default text
// style; text outlines inherited from a master and with a compound line; and
// the parts they are made of.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pptx/read/fixture.h"

namespace slides::cli::theme_edits {

using pptx::testing::DeckFixture;

// An a:xfrm at that offset, 3000000 by 500000 EMU.
std::string box(int x, int y);

// A text box, placed by its id, of one paragraph whose run has the properties given.
std::string text_box(int id, std::string_view text, std::string_view run_props = "");

// A slide of a title, a body, a text box, a shape filled bg2 and a styled shape, then `tree`.
std::string slide_part(std::string_view title, std::string_view tree = "");

// The markup of a saved part's shape of that id, from its p:sp up to its end;
// empty where the part holds none.
std::string saved_shape_markup(const std::string& part, std::string_view id);

// One master on its own theme with a layout and a slide on it: its shapes and
// its layout's are filled with theme colours, and its slide holds a title, a
// body, a text box and a shape filled bg2.
DeckFixture one_theme_deck();

// The deck above with a second master on a theme part of its own (other
// colours, fonts and a dark colour map), its layout and a slide on it.
DeckFixture two_theme_deck();

// The deck above with a table style that takes its borders, fills and text
// colours from the theme and its colour map, and a table of it on the first
// slide; the second master (on its own theme, dark map) holds no slide, so a
// design keeps it.
DeckFixture two_theme_table_deck();

// Masters each on a theme part of their own: master n (of the master list)
// follows the theme part numbered `theme_of[n - 1]`, the presentation's theme
// relationship names theme1.xml, and the presentation's relationships list the
// masters in the order `listed` gives. Each master has a layout and a slide;
// theme 3 is green and set in Century Gothic.
DeckFixture several_masters_deck(const std::vector<int>& theme_of, const std::vector<int>& listed);

// The one-theme deck whose looks come from the theme in every way a design
// change moves: its layout, "Title Slide", takes its background from the
// theme's background fills (bgRef), its slide holds a table whose style takes
// its borders, fills and background from the theme's format scheme, and its
// styled shape glows in the theme's third effect style; its layout and slide
// each hold a picture outlined and glowing through its style references.
DeckFixture theme_looks_deck();

// The one-theme deck whose layout title is a rounded box filled with a tinted
// theme colour, which the slide's title, stating no fill or geometry, shows.
DeckFixture filled_layout_title_deck();

// The deck above whose layout is "Title Slide", which a design of the built-in
// Office layouts replaces by one of its own, passing on no fill or geometry;
// with `own_fill`, the slide's title states a fill of its own.
DeckFixture replaced_filled_layout_title_deck(bool own_fill);

// A colour map override that swaps light and dark.
extern const std::string kDarkOverride;

// The one-theme deck whose master has no title placeholder and whose layout,
// "Blank", has one and the dark colour map; its slide states that map too (a
// read leaves it out) and its title a box of its own. A design of the
// built-in Office layouts puts the slide on its own "Blank", where the title
// binds to nothing and takes the master's title style, tx1, through the
// slide's map.
DeckFixture dark_blank_layout_deck();

// The one-theme deck whose presentation's default text style names a font:
// "+mn-lt" (the theme's body font) or a font by name.
DeckFixture default_text_style_deck(std::string_view face);

// A master whose title style gives titles an outline without colour, a slide
// title that inherits it, a text box outlined with a double line and a shape
// with a double outline.
DeckFixture outline_deck();

// A shape filled and outlined in darkened accent colours through its style
// references, whose text takes the text colour and the theme's minor font.
std::string linked_shape(int id);

// The one-theme deck with the looks a theme-wide edit moves on every level:
// shapes of the master, the layout and the slide with fill, outline, glow,
// shadow and fill overlay in theme colours of their own; a layout body whose
// list style names the theme's heading font and a theme colour for its first
// two levels, which the slide's body uses; a text box of the heading font; a
// slide background of a theme colour and a layout background of a gradient of
// theme colours; a picture recoloured in a theme colour.
DeckFixture theme_classes_deck();

// A theme whose heading and body fonts are one, and a text box whose runs
// name the body font and the heading font: both are the text's typeface.
DeckFixture one_font_deck();

// A layout whose background is a picture: the colour under it is bg1's.
DeckFixture picture_background_deck();

// The one-theme deck whose slide's title, body and first text box have every
// run state a colour and typeface by value, the very ones they inherit (black,
// the theme's heading font for the title, its body font for the rest), and
// whose second text box states nothing.
DeckFixture stated_looks_deck();

// The same with the looks stated as the theme's: the master's title style in
// accent2, the slide's title runs in tx1 and the theme's body font, its body
// runs in accent1 and the heading font, its first text box's in tx2 and the
// heading font; the second text box states nothing. With `dark_second`, a
// second master on a theme of its own with the dark colour map and a layout.
DeckFixture theme_stated_looks_deck(bool dark_second = false);

// The one-theme deck with a table on its slide whose first cell is filled
// with a tinted accent1 and lined below in tx2 and left in accent3, and whose
// second cell is filled with bg2 and lined right in a colour by value.
DeckFixture themed_cells_deck();

// The one-theme deck with two patterned shapes on its master, its layout and
// its slide: one in a tinted accent1 over bg1, one in a colour by value over
// tx2.
DeckFixture patterned_shapes_deck();

// A request: its operation and its params as JSON text.
struct Edit {
  std::string op;
  std::string params;
};

}  // namespace slides::cli::theme_edits
