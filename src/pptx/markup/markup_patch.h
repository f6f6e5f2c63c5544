// Edits of single attributes and of the font children of run properties,
// recorded in an XmlPatch against the source text of a part, so that every
// byte the edit does not own survives.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "opc/xml.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_source.h"

namespace slides::pptx::markup {

// Sets, replaces or removes the element's unprefixed attribute `name`:
// nothing for an unchanged value (compared after entity resolution); a new
// value replaces the bytes between the quotes, escaped; none removes the
// attribute with the one white-space character before it; a missing attribute
// goes in right after the tag name.
void patch_attribute(opc::XmlPatch& patch, opc::XmlNode element, std::string_view name,
                     const std::optional<std::string>& value);

// The rendered text of a run-properties element of the patch's source with
// its font children (DrawingML latin, ea, cs, sym) replaced by `fonts`: the
// first existing font child is replaced, later ones deleted; without one the
// text goes in before the first rtl, hlinkClick, hlinkMouseOver or extLst
// child, else as the last content. The attributes named in `dropped` go.
std::string patch_font_children(std::string_view source, opc::XmlNode properties, std::string_view fonts,
                                std::span<const std::string_view> dropped = {});

// Whether the node is a DrawingML latin, ea, cs or sym element.
bool is_font_element(opc::XmlNode node);

}  // namespace slides::pptx::markup
