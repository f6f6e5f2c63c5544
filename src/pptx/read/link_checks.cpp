// The check that reports click actions the model cannot hold: one note per
// element at most, whatever the number of such actions in it.
#include <variant>

#include "opc/xml_lookup.h"
#include "pptx/read/hyperlink.h"
#include "pptx/read/shape_tree_parts.h"

namespace slides::pptx {

namespace {

bool is_unmapped_action(const ReadContext& context, opc::XmlNode node) {
  return node.has_name(opc::ns::kDrawingML, "hlinkClick") &&
         std::holds_alternative<UnmappedLink>(read_hyperlink_action(context, node));
}

}  // namespace

void check_link_actions(const ReadContext& context, opc::XmlNode element, std::string_view name, LoadNotes& notes) {
  bool unmapped = is_unmapped_action(context, element);
  for (auto it = element.descendants().begin(), end = element.descendants().end(); !unmapped && it != end; ++it) {
    unmapped = is_unmapped_action(context, *it);
  }
  if (unmapped) record_fidelity_note(notes, context.owner_id, "link-action", name);
}

}  // namespace slides::pptx
