// The text of a slide master part written from its record: its placeholder
// shapes, its colour map, the list of its layouts and its title, body and
// other text styles. What each placeholder and text style states of its
// colour is what the caller hands in; nothing here works out a look.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/deck.h"
#include "pptx/markup/layout_part.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

// The text colour each of a master's text styles states at its first level.
struct MasterTextLooks {
  PlaceholderLook title;
  PlaceholderLook body;
  PlaceholderLook other;
};

// <p:txStyles> with the title, body and other styles of the record, each
// level as a list style writes it (a theme font the level names as "+mj-lt"
// or "+mn-lt"), the first with the colour given. A style without a first
// level states one naming the theme's font for it (major for titles, minor
// for the rest) with that colour, as every master part states a first level.
std::string write_master_text_styles(const MarkupPrefixes& prefixes, const model::MasterTextStyles& styles,
                                     const MasterTextLooks& looks);

// What the caller writes of a master part itself: the p:bg (or nothing) and
// its p:sldLayoutId entries.
struct MasterPartPieces {
  std::string_view background;
  std::string_view layout_ids;
};

// The whole text of a master part: the background, one placeholder shape per
// placeholder in list order (ids from 2, each with its look from
// `placeholder_looks`, none past its end), the colour map, the layout list
// and the text styles.
std::string write_master_part(const model::Master& master, const model::ColorMapping& map,
                              std::span<const PlaceholderLook> placeholder_looks, const MasterTextLooks& text_looks,
                              const MasterPartPieces& pieces);

}  // namespace slides::pptx::markup
