// The colour mappings in force for masters, layouts and slides: a record's own
// map, else what its master's background style, the built-in design of its
// theme or the design's title-slide look give it. Read-only over the deck.
#pragma once

#include <optional>
#include <string_view>

#include "catalogue/theme_catalogue.h"
#include "model/deck.h"

namespace slides::catalogue {

// The mapping of a design's four pairs; a role the pairs lack keeps the light default.
model::ColorMapping color_mapping_of(const DesignColorMap& pairs);

// A master's own map; else, with a background style 1 to 12, the dark mapping
// when the style's background column is dk2 or dk1 and the light one
// otherwise; else the mapping of its theme's design; else the light mapping.
model::ColorMapping master_color_map(const model::Deck& deck, const model::Master* master);

// The title-slide look of the theme's design that a layout of type "title"
// shows: the one whose background, resolved through the theme's colours and
// upper-cased, equals the layout's; null otherwise.
const TitleSlideLook* design_title_look(const model::Theme& theme, const model::Layout* layout);

// What a layout without a map of its own inherits: the title look's mapping
// when it has one, else its master's.
model::ColorMapping layout_inherited_color_map(const model::Deck& deck, const model::Layout& layout);
// The same given the theme of the layout's master and that master's mapping.
model::ColorMapping layout_inherited_color_map(const model::Theme& theme, const model::Layout& layout,
                                               const model::ColorMapping& master_map);

// The mapping in force for a slide: its own, else its layout's own, else what
// the layout inherits; a layout that is missing gives the deck theme's mapping.
model::ColorMapping effective_color_map(const model::Deck& deck, std::string_view layout_id,
                                        const std::optional<model::ColorMapping>& slide_map);

// Removes every master, layout and slide map that repeats what the record
// would inherit without it. Each group's inherited maps are worked out before
// any map of that group goes. A layout or slide keeps the map it drops as the
// one its part states.
void drop_redundant_color_maps(model::Deck& deck);

// After what layouts and slides inherit changed (a master's map, say), each
// shows its own map as a read of its part would: a layout or slide whose part
// states a map that is no longer what it inherits shows that map again, and
// one whose own map is now what it inherits shows none (keeping it as the map
// its part states).
void settle_color_maps(model::Deck& deck);

// The same for one slide, against the layout it names in `deck` (a slide put
// on another layout, or brought in from elsewhere).
void settle_slide_color_map(const model::Deck& deck, model::Slide& slide);

}  // namespace slides::catalogue
