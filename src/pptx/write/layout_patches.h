// Edits of an existing layout or master part: its name and placeholder shapes,
// and a layout's background. Every byte the edit does not own survives.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/deck.h"
#include "pptx/markup/placeholder_shapes.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

using markup::AddedPlaceholderLook;
using markup::drops_read_visual;
using markup::placeholders_unchanged_in_part;

// Brings the part's cSld name (when a new one is given) and its placeholder
// shapes from the old list to the new one, as markup::patched_placeholder_part
// gives its text (whose placeholder helpers the writer names as its own). Shapes that do not line up with the old list leave the part
// as it was, with a "placeholders" note.
SaveResult<void> patch_placeholder_shapes(SaveContext& context, std::string_view part,
                                          const std::optional<std::string>& new_name,
                                          const std::vector<model::Placeholder>& before,
                                          const std::vector<model::Placeholder>& now, std::string_view id,
                                          const AddedPlaceholderLook& added_look = {}, bool redesigned = false);

// The part's shape tree holds no placeholder shape of a kind the model has no
// placeholder for (a chart, table or media placeholder, say): its placeholder
// shapes are those its model list names. False without a shape tree.
bool holds_only_model_placeholders(opc::XmlNode root);

// Makes the layout part's p:bg follow the layout's background picture,
// gradient or colour; the picture gets an image relationship of the part, and
// image relationships the part's markup no longer names are dropped.
SaveResult<void> patch_layout_background(SaveContext& context, std::string_view part, const model::Layout& layout);

}  // namespace slides::pptx
