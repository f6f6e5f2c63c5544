// The built-in slide master "master1" and the nine layouts that hang on it:
// the design of a new deck, and the layout set of the Office designs. Every
// call builds fresh records that the caller owns.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/element.h"
#include "model/slide.h"
#include "model/text.h"

namespace slides::catalogue {

inline constexpr std::string_view kBuiltinMasterId = "master1";

// One placeholder of a built-in layout, before its box and look are added.
struct PlaceholderRow {
  std::uint32_t idx = 0;
  model::PlaceholderKind kind = model::PlaceholderKind::Body;
  std::optional<double> font_size;
};

// The paragraph alignment and text anchoring that a placeholder is given.
struct PlaceholderLook {
  std::optional<model::ParagraphAlign> align;
  std::optional<model::TextAnchor> anchor;
};

// The nine built-in layouts, in catalogue order, on the master "master1".
std::vector<model::Layout> builtin_layouts();

// One built-in layout from its id, display name and placeholder rows. Only
// the nine built-in ids are ever passed.
model::Layout builtin_layout(std::string_view id, std::string_view name,
                             std::span<const PlaceholderRow> rows);

// The box of placeholder `idx` on the built-in layout of that display name,
// with rotation 0; absent when the layout gives that placeholder no box.
std::optional<model::Transform> builtin_layout_box(std::string_view layout_name, std::uint32_t idx);

// The placeholder with its alignment and anchor replaced by the look that the
// built-in layout of that display name gives its idx (both absent when it
// gives none).
model::Placeholder builtin_layout_look(std::string_view layout_name,
                                       const model::Placeholder& placeholder);

// A copy of the placeholder with alignment and anchor taken from the look;
// without a look both become absent.
model::Placeholder set_placeholder_look(const model::Placeholder& placeholder,
                                        const std::optional<PlaceholderLook>& look);

// The built-in master "master1".
model::Master office_master();

}  // namespace slides::catalogue
