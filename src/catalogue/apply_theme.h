// Applying a theme design's layouts to a deck: the layouts of the masters in
// use give way to the design's layouts, the master placeholders move to the
// design's geometry, and every slide is pointed at the layout that replaces
// its own. The deck's theme is left to the caller.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "catalogue/theme_layouts.h"
#include "model/deck.h"
#include "model/theme.h"

namespace slides::catalogue {

// The design ids whose layouts are the nine built-in layouts on the built-in
// master's geometry.
bool is_office_design(std::string_view design_id);

// Rebuilds the first master (in deck order) that owns a layout named in
// `layouts_in_use`, with its layouts, after the design; `colors` (the theme
// about to be applied) resolve the design's layout backgrounds. The result is
// that master's id; absent, with the deck unchanged, when the design has no
// layout set or no master is in use.
std::optional<std::string> apply_office_theme(model::Deck& deck, std::string_view design_id,
                                              const model::ThemeColors& colors,
                                              const std::set<std::string>& layouts_in_use);
std::optional<std::string> apply_office_theme(const ThemeLayoutCatalogue& catalogue, model::Deck& deck,
                                              std::string_view design_id, const model::ThemeColors& colors,
                                              const std::set<std::string>& layouts_in_use);

// A layout id made from a display name: ASCII letters in lower case, digits
// as they are, every run of other characters one "-" (none leading or
// trailing); "layout" when nothing is left.
std::string layout_slug(std::string_view name);

}  // namespace slides::catalogue
