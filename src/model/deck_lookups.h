// Finding a deck's records through one another: a layout, master or theme by
// its id, the master a layout hangs from and the theme a master draws with.
#pragma once

#include <string_view>

#include "model/deck.h"

namespace slides::model {

// The first master of that id, or null.
const Master* master_by_id(const Deck& deck, std::string_view id);
// The first master whose id is the layout's masterId, or null.
const Master* master_of_layout(const Deck& deck, const Layout& layout);
// The first layout of that id, or null.
const Layout* layout_by_id(const Deck& deck, std::string_view id);
// The master of the layout of that id; null where the layout or its master is missing.
const Master* master_of_layout_id(const Deck& deck, std::string_view layout_id);

// The theme record of that id: the deck theme when its id is that, else the
// first master theme of that id, or null.
const Theme* theme_by_id(const Deck& deck, std::string_view id);
// The theme a master draws with: the deck theme when the ids agree, else the
// first master theme of that id, else the deck theme; the deck theme without a master.
const Theme& theme_of(const Deck& deck, const Master* master);
// The theme the slides of the layout of that id draw with: its master's, as
// `theme_of` gives it.
const Theme& theme_of_layout(const Deck& deck, std::string_view layout_id);

}  // namespace slides::model
