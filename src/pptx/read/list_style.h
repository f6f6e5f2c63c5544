// List styles (a:lstStyle, p:titleStyle, p:bodyStyle, p:otherStyle): the
// default run properties of their nine levels and the alignment of level 1.
#pragma once

#include <optional>
#include <vector>

#include "drawingml/character.h"
#include "model/text.h"
#include "opc/xml.h"

namespace slides::pptx {

inline constexpr size_t kListLevels = 9;

// The a:defRPr of a:lvl1pPr … a:lvl9pPr, level 1 first; the empty record for a
// missing level or defRPr, nine empty records for a null node.
std::vector<drawingml::CharacterProperties> read_level_run_defaults(opc::XmlNode list_style);

// The algn of a:lvl1pPr ("l", "ctr", "r", "just"); none otherwise.
std::optional<model::ParagraphAlign> read_level1_alignment(opc::XmlNode list_style);

}  // namespace slides::pptx
