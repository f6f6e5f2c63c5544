// The placeholder shapes of an existing layout or master part brought from
// one placeholder list to another, as text: the shapes kept are edited where
// their placeholders changed, those of placeholders removed go, those of
// placeholders added are written anew. Every byte the edit does not own
// survives. The save writes a layout's or master's part so; what the part
// then passes on can be read from the same text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/deck.h"
#include "opc/xml.h"
#include "opc/xml_patch.h"
#include "pptx/markup/layout_part.h"

namespace slides::pptx::markup {

// The shape's p:ph, or the null node.
opc::XmlNode ph_of(opc::XmlNode shape);

// A placeholder shape takes another idx (none for 0).
void patch_placeholder_idx(opc::XmlPatch& patch, opc::XmlNode shape, uint32_t idx);

// Records that the fragment goes right after the element's start tag; a
// self-closing element without children (as rendered with the edits so far)
// becomes an element with start and end tag around it.
void insert_first_child(opc::XmlPatch& patch, opc::XmlNode element, std::string_view fragment);

// What a placeholder whose markup a package's part held passes on, as read;
// none for one a design or the session made, whatever its looks come from.
inline const model::PassedOnLook* look_as_read(const model::Placeholder& placeholder) {
  const model::PlaceholderProvenance& provenance = *placeholder.provenance;
  return provenance.markupFromPackage && provenance.passedOn ? &*provenance.passedOn : nullptr;
}

// The text colour the shape of an added placeholder states; an empty function
// states none.
using AddedPlaceholderLook = std::function<PlaceholderLook(const model::Placeholder&)>;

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

// The text of a layout or master part (`text`, whose parsed root is `root`)
// with its cSld name (when a new one is given) and its placeholder shapes
// brought from the old list to the new one; an added placeholder's shape, and
// a kept one whose list levels went (a design's), states the colour
// `added_look` gives it. The placeholder shapes then stand in the new list's
// order (a read lists a part's placeholders in its shapes' order), shapes of
// no placeholder where they stood. None where the part's placeholder shapes
// of a kind do not line up with the old list, one for one and kind for kind.
std::optional<std::string> patched_placeholder_part(std::string_view text, opc::XmlNode root,
                                                    const std::optional<std::string>& new_name,
                                                    const std::vector<model::Placeholder>& before,
                                                    const std::vector<model::Placeholder>& now,
                                                    const AddedPlaceholderLook& added_look = {},
                                                    bool redesigned = false);

}  // namespace slides::pptx::markup
