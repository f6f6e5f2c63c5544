/*
 * Sorts the level children of a list style into nine slots by the digit in their name, and looks
 * up level 1 on its own for the alignment.
 */
#include "pptx/read/list_style.h"

#include <array>
#include <string>

#include "opc/xml_lookup.h"
#include "pptx/read/paragraph_props.h"

namespace slides::pptx {

std::vector<drawingml::CharacterProperties> read_level_run_defaults(opc::XmlNode list_style) {
  std::vector<drawingml::CharacterProperties> levels(kListLevels);
  if (!list_style) return levels;
  // The first lvlNpPr of each level counts, in one pass over the children.
  std::array<bool, kListLevels> seen{};
  for (opc::XmlNode level = list_style.first_element_child(); level; level = level.next_element_sibling()) {
    const std::string_view local = level.local_name();
    // The length test runs first, so local[3] exists; lvl3pPr lands in slot 2, and lvl10pPr, eight
    // characters long, is skipped.
    if (local.size() != 7 || !local.starts_with("lvl") || !local.ends_with("pPr") || local[3] < '1' ||
        local[3] > '0' + static_cast<int>(kListLevels) || level.namespace_uri() != opc::ns::kDrawingML) {
      continue;
    }
    const auto n = static_cast<size_t>(local[3] - '1');
    if (seen[n]) continue;
    // Set before defRPr is looked for, so a first lvl2pPr without one still shuts out a later
    // lvl2pPr.
    seen[n] = true;
    if (opc::XmlNode def = opc::find_child(level, opc::ns::kDrawingML, "defRPr")) {
      levels[n] = drawingml::read_character_properties(def);
    }
  }
  return levels;
}

std::optional<model::ParagraphAlign> read_level1_alignment(opc::XmlNode list_style) {
  opc::XmlNode level = opc::find_child(list_style, opc::ns::kDrawingML, "lvl1pPr");
  return paragraph_align_of(level.attribute("algn"));
}

}  // namespace slides::pptx
