// What a slide placeholder inherits from its layout, master and theme: the
// colour mapping in force, the box, alignment and anchor, and the text style
// (font family, size, colour, bold, italic, caps). All read the deck and
// allocate their results; none fails: a missing source moves on to the next.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/theme_catalogue.h"
#include "model/deck.h"

namespace slides::document {

// A text element's placeholder: its slide's layout, its idx (0 when none) and kind.
struct PlaceholderRef {
  std::string_view layoutId;
  uint32_t idx = 0;
  std::optional<model::PlaceholderKind> kind;
};

// The first master whose id is the layout's masterId, or null.
const model::Master* layout_master(const model::Deck& deck, const model::Layout& layout);
// The deck theme when the ids agree, else the first master theme with that id,
// else the deck theme; the deck theme without a master.
const model::Theme& master_theme(const model::Deck& deck, const model::Master* master);
// The built-in design variant of a theme, or null.
const catalogue::DesignVariant* theme_design(const model::Theme& theme);

model::ColorMapping color_mapping_of(const catalogue::DesignColorMap& pairs);
model::ColorMapping master_color_map(const model::Deck& deck, const model::Master* master);
const catalogue::TitleSlideLook* design_title_look(const model::Theme& theme, const model::Layout* layout);
model::ColorMapping effective_color_map(const model::Deck& deck, std::string_view layout_id,
                                        const std::optional<model::ColorMapping>& slide_map);
model::ColorMapping derived_layout_color_map(const model::Deck& deck, const model::Layout& layout);
std::optional<model::ColorMapping> layout_own_color_map(const model::Deck& deck, const model::Layout& layout);

std::optional<model::Transform> inherited_placeholder_box(const model::Deck& deck, std::string_view layout_id,
                                                          uint32_t idx, model::PlaceholderKind kind);
std::pair<model::ParagraphAlign, model::TextAnchor> inherited_placeholder_look(const model::Deck& deck,
                                                                               const PlaceholderRef& ref);
std::string inherited_placeholder_string(const model::Deck& deck, std::string_view layout_id, uint32_t idx,
                                         model::PlaceholderKind kind);
std::string inherited_placeholder_font(const model::Deck& deck, std::string_view layout_id, uint32_t idx,
                                       model::PlaceholderKind kind);

// The look a text element shows for its placeholder reference.
model::TextStyle resolve_text_style(const model::Deck& deck, const PlaceholderRef& ref);
std::optional<model::LevelStyle> first_level_style(const std::vector<model::LevelStyle>& levels);

// A text element without runs whose style font differs from `font` gets one
// run over its whole text carrying its own font.
void pin_text_font(model::TextElement& element, std::string_view font);

// The element's font family or colour, replaced by the new layout's value
// when it is still the old layout's.
std::string keep_own_font_family(const model::Deck& deck, const model::TextElement& element,
                                 std::string_view old_layout_id, std::string new_value);
std::string keep_own_style_color(const model::Deck& deck, const model::TextElement& element,
                                 std::string_view old_layout_id, std::string new_value);

}  // namespace slides::document
