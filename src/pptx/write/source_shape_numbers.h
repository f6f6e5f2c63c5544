// The shape ids a source package already uses on each slide. The deck does not
// show every shape of a slide (placeholders of kinds it has no element for, for
// one), yet their ids stay taken when the slide is saved; an element made by
// editing must not be numbered onto them, or it reads back under another id.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "opc/package.h"
#include "opc/xml.h"

namespace slides::pptx {

// The highest cNvPr id of a parsed slide part; none when it has none.
std::optional<uint32_t> highest_shape_id(const opc::XmlDocument& part);
// Slide part to its highest cNvPr id (none: the part has none), for parts
// already parsed.
using KnownShapeIds = std::map<std::string, std::optional<uint32_t>, std::less<>>;

// Slide id to the highest cNvPr id of that slide's part. Slides whose part is
// missing or unreadable are left out; the result is empty for a package
// without a presentation part. Only the parts `known` lacks are parsed.
std::map<std::string, uint32_t> highest_shape_ids(const opc::Package& package, const KnownShapeIds& known = {});

}  // namespace slides::pptx
