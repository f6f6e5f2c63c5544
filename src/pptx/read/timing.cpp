/*
 * Reads a slide's p:timing tree for two separate results: effect animations and media playback
 * settings. For animations, sequences are picked out by node type, click triggers are checked
 * against an index of the slide's elements, and each accepted sequence is handed to
 * read_sequence_effects along with the shared output list. Media settings take two steps:
 * read_media_timing collects records keyed by numeric shape id without needing the elements, and
 * apply_media_timing then joins those records to pictures. Both lookups build the key "{slide
 * id}-{spid}", so the elements must already carry ids of that form.
 */
#include "pptx/read/timing.h"

#include "base/format.h"
#include "opc/xml_lookup.h"
#include "pptx/read/animations.h"
#include "pptx/read/node_helpers.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

bool is_pml(opc::XmlNode node, std::string_view local) { return node.has_name(ns::kPresentationML, local); }

opc::XmlNode timing_of(opc::XmlNode slide_root) { return opc::find_child(slide_root, ns::kPresentationML, "timing"); }

// The first p:spTgt of the node and its descendants.
opc::XmlNode first_shape_target(opc::XmlNode node) {
  if (is_pml(node, "spTgt")) return node;
  for (opc::XmlNode d : node.descendants()) {
    if (is_pml(d, "spTgt")) return d;
  }
  return {};
}

// The spid text of the shape whose click starts an interactive sequence.
std::optional<std::string_view> click_trigger(opc::XmlNode sequence) {
  opc::XmlNode conditions = opc::find_child(sequence, ns::kPresentationML, "stCondLst");
  for (opc::XmlNode cond : conditions.element_children()) {
    if (!is_pml(cond, "cond") || cond.attribute("evt") != "onClick") continue;
    // The first onClick condition decides: later conditions are not tried, even when this one
    // holds no shape target.
    return first_shape_target(cond).attribute("spid");
  }
  return std::nullopt;
}

// Absent, "false" and "0" all give none, so a setting read this way is either true or unset, never
// an explicit false.
std::optional<bool> only_true(std::optional<std::string_view> v) {
  return v == "true" || v == "1" ? std::optional<bool>(true) : std::nullopt;
}

}  // namespace

std::vector<opc::XmlNode> find_sequence_nodes(opc::XmlNode::DescendantRange nodes, std::string_view node_type) {
  std::vector<opc::XmlNode> out;
  for (opc::XmlNode node : nodes) {
    if (is_pml(node, "cTn") && node.attribute("nodeType") == node_type) out.push_back(node);
  }
  return out;
}

std::vector<model::Animation> read_timing(opc::XmlNode slide_root, std::string_view slide_id,
                                          const std::vector<model::Element>& elements, LoadNotes& notes) {
  std::vector<model::Animation> out;
  opc::XmlNode timing = timing_of(slide_root);
  if (!timing) return out;
  ElementIndex index(elements);

  std::vector<opc::XmlNode> main = find_sequence_nodes(timing.descendants(), "mainSeq");
  if (!main.empty()) read_sequence_effects(main.front(), std::nullopt, slide_id, index, notes, out);

  for (opc::XmlNode sequence : find_sequence_nodes(timing.descendants(), "interactiveSeq")) {
    std::optional<std::string_view> spid = click_trigger(sequence);
    std::string trigger = spid ? fill("{}-{}", slide_id, *spid) : std::string();
    // For slide id "s1" and spid "4" the lookup is for "s1-4". Testing spid first keeps the empty
    // trigger of a sequence without one from being looked up.
    if (!spid || !index.find(trigger)) {
      record_fallback_note(notes, slide_id, "animation", "interactiveSeq");
      continue;
    }
    read_sequence_effects(sequence, trigger, slide_id, index, notes, out);
  }
  return out;
}

std::vector<MediaTiming> read_media_timing(opc::XmlNode slide_root) {
  std::vector<MediaTiming> out;
  opc::XmlNode timing = timing_of(slide_root);
  for (opc::XmlNode node : timing.descendants()) {
    if (!is_pml(node, "video") && !is_pml(node, "audio")) continue;
    opc::XmlNode media = opc::find_child(node, ns::kPresentationML, "cMediaNode");
    if (!media) continue;
    std::optional<uint32_t> spid = parse_unsigned_u32(first_shape_target(media).attribute("spid").value_or(""));
    // Without a numeric spid the record could not be joined to an element, so the node is dropped.
    if (!spid) continue;
    MediaTiming record;
    record.spid = *spid;
    opc::XmlNode ctn = opc::find_child(media, ns::kPresentationML, "cTn");
    // A finite or missing repeatCount leaves loopPlay unset rather than false; rewind below works
    // the same way.
    if (ctn.attribute("repeatCount") == "indefinite") record.loopPlay = true;
    if (ctn.attribute("fill") == "remove") record.rewind = true;
    if (std::optional<std::string_view> vol = media.attribute("vol")) record.volume = parse_unsigned_u32(*vol);
    std::optional<std::string_view> shown = media.attribute("showWhenStopped");
    // The reverse of only_true: just the false values are recorded, and an explicit true stays
    // unset like a missing attribute.
    if (shown == "false" || shown == "0") record.showWhenStopped = false;
    record.mute = only_true(media.attribute("mute"));
    record.fullScreen = only_true(node.attribute("fullScrn"));
    out.push_back(record);
  }
  return out;
}

void apply_media_timing(const std::vector<MediaTiming>& timings, std::string_view slide_id,
                        std::vector<model::Element>& elements) {
  if (timings.empty()) return;
  // The index points into the list as it stands; the loop changes no element's place.
  const ElementIndex index(elements);
  for (const MediaTiming& timing : timings) {
    const model::Element* found = index.find(fill("{}-{}", slide_id, timing.spid));
    // The index hands out const pointers, so the element's offset from the start of the list is
    // used to reach its mutable counterpart.
    model::Element* element = found ? &elements[static_cast<size_t>(found - elements.data())] : nullptr;
    auto* picture = element ? std::get_if<model::PictureElement>(element) : nullptr;
    if (!picture || !picture->media) continue;
    model::MediaLink& link = *picture->media;
    // Unset values are copied too, replacing what the link held; of two records with the same
    // spid, the later one wins in every setting.
    link.volume = timing.volume;
    link.fullScreen = timing.fullScreen;
    link.showWhenStopped = timing.showWhenStopped;
    link.loopPlay = timing.loopPlay;
    link.mute = timing.mute;
    link.rewind = timing.rewind;
  }
}

}  // namespace slides::pptx
