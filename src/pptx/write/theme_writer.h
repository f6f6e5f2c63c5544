// The theme writer's pieces that other writers share: the p:bg of a master or
// layout written from its background colour or gradient.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawingml/fill.h"
#include "model/deck.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/fragments.h"
#include "pptx/write/save_context.h"

namespace slides::catalogue {
struct DesignVariant;
}  // namespace slides::catalogue

namespace slides::pptx {

inline constexpr std::string_view kThemeContentType = "application/vnd.openxmlformats-officedocument.theme+xml";

// <p:bg><p:bgPr>{fill}<a:effectLst/></p:bgPr></p:bg>: a picture fill when its
// relationship id is given, else the gradient, else the solid colour; a theme
// slot is written as the scheme colour of the role that plays it (lt1 under
// the usual map is bg1), a colour given with the theme colour it follows as
// that scheme colour, any other colour as srgbClr without its "#".
std::string write_bg_element(const markup::MarkupPrefixes& prefixes, const AttributePairs& pairs,
                             const model::ThemeColors& colors, std::string_view background,
                             const model::BackgroundGradient* gradient, const model::PictureFill* picture,
                             std::string_view picture_relationship_id, const model::ThemeColorRef* theme = nullptr);

// The background style a master shows: its own, else its design's while the
// master keeps the design's background slot; none otherwise.
std::optional<uint8_t> shown_background_style(const model::Master& master, const catalogue::DesignVariant* design);

// A master's background as its p:bg is written: the deck (theme colours and
// the master's colour map), the design of the deck's theme (none outside the
// catalogue), the picture with its relationship id, when it has one, and the
// background fill styles of the theme part the master follows as the save
// writes it (see theme_background_fills).
struct MasterBackground {
  const model::Deck& deck;
  const model::Master& master;
  const catalogue::DesignVariant* design = nullptr;
  const model::PictureFill* picture = nullptr;
  std::string picture_relationship_id;
  std::vector<drawingml::DrawingFill> theme_background_fills;
};

// The fills of a theme part's background fill style list, in order; none for
// a text that does not read as a theme.
std::vector<drawingml::DrawingFill> theme_background_fills(std::string_view theme_text);

// The master's p:bg (write_bg_element under the master's colour map), always
// a fill of its own, never a reference to a background style. A style the
// master was given (whatever its number) is one the package cannot name back,
// and the design's own style of 5 to 12 draws the theme's second or third
// background fill in the style's colour, which the element does not carry
// unless that fill is the plain colour (a solid fill of the placeholder
// colour, as the themes of new decks hold): both are noted as
// "background-style" with the style's number. The design's own style below 5
// is its colour and reads back as itself.
std::string write_master_bg_element(const markup::MarkupPrefixes& prefixes, const MasterBackground& background,
                                    std::vector<LoadNote>& notes);

}  // namespace slides::pptx
