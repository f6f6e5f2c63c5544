// What reaches the kept markup of an opaque element (a chart or diagram frame,
// an embedded object) when its slide is patched: a new geometry written into
// its own transform elements, and, when it leaves the slide, the removal of
// the relationships that only its markup referred to.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "model/element.h"
#include "opc/package.h"
#include "opc/xml.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"

namespace slides::pptx::markup {

// The slide-space transform of the innermost group around the node: the
// p:grpSp ancestors composed from the outermost inward; none for an element
// outside any group, for a regrouped element, or when a group has no readable
// transform.
std::optional<opc::Xfrm> group_transform_of(opc::XmlNode node, bool regrouped);

// Writes the transform and flips into the element's own transform elements.
// Returns the note kind when nothing could be written: "group-child-geometry"
// (the element sits in a group with a transform) or "geometry" (it has no
// transform element).
std::optional<std::string> patch_opaque_xfrm(opc::XmlPatch& patch, opc::XmlNode element,
                                             const model::Transform& transform, bool flip_h, bool flip_v,
                                             bool regrouped);

// The values of every relationships-namespace attribute on the element and
// its descendants, and on every other element of the document.
std::set<std::string> relationship_ids_inside(opc::XmlNode element);
std::set<std::string> relationship_ids_outside(opc::XmlNode document_root, opc::XmlNode element);

// Removes, in ascending order, the slide part's relationships that only the
// removed element referred to; the first failure ends the walk.
opc::PackageResult<void> drop_removed_opaque_relationships(opc::Package& package, std::string_view slide_part,
                                                           opc::XmlNode document_root, opc::XmlNode element);

}  // namespace slides::pptx::markup
