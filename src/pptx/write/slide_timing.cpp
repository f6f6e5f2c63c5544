/*
 * Carries a patched slide's timing from the old part text to the new one. Media nodes that still
 * fit their shapes are cut out of the old p:timing, the caller adds entries for further pictures,
 * the timing writer turns entries and animations into one p:timing, and the splice puts that into
 * the part. Collecting and splicing each parse the text they are given, and the id resolver ties
 * model ids to shape numbers throughout. A rendered result whose rewrite flag is false must not be
 * spliced: its empty markup would delete the timing.
 */
#include "pptx/write/slide_timing.h"

#include <algorithm>
#include <limits>

#include "base/text.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/timing_writer.h"

namespace slides::pptx {

namespace {

using markup::uri::kPresentationML;

// The limit passed to the parser is what lets the cast below narrow without losing bits.
std::optional<uint32_t> parse_u32(std::string_view text) {
  std::optional<uint64_t> value = markup::parse_unsigned(text, std::numeric_limits<uint32_t>::max());
  if (!value) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

bool base_has_element(const model::Slide& base, std::string_view id) {
  return model::find_element(base.elements, id) != nullptr;
}

bool base_has_group(const model::Slide& base, std::string_view id) {
  for (const model::Element& e : base.elements) {
    if (model::element_group_id(e) == id) return true;
  }
  return false;
}

// Gives an empty node when nothing matches; the caller asks the result for an attribute without
// testing it first.
opc::XmlNode first_descendant(opc::XmlNode node, std::string_view local) {
  for (opc::XmlNode d : node.descendants()) {
    if (d.has_name(kPresentationML, local)) return d;
  }
  return {};
}

// The tmRoot's child list of a timing element.
opc::XmlNode root_child_list(opc::XmlNode timing) {
  for (opc::XmlNode d : timing.descendants()) {
    if (d.has_name(kPresentationML, "cTn") && d.attribute("nodeType") == "tmRoot") {
      return opc::find_child(d, kPresentationML, "childTnLst");
    }
  }
  return {};
}

// The number of element tags (start and end tags) of that prefix in the text.
size_t count_tags(std::string_view text, std::string_view prefix) {
  // Start and end tags both count because a prefix rename alters both: "<x:a></x:a>" holds two
  // tags of "x:". The prefix is passed with its colon, so "p:" does not match "<p14:".
  size_t count = 0;
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    // The bounds test covers a '<' that ends the text; the name offset then equals the size, where
    // substr gives an empty view instead of throwing.
    const size_t name = at + (at + 1 < text.size() && text[at + 1] == '/' ? 2 : 1);
    if (text.substr(name, prefix.size()) == prefix) ++count;
  }
  return count;
}

const model::PictureElement* media_picture(const model::Element& element) {
  const auto* picture = std::get_if<model::PictureElement>(&element);
  return picture != nullptr && picture->media ? picture : nullptr;
}

}  // namespace

// Numbers given to new shapes win over the number an id spells. With element prefix "s1-", the id
// "s1-7" gives 7, but only if the base slide has that element. "s1-g4" starts with both prefixes,
// so it reaches the group branch and gives 4 only when no base element bears that id.
std::optional<uint32_t> resolve_shape_id(const ShapeIdResolver& resolver, std::string_view id) {
  if (auto found = resolver.ids.find(id); found != resolver.ids.end()) return found->second;
  if (text::starts_with(id, resolver.element_prefix) && base_has_element(resolver.base, id)) {
    return parse_u32(id.substr(resolver.element_prefix.size()));
  }
  if (text::starts_with(id, resolver.group_prefix) && base_has_group(resolver.base, id)) {
    return parse_u32(id.substr(resolver.group_prefix.size()));
  }
  return std::nullopt;
}

SaveResult<std::vector<MediaTimingEntry>> collect_media_timing_nodes(SaveContext& context, const model::Slide& slide,
                                                                     std::string_view part, std::string_view text,
                                                                     const ShapeIdResolver& resolver) {
  const opc::XmlDocument document = SLIDES_TRY(parse_part_xml(part, text));
  std::vector<MediaTimingEntry> out;
  const opc::XmlNode timing = opc::find_child(document.root_element(), kPresentationML, "timing");
  const opc::XmlNode list = root_child_list(timing);
  for (opc::XmlNode node : list.element_children()) {
    if (!node.has_name(kPresentationML, "video") && !node.has_name(kPresentationML, "audio")) continue;
    const std::optional<std::string_view> spid = first_descendant(node, "spTgt").attribute("spid");
    const std::optional<uint32_t> number = spid ? parse_u32(*spid) : std::nullopt;
    if (!number) continue;
    const std::string id = resolver.element_prefix + std::to_string(*number);
    // The number must survive the trip to a model id and back. A spid of 7 becomes "s1-7"; if the
    // id map now gives that element 12, the old node would play another shape or none, so it is
    // dropped.
    if (!model::find_element(slide.elements, id) || resolve_shape_id(resolver, id) != number) continue;
    const std::string_view markup_text = text.substr(node.start(), node.end() - node.start());
    // The timing writer builds its markup with "p:" and fits the whole timing
    // to the part's prefixes when it splices it: a node kept under another
    // prefix is renamed to "p:" first.
    const std::string_view prefix = node.prefix();
    if (prefix.empty()) {
      record_fallback_note(context, slide.id, "timing-media", node.local_name());
      continue;
    }
    const std::string own = std::string(prefix) + ":";
    // Maps an offset in the original markup to the renamed one. Each tag before it changes from
    // own's length to the two characters of "p:". With "pres:" and four tags before offset 40, the
    // result is 40 + 8 - 20 = 28.
    const auto shifted = [&](size_t offset) {
      if (own == "p:") return offset;
      const size_t tags = count_tags(markup_text.substr(0, offset), own);
      return offset + tags * 2 - tags * own.size();
    };
    MediaTimingEntry entry{markup::rename_tag_prefix(markup_text, own, "p:"), {}, true, *number};
    for (opc::XmlNode d : node.descendants()) {
      if (!d.has_name(kPresentationML, "cTn")) continue;
      if (const opc::XmlAttribute* a = d.find_attribute("id")) {
        // Attribute ranges count from the start of the part, so the node's start is taken off
        // before shifting.
        const opc::XmlRange value = a->value_inner_range();
        entry.id_positions.emplace_back(shifted(value.start - node.start()), shifted(value.end - node.start()));
      }
    }
    out.push_back(std::move(entry));
  }
  return out;
}

bool media_playback_changed(const std::vector<model::Element>& base, const std::vector<model::Element>& next) {
  for (const model::Element& element : next) {
    const model::PictureElement* now = media_picture(element);
    if (!now) continue;
    for (const model::Element& candidate : base) {
      const model::PictureElement* before = media_picture(candidate);
      // Only pictures with media on both sides are compared; media added or removed does not count
      // as a playback change here.
      if (!before || before->id != now->id) continue;
      const model::MediaLink& a = *before->media;
      const model::MediaLink& b = *now->media;
      if (a.fullScreen != b.fullScreen || a.showWhenStopped != b.showWhenStopped || a.loopPlay != b.loopPlay ||
          a.rewind != b.rewind || a.volume != b.volume || a.mute != b.mute) {
        return true;
      }
      break;
    }
  }
  return false;
}

namespace {

// Whether the slide still holds the element or group an animation names.
bool slide_holds_target(const model::Slide& slide, std::string_view id) {
  if (model::find_element(slide.elements, id) != nullptr) return true;
  // A group is no element of its own: it exists as the group id its members carry, so one
  // remaining member is enough to keep the animation.
  return std::any_of(slide.elements.begin(), slide.elements.end(),
                     [&](const model::Element& element) { return model::element_group_id(element) == id; });
}

}  // namespace

SlideTiming render_slide_timing(SaveContext& context, const model::Slide& slide, const ShapeIdResolver& resolver,
                                const std::vector<MediaTimingEntry>& entries, bool changed) {
  // An animation of an element the slide no longer holds has no shape to name.
  std::vector<model::Animation> animations;
  std::vector<UnwrittenAnimation> targetless;
  for (const model::Animation& animation : slide.animations) {
    if (slide_holds_target(slide, animation.elementId)) {
      animations.push_back(animation);
    } else {
      // The true flag marks the target as unresolved, which selects the "animation-target" note
      // below.
      targetless.push_back(UnwrittenAnimation{animation, true});
    }
  }
  std::optional<TimingMarkup> written = write_timing_for_patch(animations, slide, resolver, entries);
  // The notes in the order of the slide's animations.
  std::vector<UnwrittenAnimation> unwritten = std::move(targetless);
  // Copied rather than moved, as the whole of written is still passed on after the notes.
  if (written) unwritten.insert(unwritten.end(), written->unwritten.begin(), written->unwritten.end());
  const auto position = [&](const UnwrittenAnimation& left) {
    // Equal animations share the index of the first one, and the stable sort leaves them in the
    // order they were gathered. With A, B, C where B has no target, the list starts as B, A, C and
    // sorts by 1, 0, 2 into A, B, C.
    return std::find(slide.animations.begin(), slide.animations.end(), left.animation) - slide.animations.begin();
  };
  std::stable_sort(unwritten.begin(), unwritten.end(),
                   [&](const UnwrittenAnimation& a, const UnwrittenAnimation& b) { return position(a) < position(b); });
  for (const UnwrittenAnimation& left : unwritten) {
    if (left.unresolved_target) {
      record_fallback_note(context, slide.id, "animation-target", left.animation.elementId);
    } else {
      record_fallback_note(context, slide.id, "animation", left.animation.effect);
    }
  }
  // The animation notes above are recorded even when the old timing stays.
  if (!written) {
    if (changed) record_fallback_note(context, slide.id, "timing", "");
    return SlideTiming{};
  }
  note_unwritten_durations(context, slide.id, *written);
  // Here missing markup means the slide's p:timing is to be removed, unlike the result above,
  // which leaves it alone.
  return SlideTiming{true, std::move(written->markup)};
}

SaveResult<std::string> splice_timing(std::string_view part, std::string_view text,
                                      const std::optional<std::string>& markup_text) {
  const opc::XmlDocument document = SLIDES_TRY(parse_part_xml(part, text));
  const opc::XmlNode root = document.root_element();
  opc::XmlPatch patch(text);
  // Fitting needs the parsed root, since the prefixes are those the part declares there.
  const std::optional<std::string> fitted =
      markup_text ? std::optional<std::string>(markup::fit_to_part_prefixes(*markup_text, root)) : std::nullopt;
  if (opc::XmlNode timing = opc::find_child(root, kPresentationML, "timing")) {
    if (fitted) {
      opc::patch_replace(patch, timing.start(), timing.end(), *fitted);
    } else {
      opc::patch_delete(patch, timing.start(), timing.end());
    }
  } else if (fitted) {
    // The schema fixes the order of a slide's children, with p:timing directly ahead of p:extLst;
    // appending after the extension list would make the part invalid.
    if (opc::XmlNode ext = opc::find_child(root, kPresentationML, "extLst")) {
      opc::patch_insert(patch, ext.start(), *fitted);
    } else if (!root.is_self_closing()) {
      opc::patch_insert(patch, root.close_start(), *fitted);
    } else {
      // A self-closing root has no room for children: it is opened around the timing.
      opc::patch_append_child(patch, root, *fitted);
    }
  }
  return opc::finish_patch(std::move(patch));
}

}  // namespace slides::pptx
