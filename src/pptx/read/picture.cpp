/*
 * Turns one p:pic node into a picture element in two stages. The first settles the box and the
 * picture part; if either fails, a note is recorded and nothing is appended. The second fills the
 * element field by field and appends it last, and a helper that finds nothing leaves its field
 * unset, so a lost media link or recolouring does not cost the picture. Relationship Ids are
 * looked up in the context's list, and notes go to the caller's list. The number helpers turn the
 * file's integer attributes into shares, percents or milliseconds, with a fixed result for
 * unusable input.
 */
#include "pptx/read/picture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "drawingml/fill.h"
#include "drawingml/geometry.h"
#include "drawingml/geometry_read.h"
#include "opc/relationships.h"
#include "pptx/read/hyperlink.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/nv_props.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_tree_parts.h"
#include "pptx/read/style_sources.h"

namespace slides::pptx {

namespace {

// The result points into the context's own list, so it holds only as long as that list stays
// unchanged. If an Id occurs twice, the first relationship wins.
const opc::Relationship* relationship_by_id(const ReadContext& context, std::string_view id) {
  if (!context.relationships) return nullptr;
  for (const opc::Relationship& r : *context.relationships) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

// The relationship named by the node's r:embed or r:link attribute; none when
// the attribute is missing or the part has no relationship with that Id.
const opc::Relationship* related(const ReadContext& context, opc::XmlNode node, std::string_view attribute) {
  std::optional<std::string_view> id = node.attribute(opc::ns::kRelationships, attribute);
  return id ? relationship_by_id(context, *id) : nullptr;
}

// Null counts as not internal, so a failed lookup can be passed straight in.
bool is_internal(const opc::Relationship* r) { return r && r->target_mode == opc::TargetMode::Internal; }

// Searches below the node at any depth, not just its children, and gives an empty node when
// nothing matches.
opc::XmlNode first_descendant(opc::XmlNode node, std::string_view ns, std::string_view local) {
  for (opc::XmlNode n : node.descendants()) {
    if (n.has_name(ns, local)) return n;
  }
  return {};
}

// The flips of the source box have no place in the model's transform, so Placement carries them
// beside it.
model::Transform model_transform(const opc::Xfrm& x) { return model::Transform{x.x, x.y, x.cx, x.cy, x.rotation}; }

// Where the picture sits: its own box (mapped into the slide when it is in a
// group), else the box of the placeholder it fills; none, with the note, when
// neither gives one.
struct Placement {
  model::Transform transform;
  bool flip_h = false;
  bool flip_v = false;
};

std::optional<Placement> place_picture(const ReadContext& context, const PlaceholderSources& sources, opc::XmlNode pic,
                                       opc::XmlNode sp_pr, const std::optional<opc::Xfrm>& parent,
                                       std::string_view name, LoadNotes& notes) {
  if (std::optional<opc::Xfrm> own = sp_pr ? opc::read_xfrm(sp_pr) : std::nullopt) {
    // Only the picture's own box goes through the group transform. A box taken from a template
    // further down is used as it stands.
    const opc::Xfrm mapped = parent ? opc::apply_group_transform(*parent, *own) : *own;
    return Placement{model_transform(mapped), mapped.flip_h, mapped.flip_v};
  }
  opc::XmlNode ph = find_placeholder_element(pic);
  if (!ph) {
    record_fallback_note(notes, context.owner_id, "picture-without-geometry", name);
    return std::nullopt;
  }
  // None here means an ambiguous binding. A placeholder that binds to nothing gives an empty list
  // instead, which passes the loop below and ends in the picture-without-geometry note.
  std::optional<std::vector<const PlaceholderTemplate*>> bound =
      find_bound_placeholders(sources, placeholder_type(ph), placeholder_idx(ph));
  if (!bound) {
    record_fallback_note(notes, context.owner_id, "picture-ambiguous", name);
    return std::nullopt;
  }
  // The layout's template comes first in the list, so a layout placeholder without a box lets the
  // master's box through. A template stores no flips, hence the two false values.
  for (const PlaceholderTemplate* t : *bound) {
    if (t->transform) return Placement{*t->transform, false, false};
  }
  record_fallback_note(notes, context.owner_id, "picture-without-geometry", name);
  return std::nullopt;
}

// The part name of the picture, or the kind of the note that drops it.
Result<std::string, std::string_view> picture_part(const ReadContext& context, opc::XmlNode pic) {
  opc::XmlNode blip = first_descendant(pic, opc::ns::kDrawingML, "blip");
  const opc::Relationship* r = blip ? related(context, blip, "embed") : nullptr;
  // One note kind covers a missing blip, a blip without r:embed and an Id that names no
  // relationship.
  if (!r) return err(std::string_view("picture-without-media"));
  if (r->target_mode == opc::TargetMode::External) return err(std::string_view("picture-linked"));
  if (r->target_mode == opc::TargetMode::Unresolved) return err(std::string_view("picture-media-outside-package"));
  return r->target;
}

// The media link of a video or sound; none for a plain picture, and none with
// a "media-linked" note when its media part cannot be reached in the package.
std::optional<model::MediaLink> read_media_link(const ReadContext& context, opc::XmlNode pic, std::string_view name,
                                                LoadNotes& notes) {
  opc::XmlNode nv_pr = opc::find_child(find_nv_child(pic), opc::ns::kPresentationML, "nvPr");
  model::MediaLink link;
  opc::XmlNode file = opc::find_child(nv_pr, opc::ns::kDrawingML, "videoFile");
  // The kind is set before the element is known to exist: the audio branch overwrites it, and the
  // link is thrown away when neither element is there. A node with both elements counts as a
  // video.
  link.kind = "video";
  if (!file) {
    file = opc::find_child(nv_pr, opc::ns::kDrawingML, "audioFile");
    link.kind = "audio";
  }
  if (!file) return std::nullopt;

  opc::XmlNode media = first_descendant(nv_pr, opc::ns::kP14, "media");
  const opc::Relationship* target = media ? related(context, media, "embed") : nullptr;
  // The r:link of the file element is tried only when p14:media leads to no relationship at all.
  // If its r:embed names an external one, that one stays the target and the link is dropped with a
  // note.
  if (!target) target = related(context, file, "link");
  if (!is_internal(target)) {
    record_fidelity_note(notes, context.owner_id, "media-linked", name);
    return std::nullopt;
  }
  link.mediaId = target->target;
  // When the target came from the file element there may be no p14:media, so the readers below
  // must accept an empty node.
  link.trimStart = read_trim_value(media, "st");
  link.trimEnd = read_trim_value(media, "end");
  link.fadeIn = read_fade_value(media, "in");
  link.fadeOut = read_fade_value(media, "out");
  link.bookmarks = read_media_bookmarks(media);
  link.captions = read_caption_tracks(context, media);
  return link;
}

std::optional<model::Crop> read_crop(opc::XmlNode blip_fill) {
  opc::XmlNode rect = opc::find_child(blip_fill, opc::ns::kDrawingML, "srcRect");
  if (!rect) return std::nullopt;
  model::Crop crop{fraction_attribute(rect, "l"), fraction_attribute(rect, "t"), fraction_attribute(rect, "r"),
                   fraction_attribute(rect, "b")};
  // An a:srcRect that comes out equal to the default crop says nothing more than a missing one, so
  // the field stays unset. An absent side is read as 0.0.
  if (crop == model::Crop{}) return std::nullopt;
  return crop;
}

std::optional<int64_t> read_alpha(opc::XmlNode blip_fill) {
  opc::XmlNode blip = opc::find_child(blip_fill, opc::ns::kDrawingML, "blip");
  opc::XmlNode modifier = opc::find_child(blip, opc::ns::kDrawingML, "alphaModFix");
  if (!modifier) return std::nullopt;
  const int64_t percent = alpha_percent_of(opc::i64_attribute(modifier, "amt"));
  // Full opacity is stored as unset. The test runs on the rounded percent: an amt of 35000 gives
  // 35, while 99600 rounds up to 100 and so leaves the field unset.
  if (percent >= 100) return std::nullopt;
  return percent;
}

// No colour, a failed resolution and an empty text all come out as none, so the callers have a
// single case to test.
std::optional<std::string> resolved(const ReadContext& context, const std::optional<drawingml::Color>& color) {
  if (!color) return std::nullopt;
  drawingml::ColorResolution r = resolve_run_color(context, *color);
  if (!r.ok() || r.value().empty()) return std::nullopt;
  return std::move(r).value();
}

// The recolouring of the picture; none when nothing is set or, with a note,
// when one of its colours does not resolve.
std::optional<model::PictureRecolor> read_recolor(const ReadContext& context, opc::XmlNode blip_fill,
                                                  std::string_view name, LoadNotes& notes) {
  std::optional<drawingml::BlipFill> blip = drawingml::read_blip_fill(blip_fill);
  if (!blip) return std::nullopt;
  // Unsupported effects only cause a note; the supported ones beside them are still read.
  if (!blip->unsupported.empty()) record_fidelity_note(notes, context.owner_id, "picture-blip-effect", name);

  model::PictureRecolor recolor;
  // Failures are gathered here and handled at the end. One unresolved colour then drops the whole
  // recolouring, not just its own part, and the note is recorded once even if both the duotone and
  // the colour change fail.
  bool unresolved = false;
  recolor.grayscale = blip->grayscale;
  if (blip->duotone) {
    std::optional<std::string> first = resolved(context, blip->duotone->first);
    std::optional<std::string> second = resolved(context, blip->duotone->second);
    if (first && second) {
      // The theme links are taken from the resolved texts, so this must come before the next
      // statement moves those texts away.
      recolor.provenance->duotoneTheme = {own_theme_color(context, blip->duotone->first, first),
                                          own_theme_color(context, blip->duotone->second, second)};
      recolor.duotone = model::ColorPair{std::move(*first), std::move(*second)};
    } else {
      unresolved = true;
    }
  }
  if (blip->color_change) {
    // Alpha is split off before the colours are resolved. Only the alpha of the target colour is
    // kept, and only below 100; unset therefore stands for opaque.
    drawingml::AlphaSplit from = split_color_alpha(blip->color_change->from);
    drawingml::AlphaSplit to = split_color_alpha(blip->color_change->to);
    std::optional<std::string> from_text = resolved(context, from.color);
    std::optional<std::string> to_text = resolved(context, to.color);
    if (from_text && to_text) {
      model::ColorChange change;
      change.from = std::move(*from_text);
      change.to = std::move(*to_text);
      if (to.alpha && *to.alpha < 100) change.toAlpha = to.alpha;
      // The sense is inverted between the two types: use_alpha false becomes ignoreAlpha true.
      change.ignoreAlpha = !blip->color_change->use_alpha;
      recolor.colorChange = std::move(change);
    } else {
      unresolved = true;
    }
  }
  if (blip->lum) {
    // Thousandths of a percent become percent, so a bright of 20000 gives 20.0. A zero changes
    // nothing and leaves the field unset.
    if (blip->lum->bright != 0) recolor.brightness = static_cast<double>(blip->lum->bright) / 1000.0;
    if (blip->lum->contrast != 0) recolor.contrast = static_cast<double>(blip->lum->contrast) / 1000.0;
  }
  if (unresolved) {
    record_fidelity_note(notes, context.owner_id, "picture-recolor-color", name);
    return std::nullopt;
  }
  // Checked after the unresolved case, so a recolouring lost to a bad colour still gets its note,
  // while a blip that sets nothing ends here silently.
  if (model::picture_recolor_is_empty(recolor)) return std::nullopt;
  return recolor;
}

}  // namespace

// The share is not held to a range: -10000 gives -0.1 and 150000 gives 1.5.
double fraction_attribute(opc::XmlNode node, std::string_view name) {
  std::optional<int64_t> value = opc::i64_attribute(node, name);
  return value ? static_cast<double>(*value) / 100000.0 : 0.0;
}

int64_t alpha_percent_of(std::optional<int64_t> amt) {
  const int64_t value = amt.value_or(100000);
  // Division first: no sum on a value from the file can overflow.
  int64_t percent = value / 1000;
  // The remainder takes the sign of the value, so each direction needs its own test. 62500 gives
  // 62 with 500 left and becomes 63; -500 gives 0 with -500 left and becomes -1, which the clamp
  // raises to 0.
  const int64_t rest = value % 1000;
  if (rest >= 500) ++percent;
  if (rest <= -500) --percent;
  return std::clamp<int64_t>(percent, 0, 100);
}

namespace {

// A zero trim or fade has no effect, so it is treated like an absent one, and the model holds a
// value only where something is to be done.
std::optional<uint32_t> nonzero_u32(opc::XmlNode node, std::string_view attribute) {
  std::optional<std::string_view> text = node.attribute(attribute);
  if (!text) return std::nullopt;
  std::optional<uint32_t> value = parse_unsigned_u32(*text);
  if (!value || *value == 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<uint32_t> read_trim_value(opc::XmlNode media, std::string_view attribute) {
  return nonzero_u32(opc::find_child(media, opc::ns::kP14, "trim"), attribute);
}

std::optional<uint32_t> read_fade_value(opc::XmlNode media, std::string_view attribute) {
  return nonzero_u32(opc::find_child(media, opc::ns::kP14, "fade"), attribute);
}

std::vector<model::MediaBookmark> read_media_bookmarks(opc::XmlNode media) {
  std::vector<model::MediaBookmark> out;
  // Walks each list among the direct children, not just the first. Marks are neither sorted by
  // time nor merged when two are equal.
  for (opc::XmlNode list : media.element_children()) {
    if (!list.has_name(opc::ns::kP14, "bmkLst")) continue;
    for (opc::XmlNode mark : list.element_children()) {
      if (!mark.has_name(opc::ns::kP14, "bmk")) continue;
      std::optional<std::string_view> name = mark.attribute("name");
      std::optional<std::string_view> time = mark.attribute("time");
      if (!name || !time) continue;
      std::optional<double> ms = drawingml::parse_number(*time);
      // Infinite and NaN times have no place on a timeline (nor in JSON).
      if (!ms || !std::isfinite(*ms)) continue;
      out.push_back(model::MediaBookmark{std::string(*name), *ms});
    }
  }
  return out;
}

std::vector<model::CaptionTrack> read_caption_tracks(const ReadContext& context, opc::XmlNode media) {
  std::vector<model::CaptionTrack> out;
  // Tracks are searched at any depth, since they may sit inside other elements of p14:media.
  for (opc::XmlNode node : media.descendants()) {
    if (!node.has_name(kCaptionTrackNamespace, "track")) continue;
    const opc::Relationship* r = related(context, node, "embed");
    if (!is_internal(r)) continue;
    // A missing id, label or lang becomes an empty text and the track is kept; only the
    // relationship is required.
    out.push_back(model::CaptionTrack{std::string(node.attribute("id").value_or("")),
                                      std::string(node.attribute("label").value_or("")),
                                      std::string(node.attribute("lang").value_or("")), r->target});
  }
  return out;
}

void read_picture_with(const ReadContext& context, const PlaceholderSources& sources, opc::XmlNode pic,
                       const std::optional<opc::Xfrm>& parent, const std::optional<std::string>& group_id,
                       std::vector<model::Element>& out, LoadNotes& notes) {
  const CommonNonVisual nv = read_common_non_visual(context, pic);
  const opc::XmlNode sp_pr = opc::find_child(pic, opc::ns::kPresentationML, "spPr");
  const opc::XmlNode style = opc::find_child(pic, opc::ns::kPresentationML, "style");
  const opc::XmlNode blip_fill = opc::find_child(pic, opc::ns::kPresentationML, "blipFill");

  std::optional<Placement> placement = place_picture(context, sources, pic, sp_pr, parent, nv.name, notes);
  // Returning before the picture part is looked up means that a picture failing on both counts
  // gets one note, not two.
  if (!placement) return;
  Result<std::string, std::string_view> part = picture_part(context, pic);
  if (!part.ok()) {
    record_fallback_note(notes, context.owner_id, part.error(), nv.name);
    return;
  }

  model::PictureElement e;
  e.transform = placement->transform;
  // This moves the part name out, so `part` must not be read after it.
  e.mediaId = std::move(part).value();

  const OutlineReading outline = read_outline(context, sp_pr, style, nv.name, notes);
  e.line = outline.line;
  e.lineGradient = outline.gradient;
  // An outline opacity is kept only beside a line colour that it can apply to.
  if (outline.alpha && e.line && e.line->color) e.lineAlpha = outline.alpha;
  // What the outline and effects take through the picture's style references,
  // as a shape keeps it, so that a theme change takes them afresh.
  e.provenance->themeLooks = theme_look_sources(nullptr, outline, effect_style_source(sp_pr, style));
  // Must follow the assignments of e.line and themeLooks above, as both are passed in here.
  record_own_theme_colors(context, sp_pr, style, std::nullopt, e.line ? e.line->color : std::nullopt, false,
                          outline.color_from_source, e.provenance->themeLooks);
  check_link_actions(context, pic, nv.name, notes);

  opc::XmlNode cnv_pr = opc::find_child(find_nv_child(pic), opc::ns::kPresentationML, "cNvPr");
  e.link = link_of(read_hyperlink_action(context, opc::find_child(cnv_pr, opc::ns::kDrawingML, "hlinkClick")));
  e.media = read_media_link(context, pic, nv.name, notes);

  if (sp_pr) {
    const std::vector<model::ShapeAdjust> adjust = drawingml::read_adjust_values(sp_pr);
    // The geometry is worked out for the final box, after any group mapping, so e.transform must
    // be set by now.
    std::optional<drawingml::ShapeGeometry> geometry =
        drawingml::read_geometry(sp_pr, adjust, e.transform.width, e.transform.height);
    // A plain rectangle is a picture's own outline: nothing to keep.
    if (geometry && geometry->preset != "rect") {
      e.preset = std::move(geometry->preset);
      e.paths = std::move(geometry->paths);
    }
  }

  e.id = nv.id;
  e.groupId = group_id;
  e.altText = nv.altText;
  e.decorative = nv.decorative;
  e.hidden = nv.hidden;
  e.noSelect = nv.noSelect;
  e.crop = read_crop(blip_fill);
  e.alpha = read_alpha(blip_fill);
  e.recolor = read_recolor(context, blip_fill, nv.name, notes);
  e.flipH = placement->flip_h;
  e.flipV = placement->flip_v;
  e.lockAspect = read_lock_aspect(pic);
  e.effects = read_shape_effects(context, sp_pr, style, nv.name, notes);
  // Comes after the steps above that write to the element's provenance; run earlier, it would miss
  // what they add.
  model::drop_defaults(e.provenance);
  out.push_back(std::move(e));
}

void read_picture(const ReadContext& context, opc::XmlNode pic, const std::optional<opc::Xfrm>& parent,
                  const std::optional<std::string>& group_id, std::vector<model::Element>& out, LoadNotes& notes) {
  // The sources are a temporary that lives until the call returns. That is enough, because the
  // placement copies a template's box and keeps no pointer to it.
  read_picture_with(context, placeholder_sources(context), pic, parent, group_id, out, notes);
}

}  // namespace slides::pptx
