// The look a text element resolves to: a placeholder's, what its binding
// passes on, else the design's look over the master's text styles; a text
// box's, what a read gives one that states nothing of its own. And the whole
// of what a placeholder's binding gives it (binding_look).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "document/binding.h"
#include "document/passed_on_look.h"
#include "document/resolved_binding.h"
#include "document/run_level_flags.h"
#include "model/deck.h"

namespace slides::document {

std::pair<model::ParagraphAlign, model::TextAnchor> inherited_placeholder_look(const model::Deck& deck,
                                                                               const PlaceholderRef& ref);
std::pair<model::ParagraphAlign, model::TextAnchor> inherited_placeholder_look(const ResolvedBinding& at);
std::string inherited_placeholder_string(const model::Deck& deck, std::string_view layout_id, uint32_t idx,
                                         model::PlaceholderKind kind);
std::string inherited_placeholder_font(const model::Deck& deck, std::string_view layout_id, uint32_t idx,
                                       model::PlaceholderKind kind);

// The look a text element shows for its placeholder reference. A reference
// without kind gives the look of a new text box: the body font of the theme of
// the deck's first master, the default size and the design's body text colour
// (the theme's dk1 for a theme that is no built-in design). `designed` as
// for passed_on_look.
model::TextStyle resolve_text_style(const model::Deck& deck, const PlaceholderRef& ref,
                                    DesignedParts designed = DesignedParts::PassOnTheirLooks);
model::TextStyle resolve_text_style(const ResolvedBinding& at,
                                    DesignedParts designed = DesignedParts::PassOnTheirLooks);

// The look a package read gives a text box that states nothing of its own
// under a theme and colour map: what the reader works out of the
// presentation's default text style (its first level's typeface, size,
// colour, flags and outline; the theme's body font, the default size and the
// text colour tx1 through the map where it states none).
model::TextStyle text_box_look(const model::Deck& deck, const model::Theme& theme, const model::ColorMapping& map);

// The colour of `text_box_look` on a slide of the layout: through the colour
// map in force on the slide (its own map, else its layout's), against the
// theme of the layout's master.
std::string text_box_color(const model::Deck& deck, std::string_view layout_id,
                           const std::optional<model::ColorMapping>& slide_map);
// The look a package read gives a text box on a slide of the layout that
// states nothing of its own: `text_box_look` under the theme of the layout's
// master and the colour map in force on the slide (its own map, else its
// layout's).
model::TextStyle text_box_style(const model::Deck& deck, std::string_view layout_id,
                                const std::optional<model::ColorMapping>& slide_map);
model::TextStyle text_box_style(const model::Deck& deck, const model::Slide& slide);
// The same on a slide of the reference's layout.
model::TextStyle text_box_style(const ResolvedBinding& at, const std::optional<model::ColorMapping>& slide_map);

// What a placeholder shows of its binding, what passes on asked once: what
// passes on (passed_on_look), the style it resolves to (resolve_text_style)
// and the alignment and anchor it inherits (inherited_placeholder_look).
struct BoundLook {
  std::optional<model::PassedOnLook> passedOn;
  model::TextStyle style;
  model::ParagraphAlign align = model::ParagraphAlign::Left;
  model::TextAnchor anchor = model::TextAnchor::Top;
};
BoundLook bound_look(const ResolvedBinding& at);

// What binding a placeholder element of the reference gives it, as far as
// binding it again moves it (reinherit_placeholder): whether its layout
// answers to it, the box it inherits and whether a read places it there
// (`placed`) or binds it to several placeholders none more than the others
// (`ambiguous`), the style it resolves to, the colour that shows through the
// slide's own colour map (`slide_map`), the flags each list level gives its
// runs, what the binding passes on, and the alignment and anchor it inherits.
// Kept where the element leaves a slide, so that it can be bound again where
// it comes back.
struct BindingLook {
  bool answered = false;
  std::optional<model::Transform> box;
  bool placed = false;
  bool ambiguous = false;
  model::TextStyle style;
  std::string ink;
  BindingFlags levelFlags;
  // What each list level draws of size, typeface and colour beneath the
  // element's own list style (binding_level_looks).
  model::LevelLooks levelLooks;
  std::optional<model::PassedOnLook> passedOn;
  model::ParagraphAlign align = model::ParagraphAlign::Left;
  model::TextAnchor anchor = model::TextAnchor::Top;
  // The list levels at which it draws right to left (binding_right_to_left).
  uint16_t rightToLeft = 0;
  // The alignment its list levels give (binding_level_aligns).
  model::LevelAligns levelAligns;
  bool operator==(const BindingLook&) const = default;
};
BindingLook binding_look(const model::Deck& deck, const PlaceholderRef& ref,
                         const std::optional<model::ColorMapping>& slide_map);

}  // namespace slides::document
