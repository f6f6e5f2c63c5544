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
// opened around it (its "/>" becoming ">", the fragment and its end tag, so
// that several appends and edits of its attributes all land); otherwise the
// fragment goes before the element's last "</".
void append_content(opc::XmlPatch& patch, opc::XmlNode element, std::string_view fragment);

// The decorative mark of a p:cNvPr set to the flag: an existing mark takes
// its value; a set flag without one adds the mark's extension, into the
// element's extLst or a new one at its end. `a` is the DrawingML prefix with
// its colon ("a:").
void patch_decorative_mark(opc::XmlPatch& patch, std::string_view a, opc::XmlNode cnvpr, bool decorative);

// The prefix of an element's own qualified name with its colon ("p:"), or the
// empty text for an element written without a prefix.
std::string own_prefix(opc::XmlNode element);

}  // namespace slides::pptx
