#include "pptx/read/list_style.h"

#include <string>

#include "opc/xml_lookup.h"
#include "pptx/read/paragraph_props.h"

namespace slides::pptx {

std::vector<drawingml::CharacterProperties> read_level_run_defaults(opc::XmlNode list_style) {
  std::vector<drawingml::CharacterProperties> levels(kListLevels);
  if (!list_style) return levels;
  for (size_t n = 0; n < kListLevels; ++n) {
    std::string name = "lvl" + std::to_string(n + 1) + "pPr";
    opc::XmlNode level = opc::find_child(list_style, opc::ns::kDrawingML, name);
    opc::XmlNode def = opc::find_child(level, opc::ns::kDrawingML, "defRPr");
    if (def) levels[n] = drawingml::read_character_properties(def);
  }
  return levels;
}

std::optional<model::ParagraphAlign> read_level1_alignment(opc::XmlNode list_style) {
  opc::XmlNode level = opc::find_child(list_style, opc::ns::kDrawingML, "lvl1pPr");
  return paragraph_align_of(level.attribute("algn"));
}

}  // namespace slides::pptx
