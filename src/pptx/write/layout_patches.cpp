/*
 * Patches layout and master parts that already stand in the save's output package. Both patch
 * functions parse the part as the output holds it at that moment, so edits made one after another
 * add up. The new text is worked out against that parse, and the part is then claimed and put back
 * whole. Where the markup lacks what an edit needs, a fallback note is recorded, the part's text
 * stays as it was and the call still succeeds.
 */
#include "pptx/write/layout_patches.h"

#include "opc/part_name.h"
#include "opc/xml_lookup.h"
#include "pptx/markup/markup_parts.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/placeholders.h"
#include "pptx/write/relationship_lookups.h"
#include "pptx/write/slide_relationships.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

// The layout's background fill: its picture bound through an image
// relationship of the part (an equal one is reused), else its gradient, else
// its colour. A picture whose media the package lacks gives way to the colour
// or gradient, with the relationship lookup's note.
SaveResult<markup::Background> layout_background(SaveContext& context, std::string_view part,
                                                 const model::Layout& layout) {
  markup::Background out;
  out.color = layout.background;
  out.theme = markup::layout_background_link(layout);
  // Gradient and picture are borrowed pointers into `layout`, which must outlive the returned
  // background.
  out.gradient = layout.backgroundGradient ? &*layout.backgroundGradient : nullptr;
  const model::PictureFill* picture = layout.backgroundPicture ? &*layout.backgroundPicture : nullptr;
  const std::optional<std::string> picture_id =
      SLIDES_TRY(picture_fill_relationship(context, part, picture, layout.id, ""));
  // Picture and relationship id are set together or not at all; colour and gradient stay set
  // either way, ready to stand in.
  if (picture_id) {
    claim_part(context, opc::rels_part_name(part));
    out.picture = picture;
    out.picture_relationship_id = *picture_id;
  }
  return out;
}

}  // namespace

bool holds_only_model_placeholders(opc::XmlNode root) {
  const opc::XmlNode common = opc::find_child(root, ns::kPresentationML, "cSld");
  const opc::XmlNode tree = common ? opc::find_child(common, ns::kPresentationML, "spTree") : opc::XmlNode();
  if (!tree) return false;
  // Only direct children of the tree are visited. Shapes without a ph element pass.
  for (opc::XmlNode child : tree.element_children()) {
    const opc::XmlNode ph = markup::ph_of(child);
    if (ph && !placeholder_kind_from_type(placeholder_type(ph))) return false;
  }
  return true;
}

SaveResult<void> patch_placeholder_shapes(SaveContext& context, std::string_view part,
                                          const std::optional<std::string>& new_name,
                                          const std::vector<model::Placeholder>& before,
                                          const std::vector<model::Placeholder>& now, std::string_view id,
                                          const AddedPlaceholderLook& added_look, bool redesigned) {
  const ParsedPart parsed = SLIDES_TRY(read_output_part(context, part));
  std::optional<std::string> text =
      markup::patched_placeholder_part(parsed.text(), parsed.root(), new_name, before, now, added_look, redesigned);
  if (!text) {
    record_fallback_note(context, id, "placeholders", "");
    return {};
  }
  // An edit that changes no byte ends before the part is claimed or put.
  if (*text == parsed.text()) return {};
  claim_part(context, part);
  opc::put_part(context.output, std::string(part), std::move(*text));
  return {};
}

SaveResult<void> patch_layout_background(SaveContext& context, std::string_view part, const model::Layout& layout) {
  const ParsedPart parsed = SLIDES_TRY(read_output_part(context, part));
  const opc::XmlNode common = opc::find_child(parsed.root(), ns::kPresentationML, "cSld");
  if (!common) {
    record_fallback_note(context, layout.id, "layouts", "background");
    return {};
  }
  opc::XmlPatch patch(parsed.text());
  const opc::XmlNode bg = opc::find_child(common, ns::kPresentationML, "bg");
  if (layout.background || layout.backgroundPicture) {
    const opc::XmlNode first = common.first_element_child();
    // Checked before layout_background runs, since that may add an image relationship which no
    // markup would then name.
    if (!bg && !first) {
      record_fallback_note(context, layout.id, "layouts", "background");
      return {};
    }
    const markup::Background background = SLIDES_TRY(layout_background(context, part, layout));
    const std::string text = markup::write_background(markup::prefixes_of_root(parsed.root()), background);
    if (bg) {
      opc::patch_replace(patch, bg.start(), bg.end(), text);
    } else {
      // The schema puts p:bg ahead of p:spTree, so a new one goes before the first child.
      opc::patch_insert(patch, first.start(), text);
    }
  } else if (bg) {
    // Without a p:bg of its own the layout shows its master's background.
    opc::patch_delete(patch, bg.start(), bg.end());
  }
  claim_part(context, part);
  // The new text must be in the output before unused relationships are dropped, because the markup
  // there decides which images are still named.
  opc::put_part(context.output, std::string(part), opc::finish_patch(std::move(patch)));
  // The picture the background showed before leaves no relationship behind.
  return drop_unused_image_relationships(context, part);
}

}  // namespace slides::pptx
