// The colour maps in force on layouts and slides, and the colour a
// placeholder shows through them: a theme link followed under a mapping, and
// the scheme colour its binding passes on shown in the slot a slide's own
// colour map gives it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/color_maps.h"
#include "document/binding.h"
#include "document/resolved_binding.h"
#include "model/deck.h"

namespace slides::document {

// The colour mappings in force come from the catalogue's one set of look-ups.
using catalogue::color_mapping_of;
using catalogue::design_title_look;
using catalogue::effective_color_map;
using catalogue::master_color_map;
// A layout's map for its part: its own or what it inherits, none when that
// equals its master's and what a read of a part stating none infers.
std::optional<model::ColorMapping> layout_own_color_map(const model::Deck& deck, const model::Layout& layout);

// A colour with a theme link takes the colour of the link's slot under the
// mapping, and the link that slot; unchanged without a link or where the
// theme has no such slot.
void follow_theme_color(std::string& color, std::optional<model::ThemeColorRef>& link, const model::Theme& theme,
                        const model::ColorMapping& mapping);

// A text colour and the theme link a style keeps for it.
struct TextInk {
  std::string color;
  std::optional<model::ThemeColorRef> colorTheme;
};

// The colour a placeholder shows on a slide with a colour map of its own of
// the theme colour its binding passes on by a scheme name (tx1, bg1, ...):
// that name's slot under the slide's map, as a read of the slide resolves it.
// None where the link names no scheme colour or the theme has no such slot.
std::optional<TextInk> slide_mapped_ink(const model::ThemeColorRef& link, const model::Theme& theme,
                                        const model::ColorMapping& slide_map);

// The colour a slide placeholder bound by `ref` that shows the colour `shown`
// of its binding takes on a slide with the colour map `slide_map`, as
// follow_slide_color_map gives it; none where `shown` is not the binding's
// scheme colour.
std::optional<TextInk> slide_binding_ink(const model::Deck& deck, const PlaceholderRef& ref, std::string_view shown,
                                         const model::ColorMapping& slide_map);
std::optional<TextInk> slide_binding_ink(const ResolvedBinding& at, std::string_view shown,
                                         const model::ColorMapping& slide_map);

// The colour and link a slide placeholder bound by `ref` shows as inherited,
// given what its binding resolves to (`resolved`): those, through the slide's
// own colour map `slide_map` where it has one, as slide_binding_ink gives them.
TextInk inherited_ink(const model::Deck& deck, const PlaceholderRef& ref, const model::TextStyle& resolved,
                      const std::optional<model::ColorMapping>& slide_map);
TextInk inherited_ink(const ResolvedBinding& at, const model::TextStyle& resolved,
                      const std::optional<model::ColorMapping>& slide_map);

// A placeholder on a slide with a colour map of its own shows the colour its
// binding passes on by a scheme name (tx1, bg1, ...) in the slot the slide's
// map gives that name, as a read of the slide resolves it; its style takes
// that colour where it shows the binding's and does not state its colour by
// value (its record); where nothing passes a look on, the text colour tx1
// does so. Nothing changes without a map. An empty one's paragraph end takes
// the flags its level gives, as pin_recoloured_paragraph_end pins them.
void follow_slide_color_map(model::TextElement& element, const model::Deck& deck, std::string_view layout_id,
                            const std::optional<model::ColorMapping>& slide_map);

// Where every run of a text that holds more than line breaks states one
// colour (by value or one theme colour, whole), its style shows that colour,
// as a read of the text gives it (the plain text colour tx1 with no link, as
// a read's style keeps it), and the runs no longer state it; a run of line
// breaks alone keeps the colour it showed. With `stated`, the runs stated
// the colour (they did not only show what their levels draw): where that is
// the plain text colour tx1, which the style keeps unlinked, the text states
// it by that theme colour, as a read records it. Nothing changes otherwise.
void show_runs_color_in_style(model::TextElement& element, bool stated);

}  // namespace slides::document
