// The theme a slide's markup draws its theme links with, and the links of an
// element written to a slide that would draw there otherwise than the model
// shows: such a link is left out and the look written as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/deck.h"

namespace slides::pptx {

// The theme colours a slide's markup draws with: its master's theme's, and
// the colour mapping in force.
struct SlideColors {
  model::ThemeColors colors;
  model::ColorMapping map;
  bool operator==(const SlideColors&) const = default;
};

// The colours and the theme fonts (its master's theme's) of a slide.
struct SlideLinks {
  SlideColors colors;
  model::ThemeFonts fonts;
};

// The theme and colour mapping a slide's markup draws with.
struct SlideTheme {
  const model::Theme* theme = nullptr;
  model::ColorMapping map;
};

SlideTheme theme_of_slide(const model::Deck& deck, const model::Slide& slide);
SlideLinks links_of_slide(const model::Deck& deck, const model::Slide& slide);

// The deck's first slide of that id; null without the deck or such a slide.
const model::Slide* find_slide(const model::Deck* deck, std::string_view slide_id);

// None without the deck or where it has no such slide.
std::optional<SlideLinks> slide_links(const model::Deck* deck, std::string_view slide_id);

// Leaves out a theme link that, read on the slide, gives another colour than
// the one shown: the colour is then written as it is. Whether one was left out.
bool drop_broken_link(std::optional<model::ThemeColorRef>& link, const std::optional<std::string>& shown,
                      const SlideColors& slide);

// The same for a theme font link and the typeface shown.
bool drop_broken_font_link(std::optional<model::ThemeFontSlot>& link, const std::optional<std::string>& shown,
                           const model::ThemeFonts& fonts);

// The gradient stops' links, each as drop_broken_link.
void drop_broken_stop_links(std::vector<model::GradientStop>& stops, const SlideColors& slide);

// The fill, outline, text style and run links of a shape or text element that
// would draw otherwise on the slide, left out; whether one was. The links of
// gradient stops are left out alike but not counted: they are kept for theme
// changes alone.
bool drop_broken_links(model::ShapeElement& shape, const SlideLinks& slide);
bool drop_broken_links(model::TextElement& text, const SlideLinks& slide);
// The run links of a table's cells, likewise.
bool drop_broken_links(model::TableElement& table, const SlideLinks& slide);

}  // namespace slides::pptx
