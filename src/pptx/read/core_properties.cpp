/*
 * Finds the deck's title by scanning the core properties document for its first matching element,
 * and returns the text trimmed.
 */
#include "pptx/read/core_properties.h"

#include "base/text.h"
#include "opc/xml_lookup.h"
#include "pptx/read/part_access.h"

namespace slides::pptx {

opc::XmlNode find_core_title(const opc::XmlDocument& document) {
  for (uint32_t i = 0; i < document.node_count(); ++i) {
    opc::XmlNode node = document.node(i);
    if (node.has_name(opc::ns::kDublinCore, "title")) return node;
  }
  return {};
}

std::optional<std::string> read_core_title(const opc::Package& package, LoadNotes& notes) {
  if (!opc::has_part(package, CORE_PROPERTIES_PART)) return std::nullopt;
  auto doc = read_part_xml(package, CORE_PROPERTIES_PART);
  // An absent part has already returned quietly above; one that exists but cannot be read is
  // noted, as a title may have been lost.
  if (!doc.ok()) {
    record_fidelity_note(notes, CORE_PROPERTIES_PART, "title-unreadable", "");
    return std::nullopt;
  }
  std::optional<std::string> raw = opc::element_text(find_core_title(*doc));
  if (!raw) return std::nullopt;
  std::string_view title = text::trim(*raw);
  if (title.empty()) return std::nullopt;
  return std::string(title);
}

}  // namespace slides::pptx
