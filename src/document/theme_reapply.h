// Theme reapplication: a new theme installed in a working copy of the deck,
// and the masters, layouts and slides brought to it wherever they still show
// what the old theme gave them. A colour or font that a user set stays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/deck.h"

namespace slides::document {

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

// Installs the theme as the deck's theme (no master themes left, no master
// colour maps, every master named after it), applies the background request,
// gives the old design's title layout the new design's title background, and
// refreshes the slides' inherited text looks, theme fonts and theme-linked
// colours. Never fails.
void reapply_theme(model::Deck& deck, model::Theme theme, const std::optional<BackgroundRequest>& request);

}  // namespace slides::document
