// Brings an a:bodyPr of a source part in line with a TextBody by attribute
// edits and one rewrite of its autofit child, so that every attribute and child
// the model does not describe (rotation, right-to-left columns, text warps…)
// keeps its bytes.
#pragma once

#include <optional>

#include "model/text.h"
#include "opc/xml.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx {

// Insets, columns, direction and wrap as attributes (a value the text shows
// without it removes the attribute: `inherited`, what a placeholder's binding
// gives, else the default); every autofit child goes and the body's own, where
// it is not the inherited one, takes the place of the first one (else after
// a:prstTxWarp, else first).
void patch_body_properties(opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes, opc::XmlNode body_properties,
                           const model::TextBody& body,
                           const std::optional<model::TextBody>& inherited = std::nullopt);

}  // namespace slides::pptx
