// Small edits of one element of a part's text, recorded in the part's XmlPatch:
// one unprefixed attribute set or removed, content appended, and the element
// placed among the children of the presentation element by the schema's order.
#pragma once

#include <optional>
#include <string_view>

#include "opc/xml.h"
#include "opc/xml_patch.h"

namespace slides::pptx {

// An equal value records nothing; another value replaces the bytes between the
// quotes (escaped); none removes the attribute with one separating character; a
// missing attribute is inserted right after the tag name as the first one.
void patch_attribute(opc::XmlPatch& patch, opc::XmlNode element, std::string_view name,
                     std::optional<std::string_view> value);

// The fragment becomes the element's last content: a self-closing element is
// opened around it (its "/>" becoming ">", the fragment and its end tag, so
// that several appends and edits of its attributes all land); otherwise the
// fragment goes before the element's last "</".
void append_content(opc::XmlPatch& patch, opc::XmlNode element, std::string_view fragment);

}  // namespace slides::pptx
