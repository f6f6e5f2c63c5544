/*
 * Builds the complete p:pic element for a new picture, including the parts that make it a video or
 * audio clip: trim, fades, bookmarks and caption tracks. The markup is assembled as strings from
 * the inside out, with helpers that return an empty string for what is not set. Relationship ids
 * come in from the caller, so the relationships are not created here. Caption track ids are made
 * distinct within the one list being written.
 */
#include "pptx/write/markup_picture.h"

#include <charconv>
#include <cmath>
#include <set>

#include "base/format.h"
#include "base/guids.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/write/markup_line.h"

namespace slides::pptx::markup {

namespace {

std::string recolor_children(std::string_view a, const model::PictureRecolor& recolor) {
  const std::string p(a);
  std::string out;
  if (recolor.colorChange) {
    const model::ColorChange& change = *recolor.colorChange;
    // Colours are compared with their alpha by default in DrawingML, so useA is written only to
    // turn that off.
    out += "<" + p + "clrChange" + (change.ignoreAlpha ? " useA=\"0\"" : "") + "><" + p + "clrFrom>" +
           write_color(a, change.from, 100) + "</" + p + "clrFrom><" + p + "clrTo>" +
           write_color(a, change.to, change.toAlpha.value_or(100)) + "</" + p + "clrTo></" + p + "clrChange>";
  }
  if (recolor.grayscale) out += "<" + p + "grayscl/>";
  out += write_duotone(a, recolor.duotone);
  std::string lum;
  if (recolor.brightness) {
    // The zero test comes after rounding: a brightness of 20 gives 20000, while 0.0004 rounds to 0
    // and is left out like an unset one.
    if (int64_t b = nearest(*recolor.brightness * 1000.0); b != 0) lum += " bright=\"" + i64_to_string(b) + "\"";
  }
  if (recolor.contrast) {
    if (int64_t c = nearest(*recolor.contrast * 1000.0); c != 0) lum += " contrast=\"" + i64_to_string(c) + "\"";
  }
  if (!lum.empty()) out += "<" + p + "lum" + lum + "/>";
  return out;
}

std::string picture_geometry(std::string_view a, const model::PictureElement& picture) {
  if (picture.preset == "custGeom") return write_custom_geometry(a, picture.paths);
  const std::string p(a);
  // A picture without a preset still needs a geometry, so it becomes a plain rectangle. The empty
  // avLst leaves a preset's adjustments at their defaults.
  const std::string preset = picture.preset.empty() ? std::string("rect") : opc::escape_xml(picture.preset);
  return "<" + p + "prstGeom prst=\"" + preset + "\"><" + p + "avLst/></" + p + "prstGeom>";
}

// Absent and zero give the same result, so callers can test the joined text to see whether an
// element is needed.
std::string non_zero_attribute(std::string_view name, const std::optional<uint32_t>& value) {
  if (!value || *value == 0) return {};
  return " " + std::string(name) + "=\"" + std::to_string(*value) + "\"";
}

}  // namespace

std::string bookmark_time(double time) {
  if (std::isnan(time)) return "NaN";
  // Infinity equals its own truncation, so it must be caught before the whole-number test or it
  // would reach the integer conversion.
  if (std::isinf(time)) return time > 0 ? "inf" : "-inf";
  // Whole times carry no decimal point: 1500.0 gives "1500", while 12.5 goes on to the fixed
  // notation below.
  if (std::trunc(time) == time) return i64_to_string(nearest(time));
  // Only fractions get here. The longest, those near the smallest doubles, need fewer than 330
  // characters in fixed notation, so the buffer suffices and the error code is not read.
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, time, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::string write_media_bookmarks(std::span<const model::MediaBookmark> bookmarks) {
  std::string out;
  for (const model::MediaBookmark& b : bookmarks) {
    out += "<p14:bmk name=\"" + opc::escape_xml(b.name) + "\" time=\"" + bookmark_time(b.time) + "\"/>";
  }
  return out;
}

std::string write_caption_tracks(const MarkupPrefixes& prefixes, std::span<const CaptionTrackLink> tracks) {
  std::string out;
  // A track named by a counter may hash to the GUID that an earlier save gave
  // a track the video still holds, since a reopened deck counts afresh: such an
  // id is hashed again with a number until the list's ids are distinct.
  std::set<std::string> kept;
  // This pass must finish before any id is made, because a track that already has a GUID may stand
  // after the counter-named one that collides with it.
  for (const CaptionTrackLink& t : tracks) {
    if (guids::is_braced_guid(t.track.id)) kept.insert(t.track.id);
  }
  std::set<std::string> made;
  for (const CaptionTrackLink& t : tracks) {
    std::string guid = guids::guid_from_id(t.track.id);
    if (!guids::is_braced_guid(t.track.id)) {
      // The insert runs only when no kept id matches, and it both tests and records the new id. If
      // "track1" collides, the hash of "track1 2" is tried, then that of "track1 3".
      for (size_t n = 2; kept.contains(guid) || !made.insert(guid).second; ++n) {
        guid = guids::guid_from_id(fill("{} {}", t.track.id, n));
      }
    }
    out += "<p173:track id=\"" + opc::escape_xml(guid) + "\" label=\"" +
           opc::escape_xml(t.track.label) + "\" lang=\"" + opc::escape_xml(t.track.lang) + "\" " + prefixes.r +
           "embed=\"" + opc::escape_xml(t.relationship_id) + "\"/>";
  }
  return out;
}

// Returns the tail of a p14:media start tag that the caller has left open: "/>" when there is
// nothing to nest, else ">" with the children and the end tag. The caller must therefore add
// neither.
std::string write_media_extension(const MarkupPrefixes& prefixes, const model::MediaLink& media,
                                  std::span<const CaptionTrackLink> tracks) {
  std::string children;
  // One set end is enough for the element: a start of 500 with no end gives only st="500".
  const std::string trim = non_zero_attribute("st", media.trimStart) + non_zero_attribute("end", media.trimEnd);
  if (!trim.empty()) children += "<p14:trim" + trim + "/>";
  const std::string fade = non_zero_attribute("in", media.fadeIn) + non_zero_attribute("out", media.fadeOut);
  if (!fade.empty()) children += "<p14:fade" + fade + "/>";
  if (!media.bookmarks.empty()) children += "<p14:bmkLst>" + write_media_bookmarks(media.bookmarks) + "</p14:bmkLst>";
  if (!tracks.empty()) {
    const std::string& p = prefixes.p;
    // The p173 prefix is declared here, on the element that needs it, while p14 comes from the
    // caller's p14:media tag.
    children += "<p14:extLst><" + p + "ext uri=\"{3AFAAA56-56D3-431D-BCD4-E75A35582382}\"><p173:tracksInfo xmlns:p173=\"" +
                std::string(uri::kP173) + "\" displayLoc=\"media\"><p173:trackLst>" + write_caption_tracks(prefixes, tracks) +
                "</p173:trackLst></p173:tracksInfo></" + p + "ext></p14:extLst>";
  }
  if (children.empty()) return "/>";
  return ">" + children + "</p14:media>";
}

std::string write_new_picture(const MarkupPrefixes& prefixes, uint32_t id, const model::PictureElement& picture,
                              std::string_view picture_relationship_id, const MediaRelationshipIds* media) {
  // The p:pic tag itself writes the pending namespace declarations, so the helpers for the parts
  // inside it get the nested prefixes.
  const MarkupPrefixes nested = nested_prefixes(prefixes);
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  const std::string& r = prefixes.r;

  std::string blip_children;
  if (picture.alpha) blip_children += "<" + a + "alphaModFix amt=\"" + i64_to_string(scaled(*picture.alpha, 1000)) + "\"/>";
  if (picture.recolor) blip_children += recolor_children(a, *picture.recolor);

  std::string outline;
  if (picture.line) {
    LineLook look;
    look.alpha = picture.lineAlpha;
    // The look holds a pointer into the picture, not a copy, which is valid for the call below.
    look.gradient = picture.lineGradient ? &*picture.lineGradient : nullptr;
    outline = write_outline(nested, *picture.line, look);
  }
  const bool hidden = picture.hidden.value_or(false);
  const bool decorative = picture.decorative.value_or(false);

  std::string cnvpr;
  std::string nvpr;
  // Both the ids and the picture's own media data are needed. With either missing, an ordinary
  // picture is written.
  if (media && picture.media) {
    std::string attributes;
    if (picture.altText && !picture.altText->empty()) attributes += " descr=\"" + opc::escape_xml(*picture.altText) + "\"";
    if (hidden) attributes += " hidden=\"1\"";
    // The click action that plays the media takes the place of a hyperlink, so picture.link is not
    // written on this path. Its r:id is empty because the action has no target.
    cnvpr = "<" + p + "cNvPr id=\"" + std::to_string(id) + "\" name=\"Media " + std::to_string(id) + "\"" + attributes +
            "><" + a + "hlinkClick " + r + "id=\"\" action=\"ppaction://media\"/>" + write_decorative_ext(nested, decorative) +
            "</" + p + "cNvPr>";
    // Any kind other than "audio" is written as video.
    const std::string kind = picture.media->kind == "audio" ? "audio" : "video";
    // The clip is referred to twice, by link from the DrawingML file element and by embed from the
    // p14 extension, each with its own relationship id.
    nvpr = "<" + p + "nvPr><" + a + kind + "File " + r + "link=\"" + opc::escape_xml(media->link) + "\"/><" + p +
           "extLst><" + p + "ext uri=\"{DAA4B4D4-6D71-4841-9C94-3DE7FCFB9230}\"><p14:media xmlns:p14=\"" +
           std::string(uri::kP14) + "\" " + r + "embed=\"" + opc::escape_xml(media->embed) + "\"" +
           write_media_extension(nested, *picture.media, media->tracks) + "</" + p + "ext></" + p + "extLst></" + p + "nvPr>";
  } else {
    cnvpr = write_cnvpr(nested, id, "Picture " + std::to_string(id), picture.link, picture.altText, hidden, decorative);
    nvpr = "<" + p + "nvPr/>";
  }
  const std::string locks =
      write_locks(nested, "pic", "", element_lock_attributes("pic", {}, picture.lockAspect, picture.noSelect.value_or(false)));

  // The order is fixed by the schema: non-visual properties, blipFill, then spPr, and within spPr
  // the transform, geometry, outline and effects.
  return "<" + p + "pic" + prefixes.pending_declarations + "><" + p + "nvPicPr>" + cnvpr + locks + nvpr + "</" + p +
         "nvPicPr><" + p + "blipFill><" + a + "blip " + r + "embed=\"" + opc::escape_xml(picture_relationship_id) + "\">" +
         blip_children + "</" + a + "blip>" + write_src_rect(a, picture.crop) + "<" + a + "stretch><" + a +
         "fillRect/></" + a + "stretch></" + p + "blipFill><" + p + "spPr>" +
         write_xfrm_with_flips(nested, picture.transform, picture.flipH, picture.flipV) + picture_geometry(a, picture) +
         outline + write_effect_list(nested, picture.effects) + "</" + p + "spPr></" + p + "pic>";
}

}  // namespace slides::pptx::markup
