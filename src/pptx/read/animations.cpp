/*
 * Walks one timing sequence in document order and turns its preset time nodes into animation
 * records. Each preset node first gets its effect name from its preset class, then its target, and
 * last its trigger and duration. A node that fails at the name or the target leaves a fallback
 * note and no record, so later steps can rely on both. Lookups go through ElementIndex, which
 * stores the addresses of the elements it was built from, so that vector must stay alive and
 * unmoved while the index is in use.
 */
#include "pptx/read/animations.h"

#include <limits>

#include "base/format.h"
#include "model/effect_vocabulary.h"
#include "opc/xml_lookup.h"
#include "pptx/read/motion.h"
#include "pptx/read/node_helpers.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

bool is_p(opc::XmlNode node, std::string_view local) { return node.has_name(ns::kPresentationML, local); }

// A missing attribute and one that does not parse as a number give the same empty result, so
// callers need only one default for both.
std::optional<uint32_t> u32_attribute(opc::XmlNode node, std::string_view name) {
  std::optional<std::string_view> v = node.attribute(name);
  return v ? parse_unsigned_u32(*v) : std::nullopt;
}

// The first descendant element of `node` with that PresentationML local name.
opc::XmlNode first_descendant(opc::XmlNode node, std::string_view local) {
  for (opc::XmlNode d : node.descendants()) {
    if (is_p(d, local)) return d;
  }
  return {};
}

// Only picture elements are looked at for media, so a media command aimed at another kind of
// element finds no target.
bool has_media(const model::Element& element) {
  const auto* picture = std::get_if<model::PictureElement>(&element);
  return picture && picture->media.has_value();
}

// element_id may name an element or a group; without paragraphs the effect covers the whole of it.
struct Target {
  std::string element_id;
  std::optional<model::ParagraphRange> paragraphs;
};

// Resolves the spTgt below an effect to something in the index. With needs_media the element must
// also carry media. An empty result makes read_effect drop the effect.
std::optional<Target> read_target(opc::XmlNode effect, std::string_view slide_id, const ElementIndex& elements,
                                  bool needs_media) {
  opc::XmlNode target = first_descendant(effect, "spTgt");
  if (!target) return std::nullopt;
  std::optional<std::string_view> spid = target.attribute("spid");
  if (!spid) return std::nullopt;

  // Any child element narrows the target to a part of the shape. Only a lone txEl holding a lone
  // pRg with both bounds gives a range; another child leaves `whole` false and `range` empty, so
  // the effect is dropped below and not widened to the whole shape.
  bool whole = true;
  std::optional<model::ParagraphRange> range;
  opc::XmlNode only = target.first_element_child();
  if (only) {
    whole = false;
    if (!only.next_element_sibling() && is_p(only, "txEl")) {
      opc::XmlNode p_rg = only.first_element_child();
      if (p_rg && !p_rg.next_element_sibling() && is_p(p_rg, "pRg")) {
        std::optional<uint32_t> st = u32_attribute(p_rg, "st");
        std::optional<uint32_t> end = u32_attribute(p_rg, "end");
        if (st && end) range = model::ParagraphRange{*st, *end};
      }
    }
  }

  // Ids are built from the slide id and the shape id: slide "s3" with spid 7 looks for element
  // "s3-7", then for group "s3-g7". Once an element matches, each path returns, so the group is
  // tried only when no element has the id.
  std::string id = fill("{}-{}", slide_id, *spid);
  if (const model::Element* element = elements.find(id)) {
    if (needs_media && !has_media(*element)) return std::nullopt;
    if (whole) return Target{id, std::nullopt};
    if (!range) return std::nullopt;
    if (!model::paragraph_range_in_text(*element, range->start, range->end)) return std::nullopt;
    return Target{id, range};
  }
  // A group is accepted only as a whole, since a paragraph range has no text to refer to there.
  std::string group = fill("{}-g{}", slide_id, *spid);
  if (whole && elements.has_group(group)) return Target{group, std::nullopt};
  return std::nullopt;
}

// A click effect, an unknown node type and a missing one all start on click.
std::string trigger_of(opc::XmlNode effect) {
  std::optional<std::string_view> type = effect.attribute("nodeType");
  if (type == "afterEffect") return "after-previous";
  if (type == "withEffect") return "with-previous";
  return "on-click";
}

// Adds at most one record. The effect name is settled before the target because the target's
// fallback note uses it.
void read_effect(opc::XmlNode effect, const std::optional<std::string>& triggered_by, std::string_view slide_id,
                 const ElementIndex& elements, LoadNotes& notes, std::vector<model::Animation>& animations) {
  std::string_view preset_class = effect.attribute("presetClass").value_or("");
  uint32_t preset_id = u32_attribute(effect, "presetID").value_or(0);
  uint32_t subtype = u32_attribute(effect, "presetSubtype").value_or(0);

  model::Animation animation;
  std::optional<MotionReading> motion;
  std::optional<uint32_t> media_duration;
  bool media = false;

  // Media calls are recognised by their command text; the preset id appears only in the fallback
  // note.
  if (preset_class == "mediacall") {
    opc::XmlNode cmd = first_descendant(effect, "cmd");
    std::optional<std::string_view> value = cmd.attribute("cmd");
    const model::MediaCommand* command = value ? model::media_command_for_text(*value) : nullptr;
    if (!command) {
      record_fallback_note(notes, slide_id, "animation", fill("{}:{}", preset_class, preset_id));
      return;
    }
    media = true;
    animation.effect = std::string(command->name);
    // Taken from the time node inside the command, or 500 ms without a readable dur. Setting it
    // here also skips the scan over all time nodes further down.
    media_duration = u32_attribute(first_descendant(cmd, "cTn"), "dur").value_or(500);
    // Both texts end in a parenthesis but differ, so the file's argument is not kept. If a row's
    // text were "playFrom(0.0)", a file's "playFrom(2.5)" would be noted here.
    if (*value != command->command && value->ends_with(")") && command->command.ends_with(")")) {
      record_fidelity_note(notes, slide_id, "animation-media-command", command->name);
    }
  } else if (preset_class == "path") {
    motion = read_motion_path(effect, preset_id);
    if (!motion) {
      record_fallback_note(notes, slide_id, "animation", fill("path:{}", preset_id));
      return;
    }
    animation.effect = motion->effect;
  } else {
    const model::EffectPreset* preset = model::find_effect_preset(preset_class, preset_id);
    if (preset == nullptr) {
      record_fallback_note(notes, slide_id, "animation", fill("{}:{}", preset_class, preset_id));
      return;
    }
    const model::EffectPreset& row = *preset;
    animation.effect = std::string(row.name);
    // A subtype equal to the row's own needs no direction. Another is looked up among the
    // directions of the same effect; if none fits, the effect is kept without a direction and the
    // difference is noted.
    if (row.preset_subtype != subtype) {
      const model::EffectDirection* direction = nullptr;
      for (const model::EffectDirection& d : model::effect_directions()) {
        if (d.effect == row.name && d.preset_subtype == subtype) {
          direction = &d;
          break;
        }
      }
      if (direction) {
        animation.direction = std::string(direction->direction);
      } else {
        record_fidelity_note(notes, slide_id, "animation-subtype", row.name);
      }
    }
  }

  std::optional<Target> target = read_target(effect, slide_id, elements, media);
  if (!target) {
    record_fallback_note(notes, slide_id, "animation-target", animation.effect);
    return;
  }
  // The path's notes wait until the target is known, so an effect dropped for its target gets only
  // the target note.
  if (motion) {
    if (motion->preset_unknown) {
      record_fidelity_note(notes, slide_id, "animation-path-preset", fill("path:{}", preset_id));
    }
    if (motion->origin_not_layout) record_fidelity_note(notes, slide_id, "animation-path-origin", motion->effect);
    animation.motion = std::move(motion->motion);
  }

  animation.trigger = trigger_of(effect);
  if (media_duration) {
    animation.duration = *media_duration;
  } else {
    // The longest end among the time nodes becomes the duration. Nodes ending at 500 and at 200 +
    // 1000 give 1200. Each end counts from its node's own start, so delays of enclosing nodes are
    // not added. ctn_end_time ignores a dur of 1, hence the separate flag; with neither kind
    // found, 500 is used.
    std::optional<uint32_t> longest;
    bool instant = false;
    for (opc::XmlNode node : effect.descendants()) {
      if (!is_p(node, "cTn")) continue;
      std::optional<uint32_t> end = ctn_end_time(node);
      if (end && (!longest || *end > *longest)) longest = end;
      instant = instant || u32_attribute(node, "dur") == std::optional<uint32_t>(1);
    }
    // An effect whose only timed behaviours are instant ones (an appear, a
    // disappear) lasts 1 ms, as such an effect is added.
    animation.duration = longest.value_or(instant ? 1 : 500);
  }
  // Numbered from the current length, so this must come before the push_back: with two records in
  // the list the next is "-anim3". Dropped effects have returned by now and leave no gaps.
  animation.id = fill("{}-anim{}", slide_id, animations.size() + 1);
  animation.elementId = std::move(target->element_id);
  animation.paragraphs = target->paragraphs;
  animation.triggeredBy = triggered_by;
  animations.push_back(std::move(animation));
}

}  // namespace

// A dur of 500 with a delay of 250 gives 750. A dur that is missing, not a number, 0 or 1 gives
// nothing, and without a numeric delay the dur stands alone.
std::optional<uint32_t> ctn_end_time(opc::XmlNode ctn) {
  std::optional<uint32_t> dur = u32_attribute(ctn, "dur");
  if (!dur || *dur < 2) return std::nullopt;
  opc::XmlNode conditions = opc::find_child(ctn, ns::kPresentationML, "stCondLst");
  opc::XmlNode first = opc::find_child(conditions, ns::kPresentationML, "cond");
  std::optional<uint32_t> delay = u32_attribute(first, "delay");
  if (!delay) return dur;
  // Added in 64 bits, as two large 32-bit values would wrap to a short time before the clamp could
  // act.
  uint64_t sum = uint64_t{*dur} + *delay;
  return static_cast<uint32_t>(std::min<uint64_t>(sum, std::numeric_limits<uint32_t>::max()));
}

// emplace leaves an existing key alone, which keeps the first element of a repeated id and lets
// many members share one group entry.
ElementIndex::ElementIndex(const std::vector<model::Element>& elements) {
  for (const model::Element& element : elements) {
    by_id_.emplace(model::element_id(element), &element);
    if (const auto& group = model::element_group_id(element)) groups_.emplace(*group, true);
  }
}

const model::Element* ElementIndex::find(std::string_view id) const {
  auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : it->second;
}

// Being present as a key is what counts; the stored bool is not read.
bool ElementIndex::has_group(std::string_view group_id) const { return groups_.find(group_id) != groups_.end(); }

// Effects nested at any depth are found, each handled on its own. The sequence node is tested too,
// before the nodes below it.
void read_sequence_effects(opc::XmlNode sequence, const std::optional<std::string>& triggered_by,
                           std::string_view slide_id, const ElementIndex& elements, LoadNotes& notes,
                           std::vector<model::Animation>& animations) {
  auto visit = [&](opc::XmlNode node) {
    if (is_p(node, "cTn") && node.attribute("presetClass")) {
      read_effect(node, triggered_by, slide_id, elements, notes, animations);
    }
  };
  visit(sequence);
  for (opc::XmlNode node : sequence.descendants()) visit(node);
}

}  // namespace slides::pptx
