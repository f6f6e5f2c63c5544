// The kind steps of pictures, tables, ink strokes and kept objects.
#include "pptx/write/shape_kind_steps.h"

#include "drawingml/color_map.h"
#include "drawingml/fill.h"
#include "opc/xml_lookup.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/style_sources.h"
#include "pptx/write/element_edits.h"
#include "pptx/write/markup_ink.h"
#include "pptx/write/markup_links.h"
#include "pptx/write/markup_opaque.h"
#include "pptx/write/markup_picture.h"
#include "pptx/write/markup_table.h"
#include "pptx/write/new_elements.h"
#include "pptx/write/run_matching.h"
#include "pptx/write/shape_properties_patch.h"
#include "pptx/write/slide_relationships.h"
#include "pptx/write/text_body_patch.h"

namespace slides::pptx {

namespace {

using markup::uri::kDrawingML;
using markup::uri::kP14;
using markup::uri::kPresentationML;
using markup::uri::kRelationships;

// A crop present on just one side counts as a change, whatever its values are; two absent crops
// are equal.
bool crop_changed(const std::optional<model::Crop>& b, const std::optional<model::Crop>& n) {
  if (b.has_value() != n.has_value()) return true;
  return b && !(*b == *n);
}

// An empty node, which tests false, stands for a subtree without p14:media; patch_media turns that
// into a note.
opc::XmlNode first_media_extension(opc::XmlNode nv_pr) {
  for (opc::XmlNode d : nv_pr.descendants()) {
    if (d.has_name(kP14, "media")) return d;
  }
  return {};
}

// Replaces an element by the markup, removes it for an empty markup, or puts
// a new one in with `insert` when there is none.
template <class Insert>
void replace_or_insert(opc::XmlPatch& patch, opc::XmlNode existing, const std::string& markup_text, Insert insert) {
  if (existing) {
    // Writing an empty text over the element's whole range is what removes it, so callers pass
    // empty markup to mean "no such element".
    opc::patch_replace(patch, existing.start(), existing.end(), markup_text);
  } else if (!markup_text.empty()) {
    insert();
  }
}

void patch_crop(const KindStep& step, opc::XmlNode blip_fill, opc::XmlNode blip, const model::PictureElement& n) {
  if (!blip_fill) {
    step.note("crop");
    return;
  }
  const std::string rect = markup::write_src_rect(step.prefixes.a, n.crop);
  const opc::XmlNode existing = opc::find_child(blip_fill, kDrawingML, "srcRect");
  // Only a new a:srcRect needs the a:blip, because its place is found from it; an existing one can
  // be replaced or removed without it.
  if (!existing && !rect.empty() && !blip) {
    step.note("crop");
    return;
  }
  // The schema puts a:srcRect after a:blip and before the fill mode, hence the insertion at the
  // blip's end.
  replace_or_insert(step.patch, existing, rect, [&] { opc::patch_insert(step.patch, blip.end(), rect); });
}

void patch_alpha(const KindStep& step, opc::XmlNode blip, const model::PictureElement& n) {
  if (!blip) {
    step.note("picture-alpha");
    return;
  }
  std::string amount;
  // Without an alpha the amount stays empty, and replace_or_insert then drops an existing
  // a:alphaModFix. DrawingML counts in thousandths of a percent, so an alpha of 50 scaled by 1000
  // becomes amt 50000.
  if (n.alpha) {
    amount = "<" + step.prefixes.a + "alphaModFix amt=\"" + markup::i64_to_string(markup::scaled(*n.alpha, 1000)) +
             "\"/>";
  }
  replace_or_insert(step.patch, opc::find_child(blip, kDrawingML, "alphaModFix"), amount, [&] {
    // The new effect goes before the blip's other children because an a:extLst has to stay last. A
    // blip without element children may be self-closing, which append_content opens up.
    if (opc::XmlNode first = blip.first_element_child()) {
      opc::patch_insert(step.patch, first.start(), amount);
    } else {
      append_content(step.patch, blip, amount);
    }
  });
}

// Rewrites the media extension for changed settings of the same media. Media added, removed or
// exchanged is only noted; such a note still returns success, so the save goes on, while a failure
// to sync the caption relationships is returned as an error.
SaveResult<void> patch_media(const KindStep& step, const model::PictureElement& b, const model::PictureElement& n) {
  // The caller comes here only when the two media differ, so equal has_value() results mean that
  // both are present and the dereferences after it hold.
  if (b.media.has_value() != n.media.has_value() || b.media->kind != n.media->kind ||
      b.media->mediaId != n.media->mediaId) {
    step.note("media-replace");
    return {};
  }
  const opc::XmlNode nv_pr = opc::find_child(find_nv_child(step.node), kPresentationML, "nvPr");
  const opc::XmlNode media = first_media_extension(nv_pr);
  if (!media) {
    step.note("media");
    return {};
  }
  // The caption relationships come first because the new markup is written from the track links
  // they return.
  const std::vector<markup::CaptionTrackLink> tracks =
      SLIDES_TRY(sync_caption_track_relationships(step.context, step.input.part, n.media->captions, step.target()));
  // The start tag is reused from the source text, which keeps the attributes it already has; only
  // what follows it is written anew.
  std::string start = opc::element_open_text(step.patch.source(), media);
  start.pop_back();
  // The extension's children and end tag take the prefix its start tag has.
  const std::string own = media.prefix().empty() ? std::string() : std::string(media.prefix()) + ":";
  const std::string rest = markup::write_media_extension(markup::nested_prefixes(step.prefixes), *n.media, tracks);
  opc::patch_replace(step.patch, media.start(), media.end(), start + markup::rename_tag_prefix(rest, "p14:", own));
  return {};
}

// Points the picture at another image by rewriting the r:embed of the first a:blip below the node.
// The mediaId serves as the name of a part that must already be in the output package; otherwise
// the old image stays and a note says so.
SaveResult<void> patch_image(const KindStep& step, const model::PictureElement& n) {
  opc::XmlNode blip;
  for (opc::XmlNode d : step.node.descendants()) {
    if (d.has_name(kDrawingML, "blip")) {
      blip = d;
      break;
    }
  }
  const opc::XmlAttribute* embed = blip ? blip.find_attribute(kRelationships, "embed") : nullptr;
  if (!embed || !opc::has_part(step.context.output, n.mediaId)) {
    step.note("picture-media-missing");
    return {};
  }
  // A relationship from this part to the image has to exist before its id can be put into the
  // markup.
  const std::string id = SLIDES_TRY(package_step(
      opc::add_internal_relationship(step.context.output, step.input.part, relationship_type("image"), n.mediaId)));
  // Replacing just the inner range of the value leaves the attribute's name and quotes as they
  // were. The edit also stays apart from an a:alphaModFix that patch_alpha adds to the same blip.
  const opc::XmlRange value = embed->value_inner_range();
  opc::patch_replace(step.patch, value.start, value.end, opc::escape_xml(id));
  return {};
}

// The frame's p:xfrm follows the table's box; its rotation is never written.
void patch_table_frame(const KindStep& step, const model::TableElement& b, const model::TableElement& n) {
  if (!transform_changed(b.transform, n.transform, step.target())) return;
  // Unlike a picture's box, a table's box is not mapped back into group coordinates here, so a
  // changed table inside a group keeps its old frame.
  if (markup::group_transform_of(step.node, step.target().regrouped)) {
    step.note("group-child-geometry");
    return;
  }
  const opc::XmlNode xfrm = opc::find_child(step.node, kPresentationML, "xfrm");
  const opc::XmlNode off = opc::find_child(xfrm, kDrawingML, "off");
  const opc::XmlNode ext = opc::find_child(xfrm, kDrawingML, "ext");
  // Both children are checked before the first attribute is patched, so a frame is never left with
  // a new position and an old size.
  if (!off || !ext) {
    step.note("geometry");
    return;
  }
  markup::patch_attribute(step.patch, off, "x", markup::i64_to_string(n.transform.x));
  markup::patch_attribute(step.patch, off, "y", markup::i64_to_string(n.transform.y));
  markup::patch_attribute(step.patch, ext, "cx", markup::i64_to_string(n.transform.width));
  markup::patch_attribute(step.patch, ext, "cy", markup::i64_to_string(n.transform.height));
}

void patch_cell_text(const KindStep& step, const markup::CellTextChange& cell) {
  const model::TableCell& b = *cell.base;
  const model::TableCell& n = *cell.cell;
  markup::TextBodyChange change;
  markup::AlignTokens next_tokens = markup::align_tokens_for_formats(n);
  // The alignment tokens are set only when they differ from the base; an unset align tells the
  // text patch that they did not change. The comparison has to come before the move.
  if (markup::align_tokens_for_formats(b) != next_tokens) change.align = std::move(next_tokens);
  // Pairs the characters of the old and the new text, so that patch_text_body can relate the new
  // runs to the ones in the source.
  const CharacterAlignment alignment = align_text_characters({b.text, b.runs, {}}, {n.text, n.runs, {}});
  patch_text_body(step.patch, step.prefixes, cell.body.parent(), BodyText{n.text, n.runs, n.paragraphs, nullptr},
                  change, alignment);
}

// Covers just what is stored in the separate ink part. A moved or resized drawing therefore
// changes the slide's markup and leaves that part alone.
bool strokes_changed(const model::InkElement& b, const model::InkElement& n) {
  return !(b.path == n.path) || !(b.points == n.points) || b.color != n.color || b.width != n.width;
}

}  // namespace

// Compares base and new picture property by property and records an edit only where they differ,
// so untouched markup keeps its source text. The edits go into one patch against the same source;
// an error from the media or image step ends the function early.
SaveResult<void> patch_picture_element(const KindStep& step, const model::PictureElement& b,
                                       const model::PictureElement& n) {
  transform_step(step.context, step.patch, step.prefixes, step.node, b.transform, n.transform, Flips{b.flipH, b.flipV},
                 Flips{n.flipH, n.flipV}, step.target());
  const opc::XmlNode blip_fill = opc::find_child(step.node, kPresentationML, "blipFill");
  const opc::XmlNode blip = opc::find_child(blip_fill, kDrawingML, "blip");
  if (crop_changed(b.crop, n.crop)) patch_crop(step, blip_fill, blip, n);
  if (b.alpha != n.alpha) patch_alpha(step, blip, n);
  aspect_lock_step(step.context, step.patch, step.prefixes, step.node, b.lockAspect, n.lockAspect, step.target());
  if (!(b.media == n.media)) SLIDES_TRY(patch_media(step, b, n));
  const OutlineSide base_outline{b.lineAlpha, b.line, b.lineGradient};
  const OutlineSide next_outline{n.lineAlpha, n.line, n.lineGradient};
  // The note count before the outline step shows afterwards whether that step has already reported
  // something.
  const size_t outline_notes = step.context.notes.size();
  // An outline is written when it changed, when the picture takes a line over as its own, or when
  // the save restates the line's colour although the model's line is the same.
  if (outline_step_needed(base_outline, next_outline) || line_taken_as_own(b, n) ||
      (n.line && step.input.restates(n.line->color))) {
    markup::LineLook look;
    look.alpha = carried_line_alpha(next_outline);
    look.gradient = n.lineGradient ? &*n.lineGradient : nullptr;
    patch_outline(step.context, step.patch, step.prefixes, step.node, n.line, look, step.target());
    // With no line in the model, a remaining a:lnRef could still draw one from the theme, so the
    // reference is cleared too. The effects below treat a:effectRef in the same way.
    if (!n.line) clear_style_reference(step.patch, step.node, "lnRef");
  }
  // A line alpha that could not be written is noted only if the count has not grown since the
  // snapshot, which avoids a second note for one outline.
  if (line_alpha_unwritten(base_outline, next_outline) && step.context.notes.size() == outline_notes) {
    step.note("outline");
  }
  if (effects_step_needed(b, n)) {
    patch_effect_list(step.context, step.patch, step.prefixes, step.node, n.effects, step.target());
    if (!n.effects) clear_style_reference(step.patch, step.node, "effectRef");
  }
  if (b.mediaId != n.mediaId) SLIDES_TRY(patch_image(step, n));
  return {};
}

// Patches the frame, then the grid and cells, and last the cell texts. patch_table does not edit
// the changed texts itself but hands them back in the update, and patch_cell_text writes them.
void patch_table_element(const KindStep& step, const model::TableElement& b, const model::TableElement& n) {
  patch_table_frame(step, b, n);
  markup::ColorReread reread;
  // Recoloured slides need the cells' colours read again under the new theme colours and map.
  // Without recolouring the callback stays empty and patch_table gets a null pointer.
  if (const std::optional<SlideColors>& now = step.input.recolored) {
    // As the table reader takes a cell's fill and border colours: a scheme
    // colour without modifiers as its slot, any other as its colour.
    auto theme = std::make_shared<drawingml::ParsedTheme>();
    theme->colors = now->colors;
    const drawingml::ColorMap map = color_map_of(now->map);
    // The callback holds the theme through a shared pointer and the map by value, so it depends on
    // no local of this block, which ends before patch_table runs. A fill that fails to resolve
    // counts as no colour instead of stopping the save.
    reread = [theme, map](opc::XmlNode owner) -> std::optional<std::string> {
      auto color = drawingml::resolve_fill(*theme, drawingml::find_fill(owner), std::nullopt, map, true);
      return color.ok() ? std::move(color).value() : std::nullopt;
    };
  }
  const markup::TableUpdate update =
      markup::patch_table(step.patch, step.prefixes, step.node, b, n, reread ? &reread : nullptr,
                          step.target().regrouped);
  for (const std::string& kind : update.notes) step.note(kind);
  for (const markup::CellTextChange& cell : update.texts) patch_cell_text(step, cell);
}

// The box of an ink drawing is in the slide's markup, its strokes in a part of their own reached
// through r:id. The box is handled first and is kept even if the strokes end in a note.
void patch_ink_element(const KindStep& step, const model::InkElement& b, const model::InkElement& n) {
  transform_step(step.context, step.patch, step.prefixes, step.node, b.transform, n.transform, std::nullopt,
                 std::nullopt, step.target());
  if (!strokes_changed(b, n)) return;
  const std::optional<std::string_view> id = step.node.attribute(kRelationships, "id");
  auto relationships = opc::read_relationships(step.context.output, step.input.part);
  std::optional<opc::Relationship> found;
  if (id && relationships.ok()) found = markup::take_relationship_by_id(std::move(relationships).value(), *id);
  // An external target is no part of this package, so there is nothing to overwrite; a missing id,
  // unreadable relationships or an unknown id end in the same note.
  if (!found || found->target_mode != opc::TargetMode::Internal) {
    step.note("ink");
    return;
  }
  const InkColor color = ink_color(step.input.writers, step.input.layout_id, n.color);
  // The strokes are written under the part name the relationship already has, so r:id and the
  // relationship stay valid unchanged.
  opc::put_part(step.context.output, found->target, markup::write_ink_part(n, color.value, color.slot));
  claim_part(step.context, found->target);
}

void patch_opaque_element(const KindStep& step, const model::OpaqueElement& b, const model::OpaqueElement& n) {
  // Flips are compared separately because transform_changed is given only the transforms; a mere
  // flip must still reach the patch.
  if (!transform_changed(b.transform, n.transform, step.target()) && b.flipH == n.flipH && b.flipV == n.flipV) return;
  // A returned text is the kind of note to record; none means there is nothing to report.
  if (std::optional<std::string> kind = markup::patch_opaque_xfrm(step.patch, step.node, n.transform, n.flipH, n.flipV,
                                                                  step.target().regrouped)) {
    step.note(*kind);
  }
}

}  // namespace slides::pptx
