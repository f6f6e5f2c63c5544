// Edits of an existing layout or master part: its name and placeholder shapes,
// and a layout's background. Every byte the edit does not own survives.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/deck.h"
#include "opc/xml_patch.h"
#include "pptx/write/layout_markup.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

// Records that the fragment goes right after the element's start tag; a
// self-closing element without children (as rendered with the edits so far)
// becomes an element with start and end tag around it.
void insert_first_child(opc::XmlPatch& patch, opc::XmlNode element, std::string_view fragment);

// The text colour the shape of an added placeholder states; an empty function
// states none.
using AddedPlaceholderLook = std::function<markup::PlaceholderLook(const model::Placeholder&)>;

// A placeholder made here in place of a read one that drew a geometry or fill
// of its own (a design's, kept in the read one's part) draws none: the part's
// geometry and fill go, though the two state alike all that is compared.
bool drops_read_visual(const model::Placeholder& before, const model::Placeholder& now);

// The part needs no placeholder edit to go from the old list to the new one.
// `redesigned`: a design was applied since the read, whose placeholders made
// anew no longer show the looks the read ones passed on, though the two state
// alike all that is compared: their shapes' list styles are written anew.
bool placeholders_unchanged_in_part(const std::vector<model::Placeholder>& before,
                                    const std::vector<model::Placeholder>& now, bool redesigned = false);

// Brings the part's cSld name (when a new one is given) and its placeholder
// shapes from the old list to the new one; an added placeholder's shape, and
// a kept one whose list levels went (a design's), states the colour
// `added_look` gives it. Shapes that do not line up with the old
// list leave the part as it was, with a "placeholders" note.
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
