// A changed position, size, rotation or flip of an element written back into
// its source a:xfrm (p14:xfrm for an ink content part). Inside p:grpSp groups
// the markup keeps the child coordinates of the innermost group, so the model's
// slide coordinates are mapped back into them; where no whole numbers map back
// exactly, or a group on the way is rotated or flipped, the markup stays as it
// is and a note says so.
#pragma once

#include <optional>

#include "model/element.h"
#include "opc/xml.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/shape_patch_input.h"

namespace slides::pptx {

struct Flips {
  bool h = false;
  bool v = false;
};

// Writes the transform of a p:sp, p:cxnSp, p:pic or p:contentPart; the flips
// only for the kinds that have them. Notes: "group-child-geometry" and
// "geometry".
void patch_element_xfrm(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                        opc::XmlNode node, const model::Transform& transform, std::optional<Flips> flips,
                        const NoteTarget& target);

// The child-space box that maps back exactly onto the transform through the
// group transform, or none.
std::optional<model::Transform> child_transform(const opc::Xfrm& group, const model::Transform& transform);

}  // namespace slides::pptx
