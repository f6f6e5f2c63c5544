// The deck's title from the core properties part.
#pragma once

#include <optional>
#include <string>

#include "opc/package.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

inline constexpr std::string_view CORE_PROPERTIES_PART = "/docProps/core.xml";

// The first dc:title element of the document, in document order.
opc::XmlNode find_core_title(const opc::XmlDocument& document);

// The title of /docProps/core.xml, trimmed of white space; none when the part,
// the element or its text is missing or blank. A part that cannot be read costs
// the approximated note "title-unreadable" and the title; it never fails the read.
std::optional<std::string> read_core_title(const opc::Package& package, LoadNotes& notes);

}  // namespace slides::pptx
