/*
 * Changes a title by patching a single element in the text of the core properties part, so its
 * other properties stay as they are, and returns before reading anything when the title is
 * unchanged.
 */
#include "pptx/write/core_title.h"

#include "base/format.h"
#include "opc/xml_patch.h"
#include "pptx/read/core_properties.h"

namespace slides::pptx {

SaveResult<void> write_core_title(SaveContext& context, std::string_view base_title, std::string_view title) {
  if (base_title == title) return {};
  auto note = [&] { record_fallback_note(context, "presentation", "title", title); };
  if (!opc::has_part(context.output, CORE_PROPERTIES_PART)) {
    note();
    return {};
  }
  ParsedPart part = SLIDES_TRY(read_output_part(context, CORE_PROPERTIES_PART));
  opc::XmlNode element = find_core_title(part.document.document());
  if (!element) {
    note();
    return {};
  }
  claim_part(context, CORE_PROPERTIES_PART);
  opc::XmlPatch patch(part.text());
  // Reusing the start tag keeps its prefix and attributes, and the end tag is written even where
  // the element was self-closing.
  opc::patch_replace(patch, element.start(), element.end(),
                     fill("{}{}</{}>", opc::element_open_text(part.text(), element), opc::escape_xml(title),
                          opc::element_tag_name(part.text(), element)));
  opc::put_part(context.output, part.name, opc::finish_patch(std::move(patch)));
  return {};
}

}  // namespace slides::pptx
