// Small edits of one element of a part's text, recorded in the part's XmlPatch:
// content appended at the element's end, and the prefix an element itself is
// written with.
#pragma once

#include <string>
#include <string_view>

#include "opc/xml.h"
#include "opc/xml_patch.h"

namespace slides::pptx {

// The fragment becomes the element's last content: a self-closing element is
// written as its opening tag, the fragment and its end tag; otherwise the
// fragment goes before the element's last "</".
void append_content(opc::XmlPatch& patch, opc::XmlNode element, std::string_view fragment);

// The prefix of an element's own qualified name with its colon ("p:"), or the
// empty text for an element written without a prefix.
std::string own_prefix(opc::XmlNode element);

}  // namespace slides::pptx
