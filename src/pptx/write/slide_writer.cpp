// The two slide writers of a save: an existing slide part patched step by
// step (layout relationship, notes, background, shape tree, timing,
// transition), each step storing its result before the next reads it; and a
// slide without a part written whole.
#include "pptx/write/slide_writer.h"

#include <algorithm>

#include "catalogue/color_maps.h"
#include "opc/content_types.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_parts.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/read/backgrounds.h"
#include "pptx/read/part_color_map.h"
#include "pptx/write/layout_markup.h"
#include "pptx/write/markup_links.h"
#include "pptx/write/new_elements.h"
#include "pptx/write/notes_slide.h"
#include "pptx/write/origin_markup.h"
#include "pptx/write/shape_ids.h"
#include "pptx/write/shape_tree_patch.h"
#include "pptx/write/slide_relationships.h"
#include "pptx/write/slide_timing.h"
#include "pptx/write/timing_writer.h"

namespace slides::pptx {

namespace {

using markup::uri::kPresentationML;

constexpr std::string_view kSlideContentType = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";

SaveResult<std::string> output_text(const SaveContext& context, std::string_view part) {
  const std::string_view text = SLIDES_TRY(package_step(opc::part_text(context.output, part)));
  return std::string(text);
}

bool background_changed(const model::Slide& base, const model::Slide& slide) {
  if (pptx::background_follows_reference(base, slide)) return false;
  return pptx::background_leaves_reference(base, slide) || base.background != slide.background ||
         !(base.backgroundGradient == slide.backgroundGradient) || base.backgroundAlpha != slide.backgroundAlpha ||
         !(base.backgroundPicture == slide.backgroundPicture);
}

// A background colour given as a theme slot, on a slide whose colour map
// changed: its markup may name a scheme colour that now reads as another slot.
bool background_remapped(const SlideWriterContext& writers, const model::Slide& base, const model::Slide& slide) {
  return slide.background && markup::is_theme_slot(*slide.background) && !slide.backgroundPicture &&
         color_map_changed(writers, base, slide);
}

markup::Background background_of(const model::Slide& slide, const std::optional<std::string>& picture_id) {
  markup::Background out;
  out.color = slide.background;
  out.gradient = slide.backgroundGradient ? &*slide.backgroundGradient : nullptr;
  out.picture = slide.backgroundPicture ? &*slide.backgroundPicture : nullptr;
  out.picture_relationship_id = picture_id.value_or(std::string());
  out.alpha = slide.backgroundAlpha;
  if (slide.background) out.theme = markup::kept_theme_link(slide.provenance->backgroundTheme, *slide.background);
  return out;
}

bool has_media(const model::Element& element) {
  const auto* picture = std::get_if<model::PictureElement>(&element);
  return picture && picture->media;
}

// The colour a picture background reads back with: none is written under
// it, so it is the background colour of the colour map in force, by its slot.
std::optional<std::string> colour_read_under_picture(const SlideWriterContext& writers, const model::Slide& slide) {
  if (writers.deck == nullptr) return std::nullopt;
  return slide_colour_under_picture(*writers.deck, slide.layoutId, slide.colorMap).color;
}

// What the background markup cannot carry: a look without a colour of its
// own, a transparency over a gradient or a picture (the transparency is the
// solid colour's), and beside a picture any colour but the one it reads back
// with, or a gradient.
void note_unwritten_background(SaveContext& context, const SlideWriterContext& writers, const model::Slide& slide) {
  if (!slide.background && (slide.backgroundGradient || slide.backgroundAlpha || slide.backgroundPicture)) {
    record_fallback_note(context, slide.id, "background", "");
  } else if (slide.background && slide.backgroundAlpha && (slide.backgroundGradient || slide.backgroundPicture)) {
    record_fallback_note(context, slide.id, "background-alpha", std::to_string(*slide.backgroundAlpha));
  } else if (slide.background && slide.backgroundPicture &&
             (slide.backgroundGradient || colour_read_under_picture(writers, slide).value_or(*slide.background) !=
                                               *slide.background)) {
    record_fallback_note(context, slide.id, "background", *slide.background);
  }
}

SaveResult<void> patch_layout_relationship(SaveContext& context, const SlideWriterContext& writers,
                                           std::string_view part, const model::Slide& base, const model::Slide& slide) {
  if (slide.layoutId == base.layoutId && !SLIDES_TRY(layout_relationship_stale(context, writers, part, slide))) {
    return {};
  }
  auto relationships = SLIDES_TRY(package_step(opc::read_relationships(context.output, part)));
  const std::optional<opc::Relationship> layout = markup::find_layout_relationship(std::move(relationships));
  auto target = writers.layout_parts.find(slide.layoutId);
  if (!layout || target == writers.layout_parts.end()) {
    record_fallback_note(context, slide.id, "layout", slide.layoutId);
    return {};
  }
  return package_step(opc::retarget_relationship(context.output, part, layout->id, target->second));
}

SaveResult<void> patch_background(SaveContext& context, const SlideWriterContext& writers, std::string_view part,
                                  const model::Slide& slide) {
  const std::string text = SLIDES_TRY(output_text(context, part));
  const opc::XmlDocument document = SLIDES_TRY(parse_part_xml(part, text));
  const opc::XmlNode root = document.root_element();
  const opc::XmlNode common = opc::find_child(root, kPresentationML, "cSld");
  if (!common) {
    record_fallback_note(context, slide.id, "background", slide.background.value_or(std::string()));
    return {};
  }
  const opc::XmlNode existing = opc::find_child(common, kPresentationML, "bg");
  const model::PictureFill* picture = slide.backgroundPicture ? &*slide.backgroundPicture : nullptr;
  const std::optional<std::string> picture_id =
      SLIDES_TRY(picture_fill_relationship(context, part, picture, slide.id, ""));
  opc::XmlPatch patch(text);
  if (slide.background) {
    const std::string bg = markup::write_background(markup::prefixes_of_root(root), background_of(slide, picture_id));
    if (existing) {
      opc::patch_replace(patch, existing.start(), existing.end(), bg);
    } else if (opc::XmlNode first = common.first_element_child()) {
      opc::patch_insert(patch, first.start(), bg);
    } else {
      opc::patch_append_child(patch, common, bg);
    }
  } else if (existing) {
    opc::patch_delete(patch, existing.start(), existing.end());
  }
  note_unwritten_background(context, writers, slide);
  opc::put_part(context.output, std::string(part), opc::finish_patch(std::move(patch)));
  return {};
}

// The colour map a slide's part states: its own, else the one it keeps as
// stated where that is what the slide inherits (it draws the same).
const std::optional<model::ColorMapping>& map_in_part(const model::Slide& slide) {
  return slide.colorMap ? slide.colorMap : slide.provenance->statedColorMap;
}

// The colour map the slide states, where its part states another: the
// slide's own, else the master's mapping (its layout's then applies).
SaveResult<void> patch_color_map(SaveContext& context, std::string_view part, const model::Slide& slide) {
  const std::string text = SLIDES_TRY(output_text(context, part));
  const opc::XmlDocument document = SLIDES_TRY(parse_part_xml(part, text));
  if (read_color_map_override(document) == slide.colorMap) return {};
  const opc::XmlNode root = document.root_element();
  const std::string markup_text = markup::write_color_map_override(markup::prefixes_of_root(root), slide.colorMap);
  opc::XmlPatch patch(text);
  if (opc::XmlNode existing = opc::find_child(root, kPresentationML, "clrMapOvr")) {
    opc::patch_replace(patch, existing.start(), existing.end(), markup_text);
  } else if (opc::XmlNode common = opc::find_child(root, kPresentationML, "cSld")) {
    opc::patch_insert(patch, common.end(), markup_text);
  } else {
    return {};
  }
  opc::put_part(context.output, std::string(part), opc::finish_patch(std::move(patch)));
  return {};
}

// Whether the master's shapes show: the root's showMasterSp switch.
SaveResult<void> patch_master_shapes_switch(SaveContext& context, std::string_view part, const model::Slide& slide) {
  const std::string text = SLIDES_TRY(output_text(context, part));
  const opc::XmlDocument document = SLIDES_TRY(parse_part_xml(part, text));
  opc::XmlPatch patch(text);
  markup::patch_attribute(patch, document.root_element(), "showMasterSp",
                          slide.hidesMasterShapes ? std::optional<std::string>("0") : std::nullopt);
  opc::put_part(context.output, std::string(part), opc::finish_patch(std::move(patch)));
  return {};
}

// Whether the animations must be written again.
bool animations_need_rewrite(const model::Slide& base, const model::Slide& slide, const ShapeIdMap& ids,
                             bool elements_differ) {
  if (!(base.animations == slide.animations)) return true;
  if (!ids.empty()) return !slide.animations.empty();
  const bool by_paragraph = std::any_of(slide.animations.begin(), slide.animations.end(),
                                        [](const model::Animation& a) { return a.paragraphs.has_value(); });
  return by_paragraph && elements_differ;
}

SaveResult<void> patch_timing(SaveContext& context, std::string_view part, const model::Slide& base,
                              const model::Slide& slide, const ShapeIdMap& ids) {
  const bool elements_differ = !(base.elements == slide.elements);
  const bool rewrite = animations_need_rewrite(base, slide, ids, elements_differ);
  const bool media = std::any_of(slide.elements.begin(), slide.elements.end(), has_media);
  if (!(elements_differ ? rewrite || media : rewrite)) return {};

  const ShapeIdResolver resolver{ids, slide.id + "-", base, slide.id + "-g"};
  const std::string text = SLIDES_TRY(output_text(context, part));
  std::vector<MediaTimingEntry> entries = SLIDES_TRY(collect_media_timing_nodes(context, slide, part, text, resolver));
  update_kept_media_nodes(entries, slide, resolver);
  std::vector<MediaTimingEntry> pictures = collect_media_pictures(slide.elements, resolver);
  const bool playback = media_playback_changed(base.elements, slide.elements);
  if (!rewrite && pictures.empty() && !playback) return {};
  entries.insert(entries.end(), std::make_move_iterator(pictures.begin()), std::make_move_iterator(pictures.end()));
  const SlideTiming timing = render_slide_timing(context, slide, resolver, entries, rewrite || playback);
  if (!timing.rewrite) return {};
  opc::put_part(context.output, std::string(part), SLIDES_TRY(splice_timing(part, text, timing.markup)));
  return {};
}

SaveResult<void> patch_transition(SaveContext& context, std::string_view part, const model::Slide& slide) {
  const std::string text = SLIDES_TRY(output_text(context, part));
  std::optional<std::string> written = SLIDES_TRY(write_transition(context, slide.id, part, text, slide.transition));
  if (!written) {
    record_fallback_note(context, slide.id, "transition", slide.transition.kind);
    return {};
  }
  opc::put_part(context.output, std::string(part), std::move(*written));
  return {};
}

// The shape tree content of a new slide, filling the id map.
SaveResult<std::string> new_tree(SaveContext& context, const SlideWriterContext& writers, std::string_view part,
                                 const markup::MarkupPrefixes& prefixes, const model::Slide& slide, ShapeIdMap& ids,
                                 OriginSlides& origins) {
  const std::set<std::string> groups = contiguous_groups(slide.elements);
  ShapeIds shape_ids = new_shape_ids(slide.id, {}, slide.elements);
  std::vector<markup::TreeItem> items;
  markup::GroupMemberMap members;
  // Every element of a new slide keeps the number of its id.
  const std::string in_scope = " " + markup::root_namespace_declarations();
  const CopyPlace place{part, in_scope, [&slide](std::string_view id) {
                          return markup::parse_element_number(slide.id + "-", id);
                        }};
  for (const model::Element& element : slide.elements) {
    const std::string& id = model::element_id(element);
    std::optional<std::string> group = model::element_group_id(element);
    if (group && !groups.contains(*group)) {
      record_fallback_note(context, slide.id, "group", id);
      group.reset();
    }
    const uint32_t shape_id = allocate_shape_id(shape_ids, id);
    // A copy of a shape the source holds keeps its markup; others are written from the model.
    std::optional<std::string> markup_text =
        SLIDES_TRY(copy_origin_shape(context, writers, origins, place, prefixes, slide, shape_id, element));
    if (!markup_text) markup_text = SLIDES_TRY(write_media_parts(context, writers, part, prefixes, shape_id, slide, element));
    if (!markup_text) continue;
    shape_ids.used.insert(shape_id);
    ids.insert_or_assign(id, shape_id);
    place_element_markup(items, members, group, std::move(*markup_text), element, shape_ids);
  }
  // A group copied whole keeps the name and descriptions of its origin.
  for (markup::TreeItem& item : items) {
    if (auto* group = std::get_if<markup::GroupEntry>(&item)) {
      group->attributes = copy_origin_group_attributes(context, writers, origins, slide, group->group_id);
    }
  }
  std::string content = markup::write_tree_items(items, prefixes, members);
  markup::extend_string_u32_map(ids, markup::collect_named_ids(items));
  return content;
}

std::string new_slide_timing(SaveContext& context, const model::Slide& slide, const ShapeIdMap& ids) {
  const std::vector<MediaTimingEntry> media = collect_new_slide_media(slide.elements, ids);
  std::optional<TimingMarkup> timing = write_timing_for_new_slide(slide.animations, slide, ids, media);
  if (!timing) {
    for (const model::Animation& animation : slide.animations) {
      record_fallback_note(context, slide.id, "animation", animation.effect);
    }
    if (!media.empty()) record_fallback_note(context, slide.id, "timing", "");
    return {};
  }
  for (const UnwrittenAnimation& left : timing->unwritten) {
    if (left.unresolved_target) {
      record_fallback_note(context, slide.id, "animation-target", left.animation.elementId);
    } else {
      record_fallback_note(context, slide.id, "animation", left.animation.effect);
    }
  }
  note_unwritten_durations(context, slide.id, *timing);
  return timing->markup.value_or(std::string());
}

}  // namespace

SaveResult<void> patch_slide(SaveContext& context, const SlideWriterContext& writers, std::string_view part,
                             const model::Slide& base, const model::Slide& slide) {
  claim_part(context, part);
  claim_part(context, opc::rels_part_name(part));
  SLIDES_TRY(patch_layout_relationship(context, writers, part, base, slide));
  if (slide.notes != base.notes) {
    SLIDES_TRY(write_notes_slide(context, writers.presentation_part, writers.slide_parts, part, slide, base.notes));
  }
  if (background_changed(base, slide) || background_remapped(writers, base, slide)) {
    SLIDES_TRY(patch_background(context, writers, part, slide));
  } else if (slide.backgroundAlpha != base.backgroundAlpha) {
    // A background drawn through a reference to the theme's fills keeps its
    // markup, which holds no transparency of the slide's own.
    record_fallback_note(context, slide.id, "background-alpha",
                         slide.backgroundAlpha ? std::to_string(*slide.backgroundAlpha) : std::string());
  }
  if (slide.hidesMasterShapes != base.hidesMasterShapes) SLIDES_TRY(patch_master_shapes_switch(context, part, slide));
  // On another layout an override the part states may no longer be the slide's.
  if (!(map_in_part(slide) == map_in_part(base)) || slide.layoutId != base.layoutId) {
    SLIDES_TRY(patch_color_map(context, part, slide));
  }
  ShapeIdMap ids;
  // A slide on another layout may have to write out looks the old layout gave.
  if (slide.hidden != base.hidden || slide.layoutId != base.layoutId || !(slide.elements == base.elements)) {
    const std::string_view text = SLIDES_TRY(package_step(opc::part_text(context.output, part)));
    // The bytes the text is read from, held while the patch reads them: the
    // part may be given others meanwhile, and a copy of every slide's text
    // would cost the save after a design as much again.
    const opc::PartBytes held = context.output.parts.find(part)->second;
    std::string patched = SLIDES_TRY(patch_shape_tree(context, writers, part, text, base, slide, ids));
    // A patch that gives the text back (a design whose looks the markup
    // already links to) leaves the part held in common with the source, so
    // that the steps after it need not compare its bytes again.
    if (patched != text) opc::put_part(context.output, std::string(part), std::move(patched));
  }
  SLIDES_TRY(patch_timing(context, part, base, slide, ids));
  if (!(slide.transition == base.transition)) SLIDES_TRY(patch_transition(context, part, slide));
  return {};
}

SaveResult<NewSlidePart> write_new_slide(SaveContext& context, const SlideWriterContext& writers,
                                         std::string_view presentation_part, const model::Slide& slide) {
  auto assigned = writers.slide_parts.find(slide.id);
  const std::string part =
      assigned != writers.slide_parts.end() ? assigned->second : next_free_part_name(context, "/ppt/slides/slide");
  claim_part(context, part);
  claim_part(context, opc::rels_part_name(part));
  claim_part(context, opc::CONTENT_TYPES_PART);
  claim_part(context, opc::rels_part_name(presentation_part));

  if (auto layout = writers.layout_parts.find(slide.layoutId); layout != writers.layout_parts.end()) {
    SLIDES_TRY(add_output_relationship(context, part, relationship_type("slideLayout"), layout->second));
  } else {
    record_fallback_note(context, slide.id, "layout", slide.layoutId);
  }
  markup::MarkupPrefixes prefixes = markup::default_prefixes();
  prefixes.link_bindings = SLIDES_TRY(write_link_relationships(context, part, writers.slide_parts, slide));

  ShapeIdMap ids;
  // A duplicate keeps the markup of its origin's shapes, and its name and tags.
  OriginSlides origins;
  const std::string shapes = SLIDES_TRY(new_tree(context, writers, part, prefixes, slide, ids, origins));
  const markup::CopiedCommonData copied = SLIDES_TRY(copy_origin_common_data(context, writers, origins, part, slide));
  const std::string timing = new_slide_timing(context, slide, ids);
  std::optional<std::string> transition = write_new_slide_transition(context, slide.id, slide.transition);
  if (!transition) record_fallback_note(context, slide.id, "transition", slide.transition.kind);
  const model::PictureFill* picture = slide.backgroundPicture ? &*slide.backgroundPicture : nullptr;
  const std::optional<std::string> picture_id =
      SLIDES_TRY(picture_fill_relationship(context, part, picture, slide.id, ""));
  note_unwritten_background(context, writers, slide);
  opc::put_part(context.output, part,
                markup::write_new_slide_root({slide.hidden, slide.hidesMasterShapes}, background_of(slide, picture_id), shapes,
                                             transition.value_or(std::string()), timing,
                                             markup::write_color_map_override(markup::default_prefixes(), slide.colorMap),
                                             copied));
  SLIDES_TRY(set_output_content_type(context, part, kSlideContentType));
  if (!slide.notes.empty()) {
    SLIDES_TRY(write_notes_slide(context, presentation_part, writers.slide_parts, part, slide, ""));
  }
  std::string relationship_id =
      SLIDES_TRY(add_output_relationship(context, presentation_part, relationship_type("slide"), part));
  return NewSlidePart{part, std::move(relationship_id)};
}

}  // namespace slides::pptx
