// How a slide's placeholders find their place on another layout: the layout's
// title, subtitle, body and picture placeholders, matched by idx and kind,
// else by kind alone.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/deck.h"

namespace slides::document {

// The kinds a slide placeholder is matched by when its layout changes; the
// others (date, footer, slide number, …) follow their own rules.
bool is_matched_kind(model::PlaceholderKind kind);

struct PlaceholderKey {
  uint32_t idx = 0;
  model::PlaceholderKind kind = model::PlaceholderKind::Title;
};

// The title, subtitle, body and picture placeholders of a layout, in its order.
std::vector<PlaceholderKey> collect_placeholder_keys(const std::vector<model::Placeholder>& placeholders);

// The key a slide placeholder takes: its own idx and kind when the layout has
// them (used or not), else the first unused key of its kind. The chosen idx is
// marked used.
std::optional<PlaceholderKey> match_layout_placeholder(const std::vector<PlaceholderKey>& keys,
                                                       std::vector<uint32_t>& used, model::PlaceholderKind kind,
                                                       std::optional<uint32_t> idx);

}  // namespace slides::document
