#include "pptx/write/table_styles_part.h"

#include <set>
#include <vector>

#include "base/format.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/markup/table_style_markup.h"
#include "pptx/read/table_styles.h"
#include "pptx/write/element_edits.h"
#include "pptx/write/relationship_lookups.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

constexpr std::string_view kLocation = "presentation";
constexpr std::string_view kNoteKind = "table-style";

// The existing part with the styles it does not define added at the end of
// its list; none when it defines them all.
struct Added {
  std::optional<std::string> text;
  bool unreadable = false;
};

Added with_missing_styles(std::string_view text, const std::vector<const model::BuiltinTableStyle*>& wanted) {
  auto parsed = opc::OwnedXmlDocument::parse(std::string(text));
  if (!parsed.ok()) return Added{std::nullopt, true};
  const opc::XmlNode root = parsed->root_element();
  if (!root.has_name(ns::kDrawingML, "tblStyleLst")) return Added{std::nullopt, true};
  std::vector<opc::XmlNode> elements;
  collect_table_style_elements(root, elements);
  std::set<std::string_view> defined;
  for (opc::XmlNode element : elements) {
    if (std::optional<std::string_view> id = element.attribute("styleId")) defined.insert(*id);
  }
  std::vector<const model::BuiltinTableStyle*> missing;
  for (const model::BuiltinTableStyle* style : wanted) {
    if (!defined.contains(style->id)) missing.push_back(style);
  }
  if (missing.empty()) return {};
  opc::XmlPatch patch(parsed->text());
  opc::patch_append_child(patch, root, markup::builtin_table_styles_markup(missing, own_prefix(root)));
  return Added{opc::finish_patch(std::move(patch)), false};
}

}  // namespace

SaveResult<void> write_table_styles(SaveContext& context, std::string_view presentation_part, const model::Deck& deck,
                                    const model::TableAsRead& as_read) {
  const std::vector<const model::BuiltinTableStyle*> wanted = model::builtin_table_styles_named(deck, as_read);
  if (wanted.empty()) return {};

  const std::optional<RelatedPart> related = SLIDES_TRY(related_part(context, presentation_part, "/tableStyles"));
  if (related && related->present) {
    const std::string_view text = SLIDES_TRY(package_step(opc::part_text(context.output, related->target)));
    Added added = with_missing_styles(text, wanted);
    if (added.unreadable) {
      for (const model::BuiltinTableStyle* style : wanted) record_fallback_note(context, kLocation, kNoteKind, style->id);
      return {};
    }
    if (!added.text) return {};
    claim_part(context, related->target);
    opc::put_part(context.output, related->target, std::move(*added.text));
    return {};
  }
  // The new part takes the usual name, or the next free one: never the target
  // of a relationship to a part the package lacks, which the input gave and
  // may name no part a package can hold (a folder, a drive, a name under a
  // slide's). That relationship leads to the new part instead.
  const std::string part = usual_or_free_part_name(context, kTableStylesPart, "/ppt/tableStyles");
  claim_part(context, part);
  claim_part(context, opc::CONTENT_TYPES_PART);
  opc::put_part(context.output, part, markup::builtin_table_styles_part(wanted));
  SLIDES_TRY(set_output_content_type(context, part, kTableStylesContentType));
  claim_part(context, opc::rels_part_name(presentation_part));
  if (related) {
    SLIDES_TRY(
        package_step(opc::retarget_relationship(context.output, presentation_part, related->relationship_id, part)));
  } else {
    SLIDES_TRY(add_output_relationship(context, presentation_part, fill("{}/tableStyles", ns::kRelationships), part));
  }
  return {};
}

}  // namespace slides::pptx
