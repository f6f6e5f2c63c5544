// What the theme's design gives a placeholder where no package passes a look
// on: the ink of its built-in design variant and the text style of that
// design over the master's text styles.
#pragma once

#include <optional>

#include "catalogue/theme_catalogue.h"
#include "catalogue/theme_layouts.h"
#include "document/binding.h"
#include "document/resolved_binding.h"
#include "model/deck.h"

namespace slides::document {

// The built-in design variant of a theme, or null.
const catalogue::DesignVariant* theme_design(const model::Theme& theme);

// The colour the theme's design gives a placeholder of a layout, as a theme
// colour or a colour text: what a slide placeholder of a layout without a
// look of a package's shows, and what the layout's own list style states when
// it is written. None when the theme of the layout's master is no built-in design.
std::optional<catalogue::DesignInk> designed_placeholder_ink(const model::Deck& deck, const model::Layout& layout,
                                                             uint32_t idx, model::PlaceholderKind kind);
// The same for a placeholder of a master: what the master gives whatever the layout.
std::optional<catalogue::DesignInk> designed_master_placeholder_ink(const model::Deck& deck, const model::Master& master,
                                                                    model::PlaceholderKind kind);

// The look of the theme's design and the master's text styles, for what
// passes on no look of a package's.
model::TextStyle designed_text_style(const model::Deck& deck, const PlaceholderRef& ref);
model::TextStyle designed_text_style(const ResolvedBinding& at);

}  // namespace slides::document
