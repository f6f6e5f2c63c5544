/*
 * Places the stroke of an ink content part on the slide. The part is found through the content
 * part's relationship and parsed, or its earlier reading is taken from the notes, where it is kept
 * by part name; the content part itself supplies geometry, name and flags. Any failure returns
 * before an element is appended.
 */
#include <memory>
#include <string_view>

#include "drawingml/color_map.h"
#include "opc/package.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "pptx/read/inkml.h"
#include "pptx/read/nv_props.h"
#include "pptx/read/shape_fill.h"
#include "pptx/read/shape_tree_parts.h"

namespace slides::pptx {

namespace {

constexpr std::string_view kInkRelationshipType = "http://schemas.microsoft.com/office/2011/relationships/inkXml";

}  // namespace

void read_ink_content_part(const ReadContext& context, opc::XmlNode content_part,
                           const std::optional<opc::Xfrm>& parent, const std::optional<std::string>& group_id,
                           std::vector<model::Element>& out, LoadNotes& notes) {
  // Read first because the notes that `skip` records carry the name.
  CommonNonVisual nv = read_common_non_visual(context, content_part);
  auto skip = [&](std::string_view kind) { record_fallback_note(notes, context.owner_id, kind, nv.name); };

  const opc::Relationship* rel = nullptr;
  if (auto id = content_part.attribute(opc::ns::kRelationships, "id"); id && context.relationships) {
    for (const opc::Relationship& r : *context.relationships) {
      if (r.id == *id) {
        rel = &r;
        break;
      }
    }
  }
  if (!rel || rel->type != kInkRelationshipType || rel->target_mode != opc::TargetMode::Internal) {
    skip("contentPart");
    return;
  }
  if (!context.package) {
    skip("ink-unreadable");
    return;
  }
  // An ink part is read once in a load: a content part that draws one drawn
  // before takes a copy of its stroke, and the part's bytes from the load's
  // allowance, as a chart part read again does.
  if (!take_part_read(notes, *context.package, rel->target, context.owner_id)) return;
  auto known = notes.ink_readings.find(rel->target);
  if (known == notes.ink_readings.end()) {
    auto text = opc::part_text(*context.package, rel->target);
    if (!text.ok()) {
      skip("ink-unreadable");
      return;
    }
    auto read = read_ink(text.value());
    if (!read.ok()) {
      skip(read.error());
      return;
    }
    // Only a successful reading is kept, so a part that fails is parsed again for the next content
    // part that uses it, and noted again.
    known = notes.ink_readings.emplace(rel->target, std::make_shared<const InkReading>(std::move(read).value())).first;
  }
  const InkReading* reading = known->second.get();
  auto xfrm = opc::read_xfrm(content_part);
  if (!xfrm) {
    skip("ink-without-geometry");
    return;
  }
  opc::Xfrm placed = parent ? opc::apply_group_transform(*parent, *xfrm) : *xfrm;
  if (placed.flip_h || placed.flip_v) record_fidelity_note(notes, context.owner_id, "flip", nv.name);
  // The reading's notes are recorded for each content part that draws it, not just for the one
  // that caused the parse.
  for (const std::string& kind : reading->notes) record_fidelity_note(notes, context.owner_id, kind, nv.name);

  model::InkElement ink;
  ink.id = nv.id;
  ink.transform = model::Transform{placed.x, placed.y, placed.cx, placed.cy, placed.rotation};
  ink.path = reading->path;
  ink.points = reading->points;
  ink.color = reading->color;
  // Colours given directly in the context take precedence over those of its theme.
  const model::ThemeColors& colors = context.theme_colors ? *context.theme_colors : context_theme(context).colors;
  // The theme slot replaces the stroke's own colour only when these colours know that slot;
  // otherwise the colour from the ink part stays.
  if (reading->themeColor && drawingml::theme_color_by_slot(colors, *reading->themeColor)) {
    ink.color = *reading->themeColor;
  }
  ink.width = reading->width;
  ink.groupId = group_id;
  ink.altText = nv.altText;
  ink.decorative = nv.decorative;
  ink.hidden = nv.hidden;
  out.push_back(std::move(ink));
}

}  // namespace slides::pptx
