// The shape reader: one p:sp or p:cxnSp of a shape tree turned into a text
// element (placeholders and text boxes), a shape element (drawn shapes) or
// nothing, with a note, when it cannot be represented.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/element.h"
#include "opc/xml.h"
#include "opc/xml_lookup.h"
#include "pptx/read/placeholder_element.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// Appends zero or one element; placeholders bind to placeholder_sources(context).
void read_shape(const ReadContext& context, opc::XmlNode sp, const std::optional<opc::Xfrm>& parent,
                const std::optional<std::string>& group_id, std::vector<model::Element>& out, LoadNotes& notes);

// The same with the placeholder sources given.
void read_shape_with(const ReadContext& context, const PlaceholderSources& sources, opc::XmlNode sp,
                     const std::optional<opc::Xfrm>& parent, const std::optional<std::string>& group_id,
                     std::vector<model::Element>& out, LoadNotes& notes);

}  // namespace slides::pptx
