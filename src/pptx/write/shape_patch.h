// One matched shape of an existing slide part rewritten in place: the model
// element is compared with its base element (the same element as the source
// read gives it) field group by field group, and only the markup that owns a
// changed group is edited. What the markup cannot carry becomes a note.
#pragma once

#include "model/element.h"
#include "opc/xml.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/markup_shapes.h"
#include "pptx/write/shape_patch_input.h"

namespace slides::pptx {

// Patches the shape `node` (p:sp, p:pic, p:graphicFrame, p:contentPart or an
// mc:AlternateContent block) from `base` to `next`. Notes "link" and "kind",
// and those of the kind steps.
SaveResult<void> patch_shape(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                             const ShapePatchInput& input, opc::XmlNode node, const model::Element& base,
                             const model::Element& next, const markup::TextBodyChange& change);

// Whether two theme colour references are both present and the same.
bool theme_refs_match(const std::optional<model::ThemeColorRef>& a, const std::optional<model::ThemeColorRef>& b);

// The base element with the colours that are only the resolution of an
// unchanged theme colour reference taken over from the model element.
model::Element normalized_base(const model::Element& base, const model::Element& next);

}  // namespace slides::pptx
